/*
 * Checks that the normals, autoshade and verify commands produce exactly what the library
 * functions give for the same model. Each CLI output file is compared byte for byte with saveImage
 * of a model parsed from the same input and processed in-process, and stderr is compared with the
 * core's own counts or messages. Inputs come both from a LOD inside the sample database, extracted
 * to a file with lod-extract, and from a standalone .lod file. Sample records the database
 * folder's fingerprint when it is built, so each test can end by checking that reading a LOD never
 * changed the database.
 */
#include "database/HdrFile.h"
#include "lodmodel/LodBuilder.h"
#include "lodmodel/LodParser.h"
#include "lodmodel/LodWriter.h"
#include "lodmodel/Normals.h"
#include "lodmodel/Verify.h"
#include "platform/SilentUi.h"
#include "support/ScriptedUi.h"
#include "support/ShadeMeshes.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <fstream>

using namespace ns;
using ns::test::runCli;
using ns::test::TempDir;

namespace {

// Serialises a model through saveImage with a SilentUi. A failed save is a non-fatal failure, so
// the test continues with whatever bytes came back.
std::vector<uint8_t> imageOf(LodModel m) {
    SilentUi ui;
    std::vector<uint8_t> bytes;
    EXPECT_TRUE(saveImage(m, ui, bytes));
    return bytes;
}

// Loads a .lod file with default limits. EXPECT rather than ASSERT lets a failed parse return a
// default-constructed model, so the later byte comparisons show the failure.
LodModel parsed(const std::filesystem::path& file) {
    LodModel m;
    SilentUi ui;
    EXPECT_TRUE(parseLodFile(file, ParseLimits{}, ui, m)) << file;
    return m;
}

// Reads the whole file as a string in binary mode, so the report is compared with no newline
// conversion.
std::string text(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// The sample database, with LOD n also as a file of its own.
struct Sample {
    TempDir dir;
    std::filesystem::path db = dir / "db";
    std::string fingerprint;
    Sample() {
        std::filesystem::create_directory(db);
        std::string out, err;
        EXPECT_EQ(runCli({"make-sample", db.string()}, &out, &err), 0) << err;
        fingerprint = test::folderFingerprint(db);
    }
    // Writes LOD n to a file beside the database, not inside it, so the fingerprint check is
    // unaffected.
    std::filesystem::path extracted(int n) {
        auto file = dir / ("lod" + std::to_string(n) + ".lod");
        std::string out, err;
        EXPECT_EQ(runCli({"lod-extract", db.string(), std::to_string(n), file.string()}, &out, &err), 0)
            << err;
        return file;
    }
    bool untouched() const { return test::folderFingerprint(db) == fingerprint; }
};

TEST(CliModelTools, NormalsAgreeWithTheCoreFromTheDatabaseAndFromAFile) {
    Sample s;
    for (int n = 0; n < 4; ++n) {
        SCOPED_TRACE(n);
        auto fromDb = s.dir / "db-normals.lod", fromFile = s.dir / "file-normals.lod";
        std::string out, err;
        // The expected count line is built from calculateModelNormals on the extracted LOD, so the
        // CLI must report the same updated and draw-node totals.
        ASSERT_EQ(runCli({"normals", s.db.string(), std::to_string(n), "--out", fromDb.string()}, &out, &err),
                  0)
            << err;
        LodModel expected = parsed(s.extracted(n));
        NormalTotals t = calculateModelNormals(expected);
        EXPECT_NE(err.find("Normal Calculations: " + std::to_string(t.updated) + " of " +
                           std::to_string(t.drawNodes) + " draw nodes have been updated."),
                  std::string::npos)
            << err;
        EXPECT_EQ(test::readBytes(fromDb), imageOf(expected));
        // The same LOD given as a file, with no LOD number, must produce bytes identical to the
        // database run.
        ASSERT_EQ(runCli({"normals", s.extracted(n).string(), "--out", fromFile.string()}, &out, &err), 0)
            << err;
        EXPECT_EQ(test::readBytes(fromFile), test::readBytes(fromDb));
    }
    EXPECT_TRUE(s.untouched());
}

TEST(CliModelTools, AutoshadeAgreesWithTheCore) {
    Sample s;
    TempDir dir;
    auto grid = dir / "grid.lod";
    test::writeBytes(grid, imageOf(test::gridMesh(9, 7, test::shadeTypes(), 5)));
    struct Run {
        std::vector<std::string> args; // after the source
        bool reduce;
        double angle;
    };
    // The first run gives no --angle and expects the CLI to use 130 degrees. The last one adds
    // --reduce and --yes, which the expected run mirrors with a scripted Yes.
    const std::vector<Run> runs = {{{}, false, 130.0},
                                   {{"--angle", "45"}, false, 45.0},
                                   {{"--angle", "0", "--reduce", "--yes"}, true, 0.0}};
    for (const Run& r : runs) {
        for (bool fromDb : {false, true}) {
            SCOPED_TRACE(std::to_string(r.angle) + (fromDb ? " database" : " file"));
            auto out = dir / "shaded.lod";
            std::vector<std::string> args{"autoshade"};
            if (fromDb) {
                args.insert(args.end(), {s.db.string(), "3"});
            } else {
                args.push_back(grid.string());
            }
            args.insert(args.end(), r.args.begin(), r.args.end());
            args.insert(args.end(), {"--out", out.string()});
            std::string o, err;
            ASSERT_EQ(runCli(args, &o, &err), 0) << err;
            LodModel expected = parsed(fromDb ? s.extracted(3) : grid);
            test::ScriptedUi ui;
            if (r.reduce) ui.answer(Answer::Yes);
            // The scripted UI answers autoShade's angle prompt with the run's angle. The CLI's
            // message must be the last one the scripted UI received, prefixed as the tool prints
            // it.
            ui.angles.push_back(r.angle);
            double angle = kDefaultFilterAngle;
            ASSERT_TRUE(autoShade(expected, r.reduce, angle, ui));
            EXPECT_EQ(test::readBytes(out), imageOf(expected));
            EXPECT_NE(err.find("Auto Shader: " + ui.lastMessage().text), std::string::npos) << err;
        }
    }
    EXPECT_TRUE(s.untouched());
}

TEST(CliModelTools, VerifyReportsListsAndCleansUpInOrder) {
    Sample s;
    TempDir dir;
    // Vectors 1 and 2 lie 0.0005 apart; vector 3 is unused.
    LodModel m = newLodModel({{0, 0, 0}, {1, 0, 0}, {1.0005f, 0, 0}, {7, 7, 7}, {0, 1, 0}});
    addChild(m, 0, makePrimitiveNode(NodeKind::PT, makePrimitive(2, {0, 1, 4})));
    addChild(m, 0, makePrimitiveNode(NodeKind::PT, makePrimitive(2, {0, 2, 4})));
    finishModel(m);
    auto file = dir / "model.lod";
    test::writeBytes(file, imageOf(m));

    auto report = dir / "report.txt", cleaned = dir / "cleaned.lod";
    std::string out, err;
    // With a combine distance of 0.001, the pair 0.0005 apart falls within range. The messages
    // checked below expect one vector zeroed, one duplicate reassigned and two vectors removed.
    ASSERT_EQ(runCli({"verify", file.string(), "--report", report.string(), "--combine", "0.001",
                      "--reassign", "--delete-unused", "--out", cleaned.string()},
                     &out, &err),
              0)
        << err;
    LodModel expected = parsed(file);
    // 2000 is the colour count the test expects the CLI to verify a standalone file against; the
    // database run below uses the header's colorCount instead.
    VerifyResult r = verifyModel(expected, 2000);
    EXPECT_EQ(text(report), r.report);
    std::string lists;
    for (int l = 0; l < kVerifyListCount; ++l) {
        lists += std::string(verifyListCaption(VerifyList(l))) + "\n";
        for (const auto& line : r.lists[l])
            lists += "  " + line + "\n";
    }
    // rfind from position 0 succeeds only when stdout begins with every caption and its list
    // lines, in list order.
    EXPECT_EQ(out.rfind(lists, 0), 0u) << out;
    test::ScriptedUi ui;
    // The three clean-up commands run in the order the CLI is expected to apply them, so the saved
    // result can be compared byte for byte.
    combineCoPositionCommand(expected, 0.001, ui);
    reassignDuplicatesCommand(expected, ui);
    deleteUnusedCommand(expected, ui);
    EXPECT_EQ(test::readBytes(cleaned), imageOf(expected));
    const std::size_t zeroed = err.find("Vector zero process.: 1 vectors have been zeroed.");
    const std::size_t reassigned =
        err.find("Reassign Duplicate Vectors: 1 duplicate vectors have been reassigned.");
    const std::size_t removed =
        err.find("Removed unused Vectors/Normals: 2 vectors and 0 normals have been removed.");
    // A missing message gives npos, the largest value. The two less-than checks together with the
    // npos check therefore prove that all three messages appear, and in this order.
    EXPECT_LT(zeroed, reassigned) << err;
    EXPECT_LT(reassigned, removed) << err;
    EXPECT_NE(removed, std::string::npos) << err;

    // A database LOD, with the report in the current folder by default.
    const auto here = std::filesystem::current_path();
    // The working folder is switched so the default report lands in dir, and restored before any
    // ASSERT could leave the test early with it still changed.
    std::filesystem::current_path(dir.path());
    const int code = runCli({"verify", s.db.string(), "2"}, &out, &err);
    std::filesystem::current_path(here);
    ASSERT_EQ(code, 0) << err;
    HdrFile hdr;
    ASSERT_EQ(hdr.loadFile(s.db / "KoreaObj.hdr"), HdrOk);
    // For a database LOD, the expected verification uses the colour count read from the header
    // through HdrFile.
    VerifyResult sample = verifyModel(parsed(s.extracted(2)), int(hdr.colorCount));
    EXPECT_EQ(text(dir / "VerifyLOD.txt"), sample.report);
    EXPECT_TRUE(s.untouched());
}

TEST(CliModelTools, BadInputGivesAMessageAnExitCodeAndNoFile) {
    Sample s;
    TempDir dir;
    auto grid = dir / "grid.lod";
    test::writeBytes(grid, imageOf(test::gridMesh(3, 3, {5})));
    auto garbage = dir / "garbage.lod";
    test::writeBytes(garbage, {1, 2, 3});
    const auto out = (dir / "out.lod").string();
    struct Case {
        std::vector<std::string> args;
        int code;
        const char* says; // in stderr
    };
    // Argument errors exit with 2 and run-time failures with 1. An empty expected text matches any
    // stderr, since finding an empty string returns 0.
    const std::vector<Case> cases = {
        {{"normals", grid.string()}, 2, "--out"},
        {{"normals", s.db.string(), "--out", out}, 2, "LOD number"},
        {{"normals", s.db.string(), "x", "--out", out}, 2, "whole number"},
        {{"normals", s.db.string(), "99", "--out", out}, 1, ""},
        {{"normals", grid.string(), "1", "--out", out}, 2, "no LOD number"},
        {{"normals", s.db.string(), "1", "--colors", "5", "--out", out}, 2, "--colors"},
        {{"normals", garbage.string(), "--out", out}, 1, "Model failed to load."},
        {{"normals", (dir / "missing.lod").string(), "--out", out}, 1, "Model failed to load."},
        {{"normals", s.db.string(), "0", "--out", (s.db / "KoreaObj.lod").string()}, 1, "object database"},
        {{"autoshade", grid.string(), "--angle", "181", "--out", out},
         1,
         "Error: Filter must be between 0 and 180 degrees."},
        {{"autoshade", grid.string(), "--angle", "-0.5", "--out", out}, 1, "Filter must be between"},
        {{"autoshade", grid.string(), "--angle", "wide", "--out", out}, 2, "--angle"},
        {{"autoshade", grid.string(), "--reduce", "--out", out}, 1, "AutoSahade and Normals Reducer"},
        {{"autoshade", grid.string(), "--reduce", "--no", "--out", out}, 1, "AutoSahade and Normals Reducer"},
        {{"verify", grid.string(), "--reassign"}, 2, "--out"},
        {{"verify", grid.string(), "--combine", "x", "--out", out}, 2, "--combine"},
        {{"verify", grid.string(), "--report", (dir / "no" / "such" / "r.txt").string(), "--out", out},
         1,
         "could not be written"},
    };
    for (const Case& c : cases) {
        std::string o, err;
        std::string line;
        for (const auto& a : c.args)
            line += a + " ";
        SCOPED_TRACE(line);
        EXPECT_EQ(runCli(c.args, &o, &err), c.code) << err;
        EXPECT_NE(err.find(c.says), std::string::npos) << err;
        // This is checked after every case, so a command that wrote its output before failing is
        // caught.
        EXPECT_FALSE(std::filesystem::exists(out));
    }
    EXPECT_TRUE(s.untouched());
}

} // namespace
