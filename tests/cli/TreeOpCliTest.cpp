// nodesmith-cli tree-op end to end, and lod-dump's tables.
#include "lodmodel/LodBuilder.h"
#include "lodmodel/LodParser.h"
#include "support/LodFixtures.h"
#include "support/SampleDb.h"
#include "support/TreeFixtures.h"

#include <gtest/gtest.h>

namespace ns::test {
namespace {

// R(S(p1 p2) S(p4 p5) p3 D7(p11 p12)): 0 R, 1 S, 2 S, 3 p3, 4 D7, 5 p11, 6 p12, 7 p4, 8 p5, 9 p1, 10 p2.
LodModel cliModel() {
    // The root's vector table holds two entries; the built tree must match the node numbering in
    // the comment above.
    LodModel m = newLodModel({{0, 0, 0}, {1, 1, 3}});
    int a = addChild(m, 0, makeSubTree(someVectors(8)));
    addChild(m, a, leaf(1));
    addChild(m, a, leaf(2));
    int b = addSibling(m, a, makeSubTree(someVectors(8)));
    int c = addSibling(m, b, leaf(3));
    addChild(m, b, leaf(4));
    addChild(m, b, leaf(5));
    // A DOF node 7 whose axes are set after it is made; its children p11 and p12 carry their own
    // vertex lists.
    NodeRecord d = makeDof(7, {{1, 0, 0}, {0, 1, 0}}, {}, {1, 2, 3});
    d.axisI = {0, 1, 0};
    d.axisJ = {-1, 0, 0};
    int dof = addSibling(m, c, d);
    addChild(m, dof, leaf(11, {0, 1}));
    addChild(m, dof, leaf(12, {1, 0}));
    finishModel(m);
    return m;
}

constexpr const char* kStart = "R(S(p1 p2) S(p4 p5) p3 D7(p11 p12))";

// Parses with default limits. EXPECT lets a failed parse still return the model, so the picture
// check that follows reports the difference.
LodModel readBack(const std::filesystem::path& file) {
    ScriptedUi ui;
    LodModel m;
    EXPECT_TRUE(parseLodFile(file, ParseLimits{}, ui, m));
    return m;
}

// SetUp writes in.lod from cliModel; out.lod is only ever made by the command under test.
class TreeOpCli : public ::testing::Test {
  protected:
    TempDir dir;
    std::string in = (dir / "in.lod").string();
    std::string out = (dir / "out.lod").string();
    void SetUp() override {
        LodModel m = cliModel();
        // Checks that the fixture tree really is kStart before any command reads it.
        ASSERT_EQ(picture(m), kStart);
        writeBytes(in, imageOf(m));
    }
};

TEST_F(TreeOpCli, StepsRunOnOneClipboardAndSelectionAndTheResultIsWritten) {
    struct Case {
        const char* ops;
        std::vector<std::string> flags;
        const char* picture;
    };
    // A null picture marks a case the command must refuse; the other cases give the tree expected
    // in out.lod.
    const Case cases[] = {
        {"select 9-10; copy-selection; paste-branch 3", {}, "R(S(p1 p2) S(p4 p5) p3 p1 p2 D7(p11 p12))"},
        {"branch-mode on; select 9; copy 9; branch-mode off; paste 7",
         {},
         "R(S(p1 p2) S(p4 p1 p2 p5) p3 D7(p11 p12))"},
        {"copy 3; replace 9", {}, "R(S(p3 p2) S(p4 p5) p3 D7(p11 p12))"},
        {"delete 2", {}, nullptr}, // the SubTree has a successor and children: refused
        {"delete 9", {}, "R(S(p2) S(p4 p5) p3 D7(p11 p12))"},
        {"block-select 4; paste-block 3",
         {"--remove-subtree", "yes"},
         "R(S(p1 p2) S(p4 p5) p3 p11 p12 D7(p11 p12))"},
        {"break 8", {"--yes"}, "R(S(p1 p2) S(X[p4 p5|]) p3 D7(p11 p12))"},
        {"select 7-8; wrap subtree", {}, "R(S(p1 p2) S(S(p4 p5)) p3 D7(p11 p12))"},
        {"add 9 ch PT quantity=2 ptype=1 nverts=2", {}, "R(S(p1 p0 p0 p2) S(p4 p5) p3 D7(p11 p12))"},
        {"add 4 nx Slot slot=3 x=1 y=2 z=3", {}, "R(S(p1 p2) S(p4 p5) p3 D7(slot3 p11 p12))"},
        {"change-type 3 LP; change-type 3 CP", {}, "R(S(p1 p2) S(p4 p5) c3 D7(p11 p12))"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.ops);
        // Removing out first means that a refused case which leaves no file proves the command
        // wrote nothing.
        std::filesystem::remove(out);
        std::vector<std::string> args{"tree-op", in, "--ops", c.ops, "--out", out};
        args.insert(args.end(), c.flags.begin(), c.flags.end());
        std::string o, e;
        int code = runCli(args, &o, &e);
        // A refusal must exit 1 and create no file.
        if (!c.picture) {
            EXPECT_EQ(code, 1) << e;
            EXPECT_FALSE(std::filesystem::exists(out));
            continue;
        }
        ASSERT_EQ(code, 0) << e;
        LodModel result = readBack(out);
        EXPECT_EQ(picture(result), c.picture);
        EXPECT_NE(o.find("nodes written to"), std::string::npos);
    }
    // The Slot got its location; the pasted DOF vectors went into the Root's table.
    runCli({"tree-op", in, "--ops", "block-select 4; paste-block 3", "--out", out, "--remove-subtree", "yes",
            "--no-combine"});
    EXPECT_EQ(readBack(out).nodes[0].vectors,
              (VectorTable{{0, 0, 0}, {1, 1, 3}, {1, 1, 3}, {2, 2, 3}, {2, 2, 3}, {1, 1, 3}}));
}

TEST_F(TreeOpCli, RefusalsAndBadInputWriteNoFile) {
    struct Case {
        const char* ops;
        std::vector<std::string> flags;
        int code;
        const char* says;
    };
    // Exit 2 marks a step or flag that cannot be read; exit 1 marks an operation the tree refuses,
    // or steps that change nothing.
    const Case cases[] = {
        {"paste 1", {}, 1, "refused or changed nothing"},
        {"delete 0", {}, 1, "Delete Error: You can not delete the Root node."},
        {"copy 40", {}, 1, "there is no node 40 (the LOD has 11 nodes)"},
        {"select 3,40", {}, 1, "there is no node 40"},
        {"frobnicate 3", {}, 2, "unknown step 'frobnicate'"},
        {"copy", {}, 2, "'copy' takes 1 argument(s)"},
        {"copy x", {}, 2, "'x' is no node number"},
        {"add 3 sideways PT", {}, 2, "unknown link 'sideways'"},
        {"add 3 ch Root", {}, 2, "unknown node kind 'Root'"},
        {"add 3 ch PT colour=3", {}, 2, "unknown field 'colour=3'"},
        {"add 3 ch PT quantity=51", {}, 1, "Quantity Error: Quantity variable is out of range (1-50)."},
        {"add 3 ch PT ptype=1 nverts=101", {}, 1, "PT Error: Invalid nVerts count entered."},
        {"add 3 nx Slot", {}, 1, "Function not Available: Nodes can not be added at this link."},
        {"change-type 1 LP", {}, 1, "node 1 is a SubTree node"},
        {"break 8", {}, 1, "run again with --yes"},
        {"break 8", {"--no"}, 1, "refused or changed nothing"},
        {"select 3,7; wrap dof", {}, 1, "Function Error!: Invalid range selected."},
        {"select 7-8; wrap dof; replace 4", {}, 1, "refused or changed nothing"},
        // A SubTree with a successor and children copied as a selection: both its links name its child.
        {"select 1,9; copy-selection; paste-block 3",
         {"--remove-subtree", "no"},
         1,
         "Paste Block Error: The links of the block do not reach each of its nodes exactly once"},
        {"block-select 4; paste-block 3", {}, 1, "run again with --remove-subtree yes|no|abort"},
        {"block-select 4; paste-block 3", {"--remove-subtree", "abort"}, 1, "refused or changed nothing"},
        {"copy 0; paste 3", {}, 1, "Paste Error: You can not paste a Root node."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.ops);
        std::vector<std::string> args{"tree-op", in, "--ops", c.ops, "--out", out};
        args.insert(args.end(), c.flags.begin(), c.flags.end());
        std::string e;
        EXPECT_EQ(runCli(args, nullptr, &e), c.code) << e;
        EXPECT_NE(e.find(c.says), std::string::npos) << e;
        // No refusal may leave out.lod behind.
        EXPECT_FALSE(std::filesystem::exists(out));
    }
    std::string e;
    // "maybe" is not one of yes, no or abort.
    EXPECT_EQ(
        runCli({"tree-op", in, "--ops", "copy 3", "--out", out, "--remove-subtree", "maybe"}, nullptr, &e),
        2);
    // An --ops holding only separators, a missing --ops, and a LOD number after a plain file are
    // all usage errors with exit 2; a missing input file is exit 1.
    EXPECT_EQ(runCli({"tree-op", in, "--ops", " ; ", "--out", out}, nullptr, &e), 2);
    EXPECT_EQ(runCli({"tree-op", in, "--out", out}, nullptr, &e), 2);
    EXPECT_EQ(runCli({"tree-op", in, "3", "--ops", "copy 3", "--out", out}, nullptr, &e), 2);
    EXPECT_EQ(
        runCli({"tree-op", (dir / "missing.lod").string(), "--ops", "copy 3", "--out", out}, nullptr, &e), 1);
    EXPECT_FALSE(std::filesystem::exists(out));
}

TEST(TreeOpCliDatabase, ReadsALodOfTheDatabaseAndNeverWritesIt) {
    SampleDb db;
    // Enough colours for the leaves' colour numbers to be taken as valid.
    db.ws.hdr.colorCount = db.ws.hdr.colorCount2 = 100; // the leaves are named by colour numbers
    LodModel m = cliModel();
    // The database gets two LOD images, a root image and cliModel, and LOD 1 is the one edited
    // below.
    db.writeDatabase({{rootImage(2, 1, 1, 1)}, {imageOf(m)}}, {{0, 1}});
    auto fingerprint = folderFingerprint(db.objects);
    std::string out = (db.root / "out.lod").string();
    std::string o, e;
    ASSERT_EQ(
        runCli({"tree-op", db.objects.string(), "1", "--ops", "delete 10; delete 9", "--out", out}, &o, &e),
        0)
        << e;
    EXPECT_EQ(picture(readBack(out)), "R(S() S(p4 p5) p3 D7(p11 p12))");
    // The result goes only to out; the database folder is unchanged.
    EXPECT_EQ(folderFingerprint(db.objects), fingerprint);

    std::filesystem::remove(out);
    // Asking for a LOD number the directory lacks is exit 1; no number, or one that is not a
    // number, is exit 2.
    EXPECT_EQ(runCli({"tree-op", db.objects.string(), "5", "--ops", "delete 3", "--out", out}, nullptr, &e),
              1);
    EXPECT_NE(e.find("LOD# 5 is not in the LOD directory"), std::string::npos) << e;
    EXPECT_EQ(runCli({"tree-op", db.objects.string(), "--ops", "delete 3", "--out", out}, nullptr, &e), 2);
    EXPECT_EQ(runCli({"tree-op", db.objects.string(), "x", "--ops", "delete 3", "--out", out}, nullptr, &e),
              2);
    EXPECT_FALSE(std::filesystem::exists(out));
    EXPECT_EQ(folderFingerprint(db.objects), fingerprint);
}

TEST(LodDumpTables, JsonListsVectorsAndEachPrimitivesNumbers) {
    TempDir dir;
    LodModel m = newLodModel({{0, 0, 0}, {1.5f, 2, 3}}, {{0, 0, 1}});
    // The first primitive gets explicit colours and normals; the second takes colour 9, which
    // shows up as its single colour.
    Primitive a = makePrimitive(5, {1, 0, 1});
    a.colors = {4, 5, 6};
    a.normals = {0, 0, 0};
    Primitive b = makePrimitive(3, {0, 1}, 9);
    addChild(m, 0, makeLp(a, b));
    addChild(m, 0, makeLitString({1, 0}));
    finishModel(m);
    writeBytes(dir / "a.lod", imageOf(m));
    std::string o, e;
    ASSERT_EQ(runCli({"lod-dump", (dir / "a.lod").string(), "--json", "--tables"}, &o, &e), 0) << e;
    EXPECT_NE(o.find("\"vectorTable\": [[0, 0, 0], [1.5, 2, 3]], \"normalTable\": [[0, 0, 1]]"),
              std::string::npos)
        << o;
    // Each primitive's vertices, colours and normals are listed in node order, one inner array per
    // primitive.
    EXPECT_NE(
        o.find(
            "\"vertices\": [[1, 0, 1], [0, 1]], \"colors\": [[4, 5, 6], [9]], \"normals\": [[0, 0, 0], [0]]"),
        std::string::npos)
        << o;
    EXPECT_NE(o.find("\"litVertices\": [1, 0]"), std::string::npos) << o;
    // Without --tables the JSON leaves out the vector table.
    ASSERT_EQ(runCli({"lod-dump", (dir / "a.lod").string(), "--json"}, &o, &e), 0);
    EXPECT_EQ(o.find("vectorTable"), std::string::npos);
    // --tables is accepted only together with --json.
    EXPECT_EQ(runCli({"lod-dump", (dir / "a.lod").string(), "--tables"}, &o, &e), 2);
}

// The result of a LOD of a folder never replaces the folder's own KoreaObj.lod (it would hold one LOD).
TEST(TreeOpCliSample, OutputOverTheDatabaseLodFileIsRefused) {
    TempDir dir;
    const std::string db = (dir / "db").string();
    ASSERT_EQ(runCli({"make-sample", db}), 0);
    const auto lodFile = dir / "db" / "KoreaObj.lod";
    // The database's LOD file is kept byte for byte so the refusal can be shown to leave it
    // unchanged.
    const std::vector<uint8_t> before = readBytes(lodFile);
    std::string e;
    EXPECT_EQ(runCli({"tree-op", db, "0", "--ops", "delete 3", "--out", lodFile.string()}, nullptr, &e), 1);
    EXPECT_NE(e.find("is a file of the object database"), std::string::npos) << e;
    EXPECT_EQ(readBytes(lodFile), before);
}

} // namespace
} // namespace ns::test
