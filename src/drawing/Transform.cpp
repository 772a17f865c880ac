/*
 * Builds, applies and chains the 3 × 4 node transforms, p' = M·p + t with M kept row by row.
 * compose multiplies the matrices and carries the right-hand transform's translation through the
 * left-hand matrix, so a chain is read right to left. rotationAbout uses compose with the three
 * axis rotations, then picks a translation that keeps a centre point fixed.
 */
#include "drawing/Transform.h"

#include <cmath>

namespace ns {

Transform3x4 identityTransform() {
    return {};
}

Transform3x4 transformFromAxes(Vec3 i, Vec3 j, Vec3 k, Vec3 t) {
    Transform3x4 x;
    // Each axis becomes a row of M, so applying the result gives the dot products of p with i, j
    // and k.
    x.m = {{{i.x, i.y, i.z}, {j.x, j.y, j.z}, {k.x, k.y, k.z}}};
    x.t = t;
    return x;
}

Vec3 axisI(const Transform3x4& x) {
    return {x.m[0][0], x.m[0][1], x.m[0][2]};
}
Vec3 axisJ(const Transform3x4& x) {
    return {x.m[1][0], x.m[1][1], x.m[1][2]};
}
Vec3 axisK(const Transform3x4& x) {
    return {x.m[2][0], x.m[2][1], x.m[2][2]};
}

Vec3 applyLinear(const Transform3x4& x, Vec3 p) {
    return {x.m[0][0] * p.x + x.m[0][1] * p.y + x.m[0][2] * p.z,
            x.m[1][0] * p.x + x.m[1][1] * p.y + x.m[1][2] * p.z,
            x.m[2][0] * p.x + x.m[2][1] * p.y + x.m[2][2] * p.z};
}

Vec3 apply(const Transform3x4& x, Vec3 p) {
    Vec3 q = applyLinear(x, p);
    return {q.x + x.t.x, q.y + x.t.y, q.z + x.t.z};
}

Transform3x4 compose(const Transform3x4& a, const Transform3x4& b) {
    Transform3x4 r;
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            r.m[i][j] = a.m[i][0] * b.m[0][j] + a.m[i][1] * b.m[1][j] + a.m[i][2] * b.m[2][j];
    // The translation of a∘b is b.t turned by a's matrix plus a.t. Example: b shifts by (1, 0, 0)
    // and a is rotationZ of 90° with rows {0, −1, 0} and {1, 0, 0}, so the result's t is (0, 1,
    // 0).
    Vec3 bt = applyLinear(a, b.t);
    r.t = {bt.x + a.t.x, bt.y + a.t.y, bt.z + a.t.z};
    return r;
}

Transform3x4 compose(const Transform3x4& a, const Transform3x4& b, const Transform3x4& c) {
    return compose(a, compose(b, c));
}

Transform3x4 rotationX(float radians) {
    float c = std::cos(radians), s = std::sin(radians);
    Transform3x4 r;
    r.m = {{{1, 0, 0}, {0, c, -s}, {0, s, c}}};
    return r;
}

namespace {
Transform3x4 rotationY(float radians) {
    float c = std::cos(radians), s = std::sin(radians);
    Transform3x4 r;
    r.m = {{{c, 0, s}, {0, 1, 0}, {-s, 0, c}}};
    return r;
}
Transform3x4 rotationZ(float radians) {
    float c = std::cos(radians), s = std::sin(radians);
    Transform3x4 r;
    r.m = {{{c, -s, 0}, {s, c, 0}, {0, 0, 1}}};
    return r;
}
} // namespace

Transform3x4 rotationAbout(float a, float b, float c, Vec3 centre, Vec3 t) {
    Transform3x4 r = compose(rotationZ(a * kDegToRad), rotationX(-b * kDegToRad), rotationY(-c * kDegToRad));
    Vec3 mc = applyLinear(r, centre);
    // Setting t to centre − M·centre + t maps the centre onto itself plus t, so M·p + this t
    // equals M·(p − centre) + centre + t for every p.
    r.t = {centre.x - mc.x + t.x, centre.y - mc.y + t.y, centre.z - mc.z + t.z};
    return r;
}

} // namespace ns
