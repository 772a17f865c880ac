// vistra: shows a LOD shaded, lit and textured; or writes one frame, or thumbnails of every LOD.
#include "viewer/ObjectsFolder.h"
#include "viewer/ViewerArgs.h"
#include "viewer/ViewerSession.h"
#include "viewer/gl/Frames.h"
#include "viewer/gl/Thumbnails.h"

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

using namespace ns::viewer;

namespace {

// Gives an empty string when the current directory cannot be read; the folder lookups receive it
// as is.
std::string currentDirectory() {
    std::error_code ec;
    auto dir = std::filesystem::current_path(ec);
    return ec ? std::string() : dir.string();
}

int thumbnails(const ViewerOptions& o, const std::string& cwd) {
    ViewerLog progress = ViewerLog::toStdout();
    // Thumbnail mode writes progress to stdout and never opens a session; the chosen folder's
    // printed description is shown first.
    FolderChoice folder = chooseObjectsFolder(readFolderSources(o.objectsFolder, o.settingsFile, cwd));
    progress.write(folder.printed);
    ThumbnailJob job{folder.folder, o.outputPath, cwd, o.width};
    ThumbnailResult r = renderThumbnails(job, progress);
    std::fflush(stdout);
    // stdout is flushed before the error goes to stderr, so the progress lines come out ahead of
    // it.
    if (!r.error.empty()) std::fprintf(stderr, "vistra: %s\n", r.error.c_str());
    return r.exitCode;
}

} // namespace

int main(int argc, char** argv) {
    // argv[0] is left out of the parsed arguments but is still passed to runWindow.
    std::vector<std::string> args(argv + 1, argv + argc);
    ViewerOptions o = parseViewerArgs(args);
    if (!o.error.empty()) {
        std::fprintf(stderr, "vistra: %s\n%s", o.error.c_str(), viewerUsage().c_str());
        return kExitUsage;
    }
    std::string cwd = currentDirectory();
    if (o.mode == ViewerMode::Thumbnails) return thumbnails(o, cwd);

    ViewerLog log = ViewerLog::toStdout();
    ViewerSession session;
    // A session that cannot be opened exits with kExitHeaderRejected, after flushing whatever the
    // log printed.
    if (!openSession(session, *o.model, readFolderSources(o.objectsFolder, o.settingsFile, cwd), log)) {
        std::fflush(stdout);
        return kExitHeaderRejected;
    }
    // A snapshot with window set is drawn in the window and read back there; only a windowless
    // snapshot goes through runSnapshot.
    int code = o.mode == ViewerMode::Snapshot && !o.window ? runSnapshot(session, o, log)
                                                           : runWindow(session, o, log, argv[0]);
    std::fflush(stdout);
    return code;
}
