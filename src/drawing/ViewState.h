#pragma once
// The view of one drawing area: spin, pan and zoom, the viewing matrix that turns model points into
// pixels, and the way back from a mouse position to model values.
#include "drawing/Canvas.h"
#include "lodmodel/LodModel.h"

#include <array>
#include <string>
#include <vector>

namespace ns {

constexpr int kMinZoomLevel = 1;
constexpr int kMaxZoomLevel = 81;
constexpr int kNeutralZoomLevel = 40;
// Used instead of an extent that is not a finite number of at least one foot.
constexpr float kFallbackExtent = 20.0f;

// Right and bottom are exclusive.
struct IntRect {
    int left = 0, top = 0, right = 0, bottom = 0;
    int width() const { return right - left; }
    int height() const { return bottom - top; }
    bool operator==(const IntRect&) const = default;
};

enum class PresetView { Top, Bottom, Right, Left, Front, Back };

struct ViewState {
    float Xs = 0, Ys = 0, Zs = 0; // degrees
    float panX = 0, panY = 0;     // model feet
    float panZ = 0;               // reset with the others, not used in drawing
    int zoomLevel = kNeutralZoomLevel;
    float modelExtent = kFallbackExtent;
    float zoomScale = 1.0f; // pixels per foot, derived at the start of every pass
    int viewWidth = 0, viewHeight = 0;
    IntRect viewRect; // the drawing area in the coordinates mouse positions arrive in
    int markerSize = 1;
    float angleStep = 2.0f;
    float panStep = 1.0f;
    PresetView lastViewButton = PresetView::Top;
};

// The viewing transformation: p' = p·R + T for a row vector p. Rotations and scalings multiply R on
// the right and leave T alone.
struct ViewMatrix {
    std::array<std::array<float, 3>, 3> R{{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}};
    Vec3 T;
    Vec3 rotated; // running total of the angles given to Rotate

    void ResetMatrix();
    // About x by ax, then y by ay, then z by az (degrees).
    void Rotate(float ax, float ay, float az);
    void rotateXSinCos(float s, float c);
    void rotateYSinCos(float s, float c);
    void rotateZSinCos(float s, float c);
    void Scale(float sx, float sy, float sz);
    void Translate(float tx, float ty, float tz);
    void TransformPoint(float& x, float& y, float& z) const;
    Vec3 transformed(Vec3 p) const;
    // p·R without T (directions).
    Vec3 rotatedOnly(Vec3 p) const;
};

// An extent that is not a finite number of at least 1.0 is taken as 20 ft.
float usableExtent(float extent);
// zoomScale and markerSize for the next pass.
void updateZoomScale(ViewState& view);
// The same from a base scale (pixels per foot at the neutral level) the picture chose itself.
void scaleForZoomLevel(ViewState& view, float baseScale);
// "Zoom +" and "Zoom -"; false when the level was already at its limit.
bool zoomIn(ViewState& view);
bool zoomOut(ViewState& view);
void setZoomLevel(ViewState& view, int level);

// The arrow buttons ">", "<", "^", "v", "L", "R".
enum class Arrow { Right, Left, Up, Down, SpinLeft, SpinRight };
// One step of spin, or of pan in pan mode (speed multiplies the pan step). False when the button does
// nothing in that mode.
bool arrowStep(ViewState& view, Arrow arrow, bool panMode, float speed = 1.0f);
// Brings an angle back into [0, 360) by one subtraction or addition.
float wrapAngle(float degrees);

// Sets the angles of a preset view; pan and zoom stay.
void applyPresetView(ViewState& view, PresetView preset);
std::array<float, 3> presetAngles(PresetView preset);

// "%5.1f" of Xs, Ys and Zs for the read-outs.
std::array<std::string, 3> ShowSpin(const ViewState& view);

// x ← (x + panX) × zoomScale, y ← (y + panY) × zoomScale.
void ToScreen(const ViewState& view, float& x, float& y);
// The device pixel of a logical point (origin at the centre of the area).
Point deviceOf(const ViewState& view, int sx, int sy);

enum class ScreenAxis { Horizontal, Vertical };
// Model value of a mouse position (in the coordinates of viewRect), resolved to 0.01 ft and truncated.
float ScreenToModel(const ViewState& view, int pixel, ScreenAxis axis);
// The objective editor's variant: the vertical value is negated.
float ScreenToModelObjective(const ViewState& view, int pixel, ScreenAxis axis);
// Stores u and v into the model axes that the current preset angles show; other angles leave the
// point as it was.
void PickAxes(const ViewState& view, float u, float v, Vec3& dest);

struct ClickZone {
    int zone = 0; // 1..9, 0 outside the area
    bool farLeft = false, farRight = false;
};
// Thirds of a square area of side `side` (the area's height).
ClickZone clickZoneIn(const IntRect& area, int side, int mx, int my);
ClickZone clickZone(const ViewState& view, int mx, int my);

// The arrow steps of a nine-zone click outside zone 5 (which zooms): the edges step one way, the
// corners two, the far corners of the top row spin about z. None outside the area.
std::vector<Arrow> zoneArrows(const ClickZone& z);

// The angle a Shift + right drag sweeps about its press point, from its first move to its end,
// counter-clockwise as seen, in degrees (screen y grows downwards).
float dragSweep(Point press, Point firstDrag, Point end);
// Adds a sweep to the rotation angle that the last preset view looks along (mirrored for Bottom, Left
// and Back), kept in [0, 360).
void turnByDrag(Vec3& rotation, PresetView view, float swept);

} // namespace ns
