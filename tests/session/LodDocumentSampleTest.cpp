// The sample database opens: every LOD loads through the store with its parent, every class has its name.
#include "database/ClassTable.h"
#include "database/LodStore.h"
#include "session/Workspace.h"
#include "shell/SampleDatabase.h"
#include "shell/SampleLods.h"
#include "support/ScriptedUi.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <set>

namespace ns::test {
namespace {

TEST(LodStoreSample, ModelsAndClassesOpen) {
    TempDir dir;
    ScriptedUi ui;
    ASSERT_TRUE(makeSampleDatabase(dir.path(), ui));
    MemorySettingsStore store;
    Workspace ws(store);
    useHeaderPath(ws.settings, store, (dir / "KoreaObj.hdr").string());
    ws.settings.startFolder = dir.folder();
    ws.settings.tempLodPath = (dir / "Temp.lod").string();
    ASSERT_EQ(ws.hdr.loadFile(dir / "KoreaObj.hdr"), HdrOk);
    ws.hdr.path = dir / "KoreaObj.hdr";
    ASSERT_TRUE(loadClassTableReporting(ws.classes, ws.settings, ui));

    std::set<int> fileTypes;
    for (const ClassTableEntry& e : ws.classes.entries) {
        fileTypes.insert(e.fileType);
        // A class has a name exactly when its file type is neither 0 nor 2; the streamed name
        // makes a failure point to the offending entry.
        EXPECT_EQ(e.name.empty(), e.fileType == 0 || e.fileType == 2) << e.name;
    }
    // The set collects each distinct file type, so the sample must cover every type from 0 through
    // 6 and no other.
    EXPECT_EQ(fileTypes, (std::set<int>{0, 1, 2, 3, 4, 5, 6}));
    // CT 8, the third vehicle, fills its 15-byte name field.
    ASSERT_GT(ws.classes.count(), 8);
    EXPECT_EQ(ws.classes.entries[8].name, "M113 Carrier XL");
    EXPECT_EQ(ws.classes.entries[8].name.size(), 15u);

    // LOD 0 gets no parent of its own: the search only runs for other numbers.
    struct Expect {
        int lod, parent, dofs, switches;
    };
    // Each case gives the LOD number, the parent the load should find (-1 for none), and the DOF
    // and switch counts it should report; for example LOD 3 finds parent 4 with no DOF and one
    // switch.
    for (Expect e : {Expect{0, -1, 0, 0}, Expect{1, 2, 0, 0}, Expect{2, 3, 1, 0}, Expect{3, 4, 0, 1}}) {
        SCOPED_TRACE(e.lod);
        ASSERT_TRUE(loadLodByNumber(ws, e.lod, -1, ui));
        EXPECT_EQ(ws.doc.currentParent, e.parent);
        EXPECT_EQ(ws.numbering.dofCount, e.dofs);
        EXPECT_EQ(ws.numbering.switchCount, e.switches);
        // Mark 0 is set exactly when the count is 1, so a single DOF or switch is numbered 0.
        EXPECT_EQ(ws.numbering.dofMarks[0], e.dofs == 1);
        EXPECT_EQ(ws.numbering.switchMarks[0], e.switches == 1);
    }
    // parentClass and the node list come from the last load in the loop, LOD 3, which holds at
    // least one Slot node.
    EXPECT_EQ(ws.doc.parentClass, "Sample Battalion");
    bool slot = false;
    for (const NodeRecord& n : ws.doc.model.nodes)
        slot |= n.kind() == NodeKind::Slot;
    EXPECT_TRUE(slot);

    LodCheckReport report;
    // Check mode only reports: the sample needs no compacting, and the one message the ui received
    // is that report.
    ASSERT_TRUE(checkKoreaObjLod(ws, ui, LodCheckMode::Check, &report));
    EXPECT_FALSE(report.needsCompacting());
    EXPECT_TRUE(ui.messages().size() == 1u) << ui.lastMessage().text;
}

} // namespace
} // namespace ns::test
