#pragma once
// Everything the user changes while looking at a model, and what each key and mouse drag does to it.
#include "viewer/ViewerMath.h"
#include "viewer/ViewerModel.h"

#include <array>

namespace ns::viewer {

enum class MouseButton { Left, Middle, Right };
enum class Drag { None, Rotate, Zoom, MoveModel, MoveLight };

struct ViewState {
    int width = 640, height = 480;
    float rotX = 180, rotY = 0, rotZ = 0;
    float cameraDistance = 2;
    float fieldOfView = 60;
    float transX = 0, transY = 0, transZ = 0;
    std::array<float, 4> light{10000, 0, 10000, 1};
    bool texturing = true;
    bool depthTest = false;
    bool wireframe = false;     // wireframe only
    bool wireframeOver = false; // wireframe over shaded
    bool normals = false;
    bool splitPlanes = false;
    bool cockpit = false;
    bool databaseTexturesOnly = false; // only while Y reloads
    int lastX = 0, lastY = 0;
    Drag drag = Drag::None;

    bool operator==(const ViewState&) const = default;
};

enum class KeyAction {
    None,           // not a key of the viewer
    Redraw,         // the state changed (or 9 and 0): draw again
    Exit,           // Escape
    Reload,         // y: read the header again and prepare the model again
    ReloadDatabase, // Y: the same with database textures only
};

KeyAction applyKey(ViewState& s, unsigned char key);

// A button press starts a drag (Shift chooses the kind); the middle button does nothing.
void mousePress(ViewState& s, MouseButton button, bool shift, int x, int y);
void mouseRelease(ViewState& s, MouseButton button);
// Applies a drag step to the position; true when the view changed.
bool mouseMotion(ViewState& s, int x, int y);

// The field of view given to the projection: the state's value brought into 1..179, since 0 or 180 and
// more make no picture.
double projectionFieldOfView(const ViewState& s);

// The view of a thumbnail: the start view turned to show the model from the front, the side and above,
// with the camera far enough for the whole model.
void thumbnailView(ViewState& s, const BoundingBox& box);

// The model-view matrix of the frame's start: camera, model translation and the three rotations.
Mat4 frameModelView(const ViewState& s);

} // namespace ns::viewer
