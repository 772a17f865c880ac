#pragma once
// Starting the model viewer with a LOD number or a LOD file.
#include "database/AppSettings.h"
#include "platform/Process.h"
#include "platform/SettingsStore.h"
#include "platform/Ui.h"

#include <optional>
#include <string>

namespace ns {

// The viewer's executable name on this platform.
std::string viewerProgramName();

// The "Locate OpenGL Viewer" dialog.
FileRequest locateViewerRequest(const std::string& initialFolder);

// Paths\ModelViewer when it names a readable file; otherwise asks for the program and remembers it.
// Nothing when the user cancelled or the dialog failed (which is reported).
std::optional<std::string> findViewer(SettingsStore& store, Ui& ui, const std::string& initialFolder);

// The process that shows the model: the viewer with the LOD number or the file path, started in the
// objects folder.
ProcessRequest viewerProcess(const std::string& viewer, const std::string& model,
                             const std::string& objectsFolder);
// The command line as the user would type it: "\"%s\" %d" or "\"%s\" \"%s\"".
std::string viewerCommandLine(const std::string& viewer, int lodNumber);
std::string viewerCommandLine(const std::string& viewer, const std::string& lodFile);

struct ViewerLauncher {
    const AppSettings& settings;
    SettingsStore& store;
    Ui& ui;
    ProcessStarter start = startDetachedProcess;
    std::string locateFolder; // where the locate dialog opens

    bool showLod(int lodNumber);
    bool showFile(const std::string& lodFile);

  private:
    bool launch(const std::string& model);
};

// "Model Viewer - By LOD#": asks for a LOD number (preset to the current one); a number of the directory
// starts the viewer, anything else does nothing.
bool viewerByLodNumber(ViewerLauncher& launcher, int currentLod, int lodCount);
// "Model Viewer - By File": the open-model file choice without loading; the viewer shows the chosen file.
bool viewerByFile(ViewerLauncher& launcher);

} // namespace ns
