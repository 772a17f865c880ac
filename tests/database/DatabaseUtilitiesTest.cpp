/*
 * Exercises the database utility commands against a small sample database written to disk: the
 * Bubble and Deagg clamp, the LOD distance clamp, the missing-parent check, NCTR trimming and the
 * parent and LOD used-by reports. Each test builds class records with spec, writes them through
 * SampleDb, loads the class table and then calls one command with a ScriptedUi that records every
 * message instead of showing it. Results are checked through the read helpers and also by
 * comparing raw file bytes, so a command that rewrites a file it should leave alone fails even
 * when the values read back look right.
 */
#include "database/DatabaseUtilities.h"
#include "database/ClassFields.h"
#include "platform/FileSystem.h"
#include "platform/TextFormat.h"
#include "support/SampleDb.h"
#include "support/ScriptedUi.h"

#include <gtest/gtest.h>

namespace ns::test {
namespace {

// Class codes passed as the class filter of the checks; spec stores them in codes[1], and the
// tests give vehicles file type 5 and objectives file type 3.
constexpr uint8_t kVehicleClass = 7, kObjectiveClass = 4;

// Builds one class record for writeClasses, setting only the second class code, the file type, the
// record index in that type's data file, the Bubble distance and the seven parent slots; the
// default parents put parent 1 in the first slot and 0 in the rest.
ClassSpec spec(uint8_t classCode, uint8_t fileType, uint32_t record, float bubble,
               std::array<uint16_t, 7> parents = {1, 0, 0, 0, 0, 0, 0}) {
    ClassSpec c;
    c.codes[1] = classCode;
    c.fileType = fileType;
    c.recordIndex = record;
    c.bubble = bubble;
    c.parents = parents;
    return c;
}

// Two vehicles and two objectives, each objective with a Deagg in both .ocd files.
struct ClampFixture {
    SampleDb db;
    // Objective record 0 starts with Deagg 45, above the range, and record 1 with 20, inside it;
    // vehicle 0's Bubble of 200000 and objective 0's Bubble of 10 lie outside the range the checks
    // use. Passing false leaves the tree file out.
    ClampFixture(bool treeFile = true) {
        db.writeDatabase({{rootImage(3, 1, 0, 1)}}, {{0}, {0}});
        db.writeClasses({spec(kVehicleClass, 5, 0, 200000), spec(kVehicleClass, 5, 1, 100000),
                         spec(kObjectiveClass, 3, 0, 10), spec(kObjectiveClass, 3, 1, 120000)});
        setDeagg(false, 0, 45);
        setDeagg(false, 1, 20);
        if (treeFile) {
            // The tree file is copied only after the main file's Deagg values are set, so it
            // starts with 45 and 20 and then differs only in record 1, whose 5 lies below the
            // range.
            std::filesystem::copy_file(db.objects / "Falcon4.ocd", db.objects / "Falcon4tree.ocd");
            setDeagg(true, 1, 5);
        }
        EXPECT_TRUE(loadClassTable(db.ws.classes, db.ws.settings));
    }
    void setDeagg(bool tree, int record, int16_t miles) {
        ASSERT_TRUE(writeDeaggDistance(db.ws.settings, record, tree, miles));
    }
    // tree selects Falcon4tree.ocd over Falcon4.ocd, while bubble reads by class table index, so
    // bubble(2) is objective record 0.
    int16_t deagg(bool tree, int record) { return *readDeaggDistance(db.ws.settings, record, tree); }
    float bubble(int ct) { return *readBubbleDistance(db.ws.settings, ct); }
};

// With vehicles chosen by class code and no file type (-1), only vehicle Bubble values may change:
// 200000 is lowered to the top of 150000, and both objective files must keep every byte, which
// shows no Deagg was rewritten.
TEST(DatabaseUtilities, ClassCheckOfVehiclesChangesOnlyVehicleBubbles) {
    ClampFixture f;
    const auto ocd = readBytes(f.db.objects / "Falcon4.ocd");
    const auto tree = readBytes(f.db.objects / "Falcon4tree.ocd");
    DbuRanges ranges;
    DbuCounters counters;
    ScriptedUi ui;
    ASSERT_TRUE(
        clampBubbleDeagg(f.db.ws.classes, f.db.ws.settings, ranges, kVehicleClass, -1, false, counters, ui));
    EXPECT_EQ(f.bubble(0), 150000.0f); // 200000 above the range
    EXPECT_EQ(f.bubble(1), 100000.0f); // inside it
    EXPECT_EQ(f.bubble(2), 10.0f);     // an objective: not this class
    EXPECT_EQ(readBytes(f.db.objects / "Falcon4.ocd"), ocd);
    EXPECT_EQ(readBytes(f.db.objects / "Falcon4tree.ocd"), tree);
    EXPECT_EQ(ui.lastMessage().text, "0 Deagg distances changed.\n1 Bubble distances changed.");
    EXPECT_EQ(ui.lastMessage().title, "Deagg and Bubble Distance Check Completed");
}

// Runs the check once per file type 0 to 5 with one shared counter set; true for every run but the
// last keeps the earlier runs silent, and the final message totals all six.
TEST(DatabaseUtilities, FileTypeCheckClampsDeaggInBothObjectiveFilesAndCountsOverRuns) {
    ClampFixture f;
    DbuRanges ranges;
    DbuCounters counters;
    ScriptedUi ui;
    for (int t = 0; t <= 5; ++t)
        ASSERT_TRUE(clampBubbleDeagg(f.db.ws.classes, f.db.ws.settings, ranges, -1, t, t < 5, counters, ui));
    // Record 0's 45 is lowered to 30 in both files, record 1's 20 stays and the tree file's 5 is
    // raised to 10, three Deagg changes; the two Bubble changes are vehicle 0 (200000 to 150000)
    // and objective 0 (10 to 50000).
    EXPECT_EQ(f.deagg(false, 0), 30);
    EXPECT_EQ(f.deagg(true, 0), 30);
    EXPECT_EQ(f.deagg(false, 1), 20);
    EXPECT_EQ(f.deagg(true, 1), 10);
    EXPECT_EQ(f.bubble(2), 50000.0f);
    EXPECT_EQ(ui.messages().size(), 1u); // only the last run speaks
    EXPECT_EQ(ui.lastMessage().text, "3 Deagg distances changed.\n2 Bubble distances changed.");
}

// Without Falcon4tree.ocd the check still clamps Falcon4.ocd, does not create the tree file and
// tells the user which file was checked.
TEST(DatabaseUtilities, AMissingTreeFileIsNotCreatedAndIsSaid) {
    ClampFixture f(false);
    DbuRanges ranges;
    DbuCounters counters;
    ScriptedUi ui;
    ASSERT_TRUE(clampBubbleDeagg(f.db.ws.classes, f.db.ws.settings, ranges, -1, 3, false, counters, ui));
    EXPECT_FALSE(fileExists(f.db.objects / "Falcon4tree.ocd"));
    EXPECT_EQ(f.deagg(false, 0), 30);
    EXPECT_TRUE(
        ui.sawText("Falcon4tree.ocd was not found; the Deagg distances were checked in Falcon4.ocd only."));
}

// Cutting Falcon4.ocd after record 0 makes the check fail before writing anything, which the
// fingerprint taken beforehand confirms; the message names the missing record.
TEST(DatabaseUtilities, ShortOrMissingClassFilesAndBadRangesWriteNothing) {
    ClampFixture f;
    auto ocd = readBytes(f.db.objects / "Falcon4.ocd");
    ocd.resize(2 + 54); // record 1 is gone
    writeBytes(f.db.objects / "Falcon4.ocd", ocd);
    const std::string before = folderFingerprint(f.db.objects);
    DbuRanges ranges;
    DbuCounters counters;
    ScriptedUi ui;
    EXPECT_FALSE(clampBubbleDeagg(f.db.ws.classes, f.db.ws.settings, ranges, -1, -1, false, counters, ui));
    EXPECT_EQ(folderFingerprint(f.db.objects), before);
    EXPECT_NE(ui.lastMessage().text.find("does not hold record 1"), std::string::npos);
    // With the vehicle data file gone, trimNctr reports failure as -1 instead of a count.
    std::filesystem::remove(f.db.objects / "Falcon4.vcd");
    EXPECT_EQ(trimNctr(f.db.ws.classes, f.db.ws.settings, ui), -1);

    // Each case pairs a Bubble and a Deagg range, given as {min, max}, with the title it must
    // raise: a zero maximum, a minimum above the maximum, or a Deagg maximum of 40000, refused
    // even though its minimum is below it.
    struct Case {
        DistanceRange bubble;
        DeaggRange deagg;
        const char* title;
    };
    for (Case c : {Case{{1, 0}, {1, 2}, "Bad Max Bubble Value"}, Case{{1, 2}, {1, 0}, "Bad Max Deagg Value"},
                   Case{{3, 2}, {1, 2}, "Bad Bubble Range"}, Case{{1, 2}, {3, 2}, "Bad Deagg Range"},
                   Case{{1, 2}, {1, 40000}, "Bad Deagg Range"}}) {
        auto problem = bubbleDeaggRangeProblem(c.bubble, c.deagg);
        ASSERT_TRUE(problem);
        EXPECT_EQ(problem->title, c.title);
    }
    // The same limits the clamp results show, 50000 to 150000 for Bubble and 10 to 30 for Deagg,
    // raise no problem.
    EXPECT_FALSE(bubbleDeaggRangeProblem({50000, 150000}, {10, 30}));
    // lodRangeProblem takes the seven slot maxima and a LOD1 range; a zero in any slot maximum, or
    // a zero first value in the second argument, names its own problem.
    EXPECT_EQ(lodRangeProblem({1, 1, 1, 0, 1, 1, 1}, {1, 2})->title, "Bad Max LOD Distance Value");
    EXPECT_EQ(lodRangeProblem({1, 1, 1, 1, 1, 1, 1}, {0, 2})->title, "Bad LOD1 Distance Value");
}

// Each case sets parent 1's LOD distances, caps slot 0 at slotMax and expects the distances after
// the clamp, both in memory and in the saved header, along with the count in the completion
// message.
TEST(DatabaseUtilities, LodDistancesAreClampedAndSpread) {
    struct Case {
        std::vector<float> distances;
        float slotMax;
        std::vector<float> expected;
        int counted;
    };
    // In the first two cases the last distance exceeds the 15000 cap and is lowered to it, and in
    // the second 16000 ends at 12000, below the new last value; the third spreads the distances
    // below 30150 in steps of 10000 with none above the cap.
    const std::vector<Case> cases = {
        {{500, 400, 20000}, 15000, {500, 400, 15000}, 1},
        {{500, 16000, 20000}, 15000, {500, 12000, 15000}, 2},
        {{100, 5000, 9000, 30150}, 50000, {150, 10150, 20150, 30150}, 0},
        {{200000, 5000}, 150000, {150000, 5000}, 0},
    };
    for (const Case& c : cases) {
        SampleDb db;
        // Parents 0 and 2 get one LOD each and parent 1 one LOD per case distance, so the header
        // holds exactly the entries the case sets.
        db.writeDatabase({{rootImage(3, 1, 0, 1)}}, {{0}, std::vector<int>(c.distances.size(), 0), {0}});
        for (std::size_t i = 0; i < c.distances.size(); ++i)
            db.ws.hdr.parentData[1].lods[i].distance = c.distances[i];
        // The same parent in the Repaired slot right after Normal is skipped, parent 2 is not in this check.
        db.writeClasses(
            {spec(kVehicleClass, 5, 0, 0, {1, 1, 0, 0, 0, 0, 0}), spec(kObjectiveClass, 3, 0, 0, {2})});
        ASSERT_TRUE(loadClassTable(db.ws.classes, db.ws.settings));
        // Copied before the clamp so the saved header can show parent 2 untouched.
        const ParentData other = db.ws.hdr.parentData[2];
        DbuRanges ranges;
        ranges.slotMax[0] = c.slotMax;
        DbuCounters counters;
        ScriptedUi ui;
        // File type 5 selects the vehicle, and false lets this single run show its message.
        ASSERT_TRUE(clampLodDistances(db.ws.classes, db.ws.hdr, ranges, -1, 5, false, counters, ui));
        HdrFile saved;
        // Reading the header file back checks that the clamp saved what it changed in memory.
        saved.loadFile(db.hdrFile());
        for (std::size_t i = 0; i < c.expected.size(); ++i) {
            EXPECT_FLOAT_EQ(db.ws.hdr.parentData[1].lods[i].distance, c.expected[i]) << i;
            EXPECT_FLOAT_EQ(saved.parentData[1].lods[i].distance, c.expected[i]) << "saved " << i;
        }
        EXPECT_EQ(saved.parentData[2].lods[0].distance, other.lods[0].distance);
        EXPECT_EQ(ui.lastMessage().text, formatText("%d LOD distances changed.", c.counted));
        EXPECT_EQ(ui.lastMessage().title, "LOD Distance Check Completed");
    }
}

// Entries whose first parent is 0, lies beyond the header, has no LODs or has LOD 0 as its first
// LOD get a name prefix and a report line; only file type 5 is checked, so the objective using
// parent 0 keeps its name.
TEST(DatabaseUtilities, MissingParentsAreMarkedAndReported) {
    SampleDb db;
    db.writeDatabase({{rootImage(3, 1, 0, 1)}, {rootImage(3, 1, 0, 2)}}, {{0}, {1}, {}, {0}});
    // Parents: 1 fine, 2 no LODs, 3 LOD1 is LOD 0, 9 outside the header.
    db.writeClasses({spec(kVehicleClass, 5, 0, 0, {0}), spec(kVehicleClass, 5, 1, 0, {1}),
                     spec(kVehicleClass, 5, 2, 0, {2}), spec(kVehicleClass, 5, 3, 0, {3}),
                     spec(kVehicleClass, 5, 0, 0, {9}), spec(kObjectiveClass, 3, 0, 0, {0})});
    ScriptedUi ui;
    ASSERT_TRUE(checkMissingParents(db.ws.classes, db.ws.hdr, db.ws.settings, false, 5, true, ui));
    const std::vector<std::string> names = {"!P-vcd 0",  "vcd 1",    "!L-vcd 2",
                                            "!L1-vcd 3", "!P-vcd 0", "ocd 0"};
    for (std::size_t k = 0; k < names.size(); ++k)
        EXPECT_EQ(db.ws.classes.entries[k].name, names[k]);
    // Each report line gives the class table index, the parent number and the unprefixed name,
    // ending in CRLF; entry 4 is record 0 again, so it reads vcd 0.
    const std::string report =
        "No Parent# 0 - 0 - vcd 0\r\nNo LODs 2 - 2 - vcd 2\r\nNo LOD1 3 - 3 - vcd 3\r\n"
        "No Parent# 4 - 9 - vcd 0\r\n";
    auto bytes = readBytes(db.objects / "MissingParent-LOD-Vehicle.txt");
    EXPECT_EQ(std::string(bytes.begin(), bytes.end()), report);
    // The next load of the class table takes the names from the files again.
    ASSERT_TRUE(loadClassTable(db.ws.classes, db.ws.settings));
    EXPECT_EQ(db.ws.classes.entries[0].name, "vcd 0");
}

TEST(DatabaseUtilities, TrimNctrRemovesBlanks) {
    SampleDb db;
    db.writeClasses({spec(kVehicleClass, 5, 0, 0), spec(kVehicleClass, 5, 1, 0), spec(kVehicleClass, 5, 2, 0),
                     spec(kObjectiveClass, 3, 0, 0)});
    ASSERT_TRUE(loadClassTable(db.ws.classes, db.ws.settings));
    struct Case {
        NctrText before, after;
    };
    const std::vector<Case> cases = {
        {{' ', 'F', '1', '6', ' '}, {'F', '1', '6', 0, 0}},
        {{'M', ' ', '1', 0, 'x'}, {'M', 0, '1', 0, 'x'}}, // bytes behind the terminator stay
        {{'A', 'B', 'C', 0, 0}, {'A', 'B', 'C', 0, 0}},
    };
    for (std::size_t j = 0; j < cases.size(); ++j)
        ASSERT_TRUE(writeNctr(db.ws.settings, int(j), cases[j].before));
    const auto ocd = readBytes(db.objects / "Falcon4.ocd");
    ScriptedUi ui;
    // 2 counts the first two texts, which change; the third already has no blanks, Falcon4.ocd
    // keeps its bytes and no message is shown.
    EXPECT_EQ(trimNctr(db.ws.classes, db.ws.settings, ui), 2);
    for (std::size_t j = 0; j < cases.size(); ++j)
        EXPECT_EQ(*readNctr(db.ws.settings, int(j)), cases[j].after) << j;
    EXPECT_EQ(readBytes(db.objects / "Falcon4.ocd"), ocd);
    EXPECT_TRUE(ui.messages().empty());
}

TEST(DatabaseUtilities, UsedByReportsCountAndWriteTheirFiles) {
    SampleDb db;
    // Parent 1 refers to LODs 1 and 0, parent 2 to LOD 1, parents 0 and 3 to none.
    db.writeDatabase({{rootImage(3, 1, 0, 1)}, {rootImage(3, 1, 0, 2)}}, {{}, {1, 0}, {1}, {}});
    // Class 0 uses parent 2 in two slots; the unit shows as "CT"; the vehicle name is its 15 bytes only.
    db.writeClasses({spec(kVehicleClass, 5, 0, 0, {2, 0, 2, 0, 0, 0, 0}), spec(6, 4, 0, 0, {1}),
                     spec(8, 6, 1, 0, {3, 2}), spec(kVehicleClass, 5, 1, 0, {1})});
    auto vcd = readBytes(db.objects / "Falcon4.vcd");
    const std::string full = "ABCDEFGHIJKLMNO"; // fills the name field; the NCTR follows at once
    // Writes the 15 letters at byte 8 of vcd record 1, past the 2 leading bytes and record 0's
    // 160, so the name field holds no terminator.
    std::copy(full.begin(), full.end(), vcd.begin() + 2 + 160 + 8);
    writeBytes(db.objects / "Falcon4.vcd", vcd);
    TempDir work;
    ScriptedUi ui;

    // Parent 2 fills two slots of class 0 and one of class 2, so three users are counted and each
    // slot gets a report line with the class index in brackets.
    EXPECT_EQ(findParentUsersReport(db.ws.settings, work.path(), 2, ui), 3);
    EXPECT_EQ(ui.lastMessage().text, "Parent #2 used by 3 CTs.  Report in ParentUsedBy.txt");
    auto report = readBytes(work / "ParentUsedBy.txt");
    EXPECT_EQ(std::string(report.begin(), report.end()), "vcd 0 (0)\r\nvcd 0 (0)\r\nwcd 1 (2)\r\n");

    // Parent 1 is used by classes 1 and 3 and parent 3 by class 2 alone; a single user is named in
    // the message itself.
    EXPECT_EQ(findParentUsersReport(db.ws.settings, work.path(), 1, ui), 2);
    EXPECT_EQ(findParentUsersReport(db.ws.settings, work.path(), 3, ui), 1);
    EXPECT_EQ(ui.lastMessage().text, "Parent #3 used by wcd 1 (2).");
    EXPECT_EQ(ui.lastMessage().title, "Parent Used By");
    // Parent 0 counts empty slots: 4 classes of 7 slots make 28, less the 6 that hold a parent,
    // leaving 22.
    EXPECT_EQ(findParentUsersReport(db.ws.settings, work.path(), 0, ui), 22); // the empty slots
    EXPECT_EQ(findParentUsersReport(db.ws.settings, work.path(), 4, ui), 0);
    EXPECT_EQ(ui.lastMessage().title, "Unused Parent Found");

    // LOD 1: parents 1 and 2; LOD 0: parent 1 only (parent 3 has none).
    EXPECT_EQ(findLodUsers(db.ws.hdr, db.ws.settings, work.path(), 1, true, ui), 4);
    // Classes 0 and 2 reach LOD 1 through parent 2 and classes 1 and 3 through parent 1, four
    // classes; the file type 4 record is listed as CT.
    report = readBytes(work / "LODUsedBy.txt");
    EXPECT_EQ(std::string(report.begin(), report.end()),
              "vcd 0 (0)\r\nCT (1)\r\nwcd 1 (2)\r\nABCDEFGHIJKLMNO (3)\r\n");
    EXPECT_EQ(ui.lastMessage().text, "LOD #1 used by 4 CTs.  Report in LODUsedBy.txt");
    // Counting slots instead of classes gives 5, since class 0 uses parent 2 twice.
    EXPECT_EQ(findLodUsers(db.ws.hdr, db.ws.settings, work.path(), 1, false, ui), 5); // slots count
    // LOD 0 is reached only through parent 1, by classes 1 and 3.
    EXPECT_EQ(findLodUsers(db.ws.hdr, db.ws.settings, work.path(), 0, true, ui), 2);
    EXPECT_EQ(findLodUsers(db.ws.hdr, db.ws.settings, work.path(), 7, true, ui), 0);
    EXPECT_EQ(ui.lastMessage().text, "No CTs found using this LOD.");
    EXPECT_EQ(ui.lastMessage().title, "Unused LOD Found");

    // A report that cannot be written, or a class data file that is missing, is said and counts as failed.
    EXPECT_EQ(findLodUsers(db.ws.hdr, db.ws.settings, work.path() / "nowhere", 1, true, ui), -1);
    // Removing Falcon4.wcd makes the lookup fail with -1 and a message naming that file.
    std::filesystem::remove(db.objects / "Falcon4.wcd");
    EXPECT_EQ(findParentUsersReport(db.ws.settings, work.path(), 3, ui), -1);
    EXPECT_NE(ui.lastMessage().text.find("Falcon4.wcd"), std::string::npos);
}

} // namespace
} // namespace ns::test
