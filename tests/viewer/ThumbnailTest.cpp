// vistra --thumbnails: a PNG of every LOD of KoreaObj.lod.
#include "ViewerFixtures.h"

#include "support/HeaderBytes.h"
#include "support/LodFixtures.h"

#include <gtest/gtest.h>

using namespace ns;

// Five directory slots are written: three drawable squares, an empty slot and a cut image.
// Pictures 0, 1, 2 and 4 are expected, so an empty slot is skipped while a slot with bytes still
// gets a picture even when its image ends early.
TEST(Thumbnails, EveryLodWithBytesGetsAPicture) {
    if (!test::viewerBuilt()) GTEST_SKIP() << "the viewer is not built";
    test::ViewerDb db;
    // Every texel of the 16 by 16 texture is index 30, so the textured square's colour is
    // paletteColor(30), that is (30, 225, 60).
    std::vector<uint8_t> indices(16 * 16, 30);
    db.setTexture(4, 16, indices);
    for (int k = 0; k < 3; ++k) {
        // Squares 0 and 1 use primitive type 2 with colours 1 and 2. Square 2 uses type 6 and,
        // through its node's texture list, texture 4.
        LodModel m = test::squareModel(k + 1, k == 2 ? 6 : 2);
        if (k == 2) m.nodes[0].textures = {4};
        db.addLod(test::imageOf(m));
    }
    db.addLod({}); // an empty directory slot
    LodModel broken = test::squareModel(1);
    std::vector<uint8_t> cut = test::imageOf(broken);
    // Half of a complete one-square image, so its directory entry has bytes but the image stops
    // partway.
    cut.resize(cut.size() / 2);
    db.addLod(cut);
    db.write();
    auto out = db.dir / "thumbs";
    // The settings path names a file that is never written. The output folder, a 48-pixel size and
    // the objects folder go after the launcher's own arguments.
    test::ViewerRun run =
        test::runViewer("--thumbnails", db.dir.path(), {"--settings", (db.dir / "none.ini").string()},
                        {out.string(), "--size", "48", db.objects.string()});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_NE(run.out.find("Wrote 4 thumbnails"), std::string::npos) << run.out;
    EXPECT_EQ(run.out.find("NodeCount"), std::string::npos); // the reader's lines stay quiet here
    const std::array<int, 3> expected[] = {
        {test::kTableColors[1][0], test::kTableColors[1][1], test::kTableColors[1][2]},
        {test::kTableColors[2][0], test::kTableColors[2][1], test::kTableColors[2][2]},
        {test::paletteColor(30)[0], test::paletteColor(30)[1], test::paletteColor(30)[2]},
    };
    for (int k = 0; k < 3; ++k) {
        SCOPED_TRACE(k);
        auto pic = test::readPicture(out / (std::to_string(k) + ".png"));
        ASSERT_TRUE(pic);
        EXPECT_EQ(pic->width, 48);
        EXPECT_EQ(pic->height, 48);
        EXPECT_EQ(pic->at(24, 24), expected[k]);
    }
    EXPECT_FALSE(std::filesystem::exists(out / "3.png"));
    EXPECT_TRUE(std::filesystem::exists(out / "4.png"));
    auto files =
        std::distance(std::filesystem::directory_iterator(out), std::filesystem::directory_iterator());
    // Counting every entry in the folder also shows that nothing beyond 0, 1, 2 and 4 was written.
    EXPECT_EQ(files, 4);
}

// The first run has no KoreaObj.hdr at all and must fail naming it. The second has a header with
// zero colours, which must end with code 1 before the output folder is made.
TEST(Thumbnails, ARefusedOrMissingHeaderWritesNothing) {
    if (!test::viewerBuilt()) GTEST_SKIP() << "the viewer is not built";
    test::ViewerDb db;
    auto out = db.dir / "thumbs";
    std::vector<std::string> opts = {"--settings", (db.dir / "none.ini").string()};
    test::ViewerRun missing =
        test::runViewer("--thumbnails", db.dir.path(), opts, {out.string(), db.objects.string()});
    EXPECT_NE(missing.exitCode, 0);
    EXPECT_NE(missing.err.find("KoreaObj.hdr"), std::string::npos);
    test::HeaderShape shape;
    shape.colors = 0;
    test::writeBytes(db.objects / "KoreaObj.hdr", test::headerBytes(shape));
    test::ViewerRun refused =
        test::runViewer("--thumbnails", db.dir.path(), opts, {out.string(), db.objects.string()});
    EXPECT_EQ(refused.exitCode, 1);
    EXPECT_FALSE(std::filesystem::exists(out));
}
