#pragma once
// The model tools of the Action menu that work on the loaded model: normals and verification.
#include "shell/CommandTable.h"
#include "shell/ui/ShellHost.h"

class QWidget;

namespace ns {

void registerModelToolCommands(CommandTable& table, ShellHost& host, QWidget* parent);

} // namespace ns
