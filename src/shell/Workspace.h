#pragma once
// What the application holds for its whole run: settings, the one header, the class table, the one
// model and the editing state. One object, passed explicitly.
#include "database/AppSettings.h"
#include "database/ClassTable.h"
#include "database/HdrFile.h"
#include "database/LodStore.h"
#include "lodmodel/LodModel.h"
#include "lodmodel/NodeClipboard.h"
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
};

} // namespace ns
