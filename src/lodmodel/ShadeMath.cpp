/*
 * Holds the arithmetic of planes and shader normals: a plane from a quad's two diagonals in double
 * or float, its reverse, the angle between unit normals, and the vertex normal averaged over acos
 * angles, built by startSums, then addToSums, then averagedNormal.
 */
#include "lodmodel/ShadeMath.h"

#include <cmath>

namespace ns::shade {

namespace {

// Crossing the diagonals gives one normal even for a quad that is not flat, e.g. a=(0,0,0),
// b=(1,0,0), c=(1,1,0), d=(0,1,0) give e1=(1,1,0), e2=(-1,1,0), n=(0,0,2), unit (0,0,1), location
// 0.
template <typename T>
bool plane(const Vec3& a, const Vec3& b, const Vec3& c, const Vec3& d, std::array<float, 4>& out) {
    const T e1x = T(c.x) - T(a.x), e1y = T(c.y) - T(a.y), e1z = T(c.z) - T(a.z);
    const T e2x = T(d.x) - T(b.x), e2y = T(d.y) - T(b.y), e2z = T(d.z) - T(b.z);
    T nx = e1y * e2z - e1z * e2y;
    T ny = e1z * e2x - e1x * e2z;
    T nz = e1x * e2y - e1y * e2x;
    const T len = std::sqrt(nx * nx + ny * ny + nz * nz);
    if (len == T(0) || !std::isfinite(len)) return false;
    nx = nx / len;
    ny = ny / len;
    nz = nz / len;
    const T location = -(nx * T(a.x) + ny * T(a.y) + nz * T(a.z));
    const std::array<float, 4> result{float(nx), float(ny), float(nz), float(location)};
    // Narrowing to float can overflow where T did not, so each stored value is checked again.
    for (float v : result)
        if (!std::isfinite(v)) return false;
    out = result;
    return true;
}

} // namespace

bool planeDouble(const Vec3& a, const Vec3& b, const Vec3& c, const Vec3& d, std::array<float, 4>& out) {
    return plane<double>(a, b, c, d, out);
}

bool planeFloat(const Vec3& a, const Vec3& b, const Vec3& c, const Vec3& d, std::array<float, 4>& out) {
    return plane<float>(a, b, c, d, out);
}

std::array<float, 4> opposite(const std::array<float, 4>& p) {
    return {-p[0], -p[1], -p[2], -p[3]};
}

double clampedAcos(double x) {
    if (x > 1.0) x = 1.0;
    if (x < -1.0) x = -1.0;
    return std::acos(x);
}

double angleBetween(const Vec3& a, const Vec3& b) {
    const double dot = double(a.x) * double(b.x) + double(a.y) * double(b.y) + double(a.z) * double(b.z);
    return clampedAcos(dot);
}

double radians(double degrees) {
    return degrees * M_PI / 180.0;
}

AngleSums startSums(const Vec3& n) {
    AngleSums s;
    addToSums(s, n);
    return s;
}

void addToSums(AngleSums& s, const Vec3& n) {
    s.x = s.x + clampedAcos(n.x);
    s.y = s.y + clampedAcos(n.y);
    s.z = s.z + clampedAcos(n.z);
    s.count = s.count + 1;
}

// The angles are averaged per component and turned back by cosine, so the result need not be unit
// length; count must be at least one, which startSums ensures.
Vec3 averagedNormal(const AngleSums& s) {
    const double count = double(s.count);
    return Vec3{float(std::cos(s.x / count)), float(std::cos(s.y / count)), float(std::cos(s.z / count))};
}

} // namespace ns::shade
