/*
 * Tests the text listings of a LOD model, all with CRLF line ends: a comma-separated node tree
 * written to OutputTree.txt in a given folder, and the vector, normal and texture tables. The
 * node-tree model is parsed back from its own image so its nodes carry the offsets they were read
 * from, while an editor-made node marked with offset -1 lists offset 0. The command test checks
 * the file dialog, the .txt default extension and the remembered work folder. A missing folder
 * checks the error that names the file.
 */
#include "lodmodel/TableListing.h"
#include "lodmodel/LodBuilder.h"
#include "lodmodel/LodParser.h"
#include "support/LodFixtures.h"
#include "support/ScriptedUi.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

namespace ns {
namespace {

using namespace test;

std::string textOf(const std::filesystem::path& file) {
    auto bytes = readBytes(file);
    return {bytes.begin(), bytes.end()};
}

// A Root with one PT, as read from its image (so the nodes carry the offsets they were read from).
LodModel rootAndPt() {
    LodModel m = newLodModel({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}});
    addChild(m, 0, makePrimitiveNode(NodeKind::PT, makePrimitive(1, {0, 1, 2})));
    finishModel(m);
    // Parsing the built image gives the PT a nonzero offset, which the listing prints.
    LodModel read;
    ScriptedUi ui;
    EXPECT_TRUE(parseLodImage(imageOf(m), ParseLimits{}, ui, read));
    return read;
}

TEST(TableListing, TheNodeTreeOfARootAndAPt) {
    LodModel m = rootAndPt();
    ASSERT_EQ(m.nodes[1].label, "1.PT");
    // Each row holds index, label, type, offset, vectors, normals and pointer: the Root lists type
    // 2 and pointer 0, the PT type 7, its read offset and pointer 1.
    const std::string expected = "Node,Name,Type,Offset,Vectors,Normals,Pointer\r\n"
                                 "0, " +
                                 m.nodes[0].label + ", 2, 0, 0, 0, 0\r\n" + "1, 1.PT, 7, " +
                                 std::to_string(m.nodes[1].offset) + ", 0, 0, 1\r\n";
    EXPECT_GT(m.nodes[1].offset, 0);
    EXPECT_EQ(nodeTreeListing(m), expected);

    // A node the editor made has no offset it was read from.
    LodModel made = newLodModel();
    addChild(made, 0, makeSlot(3));
    finishModel(made);
    // An offset of -1 marks a node not read from a file, and the listing prints 0 for it.
    made.nodes[1].offset = -1;
    const std::string listing = nodeTreeListing(made);
    const std::string last = "\r\n1, " + made.nodes[1].label + ", 3, 0, 0, 0, 1\r\n";
    // Only the tail is compared; std::min keeps the substr start in range if the listing is
    // shorter than the expected row.
    EXPECT_EQ(listing.substr(listing.size() - std::min(listing.size(), last.size())), last);

    TempDir dir;
    ScriptedUi ui;
    ASSERT_TRUE(outputNodeTree(m, dir.folder(), ui));
    EXPECT_EQ(textOf(dir / "OutputTree.txt"), expected);
    // Success makes exactly two UI calls: a beep, then an Information message naming the written
    // file.
    ASSERT_EQ(ui.calls.size(), 2u);
    EXPECT_EQ(ui.calls[0].kind, UiCall::Kind::Beep);
    EXPECT_EQ(ui.lastMessage().text, "NodeTree located in " + (dir / "OutputTree.txt").string());
    EXPECT_EQ(ui.lastMessage().title, "Node Tree Written");
    EXPECT_EQ(ui.lastMessage().icon, Icon::Information);
}

TEST(TableListing, TheVectorAndNormalListings) {
    const VectorTable table{{1, 2, 3}, {-0.5f, 0, 4.25f}};
    // Values print with six decimals; an empty table still gets its count line and column header.
    EXPECT_EQ(tableListing(ListingKind::Vectors, table),
              "Vectors: 2\r\n#,X,Y,Z\r\n0,1.000000,2.000000,3.000000\r\n1,-0.500000,0.000000,4.250000\r\n");
    EXPECT_EQ(tableListing(ListingKind::Normals, {{0, 0, -1}}),
              "Normals: 1\r\n#,X,Y,Z\r\n0,0.000000,0.000000,-1.000000\r\n");
    EXPECT_EQ(tableListing(ListingKind::Normals, {}), "Normals: 0\r\n#,X,Y,Z\r\n");
    EXPECT_EQ(textureListing({7, 12}), "Textures: 2\r\n#,Texture\r\n0,7\r\n1,12\r\n");
}

TEST(TableListing, TheOutputTextButtonAsksForTheFileInTheWorkFolder) {
    TempDir dir;
    MemorySettingsStore store;
    const VectorTable table{{1, 2, 3}};
    struct Case {
        ListingKind kind;
        const char* title;
        std::string chosen, written;
    } cases[] = {
        {ListingKind::Vectors, "Vectors Text File", (dir / "vectors").string(),
         (dir / "vectors.txt").string()},
        {ListingKind::Normals, "Normals Text File", (dir / "normals.csv").string(),
         (dir / "normals.csv").string()},
    };
    for (const Case& c : cases) {
        ScriptedUi ui;
        ui.file(c.chosen);
        ASSERT_TRUE(tableListingCommand(c.kind, table, store, dir.folder(), ui));
        EXPECT_TRUE(ui.messages().empty());
        EXPECT_EQ(textOf(c.written), tableListing(c.kind, table));
        const UiCall d = ui.ofKind(UiCall::Kind::ChooseFile).at(0);
        EXPECT_EQ(d.file.title, c.title);
        EXPECT_EQ(d.file.presetName, "*.*");
        EXPECT_EQ(d.file.filters,
                  (std::vector<std::pair<std::string, std::string>>{{"Export File", "*.txt"}}));
    }
    // The listing command stores its folder under Paths/WorkFolder.
    EXPECT_EQ(store.read("Paths", "WorkFolder").value_or(""), dir.folder());
}

TEST(TableListing, AFileThatCannotBeWrittenIsNamed) {
    TempDir dir;
    const auto missing = dir / "no-such-folder";
    ScriptedUi ui;
    EXPECT_FALSE(outputNodeTree(rootAndPt(), missing.string(), ui));
    EXPECT_EQ(ui.lastMessage().text,
              "The file " + (missing / "OutputTree.txt").string() + " could not be written.");
    EXPECT_EQ(ui.lastMessage().title, "File Error");
    // A failed write gets no beep, only the File Error message.
    EXPECT_TRUE(ui.ofKind(UiCall::Kind::Beep).empty());
    EXPECT_FALSE(writeTableListing(ListingKind::Vectors, {}, missing / "v.txt", ui));
    EXPECT_EQ(ui.lastMessage().text, "The file " + (missing / "v.txt").string() + " could not be written.");
}

} // namespace
} // namespace ns
