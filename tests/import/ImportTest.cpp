/*
 * Tests the 3DS and P3D imports end to end and piece by piece. A Fixture writes a file built with
 * the Build3ds helpers under the sample database's root and passes it to importModelFile.
 * ScriptedOptions answers the conversion dialog and ScriptedUi catches the messages. Success is
 * checked on the workspace model, on Temp.lod and on the dialog summary. Failure is checked on the
 * first message and by expectUntouched, which proves that the old model, the current LOD, the
 * changed flag and Temp.lod all survive. Other tests call the readers and helpers directly, go
 * through the menu command or the CLI, or run over an installed 3DS test set.
 */
#include "Build3ds.h"
#include "import/ImportModel.h"
#include "import/p3d/ReadP3d.h"
#include "import/tds/Convert3ds.h"
#include "lodmodel/LodBuilder.h"
#include "lodmodel/LodParser.h"
#include "lodmodel/Normals.h"
#include "support/SampleDb.h"
#include "support/ScriptedUi.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>

namespace ns::test {
namespace {

// Records what the dialog was shown and answers from a script.
class ScriptedOptions : public ConversionOptionsSource {
  public:
    // Holds the default options; after reset(), choose returns nothing, which the abort test
    // expects to end the import without a message.
    std::optional<ConversionOptions> answer = ConversionOptions{};
    // One entry each time the dialog is shown; an empty list means the import stopped before the
    // dialog.
    std::vector<ConversionSummary> shown;
    std::optional<ConversionOptions> choose(const ConversionSummary& s) override {
        shown.push_back(s);
        return answer;
    }
};

// A fresh sample database for each case, with a two-colour header (opaque black and red) and an
// old one-node model whose state expectUntouched checks.
struct Fixture {
    SampleDb db;
    ScriptedUi ui;
    ScriptedOptions options;
    Fixture() {
        db.ws.hdr.colorCount = 2;
        db.ws.hdr.colors[0] = {0, 0, 0, 1};
        db.ws.hdr.colors[1] = {1, 0, 0, 1};
        // This is far above 7999, yet the node-limit test still sees 8000 nodes refused.
        db.ws.hdr.maxNodes = 20000;
        // An old model with a source, to show that failures leave it.
        db.ws.doc.model = newLodModel({{1, 2, 3}});
        db.ws.doc.source.currentLod = 4;
        db.ws.doc.model.changed = false;
        // Placeholder bytes, compared after each failure to prove Temp.lod was not rewritten.
        writeBytes(db.start / "Temp.lod", {1, 2, 3});
    }
    // The name's extension picks the format, so 3DS bytes named m.obj, or named with no extension,
    // are refused.
    bool import(const Bytes& bytes, const std::string& name = "model.3ds") {
        auto path = db.root / name;
        writeBytes(path, bytes);
        return importModelFile(db.ws, ui, path.string(), options);
    }
    void expectUntouched() {
        EXPECT_EQ(db.ws.doc.model.nodeCount(), 1);
        EXPECT_EQ(db.ws.doc.source.currentLod, 4);
        EXPECT_FALSE(db.ws.doc.model.changed);
        EXPECT_EQ(readBytes(db.start / "Temp.lod"), (Bytes{1, 2, 3}));
    }
};

// Overwrites the main chunk's length field, bytes 2–5, least significant byte first; b must hold
// at least six bytes.
Bytes withMainLength(Bytes b, uint32_t length) {
    for (int i = 0; i < 4; ++i)
        b[std::size_t(2 + i)] = uint8_t(length >> (8 * i));
    return b;
}

TEST(Import3ds, RefusalsTable) {
    Bytes good = file3ds({}, {cube()});
    // One face names STEEL while the file defines no materials.
    Bytes noMaterial = file3ds({}, {[] {
                                   MeshSpec m = cube();
                                   m.faceMaterials = {{"STEEL", {0}}};
                                   return m;
                               }()});
    Bytes badMain = good;
    // The first id byte of the main chunk changes from 0x4D to 0x4C.
    badMain[0] = 0x4C;
    Bytes badVersionChunk = good;
    // Byte 6 is the first byte of the version chunk's id.
    badVersionChunk[6] = 3;
    Bytes badEditor = good;
    // Byte 16 is the first byte of the editor chunk's id, after the 6-byte main header and the
    // 10-byte version chunk.
    badEditor[16] = 0;
    struct Case {
        const char* what;
        Bytes bytes;
        std::string name;
        std::string text, title;
    } cases[] = {
        {"main chunk one byte short", withMainLength(good, uint32_t(good.size() - 1)), "m.3ds",
         "The file size does not match the Main Chunk value.", "3DS Error"},
        {"version 2", file3ds({}, {cube()}, 2), "m.3ds",
         "This model was created with a different version of 3DS.", "3DS Error"},
        {"no main chunk", badMain, "m.3ds", "The Main Chunk was not found.", "3DS Error"},
        {"no version chunk", badVersionChunk, "m.3ds", "The Version Chunk was not found.", "3DS Error"},
        {"no editor chunk", badEditor, "m.3ds", "The 3DEditor Chunk was not found.", "3DS Error"},
        {"unknown material", noMaterial, "m.3ds", "Unable to match Material Reference.", "3DS Error"},
        {"no object", file3ds({{"A", {1, 2, 3}, ""}}, {}), "m.3ds", "No Objects were found.", "3DS Error"},
        {"empty file", {}, "m.3ds", "File is empty.", "File Error"},
        {"other extension", good, "m.obj", "NS does not support importing this model format.", "Open error"},
        {"no extension", good, "testFormatDetection", "NS does not support importing this model format.",
         "Open error"},
        {"faceless objects only", file3ds({}, {MeshSpec{{{0, 0, 0}}, {}, {}, {}, {}}}), "m.3ds",
         "Total number of nodes is out of range (0 > 7999).", "3DS Error"},
    };
    // Each case gets a fresh Fixture. Every refusal must show an error before the dialog opens and
    // leave the workspace as it was. The faceless case's message shows that such a scene counts 0
    // nodes, not 1 for a root.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Fixture f;
        EXPECT_FALSE(f.import(c.bytes, c.name));
        ASSERT_FALSE(f.ui.messages().empty());
        EXPECT_EQ(f.ui.messages().front().text, c.text);
        EXPECT_EQ(f.ui.messages().front().title, c.title);
        EXPECT_EQ(f.ui.messages().front().icon, Icon::Error);
        EXPECT_TRUE(f.options.shown.empty());
        f.expectUntouched();
    }
}

// 12 faces give 13 nodes: the Root holding the 8 corners, then one CP per face, chained through
// chPtr from the Root's nxPtr. The last CP ends the chain with -1.
TEST(Import3ds, CubeIsRootAndOneChain) {
    Fixture f;
    ASSERT_TRUE(f.import(file3ds({}, {cube()})));
    const LodModel& m = f.db.ws.doc.model;
    ASSERT_EQ(m.nodeCount(), 13);
    EXPECT_EQ(m.nodes[0].kind(), NodeKind::Root);
    EXPECT_EQ(m.nodes[0].vectors.size(), 8u);
    EXPECT_EQ(m.nodes[0].nxPtr, 1);
    EXPECT_EQ(m.nodes[0].wordA, 0);
    EXPECT_EQ(m.nodes[0].wordB, -1);
    for (int i = 1; i < 13; ++i) {
        EXPECT_EQ(m.nodes[std::size_t(i)].kind(), NodeKind::CP);
        EXPECT_EQ(m.nodes[std::size_t(i)].chPtr, i == 12 ? -1 : i + 1);
        EXPECT_EQ(m.nodes[std::size_t(i)].prim.pType, 5);
    }
    EXPECT_TRUE(m.changed);
    // A converted model has no source LOD.
    EXPECT_TRUE(f.db.ws.doc.source.none());
    // Temp.lod holds the finished model and parses back to it.
    LodModel back;
    ScriptedUi quiet;
    // The image written to Temp.lod parses back to the same node count and the same Root normals.
    ASSERT_TRUE(parseLodImage(readBytes(f.db.start / "Temp.lod"), {}, quiet, back));
    EXPECT_EQ(back.nodeCount(), 13);
    EXPECT_EQ(back.nodes[0].normals, m.nodes[0].normals);
    ASSERT_EQ(f.options.shown.size(), 1u);
    EXPECT_EQ(f.options.shown[0].objects, 1);
    EXPECT_EQ(f.options.shown[0].nodes, 13);
}

// The nodes are the Root, 12 CPs for the cube, nothing for the faceless object, then a SubTree at
// index 13 that the cube's last CP links to. The SubTree's nxPtr starts the strip's 4 CPs, giving
// 1 + 12 + 1 + 4 = 18. The summary still counts all 3 objects.
TEST(Import3ds, TwoObjectsAndAFacelessOne) {
    Fixture f;
    MeshSpec empty;
    empty.vertices = {{0, 0, 0}};
    ASSERT_TRUE(f.import(file3ds({}, {cube(), empty, strip(4)})));
    const LodModel& m = f.db.ws.doc.model;
    ASSERT_EQ(m.nodeCount(), 18);
    EXPECT_EQ(m.nodes[12].chPtr, 13);
    EXPECT_EQ(m.nodes[13].kind(), NodeKind::SubTree);
    EXPECT_EQ(m.nodes[13].nxPtr, 14);
    EXPECT_EQ(m.nodes[17].chPtr, -1);
    EXPECT_EQ(f.options.shown[0].objects, 3);
}

// Face materials match without regard to letter case: wood matches WOOD and RED matches red. Node
// 1 is face 0 (WOOD), node 3 is face 2 (red) and node 4 is face 3, which names no material.
TEST(Import3ds, TypesByOptionsAndMapping) {
    MeshSpec mapped = cube();
    mapped.mapping.assign(8, {0.25f, 0.25f});
    mapped.faceMaterials = {{"wood", {0, 1}}, {"RED", {2}}};
    std::vector<MaterialSpec> materials{
        {"WOOD", {255, 0, 0}, "WALL.BMP"}, {"red", {250, 5, 0}, ""}, {"other", {0, 0, 0}, "wall.bmp"}};
    struct Case {
        const char* what;
        bool withMapping;
        ConversionOptions opt;
        int textured, plain;
    } cases[] = {
        {"shade, no mapping", false, {3, 0, 0}, 5, 5},
        {"shade, transparent, no mapping", false, {3, 0, 12}, 17, 17},
        {"single colour, clip, mapping", true, {0, 4, 0}, 10, 2},
        {"vertex colour, clip, transparent", true, {1, 4, 12}, 23, 15},
    };
    // Without mapping, both faces share one type. With mapping, the textured type is the plain one
    // plus 8: 10 against 2, and 23 against 15.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Fixture f;
        f.options.answer = c.opt;
        ASSERT_TRUE(f.import(file3ds(materials, {c.withMapping ? mapped : cube()})));
        const LodModel& m = f.db.ws.doc.model;
        EXPECT_EQ(m.nodes[1].prim.pType, c.textured);
        EXPECT_EQ(m.nodes[4].prim.pType, c.plain);
        if (c.withMapping) {
            // WALL.BMP and wall.bmp are one texture.
            EXPECT_EQ(f.options.shown[0].textures, 1);
            EXPECT_EQ(f.options.shown[0].textureLines, std::vector<std::string>{"0 - WALL.BMP"});
            EXPECT_EQ(m.nodes[0].textures, std::vector<int32_t>{0});
            // The uv (0.25, 0.25) comes back as (0.25, 0.75), because v is turned to 1 − v.
            EXPECT_EQ(m.nodes[1].prim.uvs[0], (TexCoord{0.25f, 0.75f}));
            EXPECT_EQ(m.nodes[3].prim.color, 1); // "red" is nearest to header colour 1
        } else {
            // This file has no face materials at all, so the faces get colour index 0.
            EXPECT_EQ(m.nodes[1].prim.color, 0);
            for (int32_t col : m.nodes[1].prim.colors)
                EXPECT_EQ(col, 0);
        }
    }
}

TEST(Import3ds, VertexAxesAndMatrix) {
    // With an identity matrix and no translation, (1, 2, 3) becomes (2, 1, −3): x and y swap and z
    // flips.
    EXPECT_EQ(convert3dsVertex({1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0}, 1, 2, 3), (Vec3{2, 1, -3}));
    MeshSpec a = strip(1);
    a.vertices[0] = {1, 2, 3};
    a.matrix = {1, 0, 0, 0, 1, 0, 0, 0, 1, 10, 20, 30};
    MeshSpec b = strip(1);
    b.vertices[0] = {1, 2, 3};
    b.matrix = {1, 0, 0, 0, 1, 0, 0, 0, 1, 1, 1, 1};
    Scene3ds scene;
    ScriptedUi ui;
    ASSERT_EQ(Read3ds(file3ds({}, {a, b}), scene, ui), 1);
    // This is (2, 1, −3) plus the object's own translation (10, 20, 30).
    EXPECT_EQ(scene.objects[0].vertices[0], (Vec3{12, 21, 27}));
    EXPECT_EQ(scene.objects[1].vertices[0], (Vec3{13, 22, 28})); // first object's translation added
}

// The node count is the face count plus 1 for the Root. 7998 faces give 7999 nodes and pass. 7999
// and 10000 faces give 8000 and 10001 nodes and are refused before the dialog.
TEST(Import3ds, NodeLimitFollowsTheWriter) {
    for (int faces : {7998, 7999, 10000}) {
        SCOPED_TRACE(faces);
        Fixture f;
        bool ok = f.import(file3ds({}, {strip(faces)}));
        int n = faces + 1;
        if (n <= 7999) {
            EXPECT_TRUE(ok);
            EXPECT_EQ(f.db.ws.doc.model.nodeCount(), n);
        } else {
            EXPECT_FALSE(ok);
            EXPECT_EQ(f.ui.messages().front().text,
                      "Total number of nodes is out of range (" + std::to_string(n) + " > 7999).");
            EXPECT_TRUE(f.options.shown.empty());
            f.expectUntouched();
        }
    }
}

// With no options chosen, the import returns false, shows nothing and changes nothing.
TEST(Import3ds, AbortLeavesEverything) {
    Fixture f;
    f.options.answer.reset();
    EXPECT_FALSE(f.import(file3ds({}, {cube()})));
    EXPECT_TRUE(f.ui.messages().empty());
    f.expectUntouched();
}

TEST(Import3ds, DamagedFilesGiveAMessage) {
    std::vector<MaterialSpec> materials{{"M", {9, 9, 9}, "a.bmp"}};
    MeshSpec m = cube();
    m.mapping.assign(8, {0, 0});
    m.faceMaterials = {{"M", {0, 1, 2}}};
    Bytes good = file3ds(materials, {m, strip(3)});
    // Cuts the file every 7 bytes, from 0 (an empty file) up to just short of the whole. Each cut
    // file must be refused with a message.
    for (std::size_t cut = 0; cut < good.size(); cut += 7) {
        Fixture f;
        Bytes b(good.begin(), good.begin() + std::ptrdiff_t(cut));
        EXPECT_FALSE(f.import(b));
        EXPECT_FALSE(f.ui.messages().empty());
        f.expectUntouched();
    }
    // Flips the lowest and the highest bit of every fifth byte. A flipped file may still import,
    // but if it is refused it must say so and change nothing.
    for (std::size_t at = 0; at < good.size(); at += 5) {
        for (int bit : {0, 7}) {
            Fixture f;
            Bytes b = good;
            b[at] ^= uint8_t(1 << bit);
            if (!f.import(b)) {
                EXPECT_FALSE(f.ui.messages().empty());
                f.expectUntouched();
            } else {
                EXPECT_GE(f.db.ws.doc.model.nodeCount(), 1);
            }
        }
    }
}

// Colour 0 matches (0.5, 0.5, 0.5) exactly but is translucent, so colour 2 wins. With only colour
// 0 left, or with no colours, -1 comes back.
TEST(Import3ds, NearestColorTakesOpaqueOnly) {
    HdrFile hdr;
    hdr.colorCount = 3;
    hdr.colors[0] = {0.5f, 0.5f, 0.5f, 0.5f};
    hdr.colors[1] = {0.9f, 0.9f, 0.9f, 1};
    hdr.colors[2] = {0.5f, 0.5f, 0.5f, 1};
    EXPECT_EQ(NearestColor(hdr, 0.5f, 0.5f, 0.5f), 2);
    EXPECT_EQ(NearestColor(hdr, 1, 1, 1), 1);
    hdr.colorCount = 1;
    EXPECT_EQ(NearestColor(hdr, 0.5f, 0.5f, 0.5f), -1);
    hdr.colorCount = 0;
    EXPECT_EQ(NearestColor(hdr, 0, 0, 0), -1);
}

// The UI script picks cube.3ds in the open dialog and cancels the save dialog. The import still
// succeeds, and the model stays marked as changed.
TEST(Import3ds, MenuCommandDialogAndSave) {
    Fixture f;
    auto in = f.db.root / "cube.3ds";
    writeBytes(in, file3ds({}, {cube()}));
    f.ui.file(in.string());
    f.ui.cancelFile(); // the save dialog
    EXPECT_TRUE(ImportModel(f.db.ws, f.ui, ImportKind::Tds, f.options));
    auto dialogs = f.ui.ofKind(UiCall::Kind::ChooseFile);
    ASSERT_EQ(dialogs.size(), 2u);
    EXPECT_EQ(dialogs[0].file.title, "Import 3DS Model File");
    EXPECT_EQ(dialogs[0].file.presetName, "*.3DS");
    EXPECT_EQ(dialogs[0].file.filters.front().second, "*.3ds");
    EXPECT_EQ(dialogs[1].file.title, "Save Converted File AS");
    EXPECT_TRUE(f.db.ws.doc.model.changed); // the cancelled save leaves it unsaved
    EXPECT_EQ(f.db.ws.doc.model.nodeCount(), 13);
}

TEST(Import3ds, CliWritesOnlyTheFile) {
    Fixture f;
    auto in = f.db.root / "cube.3ds";
    writeBytes(in, file3ds({}, {cube()}));
    TempDir sample;
    std::string so, se;
    // make-sample builds a sample database in a temporary folder for the CLI import to run
    // against.
    ASSERT_EQ(runCli({"make-sample", sample.path().string()}, &so, &se), 0) << se;
    auto out = f.db.root / "cube.lod";
    EXPECT_EQ(
        runCli({"import", sample.path().string(), in.string(), out.string(), "--color-mode", "1"}, &so, &se),
        0)
        << se;
    LodModel back;
    ScriptedUi quiet;
    ASSERT_TRUE(parseLodFile(out, {}, quiet, back));
    EXPECT_EQ(back.nodeCount(), 13);
    // --color-mode 1 gives pType 3, where the dialog path with default options gave 5.
    EXPECT_EQ(back.nodes[1].prim.pType, 3);
    auto bad = f.db.root / "bad.3ds";
    writeBytes(bad, file3ds({}, {cube()}, 2));
    auto out2 = f.db.root / "bad.lod";
    // A refused file exits with 1 and leaves no output file.
    EXPECT_EQ(runCli({"import", sample.path().string(), bad.string(), out2.string()}, &so, &se), 1);
    EXPECT_FALSE(std::filesystem::exists(out2));
}

// ---- P3D ----

TEST(ImportP3d, EdgeCasesTable) {
    // There are seven positions, but the six indices skip vertex 3, so six makes two triangles.
    // seven adds index 3, for seven indices, plus a texture, and still yields two faces.
    PartSpec six{{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {1, 1, 0}, {0, 1, 1}, {1, 0, 1}, {1, 1, 1}},
                 {0, 1, 2, 4, 5, 6},
                 "",
                 {1, 0, 0}};
    PartSpec seven = six;
    seven.indices.push_back(3);
    seven.texture = "skin.dds";
    {
        Fixture f;
        // One object holds both parts: the Root, six's two CPs, a SubTree for the second part,
        // then seven's two CPs.
        ASSERT_TRUE(f.import(fileP3d({{{six, seven}}}), "m.p3d"));
        const LodModel& m = f.db.ws.doc.model;
        ASSERT_EQ(m.nodeCount(), 6);
        EXPECT_EQ(m.nodes[0].kind(), NodeKind::Root);
        EXPECT_EQ(m.nodes[0].textures, std::vector<int32_t>{0});
        EXPECT_EQ(m.nodes[3].kind(), NodeKind::SubTree);
        // The triangle (4, 5, 6) comes back reversed.
        EXPECT_EQ(m.nodes[2].prim.vertices, (std::vector<int32_t>{6, 5, 4}));
        EXPECT_EQ(m.nodes[2].prim.pType, 5);
        EXPECT_EQ(m.nodes[4].prim.pType, 9);
        // After the reversal, the first corner is vertex 2, whose written pair is 2 and 2 / 2.
        EXPECT_EQ(m.nodes[4].prim.uvs[0], (TexCoord{2, 1}));
        // The red part colour maps to header colour 1.
        EXPECT_EQ(m.nodes[2].prim.colors[0], 1);
        // (1 m, 0, 0) -> (0, 3.28, 0); (0, 1 m, 0) -> (0, 0, -3.28)
        EXPECT_FLOAT_EQ(m.nodes[0].vectors[0].y, 3.2808399f);
        EXPECT_FLOAT_EQ(m.nodes[0].vectors[1].z, -3.2808399f);
    }
    // The "too many parts" case declares one part fewer than it writes: 0 declared for 1 written.
    struct Refusal {
        const char* what;
        Bytes bytes;
        std::string text;
    } refusals[] = {
        {"no version", pchunk(1, {0, 0, 0, 0}), "The Version Chunk was not found."},
        {"version again", cat({fileP3d({{{six}}}), pchunk(0, {})}),
         "The Version Chunk was reached out of order."},
        {"chunk 2", cat({fileP3d({{{six}}}), pchunk(2, {})}), "An unknown Chunk was found."},
        {"chunk 11", cat({fileP3d({{{six}}}), pchunk(11, {})}), "Invalid ChunkID reached."},
        {"part data before an object", cat({pchunk(0, {}), pchunk(7, {1, 0, 0, 0})}),
         "Invalid ChunkID reached."},
        {"no object", pchunk(0, {}), "No Objects were found."},
        {"too many parts", cat({fileP3d({{{six}, true, {1, 0, 0, 0, 1, 0, 0, 0, 1}, {}, -1}})}),
         "There was an error loading the 3DS file."},
    };
    for (const Refusal& r : refusals) {
        SCOPED_TRACE(r.what);
        Fixture f;
        // The upper-case .P3D name is still read as P3D, so each case reaches the reader.
        EXPECT_FALSE(f.import(r.bytes, "m.P3D"));
        ASSERT_FALSE(f.ui.messages().empty());
        EXPECT_EQ(f.ui.messages().front().text, r.text);
        f.expectUntouched();
    }
}

// Every part sits at (0, 0, 0), so the positions show only the transforms. The third object has no
// transform chunk and ends up where the second one did.
TEST(ImportP3d, TranslationsAndMissingTransform) {
    PartSpec p{{{0, 0, 0}}, {0, 0, 0}, "", {}};
    PObjectSpec first{{p}, true, {1, 0, 0, 0, 1, 0, 0, 0, 1}, {1, 0, 0}, 0};
    PObjectSpec second{{p}, true, {1, 0, 0, 0, 1, 0, 0, 0, 1}, {0, 2, 0}, 0};
    PObjectSpec third{{p}, false, {}, {}, 0};
    SceneP3d scene;
    ScriptedUi ui;
    ASSERT_EQ(ReadP3d(fileP3d({first, second, third}), scene, ui), 1);
    float ft = 3.280839895f;
    // (q2, q0, -q1)
    EXPECT_FLOAT_EQ(scene.objects[0].parts[0].positions[0].y, 2 * ft);
    EXPECT_FLOAT_EQ(scene.objects[1].parts[0].positions[0].y, ft);
    EXPECT_FLOAT_EQ(scene.objects[1].parts[0].positions[0].z, -2 * ft);
    EXPECT_EQ(scene.objects[2].parts[0].positions[0], scene.objects[1].parts[0].positions[0]);
}

TEST(ImportP3d, DamagedFilesGiveAMessage) {
    PartSpec p{{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}, {0, 1, 2, 2, 1, 0}, "t", {}};
    Bytes good = fileP3d({{{p, p}}});
    // Flips the top bit of every third byte, and separately cuts the file at the same offsets.
    // Only the flipped files are also checked for an untouched workspace.
    for (std::size_t at = 0; at < good.size(); at += 3) {
        Fixture f;
        Bytes b = good;
        b[at] ^= 0x80;
        if (!f.import(b, "m.p3d")) {
            EXPECT_FALSE(f.ui.messages().empty());
            f.expectUntouched();
        }
        Fixture g;
        Bytes cut(good.begin(), good.begin() + std::ptrdiff_t(at));
        if (!g.import(cut, "m.p3d")) {
            EXPECT_FALSE(g.ui.messages().empty());
        }
    }
}

} // namespace
} // namespace ns::test

namespace ns::test {
namespace {

// Runs only when the assimp 3DS test models are installed. An import must succeed exactly when
// Read3ds returns 1 and the node count is between 1 and 7999.
TEST(Import3ds, AssimpTestModels) {
    const std::filesystem::path folder = "/usr/share/assimp/models/3DS";
    if (!std::filesystem::is_directory(folder)) GTEST_SKIP() << "assimp-testmodels is not installed";
    int imported = 0;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        if (!entry.is_regular_file()) continue;
        SCOPED_TRACE(entry.path().string());
        Fixture f;
        Bytes bytes = readBytes(entry.path());
        std::string name = entry.path().filename().string();
        // A name with no dot is refused for its extension, then given .3ds so that the content is
        // tested as well.
        if (name.find('.') == std::string::npos) {
            EXPECT_FALSE(f.import(bytes, name));
            EXPECT_EQ(f.ui.lastMessage().text, "NS does not support importing this model format.");
            name += ".3ds";
        }
        Scene3ds scene;
        ScriptedUi readUi;
        int read = Read3ds(bytes, scene, readUi);
        // A second fixture is used, because f may already hold the refusal message.
        Fixture g;
        bool ok = g.import(bytes, name);
        ASSERT_EQ(ok, read == 1 && nodeCount3ds(scene) >= 1 && nodeCount3ds(scene) <= 7999)
            << (g.ui.messages().empty() ? "" : g.ui.messages().front().text);
        if (!ok) continue;
        ++imported;
        EXPECT_EQ(g.db.ws.doc.model.nodeCount(), nodeCount3ds(scene));
        LodModel back;
        ScriptedUi quiet;
        // The image written to Temp.lod must parse back with the same node count and a Root first.
        ASSERT_TRUE(parseLodImage(readBytes(g.db.start / "Temp.lod"), {8000, 2000}, quiet, back));
        EXPECT_EQ(back.nodeCount(), g.db.ws.doc.model.nodeCount());
        EXPECT_EQ(back.nodes[0].kind(), NodeKind::Root);
    }
    EXPECT_GT(imported, 0);
}

} // namespace
} // namespace ns::test
