#pragma once
// The viewer's matrices: 4 x 4 in OpenGL's column order, node transforms of twelve floats, and the facing
// test of a plane against the eye.
#include <array>

namespace ns::viewer {

// A DOF or Slot transform as the image stores it: the 3 x 3 matrix M row by row, then the translation t.
// A point goes to M.p + t.
using Transform12 = std::array<float, 12>;
// nx, ny, nz, d with n.p + d = 0 on the plane.
using Plane = std::array<float, 4>;

struct Vec3f {
    float x = 0, y = 0, z = 0;
};

// Column-major, as glLoadMatrixd takes it: element (row r, column c) is m[c * 4 + r].
struct Mat4 {
    std::array<double, 16> m{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

    static Mat4 identity() { return {}; }
    static Mat4 fromTransform(const Transform12& t);
    static Mat4 translation(double x, double y, double z);
    // Rotation by degrees about an axis through the origin, as glRotate makes it.
    static Mat4 rotation(double degrees, double x, double y, double z);
    // The camera of gluLookAt.
    static Mat4 lookAt(double eyeX, double eyeY, double eyeZ, double cx, double cy, double cz, double upX,
                       double upY, double upZ);
    double at(int row, int col) const { return m[std::size_t(col * 4 + row)]; }
    Mat4 operator*(const Mat4& o) const;
    // The inverse of an affine matrix (last row 0, 0, 0, 1); identity when the 3 x 3 part is singular.
    Mat4 affineInverse() const;
    Vec3f apply(const Vec3f& p) const;
};

// p' = M.p + t.
Vec3f applyTransform(const Transform12& t, const Vec3f& p);

// The plane's value at the eye (positive on the side its normal points to). The eye is the origin of eye
// space, taken into model space by the inverse of the model-view matrix.
double facingValue(const Mat4& modelView, const Plane& plane);

} // namespace ns::viewer
