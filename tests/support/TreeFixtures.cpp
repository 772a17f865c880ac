/*
 * Builds small trees for the tree edit tests and turns a LodModel into the compact picture text
 * they compare against. picture starts at node 0 and recurses through node and chain; chain walks
 * a container's children along chPtr links. Depth and step caps keep a looped tree from recursing
 * forever, and such a branch shows as "..." instead. expectSound runs the full set of checks an
 * edit must pass, ending in a write-then-parse round trip. Editor::onlyMessage reads the
 * ScriptedUi's calls and then clears them, so the next edit's messages start fresh.
 */
#include "support/TreeFixtures.h"

#include "lodmodel/LodBuilder.h"
#include "lodmodel/LodParser.h"
#include "support/LodFixtures.h"

#include <gtest/gtest.h>

namespace ns::test {

NodeRecord leaf(int name, std::vector<int32_t> vertices) {
    // The name goes into the colour field, which is what picture prints and what named searches
    // for.
    return makePrimitiveNode(NodeKind::PT, makePrimitive(1, std::move(vertices), name));
}

VectorTable someVectors(int n) {
    VectorTable t;
    for (int k = 0; k < n; ++k)
        t.push_back({float(k), float(2 * k), float(3 * k)});
    return t;
}

namespace {

std::string node(const LodModel& m, int i, int depth);

std::string chain(const LodModel& m, int i, int depth) {
    std::string out;
    // Follows chPtr while isLink holds. The guard allows at most nodeCount + 1 steps, so a chPtr
    // cycle cannot loop forever.
    for (int guard = 0; isLink(m, i) && guard <= m.nodeCount(); ++guard, i = m.nodes[i].chPtr)
        out += (out.empty() ? "" : " ") + node(m, i, depth + 1);
    return out;
}

std::string node(const LodModel& m, int i, int depth) {
    // A path deeper than the node count must revisit a node, so cutting it off at nodeCount + 2
    // keeps picture finite on a looped tree.
    if (depth > m.nodeCount() + 2) return "...";
    const NodeRecord& n = m.nodes[i];
    switch (n.kind()) {
    case NodeKind::Root:
        return "R(" + chain(m, n.nxPtr, depth) + ")";
    case NodeKind::SubTree:
        return "S(" + chain(m, n.nxPtr, depth) + ")";
    case NodeKind::DOF:
        return "D" + std::to_string(n.dofNumber) + "(" + chain(m, n.nxPtr, depth) + ")";
    case NodeKind::Special:
        return "Sp(" + chain(m, n.nxPtr, depth) + ")";
    case NodeKind::Split:
        return "X[" + chain(m, n.frontPtr, depth) + "|" + chain(m, n.backPtr, depth) + "]";
    case NodeKind::Switch: {
        std::string s = "W" + std::to_string(n.switchNumber) + "{";
        for (std::size_t k = 0; k < n.states.size(); ++k)
            s += (k ? "|" : "") + chain(m, n.states[k], depth);
        return s + "}";
    }
    case NodeKind::Slot:
        return "slot" + std::to_string(n.slotNumber);
    case NodeKind::LitString:
        return "L";
    case NodeKind::PT:
        return "p" + std::to_string(n.prim.color);
    case NodeKind::CP:
        return "c" + std::to_string(n.prim.color);
    case NodeKind::LP:
        return "l" + std::to_string(n.prim.color);
    default:
        return "?";
    }
}

} // namespace

std::string picture(const LodModel& model) {
    return model.empty() ? "" : node(model, 0, 0);
}

int named(const LodModel& model, int name) {
    for (int i = 0; i < model.nodeCount(); ++i)
        if (isPrimitiveNode(model.nodes[i].kind()) && model.nodes[i].prim.color == name) return i;
    return -1;
}

void expectSound(const LodModel& model, int expectedNodes) {
    EXPECT_EQ(model.nodeCount(), expectedNodes) << picture(model);
    EXPECT_TRUE(treeIsSound(model)) << picture(model);
    // The regeneration runs on a copy, so model stays as given and can be compared with the
    // result.
    LodModel again = model;
    EXPECT_EQ(regenerateTree(again), 0);
    expectSameModel(model, again);
    std::vector<uint8_t> image = imageOf(again);
    ScriptedUi ui;
    LodModel parsed;
    ParseLimits limits;
    // The limit is set high so that only malformed bytes can make the parse fail, not the size of
    // the fixture.
    limits.maxNodes = 100000;
    ASSERT_TRUE(parseLodImage(image, limits, ui, parsed));
    // gtest evaluates the streamed text only when the expectation fails, so front() is read only
    // when calls is not empty.
    EXPECT_TRUE(ui.calls.empty()) << ui.calls.front().text;
    expectSameModel(model, parsed);
}

UiCall Editor::onlyMessage() {
    auto messages = ui.messages();
    EXPECT_EQ(messages.size(), 1u);
    // With no message the count check has already failed, and a default Message call is returned
    // so callers can still read its fields. With several messages, the last one is returned.
    UiCall c = messages.empty() ? UiCall{UiCall::Kind::Message, {}, {}, Icon::None, Buttons::Ok, {}, {}, 0}
                                : messages.back();
    ui.calls.clear();
    return c;
}

} // namespace ns::test
