/*
 * Opens an object database from a folder or a header path. It loads KoreaObj.hdr, applies the
 * refusal rule of the requested use, and only on success marks the header loaded and stores its
 * path in the settings.
 */
#include "database/ObjectDatabase.h"

#include "database/WriteGates.h"
#include "platform/FileSystem.h"

#include <algorithm>
#include <cctype>

namespace ns {

namespace {

// A path that names a header file rather than a folder.
bool namesHeader(const std::filesystem::path& path) {
    std::string ext = path.extension().string();
    // Lower-cases the extension so that ".HDR" also counts as a header name.
    std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return std::tolower(c); });
    return ext == ".hdr";
}

} // namespace

Result<HdrStatus> openDatabase(const std::filesystem::path& location, ObjectDatabase& db, Ui& ui,
                               HeaderUse use) {
    std::error_code ec;
    std::filesystem::path header = location;
    if (std::filesystem::is_directory(location, ec)) {
        header = findGameFile(location, "KoreaObj.hdr");
    } else if (!std::filesystem::exists(location, ec) && !namesHeader(location)) {
        ui.message("The folder " + location.string() + " does not exist.", "Error", Icon::Error);
        return Failure{};
    }
    bool opened = false;
    HdrStatus status = db.hdr.loadFile(header, &opened);
    if (!opened) {
        ui.message("Could not open the object header " + header.string() + ".", "Error", Icon::Error);
        return Failure{};
    }
    db.hdr.path = header;
    if (use == HeaderUse::AsRead) {
        reportHdrLoad(ui, db.hdr);
    } else if (std::string why =
                   use == HeaderUse::CompleteToWrite ? writeRefusal(db.hdr) : readRefusal(db.hdr);
               !why.empty()) {
        ui.message(why, "Error", Icon::Error);
        // Clearing leaves no refused header behind in memory.
        db.hdr.clear();
        return Failure{};
    }
    // Set only after every refusal has returned, so a failed open never leaves loaded set.
    db.hdr.loaded = true;
    useHeaderPath(db.settings, db.store, header.string());
    return status;
}

} // namespace ns
