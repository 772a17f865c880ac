/*
 * Tests how a node's links are listed, rewritten and walked. forEachLink reports the link fields
 * that belong to a node's kind, sibling link first, and links() turns them into text.
 * translateLinks rewrites the fields. ReadingOrderWalk hands out nodes one at a time, and follow
 * queues the links its callback accepts.
 */
#include "lodmodel/LodWalk.h"
#include "lodmodel/LodBuilder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace ns {
namespace {

std::string links(const NodeRecord& n) {
    std::string out;
    forEachLink(n, [&](int link, LinkRole role, int state) {
        // Indexed by the LinkRole value, so this order must match the enum's.
        const char* names[] = {"ch", "nx", "front", "back", "s"};
        out += std::string(names[int(role)]) + (role == LinkRole::State ? std::to_string(state) : "") + "=" +
               std::to_string(link) + " ";
    });
    return out;
}

TEST(LodWalk, EachKindGivesItsLinksSiblingFirstThenChildrenInOrder) {
    NodeRecord dof = makeDof(1);
    dof.chPtr = 4, dof.nxPtr = 5;
    NodeRecord split = makeSplit();
    // The nxPtr of 99 is absent from the output because a Split reports ch, front and back only.
    split.chPtr = 6, split.frontPtr = 7, split.backPtr = 8, split.nxPtr = 99; // a Split has no nxPtr
    NodeRecord sw = makeSwitch(2, 3);
    // Empty states, -1, are still reported, as are the unset ch and nx of the Special.
    sw.states = {9, -1, 10};
    NodeRecord pt = makePrimitiveNode(NodeKind::PT, makePrimitive(0, {0}));
    pt.chPtr = 11, pt.nxPtr = 12; // nor has a PT
    EXPECT_EQ(links(dof), "ch=4 nx=5 ");
    EXPECT_EQ(links(makeSpecial(0)), "ch=-1 nx=-1 ");
    EXPECT_EQ(links(split), "ch=6 front=7 back=8 ");
    EXPECT_EQ(links(sw), "ch=-1 s0=9 s1=-1 s2=10 ");
    EXPECT_EQ(links(pt), "ch=11 ");
}

TEST(LodWalk, TranslationReachesEveryLinkField) {
    NodeRecord n = makeSwitch(0, 2);
    n.chPtr = 1, n.nxPtr = 2, n.frontPtr = 3, n.backPtr = 4, n.states = {5, -1};
    // Unlike forEachLink, translation also rewrites the Switch's nxPtr, frontPtr and backPtr, and
    // passes -1 through the callback.
    translateLinks(n, [](int link) { return link < 0 ? -7 : link * 10; });
    EXPECT_EQ(n.chPtr, 10);
    EXPECT_EQ(n.nxPtr, 20);
    EXPECT_EQ(n.frontPtr, 30);
    EXPECT_EQ(n.backPtr, 40);
    EXPECT_EQ(n.states, (std::vector<int>{50, -7}));
}

TEST(LodWalk, WalkVisitsTheSiblingChainThenEachChildWithItsSubTree) {
    // Root -> A (children A1, A2) -> sibling B (Split: front F, back K).
    LodModel m = newLodModel();
    int a = addChild(m, 0, makeSubTree());
    int b = addSibling(m, a, makeSplit());
    addChild(m, a, makePrimitiveNode(NodeKind::PT, makePrimitive(0, {0})));
    addChild(m, a, makePrimitiveNode(NodeKind::CP, makePrimitive(0, {0})));
    addFront(m, b, makeSlot(1));
    addBack(m, b, makeSlot(2));
    std::vector<int> order;
    ReadingOrderWalk<int> walk(0);
    int node = 0;
    while (walk.next(node)) {
        order.push_back(node);
        walk.follow(m.nodes[node], [&](int link, LinkRole, int, int& pending) {
            // The callback stores the link as the next node to visit and returns whether it names
            // a node of m.
            pending = link;
            return isLink(m, link);
        });
    }
    // Table order: 0 Root, 1 A, 2 B, 3 A1, 4 A2, 5 F, 6 K.
    EXPECT_EQ(order, (std::vector<int>{0, 1, 2, 5, 6, 3, 4}));
    // The regeneration walks the same way, so the model comes out numbered in that order.
    finishModel(m);
    std::vector<std::string> kinds;
    for (const NodeRecord& n : m.nodes)
        kinds.push_back(kindName(n.kind()));
    // finishModel renumbers the nodes in walk order: Root, A, B, F, K, A1, A2.
    EXPECT_EQ(kinds, (std::vector<std::string>{"Root", "SubTree", "Split", "Slot", "Slot", "PT", "CP"}));
}

} // namespace
} // namespace ns
