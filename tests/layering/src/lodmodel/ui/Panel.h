#pragma once
// Right: a widget may use the core below it and Qt's widgets.
#include "lodmodel/LodModel.h"
#include "platform/qt/QtUi.h"
#include <QWidget>
