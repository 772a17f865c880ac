// The node dialogs through the editing window: the dispatch opens the dialog of the node's kind, a type
// change reopens the node in its new dialog, and "Sel Nodes => DOF" leads to the DOF editor.
#include "EditorFixture.h"

#include "lodediting/ui/NodeDialogsUi.h"
#include "lodediting/ui/NodeTreeView.h"
#include "lodediting/ui/NodesmithDialog.h"
#include "shell/SampleDatabase.h"

#include <QCheckBox>
#include <QComboBox>
#include <QPushButton>

#include <gtest/gtest.h>

using namespace ns;
using namespace ns::test;

namespace {

struct Window {
    TempDir dir;
    MemorySettingsStore store;
    Workspace ws{store};
    ScriptedUi ui;
    std::vector<std::string> dialogs;
    std::function<int(QDialog&)> answer = [](QDialog&) { return 0; };
    std::unique_ptr<MainWindow> window;

    explicit Window(int lod) {
        app();
        ScriptedUi quiet;
        EXPECT_TRUE(makeSampleDatabase(dir / "objects", quiet));
        window = std::make_unique<MainWindow>(ws, ui);
        window->setDialogRunner([this](QDialog& d) {
            dialogs.push_back(d.objectName().toStdString());
            return answer(d);
        });
        window->setProcessStarter([](const ProcessRequest&, int&) { return true; });
        window->create(dir.folder());
        window->start((dir / "objects" / "KoreaObj.hdr").string());
        EXPECT_TRUE(window->loadLod(lod));
        window->lodDataView()->button("Edit LOD...")->click();
        if (window->lodEditor()) window->lodEditor()->fillTick();
    }
    NodesmithDialog& w() { return *window->lodEditor(); }
    int firstOf(NodeKind k) const {
        for (int i = 0; i < ws.doc.model.nodeCount(); ++i)
            if (ws.doc.model.nodes[std::size_t(i)].kind() == k) return i;
        return -1;
    }
};

} // namespace

TEST(NodeDialogsWindow, CpChosenInThePtDialogReopensTheNodeAsCp) {
    Window f(2);
    ASSERT_NE(f.window->lodEditor(), nullptr);
    const int pt = f.firstOf(NodeKind::PT);
    ASSERT_GT(pt, 0);
    f.ui.answer(Answer::Yes);
    f.answer = [&](QDialog& d) {
        auto* dlg = qobject_cast<NodePropertyDlg*>(&d);
        if (!dlg || d.objectName() != "NodePrimTDlg") return 0;
        dlg->typeList()->setCurrentIndex(2);
        Q_EMIT dlg->typeList()->activated(2);
        return dlg->result();
    };
    Q_EMIT f.w().tree()->nodeActivated(pt);
    f.w().regenerateTick();
    EXPECT_EQ(f.dialogs, (std::vector<std::string>{"NodePrimTDlg", "NodeCulledPrimDlg"}));
    EXPECT_EQ(f.ws.doc.model.nodes[std::size_t(pt)].kind(), NodeKind::CP);
    EXPECT_TRUE(f.ws.doc.model.changed);
}

TEST(NodeDialogsWindow, AcceptedDialogWritesTheNodeBack) {
    Window f(2);
    const int dof = f.firstOf(NodeKind::DOF);
    ASSERT_GT(dof, 0);
    f.answer = [&](QDialog& d) {
        auto* dlg = qobject_cast<NodePropertyDlg*>(&d);
        if (!dlg) return 0;
        dlg->field("DOF #")->setText("7");
        dlg->accept();
        return dlg->result();
    };
    Q_EMIT f.w().tree()->nodeActivated(dof);
    EXPECT_EQ(f.dialogs, (std::vector<std::string>{"NodeDOFDlg"}));
    EXPECT_EQ(f.ws.doc.model.nodes[std::size_t(dof)].dofNumber, 7);
    EXPECT_TRUE(f.w().editor().dofPresent(7));
}

TEST(NodeDialogsWindow, SelNodesToDofAsksAndOpensTheDofEditorInNewDofMode) {
    Window f(0);
    const int pt = f.firstOf(NodeKind::PT);
    ASSERT_GT(pt, 0);
    f.w().editor().treeSelect(pt);
    f.w().editor().selection().selection = {pt, pt + 1};
    f.ui.answer(Answer::Yes);
    f.w().runTool(tool::SelToDof);
    EXPECT_TRUE(f.ui.sawText("Do you want to edit the DOF matrix?"));
    ASSERT_NE(f.w().dofEditor(), nullptr);
    EXPECT_TRUE(f.w().dofEditor()->core().newDofMode());
    EXPECT_FALSE(f.w().dofEditor()->findChild<QCheckBox*>("Apply to Vectors")->isEnabled());
    f.w().dofEditor()->close();
}
