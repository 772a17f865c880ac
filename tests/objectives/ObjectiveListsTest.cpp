// The list operations of the objective editor on a loaded objective.
#include "objectives/ObjectiveFixture.h"

#include "objectives/ObjectiveData.h"
#include "objectives/ObjectiveLists.h"
#include "support/ScriptedUi.h"

#include <gtest/gtest.h>

namespace ns::test {
namespace {

using List = ObjectiveLists::List;

// Six features; one header whose slots name features 0..5 except one empty slot.
ObjectiveState sixFeatures(std::array<uint8_t, 6> slots) {
    // Each feature's class index equals its position and fcdRecord byte 8 holds a letter, which
    // the expectations read back through name(), so names() starts as "ABCDEF".
    ObjectiveState s;
    s.source.kind = ObjectiveSource::Kind::Data;
    for (int k = 0; k < 6; ++k) {
        FeatureEntry f;
        f.fed.ctIndex = uint16_t(k);
        f.fcdRecord[8] = uint8_t('A' + k);
        s.features.push_back(f);
    }
    PointHeader h;
    h.phd.features = slots;
    s.headers.push_back(h);
    return s;
}

std::string names(const ObjectiveState& s) {
    std::string out;
    for (const FeatureEntry& f : s.features)
        out += f.name();
    return out;
}

// Slots naming the removed feature become 255 and higher slots shift down, so deleting 3 turns
// {3,4,5,255,2,3} into {255,3,4,255,2,255}. A move swaps the two indices in the slots, and pasting
// two after feature 1 adds 2 to every slot above 1.
TEST(ObjectiveLists, FeatureOperationsRenumberTheHeaderSlots) {
    struct Case {
        const char* name;
        std::function<bool(ObjectiveState&, ObjectiveLists&, Ui&)> op;
        int selected;
        std::array<uint8_t, 6> slots, expectSlots;
        std::string expectNames;
        int expectSelected;
    };
    auto del = [](ObjectiveState& s, ObjectiveLists& l, Ui& ui) { return deleteItem(s, l, ui); };
    auto down = [](ObjectiveState& s, ObjectiveLists& l, Ui& ui) { return moveItem(s, l, false, ui); };
    auto up = [](ObjectiveState& s, ObjectiveLists& l, Ui& ui) { return moveItem(s, l, true, ui); };
    // Copying twice leaves E twice on the clipboard, as "ABEECDEF" confirms. The paste goes after
    // the feature selected at paste time, and the selection ends on the last pasted item, index 3.
    auto copyPaste = [](ObjectiveState& s, ObjectiveLists& l, Ui& ui) {
        if (!copyItem(s, l, ui) || !copyItem(s, l, ui)) return false;
        l.feature = 1;
        return pasteItems(s, l, ui);
    };
    // Replacing feature 2 turns the slot that named it into 255 and renames the feature F; the
    // other slots stay as they were.
    auto replace = [](ObjectiveState& s, ObjectiveLists& l, Ui& ui) {
        l.featureClipboard = {s.features[5]};
        return replaceItem(s, l, ui);
    };
    // Deleting moves the selection back one but not below 0; moves follow the moved feature;
    // replacing keeps it.
    const Case cases[] = {
        {"delete feature 3 of 6", del, 3, {3, 4, 5, 255, 2, 3}, {255, 3, 4, 255, 2, 255}, "ABCEF", 2},
        {"delete the first", del, 0, {0, 1, 255, 0, 0, 0}, {255, 0, 255, 255, 255, 255}, "BCDEF", 0},
        {"move feature 2 down", down, 2, {2, 3, 255, 1, 2, 3}, {3, 2, 255, 1, 3, 2}, "ABDCEF", 3},
        {"move feature 2 up", up, 2, {2, 1, 255, 3, 0, 0}, {1, 2, 255, 3, 0, 0}, "ACBDEF", 1},
        {"paste two after feature 1",
         copyPaste,
         4,
         {1, 2, 255, 4, 5, 0},
         {1, 4, 255, 6, 7, 0},
         "ABEECDEF",
         3},
        {"replace feature 2 by F", replace, 2, {1, 2, 3, 5, 255, 0}, {1, 255, 3, 5, 255, 0}, "ABFDEF", 2},
    };
    for (const Case& c : cases) {
        ObjectiveState s = sixFeatures(c.slots);
        ObjectiveLists l;
        l.feature = c.selected;
        ScriptedUi ui;
        ASSERT_TRUE(c.op(s, l, ui)) << c.name;
        EXPECT_EQ(s.headers[0].phd.features, c.expectSlots) << c.name;
        EXPECT_EQ(names(s), c.expectNames) << c.name;
        EXPECT_EQ(l.feature, c.expectSelected) << c.name;
        EXPECT_TRUE(s.changed) << c.name;
    }
}

TEST(ObjectiveLists, WithoutAValidSelectionABeepAndNoChange) {
    struct Case {
        List list;
        int feature, header, point;
    };
    // Each case selects past its list: feature 6 of six, feature -1, header 1 of one, point 3 of
    // two, and header 4 for the point list.
    const Case cases[] = {{List::Features, 6, 0, 0},
                          {List::Features, -1, 0, 0},
                          {List::Headers, 0, 1, 0},
                          {List::Points, 0, 0, 3},
                          {List::Points, 0, 4, 0}};
    for (const Case& c : cases) {
        ObjectiveState s = sixFeatures({0, 1, 2, 3, 4, 5});
        s.headers[0].points = {{1, 1, 3, 0}, {2, 2, 3, 0}};
        ObjectiveLists l;
        l.active = c.list;
        l.feature = c.feature, l.header = c.header, l.point = c.point;
        ScriptedUi ui;
        EXPECT_FALSE(deleteItem(s, l, ui));
        EXPECT_FALSE(copyItem(s, l, ui));
        EXPECT_FALSE(moveItem(s, l, true, ui));
        // Each of the three refused calls beeps once.
        EXPECT_EQ(ui.ofKind(UiCall::Kind::Beep).size(), 3u);
        EXPECT_FALSE(s.changed);
        EXPECT_EQ(s.features.size(), 6u);
        EXPECT_EQ(s.headers[0].points.size(), 2u);
    }
}

TEST(ObjectiveLists, PointMarksFollowEveryChange) {
    struct Case {
        std::vector<uint16_t> types, expect;
    };
    // The high byte marks position: a lone point gets 3 (769 = 3*256 + 1), the first 1 and the
    // last 2 (257, 514), middle points 0. Old marks are replaced and the low byte is kept, as in
    // 771 -> 259.
    const Case cases[] = {
        {{1}, {769}}, {{1, 2}, {257, 514}}, {{771, 3, 259, 515}, {259, 3, 3, 515}}, {{}, {}}};
    for (const Case& c : cases) {
        PointHeader h;
        for (uint16_t t : c.types)
            h.points.push_back({0, 0, t, 0});
        setPointMarks(h);
        std::vector<uint16_t> got;
        for (const PdRecord& p : h.points)
            got.push_back(p.type);
        EXPECT_EQ(got, c.expect);
        // setPointMarks also keeps the header's point count in step with the list.
        EXPECT_EQ(h.phd.pointCount, c.expect.size());
    }
    // Adding a point to an empty header, then deleting the first of two.
    ObjectiveState s = sixFeatures({0, 1, 2, 3, 4, 5});
    ObjectiveLists l;
    l.active = List::Points;
    l.header = 0;
    ScriptedUi ui;
    SampleDb db;
    // A chooser returning nothing does not stop adding a point; the new point is zeroed and marked
    // as lone, 768 = 3*256.
    ASSERT_TRUE(addItem(db.ws, s, l, ui, [] { return std::nullopt; }));
    EXPECT_EQ(s.headers[0].points.at(0).type, 768);
    EXPECT_EQ(s.headers[0].points.at(0).x, 0.0f);
    ASSERT_TRUE(addItem(db.ws, s, l, ui, [] { return std::nullopt; }));
    EXPECT_EQ(s.headers[0].points.at(0).type, 256);
    EXPECT_EQ(s.headers[0].points.at(1).type, 512);
    l.point = 0;
    // Deleting the first of two re-marks the survivor as lone.
    ASSERT_TRUE(deleteItem(s, l, ui));
    EXPECT_EQ(s.headers[0].points.at(0).type, 768);
}

TEST(ObjectiveLists, TheTwoHundredFiftyFiveLimits) {
    ScriptedUi ui;
    SampleDb db;
    ObjectiveState s = sixFeatures({0, 1, 2, 3, 4, 5});
    // With 254 features a paste of two would reach 256 and is refused whole; a paste of one
    // reaches exactly 255.
    s.features.resize(254);
    ObjectiveLists l;
    l.feature = 0;
    l.featureClipboard = {s.features[0], s.features[0]};
    EXPECT_FALSE(pasteItems(s, l, ui));
    EXPECT_EQ(ui.lastMessage().text, "Features limited reached. Only 255 Features (FED) per Objective.");
    EXPECT_EQ(ui.lastMessage().title, "Feature Limit Reached");
    EXPECT_EQ(s.features.size(), 254u);
    l.featureClipboard.pop_back();
    EXPECT_TRUE(pasteItems(s, l, ui));
    bool asked = false;
    // At 255 features addItem refuses before calling the chooser.
    EXPECT_FALSE(addItem(db.ws, s, l, ui, [&] {
        asked = true;
        return std::optional<int>{0};
    }));
    EXPECT_FALSE(asked);
    EXPECT_EQ(ui.lastMessage().title, "Feature Limit Reached");

    // The same limit, with its own message, holds for the points of one header.
    s.headers[0].points.resize(254);
    l.active = List::Points;
    l.header = 0;
    l.point = 0;
    l.pointClipboard = {PdRecord{}, PdRecord{}};
    EXPECT_FALSE(pasteItems(s, l, ui));
    EXPECT_EQ(ui.lastMessage().text, "Points limit reached. Only 255 Points (PD) per Point Header.");
    EXPECT_EQ(s.headers[0].points.size(), 254u);
}

TEST(ObjectiveLists, AddRefusesOtherClassesAndAppendsAFeature) {
    ObjectiveFixture fx;
    ScriptedUi ui;
    ObjectiveState s;
    // Objective 0 of the default layout has one feature.
    ASSERT_EQ(LoadObjective(fx.ws, s, 0, ui), 0);
    ObjectiveLists l;
    l.feature = 0;
    // A chooser returning nothing is a quiet refusal, with no message.
    EXPECT_FALSE(addItem(fx.ws, s, l, ui, [] { return std::nullopt; }));
    EXPECT_TRUE(ui.messages().empty());
    // Class 3 has file type 3, so it is refused with a message and the list keeps its one feature.
    EXPECT_FALSE(addItem(fx.ws, s, l, ui, [] { return std::optional<int>{3}; }));
    EXPECT_EQ(ui.lastMessage().text, "Only adding Feature (FED) type objects is supported.");
    EXPECT_EQ(ui.lastMessage().title, "Selection Error");
    EXPECT_EQ(s.features.size(), 1u);
    // Class 2 gives ctIndex 2, its class codes padded with zeros, the third name from the class
    // data and a model; the selection moves to the appended feature.
    ASSERT_TRUE(addItem(fx.ws, s, l, ui, [] { return std::optional<int>{2}; }));
    ASSERT_EQ(s.features.size(), 2u);
    const FeatureEntry& f = s.features[1];
    EXPECT_EQ(f.fed.ctIndex, 2);
    EXPECT_EQ(f.fed.codes, (std::array<uint8_t, 8>{3, 3, 1, 1, 1, 0, 0, 0}));
    EXPECT_EQ(f.name(), "Runway Strip");
    EXPECT_TRUE(f.model);
    EXPECT_FALSE(f.runway);
    EXPECT_EQ(l.feature, 1);
}

TEST(ObjectiveLists, LinesNameEverySlotAndTheRunwayFeature) {
    // Feature 1 is named by header 0 slots 0 and 2 and by header 1 slot 5, which its line lists as
    // header,slot+1. Only the first runway-marked feature gets " - R".
    ObjectiveState s = sixFeatures({1, 255, 1, 0, 0, 0});
    s.features[1].runway = true;
    s.features[2].runway = true; // the first mark counts
    PointHeader h2;
    h2.phd.listType = 13;
    h2.phd.features = {255, 255, 255, 255, 255, 1};
    h2.points = {{0, 0, 19 | 256, 0}, {0, 0, 42, 0}};
    s.headers.push_back(h2);
    s.headers[0].phd.listType = 30;
    EXPECT_EQ(featureLine(s, 1), "1)   B - R-0,1 -0,3 -1,6 ");
    EXPECT_EQ(featureLine(s, 2), "2)   C");
    EXPECT_EQ(featureLine(s, 0), "0)   A-0,4 -0,5 -0,6 ");
    // Known list and point types print a name and unknown ones ") ?"; the mark in the high byte of
    // 19 | 256 does not change the lookup.
    EXPECT_EQ(headerLine(s, 1), "1) 13}Right Runway");
    EXPECT_EQ(headerLine(s, 0), "0) 30) ?");
    EXPECT_EQ(pointLine(s.headers[1], 0), "0) 19)Critical Taxi Pt");
    EXPECT_EQ(pointLine(s.headers[1], 1), "1) 42) ?");
}

} // namespace
} // namespace ns::test
