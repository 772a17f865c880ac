#pragma once
// How a primitive is drawn, without OpenGL: its render flags, the kind of draw object, the switches of
// one polygon, and the vertices with their positions, normals, colours and texture coordinates.
#include "database/HdrFile.h"
#include "viewer/ViewerNodes.h"

#include <array>
#include <cstdint>
#include <vector>

namespace ns::viewer {

namespace RenderFlag {
constexpr uint32_t OneNormal = 0x1, VertexNormals = 0x2, OneColor = 0x4, VertexColors = 0x8,
                   TableAlpha = 0x10, Textured = 0x20, Blend40 = 0x40, Blend80 = 0x80, Plane = 0x100;
}

// The flags of a polygon type; 0 for a type outside 0..26.
uint32_t renderFlags(int32_t pType);

enum class DrawObjectKind { Point, Line, Polygon };
DrawObjectKind drawObjectKind(int32_t pType);

struct PolygonStyle {
    bool blend = false;
    bool lit = false;
    bool textured = false;
};
// wireframePass: the second pass of wireframe over shaded. textureFound: the texture index names an
// entry of the Root's table (otherwise the polygon is drawn untextured).
PolygonStyle polygonStyle(const PrimitiveData& prim, bool texturing, bool wireframePass, bool textureFound);

using Rgba = std::array<float, 4>;

struct VertexData {
    Vec3f position;
    bool hasNormal = false;
    Vec3f normal;
    Rgba color{1, 1, 1, 1};
    std::array<float, 2> uv{};
};

// The colour of a colour-table entry; white for an index outside the table.
Rgba tableColor(const HdrFile& hdr, int32_t index, bool* inTable = nullptr);

// Vertices of a polygon primitive in order; a vertex whose index is outside the owner's vector table is
// left out. Textured polygons keep white and carry their texture coordinates.
std::vector<VertexData> polygonVertices(const PrimitiveData& prim, const ViewerNode* owner,
                                        const HdrFile& hdr, bool textured);
// Positions of a point or line primitive; their one colour is vertex 0's table colour with alpha 1.
std::vector<Vec3f> outlinePositions(const PrimitiveData& prim, const ViewerNode* owner);
Rgba outlineColor(const PrimitiveData& prim, const HdrFile& hdr);

} // namespace ns::viewer
