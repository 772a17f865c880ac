/*
 * Covers the model check and the commands that clean up its tables. checkModel scans the vector,
 * normal and texture tables, the color references and the node data, then looks for exact
 * duplicate vectors. It writes each finding to a CRLF report, which it also saves to a file, and
 * sorts the findings into per-category lists whose lines verifyLineNode maps back to a node.
 * deleteUnusedCommand, combineCoPositionCommand and reassignDuplicatesCommand change the tables
 * and renumber the references, and each reports its count through the UI. Indices in the report
 * refer to the table order that finishModel produces.
 */
#include "lodmodel/Verify.h"
#include "lodmodel/LodBuilder.h"
#include "support/ScriptedUi.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <fstream>

namespace ns {
namespace {

using test::ScriptedUi;
using Lines = std::vector<std::string>;

// The color limit passed to each check. References such as 99, 60 and 70 fall outside it, and so
// do -1 and -2.
constexpr int kColors = 50;

std::string fileText(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// A textured, shaded triangle that uses every entry of the Root's tables.
LodModel cleanModel() {
    LodModel m = newLodModel({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, {{0, 0, 1}}, {17});
    Primitive p = makePrimitive(7, {0, 1, 2}, 3);
    // Only neighbouring equal UVs count as bad mapping. The first and last entries here are both
    // (0,0), and the check still passes, so the wrap from last to first is not compared.
    p.uvs = {{0, 0}, {1, 0}, {0, 0}}; // the last and the first are not a pair
    addChild(m, 0, makePrimitiveNode(NodeKind::PT, p));
    finishModel(m);
    return m;
}

// Every finding the check knows, on nodes with known numbers:
// 0 Root, 1 PT, 2 LP, 3 LitString, 4 Slot, 5 DOF, 6 Switch, 7 Split, 8 Special, 9 PT below the Special.
LodModel modelWithEveryFinding() {
    VectorTable v;
    for (int k = 0; k < 10; ++k)
        v.push_back({float(k), 0, 0});
    // Vector 9's -0.0f compares equal to 0 as a float, so vectors 2, 8 and 9 form three duplicate
    // pairs.
    v[8] = v[2];             // a duplicate
    v[9] = {2.0f, -0.0f, 0}; // equal to 2 and 8 as floats
    LodModel m = newLodModel(v, {{0, 0, 1}, {1, 0, 0}, {0, 1, 0}}, {5, 6, 7});
    // Each list has one bad entry. Vertex 12 is beyond the ten vectors, normal 5 is beyond the
    // three normals, and color 99 (at vertex 2) is beyond kColors. UVs 1 and 2 are both (1,0),
    // which makes the mapping bad.
    Primitive pt = makePrimitive(9, {0, 1, 2, 12});
    pt.normals = {0, 1, 5, 0};
    pt.colors = {1, 2, 99, 3};
    pt.uvs = {{0, 0}, {1, 0}, {1, 0}, {0, 1}};
    pt.texture = 0;
    addChild(m, 0, makePrimitiveNode(NodeKind::PT, pt));
    // Side A has a single normal, 7, which is reported as normal 0 of Node #2. Its texture 4 lies
    // outside the three-entry texture table. The -1 passed here is flagged as the color at vertex
    // 0.
    Primitive a = makePrimitive(7, {3, 4, 5}, -1);
    a.normal = 7;
    a.texture = 4;
    a.uvs = {{0, 0}, {1, 0}, {0, 1}};
    // Side B has vertex 20, normal 9 and color 60, each at a different vertex. Its first two UVs
    // are equal, which makes them zeroes or bad. Textures 0 and 1 are the only ones used, so
    // texture 2 is unused.
    Primitive b = makePrimitive(13, {3, 4, 20});
    b.normals = {1, 1, 9};
    b.colors = {1, 60, 1};
    b.uvs = {{0, 0}, {0, 0}, {1, 1}};
    b.texture = 1;
    addChild(m, 0, makeLp(a, b));
    // Vertex 30 is outside the table. The front color 70 and the back color -2 both fall outside 0
    // to 49.
    addChild(m, 0, makeLitString({6, 7, 30}, 70, -2));
    addChild(m, 0, makeSlot(31));
    addChild(m, 0, makeDof(32, {{1, 1, 1}, {1, 1, 1}}));
    addChild(m, 0, makeSwitch(26, 1));
    // Only a back branch is added and the plane is all zeros. That yields both the NULL-pointer
    // finding and the NULL-normal finding.
    int split = addChild(m, 0, makeSplit({0, 0, 0, 0}));
    addBack(m, split, makeSlot(0));
    int special = addChild(m, 0, makeSpecial(3, {{0, 0, 0}}));
    addChild(m, special, makePrimitiveNode(NodeKind::PT, makePrimitive(2, {0})));
    finishModel(m);
    m.nodes[4].tag = 4;      // a Slot listed as a DOF
    // These writes come after finishModel, so the indices 4 and 10 are final. 0x123 is printed in
    // decimal as 291.
    m.nodes[10].vft = 0x123; // the Slot behind the Split: a kind nobody knows
    return m;
}

TEST(Verify, ACleanModelIsInGoodShapeEverywhere) {
    LodModel m = cleanModel();
    test::TempDir dir;
    ScriptedUi ui;
    // A clean model still prints a heading and "Appears in good shape" for each table. It leaves
    // every list empty and makes no UI call.
    VerifyResult r = checkModel(m, kColors, verifyReportPath(dir.folder()), ui);
    const std::string expected = "Scan Vector Tables\r\n"
                                 "Vector Table of Node 0:\r\n"
                                 "  Appears in good shape\r\n"
                                 "\r\n"
                                 "Scan Normal Tables\r\n"
                                 "Normal Table of Node 0:\r\n"
                                 "  Appears in good shape\r\n"
                                 "\r\n"
                                 "Scan Texture Tables\r\n"
                                 "Texture Table of Node 0:\r\n"
                                 "  Appears in good shape\r\n"
                                 "\r\n"
                                 "Scan Color References\r\n"
                                 "  Appears in good shape\r\n"
                                 "Scan Node Data\r\n"
                                 "Scan for Duplicate Vectors\r\n"
                                 "Vector Table of Node 0:\r\n"
                                 "  Appears in good shape\r\n";
    EXPECT_EQ(r.report, expected);
    EXPECT_EQ(fileText(dir / "VerifyLOD.txt"), expected);
    EXPECT_TRUE(r.reportWritten);
    for (const auto& list : r.lists)
        EXPECT_TRUE(list.empty());
    EXPECT_FALSE(r.unusedFound);
    EXPECT_FALSE(r.duplicatesFound);
    EXPECT_TRUE(ui.calls.empty());
}

TEST(Verify, EveryFindingInTheReportAndTheLists) {
    LodModel m = modelWithEveryFinding();
    test::TempDir dir;
    ScriptedUi ui;
    VerifyResult r = checkModel(m, kColors, dir / "VerifyLOD.txt", ui);
    // Used vectors of the Root are 0 to 7, so only 8 and 9 are unused. The DOF's two vectors are
    // unused because it has no children. The Special's single vector is used by the PT below it.
    const std::string expected = "Scan Vector Tables\r\n"
                                 "Vector Table of Node 0:\r\n"
                                 "  Vertex 3 of Node 1 is out of range\r\n"
                                 "  Vertex 2 of Node 2 (Side B) is out of range\r\n"
                                 "  Vertex 2 of Node 3 is out of range\r\n"
                                 "  Vector 8 unused\r\n"
                                 "  Vector 9 unused\r\n"
                                 "\r\n"
                                 "Vector Table of Node 5:\r\n"
                                 "  Vector 0 unused\r\n"
                                 "  Vector 1 unused\r\n"
                                 "\r\n"
                                 "Vector Table of Node 8:\r\n"
                                 "  Appears in good shape\r\n"
                                 "\r\n"
                                 "Scan Normal Tables\r\n"
                                 "Normal Table of Node 0:\r\n"
                                 "  Normal 2 of Node #1 is out of range\r\n"
                                 "  Normal 0 of Node #2 is out of range\r\n"
                                 "  Normal 2 of Node 2 is out of range\r\n"
                                 "  Normal 2 unused\r\n"
                                 "\r\n"
                                 "Normal Table of Node 5:\r\n"
                                 "  Appears in good shape\r\n"
                                 "\r\n"
                                 "Scan Texture Tables\r\n"
                                 "Texture Table of Node 0:\r\n"
                                 "  Texture mapping of Node 1 is zeroes or bad\r\n"
                                 "  Texture of Node 2 is out of range\r\n"
                                 "  Texture mapping of Node 2 is zeroes or bad\r\n"
                                 "  Texture 2 unused\r\n"
                                 "\r\n"
                                 "Scan Color References\r\n"
                                 "  Color at vertex 2 of Node 1 is out of range\r\n"
                                 "  Color at vertex 0 of Node 2 is out of range\r\n"
                                 "  Color at vertex 1 of Node 2 (SideB) is out of range\r\n"
                                 "  Front Color of Node 3 is out of range\r\n"
                                 "  Back Color of Node 3 is out of range\r\n"
                                 "Scan Node Data\r\n"
                                 "  Slot number within Slot 4 is out of range\r\n"
                                 "  DOF number within DOF 5 is out of range\r\n"
                                 "  Switch number within Switch 6 is out of range\r\n"
                                 "  Pointers within Split 7 have NULL values\r\n"
                                 "  Normal within Split 7 have NULL values\r\n"
                                 "  Special type within Special 8 is out of range (0-2)\r\n"
                                 "Scan for Duplicate Vectors\r\n"
                                 "Vector Table of Node 0:\r\n"
                                 "  Vector 2 is a duplicate of vector 8\r\n"
                                 "  Vector 2 is a duplicate of vector 9\r\n"
                                 "  Vector 8 is a duplicate of vector 9\r\n"
                                 "\r\n"
                                 "Vector Table of Node 5:\r\n"
                                 "  Vector 0 is a duplicate of vector 1\r\n"
                                 "\r\n"
                                 "Vector Table of Node 8:\r\n"
                                 "  Appears in good shape\r\n"
                                 " 4 - DOF Node Type 4608184 not equal Tag 4\r\n"
                                 " 10 - No Match: Node Type 291  Tag 3\r\n";
    EXPECT_EQ(r.report, expected);
    EXPECT_EQ(fileText(dir / "VerifyLOD.txt"), expected);
    // The list lines carry a code and an index: S- and C- are followed by a node index, and I- by
    // a table entry. Duplicate lines name the owning table's node instead.
    EXPECT_EQ(
        r.list(VerifyList::Vectors),
        (Lines{"S-[3] Vertex of Node #1 is out of range", "S-[2] Vertex of Node #2 (Side B) is out of range",
               "S-[2] Vertex of Node #3 is out of range", "I-[8] Vector unused", "I-[9] Vector unused",
               "I-[0] Vector unused", "I-[1] Vector unused", "Duplicate vector Tbl #0-v2-v8",
               "Duplicate vector Tbl #0-v2-v9", "Duplicate vector Tbl #0-v8-v9",
               "Duplicate vector Tbl #5-v0-v1"}));
    EXPECT_EQ(r.list(VerifyList::Normals),
              (Lines{"S-[2] Normal of Node #1 is out of range", "S-[0] Normal of Node #2 is out of range",
                     "S-[2] Normal of Node #2 is out of range", "I-[2] Unused normal"}));
    EXPECT_EQ(r.list(VerifyList::Textures),
              (Lines{"S-[1] Texture mapping is zeroes or bad", "S-[2] Texture of Node is out of range",
                     "S-[2] Texture mapping of Node 2 is zeroes or bad", "I-[2] Unused texture"}));
    EXPECT_EQ(r.list(VerifyList::Colors), (Lines{"S-[1] Color at vertex 2 of Node #1 is out of range",
                                                 "S-[2] Color at vertex 0 of Node #2 is out of range",
                                                 "S-[2] Color at vertex 1 of Node #2 (SideB) is out of range",
                                                 "S-[3] Front color of Node #3 is out of range",
                                                 "S-[3] Back color of Node #3 is out of range"}));
    EXPECT_EQ(r.list(VerifyList::Nodes),
              (Lines{"C-[4] Slot number within Slot 4 is out of range",
                     "C-[5] DOF number within Slot 5 is out of range",
                     "C-[6] Switch number within Switch 6 is out of range",
                     "S-[7] Pointers within Split 7 have NULL values",
                     "C-[7] Normal within Split 7 have NULL values",
                     "S-[8] Special type within Special 8 is out of range (0-2)",
                     "C-[4] DOF Node Type 4608184 not equal Tag 4", "C-[10] No Match: Node Type 291 Tag 3"}));
    EXPECT_TRUE(r.unusedFound);
    EXPECT_TRUE(r.duplicatesFound);
    EXPECT_TRUE(ui.calls.empty());
}

TEST(Verify, AListLineSelectsTheNodeItNames) {
    LodModel m = modelWithEveryFinding();
    struct Case {
        VerifyList list;
        const char* line;
        int node;
    };
    // verifyLineNode returns the bracketed number for S- and C- lines, and the table number for
    // duplicate lines. It returns -1 for I- lines, whose number is a table entry. It also returns
    // -1 for node 11, past the model's last node 10, and for an empty line.
    const std::vector<Case> cases = {
        {VerifyList::Vectors, "S-[3] Vertex of Node #1 is out of range", 1},
        {VerifyList::Vectors, "Duplicate vector Tbl #5-v0-v1", 5},
        {VerifyList::Vectors, "I-[8] Vector unused", -1},
        {VerifyList::Normals, "S-[0] Normal of Node #2 is out of range", 2},
        {VerifyList::Normals, "I-[2] Unused normal", -1},
        {VerifyList::Textures, "S-[2] Texture of Node is out of range", 2},
        {VerifyList::Textures, "I-[2] Unused texture", -1},
        {VerifyList::Colors, "S-[3] Front color of Node #3 is out of range", 3},
        {VerifyList::Nodes, "C-[10] No Match: Node Type 291 Tag 3", 10},
        {VerifyList::Nodes, "C-[11] Slot number within Slot 11 is out of range", -1}, // no such node
        {VerifyList::Nodes, "", -1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(verifyLineNode(m, c.list, c.line), c.node) << c.line;
}

TEST(Verify, AReportThatCannotBeWrittenIsWarnedAboutAndTheListsStillFill) {
    LodModel m = modelWithEveryFinding();
    test::TempDir dir;
    ScriptedUi ui;
    // The folder is missing, so the report cannot be saved. The check warns and still fills the
    // lists, and it does not create the folder.
    VerifyResult r = checkModel(m, kColors, dir / "no such folder" / "VerifyLOD.txt", ui);
    EXPECT_FALSE(r.reportWritten);
    EXPECT_EQ(ui.lastMessage().icon, Icon::Warning);
    EXPECT_NE(ui.lastMessage().text.find("could not be written"), std::string::npos);
    EXPECT_EQ(r.list(VerifyList::Nodes).size(), 8u);
    EXPECT_FALSE(std::filesystem::exists(dir / "no such folder"));
}

TEST(Verify, RemovingAnUnusedVectorRenumbersEveryUserOfTheTable) {
    VectorTable v;
    for (int k = 0; k < 10; ++k)
        v.push_back({float(k), 1, 2});
    LodModel m = newLodModel(v, {{0, 0, 1}, {1, 0, 0}, {0, 1, 0}});
    // Vector 3 is the only one left out of the lit string, and no other node uses it. So exactly
    // one vector is unused.
    std::vector<int32_t> all{0, 1, 2, 4, 5, 6, 7, 8, 9};
    addChild(m, 0, makePrimitiveNode(NodeKind::PT, makePrimitive(2, {7, 2, 9})));
    addChild(m, 0, makeLp(makePrimitive(2, {7, 4, 0}), makePrimitive(2, {7, 12, -1}))); // 12, -1: outside
    addChild(m, 0, makeLitString(all, 0, 0));
    Primitive shaded = makePrimitive(5, {7, 2, 9});
    shaded.normals = {0, 2, 7}; // normal 1 unused, 7 outside
    addChild(m, 0, makePrimitiveNode(NodeKind::CP, shaded));
    finishModel(m);
    ScriptedUi ui;
    // Each reference above a removed entry drops by one. Vectors 4, 7 and 9 become 3, 6 and 8.
    // Normal 1 is unused and goes, so normal 2 becomes 1 and normal 7 becomes 6.
    RemovedCounts c = deleteUnusedCommand(m, ui);
    EXPECT_EQ(c.vectors, 1);
    EXPECT_EQ(c.normals, 1);
    EXPECT_EQ(ui.lastMessage().text, "1 vectors and 1 normals have been removed.");
    EXPECT_EQ(ui.lastMessage().title, "Removed unused Vectors/Normals");
    EXPECT_TRUE(m.changed);
    EXPECT_EQ(m.nodes[0].vectors.size(), 9u);
    EXPECT_EQ(m.nodes[0].vectors[3], (Vec3{4, 1, 2}));
    EXPECT_EQ(m.nodes[1].prim.vertices, (std::vector<int32_t>{6, 2, 8}));
    EXPECT_EQ(m.nodes[2].prim.vertices, (std::vector<int32_t>{6, 3, 0}));
    // A number outside the table marks nothing and stays outside it.
    EXPECT_EQ(m.nodes[2].sideB.vertices, (std::vector<int32_t>{6, 11, -1}));
    EXPECT_EQ(m.nodes[3].litVertices, (std::vector<int32_t>{0, 1, 2, 3, 4, 5, 6, 7, 8}));
    EXPECT_EQ(m.nodes[4].prim.vertices, (std::vector<int32_t>{6, 2, 8}));
    EXPECT_EQ(m.nodes[4].prim.normals, (std::vector<int32_t>{0, 1, 6}));
    EXPECT_EQ(m.nodes[0].normals, (NormalTable{{0, 0, 1}, {0, 1, 0}}));
}

TEST(Verify, CloseVectorsCombinedBecomeDuplicatesThenReassigned) {
    LodModel m = newLodModel({{0, 0, 0}, {1, 0, 0}, {1.0005f, 0, 0}, {0, 1, 0}});
    addChild(m, 0, makePrimitiveNode(NodeKind::PT, makePrimitive(2, {0, 1, 3})));
    addChild(m, 0, makePrimitiveNode(NodeKind::PT, makePrimitive(2, {0, 2, 3, 40})));
    finishModel(m);
    // 1 and 1.0005 differ, so there is no exact duplicate yet.
    EXPECT_FALSE(verifyModel(m, kColors).duplicatesFound);
    ScriptedUi ui;
    // Vector 2 lies within 0.001 of vector 1 and is moved onto it. It now equals vector 1 exactly,
    // while every reference keeps its old index.
    EXPECT_EQ(combineCoPositionCommand(m, 0.001, ui), 1);
    EXPECT_EQ(ui.lastMessage().text, "1 vectors have been zeroed.");
    EXPECT_EQ(ui.lastMessage().title, "Vector zero process.");
    EXPECT_EQ(m.nodes[2].prim.vertices, (std::vector<int32_t>{0, 2, 3, 40})); // references untouched
    VerifyResult r = verifyModel(m, kColors);
    EXPECT_TRUE(r.duplicatesFound);
    // Reassignment points node 2's reference from vector 2 to its equal, vector 1. It skips 40,
    // which is outside the table, and removes no entry.
    EXPECT_EQ(reassignDuplicatesCommand(m, ui), 1);
    EXPECT_EQ(ui.lastMessage().text, "1 duplicate vectors have been reassigned.");
    EXPECT_EQ(ui.lastMessage().title, "Reassign Duplicate Vectors");
    EXPECT_EQ(m.nodes[2].prim.vertices, (std::vector<int32_t>{0, 1, 3, 40}));
    EXPECT_EQ(m.nodes[0].vectors.size(), 4u); // nothing removed
    // Nothing moves beyond the tolerance.
    LodModel apart = newLodModel({{0, 0, 0}, {0.0011f, 0, 0}});
    // The two vectors are 0.0011 apart, above the 0.001 tolerance, so none is moved.
    EXPECT_EQ(moveCoPositionedVectors(apart, 0.001), 0);
}

} // namespace
} // namespace ns
