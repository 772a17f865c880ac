/*
 * Runs the LOD command-line tool through test::runCli and checks exit codes, standard output and
 * error text. lod-resave reads a model image and writes it laid out anew, warning about misplaced
 * node tags. It exits with 1 on a load error or unopenable file, writing nothing, and with 2 on
 * bad arguments. lod-dump prints nodes, links and table sizes, as JSON or as text.
 */
#include "lodmodel/LodBuilder.h"
#include "support/LodFixtures.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

namespace ns {
namespace {

using test::runCli;

TEST(LodCli, ResaveWritesTheImageLaidOutAnewAndFixesTags) {
    test::TempDir dir;
    LodModel m = test::everyKindModel();
    std::vector<uint8_t> image = test::imageOf(m);
    std::vector<uint8_t> wrongTag = image;
    // Puts 3 into the word at byte 8, a tag as the warning shows; resave must warn and still write
    // bytes equal to the unaltered image.
    test::setWord(wrongTag, 8, 3);
    test::writeBytes(dir / "in.lod", wrongTag);
    std::string out, err;
    EXPECT_EQ(runCli({"lod-resave", (dir / "in.lod").string(), (dir / "out.lod").string()}, &out, &err), 0);
    EXPECT_NE(err.find("Warning: A Node Tag was found to be out of position."), std::string::npos) << err;
    EXPECT_EQ(test::readBytes(dir / "out.lod"), image);
}

TEST(LodCli, ResaveOfABadImageFailsAndWritesNothing) {
    test::TempDir dir;
    // chainModel(30) holds 31 nodes, as the message shows, more than the --max-nodes 20 limit
    // allows.
    LodModel m = test::chainModel(30);
    test::writeBytes(dir / "in.lod", test::imageOf(m));
    std::string err;
    EXPECT_EQ(
        runCli({"lod-resave", (dir / "in.lod").string(), (dir / "out.lod").string(), "--max-nodes", "20"},
               nullptr, &err),
        1);
    EXPECT_NE(err.find("LOD Error: The node count 31 of this LOD is outside 1 to 20."), std::string::npos)
        << err;
    EXPECT_NE(err.find("Model Load Error: Model failed to load.  Aborting."), std::string::npos);
    EXPECT_FALSE(std::filesystem::exists(dir / "out.lod"));
    EXPECT_EQ(
        runCli({"lod-resave", (dir / "missing.lod").string(), (dir / "out.lod").string()}, nullptr, &err), 1);
    // A missing output path and a non-numeric --colors value are usage errors with code 2.
    EXPECT_EQ(runCli({"lod-resave", (dir / "in.lod").string()}, nullptr, &err), 2);
    EXPECT_EQ(runCli({"lod-resave", "a", "b", "--colors", "x"}, nullptr, &err), 2);
}

TEST(LodCli, DumpJsonListsKindsLinksAndTables) {
    test::TempDir dir;
    // A Root with two vectors, no normals and one texture, as the JSON check below reads back.
    LodModel m = newLodModel({{0, 0, 0}, {1, 1, 1}}, {}, {5});
    int sw = addChild(m, 0, makeSwitch(3, 2));
    addToState(m, sw, 1, makeLp(makePrimitive(2, {0, 1, 1}), makePrimitive(9, {1, 0})));
    finishModel(m);
    test::writeBytes(dir / "a.lod", test::imageOf(m));
    std::string out;
    ASSERT_EQ(runCli({"lod-dump", (dir / "a.lod").string(), "--json"}, &out), 0);
    // rfind from position 0 can match only at the start, so this checks that the output begins
    // with the node count.
    EXPECT_EQ(out.rfind("{\"nodeCount\": 3, \"nodes\": [", 0), 0u) << out;
    EXPECT_NE(out.find("\"index\": 0, \"kind\": \"Root\", \"tag\": 2, \"label\": \"0.Root\""),
              std::string::npos);
    EXPECT_NE(out.find("\"nxPtr\": 1, \"vectors\": 2, \"normals\": 0, \"textures\": 1"), std::string::npos);
    EXPECT_NE(out.find("\"kind\": \"Switch\""), std::string::npos);
    EXPECT_NE(out.find("\"states\": [-1, 2]"), std::string::npos);
    EXPECT_NE(out.find("\"label\": \"2.LP-s3.0\""), std::string::npos);
    // pType and nVert list side A then side B: makePrimitive(2, {0, 1, 1}) has three vertices and
    // makePrimitive(9, {1, 0}) two.
    EXPECT_NE(out.find("\"pType\": [2, 9], \"nVert\": [3, 2]"), std::string::npos);
    std::string text;
    ASSERT_EQ(runCli({"lod-dump", (dir / "a.lod").string()}, &text), 0);
    EXPECT_NE(text.find("2.LP-s3.0"), std::string::npos);
}

} // namespace
} // namespace ns
