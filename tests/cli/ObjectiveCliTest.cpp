// objective-dump, objective-edit and objective-import on the sample database.
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace ns::test {
namespace {

// A fresh sample database for each test, so edits in one test never reach another.
struct Sample {
    TempDir dir;
    std::string folder = (dir / "sample").string();
    Sample() { EXPECT_EQ(runCli({"make-sample", folder}), 0); }
};

TEST(ObjectiveCli, UnchangedSaveAndExportImportExportChangeNothing) {
    Sample s;
    // Saving objectives 0 to 3 unchanged, in both the plain and the --tree form, must rewrite the
    // files to the very same bytes.
    const std::string before = folderFingerprint(s.folder);
    for (const char* n : {"0", "1", "2", "3"}) {
        std::string out, err;
        EXPECT_EQ(runCli({"objective-edit", s.folder, n, "--save"}, &out, &err), 0) << err;
        EXPECT_EQ(runCli({"objective-edit", s.folder, n, "--tree", "--save"}, &out, &err), 0) << err;
    }
    EXPECT_EQ(folderFingerprint(s.folder), before);
    const std::string a = (s.dir / "a.leo").string(), b = (s.dir / "b.leo").string();
    std::string dumpA, dumpB;
    ASSERT_EQ(runCli({"objective-edit", s.folder, "0", "--export", a}, &dumpA), 0);
    // Importing an exported file and exporting it again must give identical bytes. Without --save
    // or --replace, the import leaves the folder as it was.
    ASSERT_EQ(runCli({"objective-import", s.folder, a, "--export", b}, &dumpB), 0);
    EXPECT_EQ(readBytes(a), readBytes(b));
    EXPECT_EQ(folderFingerprint(s.folder), before);
}

TEST(ObjectiveCli, OpsEditByIndexAndSave) {
    Sample s;
    std::string out, err;
    // The ops apply one after another to the same objective, so each index names a feature or
    // header as the earlier ops left it. --save then writes the outcome.
    ASSERT_EQ(runCli({"objective-edit",
                      s.folder,
                      "2",
                      "feature-copy",
                      "0",
                      "feature-paste",
                      "-1",
                      "feature-add",
                      "14",
                      "header-add",
                      "0",
                      "point-add",
                      "1",
                      "-1",
                      "point-set",
                      "1",
                      "0",
                      "5",
                      "6",
                      "4",
                      "7",
                      "feature-set",
                      "2",
                      "1.5",
                      "2.5",
                      "0",
                      "-10",
                      "rotate",
                      "90",
                      "--save"},
                     &out, &err),
              0)
        << err;
    std::string dump;
    ASSERT_EQ(runCli({"objective-dump", s.folder, "2"}, &dump), 0);
    EXPECT_NE(dump.find("4 features, 2 headers, 3 points"), std::string::npos) << dump;
    // The pasted copy at the start moved the header slots naming 0 and 1 to 1 and 2.
    EXPECT_NE(dump.find("features 1,2,255,255,255,255"), std::string::npos) << dump;
    // (5, 6) turned by 90 degrees is (6, -5); type 4 alone is marked first and last.
    EXPECT_NE(dump.find("point 0 x 5.9999"), std::string::npos) << dump;
    EXPECT_NE(dump.find("type 772"), std::string::npos) << dump;
    EXPECT_NE(dump.find("heading 80"), std::string::npos) << dump; // -10 + 90
    // The objectives after it still load as they were.
    std::string depot;
    ASSERT_EQ(runCli({"objective-dump", s.folder, "3"}, &depot), 0);
    EXPECT_NE(depot.find("3 features, 0 headers"), std::string::npos);
}

TEST(ObjectiveCli, RefusedOpsWriteNothing) {
    Sample s;
    const std::string before = folderFingerprint(s.folder);
    struct Case {
        std::vector<std::string> args;
        std::string message;
    };
    const std::string leo = (s.dir / "x.leo").string();
    // Each refused op list must exit with 1 and the quoted message and leave the folder's
    // fingerprint unchanged. It must also create no .leo file, even in the cases that ask for
    // --save or --export after the refused op.
    const Case cases[] = {
        {{"objective-edit", s.folder, "0", "feature-delete", "6", "--save"}, "the feature must be"},
        {{"objective-edit", s.folder, "0", "feature-move", "0", "up", "--save"}, "feature-move: refused"},
        {{"objective-edit", s.folder, "0", "feature-add", "3", "--save"},
         "Only adding Feature (FED) type objects"},
        {{"objective-edit", s.folder, "0", "feature-add", "99", "--save"}, "Falcon4.ct holds no record 99."},
        {{"objective-edit", s.folder, "0", "point-delete", "4", "0", "--save"},
         "point header 4 has no points"},
        {{"objective-edit", s.folder, "0", "header-set", "0", "1", "400", "0", "0", "0", "0", "0", "0",
          "--save"},
         "the heading must be"},
        {{"objective-edit", s.folder, "0", "frobnicate", "--save"}, "unknown op"},
        {{"objective-edit", s.folder, "3", "point-add", "0", "-1", "--save"}, "no point headers"},
        {{"objective-edit", s.folder, "0", "feature-paste", "0", "--export", leo}, "feature-paste: refused"},
        {{"objective-dump", s.folder, "9"}, "Falcon4.ocd holds no record 9."},
        {{"objective-import", s.folder, (s.dir / "missing.leo").string()},
         "Objective file load was not successful."},
    };
    for (const Case& c : cases) {
        std::string out, err;
        EXPECT_EQ(runCli(c.args, &out, &err), 1) << c.message;
        EXPECT_NE(err.find(c.message), std::string::npos) << err;
        EXPECT_EQ(folderFingerprint(s.folder), before) << c.message;
        EXPECT_FALSE(std::filesystem::exists(leo)) << c.message;
    }
}

TEST(ObjectiveCli, ImportReplacesAnObjectiveWithItsClassRecords) {
    Sample s;
    const std::string a = (s.dir / "a.leo").string();
    // Objective 3, which the sample gives three features and no headers, is exported and then
    // imported over objective 2 with its first feature deleted. Objective 2 therefore ends with
    // two features and no headers or points.
    ASSERT_EQ(runCli({"objective-edit", s.folder, "3", "--export", a}), 0);
    std::string out, err;
    ASSERT_EQ(runCli({"objective-import", s.folder, a, "feature-delete", "0", "--replace", "2"}, &out, &err),
              0)
        << err;
    std::string dump;
    ASSERT_EQ(runCli({"objective-dump", s.folder, "2"}, &dump), 0);
    EXPECT_NE(dump.find("2 features, 0 headers, 0 points"), std::string::npos) << dump;
    // Objective 0 is dumped to show it still loads with its own counts after objective 2 was
    // replaced.
    ASSERT_EQ(runCli({"objective-dump", s.folder, "0"}, &dump), 0);
    EXPECT_NE(dump.find("6 features, 5 headers, 13 points"), std::string::npos) << dump;
}

} // namespace
} // namespace ns::test
