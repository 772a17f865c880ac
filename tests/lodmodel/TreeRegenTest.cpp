/*
 * Exercises regenerateTree, which walks an LodModel from the Root and rebuilds its node table in
 * reading order. It rewrites every link, table owner and label to the new indices, drops nodes
 * that no walk reaches, and returns how many were dropped. RecordingTree captures the observer
 * calls as strings, so each test can check both the rebuilt table and the order of notifications.
 */
#include "lodmodel/TreeRegen.h"
#include "lodmodel/LodBuilder.h"

#include <gtest/gtest.h>

namespace ns {
namespace {

// Records one string per observer call. nodeAdded becomes "index<parent label", so the Root, which
// has no parent, shows as "0<-1 0.Root".
struct RecordingTree : TreeObserver {
    std::vector<std::string> events;
    void treeCleared() override { events.push_back("clear"); }
    void nodeAdded(int index, int parent, const std::string& label) override {
        events.push_back(std::to_string(index) + "<" + std::to_string(parent) + " " + label);
    }
    void treeFilled(int count) override { events.push_back("filled " + std::to_string(count)); }
};

NodeRecord pt() {
    return makePrimitiveNode(NodeKind::PT, makePrimitive(0, {0}));
}

TEST(TreeRegen, AppendedNodesMoveIntoReadingOrderWithLinksOwnersAndLabelsRenumbered) {
    LodModel m = newLodModel({{0, 0, 0}});
    int dof = addChild(m, 0, makeDof(7, {{1, 1, 1}}));
    int sw = addChild(m, 0, makeSwitch(2, 2));
    int a = addChild(m, dof, pt());
    addToState(m, sw, 0, pt());
    addToState(m, sw, 1, makeSlot(1));
    addSibling(m, a, makeSpecial(3, {{2, 2, 2}}));
    // Table order before: 0 Root, 1 DOF, 2 Switch, 3 PT, 4 PT, 5 Slot, 6 Special.
    RecordingTree tree;
    EXPECT_EQ(regenerateTree(m, &tree), 0);
    std::vector<std::string> labels;
    for (const auto& n : m.nodes)
        labels.push_back(n.label);
    // Reading order: Root, DOF, its sibling Switch, the Switch's states, then the DOF's children.
    EXPECT_EQ(labels, (std::vector<std::string>{"0.Root", "1.DOF", "2.Switch", "3.PT-s2.1", "4.Slot-s2.0",
                                                "5.PT-d7", "6.Special-d7"}));
    // In these models chPtr chains siblings and nxPtr leads to the first child. So the DOF at 1
    // points sideways to the Switch at 2 and down to its children, which now start at 5.
    EXPECT_EQ(m.nodes[1].nxPtr, 5);
    EXPECT_EQ(m.nodes[1].chPtr, 2);
    EXPECT_EQ(m.nodes[2].states, (std::vector<int>{3, 4}));
    EXPECT_EQ(m.nodes[5].chPtr, 6);
    // A PT under the DOF uses the DOF's vector table. The Special has a table of its own but takes
    // its normals from the DOF. The PT in a Switch state falls back to the Root's table at 0.
    EXPECT_EQ(m.nodes[5].tableOwner, 1);
    EXPECT_EQ(m.nodes[6].tableOwner, 6);
    EXPECT_EQ(m.nodes[6].normalOwner, 1);
    EXPECT_EQ(m.nodes[3].tableOwner, 0);
    EXPECT_EQ(m.switchStates[2], 2);
    EXPECT_EQ(tree.events,
              (std::vector<std::string>{"clear", "0<-1 0.Root", "1<0 1.DOF", "2<0 2.Switch", "3<2 3.PT-s2.1",
                                        "4<2 4.Slot-s2.0", "5<1 5.PT-d7", "6<1 6.Special-d7", "filled 7"}));
}

TEST(TreeRegen, UnreachableNodesAreDroppedAndLinksToThemCleared) {
    LodModel m = newLodModel();
    int a = addChild(m, 0, pt());
    int b = addSibling(m, a, pt());
    addSibling(m, b, pt());
    m.nodes.push_back(makeSlot(4)); // reached by nothing
    m.nodes[a].chPtr = -1;          // cuts b and c off
    m.nodes[a].frontPtr = 99;       // out of range
    // Three nodes are dropped: b and c, once a's chPtr is cut, and the Slot that nothing ever
    // linked to.
    EXPECT_EQ(regenerateTree(m), 3);
    ASSERT_EQ(m.nodeCount(), 2);
    EXPECT_EQ(m.nodes[1].chPtr, -1);
    EXPECT_EQ(m.nodes[1].frontPtr, -1);
}

TEST(TreeRegen, SwitchStatesCountFromTheLastAndUnknownSwitchNumbersShowTheStateIndex) {
    LodModel m = newLodModel();
    int big = addChild(m, 0, makeSwitch(40, 3));
    addToState(m, big, 0, pt());
    int sw = addSibling(m, big, makeSwitch(24, 4));
    addToState(m, sw, 0, pt());
    int hidden = addSibling(m, sw, makeSwitch(99, 1));
    addToState(m, hidden, 0, pt());
    finishModel(m);
    std::vector<std::string> labels;
    for (const auto& n : m.nodes)
        labels.push_back(n.label);
    // Switch 24 has 4 states, and its state 0 is labelled from the last as .3. Switch 40 is not
    // one the labels know, so its state 0 keeps the raw .0. Switch 99 adds no suffix at all, so
    // its PT is plain "4.PT".
    EXPECT_EQ(labels, (std::vector<std::string>{"0.Root", "1.Switch", "2.Switch", "3.Switch", "4.PT",
                                                "5.PT-s24.3", "6.PT-s40.0"}));
    EXPECT_EQ(m.switchStates[24], 4);
}

TEST(TreeRegen, NodesReachedTwiceKeepTheirFirstPlace) {
    LodModel m = newLodModel();
    int a = addChild(m, 0, pt());
    int split = addSibling(m, a, makeSplit());
    m.nodes[split].frontPtr = a; // a second way to a
    EXPECT_EQ(regenerateTree(m), 0);
    EXPECT_EQ(m.nodeCount(), 3);
    // The PT stays at index 1, where the sibling walk first put it, and the Split's frontPtr is
    // renumbered to point there.
    EXPECT_EQ(m.nodes[2].frontPtr, 1);
}

} // namespace
} // namespace ns
