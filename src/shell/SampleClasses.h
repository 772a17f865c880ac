#pragma once
// The sample database's class table and class data files: classes of every File Type, named.
#include "platform/Ui.h"

namespace ns {

struct Workspace;

// Writes Falcon4.ct, Falcon4.fcd, .ocd, .ucd, .vcd, .wcd and Falcon4tree.ocd into the objects folder.
bool addSampleClasses(Workspace& ws, Ui& ui);

} // namespace ns
