/*
 * A slow reference version of auto-shading, for tests to compare against. A first pass sets to -1
 * every normal index of the primitives that a root, subtree or DOF node serves through
 * normalOwner, including LP side B. A second pass, for each such container that serves any
 * primitive, builds a new NormalTable and stores it on the container. Each vertex of a
 * vertex-normal primitive either takes an index already assigned at the same vertex on a neighbour
 * whose plane lies within angle f (kSideBLimit for side B), or the average of those neighbours'
 * planes is placed in the table. The counts of tables built and normals appended are returned.
 */
#include "support/AutoShaderReference.h"

#include "lodmodel/ShadeMath.h"

#include <algorithm>

namespace ns::test {

namespace {

bool isContainer(const LodModel& m, int i) {
    const NodeKind k = m.nodes[i].kind();
    return k == NodeKind::Root || k == NodeKind::SubTree || k == NodeKind::DOF;
}

bool servedBy(const LodModel& m, int p, int c) {
    return isPrimitiveNode(m.nodes[p].kind()) && m.nodes[p].normalOwner == c;
}

Vec3 planeNormal(const Primitive& p) {
    return Vec3{p.plane[0], p.plane[1], p.plane[2]};
}

int firstPosition(const std::vector<int32_t>& vertices, int32_t v) {
    for (int m = 0; m < int(vertices.size()); ++m)
        if (vertices[m] == v) return m;
    return -1;
}

// Gives -1 when the primitive has fewer normal entries than position m, so short lists count as
// unassigned.
int32_t normalAt(const Primitive& p, int m) {
    return m < int(p.normals.size()) ? p.normals[m] : -1;
}

void reset(Primitive& p) {
    if (hasOneNormal(p.pType)) p.normal = -1;
    if (hasVertexNormals(p.pType))
        for (int32_t& n : p.normals)
            n = -1;
}

} // namespace

ShadeTotals referenceAutoShadeTables(LodModel& model, bool reuse, double f) {
    ShadeTotals totals;
    const int count = model.nodeCount();
    // Every index is cleared before any table is built, so only indices assigned in this run can
    // be reused.
    for (int c = 0; c < count; ++c) {
        if (!isContainer(model, c)) continue;
        for (int p = 0; p < count; ++p) {
            if (!servedBy(model, p, c)) continue;
            reset(model.nodes[p].prim);
            if (model.nodes[p].kind() == NodeKind::LP) reset(model.nodes[p].sideB);
        }
    }
    for (int c = 0; c < count; ++c) {
        if (!isContainer(model, c)) continue;
        bool serves = false;
        for (int p = 0; p < count; ++p)
            serves = serves || servedBy(model, p, c);
        if (!serves) continue;
        NormalTable list;
        int appended = 0;
        // With reuse, an exact component match returns the existing index without counting it as
        // appended; otherwise the normal is added at the end.
        auto place = [&](const Vec3& n) {
            if (reuse)
                for (int i = 0; i < int(list.size()); ++i)
                    if (list[i].x == n.x && list[i].y == n.y && list[i].z == n.z) return int32_t(i);
            list.push_back(n);
            ++appended;
            return int32_t(list.size()) - 1;
        };
        for (int p = 0; p < count; ++p) {
            if (!servedBy(model, p, c)) continue;
            for (int sideIndex = 0; sideIndex < 2; ++sideIndex) {
                // Only LP nodes have a side B to process.
                if (sideIndex == 1 && model.nodes[p].kind() != NodeKind::LP) break;
                Primitive& s = sideIndex == 0 ? model.nodes[p].prim : model.nodes[p].sideB;
                const Vec3 ns = planeNormal(s);
                if (hasVertexNormals(s.pType) && s.vertices.size() > 1) {
                    const int vertexCount = int(std::min(s.vertices.size(), s.normals.size()));
                    for (int k = 0; k < vertexCount; ++k) {
                        const int32_t v = s.vertices[k];
                        shade::AngleSums sums = shade::startSums(ns);
                        bool settled = false;
                        for (int q = 0; q < count && !settled; ++q) {
                            if (q == p || !servedBy(model, q, c)) continue;
                            const NodeRecord& qn = model.nodes[q];
                            if (!hasVertexNormals(qn.prim.pType)) continue;
                            // A neighbour with the same number of vertices, all of them also in s,
                            // is skipped entirely.
                            if (qn.prim.vertices.size() == s.vertices.size()) {
                                bool all = true;
                                for (int32_t x : qn.prim.vertices)
                                    if (std::find(s.vertices.begin(), s.vertices.end(), x) ==
                                        s.vertices.end()) {
                                        all = false;
                                        break;
                                    }
                                if (all) continue;
                            }
                            const int m = firstPosition(qn.prim.vertices, v);
                            // The first neighbour in node order that already has an index at this
                            // vertex settles it, so primitives processed earlier fix the indices
                            // used by later ones.
                            if (m >= 0 && shade::angleBetween(ns, planeNormal(qn.prim)) <= f) {
                                if (normalAt(qn.prim, m) != -1) {
                                    s.normals[k] = normalAt(qn.prim, m);
                                    settled = true;
                                    break;
                                }
                                shade::addToSums(sums, planeNormal(qn.prim));
                            }
                            if (qn.kind() == NodeKind::LP && hasVertexNormals(qn.sideB.pType)) {
                                const int mb = firstPosition(qn.sideB.vertices, v);
                                if (mb >= 0 &&
                                    shade::angleBetween(ns, planeNormal(qn.sideB)) <= kSideBLimit) {
                                    if (normalAt(qn.sideB, mb) != -1) {
                                        s.normals[k] = normalAt(qn.sideB, mb);
                                        settled = true;
                                        break;
                                    }
                                    shade::addToSums(sums, planeNormal(qn.sideB));
                                }
                            }
                        }
                        // With no neighbour to borrow from, the sums started from this face's own
                        // plane are averaged and placed in the table.
                        if (!settled) s.normals[k] = place(shade::averagedNormal(sums));
                    }
                } else if (hasOneNormal(s.pType) || (hasVertexNormals(s.pType) && s.vertices.size() == 1)) {
                    // A one-vertex vertex-normal primitive with no normal entries has nothing to
                    // set.
                    if (!hasOneNormal(s.pType) && s.normals.empty()) continue;
                    int32_t& index = hasOneNormal(s.pType) ? s.normal : s.normals[0];
                    // Only an unassigned index is filled, using the face's own plane normal.
                    if (index == -1) index = place(ns);
                }
            }
        }
        model.nodes[c].normals = list;
        totals.newNormals += appended;
        ++totals.tables;
    }
    return totals;
}

} // namespace ns::test
