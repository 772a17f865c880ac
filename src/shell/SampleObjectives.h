#pragma once
// The sample's objectives: the four objective files (and the tree FED), tiles and a tile script.
#include "database/ObjectDatabase.h"
#include "platform/Ui.h"

namespace ns {

// Writes Falcon4.fed, Falcon4tree.fed, Falcon4.phd, Falcon4.pd, fills the objective records of both OCD
// files, and writes two tiles and their tile script beside them. Runs after the sample classes.
bool addSampleObjectives(ObjectDatabase& db, Ui& ui);

} // namespace ns
