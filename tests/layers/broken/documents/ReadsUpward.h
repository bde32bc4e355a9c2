// A reader that reaches up into the window and asks for a display: both break the layers.
#pragma once

#include "documents/Document.h"
#include "window/AppDelegate.h"
#include <QtWidgets/QWidget>
