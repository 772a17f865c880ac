// The built viewer, started as the editor starts it, draws one frame into a PNG; the pixels are checked.
#include "ViewerFixtures.h"

#include "lodmodel/LodBuilder.h"
#include "support/HeaderBytes.h"
#include "support/LodFixtures.h"

#include <gtest/gtest.h>

using namespace ns;
using ns::test::Picture;
using ns::test::ViewerDb;

namespace {

using Rgb = std::array<int, 3>;

// Table and palette colours are held as int triples so they compare directly with Picture pixels.
Rgb tableRgb(int i) {
    auto c = test::kTableColors[std::size_t(i)];
    return {c[0], c[1], c[2]};
}

Rgb paletteRgb(int i) {
    auto c = test::paletteColor(i);
    return {c[0], c[1], c[2]};
}

// Each channel may be off by up to 1 from the background value, so 76.5 passes whether it is
// rounded to 76 or 77.
bool isBackground(const Rgb& c) {
    // (0.3, 0.3, 0.6) in bytes.
    return std::abs(c[0] - 76.5) < 1 && std::abs(c[1] - 76.5) < 1 && std::abs(c[2] - 153) < 1;
}

struct Shot {
    test::ViewerRun run;
    std::optional<Picture> picture;
    // Maps the point (y, z) at the given distance to a pixel through pixelOf. With no picture it
    // returns {-1, -1, -1}, which matches neither any colour nor the background, so a later check
    // fails instead of dereferencing an empty optional.
    Rgb at(float y, float z, float distance = 2) const {
        auto p = test::pixelOf(y, z, distance);
        return picture ? picture->at(p[0], p[1]) : Rgb{-1, -1, -1};
    }
};

// Runs the viewer on a model in the database's objects folder (its working folder, as the editor starts
// it), with a settings file of its own so that this machine's settings play no part.
Shot snapshot(const ViewerDb& db, const std::string& model, const std::string& keys = "",
              bool withDisplay = false) {
    Shot s;
    auto out = db.dir / (withDisplay ? "window.png" : "shot.png");
    // The old frame is removed first. A run that writes nothing then leaves picture empty, rather
    // than the previous run's file being read.
    std::filesystem::remove(out);
    std::vector<std::string> options = {"--snapshot", out.string(), "--settings",
                                        (db.dir / "none.ini").string()};
    if (!keys.empty()) options.insert(options.end(), {"--keys", keys});
    if (withDisplay) options.push_back("--window");
    s.run = test::runViewer(model, db.objects, options, {}, withDisplay);
    if (std::filesystem::exists(out)) s.picture = test::readPicture(out);
    // For looking at the frames: VISTRA_SNAPSHOT_DIR keeps a copy of each, named after the test.
    if (const char* keep = std::getenv("VISTRA_SNAPSHOT_DIR"); keep && std::filesystem::exists(out)) {
        // count is static, so copied names stay unique across every snapshot in the process, even
        // when one test repeats the same keys.
        static int count = 0;
        const auto* info = testing::UnitTest::GetInstance()->current_test_info();
        std::string name = std::string(info->name()) + "-" + std::to_string(++count) + "-" + keys + ".png";
        std::filesystem::copy_file(out, std::filesystem::path(keep) / name,
                                   std::filesystem::copy_options::overwrite_existing);
    }
    return s;
}

// Writes the model's image under db.dir/models and returns its full path, which snapshot passes as
// the model argument. Replacement texture images in the texture test are placed in that same
// folder.
std::string writeModel(const ViewerDb& db, const std::string& name, LodModel model) {
    auto folder = db.dir / "models";
    std::filesystem::create_directories(folder);
    auto file = folder / name;
    test::writeBytes(file, test::imageOf(model));
    return file.string();
}

// An unlit PT over the first four vectors of its owner, facing +x from the plane x = `x`.
NodeRecord square(int color, float x = 0) {
    // Type 2 is drawn neither lit nor blended, so the frame shows the exact colour entry.
    Primitive p = makePrimitive(2, {0, 1, 2, 3}, color);
    // The plane (1, 0, 0, -x) holds the points at x = the given value, with its normal along +x.
    // The back-face test shows that the eye sits on the +x side and sees this face.
    p.plane = {1, 0, 0, -x};
    return makePrimitiveNode(NodeKind::PT, p);
}

// The test is skipped rather than failed when the viewer executable is absent.
#define REQUIRE_VIEWER()                                                                                     \
    if (!test::viewerBuilt()) GTEST_SKIP() << "the viewer is not built"

} // namespace

// A model file that does not exist is not an error. The viewer exits 0 and draws only background
// at the default 640 by 480.
TEST(Snapshot, BackgroundOfAModelThatDoesNotOpen) {
    REQUIRE_VIEWER();
    ViewerDb db;
    db.write();
    Shot s = snapshot(db, (db.dir / "gone.lod").string());
    EXPECT_EQ(s.run.exitCode, 0) << s.run.err;
    ASSERT_TRUE(s.picture);
    EXPECT_EQ(s.picture->width, 640);
    EXPECT_EQ(s.picture->height, 480);
    // Every seventh pixel in each direction is sampled, enough to catch any drawn shape without
    // reading the whole frame.
    for (int y = 0; y < 480; y += 7)
        for (int x = 0; x < 640; x += 7)
            ASSERT_TRUE(isBackground(s.picture->at(x, y))) << x << "," << y;
    EXPECT_EQ(s.run.out, ""); // nothing read, nothing printed
}

TEST(Snapshot, AnUnlitPolygonIsExactlyItsColourEntry) {
    REQUIRE_VIEWER();
    ViewerDb db;
    db.write();
    std::string model = writeModel(db, "square.lod", test::squareModel(0));
    Shot s = snapshot(db, model);
    EXPECT_EQ(s.run.exitCode, 0);
    // The exact text printed while reading the model is pinned, so any change to it shows up here.
    EXPECT_EQ(s.run.out, "; NodeCount 2\n2\n7\n");
    // The square is unlit, so its pixels must equal the colour entry exactly, with no shading.
    EXPECT_EQ(s.at(0, 0), tableRgb(0));
    EXPECT_EQ(s.at(0.9f, -0.9f), tableRgb(0));
    EXPECT_TRUE(isBackground(s.at(1.2f, 0)));
    EXPECT_TRUE(isBackground(s.at(0, 1.08f)));
    // The size option.
    auto out = db.dir / "small.png";
    // A separate run with --size 64x48 checks the frame's dimensions. Its centre pixel still shows
    // the square.
    test::ViewerRun run = test::runViewer(
        model, db.objects,
        {"--snapshot", out.string(), "--size", "64x48", "--settings", (db.dir / "none.ini").string()});
    EXPECT_EQ(run.exitCode, 0);
    auto small = test::readPicture(out);
    ASSERT_TRUE(small);
    EXPECT_EQ(small->width, 64);
    EXPECT_EQ(small->height, 48);
    EXPECT_EQ(small->at(32, 24), tableRgb(0));
}

TEST(Snapshot, ABackFaceIsNotDrawnInAnyMode) {
    REQUIRE_VIEWER();
    ViewerDb db;
    db.write();
    // Both squares use colour 1; only the direction of the plane's normal differs, away from the
    // eye or towards it.
    std::string back = writeModel(db, "back.lod", test::squareModel(1, 2, {-1, 0, 0, 0}));
    std::string front = writeModel(db, "front.lod", test::squareModel(1, 2, {1, 0, 0, 0}));
    // The plain frame and each of the two wireframe keys.
    for (std::string keys : {"", "w", "W"}) {
        SCOPED_TRACE(keys);
        Shot b = snapshot(db, back, keys);
        ASSERT_TRUE(b.picture);
        for (int y = 0; y < 480; y += 3)
            for (int x = 0; x < 640; x += 3)
                ASSERT_TRUE(isBackground(b.picture->at(x, y))) << x << "," << y;
        Shot f = snapshot(db, front, keys);
        ASSERT_TRUE(f.picture);
        int seen = 0;
        // Row 240, columns 100 to 129, is expected to cross the front square's left edge. Even the
        // outline-only mode leaves colour 1 there.
        for (int x = 100; x < 130; ++x)
            seen += f.picture->at(x, 240) == tableRgb(1);
        EXPECT_GT(seen, 0); // its left edge, at least
    }
}

TEST(Snapshot, ADofMarkerGoesWhereTheMatrixPutsIt) {
    REQUIRE_VIEWER();
    ViewerDb db;
    db.write();
    LodModel m = newLodModel();
    // Rows (1,0,0), (0,0,-1), (0,1,0): the local point (0, 0.5, 0) goes to (0, 0, 0.5).
    NodeRecord dof = makeDof(0, {{0, 0.4f, -0.1f}, {0, 0.6f, -0.1f}, {0, 0.6f, 0.1f}, {0, 0.4f, 0.1f}});
    dof.axisI = {1, 0, 0};
    dof.axisJ = {0, 0, -1};
    dof.axisK = {0, 1, 0};
    // addChild returns the new node's index, so the square becomes the DOF's child and is moved by
    // its matrix.
    int d = addChild(m, 0, dof);
    addChild(m, d, square(3));
    finishModel(m);
    Shot s = snapshot(db, writeModel(db, "dof.lod", m));
    EXPECT_EQ(s.at(0, 0.5f), tableRgb(3));
    EXPECT_TRUE(isBackground(s.at(0, -0.5f))); // where the transpose would put it
    EXPECT_TRUE(isBackground(s.at(-0.5f, 0)));
    EXPECT_TRUE(isBackground(s.at(0, 0)));
}

// Forty nested levels go past the 32 modelview stack entries OpenGL guarantees. The square must
// still land in the right place.
TEST(Snapshot, DofsNestDeeperThanOpenGLsMatrixStack) {
    REQUIRE_VIEWER();
    ViewerDb db;
    db.write();
    // Forty DOFs, each moving its contents 0.02 along y: the square lands 0.8 to the side.
    LodModel m = newLodModel();
    int parent = 0;
    for (int k = 0; k < 40; ++k)
        parent = addChild(m, parent, makeDof(k, {}, {}, {0, 0.02f, 0}));
    // The innermost DOF holds the square's vectors, a 0.2 by 0.2 square around the origin before
    // the forty shifts.
    m.nodes[std::size_t(parent)].vectors = {
        {0, -0.1f, -0.1f}, {0, 0.1f, -0.1f}, {0, 0.1f, 0.1f}, {0, -0.1f, 0.1f}};
    addChild(m, parent, square(6));
    finishModel(m);
    std::string model = writeModel(db, "deep.lod", m);
    Shot s = snapshot(db, model);
    EXPECT_EQ(s.run.exitCode, 0);
    EXPECT_EQ(s.at(0.8f, 0), tableRgb(6));
    EXPECT_TRUE(isBackground(s.at(0, 0)));
    // Thirteen ',' leave a field of view of 0, drawn as 1 degree: the centre of the square fills the frame.
    Shot narrow = snapshot(db, model, std::string(13, ','));
    ASSERT_TRUE(narrow.picture);
    // In the deep model the square sits off to the side, so even the narrowed view shows
    // background at the centre. A centred square fills that same view with its colour.
    EXPECT_TRUE(isBackground(narrow.at(0, 0)));
    EXPECT_EQ(snapshot(db, writeModel(db, "square.lod", test::squareModel(2)), std::string(13, ',')).at(0, 0),
              tableRgb(2));
}

// With the depth test off, the list drawn last covers the other, so the centre pixel shows which
// list the viewer drew second.
TEST(Snapshot, SplitOrderDecidesWithTheDepthTestOff) {
    REQUIRE_VIEWER();
    ViewerDb db;
    db.write();
    // A near red square (x = 0.5) in the front list, a far green one (x = 0) in the back list.
    auto model = [&](std::array<float, 4> plane) {
        LodModel m = newLodModel({{0.5f, -1, -1},
                                  {0.5f, 1, -1},
                                  {0.5f, 1, 1},
                                  {0.5f, -1, 1}, //
                                  {0, -1, -1},
                                  {0, 1, -1},
                                  {0, 1, 1},
                                  {0, -1, 1}});
        // The split plane decides which side the eye is on. With (1, 0, 0, 0) the eye is on the
        // front side; with (-1, 0, 0, 0) it is behind.
        int split = addChild(m, 0, makeSplit(plane));
        addFront(m, split, square(1, 0.5f));
        Primitive far = makePrimitive(2, {4, 5, 6, 7}, 2);
        far.plane = {1, 0, 0, 0};
        addBack(m, split, makePrimitiveNode(NodeKind::PT, far));
        finishModel(m);
        return m;
    };
    std::string eyeInFront = writeModel(db, "split1.lod", model({1, 0, 0, 0}));
    std::string eyeBehind = writeModel(db, "split2.lod", model({-1, 0, 0, 0}));
    EXPECT_EQ(snapshot(db, eyeInFront).at(0, 0), tableRgb(2));      // the back list comes last
    EXPECT_EQ(snapshot(db, eyeInFront, "S").at(0, 0), tableRgb(1)); // with depth the near one wins
    EXPECT_EQ(snapshot(db, eyeBehind).at(0, 0), tableRgb(1));
    // The marker of the split plane is drawn between the two lists.
    Shot marked = snapshot(db, eyeBehind, "1");
    // From behind, the front list (the red square) is drawn last. The plane marker, drawn between
    // the lists, does not show through at the centre.
    EXPECT_EQ(marked.at(0, 0), tableRgb(1));
}

TEST(Snapshot, WireframeCombinations) {
    REQUIRE_VIEWER();
    ViewerDb db;
    db.write();
    // Type 3 is a lit type, so the shaded centre cannot equal the bare entry 4.
    std::string lit = writeModel(db, "lit.lod", test::squareModel(4, 3));
    Shot shaded = snapshot(db, lit);
    Rgb litCentre = shaded.at(0, 0);
    EXPECT_FALSE(isBackground(litCentre));
    EXPECT_NE(litCentre, tableRgb(4)); // lit, so not the bare colour entry
    // edgeHas looks for one exact colour along row 240 near the square's left edge; edgeDrawn
    // looks there for anything other than background.
    auto edgeHas = [](const Shot& s, const Rgb& c) {
        for (int x = 100; x < 125; ++x)
            if (s.picture && s.picture->at(x, 240) == c) return true;
        return false;
    };
    auto edgeDrawn = [](const Shot& s) {
        for (int x = 100; x < 125; ++x)
            if (s.picture && !isBackground(s.picture->at(x, 240))) return true;
        return false;
    };
    // The shaded edge never equals the bare colour entry, so finding that entry later proves the
    // unlit wire pass is drawn.
    EXPECT_FALSE(edgeHas(shaded, tableRgb(4)));
    // w alone, or W followed by w, leaves only the outline: the centre shows background.
    for (std::string keys : {"w", "Ww"}) {
        SCOPED_TRACE(keys);
        Shot s = snapshot(db, lit, keys);
        EXPECT_TRUE(isBackground(s.at(0, 0)));
        EXPECT_TRUE(edgeDrawn(s));
    }
    // W alone, or w followed by W, keeps the shaded fill and adds the wire pass, so the key
    // pressed last decides the mode.
    for (std::string keys : {"W", "wW"}) {
        SCOPED_TRACE(keys);
        Shot s = snapshot(db, lit, keys);
        EXPECT_EQ(s.at(0, 0), litCentre);
        EXPECT_TRUE(edgeHas(s, tableRgb(4))); // the unlit wireframe pass over the shaded model
    }
}

TEST(Snapshot, ASlotModelIsDrawnAtItsSlot) {
    REQUIRE_VIEWER();
    ViewerDb db;
    db.write();
    LodModel m = newLodModel();
    // Slot 3 is placed 0.5 along y. With no slot-3.lod present, nothing is drawn there.
    addChild(m, 0, makeSlot(3, {0, 0.5f, 0}));
    finishModel(m);
    std::string model = writeModel(db, "slotted.lod", m);
    EXPECT_TRUE(isBackground(snapshot(db, model).at(0.5f, 0)));

    LodModel slot = newLodModel({{0, -0.2f, -0.2f}, {0, 0.2f, -0.2f}, {0, 0.2f, 0.2f}, {0, -0.2f, 0.2f}});
    addChild(slot, 0, square(5));
    addChild(slot, 0, makeSlot(3, {0, 0, 0.5f})); // itself again: drawn once, not forever
    finishModel(slot);
    // The slot's model is read as slot-3.lod from the objects folder, not from the folder beside
    // the referring model.
    test::writeBytes(db.objects / "slot-3.lod", test::imageOf(slot));
    Shot s = snapshot(db, model);
    EXPECT_EQ(s.run.exitCode, 0);
    EXPECT_EQ(s.at(0.5f, 0), tableRgb(5));
    // (0.5, 0.5) is where the self-reference would appear, its offset added to the first one. It
    // stays background.
    EXPECT_TRUE(isBackground(s.at(0.5f, 0.5f)));
    EXPECT_TRUE(isBackground(s.at(0, 0)));
}

TEST(Snapshot, ReplacementImagesThenPackedTexturesAndTheirKeys) {
    REQUIRE_VIEWER();
    ViewerDb db;
    // Texture 7: the top half index 10, the bottom half index 20.
    std::vector<uint8_t> indices(16 * 16, 10);
    // Indices 128 to 255 are rows 8 to 15 of 16, the bottom half.
    std::fill(indices.begin() + 128, indices.end(), 20);
    db.setTexture(7, 16, indices);
    db.write();
    LodModel m = test::squareModel(7, 6);
    m.nodes[0].textures = {7};
    std::string model = writeModel(db, "textured.lod", m);
    auto folder = db.dir / "models";
    // bmp is red in its top eight rows and blue below. png is green everywhere, since only its
    // second channel is set.
    std::vector<uint8_t> bmp, png(16 * 16 * 3);
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) {
            std::array<uint8_t, 3> c =
                y < 8 ? std::array<uint8_t, 3>{200, 10, 10} : std::array<uint8_t, 3>{10, 10, 200};
            bmp.insert(bmp.end(), c.begin(), c.end());
            png[std::size_t(y * 16 + x) * 3 + 1] = 200;
        }
    ASSERT_TRUE(test::writePicture(folder / "7.bmp", 16, 16, bmp));
    ASSERT_TRUE(test::writePicture(folder / "7.png", 16, 16, png));

    // The upper half of the square shows the picture's top rows, from either source.
    Shot s = snapshot(db, model);
    // With both files present the BMP is used.
    EXPECT_EQ(s.at(0, -0.5f), (Rgb{200, 10, 10}));
    EXPECT_EQ(s.at(0, 0.5f), (Rgb{10, 10, 200}));
    // Y draws from the database texture only, giving palette entries 10 and 20. A following y goes
    // back to the replacement images.
    Shot packed = snapshot(db, model, "Y");
    EXPECT_EQ(packed.at(0, -0.5f), paletteRgb(10));
    EXPECT_EQ(packed.at(0, 0.5f), paletteRgb(20));
    EXPECT_EQ(snapshot(db, model, "Yy").at(0, -0.5f), (Rgb{200, 10, 10}));
    // T turns texturing off, so the square shows its colour entry 7.
    EXPECT_EQ(snapshot(db, model, "T").at(0, -0.5f), tableRgb(7));
    std::filesystem::remove(folder / "7.bmp");
    // Without the BMP, the all-green PNG is next in line; without either file, the database
    // texture is drawn.
    EXPECT_EQ(snapshot(db, model).at(0, 0.5f), (Rgb{0, 200, 0}));
    std::filesystem::remove(folder / "7.png");
    EXPECT_EQ(snapshot(db, model).at(0, 0.5f), paletteRgb(20));
    // 16 bits per channel come down to 8.
    std::vector<uint8_t> teal(16 * 16 * 3);
    for (std::size_t i = 0; i < teal.size(); i += 3)
        teal[i] = 20, teal[i + 1] = 140, teal[i + 2] = 160;
    ASSERT_TRUE(test::writePicture(folder / "7.png", 16, 16, teal, true));
    EXPECT_EQ(snapshot(db, model).at(0, 0.5f), (Rgb{20, 140, 160}));
    // A texture index outside the Root's table draws the polygon untextured.
    LodModel outside = test::squareModel(7, 6);
    outside.nodes[0].textures = {7};
    // The Root's table holds a single entry, so index 1 falls outside it.
    outside.nodes[1].prim.texture = 1;
    EXPECT_EQ(snapshot(db, writeModel(db, "outside.lod", outside)).at(0, 0.5f), tableRgb(7));
    // A picture OpenGL cannot take is passed over with a line saying so.
    ASSERT_TRUE(test::writePicture(folder / "7.png", 16, 8, png));
    Shot odd = snapshot(db, model);
    EXPECT_EQ(odd.at(0, 0.5f), paletteRgb(20));
    EXPECT_NE(odd.run.out.find("7.png"), std::string::npos);
}

TEST(Snapshot, ALodByNumber) {
    REQUIRE_VIEWER();
    ViewerDb db;
    for (int k = 0; k < 3; ++k)
        db.addLod(test::imageOf(*std::make_unique<LodModel>(test::squareModel(k + 1))));
    db.write();
    EXPECT_EQ(snapshot(db, "1").at(0, 0), tableRgb(2));
    EXPECT_EQ(snapshot(db, "2").at(0, 0), tableRgb(3));
    EXPECT_TRUE(isBackground(snapshot(db, "3").at(0, 0))); // past the directory
}

TEST(Snapshot, HeaderMissingDrawsWhiteAndHeaderRefusedDrawsNothing) {
    REQUIRE_VIEWER();
    ViewerDb db;
    // Without db.write() no header file exists, and the square comes out white.
    std::string model = writeModel(db, "square.lod", test::squareModel(2));
    Shot white = snapshot(db, model);
    EXPECT_EQ(white.run.exitCode, 0);
    EXPECT_EQ(white.at(0, 0), (Rgb{255, 255, 255}));

    test::HeaderShape shape;
    shape.lods = 0;
    // A header with zero LODs is refused: the viewer exits 1, writes no PNG and prints nothing.
    test::writeBytes(db.objects / "KoreaObj.hdr", test::headerBytes(shape));
    Shot refused = snapshot(db, model);
    EXPECT_EQ(refused.run.exitCode, 1);
    EXPECT_FALSE(refused.picture);
    EXPECT_FALSE(std::filesystem::exists(db.dir / "shot.png"));
    EXPECT_EQ(refused.run.out, "");
}

TEST(Snapshot, WithoutAModelTheUsageGoesToStandardError) {
    REQUIRE_VIEWER();
    ViewerDb db;
    // The model argument is the option --snapshot itself, so no model is named. The viewer exits 2
    // and prints its usage text to standard error.
    test::ViewerRun run = test::runViewer("--snapshot", db.objects, {}, {(db.dir / "x.png").string()});
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_NE(run.err.find("Usage: vistra"), std::string::npos);
    EXPECT_EQ(run.out, "");
}

TEST(Snapshot, AWindowFrameUnderXvfbEqualsTheOffscreenFrameInsideThePolygons) {
    REQUIRE_VIEWER();
    // The windowed run needs xvfb-run; without it the test is skipped.
    if (std::system("command -v xvfb-run >/dev/null 2>&1") != 0) GTEST_SKIP() << "xvfb-run is not installed";
    ViewerDb db;
    std::vector<uint8_t> indices(16 * 16, 10);
    std::fill(indices.begin() + 128, indices.end(), 20);
    db.setTexture(7, 16, indices);
    db.write();
    LodModel m = newLodModel({{0.5f, -1, -1},
                              {0.5f, 1, -1},
                              {0.5f, 1, 1},
                              {0.5f, -1, 1}, //
                              {0, -1.5f, -0.5f},
                              {0, 0, -0.5f},
                              {0, 0, 0.5f},
                              {0, -1.5f, 0.5f}},
                             {{1, 0, 0}}, {7});
    Primitive tex = makePrimitive(6, {0, 1, 2, 3}, 7);
    tex.plane = {1, 0, 0, -0.5f};
    tex.uvs = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    addChild(m, 0, makePrimitiveNode(NodeKind::PT, tex));
    Primitive flat = makePrimitive(2, {4, 5, 6, 7}, 1);
    flat.plane = {1, 0, 0, 0};
    addChild(m, 0, makePrimitiveNode(NodeKind::PT, flat));
    finishModel(m);
    std::string model = writeModel(db, "scene.lod", m);
    Shot off = snapshot(db, model, "[");
    Shot win = snapshot(db, model, "[", true);
    ASSERT_EQ(win.run.exitCode, 0) << win.run.err;
    ASSERT_TRUE(off.picture && win.picture);
    ASSERT_EQ(win.picture->width, 640);
    // Every pixel whose neighbourhood is one colour in the off-screen frame (inside a polygon or the
    // background) is the same in the window.
    int compared = 0, polygonPixels = 0;
    // Starting two pixels in from every edge keeps the 5 by 5 neighbourhood inside the 640 by 480
    // frame.
    for (int y = 2; y < 478; y += 2)
        for (int x = 2; x < 638; x += 2) {
            Rgb c = off.picture->at(x, y);
            bool uniform = true;
            // Only pixels whose whole neighbourhood is one colour are compared. Pixels on or near
            // polygon edges, where the two frames may differ, are left out.
            for (int dy = -2; dy <= 2 && uniform; ++dy)
                for (int dx = -2; dx <= 2 && uniform; ++dx)
                    uniform = off.picture->at(x + dx, y + dy) == c;
            if (!uniform) continue;
            ++compared;
            polygonPixels += !isBackground(c);
            ASSERT_EQ(win.picture->at(x, y), c) << x << "," << y;
        }
    // The minimum counts ensure the comparison covers a large share of the frame, including
    // polygon pixels, and cannot pass on background alone.
    EXPECT_GT(polygonPixels, 5000);
    EXPECT_GT(compared, 50000);
}
