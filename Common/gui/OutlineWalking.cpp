#include "Common/gui/OutlineWalking.h"

#include <QColor>
#include <QLineF>
#include <QPainter>
#include <QPen>

namespace {

// The desktop's default line width for a stroked line.
constexpr double kDefaultLineWidth = 1.0;

QPointF mirrored(KPFloat32Point p, QPointF origin) { return {origin.x() + p.x, origin.y() - p.y}; }

// Sets the colour, which stays set, as the desktop's colour setting does.
void strokeLine(KPFloat32Point p1, KPFloat32Point p2, Qt::GlobalColor colour, KPOutlineWalkContext& context)
{
    context.painter.setPen(QPen(QColor(colour), kDefaultLineWidth));
    context.painter.drawLine(QLineF(mirrored(p1, context.origin), mirrored(p2, context.origin)));
}

} // namespace

int32_t myNewPathProc(KPOutlineWalkContext&) { return 0; }

int32_t myLineProc(KPFloat32Point p1, KPFloat32Point p2, KPOutlineWalkContext& context)
{
    strokeLine(p1, p2, Qt::green, context);
    return 0;
}

int32_t myCurveProc(KPFloat32Point p1, KPFloat32Point, KPFloat32Point p2, KPOutlineWalkContext& context)
{
    strokeLine(p1, p2, Qt::blue, context);
    return 0;
}

int32_t myClosePathProc(KPOutlineWalkContext&) { return 0; }
