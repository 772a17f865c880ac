/*
 * Tests the class browser model, using small class tables in memory and, for updates, a sample
 * database on disk. Listing and filtering produce rows that carry each entry's class number, and
 * sorting reorders those rows in place. Field texts are rendered from an entry, turned into
 * editable input and applied back all-or-nothing. An update first checks that the class is a valid
 * target, then writes only the changed bytes of the class file, and restores the entry in memory
 * if the write fails. The last tests cover how the viewer button picks a parent's first LOD and
 * its thumbnail path.
 */
#include "shell/BrowserModel.h"
#include "support/SampleDb.h"
#include "support/ScriptedUi.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <optional>

using namespace ns;
using ns::test::ScriptedUi;

namespace {

// Builds a table where entry i has the given file type and name, so each entry's position is its
// class number in the expected lists below.
ClassTable tableOf(std::vector<std::pair<int, std::string>> typesAndNames) {
    ClassTable t;
    for (auto& [type, name] : typesAndNames) {
        ClassTableEntry e;
        e.fileType = static_cast<uint8_t>(type);
        e.name = name;
        t.entries.push_back(e);
    }
    return t;
}

// Reduces listed rows to their class numbers, so a whole ordering can be compared in one check.
std::vector<int> cts(const std::vector<BrowserRow>& rows) {
    std::vector<int> out;
    for (const auto& r : rows)
        out.push_back(r.ct);
    return out;
}

} // namespace

TEST(BrowserList, FilterButtonsListTheirFileType) {
    ClassTable t = tableOf({{5, "F-16"},
                            {6, "AIM-9"},
                            {3, "Airbase"},
                            {1, "Runway"},
                            {4, "Battalion"},
                            {5, "MiG-29"},
                            {0, ""},
                            {2, ""}});
    struct Case {
        BrowserFilter filter;
        std::vector<int> expected;
    };
    // The flag in each filter means View All: when it is set the file type is ignored, as the last
    // case shows by still listing all eight rows. Otherwise only entries of the matching file type
    // are listed, in table order. For example, type 5 entries 0 and 5 appear under vehicles, and
    // entries of types 0 and 2 appear only under View All.
    const Case cases[] = {
        {{true, 0}, {0, 1, 2, 3, 4, 5, 6, 7}},
        {{false, kFilterVehicles}, {0, 5}},
        {{false, kFilterWeapons}, {1}},
        {{false, kFilterObjectives}, {2}},
        {{false, kFilterFeatures}, {3}},
        {{false, kFilterUnits}, {4}},
        {{true, kFilterObjectives}, {0, 1, 2, 3, 4, 5, 6, 7}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.filter.fileType);
        EXPECT_EQ(cts(listedClasses(t, c.filter)), c.expected);
    }
    // Rows keep their entry's name as well as its number.
    EXPECT_EQ(listedClasses(t, {false, kFilterWeapons}).front().name, "AIM-9");
}

TEST(BrowserList, HeaderClicksAlternateDirection) {
    ClassTable t = tableOf({{5, "viper"}, {5, "Apache"}, {5, "eagle"}, {5, "Bear"}});
    auto rows = listedClasses(t, {});
    BrowserSort sort;
    // The first click sorts ascending and ignores letter case, so lower-case eagle falls between
    // Bear and viper.
    sort.click(rows, ColumnName);
    EXPECT_EQ(cts(rows), (std::vector<int>{1, 3, 2, 0})); // Apache Bear eagle viper
    // A second click on the same column reverses the order.
    sort.click(rows, ColumnName);
    EXPECT_EQ(cts(rows), (std::vector<int>{0, 2, 3, 1}));
    // The direction is shared: the next click, on CT #, sorts ascending again.
    sort.click(rows, ColumnCt);
    EXPECT_EQ(cts(rows), (std::vector<int>{0, 1, 2, 3}));
    // Clicking CT # again flips the shared direction to descending.
    sort.click(rows, ColumnCt);
    EXPECT_EQ(cts(rows), (std::vector<int>{3, 2, 1, 0}));
}

TEST(BrowserFields, ShowCodesWithTheirNames) {
    ClassTableEntry e;
    e.name = "F-16C";
    e.domain = 2, e.classCode = 7, e.type = 1, e.subtype = 2, e.specific = 3, e.mode = 3, e.fileType = 5;
    e.altIndex = 65535;
    e.recordIndex = 123456;
    e.parents = {10, 11, 0, 12, 0, 0, 4999};
    // Codes that have names are shown as "number) name": domain, class, mode and file type. Type,
    // subtype and specific are shown as bare numbers.
    ClassFieldTexts t = classFieldTexts(e);
    EXPECT_EQ(t.name, "F-16C");
    EXPECT_EQ(t.domain, "2) Air");
    EXPECT_EQ(t.classCode, "7) Vehicle");
    EXPECT_EQ(t.type, "1");
    EXPECT_EQ(t.subtype, "2");
    EXPECT_EQ(t.specific, "3");
    EXPECT_EQ(t.mode, "3) Viper");
    EXPECT_EQ(t.fileType, "5) Vehicle");
    EXPECT_EQ(t.altIndex, "65535");
    EXPECT_EQ(t.record, "123456");
    // The last parent slot holds 4999, which needs more than 8 bits, and it is shown in full.
    EXPECT_EQ(t.parents[6], "4999");
}

TEST(BrowserFields, UnchangedFieldsReadBackToTheSameEntry) {
    ClassTableEntry e;
    e.domain = 3, e.classCode = 4, e.type = 200, e.mode = 4, e.fileType = 3, e.altIndex = 9,
    e.recordIndex = 77;
    ClassTableEntry copy = e;
    // Rendering an entry's own texts and parsing them back must refuse nothing, giving an empty
    // optional, and must write every code back unchanged. This includes a type of 200 and the
    // named domain and mode texts, which are read through their leading numbers.
    ASSERT_FALSE(applyDataFields(copy, dataFieldInput(classFieldTexts(e))));
    EXPECT_EQ(copy.domain, e.domain);
    EXPECT_EQ(copy.classCode, e.classCode);
    EXPECT_EQ(copy.type, e.type);
    EXPECT_EQ(copy.mode, e.mode);
    EXPECT_EQ(copy.fileType, e.fileType);
    EXPECT_EQ(copy.altIndex, e.altIndex);
    EXPECT_EQ(copy.recordIndex, e.recordIndex);
}

TEST(BrowserFields, RefusesWhatDoesNotFitAndChangesNothing) {
    struct Case {
        const char* field;
        // A pointer to a member lets each case choose which input field to spoil.
        std::string DataFieldInput::*member;
        const char* typed;
        const char* refusal;
    };
    const Case cases[] = {
        {"Domain", &DataFieldInput::domain, "256", "Domain must be a number from 0 to 255."},
        {"Mode", &DataFieldInput::mode, "Tiger", "Mode must be a number from 0 to 255."},
        {"Type", &DataFieldInput::type, "-1", "Type must be a number from 0 to 255."},
        {"Alt. Index", &DataFieldInput::altIndex, "70000", "Alt. Index must be a number from 0 to 65535."},
        {"Record", &DataFieldInput::record, "", "Record must be a number from 0 to 4294967295."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.field);
        ClassTableEntry e;
        e.mode = 1, e.domain = 2;
        DataFieldInput in = dataFieldInput(classFieldTexts(e));
        // Every case also carries a valid Mode edit, so it can show that one bad field stops the
        // good edit from being applied as well.
        in.mode = "4) Tiger";
        // The spoiled field is then either out of range or has no leading number: "Tiger" and the
        // empty Record both give no number.
        in.*c.member = c.typed;
        auto refusal = applyDataFields(e, in);
        ASSERT_TRUE(refusal);
        EXPECT_EQ(*refusal, c.refusal);
        EXPECT_EQ(e.mode, 1); // the valid Mode edit was not applied either
    }
    ClassTableEntry e;
    // The fourth slot is the one the refusal names Destroyed. 65536 is one past 16 bits, so the
    // whole set is refused and even the valid first slot stays 0.
    std::array<std::string, 7> parents = {"1", "2", "3", "65536", "5", "6", "7"};
    auto refusal = applyParentFields(e, parents);
    ASSERT_TRUE(refusal);
    EXPECT_EQ(*refusal, "Destroyed must be a number from 0 to 65535.");
    EXPECT_EQ(e.parents[0], 0);
}

TEST(BrowserFields, LeadingNumberReadsTheCodeOfANamedField) {
    // leadingNumber skips leading spaces, accepts a minus sign and stops at the first non-digit,
    // so a field shown as "3) Land" reads as 3. Text with no digits gives an empty optional.
    EXPECT_EQ(leadingNumber("3) Land"), 3);
    EXPECT_EQ(leadingNumber("  12"), 12);
    EXPECT_EQ(leadingNumber("-4"), -4);
    EXPECT_FALSE(leadingNumber("Land"));
    EXPECT_FALSE(leadingNumber(""));
}

TEST(BrowserFields, SlotParentNumberFitsSixteenBits) {
    // Parent slots take 0 to 65535. Text that is out of range, negative or not a number gives no
    // value rather than a clamped one.
    EXPECT_EQ(slotParentNumber(" 65535"), 65535);
    EXPECT_EQ(slotParentNumber("0"), 0);
    EXPECT_EQ(slotParentNumber("65536"), std::nullopt);
    EXPECT_EQ(slotParentNumber("-1"), std::nullopt);
    EXPECT_EQ(slotParentNumber("none"), std::nullopt);
}

TEST(BrowserUpdate, OnlyAListedCurrentClassCanBeUpdated) {
    ClassTable t = tableOf({{5, "F-16"}, {6, "AIM-9"}, {4, "Battalion"}, {5, "MiG-29"}});
    struct Case {
        BrowserFilter filter;
        int currentCt;
        std::optional<int> target;
    };
    // The current class is a target only if it is among the listed rows and inside the table. -1
    // means no class is chosen, and 4 equals the table's count.
    const Case cases[] = {
        {{true, 0}, 1, 1},                // listed under "View All"
        {{false, kFilterWeapons}, 1, 1},  // listed under its own filter
        {{false, kFilterUnits}, 1, {}},   // hidden by another filter: fields belong to no visible class
        {{false, kFilterVehicles}, 3, 3}, // the second row of a filter
        {{true, 0}, -1, {}},              // no class chosen yet
        {{true, 0}, 4, {}},               // beyond the table
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.currentCt);
        EXPECT_EQ(updateTarget(listedClasses(t, c.filter), c.currentCt, t.count()), c.target);
    }
}

TEST(BrowserUpdate, DataUpdateWritesOnlyTheTypedCode) {
    test::SampleDb db;
    test::ClassSpec a;
    // Non-zero codes, parents, alt index, file type and bubble make a stray write to any of them
    // show up as a changed byte.
    a.codes = {2, 7, 1, 2, 3, 0};
    a.parents = {1, 2, 3, 4, 5, 6, 7};
    a.altIndex = 44;
    a.fileType = 5;
    a.bubble = 1234.5f;
    // The two entries are identical, so a write that landed in entry 0 instead of entry 1 would be
    // visible.
    db.writeClasses({a, a});
    ClassTable& table = db.ws.classes;
    ASSERT_TRUE(loadClassTable(table, db.ws.settings));
    auto before = test::readBytes(db.objects / "Falcon4.ct");

    // Only the mode text changes, from 0 to 2; every other field is the entry's own rendering.
    DataFieldInput in = dataFieldInput(classFieldTexts(table.entries[1]));
    in.mode = "2";
    ScriptedUi ui;
    ASSERT_EQ(updateClassData(table, db.ws.settings, 1, in, ui), ClassUpdate::Stored);
    auto after = test::readBytes(db.objects / "Falcon4.ct");
    ASSERT_EQ(after.size(), before.size());
    std::vector<std::size_t> differing;
    for (std::size_t i = 0; i < after.size(); ++i)
        if (after[i] != before[i]) differing.push_back(i);
    // The expected layout is a 2-byte prefix followed by 81-byte entries, with the mode byte at
    // offset 13. So for entry 1 the only changed byte is 2 + 81 + 13 = 96.
    EXPECT_EQ(differing, std::vector<std::size_t>{2 + 81 + 13});
    EXPECT_EQ(after[2 + 81 + 13], 2);
    // A stored update shows no message.
    EXPECT_TRUE(ui.calls.empty());
}

TEST(BrowserUpdate, ParentUpdateWritesTheFourteenParentBytes) {
    test::SampleDb db;
    test::ClassSpec a;
    a.parents = {1, 2, 3, 4, 5, 6, 7};
    a.altIndex = 44;
    db.writeClasses({a, a, a});
    ClassTable& table = db.ws.classes;
    ASSERT_TRUE(loadClassTable(table, db.ws.settings));
    auto before = test::readBytes(db.objects / "Falcon4.ct");
    ScriptedUi ui;
    // Slot values 300 and 258 need both bytes. 300 is stored low byte first as 44 then 1, and 258
    // as 2 then 1.
    ASSERT_EQ(updateClassParents(table, db.ws.settings, 2, {"300", "2", "3", "4", "5", "6", "258"}, ui),
              ClassUpdate::Stored);
    auto after = test::readBytes(db.objects / "Falcon4.ct");
    ASSERT_EQ(after.size(), before.size());
    // Entry 2's parents start at offset 60 of the entry, so at 2 + 162 + 60 = 224. Its seven
    // 16-bit slots span 14 bytes, and every byte outside them must be unchanged.
    std::size_t first = 2 + 81 * 2 + 60;
    for (std::size_t i = 0; i < after.size(); ++i) {
        if (i < first || i >= first + 14) {
            ASSERT_EQ(after[i], before[i]) << "byte " << i;
        }
    }
    EXPECT_EQ(after[first], 300 & 0xff);
    EXPECT_EQ(after[first + 1], 300 >> 8);
    EXPECT_EQ(after[first + 12], 258 & 0xff);
    EXPECT_EQ(after[first + 13], 1);
    // The parent update leaves the in-memory alt index alone.
    EXPECT_EQ(table.entries[2].altIndex, 44);
}

TEST(BrowserUpdate, FailedWriteRestoresTheClassAndSaysSo) {
    test::SampleDb db;
    db.writeClasses({test::ClassSpec{}});
    ClassTable& table = db.ws.classes;
    ASSERT_TRUE(loadClassTable(table, db.ws.settings));
    // Removing the class file after loading makes both writes fail while the table is still loaded
    // in memory.
    std::filesystem::remove(db.objects / "Falcon4.ct");
    ScriptedUi ui;
    DataFieldInput in = dataFieldInput(classFieldTexts(table.entries[0]));
    in.type = "9";
    // The failed write returns NotWritten and an "Error" message, and the entry's type goes back
    // to 0 instead of keeping the typed 9.
    EXPECT_EQ(updateClassData(table, db.ws.settings, 0, in, ui), ClassUpdate::NotWritten);
    EXPECT_EQ(table.entries[0].type, 0);
    EXPECT_EQ(ui.lastMessage().title, "Error");
    EXPECT_EQ(updateClassParents(table, db.ws.settings, 0, {"1", "1", "1", "1", "1", "1", "1"}, ui),
              ClassUpdate::NotWritten);
    EXPECT_EQ(table.entries[0].parents[0], 0);
    // Each failed update shows exactly one message, and neither write recreates the file.
    EXPECT_EQ(ui.messages().size(), 2u);
    EXPECT_FALSE(std::filesystem::exists(db.objects / "Falcon4.ct"));
}

TEST(BrowserViewerButton, NeedsAParentWhoseFirstLodExists) {
    HdrFile hdr;
    // With three parents and five LODs, parents 1 and 2 are real and LODs 0 to 4 exist.
    hdr.parentCount = 3;
    hdr.lodCount = 5;
    // firstLodOfParent reads the parent's first LOD row and returns it only if it is below
    // lodCount. Parent 0, negative parents and parents at or past parentCount give -1, even though
    // parent 0's row names LOD 1.
    hdr.parentData[1].lods[0].reference = LodRef::fromLodNumber(4);
    hdr.parentData[2].lods[0].reference = LodRef::fromLodNumber(5);
    hdr.parentData[0].lods[0].reference = LodRef::fromLodNumber(1);
    EXPECT_EQ(firstLodOfParent(hdr, 1), 4);
    EXPECT_EQ(firstLodOfParent(hdr, 2), -1); // LOD 5 is beyond the directory
    EXPECT_EQ(firstLodOfParent(hdr, 0), -1); // parent 0 means no model
    EXPECT_EQ(firstLodOfParent(hdr, 3), -1); // not a parent of the header
    EXPECT_EQ(firstLodOfParent(hdr, -2), -1);
    // A raw reference of -1 names no LOD.
    hdr.parentData[1].lods[0].reference = -1; // decodes to -1
    EXPECT_EQ(firstLodOfParent(hdr, 1), -1);
}

TEST(BrowserViewerButton, ThumbnailOfTheParentsFirstLod) {
    test::TempDir dir;
    std::string objects = dir.folder();
    HdrFile hdr;
    hdr.parentCount = 3;
    hdr.lodCount = 5;
    hdr.parentData[1].lods[0].reference = LodRef::fromLodNumber(4);
    hdr.parentData[2].lods[0].reference = LodRef::fromLodNumber(2);
    // Thumbnails sit in a "thumbnails" folder under the objects folder, one "<LOD>.png" per LOD;
    // here only LOD 4 gets a file.
    std::filesystem::create_directory(thumbnailFolder(objects));
    test::writeBytes(thumbnailFolder(objects) / "4.png", {1});
    EXPECT_EQ(thumbnailFolder(objects), dir.path() / "thumbnails");
    // The parent text is read by its leading number, so "1" and "1) Tank" both reach parent 1 and
    // the picture of its LOD 4. A path is returned only if the file exists; parent 0, empty text
    // and non-numeric text give none.
    EXPECT_EQ(parentThumbnail(hdr, objects, "1"), dir.path() / "thumbnails" / "4.png");
    EXPECT_EQ(parentThumbnail(hdr, objects, "1) Tank"), dir.path() / "thumbnails" / "4.png");
    EXPECT_EQ(parentThumbnail(hdr, objects, "2"), std::nullopt); // LOD 2 has no picture
    EXPECT_EQ(parentThumbnail(hdr, objects, "0"), std::nullopt);
    EXPECT_EQ(parentThumbnail(hdr, objects, ""), std::nullopt);
    EXPECT_EQ(parentThumbnail(hdr, objects, "x"), std::nullopt);
}
