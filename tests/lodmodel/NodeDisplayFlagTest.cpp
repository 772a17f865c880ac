#include "lodmodel/LodBuilder.h"
#include "lodmodel/LodParser.h"
#include "lodmodel/TreeRegen.h"
#include "support/LodFixtures.h"
#include "support/ScriptedUi.h"

#include <gtest/gtest.h>

namespace ns {
namespace {

// "Node On" lives with the node in memory only: parsed and built nodes start on, the flag follows its
// node through renumbering, and the image does not change with it.
TEST(NodeDisplayFlag, OnWhenParsedMovedByRegenerationAndNeverWritten) {
    LodModel built = test::everyKindModel();
    std::vector<uint8_t> image = test::imageOf(built);
    test::ScriptedUi ui;
    LodModel m;
    ASSERT_TRUE(parseLodImage(image, {}, ui, m));
    for (const NodeRecord& n : m.nodes)
        EXPECT_TRUE(n.nodeOn) << n.label;

    // Switch off every Slot, then hang a new Slot in front of the Root's first child: every old node
    // after it moves one place on and its flag moves with it.
    int offCount = 0;
    for (NodeRecord& n : m.nodes)
        if (n.kind() == NodeKind::Slot) {
            n.nodeOn = false;
            n.slotNumber += 100; // marks the nodes switched off
            ++offCount;
        }
    ASSERT_GT(offCount, 0);
    EXPECT_EQ(test::imageOf(m), [&] {
        LodModel on = m;
        for (NodeRecord& n : on.nodes)
            n.nodeOn = true;
        return test::imageOf(on);
    }());

    NodeRecord added = makeSlot(7);
    added.chPtr = m.nodes[0].nxPtr;
    m.nodes.push_back(added);
    m.nodes[0].nxPtr = m.nodeCount() - 1;
    EXPECT_EQ(regenerateTree(m), 0);
    EXPECT_EQ(m.nodes[1].slotNumber, 7);
    EXPECT_TRUE(m.nodes[1].nodeOn);
    int seenOff = 0;
    for (const NodeRecord& n : m.nodes) {
        bool marked = n.kind() == NodeKind::Slot && n.slotNumber >= 100;
        EXPECT_EQ(n.nodeOn, !marked) << n.label;
        seenOff += marked;
    }
    EXPECT_EQ(seenOff, offCount);
}

} // namespace
} // namespace ns
