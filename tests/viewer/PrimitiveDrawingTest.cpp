// How primitives are drawn, without OpenGL: flags, draw objects, switches and vertex data.
#include "viewer/PrimitiveDrawing.h"

#include <gtest/gtest.h>

using namespace ns;
using namespace ns::viewer;

namespace {

// A SubTree with four vectors and two normals, as the owner of the primitives below.
struct Owner {
    SubTreeNode node;
    Owner() {
        node.vectors = std::make_shared<VectorList>(VectorList{{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}});
        node.normals = std::make_shared<VectorList>(VectorList{{1, 0, 0}, {0, 1, 0}});
    }
};

HdrFile colours() {
    HdrFile hdr;
    hdr.colorCount = 2;
    hdr.colors[0] = {0.2f, 0.4f, 0.6f, 0.5f};
    hdr.colors[1] = {1.0f, 0.0f, 0.0f, 0.25f};
    return hdr;
}

} // namespace

TEST(PrimitiveDrawing, RenderFlagsOfEveryType) {
    const uint32_t expected[27] = {0x4,   0x4,   0x104, 0x105, 0x108, 0x10a, 0x124, 0x125, 0x128,
                                   0x12a, 0x1a4, 0x1a5, 0x1a8, 0x1aa, 0x114, 0x115, 0x118, 0x11a,
                                   0x134, 0x135, 0x138, 0x13a, 0x1b4, 0x1b5, 0x1b8, 0x1ba, 0x164};
    for (int t = 0; t < 27; ++t)
        EXPECT_EQ(renderFlags(t), expected[t]) << t;
    for (int t : {-1, 27, 1000})
        EXPECT_EQ(renderFlags(t), 0u) << t;
}

TEST(PrimitiveDrawing, DrawObjectKinds) {
    EXPECT_EQ(drawObjectKind(0), DrawObjectKind::Point);
    EXPECT_EQ(drawObjectKind(1), DrawObjectKind::Line);
    for (int t : {2, 9, 26, 27, -1})
        EXPECT_EQ(drawObjectKind(t), DrawObjectKind::Polygon) << t;
}

TEST(PrimitiveDrawing, PolygonStyles) {
    struct Case {
        int32_t pType;
        bool texturing, wirePass, found;
        bool blend, lit, textured;
    };
    const Case cases[] = {
        {2, true, false, true, false, false, false},  {3, true, false, true, false, true, false},
        {5, true, false, true, false, true, false},   {3, true, true, true, false, false, false},
        {6, true, false, true, false, false, true},   {6, false, false, true, false, false, false},
        {6, true, false, false, false, false, false}, {7, true, false, true, false, true, true},
        {10, true, false, true, true, false, true},   {14, true, false, true, true, false, false},
        {18, true, false, true, true, false, true},   {22, true, false, true, true, false, true},
        {26, true, false, true, true, false, true},   {27, true, false, true, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pType);
        PrimitiveData p;
        p.pType = c.pType;
        p.flags = renderFlags(c.pType);
        PolygonStyle s = polygonStyle(p, c.texturing, c.wirePass, c.found);
        EXPECT_EQ(s.blend, c.blend);
        EXPECT_EQ(s.lit, c.lit);
        EXPECT_EQ(s.textured, c.textured);
    }
}

TEST(PrimitiveDrawing, VertexDataFromTheOwnersTablesAndTheColourTable) {
    Owner o;
    HdrFile hdr = colours();
    PrimitiveData p;
    p.pType = 5; // per-vertex colours and normals
    p.flags = renderFlags(5);
    p.vertices = {0, 9, 2, -1, 3};
    p.colors = {0, 1, 7, 1, -4};
    p.normals = {1, 0, 5, 0, 1};
    std::vector<VertexData> v = polygonVertices(p, &o.node, hdr, false);
    ASSERT_EQ(v.size(), 3u);                            // vectors 9 and -1 do not exist
    EXPECT_EQ(v[0].color, (Rgba{0.2f, 0.4f, 0.6f, 1})); // no alpha without flag 10
    EXPECT_TRUE(v[0].hasNormal);
    EXPECT_EQ(v[0].normal.y, 1);
    EXPECT_EQ(v[1].position.y, 1);
    EXPECT_EQ(v[1].color, (Rgba{1, 1, 1, 1})); // colour 7 is outside the table: white
    EXPECT_FALSE(v[1].hasNormal);              // normal 5 is outside the table
    EXPECT_EQ(v[2].position.z, 1);
    EXPECT_EQ(v[2].color, (Rgba{1, 1, 1, 1}));

    // Flag 10 takes the table's alpha; a short per-vertex list uses entry 0.
    p.pType = 17;
    p.flags = renderFlags(17);
    p.vertices = {1, 2, 3};
    p.colors = {1};
    p.normals = {0};
    v = polygonVertices(p, &o.node, hdr, false);
    ASSERT_EQ(v.size(), 3u);
    for (const VertexData& x : v) {
        EXPECT_EQ(x.color, (Rgba{1, 0, 0, 0.25f}));
        EXPECT_EQ(x.normal.x, 1);
    }

    // Textured: white, with the coordinates; one normal for every vertex.
    p.pType = 7;
    p.flags = renderFlags(7);
    p.color = 0;
    p.normal = 1;
    p.uvs = {{0.5f, 0.25f}, {1, 1}};
    v = polygonVertices(p, &o.node, hdr, true);
    ASSERT_EQ(v.size(), 3u);
    EXPECT_EQ(v[0].color, (Rgba{1, 1, 1, 1}));
    EXPECT_EQ(v[0].uv, (std::array<float, 2>{0.5f, 0.25f}));
    EXPECT_EQ(v[2].uv, (std::array<float, 2>{0.5f, 0.25f}));
    EXPECT_EQ(v[1].normal.y, 1);
    // The same polygon with texturing off shows its colour.
    v = polygonVertices(p, &o.node, hdr, false);
    EXPECT_EQ(v[0].color, (Rgba{0.2f, 0.4f, 0.6f, 1}));

    // No owner with vectors (a primitive outside every SubTree): nothing.
    EXPECT_TRUE(polygonVertices(p, nullptr, hdr, false).empty());
}

TEST(PrimitiveDrawing, PointsAndLinesTakeVertexZerosColourWithFullAlpha) {
    Owner o;
    HdrFile hdr = colours();
    PrimitiveData p;
    p.pType = 0;
    p.flags = renderFlags(0);
    p.color = 1;
    p.vertices = {3, 4, 1};
    EXPECT_EQ(outlineColor(p, hdr), (Rgba{1, 0, 0, 1}));
    EXPECT_EQ(outlinePositions(p, &o.node).size(), 2u);
    p.color = 2;
    EXPECT_EQ(outlineColor(p, hdr), (Rgba{1, 1, 1, 1}));
}
