#pragma once
// The commands of the LOD document: new, select, open, save, save as, update Temp.lod, replace.
#include "shell/CommandTable.h"
#include "shell/ui/ShellHost.h"

namespace ns {

void registerModelCommands(CommandTable& table, ShellHost& host);

} // namespace ns
