/*
 * Builds a polygon of another type from an old one: fresh tables sized for the new type, then
 * colour, normals, texture and vertices copied as both layouts allow, with the batch replacements
 * applied while copying. changePolygonType is that conversion with default changes.
 * changePolygonKind only swaps the node's kind markers and side B. polyTypeButtons and
 * composePolyType turn a type number into the dialog's properties and back.
 */
#include "lodmodel/PolygonConvert.h"

#include "lodmodel/Normals.h"

namespace ns {

// The result is built in p and moved into out only at the end, so out stays untouched when the new
// type is invalid or its tables cannot be made.
bool convertPolygon(const Primitive& old, int32_t newType, const ConversionChanges& ch, Primitive& out) {
    const PrimLayout from = primLayout(old.pType);
    const PrimLayout to = primLayout(newType);
    const int32_t n = int32_t(old.vertices.size());
    Primitive p;
    int64_t length = 0;
    if (!to.valid || !createPrimitiveTables(p, newType, n, length)) return false;
    p.plane = old.plane;
    // With reverse on, new slot k reads old slot n-1-k, e.g. n = 4 maps 0,1,2,3 to 3,2,1,0;
    // colours, old normals, uvs and vertices all go through it.
    auto at = [&](int32_t k) { return ch.reverse ? n - 1 - k : k; };
    auto first = [](const std::vector<int32_t>& v, int32_t fallback) { return v.empty() ? fallback : v[0]; };

    // Old per-vertex colours are read only when the old polygon really holds n of them; otherwise
    // every new slot repeats the single colour.
    const bool oldPerVertexColors = from.color == PerVertex::Each && old.colors.size() == std::size_t(n);
    auto recolor = [&](int32_t& c) {
        // A colorFrom of -1 replaces every colour with colorTo.
        if (ch.color && (ch.colorFrom == -1 || c == ch.colorFrom)) c = ch.colorTo;
    };
    if (to.color == PerVertex::Each) {
        for (int32_t k = 0; k < n; ++k) {
            p.colors[k] = oldPerVertexColors ? old.colors[at(k)] : old.color;
            recolor(p.colors[k]);
        }
    } else {
        // Going from per-vertex colours to one colour keeps the first entry, or old.color when the
        // list is empty.
        p.color = from.color == PerVertex::Each ? first(old.colors, old.color) : old.color;
        recolor(p.color);
    }

    const bool oldVertexNormals = from.normal == PerVertex::Each && old.normals.size() == std::size_t(n);
    if (to.normal == PerVertex::One) {
        // Shader normals made for this polygon take precedence over anything the old polygon held.
        if (ch.firstNewNormal >= 0)
            p.normal = ch.firstNewNormal;
        else if (from.normal == PerVertex::One)
            p.normal = old.normal;
        else if (from.normal == PerVertex::Each)
            p.normal = first(old.normals, 0);
        else
            p.normal = 0;
    } else if (to.normal == PerVertex::Each) {
        // Fresh normals are numbered by new slot k, not by at(k), e.g. 20, 21, 22 for a triangle
        // starting at 20, so reversing does not reorder them; a single old normal is repeated on
        // every vertex.
        for (int32_t k = 0; k < n; ++k) {
            if (ch.firstNewNormal >= 0)
                p.normals[k] = ch.firstNewNormal + k;
            else if (from.normal == PerVertex::One)
                p.normals[k] = old.normal;
            else if (oldVertexNormals)
                p.normals[k] = old.normals[at(k)];
            else
                p.normals[k] = 0;
        }
    }

    if (to.textured) {
        // A texture and its uvs carry over only from a textured old type holding n uvs; otherwise
        // texture 0 and default coordinates.
        const bool oldUvs = from.textured && old.uvs.size() == std::size_t(n);
        p.texture = from.textured ? old.texture : 0;
        for (int32_t k = 0; k < n; ++k)
            p.uvs[k] = oldUvs ? old.uvs[at(k)] : TexCoord{};
        // The replacement runs after the carry-over, so textureFrom is compared with the texture
        // just carried.
        if (ch.texture && (ch.textureFrom == -1 || p.texture == ch.textureFrom)) p.texture = ch.textureTo;
    }

    for (int32_t k = 0; k < n; ++k) {
        const int32_t v = old.vertices[at(k)];
        int32_t& nv = p.vertices[k];
        nv = v;
        if (!ch.vertex) continue;
        // A replacement naming no vector below vectorCount is skipped and the vertex keeps its old
        // number.
        auto valid = [&](int32_t x) { return x >= 0 && x < ch.vectorCount; };
        if (ch.list) {
            // Every vertex is looked up by its own number once, so a chain of pairs cannot move it twice.
            for (const auto& [oldNumber, newNumber] : *ch.list)
                if (oldNumber == v && valid(newNumber)) {
                    // The first matching pair wins, e.g. pairs (3,7) then (3,9) turn vertex 3 into
                    // 7.
                    nv = newNumber;
                    break;
                }
        } else if (v == ch.vertexFrom && valid(ch.vertexTo)) {
            nv = ch.vertexTo;
        }
    }
    out = std::move(p);
    return true;
}

bool changePolygonType(Primitive& side, int32_t newType) {
    Primitive converted;
    if (!convertPolygon(side, newType, ConversionChanges{}, converted)) return false;
    side = std::move(converted);
    return true;
}

bool changePolygonKind(NodeRecord& node, NodeKind kind) {
    if (!isPrimitiveNode(node.kind()) || !isPrimitiveNode(kind)) return false;
    // Becoming LP gives side B a copy of side A; leaving LP clears side B.
    if (kind == NodeKind::LP && node.kind() != NodeKind::LP) node.sideB = node.prim;
    if (kind != NodeKind::LP && node.kind() == NodeKind::LP) node.sideB = Primitive{};
    node.vft = vftOfKind(kind);
    node.tag = tagOfKind(kind);
    return true;
}

// Transparent types are folded first, e.g. 17 is transparent and folds to 5: colour per vertex,
// vertex shading, no texture, no clip.
PolyTypeButtons polyTypeButtons(int32_t pType) {
    PolyTypeButtons b;
    b.transparent = pType >= 14 && pType <= 25;
    const int32_t f = foldedType(pType);
    b.point = f == 0;
    b.line = f == 1;
    b.colorVertices = f == 4 || f == 5 || f == 8 || f == 9 || f == 12 || f == 13;
    if (f == 3 || f == 7 || f == 11) b.shading = Shading::Single;
    if (f == 5 || f == 9 || f == 13) b.shading = Shading::Vertices;
    b.texture = f >= 6;
    b.clip = f >= 10 && f <= 13;
    return b;
}

// Base 2 to 5 from colour and shading, then +4 for texture, +4 for clip, +12 for transparent, e.g.
// single colour, single shading, textured, clipped gives 3 + 4 + 4 = 11.
std::optional<int32_t> composePolyType(const PolyTypeButtons& b) {
    int32_t type = 0;
    if (b.point) {
        type = 0;
    } else if (b.line) {
        type = 1;
    } else {
        if (b.colorVertices)
            type = b.shading == Shading::None ? 4 : b.shading == Shading::Vertices ? 5 : 0;
        else
            type = b.shading == Shading::None ? 2 : b.shading == Shading::Single ? 3 : 0;
        // Zero here marks a refused pair: colour per vertex with single shading, or one colour
        // with vertex shading.
        if (type == 0) return std::nullopt;
        if (b.texture) type += 4;
    }
    if (b.clip) type += 4;
    if (b.transparent) type += 12;
    return type;
}

} // namespace ns
