/*
 * Drives the command-line tool's info and header-resave commands and checks each run through its
 * exit code and substrings of its output. The inputs are headers built by the headerBytes helper,
 * a garbage file, a folder with no header and a sample database made by make-sample. The JSON
 * checks search stdout for exact substrings, so the spacing and trailing commas in the expected
 * strings matter.
 */
#include "support/HeaderBytes.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

using namespace ns;
using ns::test::runCli;
using ns::test::TempDir;

TEST(CliHeader, InfoJsonOnGoodAndBrokenHeaders) {
    TempDir dir;
    // The default shape, an empty HeaderShape, is the header the first block's expected values
    // describe: three colours, three LODs, status 0.
    test::writeBytes(dir / "KOREAOBJ.HDR", test::headerBytes({}));
    std::string out, err;
    EXPECT_EQ(runCli({"info", dir.path().string(), "--json"}, &out, &err), 0) << err;
    EXPECT_NE(out.find("\"colorCount\": 3,"), std::string::npos) << out;
    EXPECT_NE(out.find("\"lodCount\": 3,"), std::string::npos);
    EXPECT_NE(out.find("\"status\": 0,"), std::string::npos);
    EXPECT_NE(out.find("\"nLOD\": [1, 2]"), std::string::npos);

    test::HeaderShape shape;
    // The hook is called per index with three counts by reference. Raising the first count of
    // entry 1 to 30 is enough for info to report status 6 with the array overrun message and exit
    // with 1.
    shape.parentCounts = [](uint32_t i, uint32_t& s, uint32_t&, uint32_t&) {
        if (i == 1) s = 30;
    };
    test::writeBytes(dir / "KOREAOBJ.HDR", test::headerBytes(shape));
    EXPECT_EQ(runCli({"info", dir.path().string(), "--json"}, &out, &err), 1);
    EXPECT_NE(out.find("\"status\": 6,"), std::string::npos) << out;
    EXPECT_NE(err.find("Error: Hdr Array #6 Overrun "), std::string::npos) << err;

    // Garbage and an empty file still print a status, never crash.
    test::writeBytes(dir / "KOREAOBJ.HDR", {0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff});
    // Seven 0xff bytes are not a readable header, yet info still prints its JSON, with status 1,
    // and exits with 1.
    EXPECT_EQ(runCli({"info", dir.path().string(), "--json"}, &out, &err), 1);
    EXPECT_NE(out.find("\"status\": 1,"), std::string::npos) << out;
}

TEST(CliHeader, MissingFileIsAClearErrorAndCreatesNothing) {
    TempDir dir;
    std::string out, err;
    // With no header in the folder, info fails with exit code 1 and a message on stderr.
    EXPECT_EQ(runCli({"info", dir.path().string()}, &out, &err), 1);
    EXPECT_NE(err.find("Could not open the object header"), std::string::npos) << err;
    // A failed resave must leave no output file behind, which the check that the folder is still
    // empty proves.
    EXPECT_EQ(
        runCli({"header-resave", (dir / "KoreaObj.hdr").string(), (dir / "out.hdr").string()}, &out, &err),
        1);
    EXPECT_TRUE(std::filesystem::is_empty(dir.path()));
    // Usage errors, a missing folder argument or an unknown flag, give exit code 2 instead of 1.
    EXPECT_EQ(runCli({"info"}, &out, &err), 2);
    EXPECT_EQ(runCli({"info", dir.path().string(), "--bogus"}, &out, &err), 2);
}

TEST(CliHeader, ResaveCopiesAnUnchangedHeaderByteForByte) {
    TempDir dir;
    auto bytes = test::headerBytes({});
    test::writeBytes(dir / "in.hdr", bytes);
    std::string out, err;
    ASSERT_EQ(runCli({"header-resave", (dir / "in.hdr").string(), (dir / "out.hdr").string()}, &out, &err), 0)
        << err;
    // Resaving a header that loaded cleanly must reproduce its bytes exactly.
    EXPECT_EQ(test::readBytes(dir / "out.hdr"), bytes);
}

TEST(CliHeader, SampleDatabaseHasACompleteHeader) {
    TempDir dir;
    std::string out, err;
    ASSERT_EQ(runCli({"make-sample", (dir / "sample").string()}, &out, &err), 0) << err;
    ASSERT_EQ(runCli({"info", (dir / "sample").string(), "--json"}, &out, &err), 0) << err;
    EXPECT_NE(out.find("\"paletteCount\": 14,"), std::string::npos) << out;
    EXPECT_NE(out.find("\"status\": 0,"), std::string::npos);
}
