#pragma once
// What the application holds for its whole run: the open object database, the one LOD document and the
// editing state. One object, passed explicitly; an operation takes the narrowest part it needs.
#include "database/ObjectDatabase.h"
#include "lodmodel/NodeClipboard.h"
#include "lodmodel/Normals.h"
#include "lodmodel/PolygonConvert.h"
#include "session/LodDocument.h"
#include "session/ObjectiveState.h"

namespace ns {

struct Workspace : ObjectDatabase {
    explicit Workspace(SettingsStore& store) : ObjectDatabase(store) {}

    // Each subsystem adds the state it owns below.
    LodDocument doc;
    LodNumbering numbering; // the editing window's DOF and switch numbering, set up by each load
    // The LOD editing window: the clipboard and the working copy live until the next paste or node dialog.
    NodeClipboard clipboard;
    WorkingCopy workingCopy;
    bool combineVectors = true;                 // "Combine Co-position Vectors", on at program start
    double filterAngle = kDefaultFilterAngle;   // the auto-shader's filter angle
    RenumberList renumberList;                  // vector number pairs for "Process List"
    int changeColorFrom = 0, changeColorTo = 0; // "Change this Color", "To this Color"
    // The objective editor: one objective at a time, and its lists' selections and clipboards.
    ObjectiveState objective;
    ObjectiveLists objectiveLists;
};

} // namespace ns
