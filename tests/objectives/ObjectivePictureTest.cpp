// The objective picture on a recording canvas, driven through the window's rules: list operations,
// marks, limits, pens by list type, tiles, scale, labels and the area search.
#include "objectives/ObjectivePicture.h"
#include "objectives/ObjectiveLists.h"
#include "objectives/ObjectiveView.h"

#include "lodmodel/LodBuilder.h"
#include "platform/FileSystem.h"
#include "platform/SettingsStore.h"
#include "support/RecordingCanvas.h"
#include "support/ScriptedUi.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <functional>

namespace ns::test {
namespace {

using List = ObjectiveLists::List;
using Op = ObjectiveView::ListOp;

// Every feature's model: one line 10 ft along x from its origin.
std::shared_ptr<const LodModel> stick() {
    // Built once, on the first call, by the immediately invoked lambda inside a function-local
    // static. Every feature made by feature() therefore shares this one model, and its
    // construction runs a single time even across test cases.
    static const auto model = [] {
        LodModel m = newLodModel({{0, 0, 0}, {10, 0, 0}});
        // The only child is a primitive over vertices 0 and 1. It draws the 10-ft line that
        // featureDrawnAt looks for.
        addChild(m, 0, makePrimitiveNode(NodeKind::PT, makePrimitive(1, {0, 1})));
        finishModel(m);
        return std::make_shared<const LodModel>(std::move(m));
    }();
    return model;
}

// Builds feature k with model-table index k and a one-letter name. The letter in fcdRecord byte 8
// is what the feature list lines show: A for 0, B for 1 and so on.
FeatureEntry feature(int k, float x, float y) {
    FeatureEntry f;
    f.fed.ctIndex = uint16_t(k);
    f.fed.x = x;
    f.fed.y = y;
    f.fed.heading = 90; // no turn
    f.fcdRecord[8] = uint8_t('A' + k);
    f.model = stick();
    return f;
}

// Feature k at (−100 + 40k, 20k): m = 100, so a 250-pixel area shows 1 pixel per foot and feature k
// starts at screen (−100 + 40k, −20k).
Point featureStart(int k) {
    // Worked example: k = 2 stands at (−20, 40) in objective feet and starts at screen (−20, −40),
    // because the picture flips Y.
    return {-100 + 40 * k, -20 * k};
}

// Wires one objective, its list selections and its edit memory into a view over a 250-by-250 area,
// and records what drawObjective paints. Each test builds its own, so no state carries over
// between tests.
struct Window {
    // The default of six features is the count featuresDrawn scans. Window(0) gives an empty
    // objective that the test fills itself.
    explicit Window(int features = 6) {
        s.source.kind = ObjectiveSource::Kind::Data;
        s.ocdNumber = 7;
        for (int k = 0; k < features; ++k)
            s.features.push_back(feature(k, float(-100 + 40 * k), float(20 * k)));
        view.open({0, 0, 250, 250});
        view.setMarkers(false);
    }
    // Appends a header of the given list type and points, then refreshes the view so its lists
    // include it. The returned reference points into s.headers and may be invalidated by the next
    // push_back, so callers use it at once, as the list cases do when they set feature slots.
    PointHeader& header(int listType, std::vector<PdRecord> points) {
        PointHeader h;
        h.phd.listType = uint8_t(listType);
        h.points = std::move(points);
        s.headers.push_back(h);
        view.refresh();
        return s.headers.back();
    }
    // Clears the recording before drawing, so canvas queries see only this frame. The scene is
    // taken from the view on each call, so toggles and selections made since the last draw take
    // effect.
    ObjectivePictureResult draw() {
        canvas.clear();
        return drawObjective(canvas, view.area(), view.scene({}));
    }
    // At 1 pixel per foot the 10-ft stick is a 10-pixel horizontal line from the feature's start,
    // so finding that line marks the feature as drawn.
    bool featureDrawnAt(Point p) const { return canvas.hasLine(p, {p.x + 10, p.y}); }
    // Checks only the six starting positions of a default Window, by the index k of the original
    // layout. After a delete or a move, features keep their coordinates, so the result names where
    // features stand, not their new list indices.
    std::vector<int> featuresDrawn() const {
        std::vector<int> drawn;
        for (int k = 0; k < 6; ++k)
            if (featureDrawnAt(featureStart(k))) drawn.push_back(k);
        return drawn;
    }

    // Declaration order matters: members are constructed in this order, so s, l and memory exist
    // before view is built from them, and store exists before db.
    ObjectiveState s;
    ObjectiveLists l;
    ObjectiveEditMemory memory;
    ObjectiveView view{s, l, memory};
    RecordingCanvas canvas;
    ScriptedUi ui;
    MemorySettingsStore store;
    ObjectDatabase db{store};
};

// Copies header h's six feature slots. A value of 255 marks an empty slot, as the delete case
// shows.
std::array<uint8_t, 6> slotsOf(const ObjectiveState& s, int h = 0) {
    return s.headers[std::size_t(h)].phd.features;
}

// ---- List operations seen in the lists and the picture ----

struct ListCase {
    const char* name;
    std::function<void(Window&)> check;
};

// Each case runs on a fresh default Window with six features. It checks the list text, the
// selection, the changed flag and the picture after one list operation.
const ListCase kListCases[] = {
    {"delete feature 3 of 6",
     [](Window& w) {
         // Header slots name features by index. Deleting feature 3 empties the slots holding 3,
         // lowers 4 and 5 by one and leaves 2 alone, giving {255, 3, 4, 255, 2, 255}.
         w.header(1, {{0, 0, 0, 0}}).phd.features = {3, 4, 5, 255, 2, 3};
         w.view.select(List::Features, 3);
         ASSERT_TRUE(w.view.listOp(Op::Delete, w.ui));
         EXPECT_EQ(slotsOf(w.s), (std::array<uint8_t, 6>{255, 3, 4, 255, 2, 255}));
         // Each line shows the index, the name, then every slot that refers to the feature as
         // header,slot, with the slot counted from 1. C is in slot 4 of header 0, shown as 0,5.
         EXPECT_EQ(w.view.featureLines(), (std::vector<std::string>{"0)   A", "1)   B", "2)   C-0,5 ",
                                                                    "3)   E-0,2 ", "4)   F-0,3 "}));
         EXPECT_EQ(w.l.feature, 2); // the previous item
         EXPECT_TRUE(w.s.changed);
         w.draw();
         // Feature 3 is gone from the picture. The others keep their coordinates, so they are
         // found at their original starting points.
         EXPECT_EQ(w.featuresDrawn(), (std::vector<int>{0, 1, 2, 4, 5}));
         // A number beyond the list beeps and changes nothing.
         w.l.feature = 9;
         EXPECT_FALSE(w.view.listOp(Op::Delete, w.ui) && w.s.features.size() != 5);
         EXPECT_EQ(w.s.features.size(), 5u);
     }},
    {"move feature 2 down",
     [](Window& w) {
         // Features 2 and 3 trade places, so every slot value 2 becomes 3 and every 3 becomes 2:
         // {2, 3, 255, 1, 2, 3} turns into {3, 2, 255, 1, 3, 2}. The 1 and the empty slot are
         // untouched.
         w.header(1, {{0, 0, 0, 0}}).phd.features = {2, 3, 255, 1, 2, 3};
         w.view.select(List::Features, 2);
         ASSERT_TRUE(w.view.listOp(Op::MoveDown, w.ui));
         EXPECT_EQ(slotsOf(w.s), (std::array<uint8_t, 6>{3, 2, 255, 1, 3, 2}));
         std::vector<std::string> lines = w.view.featureLines();
         // D now sits at index 2 and owns the old slots of 3 (slots 2 and 6, counted from 1),
         // while C at index 3 keeps slots 1 and 5.
         EXPECT_EQ(lines[2], "2)   D-0,2 -0,6 ");
         EXPECT_EQ(lines[3], "3)   C-0,1 -0,5 ");
         EXPECT_EQ(w.l.feature, 3); // follows the moved feature
         // Isolated, the picture shows the moved feature alone, still where it stands.
         w.view.toggle(ObjectiveToggle::Isolate);
         w.draw();
         EXPECT_EQ(w.featuresDrawn(), (std::vector<int>{2}));
     }},
    {"a single point is marked first and last: 768",
     [](Window& w) {
         // An empty header of list type 4. Add on the active point list appends to the selected
         // header 0.
         w.header(4, {});
         w.view.activate(List::Headers);
         w.view.select(List::Headers, 0);
         w.view.activate(List::Points);
         // A chooser that returns nullopt does not stop a point from being added to the point
         // list.
         ASSERT_TRUE(w.view.add(w.db, w.ui, [] { return std::nullopt; }));
         ASSERT_EQ(w.s.headers[0].points.size(), 1u);
         // 256 marks the first point and 512 the last, as the second Add shows, so a lone point
         // carries both: 256 + 512 = 768.
         EXPECT_EQ(w.s.headers[0].points[0].type, 768);
         // The line reads point index, then the type's low bits (here 0, listed as No Pt).
         EXPECT_EQ(w.view.pointLines(), (std::vector<std::string>{"0) 0)No Pt"}));
         // A second point moves the last mark to it.
         ASSERT_TRUE(w.view.add(w.db, w.ui, [] { return std::nullopt; }));
         EXPECT_EQ(w.s.headers[0].points[0].type, 256);
         EXPECT_EQ(w.s.headers[0].points[1].type, 512);
         // Marked points are circles even when their low bits say runway.
         w.s.headers[0].points = {{5, 5, 1 + 768, 0}};
         // Refreshed because the points were replaced directly in the state rather than through
         // the view.
         w.view.refresh();
         w.draw();
         EXPECT_EQ(w.canvas.circlesIn(kRed).size(), 1u); // the selected point
     }},
    {"the 255 limits refuse Add and Paste",
     [](Window& w) {
         // Fills the feature list to the 255 limit with copies of feature 0. The view is refreshed
         // so it sees the new count.
         while (w.s.features.size() < 255)
             w.s.features.push_back(feature(0, 0, 0));
         w.view.refresh();
         bool asked = false;
         // The limit is checked before the chooser callback would be asked for a feature, so asked
         // stays false.
         EXPECT_FALSE(w.view.add(w.db, w.ui, [&] {
             asked = true;
             return std::optional<int>(1);
         }));
         EXPECT_FALSE(asked);
         EXPECT_EQ(w.ui.lastMessage().text,
                   "Features limited reached. Only 255 Features (FED) per Objective.");
         EXPECT_EQ(w.ui.lastMessage().title, "Feature Limit Reached");
         // Copy still works at the limit and puts one feature on the clipboard, which then reads
         // 1.
         ASSERT_TRUE(w.view.listOp(Op::Copy, w.ui));
         EXPECT_EQ(w.view.clipboardText(), "1");
         // Paste would go past 255, so it is refused and the count stays at 255.
         EXPECT_FALSE(w.view.listOp(Op::Paste, w.ui));
         EXPECT_EQ(w.s.features.size(), 255u);
         EXPECT_EQ(w.ui.lastMessage().text, kFeatureLimitText);

         // A header holding 255 points. With the point list active, the status text switches to PD
         // and Copy and Paste act on points.
         w.header(1, std::vector<PdRecord>(255, PdRecord{}));
         w.view.activate(List::Points);
         EXPECT_EQ(w.view.soiText(), "PD");
         ASSERT_TRUE(w.view.listOp(Op::Copy, w.ui));
         // Counting messages before Paste proves that the refusal shows exactly one message.
         std::size_t before = w.ui.messages().size();
         EXPECT_FALSE(w.view.listOp(Op::Paste, w.ui));
         EXPECT_EQ(w.s.headers[0].points.size(), 255u);
         ASSERT_EQ(w.ui.messages().size(), before + 1);
         EXPECT_EQ(w.ui.lastMessage().text, kPointLimitText);
         EXPECT_EQ(w.ui.lastMessage().title, kPointLimitTitle);
         // "clr" empties the active list's clipboard.
         EXPECT_TRUE(w.view.listOp(Op::ClearClipboard, w.ui));
         EXPECT_EQ(w.view.clipboardText(), "0");
     }},
};

class ObjectiveListPicture : public testing::TestWithParam<ListCase> {};

// A fresh Window for each case, so one case's edits cannot reach the next.
TEST_P(ObjectiveListPicture, Holds) {
    Window w;
    GetParam().check(w);
}

INSTANTIATE_TEST_SUITE_P(Table, ObjectiveListPicture, testing::ValuesIn(kListCases),
                         [](const testing::TestParamInfo<ListCase>& info) {
                             // Names come from the index because gtest parameter names may contain
                             // only letters, digits and underscores, and the case descriptions
                             // contain spaces.
                             return "Case" + std::to_string(info.index);
                         });

// ---- Headers by list type ----

struct ListTypeCase {
    // The expected pen colour and width for headers of this list type, and whether consecutive
    // points are joined and each point gets a marker.
    int listType;
    Rgb pen;
    int penWidth;
    bool joined;  // lines between the points
    bool markers; // a marker per point
};

// Covers every list type from 1 to 17: six have their own pen or style, and the rest are black,
// unjoined and marked.
std::vector<ListTypeCase> listTypeCases() {
    std::vector<ListTypeCase> cases = {
        {1, kCyan, 1, true, true},     {4, kBlue, 1, false, true},    {5, kGreen, 1, false, true},
        {6, kMagenta, 1, false, true}, {8, kMagenta, 2, true, false}, {16, kBlack, 1, true, true},
    };
    for (int t : {2, 3, 7, 9, 10, 11, 12, 13, 14, 15, 17})
        cases.push_back({t, kBlack, 1, false, true});
    return cases;
}

TEST(ObjectivePicture, HeadersAreDrawnByTheirListType) {
    for (const ListTypeCase& c : listTypeCases()) {
        Window w;
        // Turns feature drawing off, so every recorded line belongs to the header.
        w.view.toggle(ObjectiveToggle::Features);
        // Three points: a runway point (square), a marked one and a taxi point (circles).
        w.header(c.listType, {{0, 0, 1, 0}, {50, 0, 2 + 512, 0}, {50, 50, 3, 0}});
        w.l.point = -1; // no selected point: everything in the list type's pen
        w.draw();
        SCOPED_TRACE(c.listType);
        const std::vector<DrawCall> lines = w.canvas.lines();
        // Point (50, 50) lands at screen (50, −50) because up the screen is +Y. Joined means both
        // segments, 0→1 and 1→2, exist.
        const bool joined = w.canvas.hasLine({0, 0}, {50, 0}) && w.canvas.hasLine({50, 0}, {50, -50});
        EXPECT_EQ(joined, c.joined);
        EXPECT_FALSE(w.canvas.hasLine({50, -50}, {0, 0})); // not closed
        // Every line, including the sides of the runway square, uses the list type's pen and
        // width.
        for (const DrawCall& l : lines) {
            EXPECT_EQ(l.pen, c.pen);
            EXPECT_EQ(l.penWidth, c.penWidth);
        }
        const std::vector<DrawCall> circles = w.canvas.circles();
        if (!c.markers) {
            EXPECT_TRUE(circles.empty());
            // Without markers the header is only its two joining lines.
            EXPECT_EQ(lines.size(), 2u);
            continue;
        }
        ASSERT_EQ(circles.size(), 2u);
        // The marked point at (50, 0) comes first. The runway point gets a square instead of a
        // circle, so there are two circles in all.
        EXPECT_EQ(circles[0].points[0], (Point{50, 0}));
        EXPECT_EQ(circles[0].radius, 2);
        EXPECT_EQ(circles[0].pen, c.pen);
        // The square of the runway point, 4 pixels across.
        EXPECT_TRUE(w.canvas.hasLine({-2, -2}, {2, -2}));
        EXPECT_TRUE(w.canvas.hasLine({2, 2}, {-2, 2}));
    }
}

TEST(ObjectivePicture, ListTypeZeroAndHeadersWithoutPointsAreNotDrawn) {
    Window w;
    w.view.toggle(ObjectiveToggle::Features);
    // List type 0, a header with no points and list type 18 are all skipped, so nothing is drawn.
    w.header(0, {{0, 0, 3, 0}, {50, 0, 3, 0}});
    w.header(1, {});
    w.header(18, {{0, 0, 3, 0}}); // beyond the table
    w.draw();
    EXPECT_TRUE(w.canvas.lines().empty());
    EXPECT_TRUE(w.canvas.circles().empty());
    // The header switch hides all of them.
    w.header(4, {{0, 0, 3, 0}});
    w.draw();
    // A type 4 header with one taxi point draws one circle, which shows that headers are drawn
    // while the switch is in its start state.
    EXPECT_EQ(w.canvas.circles().size(), 1u);
    w.view.toggle(ObjectiveToggle::Headers);
    w.draw();
    EXPECT_TRUE(w.canvas.circles().empty());
}

TEST(ObjectivePicture, SelectedPointIsRedAndLabelsFollowIsolate) {
    Window w;
    w.view.toggle(ObjectiveToggle::Features);
    // Types carry marks in the high bits: 3 + 256 is a first taxi point and 19 + 512 a last point
    // of type 19. Header 1, of type 5, holds one point marked both first and last.
    w.header(4, {{0, 0, 3 + 256, 0}, {10, 0, 1, 0}, {20, 0, 19 + 512, 0}});
    w.header(5, {{30, 30, 4 + 768, 0}});
    w.view.select(List::Headers, 0);
    w.view.select(List::Points, 2);
    w.view.toggle(ObjectiveToggle::PointLabels);
    // The caption names the action the button would take next, so with labels on it reads Off.
    EXPECT_EQ(toggleCaption(ObjectiveToggle::PointLabels, w.view.display()), "PD Lbl Off");
    w.draw();
    auto red = w.canvas.circlesIn(kRed);
    ASSERT_EQ(red.size(), 1u);
    // Point 2 of header 0, selected above, is the only red circle.
    EXPECT_EQ(red[0].points[0], (Point{20, 0}));
    std::vector<std::string> labels;
    for (const DrawCall& t : w.canvas.texts())
        labels.push_back(t.text);
    // Without isolate only the selected point is labelled, as index-type)name, using the type's
    // low bits (19, not 19 + 512).
    EXPECT_EQ(labels, (std::vector<std::string>{"2-19)Critical Taxi Pt"}));
    // Isolated: only the selected header, every point labelled.
    w.view.toggle(ObjectiveToggle::Isolate);
    w.draw();
    labels.clear();
    for (const DrawCall& t : w.canvas.texts())
        labels.push_back(t.text);
    EXPECT_EQ(labels, (std::vector<std::string>{"0-3)Taxi Pt", "1-1)Runway Pt", "2-19)Critical Taxi Pt"}));
    EXPECT_TRUE(w.canvas.circlesIn(kGreen).empty()); // the list type 5 header is not drawn
}

// ---- Features ----

TEST(ObjectivePicture, FeaturesStandAtXMinusYTurnedByHeadingLess90) {
    // Window(0) starts empty, so only the three features placed below are drawn. Their largest
    // absolute coordinate is 100, which gives a scale of 1.
    Window w(0);
    w.s.features = {feature(0, 100, 0), feature(1, -50, 40), feature(2, 0, -60)};
    w.s.features[1].fed.heading = 180; // a quarter turn: x → y
    w.s.features[2].fed.heading = 0;   // back a quarter: x → −y
    w.view.refresh();
    w.draw();
    EXPECT_FLOAT_EQ(w.view.area().view.zoomScale, 1.0f);
    // Heading 90 leaves the stick along +x, from (100, 0) to (110, 0).
    EXPECT_TRUE(w.canvas.hasLine({100, 0}, {110, 0}));
    // Feature 1 at (−50, 40) starts at screen (−50, −40). Heading 180 turns the stick towards
    // screen +y.
    EXPECT_TRUE(w.canvas.hasLine({-50, -40}, {-50, -30}));
    // Feature 2 at (0, −60) starts at screen (0, 60). Heading 0 turns the stick towards screen −y.
    EXPECT_TRUE(w.canvas.hasLine({0, 60}, {0, 50}));
    // Feature labels at the feature's screen position.
    w.view.toggle(ObjectiveToggle::FeatureLabels);
    w.s.features[2].on = false; // an "off" feature is neither drawn nor labelled
    w.draw();
    std::vector<std::string> labels;
    for (const DrawCall& t : w.canvas.texts())
        labels.push_back(t.text + "@" + std::to_string(t.points[0].x) + "," + std::to_string(t.points[0].y));
    // Only A and B are labelled, each at its feature's screen start.
    EXPECT_EQ(labels, (std::vector<std::string>{"A@100,0", "B@-50,-40"}));
    EXPECT_FALSE(w.canvas.hasLine({0, 60}, {0, 50}));
    // The feature switch hides them all.
    w.view.toggle(ObjectiveToggle::Features);
    // With features now hidden, the caption offers to turn them back on.
    EXPECT_EQ(toggleCaption(ObjectiveToggle::Features, w.view.display()), "Feature On");
    w.draw();
    EXPECT_TRUE(w.canvas.lines().empty());
}

// At zoom level 40 the scale is 100 over m, the largest absolute coordinate of any feature, with
// 20 ft used when m is 0. Worked: 100/125 = 0.8, and 100/20 = 5. One level in multiplies the scale
// by 1.1 and one level out divides it.
TEST(ObjectivePicture, ScaleFromTheFeaturesWithTwentyFeetWhenAllStandAtTheOrigin) {
    struct Case {
        const char* name;
        std::vector<std::pair<float, float>> at;
        int zoomLevel;
        float scale;
    };
    const Case cases[] = {
        {"m = 100", {{-100, 20}, {40, -60}}, 40, 1.0f},
        {"m from Y", {{10, -125}}, 40, 0.8f},
        {"m = 0 scales as 20 ft", {{0, 0}, {0, 0}}, 40, 5.0f},
        {"no features", {}, 40, 5.0f},
        {"one level in", {{-100, 20}}, 39, 1.1f},
        {"one level out", {{-100, 20}}, 41, 1.0f / 1.1f},
    };
    for (const Case& c : cases) {
        Window w(0);
        for (auto [x, y] : c.at)
            w.s.features.push_back(feature(0, x, y));
        // The level is set before draw, which derives the scale from the features and the level.
        setZoomLevel(w.view.area().view, c.zoomLevel);
        w.draw();
        EXPECT_FLOAT_EQ(w.view.area().view.zoomScale, c.scale) << c.name;
    }
}

TEST(ObjectivePicture, AFeatureWithAnUnknownNodeStopsAloneWithTheLodError) {
    Window w(3);
    // A private copy of the shared stick gets a node vft value that the LOD code rejects. Only
    // feature 1 uses the copy, so features 0 and 2 keep the intact shared model.
    auto bad = std::make_shared<LodModel>(*stick());
    bad->nodes[1].vft = 0x123456;
    w.s.features[1].model = bad;
    ObjectivePictureResult r = w.draw();
    // The draw returns the LOD error, skips only feature 1, still draws the others and leaves no
    // pass marked as running.
    EXPECT_EQ(r.error, "Invalid node type reached.");
    EXPECT_EQ(w.featuresDrawn(), (std::vector<int>{0, 2}));
    EXPECT_FALSE(w.view.area().passRunning);
}

// ---- Tiles ----

std::vector<uint8_t> tileBytes(uint8_t red) {
    // A 4-by-4 image in which every pixel is palette index 1. palette[3] is the red byte of entry
    // 1 in the three-bytes-per-entry palette, so the tile is one solid colour with that red.
    PcxImage image;
    image.width = image.height = 4;
    image.pixels.assign(16, 1);
    image.palette[3] = red;
    return writePcx(image);
}

TEST(ObjectivePicture, Tile22IsTheCentreSquareAndTilesShowOnlyFromTheTop) {
    TempDir dir;
    const std::string centre = (dir.path() / "centre.pcx").string();
    const std::string corner = (dir.path() / "corner.pcx").string();
    ASSERT_TRUE(writeFileAtomic(centre, tileBytes(200)));
    ASSERT_TRUE(writeFileAtomic(corner, tileBytes(100)));
    Window w;
    // The Number value and the TileCR value names follow writeTileSettings. Tile22 is the centre
    // square.
    w.store.write("Tiles", "Number", "25");
    w.store.write("Tiles", "Tile22", centre);
    w.store.write("Tiles", "Tile40", corner); // column 4, row 0
    w.view.loadTiles(readTileSettings(w.store), w.ui);
    EXPECT_TRUE(w.ui.messages().empty());
    // The expected value is opaque, with red 0xc8 = 200, the byte written at palette[3].
    EXPECT_EQ(w.view.tileImages().at(2, 2).pixels.front(), 0xffc80000u);

    w.draw();
    EXPECT_TRUE(w.canvas.ofKind(DrawCall::Kind::Picture).empty()); // tiles are off at first
    w.view.toggle(ObjectiveToggle::Tiles);
    EXPECT_EQ(toggleCaption(ObjectiveToggle::Tiles, w.view.display()), "Tile Off");
    w.draw();
    const auto pictures = w.canvas.ofKind(DrawCall::Kind::Picture);
    // Only the two filled squares are drawn as pictures.
    ASSERT_EQ(pictures.size(), 2u);
    // Row 0, column 4 comes first: the first coordinate by the row, the second by the column.
    EXPECT_EQ(pictures[0].points, (std::vector<Point>{{-8200, 4920}, {-4920, 8200}}));
    // 1 pixel per foot: the centre square spans −1640 … 1640 both ways.
    EXPECT_EQ(pictures[1].points, (std::vector<Point>{{-1640, -1640}, {1640, 1640}}));
    // Every square gets a frame, and the ground is white.
    EXPECT_TRUE(w.canvas.hasLine({-1640, -1640}, {1640, -1640}));
    // The frame of the square at row 0, column 0 is drawn even though that square has no image.
    EXPECT_TRUE(w.canvas.hasLine({-8200, -8200}, {-4920, -8200}));
    // The white ground is filled before anything else is drawn.
    EXPECT_EQ(w.canvas.calls.front().kind, DrawCall::Kind::FillRect);
    EXPECT_EQ(w.canvas.calls.front().pen, kWhite);

    // Any spin: white ground, no tiles, no frames.
    w.view.arrow(Arrow::Right);
    w.draw();
    EXPECT_TRUE(w.canvas.ofKind(DrawCall::Kind::Picture).empty());
    EXPECT_FALSE(w.canvas.hasLine({-1640, -1640}, {1640, -1640}));
    EXPECT_EQ(w.canvas.calls.front().pen, kWhite);
}

TEST(ObjectivePicture, TilesThatDoNotReadAreEmptiedWithAMessage) {
    TempDir dir;
    const std::string junk = (dir.path() / "junk.pcx").string();
    // Three bytes that are not a PCX file. The other square names a file that does not exist.
    ASSERT_TRUE(writeFileAtomic(junk, {1, 2, 3}));
    Window w;
    TileLayout layout;
    layout.at(0, 0) = (dir.path() / "missing.pcx").string();
    layout.at(1, 1) = junk;
    w.view.loadTiles(layout, w.ui);
    // There is one message per failing square: the open error first, then the read error that
    // names the file.
    ASSERT_EQ(w.ui.messages().size(), 2u);
    EXPECT_EQ(w.ui.messages()[0].text.rfind("File open error# ", 0), 0u);
    EXPECT_EQ(w.ui.messages()[0].title, "Error");
    EXPECT_NE(w.ui.messages()[1].text.find("junk.pcx"), std::string::npos);
    // Both failing squares are cleared in the layout, not just left unloaded.
    EXPECT_TRUE(w.view.tileLayout().at(0, 0).empty());
    EXPECT_TRUE(w.view.tileLayout().at(1, 1).empty());
}

// ---- Area search, mouse and read-outs ----

TEST(ObjectivePicture, AreaSearchCollectsFeaturesAndPointsUpToTen) {
    Window w;
    // A list type 3 header whose two points sit near the start of feature 1.
    w.header(3, {{-60, 0, 3, 0}, {-61, 1, 1, 0}});
    // Device pixels: the centre is (125, 125); feature 1 starts at (−60, −20), the points at (−60, 0)
    // and (−61, −1).
    const auto& hits = w.view.areaSearch({60, 100, 70, 130});
    // Hits are {feature, header, point}, with −1 where a part does not apply. Feature 1's device
    // start is (65, 105) and the points fall at (65, 125) and (64, 124), all inside x 60–70, y
    // 100–130. Features 0 and 2, at (25, 125) and (105, 85), fall outside.
    EXPECT_EQ(hits, (std::vector<AreaHit>{{1, -1, -1}, {-1, 0, 0}, {-1, 0, 1}}));
    EXPECT_EQ(w.view.hitLines(), (std::vector<std::string>{"1) B", "0-0) 3)Taxi Pt", "0-1) 1)Runway Pt"}));
    // Choosing a point hit selects its header and point. Choosing a feature hit selects the
    // feature.
    w.view.chooseHit(hits[2]);
    EXPECT_EQ(w.l.header, 0);
    EXPECT_EQ(w.l.point, 1);
    w.view.chooseHit(hits[0]);
    EXPECT_EQ(w.l.feature, 1);

    // Twelve more points in the same spot push the hits past ten, and the result is cut at
    // kAreaSearchLimit.
    w.header(4, std::vector<PdRecord>(12, PdRecord{-60, 0, 3, 0}));
    EXPECT_EQ(w.view.areaSearch({60, 100, 70, 130}).size(), kAreaSearchLimit);
    // A Ctrl + left drag runs the same search.
    w.view.mousePress(MouseButton::Left, {false, true}, 60, 100);
    w.view.mouseMove(70, 130);
    EXPECT_EQ(w.view.rubber(), Rubber::Rect);
    // Release ends the drag and returns true. The hits are kept and can be read from areaHits.
    EXPECT_TRUE(w.view.mouseRelease(MouseButton::Left, 70, 130));
    EXPECT_EQ(w.view.areaHits().size(), kAreaSearchLimit);
}

TEST(ObjectivePicture, ClickPointReadOutsAndMeasuring) {
    Window w;
    // Drawing first sets the scale to 1 pixel per foot, with the centre at device (125, 125).
    w.draw(); // 1 pixel per foot
    // Objective convention: up the screen is +Y.
    w.view.mouseMove(125 + 30, 125 - 40);
    // 30 pixels right and 40 up are 30 and 40 feet, printed with three decimals.
    EXPECT_EQ(w.view.readouts().x, "30.000");
    EXPECT_EQ(w.view.readouts().y, "40.000");
    // A right click with Ctrl stores the objective point under the cursor. The release itself
    // returns false.
    w.view.mousePress(MouseButton::Right, {false, true}, 155, 85);
    EXPECT_TRUE(w.view.mouseRelease(MouseButton::Right, 155, 85) == false);
    ASSERT_TRUE(w.view.clickPoint().has_value());
    EXPECT_NEAR((*w.view.clickPoint())[0], 30.0f, 1e-4);
    EXPECT_NEAR((*w.view.clickPoint())[1], 40.0f, 1e-4);
    EXPECT_EQ(w.memory.clickPoint, w.view.clickPoint()); // where the item dialogs read it
    // A measuring drag shows the distance and clears the click point.
    w.view.mousePress(MouseButton::Left, {true, false}, 125, 125);
    w.view.mouseMove(155, 85);
    EXPECT_EQ(w.view.rubber(), Rubber::Line);
    w.view.mouseRelease(MouseButton::Left, 155, 85);
    EXPECT_EQ(w.view.readouts().len, "50.00");
    EXPECT_EQ(w.view.readouts().y, "40.00");
    EXPECT_FALSE(w.view.clickPoint().has_value());
    // A click in the centre zone zooms in.
    int level = w.view.area().view.zoomLevel;
    w.view.mousePress(MouseButton::Left, {}, 125, 125);
    w.view.mouseRelease(MouseButton::Left, 125, 125);
    EXPECT_EQ(w.view.area().view.zoomLevel, level - 1);
}

TEST(ObjectivePicture, WindowTextsAndToggleCaptions) {
    Window w;
    // The objective name appears in the title between the file name and the OCD number.
    w.s.ocd.name = {'A', 'i', 'r', 'b', 'a', 's', 'e'};
    EXPECT_EQ(w.view.title(), "Objective Display and Edit - Falcon4.ocd - Airbase - OCD ID#7");
    w.s.source.treeFiles = true;
    // Tree files change the data file name shown in the title.
    EXPECT_EQ(w.view.title(), "Objective Display and Edit - Falcon4tree.ocd - Airbase - OCD ID#7");
    w.s.source = {ObjectiveSource::Kind::ExportFile, false, "/x/base.leo"};
    // An export file shows its own path instead.
    EXPECT_EQ(w.view.title(), "Objective Display and Edit - /x/base.leo - Airbase - OCD ID#7");
    EXPECT_EQ(w.view.soiText(), "Features");
    w.view.activate(List::Headers);
    // The status text follows the active list: Features, PHD, or PD for points.
    EXPECT_EQ(w.view.soiText(), "PHD");

    // Each caption offers the opposite of its switch's state. Features and headers therefore start
    // on, and the other switches start off.
    const std::pair<ObjectiveToggle, std::string> startCaptions[] = {
        {ObjectiveToggle::Features, "Feature Off"},  {ObjectiveToggle::Headers, "PHD Off"},
        {ObjectiveToggle::PointLabels, "PD Lbl On"}, {ObjectiveToggle::FeatureLabels, "Label On"},
        {ObjectiveToggle::Tiles, "Tile On"},         {ObjectiveToggle::Isolate, "Isolate On"},
        {ObjectiveToggle::Fill, "Fill On"},
    };
    for (const auto& [t, caption] : startCaptions)
        EXPECT_EQ(toggleCaption(t, w.view.display()), caption);
    // A new window starts over; a refresh keeps the switches.
    w.view.toggle(ObjectiveToggle::Fill);
    w.view.refresh();
    EXPECT_TRUE(w.view.display().fill);
    w.view.open({0, 0, 250, 250});
    EXPECT_FALSE(w.view.display().fill);
    EXPECT_EQ(w.view.soiText(), "Features");
}

} // namespace
} // namespace ns::test
