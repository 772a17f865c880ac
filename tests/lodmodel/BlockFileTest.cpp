/*
 * Exercises block files, which carry a run of clipboard nodes to disk and back. Tests export with
 * exportBlock, read back with importBlock or the lower-level parseBlock, and compare bytes, node
 * fields and the messages a ScriptedUi records. The small three-node block gives fixed byte
 * offsets for corrupting single words, and the every-kind block covers all node kinds. twoSubTrees
 * gives an edit target where an imported block is pasted. Refused input must leave the destination
 * untouched with exactly one message; blockExportCommand and blockImportCommand add the file
 * dialog and the remembered Parts folder.
 */
#include "lodmodel/BlockFile.h"
#include "lodmodel/LodBuilder.h"
#include "lodmodel/LodWriter.h"
#include "lodmodel/NodeReader.h"
#include "lodmodel/TreeEdit.h"
#include "platform/SettingsStore.h"
#include "support/LodFixtures.h"
#include "support/TempDir.h"
#include "support/TreeFixtures.h"

#include <functional>
#include <gtest/gtest.h>
#include <set>

namespace ns {
namespace {

using namespace test;

// One SubTree with 3 vectors and 2 normals, then two PT nodes of pType 1 with 3 vertices each.
std::vector<NodeRecord> smallBlock() {
    NodeRecord s = makeSubTree(someVectors(3), {{0, 0, 1}, {0, 1, 0}});
    // s's nxPtr 1 links it to a, and a's chPtr 2 links it to b, indices counted within the block;
    // in the file they are block-relative, and an unset link reads -1, as the SubTree's chPtr
    // shows in the first test.
    s.nxPtr = 1;
    NodeRecord a = leaf(4, {0, 1, 2});
    a.chPtr = 2;
    NodeRecord b = leaf(5, {2, 1, 0});
    return {s, a, b};
}

// Wraps the nodes in an otherwise default clipboard, so holdsBlock keeps its default.
NodeClipboard clipboardOf(std::vector<NodeRecord> nodes) {
    NodeClipboard c;
    c.nodes = std::move(nodes);
    return c;
}

// A block with every kind of node: everything after the Root of the every-kind model, block selected.
NodeClipboard everyKindBlock() {
    // Selects from index 1, just after the Root, and copies that run into the editor's clipboard;
    // the EXPECT only records a failed selection, and the clipboard is returned either way.
    Editor ed(everyKindModel());
    EXPECT_TRUE(blockSelectCopy(ed.edit, 1));
    return ed.clipboard;
}

TEST(BlockFile, TheSmallBlockIs184BytesAndExportsWithItsMessage) {
    // 184 bytes: an 8-byte header with the magic word at 0 and the node count at 4, then the three
    // records; the refused-file cases below cut and overwrite this layout at fixed offsets.
    EXPECT_EQ(blockBytes(smallBlock()).size(), 184u);
    TempDir dir;
    ScriptedUi ui;
    NodeClipboard c = clipboardOf(smallBlock());
    ASSERT_TRUE(exportBlock(c, dir / "small.blk", ui));
    const auto bytes = readBytes(dir / "small.blk");
    ASSERT_EQ(bytes.size(), 184u);
    EXPECT_EQ(wordAt(bytes, 0), int32_t(kBlockMagic));
    EXPECT_EQ(wordAt(bytes, 4), 3);
    EXPECT_EQ(wordAt(bytes, 8 + 4), -1); // the SubTree's chPtr, block-relative
    EXPECT_EQ(wordAt(bytes, 8 + 32), 1); // its nxPtr
    UiCall m = ui.lastMessage();
    EXPECT_EQ(m.text, "3 Block Nodes have been exported from the Clipboard.");
    // The export reports under the same title the import uses.
    EXPECT_EQ(m.title, "Block Imported");
    EXPECT_EQ(m.icon, Icon::Information);
    // Exporting only reads the clipboard.
    EXPECT_EQ(c.count(), 3); // left as it was
}

TEST(BlockFile, ABlockOfEveryKindImportsAndExportsAgainByteForByte) {
    NodeClipboard original = everyKindBlock();
    std::set<NodeKind> kinds;
    for (const NodeRecord& n : original.nodes)
        kinds.insert(n.kind());
    // Counts distinct kinds, not nodes.
    ASSERT_GE(kinds.size(), 9u); // all but the Root and, below the Root, nothing missing
    TempDir dir;
    ScriptedUi ui;
    ASSERT_TRUE(exportBlock(original, dir / "every.blk", ui));
    NodeClipboard imported;
    // 2000 bounds the colours the reader keeps; ColoursOutsideTheHeadersTableReadAsZero shows a
    // colour past a smaller bound reading as 0.
    ASSERT_TRUE(importBlock(imported, dir / "every.blk", 2000, ui));
    EXPECT_TRUE(imported.holdsBlock);
    EXPECT_EQ(ui.lastMessage().text,
              std::to_string(original.count()) +
                  " Block Nodes have been imported into the Clipboard.\nSelect the node you wish to insert "
                  "this block below.");
    EXPECT_EQ(ui.lastMessage().title, "Block Imported");
    // Writing the imported nodes must reproduce the first file exactly, so no field changes on the
    // way in.
    ASSERT_TRUE(exportBlock(imported, dir / "again.blk", ui));
    EXPECT_EQ(readBytes(dir / "again.blk"), readBytes(dir / "every.blk"));
    ASSERT_EQ(imported.count(), original.count());
    for (int k = 0; k < original.count(); ++k) {
        EXPECT_EQ(imported.nodes[k].kind(), original.nodes[k].kind()) << k;
        EXPECT_EQ(imported.nodes[k].states, original.nodes[k].states) << k;
        EXPECT_EQ(imported.nodes[k].prim, original.nodes[k].prim) << k;
        EXPECT_EQ(imported.nodes[k].sideB, original.nodes[k].sideB) << k;
        EXPECT_EQ(imported.nodes[k].litVertices, original.nodes[k].litVertices) << k;
    }
}

// R(S(p1 p2) S(p4 p5) p3), and a second LOD R(p9) with enough vectors.
LodModel twoSubTrees() {
    // Each SubTree has 8 vectors of its own against the Root's 4, so p4's vertex 7 and p5's vertex
    // 6 are valid only through their SubTree's table.
    LodModel m = newLodModel(someVectors(4));
    int a = addChild(m, 0, makeSubTree(someVectors(8)));
    addChild(m, a, leaf(1));
    addChild(m, a, leaf(2));
    int b = addSibling(m, a, makeSubTree(someVectors(8)));
    addSibling(m, b, leaf(3));
    addChild(m, b, leaf(4, {0, 7}));
    addChild(m, b, leaf(5, {6, 1}));
    finishModel(m);
    return m;
}

TEST(BlockFile, ABlockFromOneLodPastedIntoAnotherRebuildsTheSameBranch) {
    TempDir dir;
    Editor from(twoSubTrees());
    ASSERT_TRUE(blockSelectCopy(from.edit, 2)); // S(p4 p5) p3
    ASSERT_TRUE(exportBlock(from.clipboard, dir / "branch.blk", from.ui));

    // The target Root has only two vectors, so the pasted leaves can resolve vertices 6 and 7 only
    // through the SubTree that comes with them.
    LodModel target = newLodModel(someVectors(2));
    addChild(target, 0, leaf(9));
    finishModel(target);
    Editor to(std::move(target));
    ASSERT_TRUE(importBlock(to.clipboard, dir / "branch.blk", 2000, to.ui));
    // Queues a No for a removal question, should the paste ask one.
    to.ui.removeSubtree(CheckAnswer::No);
    // named finds a node by its leaf number; the block goes below p9. The branch must keep its
    // shape, p5's vertex list and its table owner's 8 vectors, and expectSound is given the 6
    // nodes the picture shows.
    ASSERT_EQ(pasteBlock(to.edit, named(to.model, 9)), kEditDone);
    EXPECT_EQ(picture(to.model), "R(p9 S(p4 p5) p3)");
    const NodeRecord& p5 = to.model.nodes[std::size_t(named(to.model, 5))];
    EXPECT_EQ(p5.prim.vertices, (std::vector<int32_t>{6, 1}));
    EXPECT_EQ(to.model.nodes[std::size_t(p5.tableOwner)].vectors, someVectors(8));
    expectSound(to.model, 6);
}

TEST(BlockFile, ImportedBlocksGoThroughThePasteChecks) {
    // Links that reach an entry twice, and a vertex number beyond the table the entry will use.
    std::vector<NodeRecord> twice = smallBlock();
    // a's chPtr now points back at index 1, so a is reached both from s's nxPtr and through its
    // own link.
    twice[1].chPtr = 1;
    std::vector<NodeRecord> outside = smallBlock();
    // Vertex 3 lies past the SubTree's three vectors, numbered 0 to 2.
    outside[2].prim.vertices = {0, 1, 3};
    for (const auto& nodes : {twice, outside}) {
        TempDir dir;
        ScriptedUi writer;
        ASSERT_TRUE(exportBlock(clipboardOf(nodes), dir / "bad.blk", writer));
        Editor ed(twoSubTrees());
        // Import accepts both blocks. Only the paste checks them, and it must return kEditNothing,
        // leave the picture unchanged, report a Paste Block Error and keep all three nodes.
        ASSERT_TRUE(importBlock(ed.clipboard, dir / "bad.blk", 2000, ed.ui)); // the import takes them
        const std::string before = picture(ed.model);
        // Clears earlier calls so lastMessage can only come from the paste.
        ed.ui.calls.clear();
        ed.ui.removeSubtree(CheckAnswer::No);
        EXPECT_EQ(pasteBlock(ed.edit, 0), kEditNothing);
        EXPECT_EQ(picture(ed.model), before);
        EXPECT_EQ(ed.ui.lastMessage().title, "Paste Block Error");
        EXPECT_EQ(ed.clipboard.count(), 3);
    }
}

// One corrupt-file case: the bytes are built when the case runs, and the exact text and title the
// import must show are given with them.
struct RefusedFile {
    const char* name;
    std::function<std::vector<uint8_t>()> bytes;
    const char* text;
    const char* title;
};

// The small block's bytes with the 32-bit word at byte offset at replaced by v.
std::vector<uint8_t> withWord(std::size_t at, int32_t v) {
    auto bytes = blockBytes(smallBlock());
    setWord(bytes, at, v);
    return bytes;
}

// The small block's bytes cut to their first n.
std::vector<uint8_t> firstBytes(std::size_t n) {
    auto bytes = blockBytes(smallBlock());
    bytes.resize(n);
    return bytes;
}

TEST(BlockFile, RefusedFilesLeaveTheClipboardAsItWas) {
    const std::string notABlock = "This file does not appear to be a NS Block file.";
    const std::string shortBlock = "The block file ends before its last node; the Clipboard was not changed.";
    // Counts 0, -1 and 3001 and a wrong magic are not block files, while 3000 nodes are accepted
    // in a later test. A file cut after the header, or a vector count far past the bytes left,
    // ends early. Offset 144 is both the cut for the last entry and the word the unknown-tag case
    // overwrites, so the last 40-byte record runs from 144 to 183. 8 + 12 is read as the SubTree's
    // vector count and 8 + 96 + 12 as the first PT's pType.
    const RefusedFile cases[] = {
        {"count 3001", [] { return withWord(4, 3001); }, notABlock.c_str(), "File Error"},
        {"count 0 (an empty clipboard's file)", [] { return blockBytes({}); }, notABlock.c_str(),
         "File Error"},
        {"count -1", [] { return withWord(4, -1); }, notABlock.c_str(), "File Error"},
        {"wrong magic", [] { return withWord(0, 0x3F5E4D3D); }, notABlock.c_str(), "File Error"},
        {"four bytes", [] { return firstBytes(4); }, notABlock.c_str(), "File Error"},
        {"ends in the first record", [] { return firstBytes(20); }, shortBlock.c_str(), "File Error"},
        {"ends in the vectors", [] { return firstBytes(8 + 36 + 20); }, shortBlock.c_str(), "File Error"},
        {"ends before the last entry", [] { return firstBytes(144); }, shortBlock.c_str(), "File Error"},
        {"ends one byte early", [] { return firstBytes(183); }, shortBlock.c_str(), "File Error"},
        {"a huge vector count", [] { return withWord(8 + 12, 0x7fffffff); }, shortBlock.c_str(),
         "File Error"},
        {"unknown class tag", [] { return withWord(8 + 96 + 40, 0x12345678); }, kMsgUnknownNode, "LOD Error"},
        {"bad pType", [] { return withWord(8 + 96 + 12, 31); }, "An error occurred reading a PT Primitive.",
         "LOD Error"},
    };
    for (const RefusedFile& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        writeBytes(dir / "bad.blk", c.bytes());
        ScriptedUi ui;
        // The destination starts as one leaf of colour 1, so any partial write would show as a
        // changed count or colour.
        NodeClipboard clip = clipboardOf({leaf(1)});
        EXPECT_FALSE(importBlock(clip, dir / "bad.blk", 2000, ui));
        EXPECT_EQ(ui.lastMessage().text, c.text);
        EXPECT_EQ(ui.lastMessage().title, c.title);
        EXPECT_EQ(ui.lastMessage().icon, Icon::Error);
        // One message only: a refusal must not also trigger a later stage's message.
        EXPECT_EQ(ui.messages().size(), 1u);
        ASSERT_EQ(clip.count(), 1);
        EXPECT_EQ(clip.nodes[0].prim.color, 1);
        EXPECT_FALSE(clip.holdsBlock);
    }
    ScriptedUi ui;
    NodeClipboard clip = clipboardOf({leaf(1)});
    TempDir dir;
    // A missing file is refused with its path in the message and the clipboard kept.
    EXPECT_FALSE(importBlock(clip, dir / "missing.blk", 2000, ui));
    EXPECT_EQ(ui.lastMessage().text, "The file " + (dir / "missing.blk").string() + " could not be opened.");
    EXPECT_EQ(ui.lastMessage().title, "File Error");
    EXPECT_EQ(clip.count(), 1);
}

TEST(BlockFile, EveryBitFlipIsReadOrRefusedWithOneMessage) {
    const auto good = blockBytes(everyKindBlock().nodes);
    // Flips every seventh bit, one at a time, about a seventh of all bits; for example, bit 10
    // flips bit 2 of byte 1.
    for (std::size_t bit = 0; bit < good.size() * 8; bit += 7) {
        auto bytes = good;
        bytes[bit / 8] ^= uint8_t(1u << (bit % 8));
        ScriptedUi ui;
        std::vector<NodeRecord> nodes{leaf(1)};
        // nodes starts as one leaf so a refused parse can be seen to leave it alone.
        const bool read = parseBlock(bytes, 2000, ui, nodes);
        if (read) {
            // What was read writes back to bytes that read the same.
            EXPECT_TRUE(ui.messages().empty()) << bit;
            // Reading and writing again must give the same bytes as the first write, so any
            // flipped value that reads also survives a round trip.
            std::vector<NodeRecord> again;
            ASSERT_TRUE(parseBlock(blockBytes(nodes), 2000, ui, again)) << bit;
            EXPECT_EQ(blockBytes(again), blockBytes(nodes)) << bit;
        } else {
            EXPECT_EQ(ui.messages().size(), 1u) << bit;
            ASSERT_EQ(nodes.size(), 1u) << bit;
            EXPECT_EQ(nodes[0].prim.color, 1) << bit;
        }
    }
}

TEST(BlockFile, ColoursOutsideTheHeadersTableReadAsZero) {
    std::vector<NodeRecord> nodes = smallBlock();
    // Colour 250 is kept under a bound of 2000 and read as 0 under a bound of 200.
    nodes[1].prim.color = 250;
    ScriptedUi ui;
    std::vector<NodeRecord> read;
    ASSERT_TRUE(parseBlock(blockBytes(nodes), 200, ui, read));
    EXPECT_EQ(read[1].prim.color, 0);
    ASSERT_TRUE(parseBlock(blockBytes(nodes), 2000, ui, read));
    EXPECT_EQ(read[1].prim.color, 250);
}

TEST(BlockFile, ClipboardsNoFileCanHoldAreRefusedBeforeTheDialog) {
    MemorySettingsStore store;
    // Clipboards of 0 and 3001 nodes are refused with a warning before any file dialog opens; 3000
    // nodes then export and import whole.
    for (int count : {0, 3001}) {
        SCOPED_TRACE(count);
        NodeClipboard c;
        c.nodes.assign(std::size_t(count), leaf(1));
        ScriptedUi ui;
        EXPECT_FALSE(blockExportCommand(c, store, "/tmp", ui));
        EXPECT_TRUE(ui.ofKind(UiCall::Kind::ChooseFile).empty());
        EXPECT_EQ(ui.lastMessage().title, "Block Export Error");
        EXPECT_EQ(ui.lastMessage().icon, Icon::Warning);
    }
    NodeClipboard full;
    full.nodes.assign(3000, leaf(1));
    TempDir dir;
    ScriptedUi ui;
    ASSERT_TRUE(exportBlock(full, dir / "full.blk", ui));
    NodeClipboard back;
    EXPECT_TRUE(importBlock(back, dir / "full.blk", 2000, ui));
    EXPECT_EQ(back.count(), 3000);
}

TEST(BlockFile, TheDialogsRememberPartsAndAddTheExtensionOnlyToAPathWithoutADot) {
    TempDir dir;
    std::filesystem::create_directory(dir / "Models.Old");
    const std::string plain = (dir / "wheel").string();
    const std::string dotted = (dir / "Models.Old" / "wheel").string();
    // plain must have no dot anywhere. A dot anywhere in the path keeps the extension off: dotted
    // gets no .blk although wheel itself has no dot.
    ASSERT_EQ(plain.find('.'), std::string::npos) << "the temporary folder has a dot in its path";
    MemorySettingsStore store;
    NodeClipboard c = clipboardOf(smallBlock());
    struct Case {
        std::string chosen, written;
    } cases[] = {{plain, plain + ".blk"}, {dotted, dotted}};
    for (const Case& k : cases) {
        ScriptedUi ui;
        ui.file(k.chosen);
        ASSERT_TRUE(blockExportCommand(c, store, dir.folder(), ui));
        EXPECT_EQ(readBytes(k.written).size(), 184u);
        const UiCall d = ui.ofKind(UiCall::Kind::ChooseFile).at(0);
        EXPECT_EQ(d.file.title, "Save Block AS");
        EXPECT_EQ(d.file.mode, FileRequest::Mode::Save);
        EXPECT_EQ(d.file.presetName, "*.blk");
        EXPECT_EQ(d.file.filters,
                  (std::vector<std::pair<std::string, std::string>>{{"Block File", "*.blk"}}));
    }
    // The Paths/Parts setting now holds the folder of the last saved file with a trailing slash,
    // and the import dialog below opens there.
    EXPECT_EQ(store.read("Paths", "Parts").value_or(""), (dir / "Models.Old").string() + "/");

    // Import: cancel is silent, a failed dialog names its code.
    NodeClipboard in;
    // Scripts a cancelled dialog: false is returned with no message.
    ScriptedUi cancel;
    cancel.cancelFile();
    EXPECT_FALSE(blockImportCommand(in, store, dir.folder(), 2000, cancel));
    EXPECT_TRUE(cancel.messages().empty());
    EXPECT_EQ(cancel.ofKind(UiCall::Kind::ChooseFile).at(0).file.title, "Open Import Block");
    EXPECT_EQ(cancel.ofKind(UiCall::Kind::ChooseFile).at(0).file.initialFolder,
              (dir / "Models.Old").string() + "/");
    ScriptedUi failed;
    // A dialog that failed with code 12, reported to the user as "File open error# 12".
    failed.files.push_back(FileChoice{false, {}, 12});
    EXPECT_FALSE(blockImportCommand(in, store, dir.folder(), 2000, failed));
    EXPECT_EQ(failed.lastMessage().text, "File open error# 12");
    EXPECT_EQ(failed.lastMessage().title, "Error");
    ScriptedUi chosen;
    chosen.file(plain + ".blk");
    // Imports the small block written by the first export case.
    EXPECT_TRUE(blockImportCommand(in, store, dir.folder(), 2000, chosen));
    EXPECT_EQ(in.count(), 3);
}

} // namespace
} // namespace ns
