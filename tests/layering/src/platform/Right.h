#pragma once
// Right: QtCore is allowed in the core.
#include <QSettings>
#include <cstdint>
