#pragma once
// The menu commands that write and read a LOD's side files: slot files and the node tree listing.
#include "shell/CommandTable.h"
#include "shell/ui/ShellHost.h"

namespace ns {

void registerSideFileCommands(CommandTable& table, ShellHost& host);

} // namespace ns
