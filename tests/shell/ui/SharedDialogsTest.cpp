/*
 * Covers the small shared dialogs: the new-model dialog's presets and number check, the
 * viewer-commands help window, the About box, and the New Model command writing a LOD file and
 * showing it. press clicks a standard button of a dialog's button box, and dialogs run by the
 * window are answered through the fixture's answerDialog.
 */
#include "EditorFixture.h"

#include "shell/ui/HelpDialogs.h"
#include "shell/ui/NewModelDlg.h"

#include <QDialogButtonBox>

#include <gtest/gtest.h>

using namespace ns;
using namespace ns::test;

namespace {

void press(QDialog& d, QDialogButtonBox::StandardButton which) {
    // Takes the first QDialogButtonBox found among the dialog's children.
    d.findChild<QDialogButtonBox*>()->button(which)->click();
}

} // namespace

TEST(NewModelDlg, PresetsAndNumbers) {
    app();
    NewModelDlg d;
    EXPECT_EQ(d.windowTitle(), "Initialize New Model");
    EXPECT_EQ(d.edit(0)->text(), "10");
    EXPECT_EQ(d.edit(1)->text(), "10");
    EXPECT_EQ(d.edit(2)->text(), "1");
    d.edit(1)->setText("x");
    press(d, QDialogButtonBox::Ok);
    // "x" is not a number, so OK leaves numbers() empty; 0 is accepted, which gives {10, 0, 1}.
    EXPECT_FALSE(d.numbers());
    d.edit(1)->setText("0");
    press(d, QDialogButtonBox::Ok);
    ASSERT_TRUE(d.numbers());
    EXPECT_EQ(*d.numbers(), (std::array<int, 3>{10, 0, 1}));
}

TEST(HelpDialogs, ViewerCommandsWindowIsCreatedAnew) {
    EditorFixture f;
    f.window->start(f.header());
    f.window->command(cmd::ViewerCommands);
    auto first = f.window->findChildren<ViewerHelpDlg*>();
    ASSERT_EQ(first.size(), 1u);
    EXPECT_TRUE(first[0]->isVisible());
    EXPECT_FALSE(first[0]->isModal());
    f.window->command(cmd::ViewerCommands);
    // Flushes deferred deletions so a window queued with deleteLater is gone before the count.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    auto second = f.window->findChildren<ViewerHelpDlg*>();
    ASSERT_EQ(second.size(), 1u);
    EXPECT_NE(second[0], first[0]);

    QString aboutTitle;
    f.answerDialog = [&](QDialog& d) {
        aboutTitle = d.windowTitle();
        return 0;
    };
    f.window->command(cmd::About);
    EXPECT_EQ(aboutTitle, "About Nodesmith");
}

TEST(NewModel, CreatesAnExternalLodAndShowsIt) {
    EditorFixture f;
    f.window->start(f.header());
    f.answerDialog = [](QDialog& d) {
        auto& dialog = dynamic_cast<NewModelDlg&>(d);
        dialog.edit(0)->setText("3");
        press(dialog, QDialogButtonBox::Ok);
        // Returns the dialog's own result, as set by the OK press, so the command sees it as
        // accepted.
        return d.result();
    };
    auto file = f.db.root / "fresh";
    f.ui.file(file.string());
    f.window->command(cmd::NewModel);
    EXPECT_TRUE(std::filesystem::exists(file.string() + ".lod"));
    ASSERT_EQ(f.view(), ViewLodData);
    EXPECT_EQ(f.window->lodDataView()->field("Vectors:")->text(), "3");
    EXPECT_EQ(f.window->lodDataView()->field("LOD #:")->text(), "n/a");
}
