#pragma once
// Wrong on purpose: layers of one level do not use each other.
#include "drawing/Canvas.h"
#include "lodediting/Wireframe.h"
