/*
 * Reads a P3D file into objects and parts, and ConvertP3d builds LOD nodes from them. The file is
 * a chain of chunks, each a one-byte id, a 32-bit length and data; the first must have id 0 and is
 * skipped. Id 1 starts an object, 5 sets its transform, and 6 starts a part; 7 to 10 give the
 * part's vertex count, vertices, index count and indices in that order. Each chunk is read through
 * a Bounded limited to its own end, so short data reads as zeros. ConvertP3d makes one container
 * node per part and one CP node per triangle, all in a single chain.
 */
#include "import/p3d/ReadP3d.h"

#include "import/BoundedBytes.h"
#include "import/ImportCommon.h"
#include "lodmodel/LodBuilder.h"

#include <cstring>

namespace ns {

int ReadP3d(const std::vector<uint8_t>& bytes, SceneP3d& scene, Ui& ui) {
    scene = {};
    const uint64_t size = bytes.size();
    Bounded file(bytes, size);
    // Shows the message, empties the scene and returns -1.
    auto fail = [&](const char* text) {
        ui.message(text, kP3dTitle, Icon::Error);
        scene = {};
        return -1;
    };
    if (size < 1 || file.u8(0) != 0) return fail("The Version Chunk was not found.");
    // The first chunk's data is skipped: with length 10 the next chunk starts at byte 15.
    uint64_t pos = 5 + uint64_t(file.u32(1));

    std::array<float, 9> m1{}; // the first object's transform
    std::array<float, 3> t1{};
    bool haveFirst = false;
    std::array<float, 9> c{}; // the transform in force
    std::array<float, 3> tc{};

    while (pos < size) {
        uint8_t id = file.u8(pos);
        uint32_t length = file.u32(pos + 1);
        const uint64_t data = pos + 5;
        // The bound is the chunk's end clamped to the file size, so a length running past the file
        // gives zeros rather than reads outside it.
        Bounded chunk(bytes, data + length);
        const uint64_t next = data + length;
        ObjectP3d* object = scene.objects.empty() ? nullptr : &scene.objects.back();
        // Id 0 may appear only first and id 2 is refused. Ids from 11 up are refused, and before
        // any object only id 1 is allowed.
        if (id == 0) return fail("The Version Chunk was reached out of order.");
        if (id == 2) return fail("An unknown Chunk was found.");
        if (id >= 11 || (!object && id != 1)) return fail("Invalid ChunkID reached.");
        PartP3d* part = object && !object->parts.empty() ? &object->parts.back() : nullptr;
        if (id >= 7 && id <= 10 && !part) return fail("Invalid ChunkID reached.");
        switch (id) {
        case 1:
            scene.objects.emplace_back();
            break;
        case 3:
            object->partCount = chunk.u32(data);
            break;
        case 5: {
            std::array<float, 9> m{};
            std::array<float, 3> t{};
            for (int r = 0; r < 3; ++r)
                for (int k = 0; k < 3; ++k)
                    m[std::size_t(3 * r + k)] = chunk.f32(data + 16 * uint64_t(r) + 4 * uint64_t(k));
            for (int k = 0; k < 3; ++k)
                t[std::size_t(k)] = chunk.f32(data + 48 + 4 * uint64_t(k)) * kFeetPerMetre;
            object->matrix = m;
            object->translation = t;
            // The first object's first transform is kept, and every transform then in force is
            // composed with it: c = m1·m and tc = m1·t + t1.
            if (!haveFirst && object == &scene.objects.front()) {
                m1 = m;
                t1 = t;
                haveFirst = true;
            }
            for (int r = 0; r < 3; ++r) {
                for (int k = 0; k < 3; ++k) {
                    float s = 0;
                    for (int j = 0; j < 3; ++j)
                        s += m1[std::size_t(3 * r + j)] * m[std::size_t(3 * j + k)];
                    c[std::size_t(3 * r + k)] = s;
                }
                float s = 0;
                for (int j = 0; j < 3; ++j)
                    s += m1[std::size_t(3 * r + j)] * t[std::size_t(j)];
                tc[std::size_t(r)] = s + t1[std::size_t(r)];
            }
            break;
        }
        case 6: {
            // More part headers than the count: the file is not what it says.
            if (object->parts.size() >= object->partCount) {
                scene = {};
                return 0;
            }
            PartP3d p;
            for (int k = 0; k < 3; ++k)
                p.colour[std::size_t(k)] = chunk.f32(data + 4 * uint64_t(k));
            // The texture name starts 60 bytes into the chunk, is kept to 199 characters, and a
            // non-empty name marks the part textured.
            p.textureName = chunk.name(data + 60).substr(0, 199);
            p.textured = !p.textureName.empty();
            object->parts.push_back(std::move(p));
            break;
        }
        case 7:
            // The 32-bit count is cut to 16 bits.
            part->vertexCount = uint16_t(chunk.u32(data));
            break;
        // Each vertex takes 32 bytes: three position floats in metres, three normal floats and two
        // texture floats. The vertex count must already be set, or no vertices are read.
        case 8: {
            std::size_t n = part->vertexCount;
            part->positions.assign(n, Vec3{});
            part->normals.assign(n, Vec3{});
            part->uv.assign(n, TexCoord{});
            for (std::size_t i = 0; i < n; ++i) {
                uint64_t at = data + 32 * uint64_t(i);
                float x = chunk.f32(at) * kFeetPerMetre;
                float y = chunk.f32(at + 4) * kFeetPerMetre;
                float z = chunk.f32(at + 8) * kFeetPerMetre;
                std::array<float, 3> q{};
                for (int j = 0; j < 3; ++j)
                    q[std::size_t(j)] = x * c[std::size_t(j)] + y * c[std::size_t(3 + j)] +
                                        z * c[std::size_t(6 + j)] + tc[std::size_t(j)];
                // The transformed point q is reordered into LOD axes: q = (1, 2, 3) gives (3, 1,
                // -2). Normals are stored as read, without the transform.
                part->positions[i] = {q[2], q[0], -q[1]};
                part->normals[i] = {chunk.f32(at + 12), chunk.f32(at + 16), chunk.f32(at + 20)};
                part->uv[i] = {chunk.f32(at + 24), chunk.f32(at + 28)};
            }
            break;
        }
        case 9:
            part->indexCount = uint16_t(chunk.u32(data));
            break;
        case 10:
            part->indices.assign(part->indexCount, 0);
            for (std::size_t i = 0; i < part->indexCount; ++i)
                part->indices[i] = chunk.u16(data + 2 * uint64_t(i));
            break;
        default: // 4 and what the converter does not use
            break;
        }
        pos = next;
    }
    if (scene.objects.empty()) return fail("No Objects were found.");
    return 1;
}

// One node per part plus one per whole triangle: a part with 36 indices counts 13, and a part
// without triangles still counts 1.
int64_t nodeCountP3d(const SceneP3d& scene) {
    int64_t n = 0;
    for (const ObjectP3d& o : scene.objects)
        for (const PartP3d& p : o.parts)
            n += p.indices.size() / 3 + 1;
    return n;
}

bool ConvertP3d(const SceneP3d& scene, const HdrFile& hdr, Ui& ui, LodModel& model,
                std::vector<uint8_t>& image) {
    const int64_t n = nodeCountP3d(scene);
    // A scene with no parts (n = 0) is refused with the same range message.
    if (n < 1 || n > maxImportNodes()) {
        ui.message(nodeRangeMessage(int(n)), kP3dTitle, Icon::Error);
        return false;
    }
    LodModel built;
    built.nodes.reserve(std::size_t(n));
    bool first = true;
    for (const ObjectP3d& object : scene.objects) {
        for (const PartP3d& part : object.parts) {
            // The first part's container is the Root, and every later one is a SubTree.
            NodeRecord container = makeNode(first ? NodeKind::Root : NodeKind::SubTree);
            int index = built.nodeCount();
            // A part without triangles leads on to the next part's container (or to nothing).
            container.nxPtr = index + 1 < n ? index + 1 : -1;
            container.vectors = part.positions;
            container.normals = part.normals;
            if (first) {
                // Only the Root container gets texture list {0} and script -1.
                container.textures = {0};
                container.script = -1;
            }
            first = false;
            built.nodes.push_back(std::move(container));
            int color = NearestColor(hdr, part.colour[0], part.colour[1], part.colour[2]);
            // With no opaque header colour close enough, colour 0 is used.
            if (color < 0) color = 0;
            // Textured parts use pType 9, others 5; both are types whose corners each name their
            // own normal.
            const int32_t pType = part.textured ? 9 : 5;
            for (std::size_t t = 0; t < part.indices.size() / 3; ++t) {
                // The corners are taken in reverse order, which reverses each triangle's winding.
                std::vector<int32_t> corners{part.indices[3 * t + 2], part.indices[3 * t + 1],
                                             part.indices[3 * t]};
                Primitive p = makePrimitive(pType, corners, color);
                std::fill(p.colors.begin(), p.colors.end(), color);
                for (std::size_t k = 0; k < p.normals.size() && k < 3; ++k)
                    p.normals[k] = corners[k];
                for (std::size_t k = 0; k < p.uvs.size() && k < 3; ++k) {
                    std::size_t v = std::size_t(corners[k]);
                    // A vertex number outside the part's UV list gets the default coordinate.
                    p.uvs[k] = v < part.uv.size() ? part.uv[v] : TexCoord{};
                }
                p.texture = 0;
                NodeRecord node = makePrimitiveNode(NodeKind::CP, std::move(p));
                int self = built.nodeCount();
                // Every node points to the next index, and only the last one ends the chain.
                node.chPtr = self + 1 < n ? self + 1 : -1;
                built.nodes.push_back(std::move(node));
            }
        }
    }
    // Guards the chain links above, which were computed from n.
    if (built.nodeCount() != n) {
        ui.message("The Node count is incorrect.", kP3dTitle, Icon::Error);
        return false;
    }
    finishModel(built);
    if (!finishImportedModel(built, ui, kP3dTitle, image)) return false;
    // model is replaced only after every step succeeded, so a failure leaves the caller's model
    // untouched.
    model = std::move(built);
    return true;
}

} // namespace ns
