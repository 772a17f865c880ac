#pragma once
// Wrong on purpose: a core file never includes its layer's widgets.
#include "lodmodel/ui/Panel.h"
