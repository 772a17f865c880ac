/*
 * Builds LOD models and raw image words for the LOD tests. filledPrimitive fills a primitive from
 * a seed, then zeroes whatever its pType's layout does not carry, so a model can be written and
 * read back and compare equal. everyKindModel and chainModel assemble trees with the builder's
 * addChild, addSibling, addToState, addFront and addBack, then call finishModel. imageOf runs
 * generatePointers before writeImage on a ScriptedUi and expects no messages. expectSameModel
 * compares two models node by node, and Words, wordAt and setWord read and write little-endian
 * 32-bit words.
 */
#include "support/LodFixtures.h"

#include "lodmodel/LodBuilder.h"
#include "lodmodel/LodWriter.h"
#include "support/ScriptedUi.h"

#include <cstring>
#include <gtest/gtest.h>

namespace ns::test {

// Example: seed 3, nVert 3, vectors 8 gives vertices 3, 4, 5 and colour 21 (3 × 7 % 100); seed 2
// gives plane 2.25, 2.5, 2.75, 3.
Primitive filledPrimitive(int32_t pType, int32_t nVert, int seed, int vectors, int normals) {
    std::vector<int32_t> verts;
    for (int k = 0; k < nVert; ++k)
        verts.push_back((seed + k) % vectors);
    Primitive p = makePrimitive(pType, verts, (seed * 7) % 100);
    for (int k = 0; k < 4; ++k)
        p.plane[k] = float(seed) + 0.25f * float(k + 1);
    p.normal = seed % normals;
    p.texture = seed % 3;
    for (std::size_t k = 0; k < p.colors.size(); ++k)
        p.colors[k] = int32_t((seed + 3 * k) % 100);
    for (std::size_t k = 0; k < p.normals.size(); ++k)
        p.normals[k] = int32_t((seed + k) % normals);
    for (std::size_t k = 0; k < p.uvs.size(); ++k)
        p.uvs[k] = {0.5f * float(seed) + float(k), -0.125f * float(k + 1)};
    // A type with one colour keeps the colour; per-vertex types carry it only in their table.
    if (!p.colors.empty()) p.color = 0;
    // Fields the layout lacks are cleared so a round trip, which cannot carry them, still compares
    // equal.
    if (primLayout(pType).normal != PerVertex::One) p.normal = 0;
    if (!primLayout(pType).textured) p.texture = 0;
    if (!primLayout(pType).plane) p.plane = {};
    return p;
}

namespace {
// Example: vectors(2, 1) gives {1, -1, -1} and {2, -1.5, 1}.
VectorTable vectors(int n, float base) {
    VectorTable t;
    for (int k = 0; k < n; ++k)
        t.push_back({base + float(k), -base - 0.5f * float(k), 2.0f * float(k) - base});
    return t;
}
} // namespace

LodModel everyKindModel() {
    LodModel m = newLodModel(vectors(8, 1), vectors(4, 0.5f), {11, 12, 13}, 4);
    m.nodes[0].wordA = 77;
    m.nodes[0].wordB = -5;
    int sub = addChild(m, 0, makeSubTree(vectors(8, 3), vectors(4, 0.25f)));
    int pType = 0;
    // Every pType as a PT below the SubTree, one sibling chain.
    for (; pType < kPrimTypeCount; ++pType)
        addChild(m, sub, makePrimitiveNode(NodeKind::PT, filledPrimitive(pType, 1 + pType % 4, pType + 1)));
    addChild(m, sub, makePrimitiveNode(NodeKind::CP, filledPrimitive(9, 4, 40)));
    addChild(m, sub, makeLp(filledPrimitive(5, 3, 41), filledPrimitive(26, 2, 42)));

    NodeRecord outer = makeDof(3, vectors(8, 5), vectors(4, 1), {1, 2, 3});
    outer.axisI = {0, 1, 0};
    outer.wordA = 9;
    int dof = addChild(m, 0, outer);
    int inner = addChild(m, dof, makeDof(99, vectors(8, 6), {}, {4, 5, 6}));
    addChild(m, inner, makePrimitiveNode(NodeKind::PT, filledPrimitive(3, 3, 43)));
    addChild(m, dof, makeSlot(2, {7, 8, 9}));

    int sw = addChild(m, 0, makeSwitch(4, 4));
    addToState(m, sw, 1, makePrimitiveNode(NodeKind::PT, filledPrimitive(2, 3, 44)));
    addToState(m, sw, 1, makePrimitiveNode(NodeKind::CP, filledPrimitive(0, 1, 45)));
    addToState(m, sw, 3, makeSlot(5, {1, 1, 1}));
    // Only a back branch.
    int split = addToState(m, sw, 3, makeSplit({0.5f, 0.25f, 1, -3}));
    addBack(m, split, makePrimitiveNode(NodeKind::PT, filledPrimitive(14, 3, 46)));
    int split2 = addChild(m, 0, makeSplit({1, 0, 0, 2}));
    addFront(m, split2, makePrimitiveNode(NodeKind::PT, filledPrimitive(6, 3, 47)));

    NodeRecord special = makeSpecial(6, vectors(5, 9));
    int sp = addChild(m, 0, special);
    // The last argument keeps vertex numbers below 5, the size of the Special's vector table.
    addChild(m, sp, makePrimitiveNode(NodeKind::PT, filledPrimitive(7, 3, 48, 5)));
    addChild(m, sp, makeLitString({0, 4, 2}, 17, 1500, 2));
    NodeRecord lit = makeLitString({1, 2}, 3, 4, 1);
    lit.litNormal = {0, 0, 1};
    lit.scale = 2.5f;
    lit.wordC = 123;
    addChild(m, 0, lit);
    // An empty SubTree: no tables at all.
    addChild(m, 0, makeSubTree());
    finishModel(m);
    return m;
}

// The first PT is a child of node 0 and each later one a sibling of the one before; length 0
// leaves only the root.
LodModel chainModel(int length) {
    LodModel m = newLodModel(vectors(3, 1));
    int prev = -1;
    for (int k = 0; k < length; ++k) {
        NodeRecord pt = makePrimitiveNode(NodeKind::PT, makePrimitive(1, {0, 1, 2}, 1));
        prev = prev < 0 ? addChild(m, 0, pt) : addSibling(m, prev, pt);
    }
    finishModel(m);
    return m;
}

// The streamed message is built only when the expectation fails, so front() is reached only when
// calls is non-empty. These are EXPECTs, so the bytes are still returned after a failure.
std::vector<uint8_t> imageOf(LodModel& model) {
    ScriptedUi ui;
    std::vector<uint8_t> bytes;
    EXPECT_TRUE(generatePointers(model, ui));
    EXPECT_TRUE(writeImage(model, ui, bytes));
    EXPECT_TRUE(ui.calls.empty()) << ui.calls.front().text;
    return bytes;
}

namespace {
void expectSamePrimitive(const Primitive& a, const Primitive& b, int node) {
    SCOPED_TRACE(testing::Message() << "primitive of node " << node);
    EXPECT_EQ(a.pType, b.pType);
    EXPECT_EQ(a.nVert, b.nVert);
    EXPECT_EQ(a.plane, b.plane);
    EXPECT_EQ(a.color, b.color);
    EXPECT_EQ(a.normal, b.normal);
    EXPECT_EQ(a.texture, b.texture);
    EXPECT_EQ(a.colors, b.colors);
    EXPECT_EQ(a.normals, b.normals);
    EXPECT_EQ(a.uvs, b.uvs);
    EXPECT_EQ(a.vertices, b.vertices);
}
} // namespace

void expectSameModel(const LodModel& e, const LodModel& a, bool withLabels) {
    // ASSERT returns on a count mismatch, so the loop never indexes past the shorter model.
    ASSERT_EQ(e.nodeCount(), a.nodeCount());
    // Without labels, switch states, node labels and table and normal owners are skipped.
    if (withLabels) {
        EXPECT_EQ(e.switchStates, a.switchStates);
    }
    for (int i = 0; i < e.nodeCount(); ++i) {
        SCOPED_TRACE(testing::Message() << "node " << i);
        const NodeRecord& x = e.nodes[i];
        const NodeRecord& y = a.nodes[i];
        EXPECT_EQ(x.vft, y.vft);
        EXPECT_EQ(x.tag, y.tag);
        if (withLabels) {
            EXPECT_EQ(x.label, y.label);
            EXPECT_EQ(x.tableOwner, y.tableOwner);
            EXPECT_EQ(x.normalOwner, y.normalOwner);
        }
        EXPECT_EQ(x.chPtr, y.chPtr);
        EXPECT_EQ(x.nxPtr, y.nxPtr);
        EXPECT_EQ(x.frontPtr, y.frontPtr);
        EXPECT_EQ(x.backPtr, y.backPtr);
        EXPECT_EQ(x.states, y.states);
        EXPECT_EQ(x.vectors, y.vectors);
        EXPECT_EQ(x.normals, y.normals);
        EXPECT_EQ(x.wordA, y.wordA);
        EXPECT_EQ(x.wordB, y.wordB);
        EXPECT_EQ(x.textures, y.textures);
        EXPECT_EQ(x.script, y.script);
        EXPECT_EQ(x.dofNumber, y.dofNumber);
        EXPECT_EQ(x.axisI, y.axisI);
        EXPECT_EQ(x.axisJ, y.axisJ);
        EXPECT_EQ(x.axisK, y.axisK);
        EXPECT_EQ(x.translation, y.translation);
        EXPECT_EQ(x.location, y.location);
        EXPECT_EQ(x.slotNumber, y.slotNumber);
        EXPECT_EQ(x.switchNumber, y.switchNumber);
        EXPECT_EQ(x.plane, y.plane);
        EXPECT_EQ(x.specialType, y.specialType);
        EXPECT_EQ(x.litNormal, y.litNormal);
        EXPECT_EQ(x.scale, y.scale);
        EXPECT_EQ(x.frontColor, y.frontColor);
        EXPECT_EQ(x.backColor, y.backColor);
        EXPECT_EQ(x.stringType, y.stringType);
        EXPECT_EQ(x.wordC, y.wordC);
        EXPECT_EQ(x.litVertices, y.litVertices);
        if (isPrimitiveNode(x.kind())) expectSamePrimitive(x.prim, y.prim, i);
        // An LP's second side is compared as well.
        if (x.kind() == NodeKind::LP) expectSamePrimitive(x.sideB, y.sideB, i);
    }
}

// Appends the word low byte first: 0x01020304 becomes 04 03 02 01.
Words& Words::i(int32_t v) {
    for (int k = 0; k < 4; ++k)
        bytes.push_back(uint8_t(uint32_t(v) >> (8 * k)));
    return *this;
}

// Writes the float's bit pattern, not a converted value.
Words& Words::f(float v) {
    int32_t bits;
    std::memcpy(&bits, &v, 4);
    return i(bits);
}

Words& Words::ints(std::initializer_list<int32_t> values) {
    for (int32_t v : values)
        i(v);
    return *this;
}

Words& Words::floats(std::initializer_list<float> values) {
    for (float v : values)
        f(v);
    return *this;
}

// Overwrites four bytes already written; the offset must lie inside bytes.
void Words::patch(std::size_t byteOffset, int32_t v) {
    setWord(bytes, byteOffset, v);
}

// at() throws std::out_of_range when the word runs past the image.
int32_t wordAt(const std::vector<uint8_t>& image, std::size_t at) {
    uint32_t v = 0;
    for (int k = 0; k < 4; ++k)
        v |= uint32_t(image.at(at + k)) << (8 * k);
    return int32_t(v);
}

void setWord(std::vector<uint8_t>& image, std::size_t at, int32_t v) {
    for (int k = 0; k < 4; ++k)
        image.at(at + k) = uint8_t(uint32_t(v) >> (8 * k));
}

// The first word counts the words before the node area, not counting itself: a first word of 5
// gives byte offset 24.
std::size_t nodeAreaStart(const std::vector<uint8_t>& image) {
    return 4 * (std::size_t(wordAt(image, 0)) + 1);
}

} // namespace ns::test
