#include "lodmodel/LodBuilder.h"
#include "lodmodel/LodParser.h"
#include "lodmodel/LodWriter.h"
#include "lodmodel/TreeRegen.h"
#include "support/LodFixtures.h"
#include "support/ScriptedUi.h"

#include <gtest/gtest.h>
#include <set>
#include <tuple>

namespace ns {
namespace {

using test::ScriptedUi;

LodModel parsed(const std::vector<uint8_t>& image, ScriptedUi& ui) {
    LodModel m;
    EXPECT_TRUE(parseLodImage(image, {}, ui, m));
    return m;
}

TEST(LodRoundTrip, ModelWithEveryKindAndTypeSurvivesWriteAndParse) {
    LodModel built = test::everyKindModel();
    std::set<NodeKind> kinds;
    std::set<int> types;
    for (const auto& n : built.nodes) {
        kinds.insert(n.kind());
        if (isPrimitiveNode(n.kind())) types.insert(n.prim.pType);
    }
    ASSERT_EQ(kinds.size(), 11u);
    ASSERT_EQ(types.size(), std::size_t(kPrimTypeCount));

    std::vector<uint8_t> image = test::imageOf(built);
    ScriptedUi ui;
    LodModel back = parsed(image, ui);
    EXPECT_TRUE(ui.calls.empty());
    test::expectSameModel(built, back);
    // And once more: the second image is the first, byte for byte.
    EXPECT_EQ(test::imageOf(back), image);
}

TEST(LodRoundTrip, OwnersAndLabelsFollowTheWalkContext) {
    LodModel m = test::everyKindModel();
    auto find = [&](const std::string& suffix) {
        for (const auto& n : m.nodes)
            if (n.label.size() >= suffix.size() &&
                n.label.compare(n.label.size() - suffix.size(), suffix.size(), suffix) == 0)
                return &n - m.nodes.data();
        return std::ptrdiff_t(-1);
    };
    for (int i = 0; i < m.nodeCount(); ++i) {
        const NodeRecord& n = m.nodes[i];
        if (n.kind() == NodeKind::Special) {
            // Below the Special: both owners are the Special; the Special keeps the Root's normals.
            EXPECT_EQ(n.tableOwner, i);
            EXPECT_EQ(n.normalOwner, 0);
            const NodeRecord& child = m.nodes[n.nxPtr];
            EXPECT_EQ(child.kind(), NodeKind::PT);
            EXPECT_EQ(child.tableOwner, i);
            EXPECT_EQ(child.normalOwner, i);
        }
        if (n.kind() == NodeKind::DOF && n.dofNumber == 3) {
            EXPECT_EQ(n.label, std::to_string(i) + ".DOF");
            const NodeRecord& innerDof = m.nodes[n.nxPtr];
            EXPECT_EQ(innerDof.label, std::to_string(n.nxPtr) + ".DOF-d3");
            // Below a DOF numbered 99 the suffix is left out.
            EXPECT_EQ(m.nodes[innerDof.nxPtr].label, std::to_string(innerDof.nxPtr) + ".PT");
            EXPECT_EQ(m.nodes[innerDof.nxPtr].tableOwner, n.nxPtr);
        }
    }
    // Four states: state 1 shows as 2, state 3 as 0; nodes nested in state 3 keep its suffix.
    EXPECT_EQ(m.switchStates[4], 4);
    EXPECT_GE(find(".PT-s4.2"), 0);
    EXPECT_GE(find(".CP-s4.2"), 0);
    EXPECT_GE(find(".Slot-s4.0"), 0);
    EXPECT_GE(find(".Split-s4.0"), 0);
    EXPECT_GE(find(".Slot-d3"), 0);
}

TEST(LodRoundTrip, EmptySwitchStatesAndOneBranchSplitsKeepTheirShape) {
    LodModel m = test::everyKindModel();
    ScriptedUi ui;
    LodModel back = parsed(test::imageOf(m), ui);
    for (const auto& n : back.nodes) {
        if (n.kind() == NodeKind::Switch) {
            ASSERT_EQ(n.states.size(), 4u);
            EXPECT_EQ(n.states[0], -1);
            EXPECT_GT(n.states[1], 0);
            EXPECT_EQ(n.states[2], -1);
            EXPECT_GT(n.states[3], 0);
        }
        if (n.kind() == NodeKind::Split && n.plane[3] == -3) {
            EXPECT_EQ(n.frontPtr, -1);
            EXPECT_GT(n.backPtr, 0);
        }
    }
}

TEST(LodRoundTrip, HandLaidImageIsWrittenBackByteForByte) {
    // Root -> A (LitString) -> B (PT, pType 2); laid out Root, B, A, then the Root's tables.
    test::Words w;
    w.ints({3, 2, 11, 7});
    // Root at 0
    w.u(0x465168).ints({-1, 164, 2, 0, -1, 188, 1, 104, 200, 1, 5});
    // B at 48: PT with its primitive at 60, vertex table at 92
    w.u(0x4650d8).ints({-1, 60, 2, 3, 92}).floats({0, 0, 1, 2.5f}).ints({7}).ints({0, 1, 1});
    // A at 104: LitString, string header at 140, vertices at 156
    w.u(0x4650e8).ints({48, 140}).floats({0, 1, 0, 1.5f}).ints({3, 4, 1, 2, 156, 9}).ints({0, 1});
    // Root tables at 164: two vectors, one normal, one texture number
    w.floats({1, 2, 3, 4, 5, 6}).floats({0, 0, 1}).ints({42});
    ASSERT_EQ(w.size(), 16u + 204u);

    ScriptedUi ui;
    LodModel m = parsed(w.bytes, ui);
    ASSERT_EQ(m.nodeCount(), 3);
    EXPECT_EQ(m.nodes[1].kind(), NodeKind::LitString);
    EXPECT_EQ(m.nodes[1].chPtr, 2);
    EXPECT_EQ(m.nodes[0].textures, std::vector<int32_t>{42});
    EXPECT_EQ(test::imageOf(m), w.bytes);
}

TEST(LodRoundTrip, DofsInsideDofsAndLongChainsKeepTheirNesting) {
    LodModel m = newLodModel({{1, 1, 1}});
    int parent = 0;
    for (int depth = 0; depth < 50; ++depth)
        parent = addChild(m, parent, makeDof(depth, {{float(depth), 0, 0}}));
    addChild(m, parent, makePrimitiveNode(NodeKind::PT, makePrimitive(0, {0})));
    finishModel(m);
    ScriptedUi ui;
    LodModel back = parsed(test::imageOf(m), ui);
    test::expectSameModel(m, back);
    EXPECT_EQ(back.nodes.back().label, "51.PT-d49");
    EXPECT_EQ(back.nodes.back().tableOwner, 50);
}

// The parser numbers, labels and owns nodes as it reads them; the tree regeneration over the parsed model
// must find nothing to change.
TEST(LodRoundTrip, ParseNumbersLabelsAndOwnsLikeTheTreeRegeneration) {
    // A switch nested in a state of a switch with the same number: labels below it count its states.
    LodModel nested = newLodModel({{1, 1, 1}});
    int outer = addChild(nested, 0, makeSwitch(4, 2));
    int dof = addToState(nested, outer, 1, makeDof(7, {{2, 2, 2}}));
    int inner = addChild(nested, dof, makeSwitch(4, 3));
    addToState(nested, inner, 0, makePrimitiveNode(NodeKind::PT, makePrimitive(0, {0})));
    addToState(nested, outer, 0, makeSpecial(2, {{3, 3, 3}}));
    addSibling(nested, outer, makeSlot(1));
    finishModel(nested);

    for (LodModel model : {test::everyKindModel(), nested}) {
        ScriptedUi ui;
        LodModel read = parsed(test::imageOf(model), ui);
        LodModel again = read;
        ASSERT_EQ(regenerateTree(again), 0);
        ASSERT_EQ(read.nodeCount(), again.nodeCount());
        EXPECT_EQ(read.switchStates, again.switchStates);
        for (int i = 0; i < read.nodeCount(); ++i) {
            const NodeRecord& a = read.nodes[i];
            const NodeRecord& b = again.nodes[i];
            EXPECT_EQ(a.label, b.label) << i;
            EXPECT_EQ(a.tableOwner, b.tableOwner) << a.label;
            EXPECT_EQ(a.normalOwner, b.normalOwner) << a.label;
            EXPECT_EQ(std::tie(a.chPtr, a.nxPtr, a.frontPtr, a.backPtr, a.states),
                      std::tie(b.chPtr, b.nxPtr, b.frontPtr, b.backPtr, b.states))
                << a.label;
        }
    }
}

} // namespace
} // namespace ns
