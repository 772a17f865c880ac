/*
 * Runs two Model Tools commands through the main window's command dispatch, on LOD 1 of the
 * fixture database, chosen by the number queued on f.ui before SelectModel. Question answers are
 * queued on f.ui and dialog results come from answerDialog, so each must be set before the command
 * that needs it.
 */
#include "EditorFixture.h"

#include "lodediting/ui/VerifyModelDlg.h"
#include "session/Workspace.h"

#include <QComboBox>
#include <QPushButton>

#include <gtest/gtest.h>

using namespace ns;
using namespace ns::test;

TEST(ModelToolsMenu, CalculateModelNormalsAsksTheToolsQuestionThenRuns) {
    EditorFixture f;
    f.window->start(f.header());
    f.ui.lodNumbers.push_back(1);
    f.window->command(cmd::SelectModel);
    ASSERT_FALSE(f.db.ws.doc.model.empty());
    const std::size_t shown = f.ui.messages().size();
    // Answering No stops the tool, so no new message is shown.
    f.ui.answer(Answer::No);
    f.window->command(cmd::CalculateNormals);
    EXPECT_EQ(f.ui.messages().size(), shown);
    f.ui.answer(Answer::Yes);
    f.window->command(cmd::CalculateNormals);
    const auto asks = f.ui.ofKind(UiCall::Kind::Ask);
    // Both runs asked, which makes at least two questions.
    ASSERT_GE(asks.size(), 2u);
    EXPECT_EQ(asks.back().title, "Global Normals Calc");
    // The sample LOD gives zero draw nodes to update, and the report still says so.
    EXPECT_EQ(f.ui.lastMessage().text, "0 of 0 draw nodes have been updated.");
    EXPECT_EQ(f.ui.lastMessage().title, "Normal Calculations");
    f.ui.expectAllUsed();
}

TEST(ModelToolsMenu, VerifyModelRunsTheDialogOnTheLoadedModel) {
    EditorFixture f;
    f.window->start(f.header());
    f.ui.lodNumbers.push_back(1);
    f.window->command(cmd::SelectModel);
    ASSERT_FALSE(f.db.ws.doc.model.empty());
    bool ran = false;
    f.answerDialog = [&](QDialog& d) {
        auto* verify = dynamic_cast<VerifyModelDlg*>(&d);
        if (!verify) return 0;
        ran = true;
        EXPECT_EQ(verify->windowTitle(), "Model Verification Results");
        // "Check Model" fills the lists; the delete button is then enabled and clicked within the
        // dialog.
        verify->button("Check Model")->click();
        // The Root of LOD 1 has 6 vectors that nothing uses.
        EXPECT_EQ(verify->list(VerifyList::Vectors)->count(), 6);
        EXPECT_TRUE(verify->button("Delete Unused Vectors and Normals")->isEnabled());
        verify->button("Delete Unused Vectors and Normals")->click();
        return 1;
    };
    f.window->command(cmd::VerifyModel);
    ASSERT_TRUE(ran);
    // Verifying writes its report in the start folder.
    EXPECT_TRUE(std::filesystem::exists(verifyReportPath(f.db.ws.settings.startFolder)));
    EXPECT_TRUE(f.db.ws.doc.model.nodes[0].vectors.empty());
    EXPECT_TRUE(f.db.ws.doc.model.changed);
    // Deleting empties the root's vectors, marks the model changed and reports both counts.
    EXPECT_EQ(f.ui.lastMessage().text, "6 vectors and 3 normals have been removed.");
}
