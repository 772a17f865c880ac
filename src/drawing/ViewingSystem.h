#pragma once
// The parallel-projection viewing set-up the parts factory's preview keeps beside its view matrix.
// With its defaults the matrix it builds is the identity.
#include "drawing/ViewState.h"
#include "platform/Ui.h"

namespace ns {

struct ViewingSystem {
    Vec3 vpn{0, 0, -1}; // view-plane normal
    Vec3 vup{0, 1, 0};  // view-up vector
    Vec3 prp{};         // projection reference point
    Vec3 cw{0, 0, -1};  // window centre
    float distance = 0;
    Vec3 dop{0, 0, -1}; // direction of projection
    Vec3 scale{1, 1, 1};
    Vec3 pivot{};
    float shearX = 0, shearY = 0; // kept, not used in drawing
};

// PRP = p; DOP = normalised(CW − PRP). Refused (message, false, nothing changed) when that is null.
bool setProjectionReferencePoint(ViewingSystem& vs, Vec3 p, Ui& ui);
// VPN = normalised n; refused when n is null.
bool setViewPlaneNormal(ViewingSystem& vs, Vec3 n, Ui& ui);
// VUP = normalised (p1 − p0); refused when the points coincide.
bool setViewUp(ViewingSystem& vs, Vec3 p0, Vec3 p1, Ui& ui);
void setViewDistance(ViewingSystem& vs, float d);

// Defaults, the two angles brought into [0, 360), then the matrix built with view distance 0.
void SetViewingSystem(ViewingSystem& vs, ViewMatrix& matrix, float& angle1, float& angle2, Ui& ui);
// R and T from the set-up; a view-up that projects to nothing beeps and goes on with 0.0001.
void BuildViewMatrix(ViewingSystem& vs, ViewMatrix& matrix, Ui& ui);

} // namespace ns
