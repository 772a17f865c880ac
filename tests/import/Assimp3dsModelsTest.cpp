// Every 3DS file of the assimp test set: the import against a second, nested reading of the same chunks,
// assimp's own face count, the planes and normal tables, the verification and the viewer.
#include "Build3ds.h"
#include "RealModels.h"
#include "import/ImportModel.h"
#include "lodmodel/LodBuilder.h"
#include "lodmodel/LodParser.h"
#include "support/SampleDb.h"
#include "support/ScriptedUi.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>

namespace ns::test {
namespace {

// The scene as the chunk tree nests it: only what the conversion keeps.
struct NestedObject {
    // Vertices already mapped through the object's matrix, in the order the vertex chunk lists
    // them.
    std::vector<Vec3> vertices;
    // Corner indices into vertices as stored; they are not checked against the vertex count.
    std::vector<std::array<uint16_t, 3>> faces;
};

// Reads a 3DS byte buffer as nested chunks and collects one NestedObject per object chunk. Each
// chunk has a little-endian 16-bit id and a 32-bit length that counts its own six-byte header.
class NestedReader {
  public:
    explicit NestedReader(const Bytes& b) : b_(b) { walk(0, b.size()); }
    std::vector<NestedObject> objects;

  private:
    // Refers to the caller's buffer, which must outlive the reader.
    const Bytes& b_;
    // The current object's 12 floats: the first nine multiply the coordinates and the last three
    // are added as translation.
    std::array<float, 12> matrix_{};
    // The translation from the first object's matrix chunk, added to the translation of every
    // later object.
    std::array<float, 3> firstTranslation_{};

    // Past the end of the buffer these readers give 0 instead of reading out of range.
    uint16_t u16(std::size_t at) const {
        return at + 2 <= b_.size() ? uint16_t(b_[at] | b_[at + 1] << 8) : 0;
    }
    uint32_t u32(std::size_t at) const {
        return at + 4 <= b_.size() ? uint32_t(u16(at) | u16(at + 2) << 16) : 0;
    }
    float f32(std::size_t at) const {
        uint32_t w = u32(at);
        float f;
        std::memcpy(&f, &w, 4);
        return f;
    }
    void walk(std::size_t begin, std::size_t end) {
        std::size_t pos = begin;
        // A chunk whose length is under six or runs past its parent ends the walk of this level,
        // so damaged data stops early instead of looping.
        while (pos + 6 <= end) {
            uint16_t id = u16(pos);
            std::size_t length = u32(pos + 2);
            if (length < 6 || pos + length > end) return;
            std::size_t body = pos + 6, stop = pos + length;
            switch (id) {
            // These chunk ids only nest other chunks, so the walk descends into their bodies.
            case 0x4D4D:
            case 0x3D3D:
            case 0x4100:
                walk(body, stop);
                break;
            case 0x4000: {
                std::size_t at = body;
                // The object chunk's body starts with a NUL-terminated name, which is skipped so
                // the walk reads the sub-chunks after it.
                while (at < stop && b_[at] != 0)
                    ++at;
                objects.emplace_back();
                // Each new object starts from this matrix; with the vertex mapping below it turns
                // (x, y, z) into (y, x, −z) until a matrix chunk replaces it.
                matrix_ = {1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0};
                walk(at + 1, stop);
                break;
            }
            case 0x4110:
                // A vertex chunk holds a 16-bit count, then 12 bytes per vertex; a vertex chunk
                // seen before any object is ignored.
                if (!objects.empty())
                    for (std::size_t i = 0, n = u16(body); i < n; ++i) {
                        std::size_t at = body + 2 + 12 * i;
                        float x = f32(at), y = f32(at + 4), z = f32(at + 8);
                        const auto& m = matrix_;
                        // Only matrix chunks read before this vertex chunk affect these vertices.
                        objects.back().vertices.push_back({m[1] * x + m[0] * y - m[2] * z + m[9],
                                                           m[4] * x + m[3] * y - m[5] * z + m[10],
                                                           m[7] * x + m[6] * y - m[8] * z + m[11]});
                    }
                break;
            case 0x4160:
                if (objects.empty()) break;
                for (std::size_t i = 0; i < 12; ++i)
                    matrix_[i] = f32(body + 4 * i);
                // The first object's translation is kept and remembered; each later object's
                // translation is offset by it.
                if (objects.size() == 1)
                    firstTranslation_ = {matrix_[9], matrix_[10], matrix_[11]};
                else
                    for (std::size_t i = 0; i < 3; ++i)
                        matrix_[9 + i] += firstTranslation_[i];
                break;
            case 0x4120:
                // Each face takes 8 bytes; only the first three 16-bit values, the corners, are
                // kept.
                if (!objects.empty())
                    for (std::size_t i = 0, n = u16(body); i < n; ++i) {
                        std::size_t at = body + 2 + 8 * i;
                        objects.back().faces.push_back({u16(at), u16(at + 2), u16(at + 4)});
                    }
                break;
            default:
                break;
            }
            // Unknown chunks are skipped whole by jumping to the chunk's end.
            pos = stop;
        }
    }
};

// Only files starting with the bytes 'M', 'M', the little-endian form of the 0x4D4D chunk id, are
// treated as 3DS files.
bool startsWithMainChunk(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    char head[2] = {};
    in.read(head, 2);
    return in && head[0] == 'M' && head[1] == 'M';
}

// Checks the converted model against the nested reading: structure, corners, vertices, planes and the
// normal tables (each vertex holding the plane normal of the last face that uses it).
void expectModelOfScene(const LodModel& m, const std::vector<NestedObject>& objects) {
    // index walks the node list: each object with faces takes one container node followed by one
    // node per face.
    int index = 0;
    long faceTotal = 0;
    for (const NestedObject& o : objects) {
        // Objects without faces make no nodes.
        if (o.faces.empty()) continue;
        ASSERT_LT(index, m.nodeCount());
        const NodeRecord& container = m.nodes[std::size_t(index)];
        EXPECT_EQ(container.kind(), index == 0 ? NodeKind::Root : NodeKind::SubTree) << index;
        EXPECT_EQ(container.chPtr, -1);
        EXPECT_EQ(container.nxPtr, index + 1);
        ASSERT_EQ(container.vectors, o.vertices) << "node " << index;
        ASSERT_EQ(container.normals.size(), o.vertices.size());
        std::vector<Vec3> lastNormal(o.vertices.size());
        for (std::size_t f = 0; f < o.faces.size(); ++f) {
            int at = index + 1 + int(f);
            ASSERT_LT(at, m.nodeCount());
            const NodeRecord& node = m.nodes[std::size_t(at)];
            EXPECT_EQ(node.kind(), NodeKind::CP);
            const auto& face = o.faces[f];
            std::vector<int32_t> corners{face[0], face[1], face[2]};
            ASSERT_EQ(node.prim.vertices, corners) << "node " << at;
            // Face nodes chain through chPtr to the next node, and the model's last node points to
            // −1.
            EXPECT_EQ(node.chPtr, at + 1 < m.nodeCount() ? at + 1 : -1);
            const auto& p = node.prim.plane;
            bool inside = true;
            for (int32_t c : corners)
                inside = inside && std::size_t(c) < o.vertices.size();
            double length = 0;
            if (inside) {
                const Vec3 &a = o.vertices[face[0]], &b = o.vertices[face[1]], &c = o.vertices[face[2]];
                // The expected normal is the cross product of c − a and c − b, computed in double.
                double e1[3] = {double(c.x) - a.x, double(c.y) - a.y, double(c.z) - a.z};
                double e2[3] = {double(c.x) - b.x, double(c.y) - b.y, double(c.z) - b.z};
                double n[3] = {e1[1] * e2[2] - e1[2] * e2[1], e1[2] * e2[0] - e1[0] * e2[2],
                               e1[0] * e2[1] - e1[1] * e2[0]};
                length = std::sqrt(n[0] * n[0] + n[1] * n[1] + n[2] * n[2]);
            }
            // A face with a corner out of range or with zero area must carry an all-zero plane.
            if (length == 0) {
                EXPECT_EQ(p, (std::array<float, 4>{})) << "degenerate face at node " << at;
            } else {
                // Otherwise the plane's normal has unit length and every corner lies on the plane,
                // within a tolerance that grows with the corner's distance from the origin.
                EXPECT_NEAR(std::sqrt(double(p[0]) * p[0] + double(p[1]) * p[1] + double(p[2]) * p[2]), 1.0,
                            1e-5)
                    << "node " << at;
                for (int32_t c : corners) {
                    const Vec3& v = o.vertices[std::size_t(c)];
                    double scale = 1 + std::fabs(v.x) + std::fabs(v.y) + std::fabs(v.z);
                    EXPECT_NEAR(p[0] * double(v.x) + p[1] * double(v.y) + p[2] * double(v.z) + p[3], 0,
                                1e-4 * scale)
                        << "corner " << c << " of node " << at;
                }
            }
            // Later faces overwrite earlier ones, so each vertex ends with the normal of the last
            // face that uses it; corners out of range are skipped.
            for (int32_t c : corners)
                if (std::size_t(c) < lastNormal.size()) lastNormal[std::size_t(c)] = {p[0], p[1], p[2]};
            ++faceTotal;
        }
        EXPECT_EQ(container.normals, lastNormal) << "normal table of node " << index;
        index += 1 + int(o.faces.size());
    }
    // The layout must account for every node in the model, with none left over.
    EXPECT_EQ(index, m.nodeCount());
}

TEST(Import3ds, EveryAssimpTestModel) {
    const auto folder = assimpModels() / "3DS";
    if (!std::filesystem::is_directory(folder)) GTEST_SKIP() << "assimp-testmodels is not installed";
    TempDir work;
    int imported = 0;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        // Entries that are not regular files, or do not start like a 3DS file, are skipped.
        if (!entry.is_regular_file() || !startsWithMainChunk(entry.path())) continue;
        SCOPED_TRACE(entry.path().string());
        std::filesystem::path file = entry.path();
        if (!file.has_extension()) {
            // The extension decides the reader: refused as it is, imported as a .3ds copy.
            ImportRun refused = importWithCli(file, work.path());
            EXPECT_EQ(refused.exitCode, 1);
            EXPECT_NE(refused.err.find("NS does not support importing this model format."), std::string::npos)
                << refused.err;
            // A refused run leaves no lod file behind.
            EXPECT_FALSE(std::filesystem::exists(refused.lod));
            auto copy = work / (file.filename().string() + ".3ds");
            // The copy overwrites any earlier copy of the same name in the work folder.
            std::filesystem::copy_file(file, copy, std::filesystem::copy_options::overwrite_existing);
            file = copy;
        }
        Bytes bytes = readBytes(file);
        NestedReader nested(bytes);
        // n counts the nodes the import should make, one container plus one per face for each
        // object with faces; faces counts faces alone, to compare with assimp's count.
        long n = 0, faces = 0;
        for (const NestedObject& o : nested.objects)
            if (!o.faces.empty()) {
                n += long(o.faces.size()) + 1;
                faces += long(o.faces.size());
            }
        ASSERT_GT(n, 0);
        ASSERT_LE(n, 7999);
        EXPECT_EQ(assimpFaceCount(file), faces);

        ImportRun run = importWithCli(file, work.path());
        ASSERT_EQ(run.exitCode, 0) << run.err;
        LodModel m;
        ScriptedUi quiet;
        ASSERT_TRUE(parseLodFile(run.lod, {int(n), 2000}, quiet, m));
        EXPECT_EQ(m.nodeCount(), n);
        expectModelOfScene(m, nested.objects);
        // The verification must report nothing out of range for the file just written.
        EXPECT_EQ(outOfRangeFindings(run.lod, work.path()), std::vector<std::string>{});
        if (viewerAvailable()) {
            // This runs only when a viewer is present: the model must then draw at least one
            // pixel.
            EXPECT_GT(snapshotModelPixels(run.lod, work.path()), 0);
        }
        ++imported;
    }
    // At least ten files of the set must have gone through the whole check.
    EXPECT_GE(imported, 10);
}

// Real files cut short and with bits flipped: a message or a model, never a crash, and a refusal leaves
// the old model, its source and Temp.lod.
TEST(Import3ds, DamagedAssimpTestModels) {
    const auto folder = assimpModels() / "3DS";
    if (!std::filesystem::is_directory(folder)) GTEST_SKIP() << "assimp-testmodels is not installed";
    for (const char* name : {"cubes_with_alpha.3DS", "test1.3ds"}) {
        SCOPED_TRACE(name);
        const Bytes good = readBytes(folder / name);
        ASSERT_FALSE(good.empty());
        int refused = 0;
        // Forty variants are made from one good copy per file, and each gets a fresh database so
        // no run sees another's state.
        for (std::size_t k = 0; k < 40; ++k) {
            SampleDb db;
            // A one-node model, a current LOD of 4 and a three-byte Temp.lod mark the state that a
            // refusal must keep.
            db.ws.doc.model = newLodModel({{1, 2, 3}});
            db.ws.doc.source.currentLod = 4;
            writeBytes(db.start / "Temp.lod", {1, 2, 3});
            Bytes b = good;
            // at = k × 7919 mod size; for example, k = 1 picks byte 7919 mod size. Odd k flip bit
            // k mod 8 at that byte, and even k cut the file there, so k = 0 leaves it empty.
            const std::size_t at = (k * 7919) % b.size();
            if (k % 2)
                b[at] ^= uint8_t(1u << (k % 8));
            else
                b.resize(at);
            auto file = db.root / "damaged.3ds";
            writeBytes(file, b);
            ScriptedUi ui;
            FixedOptions options{ConversionOptions{}};
            if (importModelFile(db.ws, ui, file.string(), options)) {
                // An accepted import, even of damaged bytes, resets the current LOD to −1.
                EXPECT_EQ(db.ws.doc.source.currentLod, -1);
                continue;
            }
            ++refused;
            EXPECT_FALSE(ui.messages().empty());
            // On refusal the old model, the source's current LOD and Temp.lod all stay as they
            // were.
            EXPECT_EQ(db.ws.doc.model.nodeCount(), 1);
            EXPECT_EQ(db.ws.doc.source.currentLod, 4);
            EXPECT_EQ(readBytes(db.start / "Temp.lod"), (Bytes{1, 2, 3}));
        }
        EXPECT_GE(refused, 20); // every cut file is refused by its main chunk's length
    }
}

} // namespace
} // namespace ns::test
