#pragma once
// What the application holds for its whole run: settings, the one header, the class table, the one
// model and the editing state. One object, passed explicitly.
#include "database/AppSettings.h"
#include "database/ClassTable.h"
#include "database/DatabaseUtilities.h"
#include "database/HdrFile.h"
#include "database/LodStore.h"
#include "lodmodel/LodModel.h"
#include "lodmodel/NodeClipboard.h"
#include "lodmodel/Normals.h"
#include "lodmodel/PolygonConvert.h"
#include "platform/SettingsStore.h"

namespace ns {

struct Workspace {
    explicit Workspace(SettingsStore& store) : store(store) {}
    Workspace(const Workspace&) = delete;
    Workspace& operator=(const Workspace&) = delete;

    SettingsStore& store;
    AppSettings settings;
    HdrFile hdr;
    // Each subsystem adds the state it owns below.
    ClassTable classes;
    LodModel model;
    LodStoreState lodStore;
    // Tree editing: the clipboard and the working copy live until the next paste or node dialog.
    NodeClipboard clipboard;
    WorkingCopy workingCopy;
    bool combineVectors = true; // "Combine Co-position Vectors", on at program start
    // Kept for the run by the model tools.
    double filterAngle = kDefaultFilterAngle;   // the auto-shader's filter angle
    RenumberList renumberList;                  // vector number pairs for "Process List"
    int changeColorFrom = 0, changeColorTo = 0; // "Change this Color", "To this Color"
    DbuRanges dbuRanges;                        // the database utility's ranges
};

} // namespace ns
