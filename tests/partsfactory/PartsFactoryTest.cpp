/*
 * Tests the parts factory, which builds simple round parts (wheels, cylinders, cones) as a block
 * of nodes on a shared clipboard: a SubTree node holds every vector and normal, and one CP node
 * follows for each polygon, chained to the next position. A test opens the factory through the
 * Factory fixture, chooses a part kind and types its text fields, then calls MakePart, AppendPart
 * or UndoPart on the state s and context cx; each of these grows, checks or rolls back both the
 * clipboard and the assembly list. Refusals are checked by the single ScriptedUi message they
 * leave and by an unchanged clipboard. Later tests save or export the block, paste it into a
 * model, and draw and steer the preview.
 */
#include "partsfactory/PartsFactory.h"
#include "drawing/Pens.h"
#include "lodmodel/BlockFile.h"
#include "lodmodel/LodBuilder.h"
#include "lodmodel/LodWriter.h"
#include "lodmodel/TreeEdit.h"
#include "platform/SettingsStore.h"
#include "support/RecordingCanvas.h"
#include "support/ScriptedUi.h"
#include "support/TempDir.h"
#include "support/TreeFixtures.h"

#include <cmath>
#include <gtest/gtest.h>

namespace ns {
namespace {

using namespace test;

// clipboard, store, ui and dir are declared before cx because cx is built on them, and members are
// built in declaration order.
struct Factory {
    NodeClipboard clipboard;
    MemorySettingsStore store;
    ScriptedUi ui;
    TempDir dir;
    PartsFactoryContext cx{clipboard, store, dir.folder(), ui};
    PartsFactoryState s;
    std::vector<int> shown; // what the editor window's clipboard box was shown

    Factory() {
        // The leftover nodes and block mark show that opening clears the clipboard; the callback
        // is set before opening, so the 0 from opening is the first count in shown.
        clipboard.nodes = {leaf(1), leaf(2)}; // whatever the editor held: emptied without a question
        clipboard.holdsBlock = true;
        cx.showClipboardCount = [this](int count) { shown.push_back(count); };
        openPartsFactory(s, cx, 360, 360);
    }
    // Chooses the kind, then types the fields given as {field, text}.
    void set(PartKind kind,
             std::initializer_list<std::pair<std::string PartFields::*, std::string>> typed = {},
             int plates = -2) {
        // Chooses the kind first because choosing it sets the kind's end plates; a plates value of
        // -2 keeps what the kind set.
        choosePartKind(s, kind);
        for (const auto& [field, text] : typed)
            s.fields.*field = text;
        if (plates != -2) s.fields.endPlates = plates;
    }
    const VectorTable& vectors() const { return clipboard.nodes.at(0).vectors; }
    // Node 0 is the SubTree, so polygon k lives in node k + 1.
    std::vector<int32_t> polygon(int k) const { return clipboard.nodes.at(std::size_t(k) + 1).prim.vertices; }
    int polygons() const { return clipboard.count() - 1; }
    // The single message since the last call; then forgets the calls.
    UiCall onlyMessage() {
        auto m = ui.messages();
        EXPECT_EQ(m.size(), 1u);
        ui.calls.clear();
        return m.empty() ? UiCall{} : m.back();
    }
};

using F = PartFields;

// Tolerance of 1e-5 for points that come from sines and cosines.
void expectNear(Vec3 a, Vec3 b) {
    EXPECT_NEAR(a.x, b.x, 1e-5);
    EXPECT_NEAR(a.y, b.y, 1e-5);
    EXPECT_NEAR(a.z, b.z, 1e-5);
}

TEST(PartsFactory, OpeningEmptiesTheClipboardAndTakesTheStartValues) {
    Factory f;
    EXPECT_TRUE(f.clipboard.empty());
    EXPECT_FALSE(f.clipboard.holdsBlock);
    EXPECT_TRUE(f.ui.calls.empty());
    EXPECT_EQ(f.s.kind, PartKind::Wheel);
    EXPECT_EQ(f.s.fields.endPlates, kPlatesBoth);
    EXPECT_EQ(f.s.fields.sides, "12");
    EXPECT_EQ(f.s.view.zoomLevel, 40);
    EXPECT_FALSE(f.s.appendEnabled || f.s.undoEnabled || f.s.saveEnabled);
    // The six FieldEnabling flags for each kind; only a wheel starts with both end plates.
    const struct {
        PartKind kind;
        FieldEnabling enabled;
        int plates;
    } kinds[] = {
        {PartKind::Wheel, {true, true, false, true, false, false}, kPlatesBoth},
        {PartKind::Cylinder, {true, true, true, false, true, false}, kPlatesNone},
        {PartKind::Nose, {true, true, false, false, true, false}, kPlatesNone},
        {PartKind::Intake, {true, true, false, false, true, false}, kPlatesNone},
        {PartKind::Exhaust, {true, true, false, false, true, false}, kPlatesNone},
    };
    for (const auto& k : kinds) {
        choosePartKind(f.s, k.kind);
        EXPECT_EQ(f.s.enabled, k.enabled) << partKindName(k.kind);
        EXPECT_EQ(f.s.fields.endPlates, k.plates) << partKindName(k.kind);
    }
}

// Polygons are one quad per side plus one per end plate: 24 sides with both plates give 26, and 12
// sides with the left plate give 13; nodeCount adds the SubTree node.
TEST(PartsFactory, SidesAndPlatesGiveThePolygonAndNodeCounts) {
    const struct {
        const char* sides;
        int plates;
        int polygons; // -1: refused
        const char* message;
    } cases[] = {
        {"3", kPlatesNone, 3, nullptr},
        {"24", kPlatesBoth, 26, nullptr},
        {"12", kPlatesBoth, 14, nullptr},
        {"12", kPlatesLeft, 13, nullptr},
        {"25", kPlatesNone, -1, "Only 24 sides allowed for a part with an end plate."},
        {"2", kPlatesNone, -1, "3 sides minimum allowed for parts."},
        {"twelve", kPlatesNone, -1, "Sides must be a whole number."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.sides);
        Factory f;
        f.set(PartKind::Wheel, {{&F::sides, c.sides}}, c.plates);
        const bool made = MakePart(f.s, f.cx);
        if (c.polygons < 0) {
            EXPECT_FALSE(made);
            UiCall m = f.onlyMessage();
            EXPECT_EQ(m.text, c.message);
            EXPECT_EQ(m.title, "Error - Number of Sides");
            EXPECT_EQ(m.icon, Icon::Error);
            EXPECT_TRUE(f.clipboard.empty());
            EXPECT_TRUE(f.s.parts.empty());
            continue;
        }
        ASSERT_TRUE(made);
        EXPECT_EQ(f.polygons(), c.polygons);
        EXPECT_EQ(f.s.nodeCount, c.polygons + 1);
        // Each part that is made beeps once.
        EXPECT_EQ(f.ui.ofKind(UiCall::Kind::Beep).size(), 1u);
    }
}

// The test's 12 sides with both plates give 12 quads plus 2 plates, and with the SubTree 15 nodes.
TEST(PartsFactory, ATwelveSidedWheelWithBothPlates) {
    Factory f;
    f.set(PartKind::Wheel,
          {{&F::radius1, "1.5"}, {&F::width, "0.5"}, {&F::x, "1"}, {&F::y, "2"}, {&F::z, "3"}});
    ASSERT_TRUE(MakePart(f.s, f.cx));
    ASSERT_EQ(f.clipboard.count(), 15);
    EXPECT_EQ(f.vectors().size(), 24u);
    // Vertex 0 sits below the start point by the radius: (1, 2, 3 - 1.5); the second ring starts
    // at index 12, at x + width = 1.5.
    EXPECT_EQ(f.vectors()[0], (Vec3{1, 2, 1.5f}));     // (x, y, z - r)
    EXPECT_EQ(f.vectors()[12], (Vec3{1.5f, 2, 1.5f})); // the second ring at x + width
    // Three steps of 30° make 90°, so vertex 3 is at y - r = 0.5 and back at z = 3.
    expectNear(f.vectors()[3], {1, 0.5f, 3});          // 90 degrees on: y - r
    // The left plate is the first ring wound backwards; the right plate is the second ring in
    // order; quad k joins k, k+1, k+13, k+12, and the last quad wraps round to 11, 0, 12, 23.
    EXPECT_EQ(f.polygon(0), (std::vector<int32_t>{11, 10, 9, 8, 7, 6, 5, 4, 3, 2, 1, 0}));
    EXPECT_EQ(f.polygon(1), (std::vector<int32_t>{12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23}));
    EXPECT_EQ(f.polygon(2), (std::vector<int32_t>{0, 1, 13, 12}));
    EXPECT_EQ(f.polygon(13), (std::vector<int32_t>{11, 0, 12, 23}));
    // The block: a SubTree with zero normals, then CPs of pType 5 chained to the next position.
    const NodeRecord& sub = f.clipboard.nodes[0];
    EXPECT_EQ(sub.kind(), NodeKind::SubTree);
    EXPECT_EQ(sub.chPtr, -1);
    EXPECT_EQ(sub.nxPtr, 1);
    EXPECT_EQ(sub.normals, NormalTable(24));
    for (int i = 1; i < f.clipboard.count(); ++i) {
        const NodeRecord& n = f.clipboard.nodes[std::size_t(i)];
        EXPECT_EQ(n.kind(), NodeKind::CP);
        EXPECT_EQ(n.chPtr, i + 1);
        EXPECT_EQ(n.prim.pType, 5);
        EXPECT_EQ(n.prim.normals, n.prim.vertices);
        EXPECT_EQ(n.prim.colors, std::vector<int32_t>(n.prim.vertices.size(), 0));
        EXPECT_EQ(n.prim.plane, (std::array<float, 4>{}));
    }
    // After a part, the fields move on to its end point (x 1.0 + 0.5 = 1.5) and radius #2 takes
    // radius #1, ready for an appended part.
    EXPECT_EQ(f.s.assembly, (std::vector<std::string>{"Wheel - 14 nodes | R =  1.500 L =  0.500"}));
    EXPECT_EQ(f.s.fields.x, " 1.500");
    EXPECT_EQ(f.s.fields.radius2, " 1.500");
    EXPECT_TRUE(f.s.appendEnabled && f.s.undoEnabled && f.s.saveEnabled);
}

// Each case is a separate factory with one wheel made; the node snapshot taken before the bad
// append must still match afterwards.
TEST(PartsFactory, AppendedPartsAreCheckedBeforeAnythingChanges) {
    const struct {
        const char* name;
        const char* sides;
        int plates;
        const char* text;
        const char* title;
    } cases[] = {
        {"left plate", "12", kPlatesLeft, "Only Right end plate allowed on an appended part.",
         "Error - Number of End Plates"},
        {"both plates", "12", kPlatesBoth, "Only Right end plate allowed on an appended part.",
         "Error - Number of End Plates"},
        {"other sides", "10", kPlatesRight, "Appended parts sides must be equal.", "Error - Number of Sides"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Factory f;
        f.set(PartKind::Wheel);
        ASSERT_TRUE(MakePart(f.s, f.cx));
        f.ui.calls.clear();
        const auto before = f.clipboard.nodes;
        f.set(PartKind::Cylinder, {{&F::sides, c.sides}, {&F::length, "2"}}, c.plates);
        EXPECT_FALSE(AppendPart(f.s, f.cx));
        UiCall m = f.onlyMessage();
        EXPECT_EQ(m.text, c.text);
        EXPECT_EQ(m.title, c.title);
        EXPECT_EQ(f.clipboard.count(), int(before.size()));
        EXPECT_EQ(f.vectors(), before[0].vectors);
        EXPECT_EQ(f.s.parts.size(), 1u);
    }
}

// An appended part adds only its far ring, because it reuses the wheel's last ring: 8 vectors
// become 12.
TEST(PartsFactory, AnAppendedCylinderJoinsTheLastRing) {
    Factory f;
    f.set(PartKind::Wheel, {{&F::sides, "4"}}, kPlatesNone);
    ASSERT_TRUE(MakePart(f.s, f.cx));
    f.set(PartKind::Cylinder, {{&F::radius2, "0.5"}, {&F::length, "2"}}, kPlatesRight);
    ASSERT_TRUE(AppendPart(f.s, f.cx));
    ASSERT_EQ(f.vectors().size(), 12u);
    EXPECT_EQ(f.clipboard.nodes[0].normals.size(), 12u);
    // The wheel's second ring lies at x 0.67 with the start values; a length of 2 moves it to
    // 2.67, and radius #2 of 0.5 puts vertex 8 at z -0.5.
    expectNear(f.vectors()[8], {0.67f + 2, 0, -0.5f});
    // After the wheel's 4 quads: the right plate, then the quads to the previous ring.
    EXPECT_EQ(f.polygon(4), (std::vector<int32_t>{8, 9, 10, 11}));
    EXPECT_EQ(f.polygon(5), (std::vector<int32_t>{4, 5, 9, 8}));
    EXPECT_EQ(f.polygon(8), (std::vector<int32_t>{7, 4, 8, 11}));
    // 1 SubTree + 4 wheel quads + 1 plate + 4 joining quads; each CP's chPtr is its own index plus
    // one, so the last one, at 9, holds 10.
    EXPECT_EQ(f.clipboard.count(), 1 + 4 + 5);
    EXPECT_EQ(f.clipboard.nodes.back().chPtr, 10);
    EXPECT_EQ(f.s.assembly.back(), "Cylinder - 5 nodes | R =  0.500 L =  2.000");
    EXPECT_EQ(f.s.fields.radius1, " 0.500");
    EXPECT_EQ(f.s.parts.back().radius, 1.0f); // it started with the wheel's radius
}

// A 6-sided wheel without plates: 12 vectors and 1 + 6 nodes.
TEST(PartsFactory, NoseThenUndoAndUndoOfTheOnlyPart) {
    Factory f;
    f.set(PartKind::Wheel, {{&F::sides, "6"}}, kPlatesNone);
    ASSERT_TRUE(MakePart(f.s, f.cx));
    const auto wheel = f.clipboard.nodes;
    f.set(PartKind::Nose, {{&F::length, "1"}});
    ASSERT_TRUE(AppendPart(f.s, f.cx));
    EXPECT_FALSE(f.s.appendEnabled);
    EXPECT_EQ(f.vectors().size(), 13u);
    // A cone adds a single apex vector, 2L beyond the last ring, and closes with triangles from
    // that ring to it; since it has no ring left to join, append turns off.
    expectNear(f.vectors()[12], {0.67f + 2, 0, 0}); // the apex 2L beyond the last ring
    EXPECT_EQ(f.polygon(6), (std::vector<int32_t>{6, 7, 12}));
    EXPECT_EQ(f.polygon(11), (std::vector<int32_t>{11, 6, 12}));
    f.ui.calls.clear();
    EXPECT_FALSE(AppendPart(f.s, f.cx)); // the dialog's button is off; the core refuses too
    EXPECT_EQ(f.onlyMessage().title, "Error - Append Part");

    // Undo brings back the wheel's nodes exactly, sets the kind to wheel again, and puts the
    // fields back at the removed part's start.
    ASSERT_TRUE(UndoPart(f.s, f.cx));
    EXPECT_TRUE(f.s.appendEnabled);
    EXPECT_EQ(f.s.kind, PartKind::Wheel);
    EXPECT_EQ(f.clipboard.count(), int(wheel.size()));
    EXPECT_EQ(f.vectors(), wheel[0].vectors);
    EXPECT_EQ(f.clipboard.nodes[0].normals.size(), 12u);
    EXPECT_EQ(f.s.assembly.size(), 1u);
    EXPECT_EQ(f.s.fields.x, " 0.670"); // the nose's start point
    EXPECT_EQ(f.s.nodeCount, 7);

    // Undoing the only part empties the clipboard, turns off every button and puts back the start
    // values; a third undo is refused.
    ASSERT_TRUE(UndoPart(f.s, f.cx));
    EXPECT_TRUE(f.clipboard.empty());
    EXPECT_FALSE(f.s.undoEnabled || f.s.appendEnabled || f.s.saveEnabled);
    EXPECT_EQ(f.s.nodeCount, 0);
    EXPECT_EQ(f.s.fields.x, " 0.000");
    EXPECT_EQ(f.s.fields.radius1, " 1.000");
    EXPECT_FALSE(UndoPart(f.s, f.cx));
    // Counts shown at open, wheel, nose, first undo and second undo.
    EXPECT_EQ(f.shown, (std::vector<int>{0, 7, 13, 7, 0}));
}

TEST(PartsFactory, ABendOf90InYTurnsTheAxisToY) {
    Factory f;
    // With bend Y at 90 the axis turns from +x to +y: the first ring stays round the start point,
    // the far ring moves 2 along y, and the fields take that end point.
    f.set(PartKind::Cylinder, {{&F::sides, "4"}, {&F::length, "2"}, {&F::x, "1"}, {&F::bendY, "90"}});
    ASSERT_TRUE(MakePart(f.s, f.cx));
    expectNear(f.vectors()[0], {1, 0, -1}); // the first ring stays round the start point
    expectNear(f.vectors()[4], {1, 2, -1}); // the second lies 2 ft along +y
    EXPECT_EQ(f.s.fields.x, " 1.000");
    EXPECT_EQ(f.s.fields.y, " 2.000");

    // A bent cone's apex stays on its axis; without a bend nothing changes.
    Factory cone;
    cone.set(PartKind::Nose, {{&F::sides, "4"}, {&F::length, "1"}, {&F::bendZ, "90"}});
    ASSERT_TRUE(MakePart(cone.s, cone.cx));
    // A cone bent 90 in Z puts its apex 2L along +z; the unbent intake's vector 4 is exactly the
    // origin.
    expectNear(cone.vectors()[4], {0, 0, 2});
    Factory straight;
    straight.set(PartKind::Intake, {{&F::sides, "4"}, {&F::length, "1"}});
    ASSERT_TRUE(MakePart(straight.s, straight.cx));
    EXPECT_EQ(straight.vectors()[4], (Vec3{0, 0, 0}));
}

TEST(PartsFactory, TheExhaustsPlateIsItsRingWoundLikeItsTriangles) {
    Factory f;
    f.set(PartKind::Exhaust, {{&F::sides, "4"}, {&F::length, "1"}}, kPlatesRight);
    ASSERT_TRUE(MakePart(f.s, f.cx));
    // The exhaust's apex is vector 0, at 2L along x, and its ring follows as vectors 1 to 4; the
    // plate repeats that ring and its triangles run ring, ring, apex.
    expectNear(f.vectors()[0], {2, 0, 0});
    EXPECT_EQ(f.polygon(0), (std::vector<int32_t>{1, 2, 3, 4}));
    EXPECT_EQ(f.polygon(1), (std::vector<int32_t>{2, 1, 0}));
    EXPECT_EQ(f.polygon(4), (std::vector<int32_t>{1, 4, 0}));
    EXPECT_TRUE(f.s.appendEnabled); // its ring is the last four vectors

    // An appended exhaust ends in a new apex (vector 5), so its triangles join ring 1, 2 to 5 and
    // no further append is allowed.
    f.set(PartKind::Exhaust, {{&F::length, "1"}});
    ASSERT_TRUE(AppendPart(f.s, f.cx));
    EXPECT_FALSE(f.s.appendEnabled); // an appended cone ends in its apex
    EXPECT_EQ(f.polygon(5), (std::vector<int32_t>{1, 2, 5}));
    EXPECT_FALSE(AppendPart(f.s, f.cx));
}

// Bad fields are refused before the caution about replacing the assembly, so only the error
// message is recorded.
TEST(PartsFactory, ARefusedMakePartLeavesTheAssemblyWithoutAsking) {
    Factory f;
    f.set(PartKind::Wheel);
    ASSERT_TRUE(MakePart(f.s, f.cx));
    f.ui.calls.clear();
    const auto before = f.clipboard.nodes;
    const struct {
        PartKind kind;
        std::string F::*field;
        const char* text;
        int plates;
        const char* message;
        const char* title;
    } cases[] = {
        {PartKind::Wheel, &F::radius1, "0", -2, "Radius #1 must be greater than zero.", "Error - Radius"},
        {PartKind::Wheel, &F::width, "-1", -2, "Width must be greater than zero.", "Error - Width"},
        {PartKind::Cylinder, &F::radius2, "0", -2, "Radius #2 must be greater than zero.", "Error - Radius"},
        {PartKind::Nose, &F::length, "1", kPlatesBoth, "Only 1 end plate on a cone.",
         "Error - Number of End Plates"},
        {PartKind::Cylinder, &F::bendY, "left", -2, "Bend Y must be a number.", "Error - Bend"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message);
        f.set(c.kind, {{c.field, c.text}}, c.plates);
        EXPECT_FALSE(MakePart(f.s, f.cx));
        UiCall m = f.onlyMessage(); // the caution question was not asked
        EXPECT_EQ(m.text, c.message);
        EXPECT_EQ(m.title, c.title);
        EXPECT_EQ(f.clipboard.count(), int(before.size()));
        EXPECT_EQ(f.s.assembly.size(), 1u);
        EXPECT_EQ(f.s.parts.size(), 1u);
        // The fields are reset after each case, so one bad field does not carry into the next
        // case.
        f.s.fields = PartFields{};
    }
    // Valid fields: the caution, "No" keeps everything, "Yes" replaces the assembly.
    f.set(PartKind::Cylinder, {{&F::sides, "5"}});
    f.ui.answer(Answer::No);
    EXPECT_FALSE(MakePart(f.s, f.cx));
    ASSERT_EQ(f.ui.calls.size(), 1u);
    EXPECT_EQ(f.ui.calls[0].text,
              "You are about to replace parts already made and stored in the Clipboard.\nDo you "
              "wish to continue?");
    EXPECT_EQ(f.ui.calls[0].title, "Caution - Potential Data Loss");
    EXPECT_EQ(f.clipboard.count(), int(before.size()));
    f.ui.answer(Answer::Yes);
    ASSERT_TRUE(MakePart(f.s, f.cx));
    // After "Yes" the assembly is replaced by the 5-sided cylinder: 1 + 5 nodes.
    EXPECT_EQ(f.clipboard.count(), 6);
    EXPECT_EQ(f.s.assembly.size(), 1u);
}

TEST(PartsFactory, SavedCountsOnlyAWrittenFileAndExitMarksTheBlock) {
    Factory f;
    f.set(PartKind::Wheel, {{&F::sides, "3"}}, kPlatesNone);
    ASSERT_TRUE(MakePart(f.s, f.cx));
    // A cancelled file choice returns false and leaves saved off.
    f.ui.cancelFile();
    EXPECT_FALSE(savePartsTo(f.s, f.cx));
    EXPECT_FALSE(f.s.saved);
    f.ui.file((f.dir / "part").string());
    EXPECT_TRUE(savePartsTo(f.s, f.cx));
    EXPECT_TRUE(f.s.saved);
    // The chosen name gets ".blk" added, and the file's size matches blockBytes for the held
    // nodes.
    EXPECT_EQ(readBytes(f.dir / "part.blk").size(), blockBytes(f.clipboard.nodes).size());
    EXPECT_EQ(f.ui.ofKind(UiCall::Kind::ChooseFile).back().file.title, "Save Block AS");
    f.set(PartKind::Cylinder, {{&F::length, "1"}}, kPlatesNone);
    ASSERT_TRUE(AppendPart(f.s, f.cx));
    EXPECT_FALSE(f.s.saved); // the change is not in the file

    // "Exit" offers to save; with either answer the held assembly becomes a block.
    f.ui.calls.clear();
    f.ui.answer(Answer::No);
    // Exit returns 1 after either answer; with "No" the 7 nodes (wheel 3 + cylinder 3 + SubTree)
    // are marked as a block.
    EXPECT_EQ(exitPartsFactory(f.s, f.cx), 1);
    ASSERT_EQ(f.ui.calls.size(), 1u);
    EXPECT_EQ(f.ui.calls[0].text, "The Subtree and nodes for this Part are on the Clipboard.\nDo you want to "
                                  "save the Part to a Block file?");
    EXPECT_EQ(f.ui.calls[0].title, "Data Save Options");
    EXPECT_EQ(f.ui.calls[0].icon, Icon::Question);
    EXPECT_TRUE(f.clipboard.holdsBlock);
    EXPECT_EQ(f.clipboard.count(), 7);

    // "Yes" exports; a saved assembly exits without asking.
    Factory g;
    g.set(PartKind::Wheel, {{&F::sides, "3"}}, kPlatesNone);
    ASSERT_TRUE(MakePart(g.s, g.cx));
    // "Yes" is followed by the save file choice; once saved, a second exit asks nothing.
    g.ui.answer(Answer::Yes).file((g.dir / "exit.blk").string());
    EXPECT_EQ(exitPartsFactory(g.s, g.cx), 1);
    EXPECT_TRUE(g.s.saved);
    EXPECT_TRUE(std::filesystem::exists(g.dir / "exit.blk"));
    g.ui.calls.clear();
    EXPECT_EQ(exitPartsFactory(g.s, g.cx), 1);
    EXPECT_TRUE(g.ui.calls.empty());

    // "Cancel" leaves what was made, not marked as a block.
    Factory h;
    h.set(PartKind::Wheel);
    ASSERT_TRUE(MakePart(h.s, h.cx));
    // Factory h is never exited, so its 15 nodes stay without the block mark.
    EXPECT_EQ(kPartsFactoryCancelled, 0);
    EXPECT_EQ(h.clipboard.count(), 15);
    EXPECT_FALSE(h.clipboard.holdsBlock);
}

TEST(PartsFactory, TheAssemblyPastesAsABlock) {
    Factory f;
    f.set(PartKind::Wheel, {{&F::sides, "5"}});
    ASSERT_TRUE(MakePart(f.s, f.cx));
    f.set(PartKind::Cylinder, {{&F::length, "1"}, {&F::radius2, "0.5"}}, kPlatesRight);
    ASSERT_TRUE(AppendPart(f.s, f.cx));
    f.ui.answer(Answer::No);
    exitPartsFactory(f.s, f.cx);
    // Pasting takes the block under node 0 of a new model after the subtree question is answered
    // No; the model must hold 1 + nodeCount nodes, and 5 + 5 + 5 ring vectors give 15.
    Editor ed(newLodModel());
    ed.clipboard = f.clipboard;
    ed.ui.removeSubtree(CheckAnswer::No);
    ASSERT_EQ(pasteBlock(ed.edit, 0), kEditDone);
    expectSound(ed.model, 1 + f.s.nodeCount);
    EXPECT_EQ(ed.model.nodes[1].kind(), NodeKind::SubTree);
    EXPECT_EQ(ed.model.nodes[1].vectors.size(), 15u);
}

TEST(PartsFactory, ThePreviewDrawsTheClipboardsPolygonsThroughTheSpin) {
    Factory f;
    RecordingCanvas empty;
    // An empty clipboard draws only the background fill; the origin is half of the 360-wide
    // preview.
    drawPartsPreview(f.s, f.clipboard, empty, kWhite);
    ASSERT_EQ(empty.calls.size(), 1u);
    EXPECT_EQ(empty.calls[0].kind, DrawCall::Kind::FillRect);
    EXPECT_EQ(empty.scale, 0.5);
    EXPECT_EQ(empty.originX, 180);

    f.set(PartKind::Wheel, {{&F::sides, "4"}, {&F::radius1, "2"}, {&F::width, "1"}}, kPlatesNone);
    ASSERT_TRUE(MakePart(f.s, f.cx));
    RecordingCanvas c;
    drawPartsPreview(f.s, f.clipboard, c, kWhite);
    // Lines are black for four quads with four edges each, blue for the two guide lines, and there
    // are no filled polygons while fill is off.
    EXPECT_EQ(c.linesIn(kBlack).size(), 4u * 4u); // four quads, each closed
    EXPECT_EQ(c.linesIn(kBlue).size(), 2u);       // the guide lines
    EXPECT_TRUE(c.polygons().empty());
    // 50 logical units per foot at level 40: ring vertex 0 (0, 0, -2) and (1, 0, -2) seen from the top.
    EXPECT_TRUE(c.hasLine({0, 0}, {50, 0}));
    // Each zoom level scales by 1.2: level 40 gives 50 units per foot, level 39 gives 50 × 1.2 =
    // 60, and level 42 gives 50 / 1.2².
    EXPECT_FLOAT_EQ(previewScale(39), 60.0f);
    EXPECT_NEAR(previewScale(42), 50.0 / 1.44, 1e-4);

    f.s.fill = true;
    previewPreset(f.s, PresetView::Right); // x right, z down
    RecordingCanvas filled;
    drawPartsPreview(f.s, f.clipboard, filled, kWhite);
    ASSERT_EQ(filled.polygons().size(), 4u);
    EXPECT_EQ(filled.polygons()[0].brush, kPolygonGrey);
    // Seen from the right with fill on, z -2 at 50 units per foot lands at y -100.
    EXPECT_EQ(filled.polygons()[0].points[0], (Point{0, -100}));
}

TEST(PartsFactory, PressesInTheNineZonesSpinZoomAndPan) {
    Factory f;
    // For 360 by 360 the inset area is 350 high, so each of the nine zones is 116 wide, and at()
    // gives a zone's centre.
    const IntRect area = previewZoneArea(360, 360);
    EXPECT_EQ(area, (IntRect{4, 6, 354, 356}));
    const int third = area.height() / 3;
    auto at = [&](int col, int row) {
        return std::pair{area.left + col * third + third / 2, area.top + row * third + third / 2};
    };
    auto [cx, cy] = at(1, 1);
    // In the centre zone a left press zooms in one level and a right press zooms back out.
    EXPECT_TRUE(previewPress(f.s, cx, cy, false));
    EXPECT_EQ(f.s.view.zoomLevel, 39);
    EXPECT_TRUE(previewPress(f.s, cx, cy, true));
    EXPECT_EQ(f.s.view.zoomLevel, 40);
    auto [rx, ry] = at(2, 1);
    // In the right zone a left press spins Ys by 2, and a right press pans x by 1.
    EXPECT_TRUE(previewPress(f.s, rx, ry, false));
    EXPECT_EQ(f.s.view.Ys, 2.0f);
    EXPECT_TRUE(previewPress(f.s, rx, ry, true));
    EXPECT_EQ(f.s.view.panX, 1.0f);
    auto [ux, uy] = at(1, 0);
    EXPECT_TRUE(previewPress(f.s, ux, uy, false));
    // The top zone spins Xs back by 2, which wraps round to 358.
    EXPECT_EQ(f.s.view.Xs, 358.0f);
    EXPECT_FALSE(previewPress(f.s, 1, 1, false)); // outside the inset area
    previewReset(f.s);
    EXPECT_EQ(f.s.view.Xs, 0.0f);
    EXPECT_EQ(f.s.view.Ys, 0.0f);
    EXPECT_EQ(f.s.view.panX, 0.0f);
    EXPECT_EQ(f.s.view.zoomLevel, 40);
}

} // namespace
} // namespace ns
