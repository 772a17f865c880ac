/*
 * Keeps the state of one drawing area and converts between model and screen with it. The zoom
 * level, clamped to 1..81 around a neutral 40, yields zoomScale through updateZoomScale or
 * scaleForZoomLevel, and ToScreen and the screen-to-model functions read that scale, so it must be
 * set first. Arrow steps, presets and drags change the spin angles Xs, Ys and Zs, which PickAxes
 * compares exactly against the preset values. ViewMatrix builds a row-vector viewing transform
 * whose rotations multiply R on the right. Mouse clicks map to nine zones, and each zone gives a
 * list of arrow steps.
 */
#include "drawing/ViewState.h"

#include "drawing/Transform.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <numbers>

namespace ns {

void ViewMatrix::ResetMatrix() {
    R = {{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}};
    T = {};
}

// Multiplies R on the right by a rotation that changes two columns.
static void turnColumns(std::array<std::array<float, 3>, 3>& R, int a, int b, float s, float c) {
    // In every row, columns a and b become (ra·c − rb·s, ra·s + rb·c) and the third column is
    // untouched. Example: identity R with a = 0, b = 1, s = 1, c = 0 turns row 0 into (0, 1, 0).
    for (auto& row : R) {
        float ra = row[a], rb = row[b];
        row[a] = ra * c - rb * s;
        row[b] = ra * s + rb * c;
    }
}

void ViewMatrix::rotateXSinCos(float s, float c) {
    turnColumns(R, 1, 2, s, c);
}
void ViewMatrix::rotateYSinCos(float s, float c) {
    turnColumns(R, 0, 2, s, c);
}
void ViewMatrix::rotateZSinCos(float s, float c) {
    turnColumns(R, 0, 1, s, c);
}

// Each turn multiplies R on the right, so for a row vector p·Rx·Ry·Rz the x turn acts first.
// rotated only sums the degrees and is never wrapped.
void ViewMatrix::Rotate(float ax, float ay, float az) {
    float x = ax * kDegToRad, y = ay * kDegToRad, z = az * kDegToRad;
    rotateXSinCos(std::sin(x), std::cos(x));
    rotateYSinCos(std::sin(y), std::cos(y));
    rotateZSinCos(std::sin(z), std::cos(z));
    rotated.x += ax;
    rotated.y += ay;
    rotated.z += az;
}

// Multiplying column j by its factor is R·diag(sx, sy, sz). T is left alone, so translations made
// earlier are not scaled.
void ViewMatrix::Scale(float sx, float sy, float sz) {
    for (auto& row : R) {
        row[0] *= sx;
        row[1] *= sy;
        row[2] *= sz;
    }
}

void ViewMatrix::Translate(float tx, float ty, float tz) {
    T.x += tx;
    T.y += ty;
    T.z += tz;
}

// Each output component is p dotted with a column of R, whereas applyLinear in Transform uses the
// rows of its matrix.
Vec3 ViewMatrix::rotatedOnly(Vec3 p) const {
    return {p.x * R[0][0] + p.y * R[1][0] + p.z * R[2][0], p.x * R[0][1] + p.y * R[1][1] + p.z * R[2][1],
            p.x * R[0][2] + p.y * R[1][2] + p.z * R[2][2]};
}

Vec3 ViewMatrix::transformed(Vec3 p) const {
    Vec3 q = rotatedOnly(p);
    return {q.x + T.x, q.y + T.y, q.z + T.z};
}

void ViewMatrix::TransformPoint(float& x, float& y, float& z) const {
    Vec3 q = transformed({x, y, z});
    x = q.x;
    y = q.y;
    z = q.z;
}

float usableExtent(float extent) {
    // NaN fails isfinite, and 0.5, zero or negative extents fail the test against 1, so each of
    // them gives 20.
    return std::isfinite(extent) && extent >= 1.0f ? extent : kFallbackExtent;
}

void updateZoomScale(ViewState& view) {
    // Half the width spans the extent: viewWidth 800 and extent 20 give 400 / 20 = 20 pixels per
    // foot at level 40.
    scaleForZoomLevel(view, (float(view.viewWidth) * 0.5f) / usableExtent(view.modelExtent));
}

void scaleForZoomLevel(ViewState& view, float baseScale) {
    float scale = baseScale;
    // Clamped locally; view.zoomLevel itself is not changed here.
    int level = view.zoomLevel < kMinZoomLevel   ? kMinZoomLevel
                : view.zoomLevel > kMaxZoomLevel ? kMaxZoomLevel
                                                 : view.zoomLevel;
    // Below the neutral level each step multiplies by 1.1, and above it each step divides. From
    // base 20, level 38 gives 24.2 and level 42 gives about 16.53, so lower levels draw larger.
    for (int l = level; l < kNeutralZoomLevel; ++l)
        scale *= 1.1f;
    for (int l = level; l > kNeutralZoomLevel; --l)
        scale /= 1.1f;
    view.zoomScale = scale;
    // Markers are 0.8% of the width, at least one pixel: 800 gives 6.
    view.markerSize = std::max(1, int(float(view.viewWidth) * 0.008f));
}

void setZoomLevel(ViewState& view, int level) {
    // Out-of-range levels stick at 1 or 81. panStep then follows level / 40: level 80 pans 2 ft
    // per step and level 20 half a foot.
    view.zoomLevel = std::clamp(level, kMinZoomLevel, kMaxZoomLevel);
    // A real quotient: whole-number division would stop panning at every level below 40.
    view.panStep = (float(view.zoomLevel) / 40.0f) * 1.0f;
}

bool zoomIn(ViewState& view) {
    // Zoom in lowers the level, which raises the scale by a factor of 1.1; at level 1 nothing
    // changes.
    if (view.zoomLevel <= kMinZoomLevel) return false;
    setZoomLevel(view, view.zoomLevel - 1);
    return true;
}

bool zoomOut(ViewState& view) {
    if (view.zoomLevel >= kMaxZoomLevel) return false;
    setZoomLevel(view, view.zoomLevel + 1);
    return true;
}

float wrapAngle(float degrees) {
    // Only one correction is made: 725 becomes 365 and −400 becomes −40. The result lies in [0,
    // 360) only for inputs within one turn of that range.
    if (degrees >= 360.0f) return degrees - 360.0f;
    if (degrees < 0.0f) return degrees + 360.0f;
    return degrees;
}

bool arrowStep(ViewState& view, Arrow arrow, bool panMode, float speed) {
    // Up decreases panY because ToScreen adds panY and screen y grows downwards, so the picture
    // moves up.
    float pan = view.panStep * speed;
    if (panMode) {
        switch (arrow) {
        case Arrow::Right:
            view.panX += pan;
            return true;
        case Arrow::Left:
            view.panX -= pan;
            return true;
        case Arrow::Up:
            view.panY -= pan;
            return true;
        case Arrow::Down:
            view.panY += pan;
            return true;
        // The spin buttons have no pan meaning, so they report false and leave the view unchanged.
        default:
            return false;
        }
    }
    // In rotation mode, left and right change Ys, up and down change Xs, and the spin buttons
    // change Zs. Every button reports true.
    float step = view.angleStep;
    switch (arrow) {
    case Arrow::Right:
        view.Ys = wrapAngle(view.Ys + step);
        break;
    case Arrow::Left:
        view.Ys = wrapAngle(view.Ys - step);
        break;
    case Arrow::Up:
        view.Xs = wrapAngle(view.Xs - step);
        break;
    case Arrow::Down:
        view.Xs = wrapAngle(view.Xs + step);
        break;
    case Arrow::SpinLeft:
        view.Zs = wrapAngle(view.Zs - step);
        break;
    case Arrow::SpinRight:
        view.Zs = wrapAngle(view.Zs + step);
        break;
    }
    return true;
}

std::array<float, 3> presetAngles(PresetView preset) {
    switch (preset) {
    case PresetView::Top:
        return {0, 0, 0};
    case PresetView::Bottom:
        return {180, 0, 0};
    case PresetView::Right:
        return {-90, 0, 0};
    case PresetView::Left:
        return {-90, 180, 0};
    case PresetView::Front:
        return {-90, -90, 0};
    case PresetView::Back:
        return {-90, 90, 0};
    }
    // Reached only for a value outside the enumerators.
    return {0, 0, 0};
}

void applyPresetView(ViewState& view, PresetView preset) {
    auto a = presetAngles(preset);
    view.Xs = a[0];
    view.Ys = a[1];
    view.Zs = a[2];
    // lastViewButton keeps the preset even after arrow steps move the angles away from it.
    view.lastViewButton = preset;
}

std::array<std::string, 3> ShowSpin(const ViewState& view) {
    std::array<std::string, 3> out;
    float values[3] = {view.Xs, view.Ys, view.Zs};
    for (int i = 0; i < 3; ++i) {
        char buf[64];
        // "%5.1f" pads to five characters: 2.0 gives "  2.0" and 357.5 gives "357.5".
        std::snprintf(buf, sizeof buf, "%5.1f", double(values[i]));
        out[std::size_t(i)] = buf;
    }
    return out;
}

void ToScreen(const ViewState& view, float& x, float& y) {
    x = (x + view.panX) * view.zoomScale;
    y = (y + view.panY) * view.zoomScale;
}

Point deviceOf(const ViewState& view, int sx, int sy) {
    // Integer halving: a width of 801 puts the centre at 400.
    return {view.viewWidth / 2 + sx, view.viewHeight / 2 + sy};
}

namespace {
float screenToModel(const ViewState& view, int pixel, ScreenAxis axis, float verticalFactor) {
    // No scale yet (an area not set up): every position is the origin.
    if (!(view.zoomScale > 0.0f) || !std::isfinite(view.zoomScale)) return 0.0f;
    float value;
    // The pixel is made relative to the area's centre, divided by the scale, and has the pan
    // removed. Example: 100 px right of centre at zoomScale 20 with panX 0 gives 5 ft, then ×100 =
    // 500. Only the vertical axis uses verticalFactor, so the objective variant negates only that
    // axis.
    if (axis == ScreenAxis::Horizontal)
        value =
            (float((pixel - view.viewRect.left) - view.viewWidth / 2) / view.zoomScale - view.panX) * 100.0f;
    else
        value = (float((pixel - view.viewRect.top) - view.viewHeight / 2) / view.zoomScale - view.panY) *
                verticalFactor;
    // Values beyond ±2e9 could not be converted to int, so they give 0 instead.
    if (!std::isfinite(value) || std::fabs(value) > 2.0e9f) return 0.0f;
    // Keeps hundredths and truncates toward zero: −1.239 ft gives −123.9, then −123, then about
    // −1.23.
    return float(int(value)) * 0.01f;
}
} // namespace

float ScreenToModel(const ViewState& view, int pixel, ScreenAxis axis) {
    return screenToModel(view, pixel, axis, 100.0f);
}

float ScreenToModelObjective(const ViewState& view, int pixel, ScreenAxis axis) {
    return screenToModel(view, pixel, axis, -100.0f);
}

void PickAxes(const ViewState& view, float u, float v, Vec3& dest) {
    // Exact float equality, so only exact preset angles match. Xs = 270, the wrapped form of −90,
    // matches none and leaves dest untouched.
    auto is = [&](float x, float y, float z) { return view.Xs == x && view.Ys == y && view.Zs == z; };
    if (is(0, 0, 0)) {
        dest.x = u;
        dest.y = v;
    } else if (is(180, 0, 0)) {
        dest.x = u;
        dest.y = -v;
    } else if (is(-90, 0, 0)) {
        dest.x = u;
        dest.z = v;
    } else if (is(-90, 180, 0)) {
        dest.x = -u;
        dest.z = v;
    } else if (is(-90, -90, 0)) {
        dest.y = -u;
        dest.z = v;
    } else if (is(-90, 90, 0)) {
        dest.y = u;
        dest.z = v;
    }
}

ClickZone clickZoneIn(const IntRect& area, int side, int mx, int my) {
    ClickZone z;
    if (mx < area.left || mx >= area.right || my < area.top || my >= area.bottom) return z;
    // Thirds of side, not of the rectangle's width, using integer division: side 300 gives 100 and
    // 200.
    int third = side / 3, twoThirds = 2 * side / 3;
    // Columns 1..3 plus rows 0, 3 or 6 number the zones 1..9 left to right, then top to bottom.
    // Column 2 in row 3 is zone 5.
    int column = mx < area.left + third ? 1 : mx < area.left + twoThirds ? 2 : 3;
    int row = my < area.top + third ? 0 : my < area.top + twoThirds ? 3 : 6;
    z.zone = column + row;
    // Only the outer halves of the top-row corners count as far: with side 300, farLeft needs mx <
    // left + 50 and farRight needs mx > left + 250.
    z.farLeft = z.zone == 1 && mx < area.left + third / 2;
    z.farRight = z.zone == 3 && mx > area.left + twoThirds + third / 2;
    return z;
}

ClickZone clickZone(const ViewState& view, int mx, int my) {
    // The height is the side, so in an area wider than it is high, every point past left +
    // 2·height/3 falls into column 3.
    return clickZoneIn(view.viewRect, view.viewHeight, mx, my);
}

std::vector<Arrow> zoneArrows(const ClickZone& z) {
    // Zone 5 and zone 0 fall to the default branch and give no steps.
    switch (z.zone) {
    case 1:
        if (z.farLeft) return {Arrow::SpinLeft};
        return {Arrow::Up, Arrow::Left};
    case 2:
        return {Arrow::Up};
    case 3:
        if (z.farRight) return {Arrow::SpinRight};
        return {Arrow::Up, Arrow::Right};
    case 4:
        return {Arrow::Left};
    case 6:
        return {Arrow::Right};
    case 7:
        return {Arrow::Down, Arrow::Left};
    case 8:
        return {Arrow::Down};
    case 9:
        return {Arrow::Down, Arrow::Right};
    default:
        return {};
    }
}

float dragSweep(Point press, Point firstDrag, Point end) {
    // y is negated so that counter-clockwise on screen is positive. Because atan2 lies in (−π, π],
    // a sweep from 170° to −170° gives −340 rather than 20; turnByDrag's fmod folds both to the
    // same final angle.
    const double a0 = std::atan2(-double(firstDrag.y - press.y), double(firstDrag.x - press.x));
    const double a1 = std::atan2(-double(end.y - press.y), double(end.x - press.x));
    return float((a1 - a0) * 180.0 / std::numbers::pi);
}

void turnByDrag(Vec3& rotation, PresetView view, float swept) {
    auto turn = [](float& angle, float by) {
        // fmod keeps the sign of its first argument, so negative results get 360 added: 10 plus
        // −30 gives −20, then 340.
        angle = std::fmod(angle + by, 360.0f);
        if (angle < 0) angle += 360.0f;
    };
    switch (view) {
    case PresetView::Top:
        turn(rotation.z, swept);
        break;
    case PresetView::Bottom:
        turn(rotation.z, -swept);
        break;
    case PresetView::Right:
        turn(rotation.y, swept);
        break;
    case PresetView::Left:
        turn(rotation.y, -swept);
        break;
    case PresetView::Front:
        turn(rotation.x, swept);
        break;
    case PresetView::Back:
        turn(rotation.x, -swept);
        break;
    }
}

} // namespace ns
