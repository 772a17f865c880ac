#pragma once
// The object database of a folder opened for one texture or palette command. Reports go to the
// current folder, the command line's start folder.
#include "cli/Command.h"
#include "cli/HeaderOpen.h"
#include "platform/FileSystem.h"
#include "platform/SettingsStore.h"
#include "session/Workspace.h"

#include <filesystem>
#include <memory>
#include <string>

namespace ns::cli {

struct TexDatabase {
    MemorySettingsStore store;
    std::unique_ptr<Workspace> ws;

    // A header that did not load completely is refused, since saving it would lose what was not read.
    bool open(const std::string& folder, ConsoleUi& ui) {
        ws = std::make_unique<Workspace>(store);
        std::filesystem::path file = findGameFile(folder, "KoreaObj.hdr");
        useHeaderPath(ws->settings, store, file.string());
        ws->settings.startFolder = withTrailingSeparator(std::filesystem::current_path().string());
        ws->hdr.path = file;
        HdrStatus status;
        if (!loadHeaderReporting(file, ws->hdr, ui, status)) return false;
        ws->hdr.loaded = true;
        return status == HdrOk;
    }
};

// Runs the command body on the opened database; usage errors are checked by the caller.
template <class Body> int withTexDatabase(const std::string& folder, ConsoleUi& ui, Body body) {
    TexDatabase db;
    if (!db.open(folder, ui)) return kExitFailed;
    return body(*db.ws);
}

} // namespace ns::cli
