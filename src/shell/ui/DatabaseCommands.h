#pragma once
// The commands of the object database's stores: header, LOD file, textures and palettes.
#include "shell/CommandTable.h"
#include "shell/ui/ShellHost.h"

namespace ns {

void registerDatabaseCommands(CommandTable& table, ShellHost& host);

} // namespace ns
