#pragma once
// Every floating-point step of polygon planes and shader normals. The file is compiled without
// floating-point contraction and the steps are not inlined into their callers, so the program's
// auto-shader and the straightforward one kept beside it round exactly alike.
#include "lodmodel/LodModel.h"

#include <array>

namespace ns::shade {

// The plane through the corners a, b, c, d (c - a and d - b are the diagonals): n = e1 x e2, each
// component divided by L = sqrt(x*x + y*y + z*z), location -(n . a). False, with out untouched, when L
// is 0 or any result is not finite. planeDouble works in double and rounds the results to float once;
// planeFloat works in float throughout.
bool planeDouble(const Vec3& a, const Vec3& b, const Vec3& c, const Vec3& d, std::array<float, 4>& out);
bool planeFloat(const Vec3& a, const Vec3& b, const Vec3& c, const Vec3& d, std::array<float, 4>& out);

// The plane facing the other way.
std::array<float, 4> opposite(const std::array<float, 4>& plane);

// acos with its argument limited to -1..1 (a dot product of two equal unit floats may exceed 1).
double clampedAcos(double x);
// The angle between two normals in double: acos(x + y + z of the products).
double angleBetween(const Vec3& a, const Vec3& b);
// degrees * pi / 180
double radians(double degrees);

// The running sums of one vertex normal: acos of each component and how many were added.
struct AngleSums {
    double x = 0, y = 0, z = 0;
    int count = 0;
};
AngleSums startSums(const Vec3& n);
void addToSums(AngleSums& sums, const Vec3& n);
// (cos(x / count), cos(y / count), cos(z / count)), rounded to float once.
Vec3 averagedNormal(const AngleSums& sums);

} // namespace ns::shade
