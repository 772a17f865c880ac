/*
 * Runs the slot export, slot import and node-tree output commands on the LOD chosen with
 * SelectModel. Each step builds its input with the model helpers and checks the message or file
 * the command leaves.
 */
#include "EditorFixture.h"

#include "lodmodel/LodBuilder.h"
#include "lodmodel/SlotFile.h"
#include "session/Workspace.h"
#include "shell/MenuTable.h"

#include <gtest/gtest.h>

using namespace ns;
using namespace ns::test;

TEST(SideFilesMenu, SlotsAndTheNodeTreeRunOnTheLoadedModel) {
    EditorFixture f;
    f.window->start(f.header());
    f.ui.lodNumbers.push_back(1);
    f.window->command(cmd::SelectModel);
    LodModel& model = f.db.ws.doc.model;
    ASSERT_FALSE(model.empty());
    for (int id : {cmd::ExportSlots, cmd::ImportSlots, cmd::OutputNodeTree})
        EXPECT_TRUE(commandBuilt(id)) << id;

    f.window->command(cmd::ExportSlots);
    EXPECT_EQ(f.ui.lastMessage().text, "There are no Slots in this model to export.");

    f.window->command(cmd::OutputNodeTree);
    const auto tree = std::filesystem::path(f.db.ws.settings.startFolder) / "OutputTree.txt";
    EXPECT_EQ(f.ui.lastMessage().text, "NodeTree located in " + tree.string());
    // Only the byte count is compared: the header line plus one row for node 0, whose label is
    // taken from the model.
    EXPECT_EQ(readBytes(tree).size(),
              std::string("Node,Name,Type,Offset,Vectors,Normals,Pointer\r\n").size() +
                  std::string("0, " + model.nodes[0].label + ", 2, 0, 0, 0, 0\r\n").size());

    // A slot file whose only record matches nothing still marks the LOD changed.
    addChild(model, 0, makeSlot(4));
    finishModel(model);
    // Cleared so that a changed flag afterwards can only come from the import.
    f.db.ws.doc.model.changed = false;
    const auto slt = f.db.root / "other.slt";
    LodModel other = newLodModel();
    addChild(other, 0, makeSlot(9, {1, 2, 3}));
    finishModel(other);
    writeBytes(slt, slotBytes(other));
    f.ui.file(slt.string());
    f.window->command(cmd::ImportSlots);
    EXPECT_TRUE(f.db.ws.doc.model.changed);
    // Node 1, the added slot 4, keeps its zero location because the file's slot 9 does not match
    // it.
    EXPECT_EQ(model.nodes[1].location, (Vec3{}));
    f.ui.expectAllUsed();
}
