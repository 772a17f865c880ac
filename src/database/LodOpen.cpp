/*
 * Helpers for choosing and sizing LOD files: a file dialog filtered to *.lod and a size check that
 * treats missing and empty files alike.
 */
#include "database/LodStore.h"

#include "platform/FileSystem.h"
#include "platform/FolderMemory.h"

namespace ns {

bool hasExtension(const std::string& path) {
    // Any dot in the file name counts, a leading or trailing one included.
    return std::filesystem::path(path).filename().string().find('.') != std::string::npos;
}

std::optional<std::string> chooseLodFile(ObjectDatabase& db, Ui& ui, const std::string& title) {
    FileRequest request;
    request.title = title;
    request.presetName = "*.lod";
    request.filters = {{"LOD File", "*.lod"}};
    request.mustExist = true;
    FileChoice choice = chooseFileReporting(ui, db.store, "Objects", request, db.settings.startFolder);
    if (!choice.ok) return std::nullopt;
    return choice.path();
}

bool lodFileSize(Ui& ui, const std::string& path, int64_t& size) {
    size = fileSizeOf(path); // -1 for a missing file, which counts as empty
    // Missing files (-1) and 0-byte files get the same message.
    if (size < 1) {
        ui.message("File is empty.", "File Error", Icon::Error);
        return false;
    }
    return true;
}

} // namespace ns
