#pragma once
// What the application holds for its whole run: the open object database, the one LOD document and the
// editing state. One object, passed explicitly; an operation takes the narrowest part it needs.
#include "database/DatabaseUtilities.h"
#include "database/ObjectDatabase.h"
#include "lodmodel/NodeClipboard.h"
#include "lodmodel/Normals.h"
#include "lodmodel/PolygonConvert.h"
#include "session/LodDocument.h"
#include "session/ObjectiveState.h"

#include <array>
#include <vector>

namespace ns {

// What the node dialogs and their editors remember for the program run.
struct NodeDialogMemory {
    std::array<float, 4> plane{}; // the plane clipboard: nx, ny, nz, location
    TexCoord uv;                  // the texture-coordinate clipboard
    bool uvHeld = false;
    Vec3 lastOffsets;                         // the offsets last applied in a vector table dialog
    std::vector<Vec3> vectorClip, normalClip; // the vector clipboard with the normals of the same numbers
    Vec3 rotationCentre;                      // the shared rotation centre (the pivot)
};

// The texture mapping dialog's join tolerance ("Within +/-") and export size, kept for the run.
struct TexMapRunSettings {
    float tolerance = 0.001f;
    int exportSize = 512;
};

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
    DbuRanges dbuRanges;                        // the database utility's ranges
    NodeDialogMemory dialogMemory;
    TexMapRunSettings texMap;
    // The objective editor: one objective at a time, and its lists' selections and clipboards.
    ObjectiveState objective;
    ObjectiveLists objectiveLists;
    ObjectiveEditMemory objectiveMemory;
};

} // namespace ns
