/*
 * Finds the external model viewer and starts it on a LOD number or a LOD file. findViewer returns
 * the stored path when it still names a readable file; otherwise it asks the user and stores the
 * choice. ViewerLauncher::launch builds the process request and hands it to its starter, and
 * reports a failed start with its error code. The two menu entries at the end first ask for the
 * number or the file, then reach launch through showLod or showFile.
 */
#include "shell/ViewerLaunch.h"
#include "database/DialogTexts.h"

#include "platform/FileSystem.h"
#include "platform/FolderMemory.h"
#include "platform/TextFormat.h"

namespace ns {

std::string viewerProgramName() {
#ifdef _WIN32
    return "Vistra.exe";
#else
    return "vistra";
#endif
}

FileRequest locateViewerRequest(const std::string& initialFolder) {
    FileRequest r;
    r.mode = FileRequest::Mode::Open;
    r.title = "Locate OpenGL Viewer";
    r.presetName = viewerProgramName();
#ifdef _WIN32
    r.filters = {{"3-D Model Viewer", "*.exe"}};
#else
    // Programs carry no extension here; the dialog lists executable files instead.
    r.filters = {{"3-D Model Viewer", "*"}};
    r.executablesOnly = true;
#endif
    r.initialFolder = initialFolder;
    r.mustExist = true;
    return r;
}

std::optional<std::string> findViewer(SettingsStore& store, Ui& ui, const std::string& initialFolder) {
    // An empty or unreadable stored path falls through to the dialog, and the new choice replaces
    // the stored one.
    if (auto known = store.read("Paths", "ModelViewer"); known && !known->empty() && fileReadable(*known))
        return known;
    FileChoice choice = ui.chooseFile(locateViewerRequest(initialFolder));
    if (!choice.ok || choice.paths.empty()) {
        // Only a nonzero errorCode is reported; a choice that ends without an error code returns
        // quietly.
        if (choice.errorCode != 0)
            ui.message(formatText("File error# %d", choice.errorCode), "Error", Icon::Error);
        return std::nullopt;
    }
    store.write("Paths", "ModelViewer", choice.path());
    return choice.path();
}

ProcessRequest viewerProcess(const std::string& viewer, const std::string& model,
                             const std::string& objectsFolder) {
    // The model goes to the viewer as its one argument, either digits or a path, and the working
    // folder is the objects folder.
    return {viewer, {model}, objectsFolder};
}

std::string viewerCommandLine(const std::string& viewer, int lodNumber) {
    // Example: viewer vistra and LOD 12 give "vistra" 12, with the quotes around the program.
    return formatText("\"%s\" %d", viewer.c_str(), lodNumber);
}

std::string viewerCommandLine(const std::string& viewer, const std::string& lodFile) {
    return formatText("\"%s\" \"%s\"", viewer.c_str(), lodFile.c_str());
}

bool ViewerLauncher::showLod(int lodNumber) {
    return launch(std::to_string(lodNumber));
}

bool ViewerLauncher::showFile(const std::string& lodFile) {
    return launch(lodFile);
}

bool ViewerLauncher::launch(const std::string& model) {
    auto viewer = findViewer(store, ui, locateFolder);
    if (!viewer) return false;
    int error = 0;
    // start fills error only for the message below; a successful start returns without checking
    // it.
    if (start(viewerProcess(*viewer, model, settings.objectsFolder), error)) return true;
    ui.message(formatText("Error starting %s. Error Code: %d", viewerProgramName().c_str(), error), "Error",
               Icon::Error);
    return false;
}

bool viewerByLodNumber(ViewerLauncher& launcher, int currentLod, int lodCount) {
    int n = launcher.ui.getNumber(
        numberRequest(NumberMode::Lod, std::to_string(currentLod < 0 ? 0 : currentLod)));
    // Cancel, negative numbers and numbers at or past lodCount return false without a message.
    // With 5 LODs, only 0..4 start the viewer.
    if (n == kNumberCancelled || n < 0 || n >= lodCount) return false;
    return launcher.showLod(n);
}

bool viewerByFile(ViewerLauncher& launcher) {
    FileRequest r;
    r.mode = FileRequest::Mode::Open;
    r.title = "Open LOD File";
    r.presetName = "*.lod";
    r.filters = {{"LOD File", "*.lod"}};
    r.mustExist = true;
    FileChoice choice =
        chooseFileReporting(launcher.ui, launcher.store, "Objects", r, launcher.settings.startFolder);
    if (!choice.ok) return false;
    return launcher.showFile(choice.path());
}

} // namespace ns
