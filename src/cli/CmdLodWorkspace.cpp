/*
 * Defines LodWorkspace, which owns a Workspace built over its own store, a folder guard and a
 * scratch folder, together with the helpers openWithLodNumber and exitCode. open must succeed
 * before ws is used. It checks that the folder exists, locks it and loads the complete
 * KoreaObj.hdr. It then points the settings at that header and at a fresh scratch folder holding
 * Temp.lod.
 */
#include "cli/CmdLodWorkspace.h"

#include "cli/Command.h"
#include "cli/HeaderOpen.h"
#include "platform/FileSystem.h"

#include <cstdint>

namespace ns::cli {

LodWorkspace::LodWorkspace() : ws(std::make_unique<Workspace>(store)) {}

LodWorkspace::~LodWorkspace() = default;

bool LodWorkspace::open(const std::string& folder, Access access, ConsoleUi& ui) {
    if (!std::filesystem::is_directory(folder)) {
        ui.message("The folder " + folder + " does not exist.", "Error", Icon::Error);
        return false;
    }
    // The lock is taken before the header is read, so the header cannot change while it loads.
    if (!guard_.open(folder, access, ui)) return false;
    auto header = findGameFile(folder, "KoreaObj.hdr");
    if (!loadCompleteHeader(header, ws->hdr, ui, access == Access::Write)) return false;
    ws->hdr.loaded = true;
    useHeaderPath(ws->settings, store, header.string());
    // The scratch folder is created only after the header loads, so a bad header leaves no scratch
    // folder behind.
    scratch_ = std::make_unique<ScratchFolder>(kScratchPrefix);
    if (!scratch_->ok()) {
        ui.message("No folder for the working file could be created.", "Error", Icon::Error);
        return false;
    }
    ws->settings.startFolder = withTrailingSeparator(scratch_->path().string());
    ws->settings.tempLodPath = (scratch_->path() / "Temp.lod").string();
    return true;
}

int openWithLodNumber(const Args& args, const Command& self, Access access, ConsoleUi& ui, LodWorkspace& db,
                      int& n) {
    long long number = 0;
    if (args.positional.size() != 3) return usageError(self);
    // Values above INT32_MAX are refused so the cast below fits in an int. For example, "-1" and
    // "3000000000" both print the usage.
    if (!parseInt(args.positional[1], number) || number < 0 || number > INT32_MAX)
        return usageError(self, "the LOD number must be a whole number from 0");
    if (!db.open(args.positional[0], access, ui)) return kExitFailed;
    n = static_cast<int>(number);
    return kExitOk;
}

// A true result counts only when no question went unanswered.
int exitCode(bool ok, const ConsoleUi& ui) {
    return ok && !ui.unanswered ? kExitOk : kExitFailed;
}

} // namespace ns::cli
