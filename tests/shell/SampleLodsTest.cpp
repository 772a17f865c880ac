/*
 * Builds every sample LOD and checks each PT node with a pType of 2 or more. Its stored plane
 * normal must equal the unit cross product of its corner diagonals, and every corner must satisfy
 * the plane equation within 1e-4.
 */
#include "shell/SampleLods.h"

#include <cmath>
#include <gtest/gtest.h>

using namespace ns;

// Every sample polygon's plane is the one its corners give: the normal from the two diagonals and
// n.p + d = 0 for its points, so culling and splits read the right side.
TEST(SampleLods, PlanesHoldTheirCornersAndFaceOutwards) {
    for (int n = 0; n < kSampleLodCount; ++n) {
        SCOPED_TRACE(n);
        LodModel m = buildSampleLod(n);
        int checked = 0;
        for (const NodeRecord& node : m.nodes) {
            if (node.kind() != NodeKind::PT || node.prim.pType < 2) continue;
            const VectorTable& v = m.nodes[std::size_t(node.tableOwner)].vectors;
            const Primitive& p = node.prim;
            ASSERT_GE(p.vertices.size(), 3u);
            auto at = [&](std::size_t i) { return v.at(std::size_t(p.vertices[i])); };
            // With only three corners d repeats c, so e2 becomes c - b and the cross product still
            // spans the triangle; a zero length would mean collinear corners.
            Vec3 a = at(0), b = at(1), c = at(2), d = at(p.vertices.size() > 3 ? 3 : 2);
            Vec3 e1{c.x - a.x, c.y - a.y, c.z - a.z}, e2{d.x - b.x, d.y - b.y, d.z - b.z};
            Vec3 cross{e1.y * e2.z - e1.z * e2.y, e1.z * e2.x - e1.x * e2.z, e1.x * e2.y - e1.y * e2.x};
            float len = std::sqrt(cross.x * cross.x + cross.y * cross.y + cross.z * cross.z);
            ASSERT_GT(len, 0);
            EXPECT_NEAR(p.plane[0], cross.x / len, 1e-4);
            EXPECT_NEAR(p.plane[1], cross.y / len, 1e-4);
            EXPECT_NEAR(p.plane[2], cross.z / len, 1e-4);
            for (int32_t k : p.vertices) {
                const Vec3& q = v.at(std::size_t(k));
                EXPECT_NEAR(p.plane[0] * q.x + p.plane[1] * q.y + p.plane[2] * q.z + p.plane[3], 0, 1e-4);
            }
            ++checked;
        }
        // More than five polygons must be checked in each LOD, so a model whose nodes were all
        // skipped cannot pass.
        EXPECT_GT(checked, 5);
    }
}
