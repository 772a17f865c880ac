/*
 * Holds a parallel-projection viewing set-up and turns it into a ViewMatrix. Each setter
 * normalises its vector and refuses ones shorter than 0.0001 with a message, leaving the set-up as
 * it was. BuildViewMatrix translates by −(PRP + distance·VPN), applies x and y turns derived from
 * VPN, adds a z turn that brings the turned view-up onto y, and then stores the shear of the
 * turned projection direction.
 */
#include "drawing/ViewingSystem.h"

#include <cmath>

namespace ns {

namespace {
constexpr float kTiny = 0.0001f;

float length(Vec3 v) {
    return std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
}

// False when the vector is too short to give a direction (or not a number).
bool normalised(Vec3 v, Vec3& out) {
    float l = length(v);
    // Comparisons with NaN are false, so !(l >= kTiny) also refuses NaN lengths; isfinite refuses
    // infinite ones.
    if (!(l >= kTiny) || !std::isfinite(l)) return false;
    out = {v.x / l, v.y / l, v.z / l};
    return true;
}
} // namespace

bool setProjectionReferencePoint(ViewingSystem& vs, Vec3 p, Ui& ui) {
    Vec3 dop;
    // DOP points from the new PRP to the window centre: the default cw with PRP at the origin
    // gives (0, 0, −1).
    if (!normalised({vs.cw.x - p.x, vs.cw.y - p.y, vs.cw.z - p.z}, dop)) {
        ui.message("PARALLEL PROJECTION VECTOR ERROR", "Projection Error", Icon::Error);
        return false;
    }
    vs.prp = p;
    vs.dop = dop;
    return true;
}

bool setViewPlaneNormal(ViewingSystem& vs, Vec3 n, Ui& ui) {
    Vec3 vpn;
    if (!normalised(n, vpn)) {
        ui.message("View plane normal error", "View Plane Error", Icon::Error);
        return false;
    }
    vs.vpn = vpn;
    return true;
}

bool setViewUp(ViewingSystem& vs, Vec3 p0, Vec3 p1, Ui& ui) {
    Vec3 vup;
    if (!normalised({p1.x - p0.x, p1.y - p0.y, p1.z - p0.z}, vup)) {
        ui.message("View Up error", "View Up Error", Icon::Error);
        return false;
    }
    vs.vup = vup;
    return true;
}

void setViewDistance(ViewingSystem& vs, float d) {
    vs.distance = d;
}

void SetViewingSystem(ViewingSystem& vs, ViewMatrix& matrix, float& angle1, float& angle2, Ui& ui) {
    // Resetting first means values from earlier setters do not survive. Of the three distances set
    // below, only the last one, 0, is in vs when the matrix is built.
    vs = ViewingSystem{};
    setViewPlaneNormal(vs, {0, 0, -1}, ui);
    setViewUp(vs, {0, 0, 0}, {0, 1, 0}, ui);
    setProjectionReferencePoint(vs, {0, 0, 0}, ui);
    setViewDistance(vs, 100);
    setViewDistance(vs, 10);
    angle1 = wrapAngle(angle1);
    angle2 = wrapAngle(angle2);
    setViewDistance(vs, 0);
    BuildViewMatrix(vs, matrix, ui);
}

void BuildViewMatrix(ViewingSystem& vs, ViewMatrix& matrix, Ui& ui) {
    matrix.ResetMatrix();
    const Vec3& n = vs.vpn;
    matrix.Translate(-(vs.prp.x + vs.distance * n.x), -(vs.prp.y + vs.distance * n.y),
                     -(vs.prp.z + vs.distance * n.z));
    // a is the length of VPN's y–z part. When VPN lies along x, a is near zero, and the x turn is
    // skipped because its sine and cosine would divide by it.
    float a = std::sqrt(n.y * n.y + n.z * n.z);
    if (a > kTiny) matrix.rotateXSinCos(-n.y / a, -n.z / a);
    // With sine n.x and cosine a, a unit VPN gives n.x² + a² = 1, so this is a proper rotation.
    matrix.rotateYSinCos(n.x, a);
    Vec3 u = matrix.rotatedOnly(vs.vup);
    float b = std::sqrt(u.x * u.x + u.y * u.y);
    // A view-up along the viewing direction projects to almost nothing in x–y; clamping b keeps
    // the divisions below finite.
    if (b < kTiny) {
        ui.beep(Beep::Warning);
        b = kTiny;
    }
    matrix.rotateZSinCos(u.x / b, u.y / b);
    Vec3 dop = matrix.rotatedOnly(vs.dop);
    // Any z component smaller than 0.0001 in size becomes +0.0001, so the shear quotients stay
    // finite.
    if (std::fabs(dop.z) < kTiny) dop.z = kTiny;
    vs.shearX = dop.x / dop.z;
    vs.shearY = dop.y / dop.z;
}

} // namespace ns
