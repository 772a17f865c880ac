#pragma once
// What the application holds for its whole run: the open object database, the one LOD document and the
// editing state. One object, passed explicitly; an operation takes the narrowest part it needs.
#include "database/DatabaseUtilities.h"
#include "database/ObjectDatabase.h"
#include "session/LodDocument.h"

namespace ns {

struct Workspace : ObjectDatabase {
    explicit Workspace(SettingsStore& store) : ObjectDatabase(store) {}

    // Each subsystem adds the state it owns below.
    LodDocument doc;
    LodNumbering numbering; // the editing window's DOF and switch numbering, set up by each load
    DbuRanges dbuRanges;    // the database utility's ranges
};

} // namespace ns
