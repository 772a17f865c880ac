#include "support/ShadeMeshes.h"

#include "lodmodel/LodBuilder.h"

#include <cmath>

namespace ns::test {

namespace {

struct Lcg {
    uint32_t state;
    uint32_t next() {
        state = state * 1664525u + 1013904223u;
        return state >> 8;
    }
};

// Appends polygons below a container through the end of its chain, without walking the chain.
class Chain {
  public:
    Chain(LodModel& m, int container) : m_(m), container_(container) {}
    int add(NodeRecord node) {
        last_ =
            last_ < 0 ? addChild(m_, container_, std::move(node)) : addSibling(m_, last_, std::move(node));
        return last_;
    }

  private:
    LodModel& m_;
    int container_;
    int last_ = -1;
};

NodeRecord pt(int32_t type, std::vector<int32_t> vertices) {
    return makePrimitiveNode(NodeKind::PT, makePrimitive(type, std::move(vertices)));
}

VectorTable gridVectors(int cols, int rows, uint32_t seed) {
    Lcg rng{seed};
    VectorTable v;
    for (int j = 0; j <= rows; ++j)
        for (int i = 0; i <= cols; ++i) {
            float z = 0;
            if (i > cols / 2)
                z = 0.4f * std::sin(i * 0.7f) * std::cos(j * 0.45f) + float(rng.next() % 100) * 0.001f;
            v.push_back({float(i), float(j), z});
        }
    return v;
}

void addGrid(LodModel& m, Chain& chain, int cols, int rows, const std::vector<int32_t>& types, uint32_t seed,
             int32_t base) {
    Lcg rng{seed * 7919u + 1};
    for (int j = 0; j < rows; ++j)
        for (int i = 0; i < cols; ++i) {
            const int32_t a = base + j * (cols + 1) + i;
            const int32_t type = types[rng.next() % types.size()];
            chain.add(pt(type, {a, a + 1, a + cols + 2, a + cols + 1}));
        }
    (void)m;
}

} // namespace

const std::vector<int32_t>& shadeTypes() {
    static const std::vector<int32_t> types{5, 9, 13, 17, 21, 25, 5, 9, 3, 7, 11, 15, 2, 6, 26};
    return types;
}

LodModel gridMesh(int cols, int rows, const std::vector<int32_t>& types, uint32_t seed) {
    LodModel m = newLodModel(gridVectors(cols, rows, seed));
    Chain chain(m, 0);
    addGrid(m, chain, cols, rows, types, seed, 0);
    finishModel(m);
    return m;
}

LodModel sphereMesh(int rings, int segments, const std::vector<int32_t>& types) {
    VectorTable v;
    v.push_back({0, 0, 1});
    for (int r = 1; r < rings; ++r) {
        const double phi = M_PI * r / rings;
        for (int s = 0; s < segments; ++s) {
            const double theta = 2 * M_PI * s / segments;
            v.push_back({float(std::sin(phi) * std::cos(theta)), float(std::sin(phi) * std::sin(theta)),
                         float(std::cos(phi))});
        }
    }
    v.push_back({0, 0, -1});
    const int32_t south = int32_t(v.size()) - 1;
    LodModel m = newLodModel(v);
    Chain chain(m, 0);
    auto at = [&](int r, int s) { return int32_t(1 + (r - 1) * segments + (s % segments)); };
    std::size_t t = 0;
    auto type = [&] { return types[t++ % types.size()]; };
    for (int s = 0; s < segments; ++s)
        chain.add(pt(type(), {0, at(1, s), at(1, s + 1)}));
    for (int r = 1; r + 1 < rings; ++r)
        for (int s = 0; s < segments; ++s)
            chain.add(pt(type(), {at(r, s), at(r + 1, s), at(r + 1, s + 1), at(r, s + 1)}));
    for (int s = 0; s < segments; ++s)
        chain.add(pt(type(), {at(rings - 1, s), south, at(rings - 1, s + 1)}));
    finishModel(m);
    return m;
}

LodModel boxMesh(const std::vector<int32_t>& types) {
    LodModel m =
        newLodModel({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}, {0, 0, 1}, {1, 0, 1}, {1, 1, 1}, {0, 1, 1}});
    Chain chain(m, 0);
    const std::vector<std::vector<int32_t>> faces{{0, 3, 2, 1}, {4, 5, 6, 7}, {0, 1, 5, 4},
                                                  {1, 2, 6, 5}, {2, 3, 7, 6}, {3, 0, 4, 7}};
    for (std::size_t f = 0; f < faces.size(); ++f)
        chain.add(pt(types[f % types.size()], faces[f]));
    finishModel(m);
    return m;
}

LodModel mixedShadeModel() {
    // Root: a small bent grid of 4 x 3 quads (vectors 0..19) and a fan around vector 20.
    VectorTable rootVectors = gridVectors(4, 3, 3);
    rootVectors.push_back({2, 1.5f, 0.8f}); // 20, apex of a fan
    LodModel m = newLodModel(rootVectors, {{0, 0, 1}, {1, 0, 0}});
    Chain root(m, 0);
    addGrid(m, root, 4, 3, {5, 9, 13, 17, 3}, 3, 0);
    // LPs whose side B is per vertex, one normal, no normal, and a side B of another length.
    for (int32_t bType : {5, 21, 7, 2, 9}) {
        Primitive a = makePrimitive(9, {1, 2, 7, 6});
        Primitive b = makePrimitive(bType, {1, 2, 7, 6});
        root.add(makeLp(a, b));
    }
    {
        Primitive a = makePrimitive(5, {6, 7, 12});
        Primitive b = makePrimitive(5, {12, 7, 6, 11});
        root.add(makeLp(a, b));
    }
    // Two-sided twins and a CP over the same corners.
    root.add(pt(5, {11, 12, 17, 16}));
    root.add(pt(5, {16, 17, 12, 11}));
    root.add(makePrimitiveNode(NodeKind::CP, makePrimitive(13, {12, 13, 18, 17})));
    // A fan around 20 with a repeated vertex, a one-vertex polygon, a degenerate and an out-of-range one.
    root.add(pt(5, {20, 2, 3, 20}));
    root.add(pt(9, {20, 3, 8}));
    root.add(pt(5, {20}));
    root.add(pt(13, {0, 1, 2})); // collinear: keeps its plane
    root.add(pt(5, {3, 4, 99}));
    root.add(pt(0, {1}));
    // A SubTree with its own tables and a DOF inside it with tables of its own.
    int sub = root.add(
        makeSubTree({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}, {0, 0, 1}, {1, 0, 1}}, {{0, 0, 1}}));
    Chain subChain(m, sub);
    subChain.add(pt(5, {0, 1, 2, 3}));
    subChain.add(pt(5, {0, 1, 5, 4}));
    subChain.add(pt(7, {1, 2, 5}));
    int dof = subChain.add(makeDof(3, {{0, 0, 0}, {2, 0, 0}, {2, 2, 0}, {0, 2, 0}, {1, 1, 1}}, {}));
    Chain dofChain(m, dof);
    dofChain.add(pt(9, {0, 1, 4}));
    dofChain.add(pt(9, {1, 2, 4}));
    dofChain.add(pt(9, {2, 3, 4}));
    dofChain.add(pt(9, {3, 0, 4}));
    dofChain.add(makeLp(makePrimitive(5, {0, 1, 2, 3}), makePrimitive(5, {0, 1, 2, 3})));
    // A Special: its polygons refer to no normal table and are left alone.
    int special = root.add(makeSpecial(1, {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}));
    Chain specialChain(m, special);
    specialChain.add(pt(5, {0, 1, 2}));
    // Hinges: a two-sided floor and a wall at right angles, in both orders. The wall's corners meet
    // the floor's side A within the filter of 130 degrees and side B within side B's own limit, so the
    // order in which the two sides are met decides which normal the wall takes.
    const VectorTable hinge{{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}, {1, 0, 1}, {1, 1, 1}};
    for (bool floorFirst : {true, false}) {
        Chain chain(m, root.add(makeSubTree(hinge, {})));
        NodeRecord floor = makeLp(makePrimitive(5, {0, 1, 2, 3}), makePrimitive(5, {0, 1, 2, 3}));
        NodeRecord wall = pt(5, {1, 4, 5, 2});
        if (floorFirst) chain.add(floor);
        chain.add(wall);
        if (!floorFirst) chain.add(floor);
    }
    // A SubTree that serves no polygon keeps its table.
    root.add(makeSubTree({{0, 0, 0}}, {{0, 1, 0}, {1, 0, 0}}));
    finishModel(m);
    return m;
}

LodModel benchMesh(int polygons) {
    const int side = std::max(1, int(std::lround(std::sqrt(double(polygons)))));
    const int rows = std::max(1, polygons / side);
    return gridMesh(side, rows, {5, 9, 13, 5, 9}, 11);
}

} // namespace ns::test
