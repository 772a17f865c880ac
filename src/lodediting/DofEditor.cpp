/*
 * Edits a DOF node's frame (three axis rows and a translation) and its vectors in place, and edits
 * a split plane through angles. Every DofEditor edit ends in changed(), which marks the model and
 * mirrors the node into the working copy. In apply-to-vectors mode the vectors move and the frame
 * compensates; otherwise only the frame moves. SplitPlaneEditor works on its own angle fields and
 * writes the plane only at exit.
 */
#include "lodediting/DofEditor.h"

#include "drawing/Transform.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace ns {
namespace {

using Mat = std::array<std::array<double, 3>, 3>;

Mat mul(const Mat& a, const Mat& b) {
    Mat r{};
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            r[i][j] = a[i][0] * b[0][j] + a[i][1] * b[1][j] + a[i][2] * b[2][j];
    return r;
}
Mat transposed(const Mat& a) {
    Mat r{};
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            r[i][j] = a[j][i];
    return r;
}
double rad(float degrees) {
    return double(degrees) * std::numbers::pi / 180.0;
}
Mat rz(double t) {
    return {{{std::cos(t), -std::sin(t), 0}, {std::sin(t), std::cos(t), 0}, {0, 0, 1}}};
}
Mat rx(double t) {
    return {{{1, 0, 0}, {0, std::cos(t), -std::sin(t)}, {0, std::sin(t), std::cos(t)}}};
}
Mat ry(double t) {
    return {{{std::cos(t), 0, std::sin(t)}, {0, 1, 0}, {-std::sin(t), 0, std::cos(t)}}};
}
// Rows are axisI, axisJ and axisK, so times(matOf(n), v) gives each axis dotted with v.
Mat matOf(const NodeRecord& n) {
    return {{{n.axisI.x, n.axisI.y, n.axisI.z},
             {n.axisJ.x, n.axisJ.y, n.axisJ.z},
             {n.axisK.x, n.axisK.y, n.axisK.z}}};
}
void store(NodeRecord& n, const Mat& m) {
    n.axisI = {float(m[0][0]), float(m[0][1]), float(m[0][2])};
    n.axisJ = {float(m[1][0]), float(m[1][1]), float(m[1][2])};
    n.axisK = {float(m[2][0]), float(m[2][1]), float(m[2][2])};
}
Vec3 times(const Mat& m, Vec3 v) {
    return {float(m[0][0] * v.x + m[0][1] * v.y + m[0][2] * v.z),
            float(m[1][0] * v.x + m[1][1] * v.y + m[1][2] * v.z),
            float(m[2][0] * v.x + m[2][1] * v.y + m[2][2] * v.z)};
}
float deg(double radians) {
    return float(radians * 180.0 / std::numbers::pi);
}

} // namespace

std::array<float, 9> dofMatrixValues(const NodeRecord& n) {
    return {n.axisI.x, n.axisI.y, n.axisI.z, n.axisJ.x, n.axisJ.y,
            n.axisJ.z, n.axisK.x, n.axisK.y, n.axisK.z};
}

// New-DOF mode starts with apply-to-vectors on, and setApplyToVectors cannot turn it off; the
// translation field starts from the remembered last offsets.
DofEditor::DofEditor(LodModel& model, int dof, WorkingCopy& wc, NodeDialogMemory& memory, Ui& ui,
                     bool newDofMode)
    : model_(model), dof_(dof), wc_(wc), mem_(memory), ui_(ui), newDof_(newDofMode),
      applyToVectors_(newDofMode) {
    translation = mem_.lastOffsets;
}

NodeRecord& DofEditor::dofNode() {
    return model_.nodes[std::size_t(dof_)];
}

bool DofEditor::open() {
    if (dof_ < 0 || dof_ >= model_.nodeCount() || dofNode().kind() != NodeKind::DOF ||
        dofNode().vectors.empty()) {
        ui_.message("There are no vectors in this DOF.", "No Vectors", Icon::Error);
        newDof_ = false;
        return false;
    }
    return true;
}

void DofEditor::setApplyToVectors(bool on) {
    if (!newDof_) applyToVectors_ = on;
}

// The DOF dialog beneath holds a copy of the same node: it follows every change made here.
void DofEditor::changed() {
    model_.changed = true;
    const NodeRecord& n = dofNode();
    if (wc_.node == dof_) {
        wc_.copy.axisI = n.axisI, wc_.copy.axisJ = n.axisJ, wc_.copy.axisK = n.axisK;
        wc_.copy.translation = n.translation;
        wc_.copy.vectors = n.vectors;
    }
    if (wc_.owner == dof_) wc_.vectors = n.vectors;
}

bool DofEditor::pickPivot(int vector) {
    NodeRecord& n = dofNode();
    if (!applyToVectors_ || vector < 0 || vector >= int(n.vectors.size())) return false;
    const Vec3 p = n.vectors[std::size_t(vector)];
    // The frame moves to the pivot as it is drawn; for a new DOF (identity, no translation) that is
    // the pivot itself.
    const Vec3 mp = times(matOf(n), p);
    // Each vector v becomes v - p and the translation gains M·p, so M·v + t stays the same for
    // every vector. Example with the identity and no translation: pivot (5, 2, 0) gives
    // translation (5, 2, 0) and moves that vector to the origin.
    n.translation = {n.translation.x + mp.x, n.translation.y + mp.y, n.translation.z + mp.z};
    translation = n.translation;
    for (Vec3& v : n.vectors)
        v = {v.x - p.x, v.y - p.y, v.z - p.z};
    ui_.beep(Beep::Default);
    ui_.beep(Beep::Default);
    changed();
    return true;
}

void DofEditor::applyRotation() {
    NodeRecord& n = dofNode();
    if (applyToVectors_) {
        // r is Z about z, then minus X about x, then minus Y about y, in that product order. The
        // fields and the remembered rotation centre are cleared afterwards, so a second apply does
        // nothing until new values are entered.
        const Mat r = mul(mul(rz(rad(zAxis)), rx(-rad(xAxis))), ry(-rad(yAxis)));
        for (Vec3& v : n.vectors)
            v = times(r, v);
        // The frame turns back by the exact inverse, so the model stays where it was drawn.
        store(n, mul(matOf(n), transposed(r)));
        zAxis = xAxis = yAxis = 0;
        mem_.rotationCentre = {};
    } else {
        // Frame only: the X field turns about z, the Y field about x and minus Z about y,
        // multiplied on the right; the fields stay, so each apply turns again.
        store(n, mul(mul(mul(matOf(n), rz(rad(xAxis))), rx(rad(yAxis))), ry(-rad(zAxis))));
    }
    changed();
}

void DofEditor::applyTranslation() {
    NodeRecord& n = dofNode();
    const Vec3 d = translation;
    // The field is not cleared, so each apply moves by it again: (1, 0, 0) applied twice moves by
    // (2, 0, 0).
    if (applyToVectors_) {
        for (Vec3& v : n.vectors)
            v = {v.x + d.x, v.y + d.y, v.z + d.z};
    } else {
        n.translation = {n.translation.x + d.x, n.translation.y + d.y, n.translation.z + d.z};
    }
    changed();
}

void DofEditor::zeroMatrix() {
    NodeRecord& n = dofNode();
    n.axisI = {1, 0, 0}, n.axisJ = {0, 1, 0}, n.axisK = {0, 0, 1};
    n.translation = {};
    changed();
}

// ---- Split plane ----

SplitAngles splitAnglesOf(const std::array<float, 4>& plane) {
    double nx = plane[0], ny = plane[1], nz = plane[2];
    const double len = std::sqrt(nx * nx + ny * ny + nz * nz);
    // A zero-length normal becomes (1, 0, 0), so the angles stay defined.
    if (len > 0)
        nx /= len, ny /= len, nz /= len;
    else
        nx = 1, ny = nz = 0;
    SplitAngles a;
    double heading = deg(std::atan2(ny, nx));
    if (heading < 0) heading += 360;
    a.x = float(heading);
    // The clamps keep rounding just past ±1 from making asin NaN. Example: plane (0, 1, 1, d)
    // normalises to (0, 0.707, 0.707), giving X 90, Z 45 and Y 45.
    a.z = deg(std::asin(std::clamp(nz, -1.0, 1.0)));
    a.y = deg(std::asin(std::clamp(ny, -1.0, 1.0)));
    return a;
}

Vec3 splitNormalOf(const SplitAngles& a) {
    // Built from X and Z alone; Y plays no part.
    const double h = rad(a.x), e = rad(a.z);
    return {float(std::cos(e) * std::cos(h)), float(std::cos(e) * std::sin(h)), float(std::sin(e))};
}

SplitPlaneEditor::SplitPlaneEditor(std::array<float, 4>& plane) : plane_(plane) {
    angles = opened_ = splitAnglesOf(plane);
    location = openedLocation_ = plane[3];
}

void SplitPlaneEditor::step(float degrees) {
    switch (axis) {
    case Axis::X:
        // fmod keeps the sign, so negatives get 360 added: 355 + 10 gives 5 and 3 - 10 gives 353.
        angles.x = std::fmod(angles.x + degrees, 360.0f);
        if (angles.x < 0) angles.x += 360.0f;
        break;
    case Axis::Y:
        // A Y step only lasts until the next refresh, which recomputes Y from the normal.
        angles.y = std::clamp(angles.y + degrees, -90.0f, 90.0f);
        break;
    case Axis::Z:
        angles.z = std::clamp(angles.z + degrees, -90.0f, 90.0f);
        break;
    }
}

Vec3 SplitPlaneEditor::refresh() {
    const Vec3 n = splitNormalOf(angles);
    angles.y = deg(std::asin(std::clamp(double(n.y), -1.0, 1.0)));
    return n;
}

void SplitPlaneEditor::exit() {
    // Y is left out of the test because it never feeds the normal. When X, Z and the location are
    // as opened, the plane is not rewritten, so it picks up no rounding from the trip through
    // angles.
    if (angles.x == opened_.x && angles.z == opened_.z && location == openedLocation_) return;
    const Vec3 n = refresh();
    plane_ = {n.x, n.y, n.z, location};
}

} // namespace ns
