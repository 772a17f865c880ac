#pragma once
// The objective commands of the main window: "Export Objective...", "Load Objective...", "Replace
// Objective", "Rotate Objective...", the editor's "Save As" and the Falcon4tree toggle.
#include "shell/CommandTable.h"
#include "shell/ui/ShellHost.h"

class QWidget;

namespace ns {

void registerObjectiveCommands(CommandTable& table, ShellHost& host, QWidget* parent);

} // namespace ns
