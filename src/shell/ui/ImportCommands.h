#pragma once
// The model import commands of the File menu: "Import 3DS Model..." and "Import P3D Model...".
#include "shell/CommandTable.h"
#include "shell/ui/ShellHost.h"

class QWidget;

namespace ns {

void registerImportCommands(CommandTable& table, ShellHost& host, QWidget* parent);

} // namespace ns
