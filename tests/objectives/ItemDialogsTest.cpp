// The arithmetic of the objective editor's item dialogs, tile selection and area search.
#include "objectives/ObjectiveFixture.h"

#include "objectives/AreaSearch.h"
#include "objectives/ItemDialogs.h"
#include "objectives/ObjectiveData.h"
#include "objectives/TileSelection.h"
#include "platform/FileSystem.h"
#include "support/ScriptedUi.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <map>

namespace ns::test {
namespace {

// Bundles a fixture, a scripted UI and an objective state, and loads the given objective in the
// constructor. The members are declared in this order so fx and ui already exist when the
// constructor body passes them to LoadObjective.
struct Loaded {
    ObjectiveFixture fx;
    ScriptedUi ui;
    ObjectiveState s;
    explicit Loaded(int ocd) { EXPECT_EQ(LoadObjective(fx.ws, s, ocd, ui), 0); }
};

// Each case acts on feature 1 of a freshly loaded objective 8. With step 2.5, one arrow moves one
// axis by 2.5, so Left gives 81 - 2.5 = 78.5. With increment 7, a clockwise turn gives 18 + 7 =
// 25, and two anticlockwise turns give 18 - 14 = 4.
TEST(FeatureDialog, ArrowsTurnsAndOffsetsMoveTheFeature) {
    struct Case {
        const char* name;
        std::optional<std::array<float, 2>> click;
        std::function<void(FeatureDialogModel&)> act;
        float x, y, z;
        int heading;
        std::array<float, 3> lastOffsets;
    };
    // Feature 1 of objective 8 starts at (81, -5, 0.5), heading 18; step 2.5, increment 7.
    const std::array<float, 3> typed{10, -20, 1};
    // Apply offsets adds typed to the position (81 + 10 = 91, -5 - 20 = -25, 0.5 + 1 = 1.5) and
    // remembers typed. When a click point is set, the same call instead puts the point's X and Y
    // in place, keeps Z and remembers nothing.
    const Case cases[] = {
        {"<", {}, [](auto& m) { m.arrow(ItemArrow::Left); }, 78.5f, -5, 0.5f, 18, {}},
        {">", {}, [](auto& m) { m.arrow(ItemArrow::Right); }, 83.5f, -5, 0.5f, 18, {}},
        {"v", {}, [](auto& m) { m.arrow(ItemArrow::Down); }, 81, -7.5f, 0.5f, 18, {}},
        {"^", {}, [](auto& m) { m.arrow(ItemArrow::Up); }, 81, -2.5f, 0.5f, 18, {}},
        {"cw", {}, [](auto& m) { m.turn(true); }, 81, -5, 0.5f, 25, {}},
        {"ccw twice", {}, [](auto& m) { m.turn(false), m.turn(false); }, 81, -5, 0.5f, 4, {}},
        {"apply offsets", {}, [&](auto& m) { m.applyOffsets(typed); }, 91, -25, 1.5f, 18, typed},
        {"paste X/Y",
         std::array<float, 2>{-300, 40},
         [&](auto& m) { m.applyOffsets(typed); },
         -300,
         40,
         0.5f,
         18,
         {}},
        {"typed then update pos",
         {},
         [](auto& m) {
             // The comma operator sets the four typed fields in order; only updatePosition copies
             // them into the record.
             m.fields.x = 1, m.fields.y = 2, m.fields.z = 3, m.fields.heading = 359;
             m.updatePosition();
         },
         1,
         2,
         3,
         359,
         {}},
    };
    // Every case reloads objective 8 and builds its own memory, so no case sees another's moves.
    for (const Case& c : cases) {
        Loaded l(8);
        ObjectiveEditMemory memory;
        memory.step = 2.5f;
        memory.increment = 7;
        memory.clickPoint = c.click;
        FeatureDialogModel m(l.s, 1, memory);
        c.act(m);
        const FedRecord& fed = l.s.features[1].fed;
        EXPECT_FLOAT_EQ(fed.x, c.x) << c.name;
        EXPECT_FLOAT_EQ(fed.y, c.y) << c.name;
        EXPECT_FLOAT_EQ(fed.z, c.z) << c.name;
        EXPECT_EQ(fed.heading, c.heading) << c.name;
        // The dialog's X field follows the record after every action, not only after typing.
        EXPECT_EQ(m.fields.x, fed.x) << c.name;
        EXPECT_EQ(memory.lastOffsets, c.lastOffsets) << c.name;
        // Cancel puts back the position and heading of entry.
        m.cancel();
        EXPECT_FLOAT_EQ(l.s.features[1].fed.x, 81) << c.name;
        EXPECT_EQ(l.s.features[1].fed.heading, 18) << c.name;
        EXPECT_FALSE(l.s.changed) << c.name;
    }
}

// Without a click point, the group is captioned Apply Offsets and shows the last offsets with two
// decimals, padded to five characters, so 1.5 reads " 1.50". Once a click point exists, it becomes
// Paste X/Y, shows the point's X and Y, and the third box reads "0.0". The step is right-aligned
// in five characters; the increment is not padded.
TEST(FeatureDialog, OffsetsGroupShowsTheClickPointOrTheLastOffsets) {
    ObjectiveEditMemory m;
    m.lastOffsets = {1.5f, -2, 0};
    OffsetsView v = offsetsView(m);
    EXPECT_EQ(v.caption, "Apply Offsets");
    EXPECT_EQ(v.texts, (std::array<std::string, 3>{" 1.50", "-2.00", " 0.00"}));
    m.clickPoint = std::array<float, 2>{12.25f, -3};
    v = offsetsView(m);
    EXPECT_EQ(v.caption, "Paste X/Y");
    EXPECT_EQ(v.texts, (std::array<std::string, 3>{"12.25", "-3.00", "0.0"}));
    EXPECT_EQ(stepText(1.0f), "    1");
    EXPECT_EQ(incrementText(15), "15");
}

// Feature 2's parents load as {2, 2, 0, 0}. Asking to show a parent whose number is 0 yields
// nothing and stores nothing. Asking for parent 1 yields 2 and first writes every typed field into
// the FED record, which marks the objective changed.
TEST(FeatureDialog, AcceptStoresEveryFieldAndParentButtonsNeedANumber) {
    Loaded l(8);
    ObjectiveEditMemory memory;
    FeatureDialogModel m(l.s, 2, memory);
    EXPECT_EQ(m.fields.parents, (std::array<uint16_t, 4>{2, 2, 0, 0}));
    m.fields.codes = {9, 8, 7, 6, 5, 4, 3, 2};
    m.fields.unk1 = 1, m.fields.unk2 = 2, m.fields.unk3 = -3, m.fields.value = 4, m.fields.ctIndex = 1;
    EXPECT_FALSE(m.parentToShow(2)); // "Damaged" is 0
    EXPECT_FALSE(l.s.changed);
    EXPECT_EQ(m.parentToShow(1), 2); // "Repaired" stores the fields
    const FedRecord& fed = l.s.features[2].fed;
    EXPECT_EQ(fed.codes, (std::array<uint8_t, 8>{9, 8, 7, 6, 5, 4, 3, 2}));
    EXPECT_EQ(fed.unk3, -3);
    EXPECT_EQ(fed.ctIndex, 1);
    EXPECT_TRUE(l.s.changed);
}

TEST(FeatureDialog, UpdateWritesTheParentsIntoTheClassTableAndEveryCopy) {
    Loaded l(8);
    // The copy makes two loaded features share class 1, so the update must reach both of them.
    l.s.features.push_back(l.s.features[1]); // a second feature of class 1
    ObjectiveEditMemory memory;
    FeatureDialogModel m(l.s, 1, memory);
    m.fields.parents = {2, 0, 1, 513};
    auto before = l.fx.file("Falcon4.ct");
    ASSERT_TRUE(m.updateParents(l.fx.ws, l.ui));
    auto after = l.fx.file("Falcon4.ct");
    ASSERT_EQ(after.size(), before.size());
    // Falcon4.ct starts with a 2-byte count and holds 81-byte records. Class 1's four 16-bit
    // parents sit at 60 within its record, so bytes 143 through 150 may change and no other byte
    // may.
    const std::size_t at = 2 + 81 * 1 + 60;
    for (std::size_t i = 0; i < before.size(); ++i)
        if (i < at || i >= at + 8) {
            EXPECT_EQ(after[i], before[i]) << i;
        }
    EXPECT_EQ(recordU16(after, 81, 1, 60), 2);
    EXPECT_EQ(recordU16(after, 81, 1, 62), 0);
    EXPECT_EQ(recordU16(after, 81, 1, 64), 1);
    // 513 is 2 * 256 + 1, so both bytes of the written value are checked.
    EXPECT_EQ(recordU16(after, 81, 1, 66), 513);
    EXPECT_EQ(l.s.features[3].parent(3), 513);
    EXPECT_EQ(l.s.features[2].parent(0), 2); // class 2 is left alone
    EXPECT_EQ(l.fx.ws.classes.entries.size() > 1 ? l.fx.ws.classes.entries[1].parents[3] : 513, 513);

    // A damaged class table is not written into.
    auto damaged = after;
    damaged.pop_back();
    writeBytes(l.fx.objects / "Falcon4.ct", damaged);
    m.fields.parents = {0, 0, 0, 0};
    EXPECT_FALSE(m.updateParents(l.fx.ws, l.ui));
    EXPECT_NE(l.ui.lastMessage().text.find("Falcon4.ct is missing or damaged"), std::string::npos);
    EXPECT_EQ(l.fx.file("Falcon4.ct"), damaged);
    EXPECT_EQ(l.s.features[3].parent(3), 513);
}

// Class k's Normal parent is k and holds LOD k, while a parent of 0 means none. Feature 0
// therefore has no LOD: both lookups return nothing with two beeps in all, and reload fails with a
// warning. Features 1 and 2 find LOD 1 and 2 and reload a new model.
TEST(FeatureDialog, ReloadAndTheViewersNeedTheNormalParentsLod) {
    struct Case {
        int feature;
        bool reloads;
        std::optional<int> textures, viewer;
    };
    // Class k's Normal parent is k, holding LOD k; parent 0 counts as none.
    const Case cases[] = {{0, false, {}, {}}, {1, true, 1, 1}, {2, true, 2, 2}};
    for (const Case& c : cases) {
        Loaded l(8);
        ObjectiveEditMemory memory;
        FeatureDialogModel m(l.s, c.feature, memory);
        // Earlier beeps are counted first so that only the two lookups' beeps are compared.
        std::size_t beeps = l.ui.ofKind(UiCall::Kind::Beep).size();
        EXPECT_EQ(m.textureLod(l.fx.ws, l.ui), c.textures) << c.feature;
        EXPECT_EQ(m.viewerLod(l.fx.ws, l.ui), c.viewer) << c.feature;
        EXPECT_EQ(l.ui.ofKind(UiCall::Kind::Beep).size() - beeps, c.viewer ? 0u : 2u) << c.feature;
        // The old model is kept to show that reload replaced it with a different, non-null one.
        auto model = l.s.features[std::size_t(c.feature)].model;
        EXPECT_EQ(m.reload(l.fx.ws, l.ui), c.reloads) << c.feature;
        if (c.reloads) {
            EXPECT_NE(l.s.features[std::size_t(c.feature)].model, model) << c.feature;
            EXPECT_TRUE(l.s.features[std::size_t(c.feature)].model) << c.feature;
        } else {
            EXPECT_EQ(l.ui.lastMessage().text, "Error loading Feature.");
            EXPECT_EQ(l.ui.lastMessage().title, "Load Error");
            EXPECT_EQ(l.ui.lastMessage().icon, Icon::Warning);
        }
    }
}

// Heading 300 gives sine -0.866, which updateHeading writes straight into the header. Cancel
// restores the whole header as it was on entry. Ok stores every field, so heading 30 gives sine
// 0.5 and cosine 0.866.
TEST(HeaderDialog, OkStoresFieldsWithSineCosineAndMarksCancelPutsBackTheHeading) {
    Loaded l(7);
    ASSERT_EQ(l.s.headers.size(), 2u);
    PointHeader& h = l.s.headers[1];
    h.points[0].type = 5; // marks lost
    HeaderDialogModel m(l.s, 1);
    const PhdRecord entry = h.phd;
    m.fields.heading = 300;
    m.updateHeading();
    EXPECT_EQ(h.phd.heading, 300);
    EXPECT_NEAR(h.phd.sine, -0.8660254f, 1e-5);
    m.cancel();
    EXPECT_EQ(h.phd, entry);
    EXPECT_FALSE(l.s.changed);

    // The fields in order are texture, heading, list type, runway number, lrBuilding and the six
    // feature slots.
    m.fields = {77, 30, 13, 2, 1, {1, 0, 255, 255, 255, 255}};
    m.ok();
    EXPECT_EQ(h.phd.textureId, 77);
    EXPECT_EQ(h.phd.heading, 30);
    EXPECT_NEAR(h.phd.sine, 0.5f, 1e-5);
    EXPECT_NEAR(h.phd.cosine, 0.8660254f, 1e-5);
    EXPECT_EQ(h.phd.listType, 13);
    EXPECT_EQ(h.phd.runwayNumber, 2);
    EXPECT_EQ(h.phd.lrBuilding, 1);
    EXPECT_EQ(h.phd.features, (std::array<uint8_t, 6>{1, 0, 255, 255, 255, 255}));
    // Ok adds 256 to the first point's unmarked type and gives the last point 512 in its mark bits
    // 0x300.
    EXPECT_EQ(h.points[0].type, 5 + 256);
    EXPECT_EQ(h.points[1].type & 0x300, 512);
    EXPECT_TRUE(l.s.changed);
}

// The dialog shows a point's low type byte as its type, bit 0x100 as first and bit 0x200 as last.
// When both bits are set, as in 4 + 768, only last is shown.
TEST(PointDialog, TogglesStartFromTheMarksAndExcludeEachOther) {
    struct Case {
        uint16_t type;
        int point;
        bool first, last;
    };
    const Case cases[] = {{3 + 256, 0, true, false},
                          {4 + 512, 1, false, true},
                          {4 + 768, 1, false, true},
                          {4, 1, false, false}};
    for (const Case& c : cases) {
        Loaded l(7);
        l.s.headers[1].points[std::size_t(c.point)].type = c.type;
        ObjectiveEditMemory memory;
        PointDialogModel m(l.s, 1, c.point, memory);
        EXPECT_EQ(m.fields.type, c.type & 0xFF);
        EXPECT_EQ(m.fields.first, c.first) << c.type;
        EXPECT_EQ(m.fields.last, c.last) << c.type;
    }
    Loaded l(7);
    l.s.headers[1].points[0].type = 3 + 256;
    ObjectiveEditMemory memory;
    PointDialogModel first(l.s, 1, 0, memory);
    // Point 0 of a two-point header is not last, so setting last is refused with an information
    // message and the toggles stay as loaded. On point 1 the same call is accepted and clears the
    // first toggle set just before.
    EXPECT_FALSE(first.setLast(true, l.ui));
    EXPECT_EQ(l.ui.lastMessage().text, "This PD is not last in this PHD list.");
    EXPECT_EQ(l.ui.lastMessage().title, "PD Not Last");
    EXPECT_EQ(l.ui.lastMessage().icon, Icon::Information);
    EXPECT_FALSE(first.fields.last);
    EXPECT_TRUE(first.fields.first);
    PointDialogModel last(l.s, 1, 1, memory);
    last.setFirst(true);
    EXPECT_TRUE(last.setLast(true, l.ui));
    EXPECT_FALSE(last.fields.first);
}

// With step 10, Right adds 10 to X, and the offsets add 1 more to X and 2 to Y; the third offset
// has no field in a point. Cancel restores the whole record. Ok stores the type with the mark of
// the point's place: point 1 is last of two, so 19 + 512, whatever the first toggle shows.
TEST(PointDialog, OkStoresAndMarksByPlaceCancelPutsBackXY) {
    Loaded l(7);
    ObjectiveEditMemory memory;
    memory.step = 10;
    PointDialogModel m(l.s, 1, 1, memory);
    const PdRecord entry = l.s.headers[1].points[1];
    m.arrow(ItemArrow::Right);
    m.applyOffsets({1, 2, 99});
    EXPECT_FLOAT_EQ(l.s.headers[1].points[1].x, entry.x + 11);
    EXPECT_FLOAT_EQ(l.s.headers[1].points[1].y, entry.y + 2);
    m.cancel();
    EXPECT_EQ(l.s.headers[1].points[1], entry);

    m.fields.type = 19;
    m.fields.flag = 40000;
    m.fields.x = 5;
    m.fields.first = true; // shown only: the marks come from the place
    m.ok();
    const PdRecord& p = l.s.headers[1].points[1];
    EXPECT_EQ(p.type, 19 + 512);
    EXPECT_EQ(p.flag, 40000);
    EXPECT_FLOAT_EQ(p.x, 5);
    EXPECT_TRUE(l.s.changed);
}

// A 4 x 4 picture in the folder.
std::string tileFile(const std::filesystem::path& folder, const std::string& name, uint8_t colour) {
    // Writes a 4 by 4 PCX picture filled with one colour index and returns its full path.
    PcxImage img;
    img.width = img.height = 4;
    img.pixels.assign(16, colour);
    writeBytes(folder / name, writePcx(img));
    return (folder / name).string();
}

// Each case builds a fresh 5 by 5 model. A click on an empty square opens the chooser and places
// the chosen picture, while a click on a tile does nothing. startMove or a right click picks a
// tile up, and the next click drops it, swapping with any tile there. startDelete makes the next
// click empty its square.
TEST(TileSelection, ClicksPlaceMoveSwapAndDelete) {
    SampleDb db;
    ScriptedUi ui;
    const std::string a = tileFile(db.objects, "a.pcx", 1), b = tileFile(db.objects, "b.pcx", 2);
    struct Case {
        const char* name;
        std::function<void(TileSelectionModel&, ScriptedUi&)> act;
        std::map<std::pair<int, int>, std::string> expect;
    };
    // Builds a chooser answer picking one path; queued in ui.files, it answers the next file
    // dialog.
    auto pick = [](const std::string& path) {
        FileChoice c;
        c.ok = true;
        c.paths = {path};
        return c;
    };
    const Case cases[] = {
        {"place in the centre",
         [&](auto& t, auto& u) {
             u.files.push_back(pick(a));
             t.click(2, 2, u);
         },
         {{{2, 2}, a}}},
        {"a click on a tile places nothing",
         [&](auto& t, auto& u) {
             t.place(1, 1, a, u);
             t.click(1, 1, u);
         },
         {{{1, 1}, a}}},
        {"move to an empty square",
         [&](auto& t, auto& u) {
             t.place(0, 0, a, u);
             t.startMove();
             t.click(0, 0, u);
             t.click(4, 3, u);
         },
         {{{4, 3}, a}}},
        {"move onto a tile swaps",
         [&](auto& t, auto& u) {
             t.place(0, 0, a, u);
             t.place(2, 2, b, u);
             t.rightClick(0, 0);
             t.click(2, 2, u);
         },
         {{{0, 0}, b}, {{2, 2}, a}}},
        {"delete the next square",
         [&](auto& t, auto& u) {
             t.place(0, 0, a, u);
             t.place(0, 1, b, u);
             t.startDelete();
             t.click(0, 1, u);
         },
         {{{0, 0}, a}}},
        {"clear",
         [&](auto& t, auto& u) {
             t.place(3, 3, a, u);
             t.clear();
         },
         {}},
        {"a square whose file is missing stays empty",
         [&](auto& t, auto& u) { t.place(3, 3, (db.objects / "gone.pcx").string(), u); },
         {}},
    };
    // The UI is shared across cases, so after the loop its last message comes from the final
    // case's missing file.
    for (const Case& c : cases) {
        MemorySettingsStore store;
        TileSelectionModel t(store, db.objects.string());
        c.act(t, ui);
        // Every square must agree between the path layout and the loaded pictures.
        for (int r = 0; r < 5; ++r)
            for (int col = 0; col < 5; ++col) {
                auto it = c.expect.find({r, col});
                std::string want = it == c.expect.end() ? "" : it->second;
                EXPECT_EQ(t.layout().at(r, col), want) << c.name << " " << r << col;
                EXPECT_EQ(bool(t.pictures().at(r, col)), !want.empty()) << c.name << " " << r << col;
            }
    }
    EXPECT_EQ(ui.lastMessage().text, "File open error# 2");
    EXPECT_EQ(ui.lastMessage().title, "Error");
    ASSERT_FALSE(ui.calls.empty());
    // Every file chooser opened in any case must use this title and the single PCX filter.
    for (const UiCall& call : ui.calls)
        if (call.kind == UiCall::Kind::ChooseFile) {
            EXPECT_EQ(call.file.title, "Select Objective Tile");
            EXPECT_EQ(call.file.filters,
                      (std::vector<std::pair<std::string, std::string>>{{"Tiles File", "*.pcx"}}));
        }
}

// Placing tiles writes nothing until accept. Accept stores the count 25 and one key per square,
// named Tile followed by the column digit and then the row digit, so row 0, column 3 lands under
// Tile30. Empty squares are stored as empty strings.
TEST(TileSelection, SettingsAndScriptRoundTrip) {
    SampleDb db;
    ScriptedUi ui;
    const std::string a = tileFile(db.objects, "Tile22.pcx", 1);
    MemorySettingsStore store;
    {
        TileSelectionModel t(store, db.objects.string());
        t.place(2, 2, a, ui);
        t.place(0, 3, a, ui);
        EXPECT_FALSE(store.read("Tiles", "Number")); // nothing before Accept
        t.accept();
    }
    EXPECT_EQ(store.read("Tiles", "Number"), "25");
    EXPECT_EQ(store.read("Tiles", "Tile22"), a);
    EXPECT_EQ(store.read("Tiles", "Tile30"), a); // column first
    EXPECT_EQ(store.read("Tiles", "Tile03"), "");

    // Opening reads the layout back; a square whose picture went missing stays empty.
    store.write("Tiles", "Tile44", (db.objects / "gone.pcx").string());
    // A new model reads the layout back from the store; Tile44 names a file that no longer exists,
    // so that square stays empty.
    TileSelectionModel t(store, db.objects.string());
    EXPECT_EQ(t.layout().at(2, 2), a);
    EXPECT_EQ(t.layout().at(4, 4), "");

    // A script line whose file is missing leaves its square empty after "File open error# %d".
    t.loadScriptText("3 3 Tile22.pcx\r\n1 1 missing.pcx\r\n9 9 Tile22.pcx\r\n", db.objects.string(), ui);
    // Script lines give a 1-based row and column and a file name relative to the given folder, so
    // "3 3" fills square (2, 2). Loading replaces the layout and clears (0, 3). The missing file
    // leaves (0, 0) empty, and "9 9" lies outside the grid.
    EXPECT_EQ(t.layout().at(2, 2), (db.objects / "Tile22.pcx").string());
    EXPECT_EQ(t.layout().at(0, 3), "");
    EXPECT_EQ(t.layout().at(0, 0), "");
    EXPECT_EQ(ui.lastMessage().text, "File open error# 2");

    // saveScript asks for a path and writes one CRLF line per filled square, holding the 1-based
    // row and column and the bare file name. It also remembers the folder under Paths/Tiles with a
    // trailing separator.
    const std::string script = (db.objects / "s.txt").string();
    FileChoice save;
    save.ok = true;
    save.paths = {script};
    ui.files.push_back(save);
    ASSERT_TRUE(t.saveScript(ui));
    EXPECT_EQ(readBytes(script), (std::vector<uint8_t>{'3', ' ', '3', ' ', 'T', 'i', 'l', 'e', '2', '2', '.',
                                                       'p', 'c', 'x', '\r', '\n'}));
    EXPECT_EQ(store.read("Paths", "Tiles"), withTrailingSeparator(db.objects.string()));
}

// Drawn features come first as (feature, -1, -1), then header points as (-1, header, point), each
// kept only when the position test accepts it. Feature 0 lies at x 70, so x > 70.5 drops it.
// Isolating feature 1 and header 1 keeps only those two.
TEST(AreaSearch, CollectsDrawnFeaturesThenPointsUpToTen) {
    Loaded l(7); // two features at (70, 0) and (71, -5); headers of 1 and 2 points
    auto everywhere = [](float, float) { return true; };
    struct Case {
        const char* name;
        AreaSearchQuery q;
        std::vector<AreaHit> expect;
    };
    const Case cases[] = {
        {"all",
         {true, true, false, -1, -1, everywhere},
         {{0, -1, -1}, {1, -1, -1}, {-1, 0, 0}, {-1, 1, 0}, {-1, 1, 1}}},
        {"right of x 70.5",
         {true, true, false, -1, -1, [](float x, float) { return x > 70.5f; }},
         {{1, -1, -1}, {-1, 0, 0}, {-1, 1, 0}, {-1, 1, 1}}},
        {"features hidden", {false, true, false, -1, -1, everywhere}, {{-1, 0, 0}, {-1, 1, 0}, {-1, 1, 1}}},
        {"isolate", {true, true, true, 1, 1, everywhere}, {{1, -1, -1}, {-1, 1, 0}, {-1, 1, 1}}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(areaSearch(l.s, c.q), c.expect) << c.name;

    // A switched-off feature and a header of list type 0 are skipped, which leaves feature 1 and
    // header 1's two points.
    l.s.features[0].on = false;
    l.s.headers[0].phd.listType = 0; // not drawn
    EXPECT_EQ(areaSearch(l.s, {true, true, false, -1, -1, everywhere}).size(), 3u);
    // With 12 more points there are 15 candidates, but the result stops at kAreaSearchLimit.
    for (int k = 0; k < 12; ++k)
        l.s.headers[1].points.push_back(PdRecord{});
    EXPECT_EQ(areaSearch(l.s, {true, true, false, -1, -1, everywhere}).size(), kAreaSearchLimit);

    // A feature hit reads its index and name. A point hit reads header-point, then the low type
    // byte and that type's name, so 5 + 512 shows "5)Artillary Pt". A point index past the
    // header's points gives an empty line.
    EXPECT_EQ(areaHitLine(l.s, {1, -1, -1}), "1) Tower");
    l.s.headers[1].points[1].type = 5 + 512;
    EXPECT_EQ(areaHitLine(l.s, {-1, 1, 1}), "1-1) 5)Artillary Pt");
    EXPECT_EQ(areaHitLine(l.s, {-1, 1, 99}), "");
}

} // namespace
} // namespace ns::test
