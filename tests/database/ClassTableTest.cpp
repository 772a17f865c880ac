/*
 * Tests the class table. Falcon4.ct holds a two-byte signed record count followed by 81-byte
 * records, and each class's name comes from the data file of its File Type, such as Falcon4.vcd.
 * loadClassTable either fills a ClassTable from both or returns a status while leaving the table
 * and every file as they were. saveClassTable and writeClassParents patch only their own bytes in
 * place. SampleDb provides the objects folder and settings, and everyType gives one recognisable
 * class per File Type 0 to 7. Further tests cover the code-to-text helpers and the single-field
 * accessors.
 */
#include "database/ClassTable.h"
#include "database/ClassCodeNames.h"
#include "database/ClassFields.h"
#include "support/SampleDb.h"
#include "support/ScriptedUi.h"

#include <gtest/gtest.h>

#include <functional>

namespace ns::test {
namespace {

class ClassTableTest : public ::testing::Test {
  protected:
    SampleDb db;
    std::filesystem::path ct() const { return db.objects / "Falcon4.ct"; }

    // One class of every File Type plus an unknown code, with recognisable codes and parents.
    std::vector<ClassSpec> everyType() {
        std::vector<ClassSpec> classes;
        for (int type = 0; type <= 7; ++type) {
            ClassSpec c;
            // The codes are domain = type, class = type + 1, then 10, 11 and 12, and mode = type %
            // 5. Class 4 therefore reads domain 4, class 5, mode 4.
            c.codes = {uint8_t(type), uint8_t(type + 1), 10, 11, 12, uint8_t(type % 5)};
            for (int s = 0; s < 7; ++s)
                c.parents[std::size_t(s)] = uint16_t(100 * type + s);
            c.altIndex = uint16_t(900 + type);
            c.fileType = uint8_t(type);
            // recordIndex is type % 3: class 4 gets 1 and class 5 gets 2.
            c.recordIndex = uint32_t(type % 3);
            c.bubble = 1000.0f * float(type);
            classes.push_back(c);
        }
        return classes;
    }
};

TEST_F(ClassTableTest, LoadsCodesParentsAndNamesOfEveryFileType) {
    db.writeClasses(everyType());
    ClassTable table;
    ASSERT_TRUE(loadClassTable(table, db.ws.settings));
    ASSERT_EQ(table.count(), 8);
    const ClassTableEntry& unit = table.entries[4];
    EXPECT_EQ(unit.domain, 4);
    EXPECT_EQ(unit.classCode, 5);
    EXPECT_EQ(unit.type, 10);
    EXPECT_EQ(unit.subtype, 11);
    EXPECT_EQ(unit.specific, 12);
    EXPECT_EQ(unit.mode, 4);
    EXPECT_EQ(unit.parents[0], 400);
    EXPECT_EQ(unit.parents[6], 406);
    EXPECT_EQ(unit.altIndex, 904);
    EXPECT_EQ(unit.recordIndex, 1u);

    // Types 0, 2 and 7 get an empty name. The others take the name at their recordIndex, which the
    // sample writes as extension and index: type 5 with recordIndex 2 gives vcd 2.
    const std::vector<std::string> names = {"", "fcd 1", "", "ocd 0", "ucd 1", "vcd 2", "wcd 0", ""};
    for (int k = 0; k < 8; ++k)
        EXPECT_EQ(table.entries[std::size_t(k)].name, names[std::size_t(k)]) << "CT " << k;
    // firstUserOf gives the first class holding the parent in any slot, or -1 if none does.
    EXPECT_EQ(table.firstUserOf(503), 5);
    EXPECT_EQ(table.firstUserOf(99), -1);
}

TEST_F(ClassTableTest, NameThatFillsItsFieldHasNoTerminator) {
    ClassSpec vehicle;
    vehicle.fileType = FileTypeVehicle;
    ClassSpec weapon;
    weapon.fileType = FileTypeWeapon;
    db.writeClasses({});
    writeBytes(ct(), classTableBytes({vehicle, weapon}));
    // A 15-character name still has its terminating zero inside the field.
    auto vcd = classDataBytes(FileTypeVehicle, {"ABCDEFGHIJKLMNO"});
    // The NCTR text follows the name directly and must not become part of it.
    vcd[2 + 23] = 'N', vcd[2 + 24] = 'C';
    writeBytes(db.objects / "Falcon4.vcd", vcd);
    // A 19-character name is cut to its first 16 characters, the full width of the field.
    writeBytes(db.objects / "Falcon4.wcd", classDataBytes(FileTypeWeapon, {"0123456789abcdefXYZ"}));
    ClassTable table;
    ASSERT_TRUE(loadClassTable(table, db.ws.settings));
    EXPECT_EQ(table.entries[0].name, "ABCDEFGHIJKLMNO");
    EXPECT_EQ(table.entries[1].name, "0123456789abcdef");
}

TEST_F(ClassTableTest, LoadThenSaveLeavesTheFileByteForByte) {
    db.writeClasses(everyType());
    auto before = readBytes(ct());
    ClassTable table;
    ASSERT_TRUE(loadClassTable(table, db.ws.settings));
    // Saving an unchanged table rewrites exactly the bytes that were read.
    EXPECT_EQ(saveClassTable(table, db.ws.settings), 0);
    EXPECT_EQ(readBytes(ct()), before);
}

TEST_F(ClassTableTest, SaveWritesCodesAndLinksButKeepsEverythingBetween) {
    db.writeClasses(everyType());
    auto before = readBytes(ct());
    ClassTable table;
    ASSERT_TRUE(loadClassTable(table, db.ws.settings));
    ClassTableEntry& e = table.entries[3];
    e.domain = 7, e.mode = 3, e.parents[2] = 4321, e.altIndex = 77, e.fileType = 6, e.recordIndex = 3;
    ASSERT_EQ(saveClassTable(table, db.ws.settings), 0);
    auto after = readBytes(ct());
    ASSERT_EQ(after.size(), before.size());
    // Record 3 starts after the 2-byte count and three 81-byte records. Only fields given new
    // values may differ: domain at +8, mode at +13, parent slot 2 at +64 and +65, altIndex at +74
    // and +75, and fileType with recordIndex in +76 to +80. Every other byte must be unchanged.
    std::size_t rec = 2 + 81 * 3;
    for (std::size_t i = 0; i < after.size(); ++i) {
        bool written = i == rec + 8 || i == rec + 13 || i == rec + 64 || i == rec + 65 || i == rec + 74 ||
                       i == rec + 75 || (i >= rec + 76 && i < rec + 81);
        if (!written) {
            EXPECT_EQ(after[i], before[i]) << "byte " << i;
        }
    }
    ClassTable again;
    ASSERT_TRUE(loadClassTable(again, db.ws.settings));
    EXPECT_EQ(again.entries[3].domain, 7);
    EXPECT_EQ(again.entries[3].parents[2], 4321);
    EXPECT_EQ(again.entries[3].recordIndex, 3u);
    // The name follows the new fileType 6 and recordIndex 3, while the bubble distance stays class
    // 3's 3000.
    EXPECT_EQ(again.entries[3].name, "wcd 3");
    EXPECT_EQ(readBubbleDistance(db.ws.settings, 3), 3000.0f);
}

TEST_F(ClassTableTest, EmptyTableLoadsAndSavesNothing) {
    for (int16_t count : {0}) {
        writeBytes(ct(), {uint8_t(count), uint8_t(uint16_t(count) >> 8)});
        auto before = readBytes(ct());
        ClassTable table;
        table.entries.resize(3);
        // A zero count empties a table that held three entries. Saving an empty table gives status
        // 1 and leaves the two-byte file alone.
        ASSERT_TRUE(loadClassTable(table, db.ws.settings));
        EXPECT_EQ(table.count(), 0);
        EXPECT_EQ(saveClassTable(table, db.ws.settings), 1);
        EXPECT_EQ(readBytes(ct()), before);
    }
}

TEST_F(ClassTableTest, WriteClassParentsWritesExactlyFourteenBytes) {
    db.writeClasses(everyType());
    auto before = readBytes(ct());
    ClassTable table;
    ASSERT_TRUE(loadClassTable(table, db.ws.settings));
    for (int s = 0; s < 7; ++s)
        table.entries[2].parents[std::size_t(s)] = uint16_t(0xA0B0 + s);
    table.entries[2].domain = 99; // not the business of this write
    ASSERT_TRUE(writeClassParents(table, db.ws.settings, 2));
    auto after = readBytes(ct());
    // Parent slots start 60 bytes into record 2 and hold seven little-endian 16-bit values in 14
    // bytes. Slot 0 at 0xA0B0 puts 0xB0 first, and slot 6 at 0xA0B6 puts 0xA0 last.
    std::size_t from = 2 + 81 * 2 + 60, changed = 0;
    for (std::size_t i = 0; i < after.size(); ++i)
        if (after[i] != before[i]) {
            ++changed;
            EXPECT_TRUE(i >= from && i < from + 14) << "byte " << i;
        }
    EXPECT_EQ(changed, 14u);
    EXPECT_EQ(after[from], 0xB0);
    EXPECT_EQ(after[from + 13], 0xA0);
    // Indices outside 0 to count - 1 are refused.
    EXPECT_FALSE(writeClassParents(table, db.ws.settings, 8));
    EXPECT_FALSE(writeClassParents(table, db.ws.settings, -1));
}

TEST_F(ClassTableTest, MissingOrShortFilesFailTheLoadAndKeepTheTable) {
    struct Case {
        const char* what;
        std::function<void()> damage;
        int status;
        const char* text;
    };
    std::vector<Case> cases = {
        {"no class table", [&] { std::filesystem::remove(ct()); }, ClassTableMissing, "could not be opened"},
        {"truncated class table",
         [&] {
             auto b = readBytes(ct());
             b.resize(b.size() - 1);
             writeBytes(ct(), b);
         },
         ClassTableShort, "is shorter than its record count says"},
        {"one byte", [&] { writeBytes(ct(), {1}); }, ClassTableShort, "is shorter"},
        // A negative count is a damaged count, not an empty table.
        {"negative count",
         [&] {
             // The bytes 0xFB 0xFF read as the little-endian count -5.
             writeBytes(ct(), {0xFB, 0xFF});
         },
         ClassCountNegative, "has a negative record count (-5)"},
        {"negative count with records",
         [&] {
             auto b = readBytes(ct());
             // Setting the top bit of the high count byte makes the count negative while all
             // records remain.
             b[1] |= 0x80;
             writeBytes(ct(), b);
         },
         ClassCountNegative, "has a negative record count"},
        // Bytes inserted into a record shift every record behind it.
        {"bytes inserted",
         [&] {
             auto b = readBytes(ct());
             // Three bytes land inside record 1, so the file is 653 bytes where 2 + 81 * 8 = 650
             // are expected.
             b.insert(b.begin() + 2 + 81 + 30, {1, 2, 3});
             writeBytes(ct(), b);
         },
         ClassTableLong, "holds 653 bytes, but its record count 8 needs 650 (2 + 81 per record)"},
        {"count smaller than the records",
         [&] {
             auto b = readBytes(ct());
             // A count of 7 over eight records: 2 + 81 * 7 = 569 expected, 650 present.
             b[0] = 7;
             writeBytes(ct(), b);
         },
         ClassTableLong, "its record count 7 needs 569"},
        {"no vehicle data", [&] { std::filesystem::remove(db.objects / "Falcon4.vcd"); }, ClassDataMissing,
         "Falcon4.vcd could not be opened"},
        {"record beyond unit data",
         [&] { writeBytes(db.objects / "Falcon4.ucd", classDataBytes(FileTypeUnit, {"only"})); },
         ClassDataShort, "has no record for CT #4"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        db.writeClasses(everyType());
        c.damage();
        auto fingerprint = folderFingerprint(db.objects);
        ClassTable table;
        // The table is pre-filled so that a failed load can be seen to leave it unchanged.
        table.entries.resize(2);
        table.entries[1].name = "kept";
        ClassLoadResult result = loadClassTable(table, db.ws.settings);
        EXPECT_EQ(result.status, c.status);
        EXPECT_EQ(table.count(), 2);
        EXPECT_EQ(table.entries[1].name, "kept");
        ScriptedUi ui;
        // The reporting form turns the same failure into exactly one error message quoting the
        // status text.
        EXPECT_FALSE(loadClassTableReporting(table, db.ws.settings, ui));
        ASSERT_EQ(ui.messages().size(), 1u);
        EXPECT_NE(ui.lastMessage().text.find(c.text), std::string::npos) << ui.lastMessage().text;
        EXPECT_EQ(ui.lastMessage().title, "Class Table Error");
        EXPECT_EQ(ui.lastMessage().icon, Icon::Error);
        EXPECT_EQ(folderFingerprint(db.objects), fingerprint) << "a failed load changed a file";
    }
}

TEST_F(ClassTableTest, SaveRefusesAFileShorterThanTheTable) {
    db.writeClasses(everyType());
    ClassTable table;
    ASSERT_TRUE(loadClassTable(table, db.ws.settings));
    auto bytes = readBytes(ct());
    bytes.resize(bytes.size() - 40);
    writeBytes(ct(), bytes);
    EXPECT_EQ(saveClassTable(table, db.ws.settings), kClassSaveFailed);
    // Record 7 now reaches past the end of the file, so its parents cannot be written either.
    EXPECT_FALSE(writeClassParents(table, db.ws.settings, 7));
    EXPECT_EQ(readBytes(ct()), bytes);
}

TEST_F(ClassTableTest, DataFileOfAnUnusedTypeIsNotNeeded) {
    ClassSpec c;
    c.fileType = FileTypeVehicle;
    db.writeClasses({c});
    std::filesystem::remove(db.objects / "Falcon4.ucd");
    std::filesystem::remove(db.objects / "Falcon4.fcd");
    ClassTable table;
    // Only a vehicle class exists, so the unit and the other removed data file are not needed.
    EXPECT_TRUE(loadClassTable(table, db.ws.settings));
}

// Codes outside the known lists, negatives included, print as their number followed by ?, and
// fileTypeName gives a bare ? for them.
TEST(ClassCodeNames, NamesAndNumbers) {
    struct Case {
        std::string got, want;
    };
    std::vector<Case> cases = {
        {domainText(0), "0) Unknown"},
        {domainText(7), "7) Undersea"},
        {domainText(8), "8) ?"},
        {classCodeText(0), "0) Abstract"},
        {classCodeText(13), "13) Session"},
        {classCodeText(14), "14) ?"},
        {modeText(4), "4) Tiger"},
        {modeText(5), "5) ?"},
        {fileTypeText(2), "2) None"},
        {fileTypeName(6), "Weapon"},
        {fileTypeName(7), "?"},
        {domainText(-1), "-1) ?"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.got, c.want);
}

TEST_F(ClassTableTest, FieldAccessorsReadAndPatchOneValue) {
    db.writeClasses(everyType());
    // A two-record Falcon4tree.ocd is written for the tree form of the deaggregation accessors.
    writeBytes(db.objects / "Falcon4tree.ocd", classDataBytes(FileTypeObjective, {"a", "b"}));
    EXPECT_EQ(readBubbleDistance(db.ws.settings, 6), 6000.0f);
    EXPECT_TRUE(writeBubbleDistance(db.ws.settings, 6, 150000.0f));
    EXPECT_EQ(readBubbleDistance(db.ws.settings, 6), 150000.0f);
    // There is no class 8 among eight, so there is no value.
    EXPECT_FALSE(readBubbleDistance(db.ws.settings, 8).has_value());

    for (bool tree : {false, true}) {
        EXPECT_TRUE(writeDeaggDistance(db.ws.settings, 1, tree, -12));
        EXPECT_EQ(readDeaggDistance(db.ws.settings, 1, tree), -12);
    }
    EXPECT_FALSE(readDeaggDistance(db.ws.settings, 2, true).has_value());

    NctrText nctr = {' ', 'F', '1', '6', ' '};
    EXPECT_TRUE(writeNctr(db.ws.settings, 3, nctr));
    EXPECT_EQ(readNctr(db.ws.settings, 3), nctr);
    auto before = folderFingerprint(db.objects);
    // Each of these refused writes must leave every file in the folder unchanged.
    EXPECT_FALSE(writeNctr(db.ws.settings, 4, nctr));
    EXPECT_FALSE(writeDeaggDistance(db.ws.settings, 4, false, 3));
    EXPECT_FALSE(writeBubbleDistance(db.ws.settings, -1, 3));
    EXPECT_EQ(folderFingerprint(db.objects), before);

    // Gives parents, fileType and recordIndex for each record: class 5 has slot 3 = 503, fileType
    // 5 and recordIndex 2.
    auto links = readClassRecordLinks(db.ws.settings);
    ASSERT_TRUE(links.has_value());
    ASSERT_EQ(links->size(), 8u);
    EXPECT_EQ((*links)[5].parents[3], 503);
    EXPECT_EQ((*links)[5].fileType, 5);
    EXPECT_EQ((*links)[5].recordIndex, 2u);
}

} // namespace
} // namespace ns::test
