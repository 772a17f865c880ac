/*
 * Fixed texts for the help and about boxes: the viewer's key and mouse list, and the program's
 * name lines. Nothing here reads the viewer's actual bindings, so this list changes only when it
 * is edited.
 */
#include "shell/ViewerHelpText.h"

namespace ns {

std::string viewerHelpText() {
    // The columns line up by spaces, so the text reads right only in a fixed-width font.
    return "Keyboard\n"
           "  Esc        close the viewer\n"
           "  = / -      turn about x by 10 degrees\n"
           "  _ / +      turn about x by 1 degree\n"
           "  [ / ]      turn about y by 10 degrees\n"
           "  { / }      turn about y by 1 degree\n"
           "  ; / '      turn about z by 10 degrees\n"
           "  : / \"      turn about z by 1 degree\n"
           "  z / Z      move the camera nearer / farther\n"
           "  , / .      narrow / widen the field of view\n"
           "  T          textures on / off\n"
           "  w          wireframe only on / off\n"
           "  W          wireframe over shaded on / off\n"
           "  S          depth test on / off\n"
           "  N          normals on / off\n"
           "  1          split plane markers on / off\n"
           "  P          cockpit view on / off\n"
           "  y          reload KoreaObj.hdr and the model's textures\n"
           "  Y          reload using the database textures only\n"
           "  9 / 0      redraw\n"
           "\n"
           "Mouse\n"
           "  left drag            turn the model\n"
           "  Shift + left drag    zoom\n"
           "  right drag           move the model\n"
           "  Shift + right drag   move the light\n";
}

// One line each for name, description and version, each ending in a newline.
std::string aboutText() {
    return "Nodesmith\n"
           "LOD 3-D Model Editor for the Falcon 4 object database\n"
           "Version 0.1\n";
}

} // namespace ns
