#include "cli/CmdLodWorkspace.h"

#include "cli/Command.h"
#include "cli/HeaderOpen.h"
#include "platform/FileSystem.h"

#include <cstdint>
#include <random>

namespace ns::cli {

LodWorkspace::LodWorkspace() : ws(std::make_unique<Workspace>(store)) {}

LodWorkspace::~LodWorkspace() {
    std::error_code ec;
    if (!scratch_.empty()) std::filesystem::remove_all(scratch_, ec);
}

bool LodWorkspace::open(const std::string& folder, ConsoleUi& ui, bool writes) {
    if (!std::filesystem::is_directory(folder)) {
        ui.message("The folder " + folder + " does not exist.", "Error", Icon::Error);
        return false;
    }
    auto header = findGameFile(folder, "KoreaObj.hdr");
    if (!loadCompleteHeader(header, ws->hdr, ui, writes)) return false;
    ws->hdr.loaded = true;
    useHeaderPath(ws->settings, store, header.string());
    std::random_device rd;
    std::error_code ec;
    for (int tries = 0; tries < 100 && scratch_.empty(); ++tries) {
        auto p = std::filesystem::temp_directory_path(ec) / ("nodesmith-cli-" + std::to_string(rd()));
        if (std::filesystem::create_directory(p, ec)) scratch_ = p;
    }
    if (scratch_.empty()) {
        ui.message("No folder for the working file could be created.", "Error", Icon::Error);
        return false;
    }
    ws->settings.startFolder = withTrailingSeparator(scratch_.string());
    ws->settings.tempLodPath = (scratch_ / "Temp.lod").string();
    return true;
}

int openWithLodNumber(const Args& args, const Command& self, ConsoleUi& ui, LodWorkspace& db, int& n,
                      bool writes) {
    long long number = 0;
    if (args.positional.size() != 3) return usageError(self);
    if (!parseInt(args.positional[1], number) || number < 0 || number > INT32_MAX)
        return usageError(self, "the LOD number must be a whole number from 0");
    if (!db.open(args.positional[0], ui, writes)) return kExitFailed;
    n = static_cast<int>(number);
    return kExitOk;
}

int exitCode(bool ok, const ConsoleUi& ui) {
    return ok && !ui.unanswered ? kExitOk : kExitFailed;
}

} // namespace ns::cli
