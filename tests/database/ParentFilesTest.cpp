/*
 * These tests cover one parent record as text, in two forms. The .dat form starts "1.0 NS Parent
 * Info". The .ihr form starts "2.0 …" and adds a class name, a CT/slot/parent line and LOD file
 * names. Writers turn a ParentRecord and ParentData into text. Readers return a ParentFileRead
 * that holds either the parsed content or a refusal. applyParentFile then copies the content into
 * a record, its data and, optionally, the LOD names. Round trips regenerate the text and compare
 * it with the first. The command tests on a SampleDb check that a refused import leaves the
 * header, the class table and the files untouched, and that export and import share a remembered
 * folder.
 */
#include "database/ParentFiles.h"
#include "database/ParentCommands.h"
#include "platform/FileSystem.h"
#include "support/SampleDb.h"
#include "support/ScriptedUi.h"

#include <gtest/gtest.h>

#include <cstring>

namespace ns::test {
namespace {

// A parent with every field set to something of its own.
void fillParent(ParentRecord& r, ParentData& d) {
    // The two DWORD fields get 0xFFFFFFFF and 0x80000000 so the text must print them as signed
    // values, -1 and -2147483648.
    r = ParentRecord{12.5f, -3.25f, 4.5f, -1.125f, 2.0f, -0.5f, 7.75f, 0xFFFFFFFFu, 0x80000000u,
                     3,     2,      3,    4,       5,    2,     77,    88};
    d.dynamics[0] = {1.5f, -2.5f, 3.0f};
    d.dynamics[1] = {0.25f, 0.5f, -0.75f};
    d.slots[0] = {10.0f, 20.0f, -30.0f};
    d.slots[1] = {-1.0f, 0.0f, 1.0f};
    d.lods[0] = {LodRef::fromLodNumber(7), 1500.0f};
    // 9000.123456 is not exact as a float. The nearest float, 9000.123046875, prints with six
    // decimals as 9000.123047.
    d.lods[1] = {LodRef::fromLodNumber(0), 9000.123456f};
    d.lods[2] = {LodRef::fromLodNumber(12), 30000.0f};
}

// Every line, the last one too, is followed by the end, which is CR LF by default.
std::string text(const std::vector<std::string>& lines, const char* end = "\r\n") {
    std::string out;
    for (const std::string& l : lines)
        out += l + end;
    return out;
}

TEST(ParentFiles, DatRoundTripReproducesTheParentAndLeavesIUnkAlone) {
    ParentRecord r;
    ParentData d;
    fillParent(r, d);
    const std::string dat = parentDatText(r, d);
    EXPECT_EQ(dat.substr(0, 20), "1.0 NS Parent Info\r\n");
    EXPECT_NE(dat.find("DWORD -1 -2147483648\r\n"), std::string::npos);
    EXPECT_NE(dat.find("\r\n7  1500.000000\r\n0  9000.123047\r\n"), std::string::npos);

    // The reader takes LF lines as well as CR LF.
    std::string lf = dat;
    // This strips every CR, leaving an LF-only copy of the same file.
    for (std::size_t at; (at = lf.find('\r')) != std::string::npos;)
        lf.erase(at, 1);
    for (const std::string& file : {dat, lf}) {
        ParentFileRead read = readParentDat(file);
        ASSERT_TRUE(read.content) << read.refusal.text;
        ParentRecord back;
        // The iUnk fields are preset to 5 and 6 so the test can show that applying a file keeps
        // them.
        back.iUnk1 = 5;
        back.iUnk2 = 6;
        ParentData backData;
        applyParentFile(*read.content, back, backData);
        EXPECT_EQ(back.dword1, r.dword1);
        EXPECT_EQ(back.dword2, r.dword2);
        EXPECT_EQ(back.iUnk1, 5);
        EXPECT_EQ(back.iUnk2, 6);
        EXPECT_EQ(parentDatText(back, backData), dat);
    }
}

TEST(ParentFiles, DatLodNumbersMinusOneAndMinusTwoStoreMinusOneAndMinusThree) {
    ParentFileRead read =
        readParentDat(text({"1.0 NS Parent Info", "FLOAT 1 2 3 4 5 6 7", "DWORD 0 0", "NTEXT 1", "NDYNX 0",
                            "NLODS 2", "NSWCH 0", "NDOFS 0", "NSLOT 0", "#LAST 0", "-1 1500", "-2 9000"}));
    ASSERT_TRUE(read.content) << read.refusal.text;
    ParentRecord r;
    ParentData d;
    applyParentFile(*read.content, r, d);
    EXPECT_EQ(d.lods[0].reference, -1);
    EXPECT_EQ(d.lods[1].reference, -3);
    EXPECT_EQ(d.lods[1].distance, 9000.0f);
}

TEST(ParentFiles, IhrExportImportExportIsByteForByte) {
    ParentRecord r;
    ParentData d;
    fillParent(r, d);
    r.nLOD = 2;
    LodFileNames names;
    // Names are indexed like lods, so index 1 names the file of lods[1].
    names[1] = "my tank lod2.lod "; // blanks inside and after the name are kept
    IhrHead head{"Tank Class", 5, 2, 42};
    const std::string first = parentIhrText(head, r, d, names);
    EXPECT_NE(first.find("\r\n#LAST 0\r\n"), std::string::npos);
    // lods[0] has LOD 7 and no name, and is written "7 lod". lods[1] has a name, and is written
    // "-1" plus the name.
    EXPECT_NE(first.find("\r\n7 lod\r\n"), std::string::npos);
    EXPECT_NE(first.find("\r\n-1 my tank lod2.lod \r\n"), std::string::npos);

    // CT 5 passes with 10 as the second argument, while the hostile case of CT 9 against 3 is
    // refused for its CT number.
    ParentFileRead read = readParentIhr(first, 10);
    ASSERT_TRUE(read.content) << read.refusal.text;
    EXPECT_EQ(read.content->head.className, "Tank Class");
    EXPECT_EQ(read.content->head.ct, 5);
    EXPECT_EQ(read.content->head.slot, 2);
    EXPECT_EQ(read.content->head.parent, 42);
    ParentRecord back;
    ParentData backData;
    LodFileNames backNames;
    // A stale name on LOD 7 is cleared, so applying replaces every name rather than merging.
    backNames[7] = "stale.lod";
    applyParentFile(*read.content, back, backData, &backNames);
    EXPECT_EQ(backData.lods[1].reference, -1);
    EXPECT_EQ(backNames[7], "");
    EXPECT_EQ(parentIhrText(read.content->head, back, backData, backNames), first);
}

TEST(ParentFiles, IhrWithoutFileNamesKeepsTheReferencesAndTakesTheDistances) {
    ParentRecord r;
    ParentData d;
    fillParent(r, d);
    r.nLOD = 2;
    const std::string ihr = parentIhrText({"X", 0, 0, 3}, r, d, {});
    // With no names, the writer marks the last line "999 #LAST 0", and the reader then reports
    // that no names follow. Applying keeps the target's references and takes only the distances.
    ASSERT_NE(ihr.find("\r\n999 #LAST 0\r\n"), std::string::npos);
    ParentFileRead read = readParentIhr(ihr, 1);
    ASSERT_TRUE(read.content) << read.refusal.text;
    EXPECT_FALSE(read.content->namesFollow);
    ParentRecord target;
    ParentData targetData;
    targetData.lods[0].reference = 101;
    targetData.lods[1].reference = 203;
    applyParentFile(*read.content, target, targetData);
    EXPECT_EQ(targetData.lods[0].reference, 101);
    EXPECT_EQ(targetData.lods[1].reference, 203);
    EXPECT_EQ(targetData.lods[1].distance, d.lods[1].distance);
}

TEST(ParentFiles, TextureSetsZeroIsWrittenAsOneAndAReferenceWithoutFileIsNotAFileCalledLod) {
    ParentRecord r;
    ParentData d;
    r.nLOD = 1;
    d.lods[0].reference = -1;
    const std::string ihr = parentIhrText({"X", 0, 0, 3}, r, d, {});
    EXPECT_NE(ihr.find("NTEXT 1\r\n"), std::string::npos);
    EXPECT_NE(ihr.find("-2 lod\r\n"), std::string::npos);
    // An ".ihr" from elsewhere with "#LAST 0" and "-1 lod" still names a file "lod".
}

// Hostile and damaged files: each is refused with a clear message, and nothing is stored.
TEST(ParentFiles, HostileFilesAreRefusedWhole) {
    // An .ihr file is a version line, a class name, and a "CT slot parent" line, followed by the
    // eight count lines.
    const std::vector<std::string> head = {"2.0 NS Parent Info", "Cls", "0 0 3"};
    const std::vector<std::string> body = {
        "FLOAT 1 2 3 4 5 6 7", "DWORD 0 0", "NTEXT 1", "NDYNX 0", "NLODS 1", "NSWCH 0", "NDOFS 0", "NSLOT 0"};
    auto ihr = [&](std::vector<std::string> h, std::vector<std::string> b, std::vector<std::string> tail) {
        std::vector<std::string> all = h;
        all.insert(all.end(), b.begin(), b.end());
        all.insert(all.end(), tail.begin(), tail.end());
        return text(all);
    };
    // Line indexes in body: 0 is FLOAT, 3 NDYNX, 4 NLODS, 5 NSWCH, 7 NSLOT.
    auto with = [&](int index, const std::string& line) {
        auto b = body;
        b[std::size_t(index)] = line;
        return b;
    };
    struct Case {
        const char* name;
        std::string file;
        const char* says;
    };
    // Each case breaks one rule and names the phrase the refusal must contain. For example, 11
    // LODs, 300 slots, 256 switches, slot 7 and a 128-character file name are all refused, as is
    // 1e39, which is beyond the float range.
    const std::vector<Case> cases = {
        {"wrong version", ihr({"1.0 NS Parent Info", "Cls", "0 0 3"}, body, {"#LAST 0", "100", "-1 a.lod"}),
         "This file is not a NS Install Parent Record file."},
        {"cut short", ihr(head, body, {"#LAST 0", "100"}), "ends before its LOD number line"},
        {"cut in a count", ihr(head, {body.begin(), body.begin() + 4}, {}),
         "ends before its LOD count (NLODS)"},
        {"11 LODs", ihr(head, with(4, "NLODS 11"), {"#LAST 0"}), "LOD count (NLODS)"},
        {"300 slots", ihr(head, with(7, "NSLOT 300"), {"#LAST 0"}), "slot count (NSLOT)"},
        {"11 dynamics", ihr(head, with(3, "NDYNX 11"), {"#LAST 0"}), "dynamic count (NDYNX)"},
        {"256 switches", ihr(head, with(5, "NSWCH 256"), {"#LAST 0"}), "switch count (NSWCH)"},
        {"parent 65535", ihr({head[0], "Cls", "0 0 65535"}, body, {"#LAST 0", "100", "-1 a.lod"}),
         "parent number"},
        {"CT outside the table", ihr({head[0], "Cls", "9 0 3"}, body, {"#LAST 0", "100", "-1 a.lod"}),
         "CT number"},
        {"slot 7", ihr({head[0], "Cls", "0 7 3"}, body, {"#LAST 0", "100", "-1 a.lod"}), "slot number"},
        {"folder in a file name", ihr(head, body, {"#LAST 0", "100", "-1 ../x.lod"}),
         "not a plain file name"},
        {"long file name", ihr(head, body, {"#LAST 0", "100", "-1 " + std::string(128, 'a')}),
         "longer than 127"},
        {"text for a number", ihr(head, with(0, "FLOAT 1 2 x 4 5 6 7"), {"#LAST 0"}), "hit box value"},
        {"huge float", ihr(head, with(0, "FLOAT 1e39 2 3 4 5 6 7"), {"#LAST 0"}), "radius"},
        {"huge LOD number", ihr(head, body, {"#LAST 0", "100", "2000000000 lod"}), "LOD number"},
    };
    for (const Case& c : cases) {
        // Every refusal must come with no content and text naming the fault.
        ParentFileRead read = readParentIhr(c.file, 3);
        EXPECT_FALSE(read.content) << c.name;
        EXPECT_NE(read.refusal.text.find(c.says), std::string::npos) << c.name << ": " << read.refusal.text;
    }
    ParentFileRead dat = readParentDat(text({"1.0 NS Parent Info", "FLOAT 1 2 3 4 5 6 7", "DWORD 0 0"}));
    EXPECT_FALSE(dat.content);
    EXPECT_NE(dat.refusal.text.find("Nothing was imported."), std::string::npos);
    // A 2.0 header given to the .dat reader is flagged as the wrong file type, not just given a
    // refusal text.
    EXPECT_TRUE(readParentDat(text({"2.0 NS Parent Info"})).refusal.wrongType);
}

// Through the commands: a refused file changes neither the header in memory nor any file.
TEST(ParentFiles, ARefusedImportChangesNothing) {
    SampleDb db;
    db.writeDatabase({{rootImage(3, 1, 0, 1)}}, {{0}, {0, 0}});
    db.writeClasses(classesUsing({1, 1}));
    ASSERT_TRUE(loadClassTable(db.ws.classes, db.ws.settings));
    const std::string before = folderFingerprint(db.objects);
    const ParentRecord record = db.ws.hdr.parents[1];
    const std::string classBefore = db.ws.classes.entries[0].name;

    // These bytes are a .dat and an .ihr cut off partway.
    writeBytes(db.root / "short.dat", {'1', '.', '0', '\n', 'F', 'L'});
    writeBytes(db.root / "bad.ihr",
               std::vector<uint8_t>{'2', '.', '0', '\n', 'N', '\n', '0', ' ', '0', ' ', '1'});
    ScriptedUi ui;
    EXPECT_FALSE(readParentDatInto(db.ws.hdr, 1, db.root / "short.dat", ui));
    LodFileNames names;
    EXPECT_FALSE(readParentIhrInto(db.ws.hdr, db.ws.classes, names, db.root / "bad.ihr", ui));
    EXPECT_FALSE(readParentDatInto(db.ws.hdr, 7, db.root / "short.dat", ui)); // not a parent of the header
    ASSERT_EQ(ui.messages().size(), 3u);
    EXPECT_EQ(ui.messages()[0].title, "Parent Record Import Error");
    // A raw byte compare shows that parent 1 is unchanged down to every byte.
    EXPECT_EQ(std::memcmp(&db.ws.hdr.parents[1], &record, sizeof record), 0);
    EXPECT_EQ(db.ws.classes.entries[0].name, classBefore);
    EXPECT_EQ(folderFingerprint(db.objects), before);
}

TEST(ParentFiles, CommandsUseTheirDialogsAndSayWhatTheyDid) {
    SampleDb db;
    db.writeDatabase({{rootImage(3, 1, 0, 1)}}, {{0}, {0, 0}});
    ScriptedUi ui;
    // The queued Yes and the path "out" answer the export's question and its save dialog.
    ui.answer(Answer::Yes).file((db.root / "out").string());
    EXPECT_EQ(writeF4pParentCommand(db.ws.hdr, 1, db.store, db.ws.settings.startFolder, ui), 1);
    auto save = ui.ofKind(UiCall::Kind::ChooseFile).at(0).file;
    EXPECT_EQ(save.title, "Save F4P HDR Parent Info");
    EXPECT_EQ(save.filters, (std::vector<std::pair<std::string, std::string>>{{"Export File", "*.dat"}}));
    EXPECT_EQ(save.presetName, "*.dat");
    EXPECT_EQ(save.initialFolder, db.ws.settings.startFolder);
    // A name without "." has ".dat" added.
    EXPECT_TRUE(fileExists(db.root / "out.dat")); // a name without "." gets ".dat"
    EXPECT_EQ(ui.lastMessage().title, "Parent Record Saved");
    // Export stores its folder under Paths/"F4P Files" with a trailing separator, and the import
    // dialog below then opens there.
    EXPECT_EQ(*db.store.read("Paths", "F4P Files"), withTrailingSeparator(db.root.path().string()));

    ui.file((db.root / "out.dat").string());
    // Importing parent 1's file into parent 0 carries over its LOD count of 2.
    EXPECT_EQ(importParentDat(db.ws.hdr, 0, db.store, db.ws.settings.startFolder, ui), 1);
    EXPECT_EQ(ui.ofKind(UiCall::Kind::ChooseFile).back().file.initialFolder,
              withTrailingSeparator(db.root.path().string()));
    EXPECT_EQ(ui.lastMessage().text,
              "The Parent record information has been imported.\nClick on Update button to save record.");
    EXPECT_EQ(db.ws.hdr.parents[0].nLOD, 2);
    // Every queued answer must have been used by the commands.
    ui.expectAllUsed();
}

} // namespace
} // namespace ns::test
