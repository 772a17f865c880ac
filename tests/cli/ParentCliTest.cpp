// The parent and database utility commands on the sample database: what they write, what they print, and
// that a refused input writes nothing.
#include "database/HdrFile.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

namespace ns::test {
namespace {

namespace fs = std::filesystem;

// Each test gets its own temporary folder, with a fresh sample database built in it by SetUp. The
// out and err strings are shared by every run call in a test, so each check reads what the
// commands of that test printed.
class ParentCli : public ::testing::Test {
  protected:
    TempDir root;
    // Members are initialised in declaration order, so root exists before db is formed from its
    // path.
    fs::path db = root / "db";
    std::string out, err;

    // ASSERT stops the test when the sample cannot be built, and err shows the reason.
    void SetUp() override { ASSERT_EQ(runCli({"make-sample", db.string()}, &out, &err), 0) << err; }
    int run(std::vector<std::string> args) {
        // Puts the database folder second, straight after the command name. For example,
        // {"parent-export-dat", "5", f} becomes {"parent-export-dat", db, "5", f}, so args must
        // hold at least the command.
        args.insert(args.begin() + 1, db.string());
        return runCli(args, &out, &err);
    }
    // Runs in the folder that receives the reports.
    int runIn(const fs::path& folder, std::vector<std::string> args) {
        // Keeps the old working folder so it can be put back and later tests resolve relative
        // paths as before.
        fs::path was = fs::current_path();
        fs::current_path(folder);
        int code = run(std::move(args));
        fs::current_path(was);
        return code;
    }
    // Reads the file byte for byte, so CRLF line ends stay in the compared text.
    std::string text(const fs::path& file) {
        auto bytes = readBytes(file);
        return {bytes.begin(), bytes.end()};
    }
    // Loads KoreaObj.hdr from disk each time, so checks see what the commands saved. EXPECT rather
    // than ASSERT still returns the object when loading fails.
    std::unique_ptr<HdrFile> header() {
        auto hdr = std::make_unique<HdrFile>();
        EXPECT_EQ(hdr->loadFile(db / "KoreaObj.hdr"), HdrOk);
        return hdr;
    }
};

TEST_F(ParentCli, DatAndIhrFilesRoundTrip) {
    const std::string dat = (root / "five.dat").string(), again = (root / "again.dat").string();
    // Parent 5's record goes out to a .dat, comes back into parent 6, and goes out again; the two
    // files must match byte for byte.
    ASSERT_EQ(run({"parent-export-dat", "5", dat}), 0) << err;
    ASSERT_EQ(run({"parent-import-dat", "6", dat}), 0) << err;
    // The import's prompt appears on the error stream, not on standard output.
    EXPECT_NE(err.find("Click on Update button to save record."), std::string::npos);
    ASSERT_EQ(run({"parent-export-dat", "6", again}), 0) << err;
    EXPECT_EQ(text(again), text(dat));
    // Parent 6 now carries the ten LODs copied from parent 5's record.
    EXPECT_EQ(header()->parents[6].nLOD, 10);

    const std::string ihr = (root / "five.ihr").string(), ihr2 = (root / "five-again.ihr").string();
    // --lod-file names LOD 2's file, and the name holds a space.
    ASSERT_EQ(run({"parent-export-ihr", "5", ihr, "--lod-file", "2=tank lod2.lod"}), 0) << err;
    // The 45 bytes are the version line (20 with CRLF), the name line (17) and the "12 0 5" line
    // (8): 20 + 17 + 8 = 45.
    EXPECT_EQ(text(ihr).substr(0, 45), "2.0 NS Parent Info\r\nF-16C Block 50D\r\n12 0 5\r\n");
    // Without --save the import only writes the record back out, and that file must equal the one
    // it read.
    ASSERT_EQ(run({"parent-import-ihr", ihr, "--write-ihr", ihr2}), 0) << err;
    EXPECT_EQ(text(ihr2), text(ihr));
    EXPECT_NE(out.find("LOD 2  -1  distance 3000.000000  file tank lod2.lod"), std::string::npos) << out;
}

TEST_F(ParentCli, HostileParentFilesAreRefusedAndWriteNothing) {
    // The valid .ihr from which each hostile file below is made.
    ASSERT_EQ(run({"parent-export-ihr", "5", (root / "good.ihr").string(), "--lod-file", "1=a.lod"}), 0)
        << err;
    const std::string good = text(root / "good.ihr");
    // Changes the first occurrence of from in a copy of good. The text must be present, because
    // std::string::replace throws when find returns npos.
    auto replaced = [&](const std::string& from, const std::string& to) {
        std::string t = good;
        t.replace(t.find(from), from.size(), to);
        return t;
    };
    struct Case {
        const char* name;
        std::string file;
        bool ihr;
        const char* says;
    };
    // The ihr flag picks which importer reads the file, and says is a fragment its error text must
    // hold.
    const std::vector<Case> cases = {
        {"cut short", good.substr(0, good.size() / 2), true, "Nothing was imported."},
        {"cut at a line", good.substr(0, good.find("NTEXT")), true, "ends before its texture set count"},
        {"eleven LODs", replaced("NLODS 10", "NLODS 11"), true, "LOD count (NLODS)"},
        {"300 slots", replaced("NSLOT 3", "NSLOT 300"), true, "slot count (NSLOT)"},
        {"parent 65535", replaced("12 0 5", "12 0 65535"), true, "parent number"},
        {"folder in a LOD file", replaced("-1 a.lod", "-1 ../x.lod"), true, "not a plain file name"},
        {"dat cut short", "1.0 NS Parent Info\r\nFLOAT 1 2 3 4 5 6 7\r\nDWORD 0", false, "DWORD line"},
        {"dat with 11 dynamics",
         "1.0 NS Parent Info\r\nFLOAT 1 2 3 4 5 6 7\r\nDWORD 0 0\r\nNTEXT 1\r\nNDYNX 11\r\n", false,
         "dynamic count (NDYNX)"},
        {"not a parent file", "hello", false, "This file is not a NS Parent Record file."},
    };
    // One fingerprint taken before all the cases; every refused import must leave the database
    // exactly as it was.
    const std::string before = folderFingerprint(db);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The hostile file is written under root, outside db, so writing it does not touch the
        // fingerprinted folder.
        const fs::path file = root / (c.ihr ? "bad.ihr" : "bad.dat");
        writeBytes(file, std::vector<uint8_t>(c.file.begin(), c.file.end()));
        if (c.ihr)
            EXPECT_EQ(run({"parent-import-ihr", file.string(), "--save", "--install", root.path().string()}),
                      1);
        else
            EXPECT_EQ(run({"parent-import-dat", "5", file.string()}), 1);
        EXPECT_NE(err.find(c.says), std::string::npos) << err;
        EXPECT_EQ(folderFingerprint(db), before);
    }
    EXPECT_EQ(run({"parent-import-dat", "9", (root / "good.ihr").string()}), 1); // beyond the header
    EXPECT_EQ(folderFingerprint(db), before);
}

TEST_F(ParentCli, ImportInstallsTheLodFilesAndSaves) {
    // LOD 2 is taken out to hull.lod, and parent 4's .ihr names it as its LOD 1 file, so the
    // import has a file to install from root.
    ASSERT_EQ(run({"lod-extract", "2", (root / "hull.lod").string()}), 0) << err;
    ASSERT_EQ(run({"parent-export-ihr", "4", (root / "p.ihr").string(), "--lod-file", "1=hull.lod"}), 0)
        << err;
    ASSERT_EQ(
        run({"parent-import-ihr", (root / "p.ihr").string(), "--install", root.path().string(), "--save"}), 0)
        << err;
    auto hdr = header();
    // With six directory entries, LOD number 5 is the last one, which is where the installed file
    // went and what parent 4's first LOD now points at.
    EXPECT_EQ(hdr->lodCount, 6u);
    EXPECT_EQ(hdr->parentData[4].lods[0].lodNumber(), 5);
}

TEST_F(ParentCli, SetupTakesTheWizardSteps) {
    ASSERT_EQ(
        run({"parent-setup", "-1", "3", "--lorez", "1:30000", "--lorez", "2:60000", "--update-from-model"}),
        0)
        << err;
    auto hdr = header();
    // Parent -1 made a new parent, the tenth, at index 9; base LOD 3 plus the two --lorez entries
    // give three LODs.
    ASSERT_EQ(hdr->parentCount, 10u);
    const ParentData& d = hdr->parentData[9];
    EXPECT_EQ(hdr->parents[9].nLOD, 3);
    EXPECT_EQ(d.lods[0].lodNumber(), 3);
    EXPECT_EQ(d.lods[0].distance, 15000.0f);
    EXPECT_EQ(d.lods[2].distance, 60000.0f);
    EXPECT_EQ(hdr->parents[9].nSlot, 1); // the sample's LOD 3 has a slot
    EXPECT_EQ(hdr->parents[9].nSwitch, 1);
    const std::string before = folderFingerprint(db);
    // A refused setup must leave every file of the database as it was.
    EXPECT_EQ(run({"parent-setup", "2", "9"}), 1); // no LOD 9
    EXPECT_EQ(folderFingerprint(db), before);
}

TEST_F(ParentCli, DatabaseChecksOnTheSample) {
    // The vehicle's NCTR " F16 " and the far airbase's Deagg of 45 miles.
    ASSERT_EQ(run({"trim-nctr"}), 0) << err;
    EXPECT_EQ(out, "1 NCTR texts changed\n");
    auto vcd = readBytes(db / "Falcon4.vcd");
    // The five bytes at this fixed offset now read "F16" and two zero bytes: the spaces around "
    // F16 " were removed and the field filled out with zeros.
    EXPECT_EQ(std::string(vcd.begin() + 2 + 160 * 3 + 23, vcd.begin() + 2 + 160 * 3 + 28),
              std::string("F16\0\0", 5));
    ASSERT_EQ(run({"dbu-check", "bubble-deagg", "--file-type", "3"}), 0) << err;
    EXPECT_EQ(out, "2 Deagg distances changed\n1 Bubble distances changed\n");
    for (const char* ocd : {"Falcon4.ocd", "Falcon4tree.ocd"})
        EXPECT_EQ(readBytes(db / ocd)[2 + 54 + 24], 30) << ocd;
    // A bubble of 0:0 is refused with exit 1.
    ASSERT_EQ(run({"dbu-check", "bubble-deagg", "--class", "Vehicle", "--bubble", "0:0"}), 1);
    EXPECT_NE(err.find("Bad Max Bubble Value"), std::string::npos);

    // The airbase's hangar and runway use the box, like the crate.
    ASSERT_EQ(run({"missing-parents", "--file-type", "1", "--report"}), 0) << err;
    // The report goes into the database folder, not the working folder, with one CRLF line per
    // feature.
    EXPECT_EQ(text(db / "MissingParent-LOD-Feature.txt"),
              "No LOD1 1 - 1 - Sample Crate\r\nNo LODs 9 - 6 - Empty Shed\r\nNo LOD1 10 - 7 - Zero LOD "
              "Hangar\r\nNo LOD1 14 - 1 - Sample Hangar\r\nNo LOD1 16 - 1 - Sample Runway\r\n");

    // A separate folder for the reports written by the *-users commands, so they can be read
    // without touching db.
    TempDir work;
    ASSERT_EQ(runIn(work.path(), {"parent-users", "5"}), 0) << err;
    EXPECT_EQ(out, "2 uses\n");
    // Two uses by the same vehicle give two lines, so the report counts uses, not distinct users.
    EXPECT_EQ(text(work / "ParentUsedBy.txt"), "F-16C Block 50D (12)\r\nF-16C Block 50D (12)\r\n");
    ASSERT_EQ(runIn(work.path(), {"lod-users", "2"}), 0) << err;
    EXPECT_EQ(text(work / "LODUsedBy.txt"),
              "Sample Rocket (7)\r\nM113 Carrier XL (8)\r\nF-16C Block 50D (12)\r\n");
    // The count in the message matches the three lines of LODUsedBy.txt.
    EXPECT_NE(err.find("LOD #2 used by 3 CTs.  Report in LODUsedBy.txt"), std::string::npos);
    ASSERT_EQ(runIn(work.path(), {"parent-users", "6"}), 0) << err;
    // A single user is named in the message itself.
    EXPECT_NE(err.find("Parent #6 used by Empty Shed (9)."), std::string::npos) << err;
}

} // namespace
} // namespace ns::test
