#pragma once
// 3 × 4 node transforms (DOF matrices, objective and part placements): a 3 × 3 matrix stored row by row
// and a translation, applied to a column vector, p' = M·p + t.
#include "lodmodel/LodModel.h"

#include <array>

namespace ns {

// Single precision pi / 180, as every angle conversion of the editor uses it.
constexpr float kDegToRad = 0.0174532924f;

struct Transform3x4 {
    std::array<std::array<float, 3>, 3> m{{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}};
    Vec3 t;
    bool operator==(const Transform3x4&) const = default;
};

Transform3x4 identityTransform();
// A DOF's matrix: its rows are the axes i, j, k, its translation t.
Transform3x4 transformFromAxes(Vec3 axisI, Vec3 axisJ, Vec3 axisK, Vec3 t);
Vec3 axisI(const Transform3x4& x);
Vec3 axisJ(const Transform3x4& x);
Vec3 axisK(const Transform3x4& x);

// a∘b: b is applied first.
Transform3x4 compose(const Transform3x4& a, const Transform3x4& b);
// a∘b∘c: c is applied first.
Transform3x4 compose(const Transform3x4& a, const Transform3x4& b, const Transform3x4& c);
// About the x axis by an angle in radians: y' = y·cos − z·sin, z' = y·sin + z·cos.
Transform3x4 rotationX(float radians);
// M = Rz(a)·Rx(−b)·Ry(−c) from degrees, turning about centre: p' = M·(p − centre) + centre + t.
Transform3x4 rotationAbout(float a, float b, float c, Vec3 centre, Vec3 t = {});

Vec3 apply(const Transform3x4& x, Vec3 p);
// The matrix part only (normals).
Vec3 applyLinear(const Transform3x4& x, Vec3 p);

} // namespace ns
