/*
 * Tests a texture viewer that pages a parent's or a loaded model's texture list in sets of cells,
 * decodes the pictures of the shown set, selects cells, and replaces or exports the selected
 * texture. The ViewerDb fixture writes a header of 30 textures and three LODs. The tests then draw
 * onto a recording canvas, read the label strings and script the file answers. A source comes
 * first, from viewerSourceForParent or viewerSourceForModel, and is handed to a TextureViewer
 * together with the same workspace and scripted UI.
 */
#include "lodediting/TextureViewer.h"

// The recording canvas comes first: the texture fixture has an Rgb of its own in the test namespace.
#include "support/RecordingCanvas.h"

#include "database/TextureFixture.h"
#include "drawing/Pens.h"

#include <gtest/gtest.h>

namespace ns {
namespace {

using test::DrawCall;
using test::RecordingCanvas;
using test::ScriptedUi;
using test::TextureDb;

constexpr ns::Rgb kBackground{240, 240, 240};

// 30 textures of side 16 (texture 29 of side 32); LOD 0 lists 12 of them, LOD 1 lists 45 numbers.
struct ViewerDb : TextureDb {
    ViewerDb() : TextureDb(3, sides(), {{3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 29}, numbers(45), {}}) {
        // Parent 1 uses LOD 0 with 2 sets, parent 2 LOD 1 with 2 sets, parent 3 LOD 2 (no textures).
        std::vector<test::LodSpec> lods{
            {test::rootWithTextures({3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 29}), 0},
            {test::rootWithTextures(numbers(45)), 0},
            {test::rootWithTextures({}), 0}};
        // The second list gives each parent its LOD indices, starting at parent 0, which the tests
        // treat as no parent: parents 1 and 2 share LOD 0's slot list and read LODs 0 and 1, and
        // parent 3 reads LOD 2.
        writeDatabase(lods, {{0}, {0}, {1}, {2}});
        // Two sets split 12 textures into 6 per set, and 45 textures into 22 per set.
        ws.hdr.parents[1].textureSets = 2;
        ws.hdr.parents[2].textureSets = 2;
    }
    // Texture 29 is entry 11 of parent 1, which is the one entry whose size label reads 32.
    static std::vector<int> sides() {
        std::vector<int> s(30, 16);
        s[29] = 32;
        return s;
    }
    // Numbers wrap at 30, so for 45 entries entry 41 is texture 11.
    static std::vector<uint32_t> numbers(int n) {
        std::vector<uint32_t> v;
        for (int k = 0; k < n; ++k)
            v.push_back(uint32_t(k % 30));
        return v;
    }
    // A parent without a source fails the test without stopping it, and the viewer is then built
    // from a default source.
    TextureViewer viewer(long long parent) {
        std::optional<TextureViewerSource> s = viewerSourceForParent(ws, parent, "Sample", ui);
        EXPECT_TRUE(s.has_value());
        return TextureViewer(ws, ui, s.value_or(TextureViewerSource{}));
    }
    ScriptedUi ui;
};

// Integer midpoint of the cell: for example, left 10 and right 21 give 15.
Point centreOf(int cell) {
    const IntRect c = ViewerGeometry::cell(cell);
    return {(c.left + c.right) / 2, (c.top + c.bottom) / 2};
}

TEST(TextureViewerSources, ParentLod1AndTheLoadedModel) {
    ViewerDb db;
    std::optional<TextureViewerSource> s = viewerSourceForParent(db.ws, 1, "Sample", db.ui);
    ASSERT_TRUE(s);
    EXPECT_EQ(s->textures, (std::vector<int>{3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 29}));
    EXPECT_EQ(s->sets, 2);
    EXPECT_EQ(s->lodNumber, 0);
    // Parent 0, a parent not held, a LOD1 outside the directory: nothing.
    EXPECT_FALSE(viewerSourceForParent(db.ws, 0, "x", db.ui));
    EXPECT_FALSE(viewerSourceForParent(db.ws, 99, "x", db.ui));
    db.ws.hdr.parentData[3].lods[0].reference = LodRef::fromLodNumber(500);
    EXPECT_FALSE(viewerSourceForParent(db.ws, 3, "x", db.ui));
    db.ws.hdr.parentData[3].lods[0].reference = LodRef::fromLodNumber(2);
    // No textures: the viewer closes at once.
    std::optional<TextureViewerSource> none = viewerSourceForParent(db.ws, 3, "x", db.ui);
    ASSERT_TRUE(none);
    EXPECT_TRUE(TextureViewer(db.ws, db.ui, *none).empty());

    // A root with a -1 slot, loaded from a file rather than from a LOD.
    LodDocument doc;
    NodeRecord root;
    root.vft = vftOfKind(NodeKind::Root);
    root.textures = {7, -1, 3};
    doc.model.nodes.push_back(root);
    doc.source = LodSource::file("/tmp/x.lod");
    TextureViewerSource m = viewerSourceForModel(doc);
    EXPECT_EQ(m.name, "External Model");
    EXPECT_EQ(m.textures, (std::vector<int>{7, -1, 3}));
    EXPECT_EQ(m.sets, 1);
    TextureViewer v(db.ws, db.ui, m);
    EXPECT_EQ(v.labels().lod, "N/A");
    // Cell 1 holds the -1 entry.
    v.selectCell(1);
    EXPECT_EQ(v.labels().size, "0"); // -1 is no texture of the directory
    EXPECT_EQ(v.labels().palette, "N/A");
    // A LOD source takes its LOD number and the document's parent class as its name.
    doc.source = LodSource::lod(4);
    doc.parentClass = "Box";
    EXPECT_EQ(viewerSourceForModel(doc).lodNumber, 4);
    EXPECT_EQ(viewerSourceForModel(doc).name, "Box");
}

TEST(TextureViewer, TwelveTexturesInTwoSets) {
    ViewerDb db;
    // With 6 per set, set 1 shows entries 0 to 5, so 6 pictures are drawn.
    TextureViewer v = db.viewer(1);
    ViewerLabels l = v.labels();
    EXPECT_EQ(l.textures, "12");
    EXPECT_EQ(l.perSet, "6");
    EXPECT_EQ(l.setNumber, "1");
    EXPECT_EQ(l.setOf, "2");
    EXPECT_EQ(l.textId, "3");
    EXPECT_EQ(l.size, "16");
    EXPECT_EQ(l.palette, "0"); // texture 3 on palette 3 % 3

    RecordingCanvas c;
    v.draw(c, kBackground);
    EXPECT_EQ(c.ofKind(DrawCall::Kind::Picture).size(), 6u);

    // Moving to set 2 selects its first entry, 6, which is texture 9.
    v.next();
    l = v.labels();
    EXPECT_EQ(l.setNumber, "2");
    EXPECT_EQ(v.selected(), 6);
    EXPECT_EQ(l.textId, "9");
    // On the last set, next changes neither the set nor the selection.
    v.next(); // nothing further
    EXPECT_EQ(v.currentSet(), 1);
    EXPECT_EQ(v.selected(), 6);
    // A click on cell 5 of set 2 selects entry 11 (texture 29 of side 32).
    EXPECT_TRUE(v.release(centreOf(5)));
    EXPECT_EQ(v.selected(), 11);
    EXPECT_EQ(v.labels().size, "32");
    // Cells at and beyond perSet, and outside the inset frame, select nothing.
    EXPECT_FALSE(v.release(centreOf(6)));
    EXPECT_FALSE(v.release({2, 100}));
    EXPECT_FALSE(v.release({100, ViewerGeometry::frame().bottom - 2}));
    EXPECT_EQ(v.selected(), 11);
    // Previous keeps the cell: cell 5 of set 1 is entry 5.
    v.previous();
    EXPECT_EQ(v.selected(), 5);
    v.previous();
    EXPECT_EQ(v.currentSet(), 0);

    // The selected cell gets two frames of four lines.
    c.clear();
    v.draw(c, kBackground);
    EXPECT_EQ(c.linesIn(kRed).size(), 8u);
    const IntRect cell5 = ViewerGeometry::cell(5);
    // The outer frame lies on the cell's edge and stops one pixel short of its right side; the
    // inner frame is inset by one pixel.
    EXPECT_TRUE(c.hasLine({cell5.left, cell5.top}, {cell5.right - 1, cell5.top}));
    EXPECT_TRUE(c.hasLine({cell5.left + 1, cell5.top + 1}, {cell5.right - 2, cell5.top + 1}));
}

TEST(TextureViewer, SetsBelowOneOrNotANumberBecomeOneAndRefreshClamps) {
    ViewerDb db;
    TextureViewer v = db.viewer(1);
    struct Case {
        const char* text;
        int sets;
    };
    for (Case c :
         {Case{"0", 1}, Case{"-3", 1}, Case{"abc", 1}, Case{"", 1}, Case{"3", 3}, Case{"99999999999", 1}}) {
        v.readSets(c.text);
        EXPECT_EQ(v.sets(), c.sets) << c.text;
        EXPECT_EQ(v.labels().sets, std::to_string(c.sets)) << c.text;
    }
    // 4 sets give 3 per set; three calls to next reach set index 3, and cell 2 there is entry 9 +
    // 2 = 11.
    v.readSets("4");
    v.next();
    v.next();
    v.next();
    v.selectCell(2);
    EXPECT_EQ(v.currentSet(), 3);
    EXPECT_EQ(v.selected(), 11);
    // At 6 per set, entry 11 falls in set index 11 / 6 = 1, so the selection is kept and the set
    // follows it.
    v.refresh("2");
    EXPECT_EQ(v.currentSet(), 1);
    EXPECT_EQ(v.selected(), 11);
    EXPECT_EQ(v.labels().setNumber, "2");
}

TEST(TextureViewer, DecodesOncePerOpeningReplaceOrRefresh) {
    ViewerDb db;
    TextureViewer v = db.viewer(1);
    RecordingCanvas c;
    v.draw(c, kBackground);
    v.draw(c, kBackground);
    v.labels();
    // Two draws and a label read decode only the 6 pictures of the shown set, once; refresh drops
    // them, so the next draw decodes 6 again.
    EXPECT_EQ(v.decodes(), 6);
    v.refresh("2");
    v.draw(c, kBackground);
    EXPECT_EQ(v.decodes(), 12);
}

TEST(TextureViewer, UndecodableTextureFillsItsCellAndShowsSizeZero) {
    ViewerDb db;
    // Texture 10 is entry 7 because parent 1's list starts at texture 3.
    db.ws.hdr.textures[10].sideLength = 0;    // entry 7 of parent 1: set 2, cell 1
    db.ws.hdr.textures[4].compressedSize = 0; // entry 1: set 1, cell 1
    TextureViewer v = db.viewer(1);
    RecordingCanvas c;
    v.draw(c, kBackground);
    v.next();
    c.clear();
    v.draw(c, kBackground);
    const IntRect cell1 = ViewerGeometry::cell(1);
    bool filled = false;
    for (const DrawCall& call : c.ofKind(DrawCall::Kind::FillRect))
        filled = filled || (call.points.size() >= 1 && call.points[0] == Point{cell1.left, cell1.top});
    EXPECT_TRUE(filled);
    // Set 2 has 6 cells, and the undecodable one is filled instead of drawn.
    EXPECT_EQ(c.ofKind(DrawCall::Kind::Picture).size(), 5u);
    v.selectCell(1);
    EXPECT_EQ(v.labels().size, "0");
    EXPECT_EQ(v.picture(v.selected()), nullptr);
}

TEST(TextureViewer, MoreThanTwentyPerSetShowsTheFirstTwenty) {
    ViewerDb db;
    // Only 20 cells exist, so 2 of the 22 entries in a set are not drawn.
    TextureViewer v = db.viewer(2); // 45 textures, 2 sets: 22 per set
    EXPECT_EQ(v.perSet(), 22);
    RecordingCanvas c;
    v.draw(c, kBackground);
    EXPECT_EQ(c.ofKind(DrawCall::Kind::Picture).size(), 20u);
    v.next();
    EXPECT_EQ(v.selected(), 22);
    v.selectCell(19);
    // Set 2 starts at entry 22, so cell 19 is 22 + 19 = 41.
    EXPECT_EQ(v.selected(), 41);
    EXPECT_EQ(v.labels().textId, std::to_string(41 % 30));
}

TEST(TextureViewer, ReplaceTexturesZeroOneAndFive) {
    for (int number : {0, 1, 5}) {
        ViewerDb db;
        // Parent 1 now reads a single LOD listing textures 0, 1 and 5, so each number sits in
        // cells 0, 1 and 2.
        db.writeDatabase({{test::rootWithTextures({0, 1, 5}), 0}}, {{0}, {0}});
        TextureViewer v = db.viewer(1);
        v.selectCell(number == 0 ? 0 : number == 1 ? 1 : 2);
        const int before = v.decodes();
        RecordingCanvas c;
        v.draw(c, kBackground);
        test::BmpLayout layout;
        layout.width = layout.height = 32;
        // Same colour table as the fixture's palette 0.
        layout.colors = test::rgbTable(1); // palette 0 of the fixture
        db.ui.file(db.bitmap("new.bmp", layout));
        ASSERT_TRUE(v.replaceSelected()) << number;
        EXPECT_EQ(db.ui.lastMessage().text,
                  "The texture ID# " + std::to_string(number) + " has been replaced.");
        EXPECT_EQ(db.ws.hdr.textures[std::size_t(number)].sideLength, 32u);
        // The count stays 30, so the replacement overwrites the entry in place.
        EXPECT_EQ(db.ws.hdr.textureCount, 30u);
        // Decoded again after the replacement.
        EXPECT_EQ(v.labels().size, "32");
        // The count was taken before the first draw, so it must rise by the draw's decodes and
        // also by those made after the replacement.
        EXPECT_GT(v.decodes(), before + 3);
        // Every scripted answer has been consumed.
        db.ui.expectAllUsed();
    }
}

TEST(TextureViewer, ExportAsksTheFileOnly) {
    ViewerDb db;
    TextureViewer v = db.viewer(1);
    // A file answer only; no other prompt is scripted.
    db.ui.file((db.start / "out.bmp").string());
    EXPECT_TRUE(v.exportSelected());
    EXPECT_TRUE(std::filesystem::exists(db.start / "out.bmp"));
    EXPECT_EQ(db.ui.lastMessage().text, "Texture #3 saved to file " + (db.start / "out.bmp").string() + ".");
    db.ui.cancelFile();
    EXPECT_FALSE(v.exportSelected());
}

} // namespace
} // namespace ns
