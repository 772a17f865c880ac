#pragma once
// The sample database's class table and class data files: classes of every File Type, named.
#include "database/ObjectDatabase.h"
#include "platform/Ui.h"

namespace ns {

// Writes Falcon4.ct, Falcon4.fcd, .ocd, .ucd, .vcd, .wcd and Falcon4tree.ocd into the objects folder.
bool addSampleClasses(ObjectDatabase& db, Ui& ui);

} // namespace ns
