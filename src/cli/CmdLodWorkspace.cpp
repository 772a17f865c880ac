#include "cli/CmdLodWorkspace.h"

#include "cli/Command.h"
#include "platform/FileSystem.h"

#include <random>

namespace ns::cli {

LodWorkspace::LodWorkspace() : ws(std::make_unique<Workspace>(store)) {}

LodWorkspace::~LodWorkspace() {
    std::error_code ec;
    if (!scratch_.empty()) std::filesystem::remove_all(scratch_, ec);
}

bool LodWorkspace::open(const std::string& folder, ConsoleUi& ui) {
    if (!std::filesystem::is_directory(folder)) {
        ui.message("The folder " + folder + " does not exist.", "Error", Icon::Error);
        return false;
    }
    auto header = findGameFile(folder, "KoreaObj.hdr");
    bool opened = false;
    HdrStatus status = ws->hdr.loadFile(header, &opened);
    if (!opened) {
        ui.message("Could not open the object header " + header.string() + ".", "Error", Icon::Error);
        return false;
    }
    reportHdrStatus(ui, status);
    if (status != HdrOk) {
        ui.message("The object header did not load completely; nothing was changed.", "Error", Icon::Error);
        return false;
    }
    ws->hdr.path = header;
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

int exitCode(bool ok, const ConsoleUi& ui) {
    return ok && !ui.unanswered ? kExitOk : kExitFailed;
}

} // namespace ns::cli
