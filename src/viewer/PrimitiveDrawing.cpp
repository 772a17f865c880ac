/*
 * Turns a primitive's indices into drawable data. Positions and normals are looked up in the owner
 * node's tables, colours come from the header's colour table, and texture coordinates come with
 * them. The file also gives the blend, light and texture switches of a polygon. Indices out of
 * range never read past a table: a bad vertex index drops the vertex, and a bad colour index gives
 * white.
 */
#include "viewer/PrimitiveDrawing.h"

#include "lodmodel/LodFormat.h"

namespace ns::viewer {

namespace {

// Entry i of a per-vertex list; entry 0 past its end; none for an empty list.
const int32_t* entry(const std::vector<int32_t>& list, std::size_t i) {
    if (list.empty()) return nullptr;
    // A two-entry list asked for i = 5 gives entry 0, so short per-vertex lists reuse their first
    // value.
    return i < list.size() ? &list[i] : &list[0];
}

const Vec3f* tableEntry(const VectorList* table, int32_t index) {
    // A missing table or a negative or past-the-end index gives null, and callers then skip that
    // lookup.
    if (!table || index < 0 || std::size_t(index) >= table->size()) return nullptr;
    return &(*table)[std::size_t(index)];
}

const int32_t* colorIndex(const PrimitiveData& prim, std::size_t i) {
    // Without per-vertex colours, every vertex shares the primitive's single colour index.
    if (prim.flags & RenderFlag::VertexColors) return entry(prim.colors, i);
    return &prim.color;
}

} // namespace

uint32_t renderFlags(int32_t pType) {
    PrimLayout l = primLayout(pType);
    // Types that primLayout marks invalid get no flags.
    return l.valid ? l.flags : 0;
}

DrawObjectKind drawObjectKind(int32_t pType) {
    // Only 0 and 1 are points and lines; every other value, including values out of range, draws
    // as a polygon.
    if (pType == 0) return DrawObjectKind::Point;
    if (pType == 1) return DrawObjectKind::Line;
    return DrawObjectKind::Polygon;
}

PolygonStyle polygonStyle(const PrimitiveData& prim, bool texturing, bool wireframePass, bool textureFound) {
    PolygonStyle s;
    uint32_t f = prim.flags;
    s.blend = (f & (RenderFlag::TableAlpha | RenderFlag::Blend40 | RenderFlag::Blend80)) != 0;
    // Type 26 is never lit, and the wireframe overlay pass is always drawn unlit.
    s.lit =
        prim.pType != 26 && (f & (RenderFlag::OneNormal | RenderFlag::VertexNormals)) != 0 && !wireframePass;
    // Texturing needs the primitive's flag, the view switch and a found texture, all three
    // together.
    s.textured = (f & RenderFlag::Textured) != 0 && texturing && textureFound;
    return s;
}

Rgba tableColor(const HdrFile& hdr, int32_t index, bool* inTable) {
    // Only entries both counted by colorCount and actually held are used; colorCount 10 with 6
    // loaded entries accepts indices 0..5.
    uint32_t held = std::min<uint32_t>(hdr.colorCount, uint32_t(hdr.colors.size()));
    bool inside = index >= 0 && uint32_t(index) < held;
    if (inTable) *inTable = inside;
    if (!inside) return {1, 1, 1, 1};
    const ColorEntry& c = hdr.colors[std::size_t(index)];
    return {c.red, c.green, c.blue, c.alpha};
}

std::vector<VertexData> polygonVertices(const PrimitiveData& prim, const ViewerNode* owner,
                                        const HdrFile& hdr, bool textured) {
    std::vector<VertexData> out;
    const VectorList* vectors = owner ? owner->vectorTable() : nullptr;
    const VectorList* normals = owner ? owner->normalTable() : nullptr;
    // Without a vector table there are no positions, so the result is empty.
    if (!vectors) return out;
    out.reserve(prim.vertices.size());
    for (std::size_t i = 0; i < prim.vertices.size(); ++i) {
        const Vec3f* p = tableEntry(vectors, prim.vertices[i]);
        if (!p) continue;
        VertexData v;
        v.position = *p;
        // Per-vertex normals take precedence over the single normal; a normal index outside the
        // normal table leaves hasNormal false.
        const int32_t* normalIndex = (prim.flags & RenderFlag::VertexNormals) ? entry(prim.normals, i)
                                     : (prim.flags & RenderFlag::OneNormal)   ? &prim.normal
                                                                              : nullptr;
        if (const Vec3f* n = normalIndex ? tableEntry(normals, *normalIndex) : nullptr) {
            v.hasNormal = true;
            v.normal = *n;
        }
        // A short UV list reuses its first pair, as entry does for index lists.
        if (textured && !prim.uvs.empty()) v.uv = i < prim.uvs.size() ? prim.uvs[i] : prim.uvs[0];
        const int32_t* c = colorIndex(prim, i);
        bool inTable = false;
        Rgba entryColor = c ? tableColor(hdr, *c, &inTable) : Rgba{1, 1, 1, 1};
        // Textured vertices stay white. Alpha comes from the table only with TableAlpha and
        // otherwise stays 1.
        if (inTable && !textured) {
            v.color[0] = entryColor[0];
            v.color[1] = entryColor[1];
            v.color[2] = entryColor[2];
            if (prim.flags & RenderFlag::TableAlpha) v.color[3] = entryColor[3];
        }
        out.push_back(v);
    }
    return out;
}

std::vector<Vec3f> outlinePositions(const PrimitiveData& prim, const ViewerNode* owner) {
    std::vector<Vec3f> out;
    const VectorList* vectors = owner ? owner->vectorTable() : nullptr;
    for (int32_t index : prim.vertices)
        if (const Vec3f* p = tableEntry(vectors, index)) out.push_back(*p);
    return out;
}

Rgba outlineColor(const PrimitiveData& prim, const HdrFile& hdr) {
    const int32_t* c = colorIndex(prim, 0);
    Rgba color = c ? tableColor(hdr, *c) : Rgba{1, 1, 1, 1};
    // Points and lines are always drawn opaque, whatever the table's alpha.
    color[3] = 1;
    return color;
}

} // namespace ns::viewer
