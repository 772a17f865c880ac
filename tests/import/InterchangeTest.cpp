// Models of today's formats: every OBJ, glTF 2 and COLLADA file of the assimp test set through the import,
// the sample LODs through the export and back, and what bad input gets.
#include "RealModels.h"
#include "drawing/Transform.h"
#include "import/AssimpExport.h"
#include "import/AssimpImport.h"
#include "import/ImportModel.h"
#include "import/tds/Convert3ds.h"
#include "lodmodel/LodBuilder.h"
#include "lodmodel/LodParser.h"
#include "lodmodel/LodWriter.h"
#include "support/SampleDb.h"
#include "support/ScriptedUi.h"

#include <QByteArray>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <assimp/scene.h>
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <limits>
#include <regex>
#include <set>

#include <unistd.h>

namespace ns::test {
namespace {

using Bytes = std::vector<uint8_t>;

// ---- A LOD's polygons as world-space triangles, walked independently of the exporter ----

struct Triangle {
    // The three corners in world space, in polygon order.
    std::array<Vec3, 3> p;
    // The header colour index of the source polygon.
    int color = 0;
};

// Counts that can be compared with the Nodes, Meshes and Faces lines of assimp info.
struct TreeCounts {
    int nodes = 0, meshes = 0, faces = 0;
};

// Walks a parsed LOD from its Root, applying DOF transforms, and collects each polygon as fan
// triangles with its own counts, so exported files can be checked against it.
struct Walk {
    const LodModel& m;
    std::vector<Triangle> triangles;
    TreeCounts counts;
    // Nodes already visited. A chain stops at the first node seen before, so shared or looping
    // links are counted once.
    std::set<int> seen;

    // Node 0 is counted and marked before its child chain is walked with the identity transform.
    explicit Walk(const LodModel& model) : m(model) {
        counts.nodes = 1;
        seen.insert(0);
        chain(m.nodes[0].nxPtr, identityTransform());
    }

    // Skips polygons with fewer than three vertices. A polygon of n vertices fans into n − 2
    // triangles from vertex 0: a quad 0 1 2 3 becomes (0, 1, 2) and (0, 2, 3). Vertices index the
    // table of node tableOwner.
    void polygon(const NodeRecord& n, const Primitive& p, const Transform3x4& t,
                 std::set<std::tuple<int, int, bool>>& materials) {
        if (p.vertices.size() < 3) return;
        const VectorTable& v = m.nodes[std::size_t(n.tableOwner)].vectors;
        const PrimLayout layout = primLayout(p.pType);
        // Per-vertex layouts use the first vertex's colour.
        int color = layout.color == PerVertex::Each ? p.colors[0] : p.color;
        // The Root's texture entry at the polygon's slot, or -1 when the polygon is not textured.
        int texture = layout.textured ? m.nodes[0].textures[std::size_t(p.texture)] : -1;
        // A chain's distinct (colour, texture, pType in 14..25) triples count as its meshes.
        materials.insert({color, texture, p.pType >= 14 && p.pType <= 25});
        for (std::size_t k = 1; k + 1 < p.vertices.size(); ++k) {
            Triangle tri;
            tri.p = {apply(t, v[std::size_t(p.vertices[0])]), apply(t, v[std::size_t(p.vertices[k])]),
                     apply(t, v[std::size_t(p.vertices[k + 1])])};
            tri.color = color;
            triangles.push_back(tri);
            ++counts.faces;
        }
    }

    // Follows chPtr from first while isLink holds. Grouping nodes count one node and walk their
    // child chain, and a DOF first composes its axes and translation onto t. A Switch counts
    // itself and each state, and a Split counts 3 and walks both sides. Polygon nodes add faces,
    // not nodes, and an LP gives two polygons.
    void chain(int first, const Transform3x4& t) {
        std::set<std::tuple<int, int, bool>> materials;
        for (int i = first; isLink(m, i) && seen.insert(i).second; i = m.nodes[std::size_t(i)].chPtr) {
            const NodeRecord& n = m.nodes[std::size_t(i)];
            switch (n.kind()) {
            case NodeKind::Root:
            case NodeKind::SubTree:
            case NodeKind::Special:
                ++counts.nodes;
                chain(n.nxPtr, t);
                break;
            case NodeKind::DOF:
                ++counts.nodes;
                chain(n.nxPtr, compose(t, transformFromAxes(n.axisI, n.axisJ, n.axisK, n.translation)));
                break;
            case NodeKind::Slot:
                ++counts.nodes;
                break;
            case NodeKind::Switch:
                counts.nodes += 1 + int(n.states.size());
                for (int s : n.states)
                    chain(s, t);
                break;
            case NodeKind::Split:
                counts.nodes += 3;
                chain(n.frontPtr, t);
                chain(n.backPtr, t);
                break;
            case NodeKind::PT:
            case NodeKind::CP:
                polygon(n, n.prim, t, materials);
                break;
            case NodeKind::LP:
                polygon(n, n.prim, t, materials);
                polygon(n, n.sideB, t, materials);
                break;
            default:
                break;
            }
        }
        // Meshes are counted per chain, so one material used in two chains counts twice.
        counts.meshes += int(materials.size());
    }
};

// Each axis must be within the tolerance; the difference is taken in double.
bool near(const Vec3& a, const Vec3& b, double tolerance) {
    return std::fabs(double(a.x) - b.x) <= tolerance && std::fabs(double(a.y) - b.y) <= tolerance &&
           std::fabs(double(a.z) - b.z) <= tolerance;
}

// Compares RGB only, so two header entries that differ only in alpha match. Both indices must lie
// within colors.
bool sameColour(const HdrFile& hdr, int a, int b) {
    const ColorEntry &x = hdr.colors[std::size_t(a)], &y = hdr.colors[std::size_t(b)];
    return x.red == y.red && x.green == y.green && x.blue == y.blue;
}

// Every triangle of `before` has one of `after` at the same corners (1e-4 ft, the same turn) and colour.
void expectSameTriangles(const std::vector<Triangle>& before, const std::vector<Triangle>& after,
                         const HdrFile& hdr, bool colours) {
    // Greedy one-to-one matching: each triangle in before takes the first unused triangle in after
    // whose corners agree under one of the three rotations. A reversed corner order never matches,
    // so the facing must be kept.
    ASSERT_EQ(before.size(), after.size());
    std::vector<bool> used(after.size());
    int unmatched = 0;
    for (const Triangle& t : before) {
        bool found = false;
        for (std::size_t j = 0; j < after.size() && !found; ++j) {
            if (used[j]) continue;
            for (int r = 0; r < 3 && !found; ++r) {
                bool corners = true;
                for (int k = 0; k < 3; ++k)
                    corners =
                        corners && near(t.p[std::size_t(k)], after[j].p[std::size_t((k + r) % 3)], 1e-4);
                // Colour is checked only when asked for; the round trip of other formats passes
                // false.
                if (corners && (!colours || sameColour(hdr, t.color, after[j].color))) found = used[j] = true;
            }
        }
        if (!found) ++unmatched;
    }
    EXPECT_EQ(unmatched, 0);
}

// Runs assimp info with stderr dropped and reads all of its output. The counts come from the lines
// that start with "Nodes:", "Meshes:" and "Faces:", and any missing line gives nullopt.
std::optional<std::array<long, 3>> assimpCounts(const std::filesystem::path& file) {
    std::string cmd = "assimp info '" + file.string() + "' -r 2>/dev/null";
    std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(cmd.c_str(), "r"), pclose);
    std::string text;
    char buffer[4096];
    while (std::size_t n = std::fread(buffer, 1, sizeof buffer, pipe.get()))
        text.append(buffer, n);
    std::array<long, 3> out{};
    const char* names[] = {"Nodes", "Meshes", "Faces"};
    for (int i = 0; i < 3; ++i) {
        std::smatch m;
        // The leading newline keeps a label from matching inside a longer one.
        if (!std::regex_search(text, m, std::regex(std::string("\n") + names[i] + R"(:\s+(\d+))")))
            return std::nullopt;
        out[std::size_t(i)] = std::stol(m[1].str());
    }
    return out;
}

// A parse failure is recorded as a test failure, but the model is still returned.
LodModel parsed(const std::filesystem::path& lod) {
    LodModel m;
    ScriptedUi quiet;
    EXPECT_TRUE(parseLodFile(lod, {8000, 2000}, quiet, m)) << lod;
    return m;
}

// The sample database's header, read the way the editor reads it.
const HdrFile& sampleHeader() {
    // Loaded once, on the first call, and shared by every test after that.
    static HdrFile hdr = [] {
        HdrFile h;
        h.load(readBytes(sampleDatabase() / "KoreaObj.hdr"));
        return h;
    }();
    return hdr;
}

// ---- Import of the assimp test set ----

TEST(ImportOther, EveryObjGltf2AndColladaTestModel) {
    const auto root = assimpModels();
    if (!std::filesystem::is_directory(root / "OBJ")) GTEST_SKIP() << "assimp-testmodels is not installed";
    // Files of the set that are meant to be refused, with what they get.
    const std::map<std::string, std::string> refused = {
        {"BoxWithInfinites.glb", "has a position that is not a finite number of feet."},
    };
    // Collects .obj, .glb, .gltf and .dae files, in any letter case, from the three folders. They
    // are sorted so the order, and with it the set of files that round-trip, is the same on each
    // run.
    std::vector<std::filesystem::path> files;
    for (const char* folder : {"OBJ", "glTF2", "Collada"})
        for (const auto& e : std::filesystem::recursive_directory_iterator(root / folder)) {
            std::string ext = e.path().extension().string();
            for (char& c : ext)
                c = char(std::tolower(static_cast<unsigned char>(c)));
            if (e.is_regular_file() && (ext == ".obj" || ext == ".glb" || ext == ".gltf" || ext == ".dae"))
                files.push_back(e.path());
        }
    std::sort(files.begin(), files.end());
    TempDir work;
    int imported = 0, roundTrips = 0;
    for (const auto& file : files) {
        SCOPED_TRACE(file.string());
        // The assimp face count, taken before the import, is used to judge the refusals.
        std::optional<long> faces = assimpFaceCount(file);
        ImportRun run = importWithCli(file, work.path());
        auto known = refused.find(file.filename().string());
        // A known refusal must fail with its message and write no LOD.
        if (known != refused.end()) {
            EXPECT_EQ(run.exitCode, 1);
            EXPECT_NE(run.err.find(known->second), std::string::npos) << run.err;
            EXPECT_FALSE(std::filesystem::exists(run.lod));
            continue;
        }
        if (run.exitCode != 0) {
            // Refused: assimp cannot read it, it holds no triangles (points, lines), or it is too large.
            EXPECT_EQ(run.exitCode, 1);
            EXPECT_FALSE(std::filesystem::exists(run.lod));
            const bool unreadable = run.err.find("could not be read") != std::string::npos;
            const bool noPolygons = run.err.find("holds no polygons") != std::string::npos;
            const bool tooLarge = run.err.find("Total number of nodes is out of range") != std::string::npos;
            EXPECT_TRUE(unreadable || noPolygons || tooLarge) << run.err;
            // A too-large refusal needs at least 7999 / 2 = 3999 faces by assimp's count.
            if (tooLarge) {
                EXPECT_TRUE(faces && *faces >= 7999 / 2) << run.err;
            }
            // A file that assimp reports faces for, but that was refused as holding no polygons,
            // must also be refused by readOtherModel.
            if (noPolygons && faces && *faces > 0) {
                ScriptedUi quiet;
                Scene3ds scene;
                EXPECT_FALSE(readOtherModel(file.string(), scene, quiet));
            }
            continue;
        }
        ++imported;
        LodModel m = parsed(run.lod);
        ASSERT_GT(m.nodeCount(), 1);
        EXPECT_LE(m.nodeCount(), 7999);
        EXPECT_EQ(m.nodes[0].kind(), NodeKind::Root);
        // The import produces only Root, SubTree and CP nodes.
        for (const NodeRecord& n : m.nodes)
            ASSERT_TRUE(n.kind() == NodeKind::Root || n.kind() == NodeKind::SubTree ||
                        n.kind() == NodeKind::CP);
        EXPECT_EQ(outOfRangeFindings(run.lod, work.path()), std::vector<std::string>{});
        // A model whose every face is a line or a point has nothing to fill.
        bool area = false;
        // A CP with a nonzero plane is taken to have area, and only then is a pixel snapshot
        // expected.
        for (const NodeRecord& n : m.nodes)
            area = area || (n.kind() == NodeKind::CP && n.prim.plane != std::array<float, 4>{});
        if (viewerAvailable() && area) {
            EXPECT_GT(snapshotModelPixels(run.lod, work.path()), 0);
        }

        // A few of them go out as GLB and come back at the same places with the same colours.
        if (imported % 8 == 1) {
            auto glb = work / "back.glb";
            std::string out, err;
            ASSERT_EQ(runCli({"export", run.lod.string(), glb.string(), "--max-nodes", "8000"}, &out, &err),
                      0)
                << err;
            ImportRun again = importWithCli(glb, work.path());
            ASSERT_EQ(again.exitCode, 0) << again.err;
            Walk before(m), after(parsed(again.lod));
            expectSameTriangles(before.triangles, after.triangles, sampleHeader(), false);
            ++roundTrips;
        }
    }
    EXPECT_GE(imported, 40);
    EXPECT_GE(roundTrips, 4);
}

// ---- Export of the sample LODs ----

TEST(ExportModel, SampleLodsToGlbAndBack) {
    TempDir work;
    const HdrFile& hdr = sampleHeader();
    // Needs at least four LODs in the sample header.
    ASSERT_GE(hdr.lodCount, 4u);
    for (int lod = 0; lod < int(hdr.lodCount); ++lod) {
        SCOPED_TRACE(lod);
        auto glb = work / ("lod" + std::to_string(lod) + ".glb");
        std::string out, err;
        ASSERT_EQ(
            runCli({"export", sampleDatabase().string(), std::to_string(lod), glb.string()}, &out, &err), 0)
            << err;
        auto extracted = work / "extracted.lod";
        // The LOD extracted as its own file is the reference the GLB is compared with.
        ASSERT_EQ(runCli({"lod-extract", sampleDatabase().string(), std::to_string(lod), extracted.string()},
                         &out, &err),
                  0)
            << err;
        LodModel original = parsed(extracted);
        Walk before(original);
        auto counts = assimpCounts(glb);
        ASSERT_TRUE(counts);
        // assimp's node, mesh and face counts must equal the walk's counts.
        EXPECT_EQ((*counts)[0], before.counts.nodes);
        EXPECT_EQ((*counts)[1], before.counts.meshes);
        EXPECT_EQ((*counts)[2], before.counts.faces);

        ImportRun back = importWithCli(glb, work.path());
        ASSERT_EQ(back.exitCode, 0) << back.err;
        Walk after(parsed(back.lod));
        // Back from the GLB, both the corners and the RGB colours must match.
        expectSameTriangles(before.triangles, after.triangles, hdr, true);
    }
}

TEST(ExportModel, EveryFormatWritesItsFilesAndReadsBack) {
    TempDir work;
    // Exports LOD 3 to each format. Each file must have 36 faces, every format but GLB must have
    // the texture beside it as hull_texture27.png, and each file must import again cleanly.
    for (const char* name : {"hull.glb", "hull.gltf", "hull.obj", "hull.dae"}) {
        SCOPED_TRACE(name);
        auto file = work / name;
        std::string out, err;
        ASSERT_EQ(runCli({"export", sampleDatabase().string(), "3", file.string()}, &out, &err), 0) << err;
        auto counts = assimpCounts(file);
        ASSERT_TRUE(counts);
        EXPECT_EQ((*counts)[2], 36); // the hull and both hatches, six quads each, two triangles a quad
        // The textured face's picture: inside the GLB, a PNG beside the others.
        EXPECT_EQ(std::filesystem::exists(work / "hull_texture27.png"), std::string(name) != "hull.glb");
        ImportRun back = importWithCli(file, work.path());
        EXPECT_EQ(back.exitCode, 0) << back.err;
    }
}

// The GLB's picture of the textured sample face, against the texture's indices exported as a bitmap.
TEST(ExportModel, GlbTexturesArePngWithIndexZeroTransparent) {
    TempDir work;
    auto glb = work / "hull.glb";
    std::string out, err;
    ASSERT_EQ(runCli({"export", sampleDatabase().string(), "3", glb.string()}, &out, &err), 0) << err;
    Bytes bytes = readBytes(glb);
    ASSERT_GT(bytes.size(), 20u);
    // Reads a little-endian 32-bit word at a byte offset.
    auto u32 = [&](std::size_t at) {
        return uint32_t(bytes[at] | bytes[at + 1] << 8 | bytes[at + 2] << 16 | bytes[at + 3] << 24);
    };
    ASSERT_EQ(std::string(bytes.begin(), bytes.begin() + 4), "glTF");
    // A GLB has a 12-byte header, then the JSON chunk's length at byte 12 and its data from byte
    // 20. The binary chunk's data follows after its own 8-byte header.
    const uint32_t jsonLength = u32(12);
    QJsonObject json =
        QJsonDocument::fromJson(QByteArray(reinterpret_cast<const char*>(bytes.data() + 20), int(jsonLength)))
            .object();
    const std::size_t bin = 20 + jsonLength + 8;
    QJsonArray images = json["images"].toArray();
    ASSERT_EQ(images.size(), 1);
    EXPECT_EQ(images[0].toObject()["mimeType"].toString(), "image/png");
    // The image's bytes are found through its bufferView, at an offset relative to the binary
    // chunk's data.
    QJsonObject view = json["bufferViews"].toArray()[images[0].toObject()["bufferView"].toInt()].toObject();
    const std::size_t offset = std::size_t(view["byteOffset"].toInt()),
                      length = std::size_t(view["byteLength"].toInt());
    ASSERT_LE(bin + offset + length, bytes.size());
    QImage png = QImage::fromData(bytes.data() + bin + offset, int(length), "PNG");
    ASSERT_FALSE(png.isNull());
    ASSERT_TRUE(png.hasAlphaChannel());

    // Texture 27 is the one the hull's textured face shows (its Root lists 27 first); its middle is
    // palette index 0.
    auto bmp = work / "t27.bmp";
    ASSERT_EQ(runCli({"tex-export", sampleDatabase().string(), "27", bmp.string()}, &out, &err), 0) << err;
    // The bitmap keeps the palette indices, so each PNG pixel is checked against its index. Index
    // 0 must be fully transparent; any other index must be opaque with the palette's colour.
    QImage indices(QString::fromStdString(bmp.string()));
    ASSERT_EQ(indices.format(), QImage::Format_Indexed8);
    ASSERT_EQ(png.size(), indices.size());
    int zeros = 0;
    for (int y = 0; y < png.height(); ++y)
        for (int x = 0; x < png.width(); ++x) {
            const int index = indices.pixelIndex(x, y);
            const QRgb texel = png.pixel(x, y);
            if (index == 0) {
                ++zeros;
                ASSERT_EQ(qAlpha(texel), 0) << x << "," << y;
            } else {
                ASSERT_EQ(qAlpha(texel), 255) << x << "," << y;
                ASSERT_EQ(texel & 0xFFFFFF, indices.color(index) & 0xFFFFFF) << x << "," << y;
            }
        }
    // The texture must actually contain index 0, so the transparency check is not vacuous.
    EXPECT_GT(zeros, 0);
}

// ---- Bad input ----

struct Fixture {
    // A fresh sample database with a two-colour header and an old one-node model. expectUntouched
    // proves that a failure leaves them, Temp.lod included.
    SampleDb db;
    ScriptedUi ui;
    FixedOptions options{ConversionOptions{}};
    Fixture() {
        db.ws.hdr.colorCount = 2;
        db.ws.hdr.colors[0] = {0, 0, 0, 1};
        db.ws.hdr.colors[1] = {1, 0, 0, 1};
        db.ws.doc.model = newLodModel({{1, 2, 3}});
        db.ws.doc.source.currentLod = 4;
        db.ws.doc.model.changed = false;
        writeBytes(db.start / "Temp.lod", {1, 2, 3});
    }
    bool import(const std::string& text, const std::string& name) {
        auto path = db.root / name;
        writeBytes(path, Bytes(text.begin(), text.end()));
        // With the Other kind, the extension picks the reader.
        return importModelFile(db.ws, ui, path.string(), options, ImportKind::Other);
    }
    void expectUntouched() {
        EXPECT_EQ(db.ws.doc.model.nodeCount(), 1);
        EXPECT_EQ(db.ws.doc.source.currentLod, 4);
        EXPECT_FALSE(db.ws.doc.model.changed);
        EXPECT_EQ(readBytes(db.start / "Temp.lod"), (Bytes{1, 2, 3}));
    }
};

// Writes triangles + 2 vertices at (i, i % 2, 0) and faces using 1-based indices i, i+1, i+2.
// stripObj(2) gives four vertices and the faces 1 2 3 and 2 3 4. The import makes triangles + 1
// nodes.
std::string stripObj(int triangles) {
    std::string s;
    for (int i = 0; i < triangles + 2; ++i)
        s += "v " + std::to_string(i) + " " + std::to_string(i % 2) + " 0\n";
    for (int i = 1; i <= triangles; ++i)
        s += "f " + std::to_string(i) + " " + std::to_string(i + 1) + " " + std::to_string(i + 2) + "\n";
    return s;
}

TEST(ImportOther, BadFilesGiveAMessageAndChangeNothing) {
    struct Case {
        const char* what;
        std::string text, name, message;
    } cases[] = {
        {"not a model", "this is no model at all", "junk.glb", "The model file could not be read"},
        {"no polygons", "v 0 0 0\nv 1 0 0\nl 1 2\n", "line.obj", "The model holds no polygons."},
        {"nothing but comments", "# empty\n", "empty.obj", "The model file could not be read"},
        {"an unknown extension", "v 0 0 0\n", "model.xyzzy",
         "NS does not support importing this model format."},
        {"more faces than nodes", stripObj(7999), "strip.obj",
         "Total number of nodes is out of range (8000 > 7999)."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Fixture f;
        EXPECT_FALSE(f.import(c.text, c.name));
        ASSERT_FALSE(f.ui.messages().empty());
        // Messages are matched by prefix: rfind at position 0 returns 0 only when the text starts
        // with the expected words.
        EXPECT_EQ(f.ui.messages().front().text.rfind(c.message, 0), 0u) << f.ui.messages().front().text;
        EXPECT_EQ(f.ui.messages().front().icon, Icon::Error);
        f.expectUntouched();
    }
    // The specified 3DS and P3D commands keep their extension rule.
    Fixture tds;
    auto obj = tds.db.root / "quad.obj";
    std::string quad = stripObj(2);
    writeBytes(obj, Bytes(quad.begin(), quad.end()));
    // The 3DS command refuses .obj, even though the Other path reads it.
    EXPECT_FALSE(importModelFile(tds.db.ws, tds.ui, obj.string(), tds.options, ImportKind::Tds));
    EXPECT_EQ(tds.ui.lastMessage().text, "NS does not support importing this model format.");
    tds.expectUntouched();

    Fixture ok;
    // 7998 triangles give 7999 nodes, the most that is accepted. Afterwards the model has no
    // source LOD, shown as -1.
    EXPECT_TRUE(ok.import(stripObj(7998), "strip.obj"));
    EXPECT_EQ(ok.db.ws.doc.model.nodeCount(), 7999);
    EXPECT_TRUE(ok.db.ws.doc.model.changed);
    EXPECT_EQ(ok.db.ws.doc.source.currentLod, -1);
}

// Scenes built in memory, as a reader could hand them over.
struct SceneSpec {
    // One triangle, placed once by the root node, unless a case overrides it.
    std::vector<aiVector3D> vertices{{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
    std::vector<std::vector<unsigned>> faces{{0, 1, 2}};
    std::vector<unsigned> nodeMeshes{0};
    bool loop = false;
};

// Builds one mesh from the spec and a root node that lists nodeMeshes. Indices are copied as
// given, which is how the refusal cases make bad references.
std::unique_ptr<aiScene> sceneOf(const SceneSpec& s) {
    auto scene = std::make_unique<aiScene>();
    auto* mesh = new aiMesh;
    mesh->mNumVertices = unsigned(s.vertices.size());
    mesh->mVertices = new aiVector3D[s.vertices.size()];
    std::copy(s.vertices.begin(), s.vertices.end(), mesh->mVertices);
    mesh->mNumFaces = unsigned(s.faces.size());
    mesh->mFaces = new aiFace[s.faces.size()];
    for (std::size_t f = 0; f < s.faces.size(); ++f) {
        mesh->mFaces[f].mNumIndices = unsigned(s.faces[f].size());
        mesh->mFaces[f].mIndices = new unsigned[s.faces[f].size()];
        std::copy(s.faces[f].begin(), s.faces[f].end(), mesh->mFaces[f].mIndices);
    }
    scene->mNumMeshes = 1;
    scene->mMeshes = new aiMesh* [1] { mesh };
    scene->mRootNode = new aiNode("root");
    scene->mRootNode->mNumMeshes = unsigned(s.nodeMeshes.size());
    scene->mRootNode->mMeshes = new unsigned[s.nodeMeshes.size()];
    std::copy(s.nodeMeshes.begin(), s.nodeMeshes.end(), scene->mRootNode->mMeshes);
    return scene;
}

TEST(ImportOther, SceneRefusalsTable) {
    const float inf = std::numeric_limits<float>::infinity(), nan = std::numeric_limits<float>::quiet_NaN();
    struct Case {
        const char* what;
        SceneSpec spec;
        std::string problem; // empty: converts
    } cases[] = {
        {"a triangle", {}, ""},
        {"a quad fanned", {{{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}}, {{0, 1, 2, 3}}, {0}}, ""},
        {"an index past the vertices",
         {{{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, {{0, 1, 3}}, {0}},
         "A face of mesh 0 names vertex 3, but the mesh has 3."},
        {"a NaN position",
         {{{0, 0, 0}, {nan, 0, 0}, {0, 1, 0}}, {{0, 1, 2}}, {0}},
         "Vertex 1 of mesh 0 has a position that is not a finite number of feet."},
        {"an infinite position",
         {{{0, inf, 0}, {1, 0, 0}, {0, 1, 0}}, {{0, 1, 2}}, {0}},
         "Vertex 0 of mesh 0 has a position that is not a finite number of feet."},
        {"a position too large for feet",
         {{{0, 0, 3e38f}, {1, 0, 0}, {0, 1, 0}}, {{0, 1, 2}}, {0}},
         "Vertex 0 of mesh 0 has a position that is not a finite number of feet."},
        {"points and lines only",
         {{{0, 0, 0}, {1, 0, 0}}, {{0}, {0, 1}}, {0}},
         "The model holds no polygons."},
        {"no mesh placed",
         {{{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, {{0, 1, 2}}, {}},
         "The model holds no polygons."},
        {"a node naming no mesh",
         {{{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, {{0, 1, 2}}, {1}},
         "A node of the model names a mesh that does not exist."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto scene = sceneOf(c.spec);
        Scene3ds out;
        std::string problem;
        // An empty expected problem means the conversion succeeds. An n-corner face then gives n −
        // 2 faces: 1 for the triangle and 2 for the quad.
        EXPECT_EQ(sceneFromAssimp(*scene, out, problem), c.problem.empty());
        EXPECT_EQ(problem, c.problem);
        if (c.problem.empty()) {
            ASSERT_EQ(out.objects.size(), 1u);
            EXPECT_EQ(out.objects[0].faces.size(), c.spec.faces[0].size() - 2);
        }
    }
}

TEST(ImportOther, AxesUnitsTransformsAndMaterials) {
    SceneSpec spec;
    spec.vertices = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
    auto scene = sceneOf(spec);
    // The node moves the mesh 2 m up; a mirroring node turns the face round to keep its front.
    scene->mRootNode->mTransformation = aiMatrix4x4(1, 0, 0, 0, 0, 1, 0, 2, 0, 0, 1, 0, 0, 0, 0, 1);
    auto* mat = new aiMaterial;
    aiColor4D c(1, 0, 0, 0.5f);
    mat->AddProperty(&c, 1, AI_MATKEY_COLOR_DIFFUSE);
    aiString map("textures/Wall.PNG");
    mat->AddProperty(&map, AI_MATKEY_TEXTURE_DIFFUSE(0));
    scene->mNumMaterials = 1;
    scene->mMaterials = new aiMaterial* [1] { mat };
    Scene3ds out;
    std::string problem;
    ASSERT_TRUE(sceneFromAssimp(*scene, out, problem)) << problem;
    const float ft = 3.280839895f;
    // (x, y, z) m -> (z, -x, -y) ft
    ASSERT_EQ(out.objects[0].vertices.size(), 3u);
    // With the 2 m lift, (1, 0, 0) is (1, 2, 0) m and comes out as (0, −ft, −2 ft). (0, 0, 1)
    // becomes (0, 2, 1) m, and so (ft, −0, −2 ft).
    EXPECT_EQ(out.objects[0].vertices[0], (Vec3{0, -ft, -2 * ft}));
    EXPECT_EQ(out.objects[0].vertices[1], (Vec3{0, -0.0f, -3 * ft}));
    EXPECT_EQ(out.objects[0].vertices[2], (Vec3{ft, -0.0f, -2 * ft}));
    EXPECT_EQ(out.objects[0].faces[0].material, 0);
    // Only the file name after the last slash is kept, with its letter case intact.
    EXPECT_EQ(out.materials[0].mapName, "Wall.PNG");
    EXPECT_EQ(out.materials[0].textureNumber, 1);
    // The opacity comes from the diffuse alpha.
    EXPECT_FLOAT_EQ(out.materials[0].opacity, 0.5f);
    EXPECT_EQ(out.materials[0].diffuse, (std::array<float, 3>{1, 0, 0}));

    // Mirroring x swaps the last two corners, giving (0, 2, 1).
    scene->mRootNode->mTransformation = aiMatrix4x4(-1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1);
    ASSERT_TRUE(sceneFromAssimp(*scene, out, problem));
    const Face3ds& f = out.objects[0].faces[0];
    EXPECT_EQ(std::vector<int>({f.a, f.b, f.c}), std::vector<int>({0, 2, 1}));

    // Converted: a transparent red face (colour 1 of the header) whatever the options say; without
    // texture coordinates it is not textured.
    HdrFile hdr;
    hdr.colorCount = 2;
    hdr.colors[0] = {0, 0, 0, 1};
    hdr.colors[1] = {1, 0, 0, 1};
    ScriptedUi ui;
    FixedOptions options{ConversionOptions{}};
    LodModel model;
    std::vector<uint8_t> image;
    // Returns 1 on success, with a Root plus one CP for the face.
    ASSERT_EQ(Convert3ds(out, hdr, options, ui, model, image, kModelImportTitle), 1);
    ASSERT_EQ(model.nodeCount(), 2);
    EXPECT_EQ(model.nodes[1].prim.pType, 2 + 3 + 12);
    EXPECT_EQ(model.nodes[1].prim.colors, (std::vector<int32_t>{1, 1, 1}));

    // With texture coordinates the face is textured, v turned as the 3DS reader turns it.
    scene->mMeshes[0]->mTextureCoords[0] = new aiVector3D[3]{{0, 0, 0}, {1, 0, 0}, {0, 0.25f, 0}};
    ASSERT_TRUE(sceneFromAssimp(*scene, out, problem));
    ASSERT_EQ(Convert3ds(out, hdr, options, ui, model, image, kModelImportTitle), 1);
    EXPECT_EQ(model.nodes[1].prim.pType, 6 + 3 + 12);
    // The corners are in the mirrored order (0, 2, 1), so the uvs (0, 0), (0, 0.25) and (1, 0)
    // become (0, 1), (0, 0.75) and (1, 1), with v turned to 1 − v.
    EXPECT_EQ(model.nodes[1].prim.uvs, (std::vector<TexCoord>{{0, 1}, {0, 0.75f}, {1, 1}}));
    EXPECT_EQ(model.nodes[0].textures, std::vector<int32_t>{0});
}

// ---- Export refusals ----

TEST(ExportModel, BadRequestsWriteNothing) {
    TempDir work;
    std::string out, err;
    // An extension the exporter does not write.
    EXPECT_EQ(runCli({"export", sampleDatabase().string(), "0", (work / "m.fbx").string()}, &out, &err), 2);
    // A LOD without polygons.
    auto bare = work / "bare.lod";
    {
        // A LOD whose only node is the root, finished and saved to a file.
        LodModel m = newLodModel({{1, 2, 3}});
        finishModel(m);
        ScriptedUi quiet;
        std::vector<uint8_t> image;
        ASSERT_TRUE(generatePointers(m, quiet) && saveImage(m, quiet, image));
        writeBytes(bare, image);
    }
    EXPECT_EQ(runCli({"export", bare.string(), (work / "bare.glb").string()}, &out, &err), 1);
    EXPECT_NE(err.find("The model has no polygons to export."), std::string::npos) << err;
    // A folder that cannot be written: no file at all, not even the texture beside it.
    auto locked = work / "locked";
    std::filesystem::create_directories(locked);
    std::filesystem::permissions(locked,
                                 std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
    // access() reports whether the permission is really enforced; when it is not, the folder
    // checks are skipped.
    const bool enforced = ::access(locked.c_str(), W_OK) != 0; // root writes anywhere
    int code = runCli({"export", sampleDatabase().string(), "3", (locked / "hull.obj").string()}, &out, &err);
    if (enforced) {
        EXPECT_EQ(code, 1);
    }
    // Owner access is restored whatever the export did.
    std::filesystem::permissions(locked, std::filesystem::perms::owner_all);
    if (enforced) {
        EXPECT_TRUE(std::filesystem::is_empty(locked));
    }
    // A damaged LOD file.
    auto damaged = work / "damaged.lod";
    // A six-byte file that the parser must reject.
    writeBytes(damaged, {1, 0, 0, 0, 9, 9});
    EXPECT_EQ(runCli({"export", damaged.string(), (work / "d.glb").string()}, &out, &err), 1);
    // None of the refused exports leaves its output file behind.
    for (const char* name : {"m.fbx", "bare.glb", "d.glb"})
        EXPECT_FALSE(std::filesystem::exists(work / name)) << name;
}

} // namespace
} // namespace ns::test
