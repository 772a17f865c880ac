#pragma once
// Small textured models for the texture mapping tests, built by code.
#include "lodmodel/LodFormat.h"
#include "lodmodel/LodModel.h"

#include <string>
#include <vector>

namespace ns::test {

// A textured side: pType 6 (plane, one colour, texture), the given pairs and vertices 0..n-1 unless given.
inline Primitive texturedSide(std::vector<TexCoord> uvs, int position = 0, std::vector<int32_t> vertices = {},
                              std::array<float, 4> plane = {0, 0, -1, 0}) {
    Primitive p;
    p.pType = 6;
    p.nVert = int32_t(uvs.size());
    p.plane = plane;
    p.texture = position;
    p.uvs = std::move(uvs);
    if (vertices.empty())
        for (int k = 0; k < p.nVert; ++k)
            vertices.push_back(k);
    p.vertices = std::move(vertices);
    return p;
}

inline NodeRecord rootNode(std::vector<int32_t> textures, VectorTable vectors = {}) {
    NodeRecord n;
    n.vft = vftOfKind(NodeKind::Root);
    n.tag = tagOfKind(NodeKind::Root);
    n.label = "0.Root";
    n.textures = std::move(textures);
    n.vectors = std::move(vectors);
    return n;
}

inline NodeRecord polygonNode(NodeKind kind, int index, Primitive a, Primitive b = {}) {
    NodeRecord n;
    n.vft = vftOfKind(kind);
    n.tag = tagOfKind(kind);
    n.label = std::to_string(index) + (kind == NodeKind::PT ? ".PT" : kind == NodeKind::LP ? ".LP" : ".CP");
    n.prim = std::move(a);
    n.sideB = std::move(b);
    return n;
}

// A Root listing the texture numbers, then one PT per side given.
inline LodModel texturedModel(std::vector<int32_t> textures, std::vector<Primitive> sides,
                              VectorTable vectors = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}}) {
    LodModel m;
    m.nodes.push_back(rootNode(std::move(textures), std::move(vectors)));
    for (Primitive& p : sides)
        m.nodes.push_back(polygonNode(NodeKind::PT, m.nodeCount(), std::move(p)));
    return m;
}

// Two quads sharing an edge: the second's left edge lies `gap` to the right of the first's right edge.
inline LodModel sharedEdgeModel(float gap) {
    return texturedModel(
        {0}, {texturedSide({{0.1f, 0.1f}, {0.5f, 0.1f}, {0.5f, 0.5f}, {0.1f, 0.5f}}),
              texturedSide({{0.5f + gap, 0.1f}, {0.9f, 0.1f}, {0.9f, 0.5f}, {0.5f + gap, 0.5f}})});
}

} // namespace ns::test
