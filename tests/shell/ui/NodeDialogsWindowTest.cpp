// The node dialogs through the editing window: the dispatch opens the dialog of the node's kind, a type
// change reopens the node in its new dialog, and "Sel Nodes => DOF" leads to the DOF editor.
#include "EditorFixture.h"

#include "lodediting/ui/DOFnSwitchesDlg.h"
#include "lodediting/ui/NodeDialogsUi.h"
#include "lodediting/ui/NodeTreeView.h"
#include "lodediting/ui/NodesmithDialog.h"
#include "lodediting/ui/TextureViewerDlg.h"
#include "shell/Commands.h"
#include "shell/SampleDatabase.h"
#include "shell/SampleLods.h"

#include <QCheckBox>
#include <QComboBox>
#include <QPushButton>

#include <gtest/gtest.h>

#include <set>

using namespace ns;
using namespace ns::test;

namespace {

// Records the object name of every dialog the main window runs, in order, and passes each to the
// replaceable answer for its result.
struct Window : SampleWindow {
    std::vector<std::string> dialogs;
    std::function<int(QDialog&)> answer = [](QDialog&) { return 0; };

    explicit Window(int lod) {
        // Set before editLod, so dialogs run while the LOD opens are recorded too.
        answerDialog = [this](QDialog& d) {
            dialogs.push_back(d.objectName().toStdString());
            return answer(d);
        };
        editLod(lod);
    }
    NodesmithDialog& w() { return *window->lodEditor(); }
    // Gives the first node of kind k, or -1 if there is none. The tests' ASSERT_GT 0 checks both
    // that one exists and that it is not the root.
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
    // Queued for the question asked when the node's type changes.
    f.ui.answer(Answer::Yes);
    f.answer = [&](QDialog& d) {
        auto* dlg = qobject_cast<NodePropertyDlg*>(&d);
        if (!dlg || d.objectName() != "NodePrimTDlg") return 0;
        dlg->typeList()->setCurrentIndex(2);
        // setCurrentIndex does not emit activated, which Qt sends only on user choice, so the
        // signal is emitted by hand.
        Q_EMIT dlg->typeList()->activated(2);
        return dlg->result();
    };
    // Emitting nodeActivated does what a double-click on the tree item does.
    Q_EMIT f.w().tree()->nodeActivated(pt);
    // The reopening in the new kind's dialog waits for this tick, so only after it do both dialogs
    // appear in order.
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
        // Accepting writes the field back, so the node's DOF number becomes 7 and the editor then
        // knows DOF 7 is present.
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
    // The node is made current, and the selection is then set to it and the next node.
    f.w().editor().treeSelect(pt);
    f.w().editor().selection().selection = {pt, pt + 1};
    f.ui.answer(Answer::Yes);
    f.w().runTool(tool::SelToDof);
    EXPECT_TRUE(f.ui.sawText("Do you want to edit the DOF matrix?"));
    ASSERT_NE(f.w().dofEditor(), nullptr);
    EXPECT_TRUE(f.w().dofEditor()->core().newDofMode());
    // In new-DOF mode "Apply to Vectors" is disabled.
    EXPECT_FALSE(f.w().dofEditor()->findChild<QCheckBox*>("Apply to Vectors")->isEnabled());
    f.w().dofEditor()->close();
}

// The sample's LOD of every node kind: every node opens the dialog of its kind through the tree.
TEST(NodeDialogsWindow, EveryNodeOfTheEveryKindLodOpensItsDialog) {
    Window f(kSampleEveryKindLod);
    ASSERT_NE(f.window->lodEditor(), nullptr);
    std::set<std::string> templates;
    for (int n = 0; n < f.ws.doc.model.nodeCount(); ++n) {
        const NodeKind kind = f.ws.doc.model.nodes[std::size_t(n)].kind();
        SCOPED_TRACE(std::to_string(n) + " " + kindName(kind));
        f.dialogs.clear();
        Q_EMIT f.w().tree()->nodeActivated(n);
        // Each node runs exactly one dialog, the one nodeDialogName gives for its kind.
        ASSERT_EQ(f.dialogs, (std::vector<std::string>{nodeDialogName(kind)}));
        templates.insert(f.dialogs.front());
    }
    // Eleven distinct dialogs; since every answer returns 0, nothing is written back.
    EXPECT_EQ(templates.size(), 11u);
    EXPECT_FALSE(f.ws.doc.model.changed);
}

// The Root dialog's "View Texures" shows the loaded model's Root list in the texture set viewer; the
// palette's "DOF && Switches" and the DOF dialog's "DOF Types..." show the reference.
TEST(NodeDialogsWindow, ViewTexuresAndTheDofSwitchReference) {
    Window f(kSampleEveryKindLod);
    ASSERT_NE(f.window->lodEditor(), nullptr);
    std::vector<int> shown;
    f.answer = [&](QDialog& d) {
        // Nested dialogs opened by the buttons are run and recorded too, so they follow their
        // parent dialog in the list.
        if (auto* v = qobject_cast<TextureViewerDlg*>(&d)) shown = v->viewer().source().textures;
        if (auto* dlg = qobject_cast<NodePropertyDlg*>(&d)) {
            if (QPushButton* b = dlg->button("View Texures")) b->click();
            if (QPushButton* b = dlg->button("DOF Types...")) b->click();
        }
        return 0;
    };
    Q_EMIT f.w().tree()->nodeActivated(0);
    EXPECT_EQ(f.dialogs, (std::vector<std::string>{"NodeRootDlg", "TextureViewerDlg"}));
    // The root's texture list in this LOD is textures 0, 1 and 2.
    EXPECT_EQ(shown, (std::vector<int>{0, 1, 2}));

    f.dialogs.clear();
    Q_EMIT f.w().tree()->nodeActivated(f.firstOf(NodeKind::DOF));
    EXPECT_EQ(f.dialogs, (std::vector<std::string>{"NodeDOFDlg", "DOFnSwitchesRefDlg"}));

    // The Help menu's "&DOF and Switch Types..." shows it for the loaded LOD.
    f.dialogs.clear();
    QString text;
    f.answer = [&](QDialog& d) {
        if (auto* r = qobject_cast<DOFnSwitchesRefDlg*>(&d)) text = r->text();
        return 0;
    };
    // The Help command runs the reference dialog, whose text names each DOF and switch with its
    // node.
    f.window->command(cmd::DofSwitchTypes);
    EXPECT_EQ(f.dialogs, (std::vector<std::string>{"DOFnSwitchesRefDlg"}));
    EXPECT_TRUE(text.contains(QString("DOF 1: node %1").arg(f.firstOf(NodeKind::DOF)))) << text.toStdString();
    EXPECT_TRUE(text.contains(QString("Switch 1 (2 states): node %1").arg(f.firstOf(NodeKind::Switch))))
        << text.toStdString();

    f.dialogs.clear();
    f.w().button("Show")->click();
    ASSERT_NE(f.w().palette(), nullptr);
    // The palette's reference button opens the same reference dialog.
    f.w().palette()->reference()->click();
    EXPECT_EQ(f.dialogs, (std::vector<std::string>{"DOFnSwitchesRefDlg"}));
    f.w().palette()->close();
}
