// nodesmith-cli's block, slot, listing and parts commands end to end.
#include "lodmodel/BlockFile.h"
#include "lodmodel/LodBuilder.h"
#include "lodmodel/LodParser.h"
#include "lodmodel/SlotFile.h"
#include "lodmodel/TableListing.h"
#include "support/LodFixtures.h"
#include "support/TempDir.h"
#include "support/TreeFixtures.h"

#include <gtest/gtest.h>

namespace ns::test {
namespace {

// R(S(p1 p2) S(p4 p5) p3 slot2 slot5): 0 R, 1 S, 2 S, 3 p3, 4 slot2, 5 slot5, 6 p4, 7 p5, 8 p1, 9 p2.
LodModel cliModel() {
    // Built through the indices the calls return: a and b are the two SubTrees, c is p3 and s the
    // first slot. The tests use the final numbering listed above.
    LodModel m = newLodModel(someVectors(4));
    int a = addChild(m, 0, makeSubTree(someVectors(8)));
    addChild(m, a, leaf(1));
    addChild(m, a, leaf(2));
    int b = addSibling(m, a, makeSubTree(someVectors(8)));
    int c = addSibling(m, b, leaf(3));
    int s = addSibling(m, c, makeSlot(2, {1, 2, 3}));
    addSibling(m, s, makeSlot(5, {4, 5, 6}));
    addChild(m, b, leaf(4));
    addChild(m, b, leaf(5));
    finishModel(m);
    return m;
}

LodModel readBack(const std::filesystem::path& file) {
    ScriptedUi ui;
    LodModel m;
    // EXPECT rather than ASSERT, because gtest's ASSERT macros can only be used in functions that
    // return void.
    EXPECT_TRUE(parseLodFile(file, ParseLimits{}, ui, m));
    return m;
}

std::string text(const std::filesystem::path& file) {
    // The whole file's bytes as a string, for comparing listings.
    auto b = readBytes(file);
    return {b.begin(), b.end()};
}

class BlockCli : public ::testing::Test {
  protected:
    TempDir dir;
    // Paths inside the fixture's temporary folder. Each test starts from the in.lod written by
    // SetUp; x.blk is written only by the tests themselves.
    std::string in = (dir / "in.lod").string();
    std::string blk = (dir / "x.blk").string();
    void SetUp() override {
        LodModel m = cliModel();
        // The picture is asserted before writing, so a change to the fixtures fails here rather
        // than inside each test.
        ASSERT_EQ(picture(m), "R(S(p1 p2) S(p4 p5) p3 slot2 slot5)");
        writeBytes(in, imageOf(m));
    }
};

TEST_F(BlockCli, ABlockExportedByTreeOpPastesBackThroughAFile) {
    std::string err;
    // Export alone needs no --out and changes no file but the block.
    const auto lodBytes = readBytes(in);
    // The folder fingerprint must change while in.lod stays the same byte for byte, so the
    // export's only write is the block file.
    const std::string before = folderFingerprint(dir.path());
    // Node 2 is the second SubTree; the selection holds 6 nodes, as both the message and the dump
    // below show.
    ASSERT_EQ(runCli({"tree-op", in, "--ops", "block-select 2; block-export " + blk}, nullptr, &err), 0)
        << err;
    EXPECT_NE(err.find("6 Block Nodes have been exported from the Clipboard."), std::string::npos) << err;
    EXPECT_EQ(readBytes(in), lodBytes);
    EXPECT_NE(folderFingerprint(dir.path()), before);

    const std::string out = (dir / "out.lod").string();
    // Pasting at node 8 (p1) with --remove-subtree no keeps the whole original tree and adds the
    // block's nodes after p1 inside the first SubTree, as the picture read back from out.lod
    // shows.
    ASSERT_EQ(runCli({"tree-op", in, "--ops", "block-import " + blk + "; paste-block 8", "--out", out,
                      "--remove-subtree", "no"},
                     nullptr, &err),
              0)
        << err;
    EXPECT_EQ(picture(readBack(out)), "R(S(p1 S(p4 p5 p2) p3 slot2 slot5) S(p4 p5) p3 slot2 slot5)");

    // block-dump lists the block, links block-relative.
    std::string dump;
    ASSERT_EQ(runCli({"block-dump", blk, "--json"}, &dump, &err), 0) << err;
    // The first node, a SubTree, links to 1 and 4, which are indices within the block, not within
    // the LOD.
    EXPECT_NE(dump.find("\"nodeCount\": 6"), std::string::npos);
    EXPECT_NE(dump.find("{\"index\": 0, \"kind\": \"SubTree\""), std::string::npos) << dump;
    EXPECT_NE(dump.find("\"chPtr\": 1, \"nxPtr\": 4"), std::string::npos) << dump;
    // Without --json, the first line of the dump is the node count.
    ASSERT_EQ(runCli({"block-dump", blk}, &dump, &err), 0);
    EXPECT_EQ(dump.substr(0, dump.find('\n')), "6 block nodes");
}

TEST_F(BlockCli, RefusalsWriteNothing) {
    std::string err;
    const std::string out = (dir / "out.lod").string();
    // The block is refused before any paste happens, so out.lod is never created.
    writeBytes(blk, {0x3C, 0x4D, 0x5E, 0x3F, 0xB9, 0x0B, 0, 0}); // count 3001
    EXPECT_EQ(runCli({"tree-op", in, "--ops", "block-import " + blk + "; paste-block 8", "--out", out},
                     nullptr, &err),
              1);
    EXPECT_NE(err.find("File Error: This file does not appear to be a NS Block file."), std::string::npos)
        << err;
    EXPECT_FALSE(std::filesystem::exists(out));
    // The same refused block also makes block-dump exit 1.
    EXPECT_EQ(runCli({"block-dump", blk}, nullptr, &err), 1);
    // An empty clipboard exports nothing; a changing step needs --out.
    EXPECT_EQ(runCli({"tree-op", in, "--ops", "block-export " + (dir / "e.blk").string()}, nullptr, &err), 1);
    EXPECT_NE(err.find("Block Export Error"), std::string::npos) << err;
    EXPECT_FALSE(std::filesystem::exists(dir / "e.blk"));
    // These exit 2, unlike the content refusals' 1: the command line itself is incomplete, with a
    // changing step but no --out, or block-export with no file.
    EXPECT_EQ(runCli({"tree-op", in, "--ops", "delete 3"}, nullptr, &err), 2);
    EXPECT_EQ(runCli({"tree-op", in, "--ops", "block-export"}, nullptr, &err), 2);
}

TEST_F(BlockCli, SlotsCarryOverToAnotherLod) {
    std::string err;
    const std::string slt = (dir / "s.slt").string();
    ASSERT_EQ(runCli({"slot-export", in, slt}, nullptr, &err), 0) << err;
    // A 4-byte head plus 52 bytes for each of the model's two slots.
    EXPECT_EQ(readBytes(slt).size(), 4u + 2 * 52u);

    LodModel other = newLodModel();
    // other has only slots 5 and 7: slot 5 matches the file, slot 7 does not, and the file's slot
    // 2 has no counterpart in this model.
    addChild(other, 0, makeSlot(5));
    addChild(other, 0, makeSlot(7, {9, 9, 9}));
    finishModel(other);
    writeBytes(dir / "other.lod", imageOf(other));
    const std::string out = (dir / "moved.lod").string();
    ASSERT_EQ(runCli({"slot-import", (dir / "other.lod").string(), slt, out}, nullptr, &err), 0) << err;
    LodModel moved = readBack(out);
    for (const NodeRecord& n : moved.nodes) {
        if (n.kind() != NodeKind::Slot) continue;
        // Slot 5 takes the file's location {4, 5, 6}; slot 7 keeps its own.
        EXPECT_EQ(n.location, (n.slotNumber == 5 ? Vec3{4, 5, 6} : Vec3{9, 9, 9})) << n.slotNumber;
    }

    // A slot file whose count is zero is refused as out of range, and no output file is made.
    writeBytes(slt, {0, 0, 0, 0});
    EXPECT_EQ(
        runCli({"slot-import", (dir / "other.lod").string(), slt, (dir / "no.lod").string()}, nullptr, &err),
        1);
    EXPECT_NE(err.find("The number of Slots in this file is out of range (0-16)."), std::string::npos) << err;
    EXPECT_FALSE(std::filesystem::exists(dir / "no.lod"));
    LodModel bare = newLodModel();
    writeBytes(dir / "bare.lod", imageOf(bare));
    // A model without slots has nothing to export, so the command exits 1.
    EXPECT_EQ(runCli({"slot-export", (dir / "bare.lod").string(), slt}, nullptr, &err), 1);
    EXPECT_NE(err.find("There are no Slots in this model to export."), std::string::npos);
}

TEST_F(BlockCli, TheNodeTreeAndTheTableListings) {
    std::string err, out;
    // node-tree writes OutputTree.txt into the folder given; its text must match nodeTreeListing
    // of the same model.
    ASSERT_EQ(runCli({"node-tree", in, dir.path().string()}, nullptr, &err), 0) << err;
    const LodModel m = readBack(in);
    EXPECT_EQ(text(dir / "OutputTree.txt"), nodeTreeListing(m));
    EXPECT_NE(err.find("NodeTree located in "), std::string::npos);

    // A PT lists its table owner's vectors, a container its own, the Root's textures.
    ASSERT_EQ(runCli({"table", in, "6", "vectors"}, &out, &err), 0) << err;
    // Node 6 is p4, under the SubTree built with someVectors(8).
    EXPECT_EQ(out, tableListing(ListingKind::Vectors, someVectors(8)));
    ASSERT_EQ(runCli({"table", in, "0", "vectors", "--out", (dir / "v.txt").string()}, nullptr, &err), 0)
        << err;
    // Node 0 is the Root, built with someVectors(4); --out sends the listing to a file instead of
    // standard output.
    EXPECT_EQ(text(dir / "v.txt"), tableListing(ListingKind::Vectors, someVectors(4)));
    ASSERT_EQ(runCli({"table", in, "1", "normals"}, &out, &err), 0) << err;
    // SubTree 1 has no normals, so the listing is only the count line and the header, with CRLF
    // line ends.
    EXPECT_EQ(out, "Normals: 0\r\n#,X,Y,Z\r\n");
    // Node 10 lies past the last node, 9, so the command exits 1; an unknown table kind is a usage
    // error and exits 2.
    EXPECT_EQ(runCli({"table", in, "10", "vectors"}, nullptr, &err), 1);
    EXPECT_EQ(runCli({"table", in, "1", "colours"}, nullptr, &err), 2);
}

TEST_F(BlockCli, PartsAreMadeAppendedAndUndone) {
    std::string out, err;
    const std::string lod = (dir / "parts.lod").string();
    // Wheel, cylinder and nose are built in turn, and undo removes the last one, the nose, so only
    // the first two are reported.
    ASSERT_EQ(runCli({"parts", blk, "--lod", lod, "--part", "wheel sides=12 plates=both r1=1 width=0.67",
                      "--part", "cylinder r2=0.5 length=2", "--part", "nose length=1", "--part", "undo"},
                     &out, &err),
              0)
        << err;
    EXPECT_EQ(out, "Wheel - 14 nodes | R =  1.000 L =  0.670\nCylinder - 12 nodes | R =  0.500 L =  2.000\n"
                   "Total Nodes: 27\n");
    ScriptedUi ui;
    std::vector<NodeRecord> nodes;
    // 2000 is the node limit given to the parser; the block read back holds the 27 nodes reported.
    ASSERT_TRUE(parseBlock(readBytes(blk), 2000, ui, nodes));
    EXPECT_EQ(nodes.size(), 27u);
    EXPECT_EQ(nodes[0].vectors.size(), 36u);
    LodModel m = readBack(lod);
    // The LOD written by --lod has one node more than the block, with a SubTree at index 1.
    EXPECT_EQ(m.nodeCount(), 28);
    EXPECT_EQ(m.nodes[1].kind(), NodeKind::SubTree);
    expectSound(m, 28);

    // A refused part writes nothing.
    const std::string none = (dir / "none.blk").string();
    // Each refused sequence exits 1 and none.blk is never created: a left plate on an appended
    // part, a wheel after a nose, and undoing back to no part at all.
    EXPECT_EQ(runCli({"parts", none, "--part", "wheel", "--part", "cylinder plates=left"}, nullptr, &err), 1);
    EXPECT_NE(err.find("Only Right end plate allowed on an appended part."), std::string::npos) << err;
    EXPECT_EQ(runCli({"parts", none, "--part", "nose length=1", "--part", "wheel"}, nullptr, &err), 1);
    EXPECT_EQ(runCli({"parts", none, "--part", "wheel", "--part", "undo"}, nullptr, &err), 1);
    EXPECT_FALSE(std::filesystem::exists(none));
    // An unknown part or an unknown parameter is a usage error, so these exit 2.
    EXPECT_EQ(runCli({"parts", none, "--part", "spoke"}, nullptr, &err), 2);
    EXPECT_EQ(runCli({"parts", none, "--part", "wheel radius=2"}, nullptr, &err), 2);
}

} // namespace
} // namespace ns::test
