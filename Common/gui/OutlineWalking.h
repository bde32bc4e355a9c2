// Callbacks for walking an outline of lines and quadratic curves given with y
// growing downward, as font outlines are: each draws its piece in the walk's
// painter, mirrored about the drawing origin into y-up coordinates. Debugging
// aids; nothing in the program walks an outline with them.
#pragma once

#include <QPointF>

#include <cstdint>

class QPainter;

// A point of the walked outline, in single precision.
struct KPFloat32Point {
    float x;
    float y;
};

// What a walk hands every callback: the painter that stands for the current
// graphics context, and the drawing origin.
struct KPOutlineWalkContext {
    QPainter& painter;
    QPointF origin;
};

// Each answers the status 0 (go on walking).
int32_t myNewPathProc(KPOutlineWalkContext& context);
// A green line from p1 to p2.
int32_t myLineProc(KPFloat32Point p1, KPFloat32Point p2, KPOutlineWalkContext& context);
// A blue straight line from p1 to p2; the control point is not drawn.
int32_t myCurveProc(KPFloat32Point p1, KPFloat32Point control, KPFloat32Point p2, KPOutlineWalkContext& context);
int32_t myClosePathProc(KPOutlineWalkContext& context);
