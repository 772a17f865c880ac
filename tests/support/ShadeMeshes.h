#pragma once
// Generated models for the normal and shading tests and the auto-shader benchmark.
#include "lodmodel/LodModel.h"

#include <cstdint>
#include <vector>

namespace ns::test {

// cols x rows quads over a height field (half of it flat, so equal planes occur), below the Root; the
// polygon types are drawn from types by a generator seeded with seed.
LodModel gridMesh(int cols, int rows, const std::vector<int32_t>& types, uint32_t seed = 1);
// A sphere of rings x segments: quads, with triangles at the poles.
LodModel sphereMesh(int rings, int segments, const std::vector<int32_t>& types);
// A box: 8 corners, 6 quad faces at right angles.
LodModel boxMesh(const std::vector<int32_t>& types);
// The odd cases together: LPs with side B of every kind (per-vertex, one normal, none, other length),
// two-sided twins, polygons sharing a corner at several angles, a SubTree and a DOF inside it with
// tables of their own, a Special with polygons below it, one-vertex, degenerate and out-of-range
// polygons.
LodModel mixedShadeModel();
// About `polygons` shaded quads in one table (a square grid), for the benchmark.
LodModel benchMesh(int polygons);

// The types the meshes are built of by default: every shaded type and a few that are not.
const std::vector<int32_t>& shadeTypes();

} // namespace ns::test
