#pragma once
// One run of the viewer without its window: the objects folder, the header, the model with its slot
// models, and the view. The window, the snapshot and the thumbnails all start and reload through here.
#include "viewer/ObjectsFolder.h"
#include "viewer/TextureImages.h"
#include "viewer/ViewState.h"
#include "viewer/ViewerArgs.h"
#include "viewer/ViewerHeader.h"
#include "viewer/ViewerLog.h"
#include "viewer/ViewerModel.h"

#include <memory>
#include <string>

namespace ns::viewer {

struct ViewerSession {
    std::string currentDir;    // remembered at start; slot models are looked for here
    std::string objectsFolder; // with a trailing separator
    std::string modelArgument;
    std::string modelFolder; // replacement images are looked for here
    std::unique_ptr<ViewerHeader> header;
    std::unique_ptr<ViewerModel> model;
    ViewState view;

    TextureSources textureSources(int maxSide) const;
};

// Start-up up to the window: remembers the current directory, finds the objects folder (printing how),
// reads the header. False when the header was refused; the caller then ends with kExitHeaderRejected.
bool openSession(ViewerSession& session, const std::string& modelArgument, const FolderSources& sources,
                 ViewerLog& log);

// The LOD the model argument names: a ".lod" file, a LOD number of the directory, or else a file of that
// name. Nothing is printed when the file does not open; the model is then empty.
std::unique_ptr<ViewerModel> readModelArgument(const ViewerSession& session, ViewerLog& log);

// Reads and prepares the model, attaches the slot models "slot-0.lod" .. "slot-9.lod" of the current
// directory, and sets the camera distance from the model's box.
void loadSessionModel(ViewerSession& session, Renderer& renderer, ViewerLog& log);

// Keys y and Y: reads the header again (a header now refused leaves the old one) and prepares the main
// model again. The LOD is not read again and slot models are not prepared again.
void reloadSession(ViewerSession& session, Renderer& renderer);

// A key typed by the user (or given to a snapshot): changes the view, or reloads. Escape is only reported.
KeyAction handleKey(ViewerSession& session, Renderer& renderer, unsigned char key);

} // namespace ns::viewer
