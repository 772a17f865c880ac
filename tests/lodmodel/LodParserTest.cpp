/*
 * Tests parseLodImage and parseLodFile against images written from models built in code. Most
 * tests take the Sample image, overwrite single 32-bit words with setWord and parse it, while
 * ScriptedUi records every message so that text and title can be compared. As used here, the image
 * opens with the node count in word 0 and one tag word per node after it, with node i's tag at
 * byte 4 * (i + 1), followed by the node area whose start Sample::area holds. The failure cases
 * expect an empty output model and one message titled LOD Error.
 */
#include "lodmodel/LodParser.h"
#include "lodmodel/LodBuilder.h"
#include "lodmodel/LodWriter.h"
#include "lodmodel/NodeReader.h"
#include "support/LodFixtures.h"
#include "support/ScriptedUi.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

namespace ns {
namespace {

using test::ScriptedUi;
using test::setWord;
using test::wordAt;

// Shown once, titled Warning, when a tag in the tag table disagrees with the kind of the node
// read; the parse still succeeds.
const char* const kOutOfPosition = "A Node Tag was found to be out of position.\n  You should attempt to "
                                   "re-save this model to fix the problem.";

// Root (vectors) -> SubTree -> [PT pType 4 (per-vertex colours), LP, CP], then a LitString beside it.
// Reading order: 0 Root, 1 SubTree, 2 LitString (the SubTree's sibling), 3 PT, 4 LP, 5 CP.
struct Sample {
    LodModel model;
    std::vector<uint8_t> image;
    // Byte offset of the node area in the image; node offsets are relative to it.
    std::size_t area = 0;
    // Byte position of a node's word in the image.
    std::size_t at(int node, int byte) const { return area + std::size_t(model.nodes[node].offset) + byte; }
};

Sample sample() {
    Sample s;
    // The Root's vectors span x from -4 to 3 and y from -6 to 3, which fixes the expected view
    // extent.
    s.model = newLodModel({{-4, 1, 0}, {2, -6, 1}, {3, 3, 3}});
    int sub = addChild(s.model, 0, makeSubTree({{1, 1, 1}, {2, 2, 2}}, {{0, 0, 1}}));
    Primitive colours = makePrimitive(4, {0, 1, 0});
    // With a colour count of 50, 5 is in range while 60 and 1999 are not.
    colours.colors = {5, 60, 1999};
    addChild(s.model, sub, makePrimitiveNode(NodeKind::PT, colours));
    addChild(s.model, sub, makeLp(makePrimitive(2, {0, 1, 1}, 70), makePrimitive(3, {1, 0, 1}, 8)));
    addChild(s.model, sub, makePrimitiveNode(NodeKind::CP, makePrimitive(0, {1}, 3)));
    // Added to the Root after the SubTree, so it becomes the SubTree's sibling and is read before
    // the SubTree's children.
    addChild(s.model, 0, makeLitString({0, 1}, 900, 1200));
    finishModel(s.model);
    s.image = test::imageOf(s.model);
    s.area = test::nodeAreaStart(s.image);
    return s;
}

TEST(LodParser, ReadsLinksAsIndicesAndComputesTheViewExtent) {
    Sample s = sample();
    ScriptedUi ui;
    LodModel m;
    ASSERT_TRUE(parseLodImage(s.image, {}, ui, m));
    EXPECT_TRUE(ui.calls.empty());
    test::expectSameModel(s.model, m);
    EXPECT_EQ(m.nodes[1].kind(), NodeKind::SubTree);
    // In the parsed model chPtr holds the sibling link and nxPtr the first child: the SubTree's
    // sibling is the LitString, 2, and its first child is the PT, 3.
    EXPECT_EQ(m.nodes[1].nxPtr, 3);
    EXPECT_EQ(m.nodes[0].nxPtr, 1);
    EXPECT_EQ(m.nodes[1].chPtr, 2);
    EXPECT_EQ(m.nodes[4].chPtr, 5);
    EXPECT_EQ(indexAtOffset(m, s.model.nodes[3].offset), 3);
    // An offset that is not the start of a node gives -1.
    EXPECT_EQ(indexAtOffset(m, 7), -1);
    // Largest of |min x| 4, max x 3, |min y| 6, max y 3, times 1.1.
    EXPECT_FLOAT_EQ(m.viewExtent, 6.6f);
}

TEST(LodParser, ColourNumbersOutsideTheColourTableReadAsZeroButLitStringColoursAreKept) {
    Sample s = sample();
    ScriptedUi ui;
    LodModel m;
    // The second option is the colour count here; 50 puts 60, 1999 and the LP's 70 out of range,
    // while 5 and 8 stay.
    ASSERT_TRUE(parseLodImage(s.image, {5000, 50}, ui, m));
    EXPECT_EQ(m.nodes[3].prim.colors, (std::vector<int32_t>{5, 0, 0}));
    EXPECT_EQ(m.nodes[4].prim.color, 0); // 70
    EXPECT_EQ(m.nodes[4].sideB.color, 8);
    // LitString colours 900 and 1200 exceed the count but are not reset.
    EXPECT_EQ(m.nodes[2].frontColor, 900);
    EXPECT_EQ(m.nodes[2].backColor, 1200);
}

TEST(LodParser, TagTableErrorsWarnAndTheSaveWritesTheKindsTags) {
    Sample s = sample();
    // Tag 9 is a valid number but not a LitString's 11, so it gives the out-of-position warning
    // rather than a tag error.
    setWord(s.image, 4 * 3, 9);  // node 2 is a LitString
    setWord(s.image, 4 * 4, 0);  // node 3, bad tag
    // The values 0 and 12 fall outside tags 1 to 11. Each gives its own LOD Tag Error, and those
    // errors are shown before the single warning.
    setWord(s.image, 4 * 5, 12); // node 4, bad tag
    ScriptedUi ui;
    LodModel m;
    ASSERT_TRUE(parseLodImage(s.image, {}, ui, m));
    auto shown = ui.messages();
    ASSERT_EQ(shown.size(), 3u);
    EXPECT_EQ(shown[0].text, "Node 3: bad Tag number 0");
    EXPECT_EQ(shown[0].title, "LOD Tag Error");
    EXPECT_EQ(shown[1].text, "Node 4: bad Tag number 12");
    EXPECT_EQ(shown[2].text, kOutOfPosition);
    EXPECT_EQ(shown[2].title, "Warning");
    // The tag is taken from the node's kind, so the saved image equals the unaltered sample byte
    // for byte.
    EXPECT_EQ(m.nodes[2].tag, 11);
    std::vector<uint8_t> again = test::imageOf(m);
    EXPECT_EQ(again, sample().image);
}

TEST(LodParser, SubTreeAtTheTopIsTakenAsTheRoot) {
    LodModel m = newLodModel({{1, 0, 0}}, {{0, 1, 0}});
    addChild(m, 0, makeSlot(1));
    finishModel(m);
    std::vector<uint8_t> image = test::imageOf(m);
    // Rewrite node 0 as a 36-byte SubTree: its tables stay where they are.
    std::size_t area = test::nodeAreaStart(image);
    // Word 4 is node 0's tag, set to the SubTree's 1.
    setWord(image, 4, 1);
    setWord(image, area, int32_t(Vft::SubTree));
    ScriptedUi ui;
    LodModel back;
    ASSERT_TRUE(parseLodImage(image, {}, ui, back));
    ASSERT_EQ(ui.messages().size(), 1u);
    EXPECT_EQ(ui.lastMessage().text, kOutOfPosition);
    // A SubTree at index 0 becomes a Root with tag 2, no script and no textures, with its vectors
    // kept; only the out-of-position warning is shown.
    EXPECT_EQ(back.nodes[0].kind(), NodeKind::Root);
    EXPECT_EQ(back.nodes[0].tag, 2);
    EXPECT_EQ(back.nodes[0].script, -1);
    EXPECT_TRUE(back.nodes[0].textures.empty());
    EXPECT_EQ(back.nodes[0].vectors, m.nodes[0].vectors);
    EXPECT_EQ(back.nodes[0].nxPtr, 1);
    EXPECT_EQ(back.nodes[0].label, "0.Root");
    // Saved as a Root with a Root's length.
    std::vector<uint8_t> saved = test::imageOf(back);
    EXPECT_EQ(wordAt(saved, 4), 2);
    // A Root record takes 48 bytes, so the Slot after it moves to offset 48.
    EXPECT_EQ(back.nodes[1].offset, 48);
}

TEST(LodParser, NodeCountOfZeroOrAboveMaxNodesIsRefused) {
    Sample s = sample();
    struct Case {
        int32_t count;
        int maxNodes;
        std::string text;
    };
    // The count -1 is expected in the message as 2147483647.
    const std::vector<Case> cases = {
        {0, 5000, "The node count 0 of this LOD is outside 1 to 5000."},
        {6, 5, "The node count 6 of this LOD is outside 1 to 5."},
        {-1, 5000, "The node count 2147483647 of this LOD is outside 1 to 5000."},
    };
    for (const auto& c : cases) {
        std::vector<uint8_t> image = s.image;
        // Word 0 is the node count; the model passed in already holds two nodes and must come back
        // empty.
        setWord(image, 0, c.count);
        ScriptedUi ui;
        LodModel m = test::chainModel(2);
        EXPECT_FALSE(parseLodImage(image, {c.maxNodes, 2000}, ui, m));
        EXPECT_TRUE(m.empty());
        ASSERT_EQ(ui.messages().size(), 1u);
        EXPECT_EQ(ui.lastMessage().text, c.text);
        EXPECT_EQ(ui.lastMessage().title, "LOD Error");
    }
}

TEST(LodParser, UnknownKindsAndInvalidPrimitiveTypesFailWithTheirMessages) {
    Sample s = sample();
    struct Case {
        int node;
        int byte;
        int32_t value;
        std::string text;
    };
    // LP side A at +16, side B right behind it (pType 2, 3 vertices: 44 bytes).
    const std::vector<Case> cases = {
        {4, 0, 0x465000, "Unknown Node type reached."},
        {3, 12, 27, "An error occurred reading a PT Primitive."},
        {4, 16, -3, "An error occurred reading a first LP Primitive."},
        {4, 16 + 44, 99, "An error occurred reading a LP Primitive."},
        {5, 12, 30, "An error occurred reading a CP Primitive."},
    };
    // Byte 0 of a node is its class tag, and each other value lands on a primitive's first word,
    // its type. The types 27, -3, 99 and 30 lie outside 0 to 26, and the message names the PT, the
    // LP's first side, its second side or the CP.
    for (const auto& c : cases) {
        std::vector<uint8_t> image = s.image;
        setWord(image, s.at(c.node, c.byte), c.value);
        ScriptedUi ui;
        LodModel m;
        EXPECT_FALSE(parseLodImage(image, {}, ui, m)) << c.text;
        EXPECT_TRUE(m.empty());
        ASSERT_EQ(ui.messages().size(), 1u);
        EXPECT_EQ(ui.lastMessage().text, c.text);
        EXPECT_EQ(ui.lastMessage().title, "LOD Error");
    }
}

TEST(LodParser, HostileOffsetsCountsAndLinksFailCleanly) {
    Sample s = sample();
    // Size of the node area in bytes, from which the out-of-range offsets are built.
    const int32_t size = int32_t(s.image.size() - s.area);
    auto offsetOf = [&](int node) { return s.model.nodes[node].offset; };
    struct Case {
        const char* name;
        int node;
        int byte;
        int32_t value;
        std::string text;
    };
    const std::string pastEnd = kMsgDataPastEnd;
    // Expected for a link equal to the node's own offset, to an earlier node's start, to a
    // position inside an earlier node, or to an earlier sibling, which would close a cycle.
    const std::string back = "A node link points back into a node already read.";
    const std::vector<Case> cases = {
        {"vector table outside", 0, 8, size - 4, pastEnd},
        {"negative table offset", 1, 24, -40, pastEnd},
        {"vector count too large", 1, 12, 0x10000000, pastEnd},
        {"negative count", 0, 12, -1, pastEnd},
        {"texture count", 0, 40, 1 << 30, pastEnd},
        {"primitive outside", 3, 8, size + 100, pastEnd},
        {"vertex count too large", 3, 16, 0x7fffffff, pastEnd},
        {"negative vertex count", 5, 16, -5, pastEnd},
        {"lit vertex count", 2, 40, 1 << 29, pastEnd},
        {"string header outside", 2, 8, size, pastEnd},
        {"child outside", 1, 32, size + 8, pastEnd},
        {"link to itself", 4, 4, offsetOf(4), back},
        {"link back to a node read", 5, 4, offsetOf(1), back},
        {"link into a node read", 5, 4, offsetOf(1) + 8, back},
        {"sibling cycle", 5, 4, offsetOf(3), back},
    };
    // Each case overwrites one word with an offset or count reaching past the data, or with a link
    // back into what was read.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<uint8_t> image = s.image;
        setWord(image, s.at(c.node, c.byte), c.value);
        ScriptedUi ui;
        LodModel m;
        EXPECT_FALSE(parseLodImage(image, {}, ui, m));
        EXPECT_TRUE(m.empty());
        ASSERT_EQ(ui.messages().size(), 1u);
        EXPECT_EQ(ui.lastMessage().text, c.text);
        EXPECT_EQ(ui.lastMessage().title, "LOD Error");
    }
}

TEST(LodParser, NodeCountsBeyondTheBytesOrTheNodesPresentAreRefused) {
    Sample s = sample();
    std::vector<uint8_t> image = s.image;
    // A count of 4000 asks for more tag words than the image holds.
    setWord(image, 0, 4000);
    ScriptedUi ui;
    LodModel m;
    EXPECT_FALSE(parseLodImage(image, {}, ui, m));
    EXPECT_EQ(ui.lastMessage().text, kMsgDataPastEnd);

    // A count one below or above the nodes present, with the node area where it was.
    image = s.image;
    // Dropping one tag word and lowering the count keeps the node area right after the tag table,
    // so six nodes are read against a count of five.
    image.erase(image.begin() + 4, image.begin() + 8);
    setWord(image, 0, wordAt(s.image, 0) - 1);
    ScriptedUi below;
    EXPECT_FALSE(parseLodImage(image, {}, below, m));
    EXPECT_EQ(below.lastMessage().text, "The LOD holds more nodes than its node count says.");

    image = s.image;
    // Inserting a tag word, 2, and raising the count to seven still leaves only six readable
    // nodes.
    image.insert(image.begin() + 4, {2, 0, 0, 0});
    setWord(image, 0, wordAt(s.image, 0) + 1);
    ScriptedUi above;
    EXPECT_FALSE(parseLodImage(image, {}, above, m));
    EXPECT_EQ(above.lastMessage().text, "The LOD holds fewer nodes than its node count says.");
    EXPECT_TRUE(m.empty());
}

TEST(LodParser, TruncatedImagesFailAtEveryLength) {
    Sample s = sample();
    // Every third prefix length, from the empty image up to one byte short of the whole.
    for (std::size_t len = 0; len < s.image.size(); len += 3) {
        std::vector<uint8_t> image(s.image.begin(), s.image.begin() + len);
        ScriptedUi ui;
        LodModel m;
        EXPECT_FALSE(parseLodImage(image, {}, ui, m)) << len;
        EXPECT_EQ(ui.lastMessage().title, "LOD Error");
    }
}

TEST(LodParser, LinksAtOrBeyondTheLimitAreNotFollowed) {
    Sample s = sample();
    // A link of 24000000 is not followed, so the LP gets no sibling and the CP, though present, is
    // never read.
    setWord(s.image, s.at(4, 4), 24000000); // the LP's sibling, the CP, is no longer reached
    std::vector<uint8_t> image = s.image;
    ScriptedUi ui;
    LodModel m;
    EXPECT_FALSE(parseLodImage(image, {}, ui, m));
    EXPECT_EQ(ui.lastMessage().text, "The LOD holds fewer nodes than its node count says.");

    // Without the CP's tag the image is consistent again.
    image.erase(image.begin() + 4 * 6, image.begin() + 4 * 7);
    setWord(image, 0, 5);
    ScriptedUi ui2;
    ASSERT_TRUE(parseLodImage(image, {}, ui2, m));
    EXPECT_TRUE(ui2.calls.empty());
    EXPECT_EQ(m.nodeCount(), 5);
    // The unfollowed link is stored as -1.
    EXPECT_EQ(m.nodes[4].chPtr, -1);
}

TEST(LodParser, ParsesFilesAndRefusesMissingOnes) {
    test::TempDir dir;
    Sample s = sample();
    test::writeBytes(dir / "a.lod", s.image);
    ScriptedUi ui;
    LodModel m;
    EXPECT_TRUE(parseLodFile(dir / "a.lod", {}, ui, m));
    EXPECT_EQ(m.nodeCount(), 6);
    // A missing file fails and clears the model filled by the previous call.
    EXPECT_FALSE(parseLodFile(dir / "none.lod", {}, ui, m));
    EXPECT_TRUE(m.empty());
}

TEST(NodeReader, BlockModeReadsTablesInPlace) {
    Sample s = sample();
    ByteWriter w;
    for (int i : {0, 4, 2}) {
        // Records for the Root, the LP and the LitString are written with links unchanged, each
        // followed by its own tables.
        writeNodeRecord(w, s.model.nodes[i], [](int index) { return index; });
        writeNodeTables(w, s.model.nodes[i]);
    }
    ByteReader r(w.buffer());
    ScriptedUi ui;
    NodeReadOptions block;
    block.mode = ReadMode::Block;
    for (int i : {0, 4, 2}) {
        NodeRecord n;
        // Block mode reads each record's tables from right after it, so the three reads consume
        // the buffer exactly.
        ASSERT_TRUE(readNode(r, block, ui, n));
        EXPECT_EQ(n.kind(), s.model.nodes[i].kind());
        EXPECT_EQ(n.vectors, s.model.nodes[i].vectors);
        EXPECT_EQ(n.prim.vertices, s.model.nodes[i].prim.vertices);
        EXPECT_EQ(n.sideB.color, s.model.nodes[i].sideB.color);
        EXPECT_EQ(n.litVertices, s.model.nodes[i].litVertices);
        EXPECT_EQ(n.chPtr, s.model.nodes[i].chPtr);
    }
    EXPECT_EQ(r.remaining(), 0u);
    EXPECT_TRUE(ui.calls.empty());
}

} // namespace
} // namespace ns
