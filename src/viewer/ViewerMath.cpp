/*
 * Implements Mat4 with the conventions of glRotate and gluLookAt, so results can go straight to
 * OpenGL, and applies twelve-float node transforms. Storage is column-major: element (row, col) is
 * m[col*4+row]. fromTransform, rotation and affineInverse write that index directly, while
 * operator*, apply and facingValue read through at(). Input with no direction, such as a zero
 * axis, an eye equal to the centre or a singular matrix, gives identity or a plain translation.
 */
#include "viewer/ViewerMath.h"

#include <cmath>

namespace ns::viewer {

// Transform12 is row-major, so t[row*3+col] lands at the transposed index. For example, t[1] (row
// 0, column 1) goes to m[4].
Mat4 Mat4::fromTransform(const Transform12& t) {
    Mat4 r;
    for (int row = 0; row < 3; ++row)
        for (int col = 0; col < 3; ++col)
            r.m[std::size_t(col * 4 + row)] = t[std::size_t(row * 3 + col)];
    // The translation fills the fourth column, m[12..14], with the bottom row left at 0, 0, 0, 1.
    r.m[12] = t[9];
    r.m[13] = t[10];
    r.m[14] = t[11];
    return r;
}

Mat4 Mat4::translation(double x, double y, double z) {
    Mat4 r;
    r.m[12] = x;
    r.m[13] = y;
    r.m[14] = z;
    return r;
}

// The axis is normalised first, so its length does not matter. The sixteen values below are listed
// column by column.
Mat4 Mat4::rotation(double degrees, double x, double y, double z) {
    double len = std::sqrt(x * x + y * y + z * z);
    if (len == 0) return {};
    x /= len;
    y /= len;
    z /= len;
    double a = degrees * 3.14159265358979323846 / 180.0;
    double c = std::cos(a), s = std::sin(a), k = 1 - c;
    Mat4 r;
    r.m = {x * x * k + c,
           y * x * k + z * s,
           x * z * k - y * s,
           0, //
           x * y * k - z * s,
           y * y * k + c,
           y * z * k + x * s,
           0, //
           x * z * k + y * s,
           y * z * k - x * s,
           z * z * k + c,
           0, //
           0,
           0,
           0,
           1};
    return r;
}

// Builds forward f, side s = f x up, and true up u = s x f. These become the rows of the rotation,
// with -f as the third row, and the result is composed with a translation by -eye so that the eye
// maps to the origin.
Mat4 Mat4::lookAt(double ex, double ey, double ez, double cx, double cy, double cz, double ux, double uy,
                  double uz) {
    double f[3] = {cx - ex, cy - ey, cz - ez};
    double fl = std::sqrt(f[0] * f[0] + f[1] * f[1] + f[2] * f[2]);
    // With the eye at the centre there is no viewing direction, so only the move of the eye to the
    // origin remains.
    if (fl == 0) return translation(-ex, -ey, -ez);
    for (double& v : f)
        v /= fl;
    // When up is parallel to f, s has length 0 and is kept as it is.
    double s[3] = {f[1] * uz - f[2] * uy, f[2] * ux - f[0] * uz, f[0] * uy - f[1] * ux};
    double sl = std::sqrt(s[0] * s[0] + s[1] * s[1] + s[2] * s[2]);
    if (sl != 0)
        for (double& v : s)
            v /= sl;
    double u[3] = {s[1] * f[2] - s[2] * f[1], s[2] * f[0] - s[0] * f[2], s[0] * f[1] - s[1] * f[0]};
    Mat4 r;
    r.m = {s[0], u[0], -f[0], 0, s[1], u[1], -f[1], 0, s[2], u[2], -f[2], 0, 0, 0, 0, 1};
    return r * translation(-ex, -ey, -ez);
}

// Computes this * o. Each result entry is the dot product of a row of this and a column of o, read
// through at().
Mat4 Mat4::operator*(const Mat4& o) const {
    Mat4 r;
    for (int col = 0; col < 4; ++col)
        for (int row = 0; row < 4; ++row) {
            double sum = 0;
            for (int k = 0; k < 4; ++k)
                sum += at(row, k) * o.at(k, col);
            r.m[std::size_t(col * 4 + row)] = sum;
        }
    return r;
}

Mat4 Mat4::affineInverse() const {
    // Inverse of the 3 x 3 part by cofactors, then t' = -R^-1 t.
    double a = at(0, 0), b = at(0, 1), c = at(0, 2);
    double d = at(1, 0), e = at(1, 1), f = at(1, 2);
    double g = at(2, 0), h = at(2, 1), i = at(2, 2);
    double det = a * (e * i - f * h) - b * (d * i - f * g) + c * (d * h - e * g);
    // Only the 3 x 3 part is read; the last row is assumed to be 0, 0, 0, 1.
    if (det == 0 || !std::isfinite(det)) return {};
    double inv[3][3] = {{(e * i - f * h) / det, (c * h - b * i) / det, (b * f - c * e) / det},
                        {(f * g - d * i) / det, (a * i - c * g) / det, (c * d - a * f) / det},
                        {(d * h - e * g) / det, (b * g - a * h) / det, (a * e - b * d) / det}};
    Mat4 r;
    for (int row = 0; row < 3; ++row) {
        for (int col = 0; col < 3; ++col)
            r.m[std::size_t(col * 4 + row)] = inv[row][col];
        // The new translation is -R^-1 t, using the inverse rows just computed and the old fourth
        // column.
        r.m[std::size_t(12 + row)] =
            -(inv[row][0] * at(0, 3) + inv[row][1] * at(1, 3) + inv[row][2] * at(2, 3));
    }
    return r;
}

// Treats p as a point with w = 1 and ignores the bottom row, so the result is correct only for
// affine matrices.
Vec3f Mat4::apply(const Vec3f& p) const {
    return {float(at(0, 0) * p.x + at(0, 1) * p.y + at(0, 2) * p.z + at(0, 3)),
            float(at(1, 0) * p.x + at(1, 1) * p.y + at(1, 2) * p.z + at(1, 3)),
            float(at(2, 0) * p.x + at(2, 1) * p.y + at(2, 2) * p.z + at(2, 3))};
}

Vec3f applyTransform(const Transform12& t, const Vec3f& p) {
    return {t[0] * p.x + t[1] * p.y + t[2] * p.z + t[9], t[3] * p.x + t[4] * p.y + t[5] * p.z + t[10],
            t[6] * p.x + t[7] * p.y + t[8] * p.z + t[11]};
}

// For example, with plane (0, 0, 1, 0) and a model-view of translation(0, 0, -5), the inverse
// moves the eye to (0, 0, 5), so the value is 5 and the eye is on the normal's side.
double facingValue(const Mat4& modelView, const Plane& plane) {
    Mat4 inv = modelView.affineInverse();
    // The fourth column of the inverse is where the eye-space origin lies in model space.
    double ex = inv.at(0, 3), ey = inv.at(1, 3), ez = inv.at(2, 3);
    return double(plane[0]) * ex + double(plane[1]) * ey + double(plane[2]) * ez + double(plane[3]);
}

} // namespace ns::viewer
