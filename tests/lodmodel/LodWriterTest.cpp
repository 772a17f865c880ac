/*
 * Checks how a LOD model is laid out as a byte image. Most tests build a small model with the
 * builder helpers, call finishModel, take the bytes from imageOf, and read 32-bit words at byte
 * offsets measured from nodeAreaStart. Some tests then parse the image back with parseLodImage and
 * compare the result with expectSameModel. The save path is generatePointers followed by
 * writeImageFile, or saveImage. Failure cases use ScriptedUi to record each message text and title
 * in order, and they check that a failed save leaves an existing file's bytes unchanged or creates
 * no file.
 */
#include "lodmodel/LodWriter.h"
#include "lodmodel/LodBuilder.h"
#include "lodmodel/LodParser.h"
#include "support/LodFixtures.h"
#include "support/ScriptedUi.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

namespace ns {
namespace {

using test::ScriptedUi;
using test::wordAt;

// Builds a PT node holding one type-0 primitive on vertex 0. The colour is the only thing that
// differs between nodes, so a test can find a node's bytes in the image by its colour word.
NodeRecord pt(int color) {
    return makePrimitiveNode(NodeKind::PT, makePrimitive(0, {0}, color));
}

// The nodes are read in the order Root, A, B, C, but the asserts expect each sibling to be written
// before the node that links to it. The Root's vector table goes after all the node records.
TEST(LodWriter, SiblingsAreLaidOutBeforeTheNodeThatLinksToThemAndRootTablesComeLast) {
    LodModel m = newLodModel({{1, 2, 3}});
    int a = addChild(m, 0, pt(1));
    int b = addSibling(m, a, pt(2));
    addSibling(m, b, pt(3));
    finishModel(m);
    std::vector<uint8_t> image = test::imageOf(m);
    // Reading order Root, A, B, C; layout Root, C, B, A, Root's vector.
    EXPECT_EQ(m.nodes[0].offset, 0);
    // The test expects every PT node record to take 12 + 16 + 4 = 32 bytes.
    const int ptLength = 12 + 16 + 4;
    // C is the last sibling, so it is written first, directly after the Root's 48-byte record.
    // Then B follows at 80 and A at 112.
    EXPECT_EQ(m.nodes[3].offset, 48);
    EXPECT_EQ(m.nodes[2].offset, 48 + ptLength);
    EXPECT_EQ(m.nodes[1].offset, 48 + 2 * ptLength);
    EXPECT_EQ(m.nodes[0].dataOffset, 48 + 3 * ptLength);
    // The expected size is 20 + 48 + 3 × 32 + 12 = 176 bytes. The last 12 bytes are the Root's
    // single three-component vector, which starts at dataOffset 144 of the node area.
    EXPECT_EQ(image.size(), 4u * 5 + 48 + 3 * ptLength + 12);
    std::size_t area = test::nodeAreaStart(image);
    // Byte 32 of the Root's record is its nxPtr, which points to its first child, A.
    EXPECT_EQ(wordAt(image, area + 32), m.nodes[1].offset);                    // Root nxPtr -> A
    // Byte 4 of a node's record holds its chPtr, the link to its next sibling.
    EXPECT_EQ(wordAt(image, area + m.nodes[1].offset + 4), m.nodes[2].offset); // A chPtr -> B
    // C starts at 48, and its colour word is 24 bytes into its record, so it should read 3.
    EXPECT_EQ(wordAt(image, area + 48 + 24), 3);                               // C's colour
}

// A table with no entries is written as 999999 only if the node has no tables at all. If the node
// has another table that is not empty, the empty table gets that table's real data offset.
TEST(LodWriter, NodesWithoutAnyTableGet999999AndEmptyTablesBesideOthersGetComputedOffsets) {
    LodModel m = newLodModel();
    addChild(m, 0, makeSubTree());
    addChild(m, 0, makeSubTree({}, {{0, 0, 1}}));
    addChild(m, 0, makeSpecial(1));
    finishModel(m);
    std::vector<uint8_t> image = test::imageOf(m);
    std::size_t area = test::nodeAreaStart(image);
    // Reads the words at the given byte offsets of one node's record, using the offset that
    // finishModel and imageOf assigned to the node.
    auto words = [&](int node, std::vector<int> at) {
        std::vector<int32_t> out;
        for (int k : at)
            out.push_back(wordAt(image, area + m.nodes[node].offset + k));
        return out;
    };
    // Root: vectors, normals, textures all 999999.
    EXPECT_EQ(words(0, {8, 24, 36}), (std::vector<int32_t>{999999, 999999, 999999}));
    EXPECT_EQ(m.nodes[1].kind(), NodeKind::SubTree);
    EXPECT_EQ(words(1, {8, 24}), (std::vector<int32_t>{999999, 999999}));
    // No vectors but one normal: both offsets point at its data.
    int32_t data = m.nodes[2].dataOffset;
    EXPECT_NE(data, 999999);
    // Bytes 8 and 24 hold the vector and normal offsets, which here share one address. Bytes 12
    // and 28 hold the counts, 0 vectors and 1 normal.
    EXPECT_EQ(words(2, {8, 12, 24, 28}), (std::vector<int32_t>{data, 0, data, 1}));
    EXPECT_EQ(words(3, {8}), (std::vector<int32_t>{999999}));

    ScriptedUi ui;
    LodModel back;
    // Parsing the image back shows that the reader accepts both the 999999 marker and an offset
    // shared by an empty table.
    ASSERT_TRUE(parseLodImage(image, {}, ui, back));
    test::expectSameModel(m, back);
}

TEST(LodWriter, LitStringOfThreeVerticesTakes64Bytes) {
    LodModel m = newLodModel({{0, 0, 0}});
    addChild(m, 0, makeLitString({7, 8, 9}));
    finishModel(m);
    std::vector<uint8_t> image = test::imageOf(m);
    EXPECT_EQ(m.nodes[1].nodeLength, 64);
    // The LitString record takes 64 bytes, so the Root's data starts at 48 + 64 = 112.
    EXPECT_EQ(m.nodes[0].dataOffset, 48 + 64);
    std::size_t lit = test::nodeAreaStart(image) + 48;
    // The string's data lies inside the node's own record, 36 bytes in from where the node starts
    // at 48.
    EXPECT_EQ(wordAt(image, lit + 8), 48 + 36);  // string offset
    EXPECT_EQ(wordAt(image, lit + 40), 3);       // nVert
    // The vertex table sits at record byte 52. Three 4-byte vertices fill bytes 52 to 63, which is
    // why the last vertex, 9, is read at lit + 60.
    EXPECT_EQ(wordAt(image, lit + 44), 48 + 52); // vertex table offset
    EXPECT_EQ(wordAt(image, lit + 60), 9);
}

// makeSwitch(1, 3) gives three states. Only state 2 gets a child, so states 0 and 1 stay empty.
TEST(LodWriter, SwitchStateBehindAnEmptyStateIsLaidOutAndTheEmptyStateWrittenAsMinusOne) {
    LodModel m = newLodModel({{0, 0, 0}});
    int sw = addChild(m, 0, makeSwitch(1, 3));
    addToState(m, sw, 2, pt(5));
    finishModel(m);
    std::vector<uint8_t> image = test::imageOf(m);
    std::size_t at = test::nodeAreaStart(image) + m.nodes[1].offset;
    // In order, the switch record holds the state count (3), the offset of the state table (which
    // starts right after it, at +20), and then one word per state. An empty state is written as
    // -1, and a filled state holds its first node's offset.
    EXPECT_EQ(wordAt(image, at + 12), 3);
    EXPECT_EQ(wordAt(image, at + 16), m.nodes[1].offset + 20);
    EXPECT_EQ(wordAt(image, at + 20), -1);
    EXPECT_EQ(wordAt(image, at + 24), -1);
    EXPECT_EQ(wordAt(image, at + 28), m.nodes[2].offset);
    // The child of state 2 is written after the switch, unlike a sibling, which is written before
    // the node that links to it.
    EXPECT_GT(m.nodes[2].offset, m.nodes[1].offset);
}

// State 599 is the highest state of the 600. The round trip shows that both end states keep their
// children.
TEST(LodWriter, SwitchesWithMoreThan500StatesAreWritten) {
    LodModel m = newLodModel({{0, 0, 0}});
    int sw = addChild(m, 0, makeSwitch(30, 600));
    addToState(m, sw, 0, pt(1));
    addToState(m, sw, 599, pt(2));
    finishModel(m);
    ScriptedUi ui;
    LodModel back;
    ASSERT_TRUE(parseLodImage(test::imageOf(m), {}, ui, back));
    test::expectSameModel(m, back);
}

TEST(LodWriter, SiblingChainBeyondTheStackLimitFailsAndNothingIsSaved) {
    test::TempDir dir;
    auto path = dir / "Temp.lod";
    // The file starts out holding the three bytes 1, 2, 3. A failed save must leave these exact
    // bytes behind.
    test::writeBytes(path, {1, 2, 3});
    struct Case {
        int length;
        bool ok;
    };
    // 7998 is the longest sibling chain that still saves. Chains of 7999 or more hit the stack
    // limit.
    for (Case c : {Case{7998, true}, Case{7999, false}, Case{8200, false}}) {
        SCOPED_TRACE(c.length);
        LodModel m = test::chainModel(c.length);
        ScriptedUi ui;
        // The && short-circuits, so writeImageFile runs only when generatePointers succeeded. A
        // failed case never touches the file.
        bool saved = generatePointers(m, ui) && writeImageFile(m, ui, path);
        EXPECT_EQ(saved, c.ok);
        if (!c.ok) {
            ASSERT_EQ(ui.messages().size(), 1u);
            EXPECT_EQ(ui.lastMessage().text, "Maximum stack counter exceeded..");
            EXPECT_EQ(ui.lastMessage().title, "Generate Pointers Error");
            EXPECT_EQ(test::readBytes(path), (std::vector<uint8_t>{1, 2, 3}));
        } else {
            EXPECT_TRUE(ui.calls.empty());
            // For a chain of n nodes, the file holds 4 × (n + 2) bytes, plus the 48-byte Root
            // record, plus 40 bytes per chain node, plus 36 more. For example, n = 7998 gives
            // 32000 + 48 + 319920 + 36 = 352004 bytes.
            EXPECT_EQ(test::readBytes(path).size(), 4u * (c.length + 2) + 48 + 40u * c.length + 36);
            // Restores the three marker bytes so the next case starts from the same file.
            test::writeBytes(path, {1, 2, 3});
        }
    }
}

// A named way to spoil a finished model. messages lists the (text, title) pairs expected, in the
// order they are shown.
struct FailureCase {
    const char* name;
    std::function<void(LodModel&)> spoil;
    std::vector<std::pair<std::string, std::string>> messages; // text, title
};

TEST(LodWriter, InvalidNodesStopPointerGenerationWithTheirMessages) {
    // Each primitive or kind error is followed by this second message under the title "Node
    // Error". The link errors further down show only one message.
    const std::string lengths = "There was an error determining node lengths.";
    const std::vector<FailureCase> cases = {
        {"PT",
         [](LodModel& m) { m.nodes[1].prim.pType = 27; },
         {{"An error occurred reading a PT Primitive.", "LOD Error"}, {lengths, "Node Error"}}},
        {"CP",
         [](LodModel& m) { m.nodes[2].prim.pType = -1; },
         {{"An error occurred reading a CP Primitive.", "LOD Error"}, {lengths, "Node Error"}}},
        {"LP first",
         [](LodModel& m) { m.nodes[3].prim.pType = 40; },
         {{"An error occurred reading the first LP Primitive.", "LOD Error"}, {lengths, "Node Error"}}},
        {"LP second",
         [](LodModel& m) { m.nodes[3].sideB.pType = 40; },
         {{"An error occurred reading the second LP Primitive.", "LOD Error"}, {lengths, "Node Error"}}},
        {"kind",
         [](LodModel& m) { m.nodes[2].vft = 0x123; },
         {{"Unknown Node type reached.", "LOD Error"}, {lengths, "Node Error"}}},
        {"cycle",
         [](LodModel& m) { m.nodes[3].chPtr = 1; },
         {{"Node 1 is linked from more than one place.", "Generate Pointers Error"}}},
        {"root sibling",
         [](LodModel& m) { m.nodes[0].chPtr = 2; },
         {{"The Root node has a sibling link; it cannot be laid out.", "Generate Pointers Error"}}},
        {"unreached",
         [](LodModel& m) { m.nodes[2].chPtr = -1; },
         {{"Node 3 is not reached from the Root; it cannot be laid out.", "Generate Pointers Error"}}},
    };
    // Each case rebuilds Root → PT, CP, LP as siblings, then spoils the model after finishModel so
    // the builder cannot correct the damage.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        LodModel m = newLodModel({{0, 0, 0}});
        int a = addChild(m, 0, pt(1));
        int b = addSibling(m, a, makePrimitiveNode(NodeKind::CP, makePrimitive(2, {0, 0, 0})));
        addSibling(m, b, makeLp(makePrimitive(1, {0}), makePrimitive(3, {0, 0, 0})));
        finishModel(m);
        c.spoil(m);
        ScriptedUi ui;
        EXPECT_FALSE(generatePointers(m, ui));
        auto shown = ui.messages();
        // Checks the exact number and order of messages, not just that generatePointers failed.
        ASSERT_EQ(shown.size(), c.messages.size());
        for (std::size_t k = 0; k < shown.size(); ++k) {
            EXPECT_EQ(shown[k].text, c.messages[k].first);
            EXPECT_EQ(shown[k].title, c.messages[k].second);
        }
    }
}

// The stored tag says 3, but the node's kind gives 7. The save is reported and still succeeds, and
// the image gets the kind's value.
TEST(LodWriter, TagListDisagreeingWithTheKindIsReportedAndWrittenFromTheKind) {
    LodModel m = newLodModel({{0, 0, 0}});
    addChild(m, 0, pt(1));
    finishModel(m);
    m.nodes[1].tag = 3;
    ScriptedUi ui;
    std::vector<uint8_t> image;
    ASSERT_TRUE(saveImage(m, ui, image));
    ASSERT_EQ(ui.messages().size(), 1u);
    EXPECT_EQ(ui.lastMessage().text, "7 does not equal 3 for Node 1");
    EXPECT_EQ(ui.lastMessage().title, "Node Tag Error");
    // The word at byte 8 of the image carries 7, taken from the kind, not the stored tag.
    EXPECT_EQ(wordAt(image, 8), 7);
}

// The target folder does not exist, so the write fails after pointer generation has succeeded. The
// failure is shown as an "LOD Error", and no file is left behind.
TEST(LodWriter, FailedFileWriteLeavesNoFileAndSaysSo) {
    test::TempDir dir;
    LodModel m = test::chainModel(2);
    ScriptedUi ui;
    ASSERT_TRUE(generatePointers(m, ui));
    auto path = dir / "missing" / "Temp.lod";
    EXPECT_FALSE(writeImageFile(m, ui, path));
    EXPECT_EQ(ui.lastMessage().title, "LOD Error");
    EXPECT_FALSE(std::filesystem::exists(path));
}

} // namespace
} // namespace ns
