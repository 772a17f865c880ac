#pragma once
// The viewer's ways of showing a session: the GLUT window with its event loop, and single frames written
// to a PNG file, off screen through OSMesa or from the window.
#include "viewer/ViewerArgs.h"
#include "viewer/ViewerLog.h"
#include "viewer/ViewerSession.h"

namespace ns::viewer {

// Opens the window, loads the model into it and runs the event loop: kExitEscape after Escape,
// kExitClosed when the window was closed. With options.window it draws one snapshot frame instead,
// read back before the swap.
int runWindow(ViewerSession& session, const ViewerOptions& options, ViewerLog& log, const char* programName);

// Loads the model into an OSMesa context of the snapshot's size and writes the frame after the keys.
int runSnapshot(ViewerSession& session, const ViewerOptions& options, ViewerLog& log);

} // namespace ns::viewer
