#pragma once
// Wrong on purpose: the database layer may not see the session or a widget.
#include "database/HdrFile.h"
#include "platform/Ui.h"
#include "session/Workspace.h"
#include <QWidget>
#include <vector>
