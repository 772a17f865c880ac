/*
 * Applies the viewer's keyboard and mouse input to a ViewState and builds the frame's model-view
 * matrix from it. applyKey flips switches or steps rotations, field of view and camera distance,
 * then tells the caller whether to redraw, reload or exit. mousePress picks a drag mode, which
 * mouseMotion applies per pixel moved until mouseRelease clears it.
 */
#include "viewer/ViewState.h"

#include <algorithm>

namespace ns::viewer {

KeyAction applyKey(ViewState& s, unsigned char key) {
    switch (key) {
    // Escape exits, and upper- and lower-case y ask for the two reload actions; none of these
    // three keys change the state.
    case 27:
        return KeyAction::Exit;
    case 'Y':
        return KeyAction::ReloadDatabase;
    case 'y':
        return KeyAction::Reload;
    case 'S':
    case 's':
        s.depthTest = !s.depthTest;
        break;
    case '1':
        s.splitPlanes = !s.splitPlanes;
        break;
    case 'T':
    case 't':
        s.texturing = !s.texturing;
        break;
    case 'w':
        s.wireframe = !s.wireframe;
        // Plain and overlay wireframe exclude each other: turning one on turns the other off.
        if (s.wireframe) s.wireframeOver = false;
        break;
    case 'W':
        s.wireframeOver = !s.wireframeOver;
        if (s.wireframeOver) s.wireframe = false;
        break;
    case '=':
        s.rotX += 10;
        break;
    case '-':
        s.rotX -= 10;
        break;
    // The shifted keys step by 1 instead of 10; _ goes the same way as =, and + goes the same way
    // as -.
    case '_':
        s.rotX += 1;
        break;
    case '+':
        s.rotX -= 1;
        break;
    case '[':
        s.rotY += 10;
        break;
    case ']':
        s.rotY -= 10;
        break;
    case '{':
        s.rotY += 1;
        break;
    case '}':
        s.rotY -= 1;
        break;
    case ';':
        s.rotZ += 10;
        break;
    case '\'':
        s.rotZ -= 10;
        break;
    case ':':
        s.rotZ += 1;
        break;
    case '"':
        s.rotZ -= 1;
        break;
    case 'P':
    case 'p':
        s.cockpit = !s.cockpit;
        break;
    case ',':
        // The field of view never goes below 0 here; projectionFieldOfView later clamps it to
        // 1..179.
        s.fieldOfView = std::max(0.0f, s.fieldOfView - 5);
        break;
    case '.':
        s.fieldOfView += 5;
        break;
    case 'z':
        s.cameraDistance -= 10;
        break;
    case 'Z':
        s.cameraDistance += 10;
        break;
    // 9 and 0 change nothing but still count as handled and ask for a redraw.
    case '9':
    case '0':
        break;
    case 'N':
    case 'n':
        s.normals = !s.normals;
        break;
    default:
        return KeyAction::None;
    }
    return KeyAction::Redraw;
}

void mousePress(ViewState& s, MouseButton button, bool shift, int x, int y) {
    // The middle button neither starts a drag nor moves the anchor point.
    if (button == MouseButton::Middle) return;
    s.lastX = x;
    s.lastY = y;
    if (button == MouseButton::Left)
        s.drag = shift ? Drag::Zoom : Drag::Rotate;
    else
        s.drag = shift ? Drag::MoveLight : Drag::MoveModel;
}

void mouseRelease(ViewState& s, MouseButton button) {
    if (button != MouseButton::Middle) s.drag = Drag::None;
}

bool mouseMotion(ViewState& s, int x, int y) {
    if (s.drag == Drag::None) return false;
    // Deltas are taken from the last event: in Rotate, a move from x 100 to 108 subtracts 2 from
    // rotZ.
    float dx = float(x - s.lastX), dy = float(y - s.lastY);
    switch (s.drag) {
    case Drag::Rotate:
        s.rotZ -= dx / 4;
        s.rotY -= dy / 4;
        break;
    case Drag::Zoom:
        s.cameraDistance -= dy / 4;
        break;
    case Drag::MoveModel:
        s.transY += dx / 4;
        s.transZ -= dy / 4;
        break;
    case Drag::MoveLight:
        // Per pixel, the light moves 100 times as far as the model does (25 against a quarter).
        s.light[1] += dx * 25;
        s.light[2] -= dy * 25;
        break;
    case Drag::None:
        break;
    }
    s.lastX = x;
    s.lastY = y;
    return true;
}

double projectionFieldOfView(const ViewState& s) {
    return std::clamp(double(s.fieldOfView), 1.0, 179.0);
}

void thumbnailView(ViewState& s, const BoundingBox& box) {
    // A fixed viewing angle, with the camera backed off to twice the box's camera distance.
    s.rotY = 20;
    s.rotZ = 35;
    s.cameraDistance = 2 * cameraDistance(box);
}

Mat4 frameModelView(const ViewState& s) {
    // Cockpit mode looks along +x from the origin and ignores cameraDistance.
    Mat4 camera = s.cockpit ? Mat4::lookAt(0, 0, 0, 1, 0, 0, 0, 0, 1)
                            : Mat4::lookAt(s.cameraDistance, 0, 0, 0, 0, 0, 0, 0, 1);
    // In this product a vertex is rotated about Z, then Y, then X, and only then translated, so
    // rotations turn the model about its own origin.
    return camera * Mat4::translation(s.transX, s.transY, s.transZ) * Mat4::rotation(s.rotX, 1, 0, 0) *
           Mat4::rotation(s.rotY, 0, 1, 0) * Mat4::rotation(s.rotZ, 0, 0, 1);
}

} // namespace ns::viewer
