/*
 * Builds 3DS and P3D file images byte by byte, so the importer tests can describe a model as plain
 * structs and get the exact bytes a reader sees. Integers and floats are written little-endian by
 * put16, put32 and putF, and names are written as zero-terminated text. chunk and pchunk wrap a
 * body in a header, and cat joins pieces in order, so each builder assembles nested chunks from
 * the inside out. file3ds turns MaterialSpec and MeshSpec values into a whole 3DS image through
 * materialChunk, objectChunk and meshChunk. fileP3d writes a flat run of P3D chunks from
 * PObjectSpec and PartSpec values.
 */
#pragma once
// 3DS and P3D files laid out by hand for the importer tests.
#include <array>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace ns::test {

using Bytes = std::vector<uint8_t>;

// The low byte goes first, so 0x1234 is written as 34 12.
inline void put16(Bytes& b, uint16_t v) {
    b.push_back(uint8_t(v));
    b.push_back(uint8_t(v >> 8));
}
// Four bytes, least significant first: 6 is written as 06 00 00 00.
inline void put32(Bytes& b, uint32_t v) {
    for (int i = 0; i < 4; ++i)
        b.push_back(uint8_t(v >> (8 * i)));
}
inline void putF(Bytes& b, float f) {
    // The float's bit pattern is copied into an integer, so the value is written exactly, with no
    // numeric conversion.
    uint32_t w;
    std::memcpy(&w, &f, 4);
    put32(b, w);
}
// Writes the text followed by one zero byte; an empty name is a lone zero.
inline void putName(Bytes& b, const std::string& s) {
    b.insert(b.end(), s.begin(), s.end());
    b.push_back(0);
}
// A 3DS chunk is a two-byte id followed by a four-byte length that counts the six header bytes as
// well as the body, so an empty body gives length 6.
inline Bytes chunk(uint16_t id, const Bytes& body) {
    Bytes b;
    put16(b, id);
    put32(b, uint32_t(body.size() + 6));
    b.insert(b.end(), body.begin(), body.end());
    return b;
}
// Joins the parts in the order given; the builders rebuild their buffer with it instead of
// appending in place.
inline Bytes cat(std::initializer_list<Bytes> parts) {
    Bytes b;
    for (const Bytes& p : parts)
        b.insert(b.end(), p.begin(), p.end());
    return b;
}

struct Tri {
    uint16_t a, b, c;
};
struct FaceMaterial {
    std::string material;
    std::vector<uint16_t> faces;
};
struct MeshSpec {
    std::vector<std::array<float, 3>> vertices;
    std::vector<Tri> faces;
    // Written with its own count, which does not have to match the vertex count.
    std::vector<std::array<float, 2>> mapping;
    // Face lists that name a material by its text; they are written only when the mesh has faces.
    std::vector<FaceMaterial> faceMaterials;
    std::vector<float> matrix; // 12 floats, or none
};
struct MaterialSpec {
    std::string name;
    // Raw 0–255 channel values, written as three bytes.
    std::array<uint8_t, 3> diffuse{};
    std::string map; // none when empty
};

// Writes the matrix chunk first when there is one, then the vertex chunk, then the mapping, then
// the faces. Every count is cast to 16 bits, so a spec must stay within 65535 vertices, uv pairs,
// faces and listed faces.
inline Bytes meshChunk(const MeshSpec& m) {
    Bytes vert;
    put16(vert, uint16_t(m.vertices.size()));
    for (auto& v : m.vertices)
        for (float f : v)
            putF(vert, f);
    Bytes mesh;
    if (!m.matrix.empty()) {
        Bytes mat;
        for (float f : m.matrix)
            putF(mat, f);
        mesh = cat({mesh, chunk(0x4160, mat)});
    }
    mesh = cat({mesh, chunk(0x4110, vert)});
    if (!m.mapping.empty()) {
        Bytes map;
        put16(map, uint16_t(m.mapping.size()));
        for (auto& uv : m.mapping) {
            putF(map, uv[0]);
            putF(map, uv[1]);
        }
        mesh = cat({mesh, chunk(0x4140, map)});
    }
    if (!m.faces.empty()) {
        Bytes faces;
        put16(faces, uint16_t(m.faces.size()));
        for (const Tri& t : m.faces) {
            put16(faces, t.a);
            put16(faces, t.b);
            put16(faces, t.c);
            // Each face gets a fourth word, always 7, after its three vertex indices.
            put16(faces, 7);
        }
        // The face-material lists are nested inside the face chunk, after the face records, so a
        // faceless mesh writes none of them.
        for (const FaceMaterial& fm : m.faceMaterials) {
            Bytes list;
            putName(list, fm.material);
            put16(list, uint16_t(fm.faces.size()));
            for (uint16_t f : fm.faces)
                put16(list, f);
            faces = cat({faces, chunk(0x4130, list)});
        }
        mesh = cat({mesh, chunk(0x4120, faces)});
    }
    return chunk(0x4100, mesh);
}

inline Bytes objectChunk(const std::string& name, const MeshSpec& m) {
    Bytes body;
    putName(body, name);
    // The object chunk's body is the name, then the mesh chunk.
    return chunk(0x4000, cat({body, meshChunk(m)}));
}

inline Bytes materialChunk(const MaterialSpec& m) {
    Bytes name;
    putName(name, m.name);
    Bytes rgb(m.diffuse.begin(), m.diffuse.end());
    // A name chunk comes first, then the diffuse colour as three bytes nested one chunk deeper.
    Bytes body = cat({chunk(0xA000, name), chunk(0xA020, chunk(0x0011, rgb))});
    if (!m.map.empty()) {
        Bytes file;
        putName(file, m.map);
        // The map's file name sits two chunks deep.
        body = cat({body, chunk(0xA200, chunk(0xA300, file))});
    }
    return chunk(0xAFFF, body);
}

// Materials come before objects, and objects are named obj0, obj1 and so on in spec order. The
// main chunk's header takes bytes 0–5 and the version chunk bytes 6–15, so the editor chunk starts
// at byte 16. These are the offsets the refusal tests patch.
inline Bytes file3ds(const std::vector<MaterialSpec>& materials, const std::vector<MeshSpec>& meshes,
                     uint32_t version = 3) {
    Bytes editor;
    for (const MaterialSpec& m : materials)
        editor = cat({editor, materialChunk(m)});
    for (std::size_t i = 0; i < meshes.size(); ++i)
        editor = cat({editor, objectChunk("obj" + std::to_string(i), meshes[i])});
    Bytes ver;
    put32(ver, version);
    return chunk(0x4D4D, cat({chunk(0x0002, ver), chunk(0x3D3D, editor)}));
}

// A cube: 8 corners, 12 faces.
inline MeshSpec cube() {
    // Corner i takes x from bit 0, y from bit 1 and z from bit 2, so corner 6 is (0, 1, 1); each
    // side of the cube is two faces.
    MeshSpec m;
    for (int i = 0; i < 8; ++i)
        m.vertices.push_back({float(i & 1), float((i >> 1) & 1), float((i >> 2) & 1)});
    m.faces = {{0, 1, 3}, {0, 3, 2}, {4, 6, 7}, {4, 7, 5}, {0, 4, 5}, {0, 5, 1},
               {2, 3, 7}, {2, 7, 6}, {0, 2, 6}, {0, 6, 4}, {1, 5, 7}, {1, 7, 3}};
    return m;
}

// A strip of n faces over n + 2 vertices.
inline MeshSpec strip(int n) {
    // Vertex i sits at (i / 2, i % 2, i % 3) and face i uses vertices i, i+1 and i+2, so strip(1)
    // has three vertices and one face.
    MeshSpec m;
    for (int i = 0; i < n + 2; ++i)
        m.vertices.push_back({float(i / 2), float(i % 2), float(i % 3)});
    for (int i = 0; i < n; ++i)
        m.faces.push_back({uint16_t(i), uint16_t(i + 1), uint16_t(i + 2)});
    return m;
}

// ---- P3D ----

inline Bytes pchunk(uint8_t id, const Bytes& body) {
    // A P3D chunk is one id byte and a four-byte length of the body alone, unlike chunk, so an
    // empty body gives length 0.
    Bytes b{id};
    put32(b, uint32_t(body.size()));
    b.insert(b.end(), body.begin(), body.end());
    return b;
}
struct PartSpec {
    std::vector<std::array<float, 3>> positions;
    std::vector<uint16_t> indices;
    std::string texture;
    // White by default; it is written five times into the part header.
    std::array<float, 3> colour{1, 1, 1};
};
struct PObjectSpec {
    std::vector<PartSpec> parts;
    bool transform = true;
    std::array<float, 9> matrix{1, 0, 0, 0, 1, 0, 0, 0, 1};
    std::array<float, 3> translation{};
    // Added to the real part count when chunk 3 is written, so a test can declare more or fewer
    // parts than follow.
    int partCountExtra = 0;
};
inline Bytes fileP3d(const std::vector<PObjectSpec>& objects) {
    // The file starts with chunk 0 holding the word 1, which the refusal tests treat as the
    // version chunk. Objects follow with no chunk wrapping them.
    Bytes f = pchunk(0, Bytes{1, 0, 0, 0});
    for (const PObjectSpec& o : objects) {
        Bytes w;
        put32(w, 0);
        f = cat({f, pchunk(1, w)});
        Bytes count;
        put32(count, uint32_t(int(o.parts.size()) + o.partCountExtra));
        f = cat({f, pchunk(3, count)});
        // Each matrix row of three floats is followed by a zero word, then come the translation
        // and a zero word, 64 bytes in all. The whole chunk is left out when transform is false.
        if (o.transform) {
            Bytes t;
            for (int r = 0; r < 3; ++r) {
                for (int k = 0; k < 3; ++k)
                    putF(t, o.matrix[std::size_t(3 * r + k)]);
                put32(t, 0);
            }
            for (float v : o.translation)
                putF(t, v);
            put32(t, 0);
            f = cat({f, pchunk(5, t)});
        }
        for (const PartSpec& p : o.parts) {
            Bytes h;
            // The colour is written five times over, and then the texture name follows; an empty
            // name is just its terminator.
            for (int c = 0; c < 5; ++c)
                for (float v : p.colour)
                    putF(h, v);
            putName(h, p.texture);
            f = cat({f, pchunk(6, h)});
            Bytes vc;
            put32(vc, uint32_t(p.positions.size()));
            f = cat({f, pchunk(7, vc)});
            Bytes vd;
            // Each vertex is eight floats: its position, then 0, 0 and 1, then i and i / 2. Vertex
            // 2 therefore carries 2 and 1, the pair the edge-case test reads back as a uv.
            for (std::size_t i = 0; i < p.positions.size(); ++i) {
                for (float v : p.positions[i])
                    putF(vd, v);
                putF(vd, 0);
                putF(vd, 0);
                putF(vd, 1);
                putF(vd, float(i));
                putF(vd, float(i) / 2);
            }
            f = cat({f, pchunk(8, vd)});
            Bytes ic;
            // This counts indices, not triangles.
            put32(ic, uint32_t(p.indices.size()));
            f = cat({f, pchunk(9, ic)});
            Bytes id;
            for (uint16_t v : p.indices)
                put16(id, v);
            f = cat({f, pchunk(10, id)});
        }
    }
    return f;
}

} // namespace ns::test
