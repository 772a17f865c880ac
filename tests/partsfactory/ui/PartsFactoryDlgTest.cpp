/*
 * Drives the parts factory dialog against an in-memory clipboard, settings store, scripted UI and
 * temporary folder. It checks which controls are enabled, the assembly list texts, the node totals
 * on screen and on the clipboard, the rendered preview, and a screenshot saved to the build
 * folder. The second test runs the whole command modally: a zero-delay timer clicks the buttons
 * once the dialog is up, and the test then checks what the caller gets back. Both tests call app()
 * first, because Qt widgets need a QApplication before any of them is built.
 */
#include "partsfactory/ui/PartsFactoryDlg.h"
#include "platform/SettingsStore.h"
#include "support/ScriptedUi.h"
#include "support/TempDir.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTimer>

#include <gtest/gtest.h>

#include <filesystem>

using namespace ns;
using ns::test::ScriptedUi;

namespace {

// One QApplication serves the whole test binary. The statics keep argc and argv alive as long as
// the application, which Qt requires of the data it is given.
QApplication& app() {
    static int argc = 1;
    static char name[] = "test_partsfactory_ui";
    static char* argv[] = {name, nullptr};
    static QApplication instance(argc, argv);
    return instance;
}

// Positions of the numeric entry fields as dialog.field() takes them.
enum Field { Sides, Radius1, Radius2, Width, Length };

TEST(PartsFactoryDlg, AWheelAndAnAppendedCylinderWithTheirScreenshot) {
    app();
    NodeClipboard clipboard;
    MemorySettingsStore store;
    ScriptedUi ui;
    ns::test::TempDir dir;
    PartsFactoryContext cx{clipboard, store, dir.folder(), ui};
    // The colour is the preview's background, which the pixel count further down compares against.
    PartsFactoryDlg dialog(cx, {230, 230, 230});
    EXPECT_EQ(dialog.windowTitle(), "Parts Factory");
    // Before any part exists, Append and Undo are off, the wheel kind leaves the second radius
    // disabled, and the ends default to plates on both.
    EXPECT_FALSE(dialog.button("Append Part")->isEnabled());
    EXPECT_FALSE(dialog.button("Undo")->isEnabled());
    EXPECT_FALSE(dialog.field(Radius2)->isEnabled());
    EXPECT_EQ(dialog.platesList()->currentText(), "Both Ends");

    dialog.field(Sides)->setText("16");
    dialog.field(Radius1)->setText("2");
    dialog.field(Width)->setText("1");
    dialog.button("Make Part")->click();
    // The total is one more than the 18 nodes the assembly list later gives the wheel. Likewise 36
    // after the append is 18 + 17 + 1.
    EXPECT_EQ(dialog.totalNodes()->text(), "19");
    EXPECT_TRUE(dialog.button("Append Part")->isEnabled());

    // Emitting activated(1) stands in for the user picking the second kind. The cylinder enables
    // the second radius, disables width and resets the plates to none.
    Q_EMIT dialog.kindList()->activated(1);
    EXPECT_TRUE(dialog.field(Radius2)->isEnabled());
    EXPECT_FALSE(dialog.field(Width)->isEnabled());
    EXPECT_EQ(dialog.platesList()->currentText(), "None");
    dialog.platesList()->setCurrentIndex(kPlatesRight);
    dialog.field(Radius2)->setText("1.2");
    dialog.field(Length)->setText("3");
    dialog.button("Append Part")->click();
    ASSERT_EQ(dialog.assemblyList()->count(), 2);
    // Radius and length are printed six wide with three decimals, hence the double space in "R =
    // 2.000".
    EXPECT_EQ(dialog.assemblyList()->item(0)->text(), "Wheel - 18 nodes | R =  2.000 L =  1.000");
    EXPECT_EQ(dialog.assemblyList()->item(1)->text(), "Cylinder - 17 nodes | R =  1.200 L =  3.000");
    EXPECT_EQ(dialog.totalNodes()->text(), "36");
    EXPECT_EQ(clipboard.count(), 36);
    // After the append, the first radius field shows 1.2, the cylinder's second radius, in the
    // same six-wide format.
    EXPECT_EQ(dialog.field(Radius1)->text(), " 1.200");

    // A slanted view so that both parts show as solids.
    dialog.state().view.Xs = 330;
    dialog.state().view.Ys = 20;
    dialog.state().view.Zs = 15;
    // Ticks the first checkbox found in the dialog before the preview is rendered.
    dialog.findChild<QCheckBox*>()->setChecked(true);
    QImage preview = dialog.preview()->picture();
    // Counts pixels that differ from the background. More than a twentieth of the picture must be
    // drawn, for example over 5000 pixels of a 400 × 250 preview.
    int drawn = 0;
    for (int y = 0; y < preview.height(); ++y)
        for (int x = 0; x < preview.width(); ++x)
            drawn += preview.pixel(x, y) != qRgb(230, 230, 230);
    EXPECT_GT(drawn, preview.width() * preview.height() / 20);

    // Showing the dialog and processing events lays it out, so grab() captures a real window
    // rather than an unpolished widget.
    dialog.show();
    QApplication::processEvents();
    const std::string shot = std::string(NODESMITH_BUILD_DIR) + "/nodesmith-parts-factory.png";
    EXPECT_TRUE(dialog.grab().toImage().save(QString::fromStdString(shot)));
    EXPECT_TRUE(std::filesystem::exists(shot));

    // Undo drops the cylinder, brings the total back to 19 and switches the kind back to Wheel.
    dialog.button("Undo")->click();
    EXPECT_EQ(dialog.assemblyList()->count(), 1);
    EXPECT_EQ(dialog.totalNodes()->text(), "19");
    EXPECT_EQ(dialog.kindList()->currentText(), "Wheel");

    // "Exit" without saving: "No", and the clipboard holds the wheel as a block.
    ui.answer(Answer::No);
    // The scripted No answers the save question. The dialog then ends with result 1, and the
    // clipboard keeps only the 19 wheel nodes.
    dialog.button("Exit")->click();
    EXPECT_EQ(dialog.result(), 1);
    EXPECT_TRUE(clipboard.holdsBlock);
    EXPECT_EQ(clipboard.count(), 19);
}

} // namespace

namespace {

TEST(PartsFactoryDlg, TheToolKeepsTheWindowsSpinAndCancelKeepsTheParts) {
    app();
    NodeClipboard clipboard;
    clipboard.nodes.resize(2); // what the editor held goes without a question
    MemorySettingsStore store;
    ScriptedUi ui;
    ns::test::TempDir dir;
    PartsFactoryContext cx{clipboard, store, dir.folder(), ui};
    int shown = -1;
    // The command reports the clipboard size through this callback. The lambda records it so the
    // test can compare it with the clipboard itself.
    cx.showClipboardCount = [&](int count) { shown = count; };
    ViewState windowView;
    windowView.Xs = 12;
    windowView.Ys = 34;
    windowView.Zs = 56;
    // A zero-delay single shot fires once the modal dialog's event loop runs, so the lambda finds
    // the dialog through activeModalWidget() while partsFactoryCommand is still blocked. A failing
    // ASSERT_NE only returns from the lambda.
    QTimer::singleShot(0, [] {
        auto* dialog = qobject_cast<PartsFactoryDlg*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        dialog->state().view.Ys = 90; // the preview spins on its own
        dialog->button("Make Part")->click();
        dialog->button("Cancel")->click();
    });
    // Cancel makes the command return 0. The caller's view keeps 12/34/56 although the dialog's
    // own view was turned to Ys = 90.
    EXPECT_EQ(partsFactoryCommand(cx, windowView, {255, 255, 255}, nullptr), 0);
    EXPECT_EQ(windowView.Xs, 12);
    EXPECT_EQ(windowView.Ys, 34);
    EXPECT_EQ(windowView.Zs, 56);
    // Cancel still leaves the made part on the clipboard, replacing the two nodes put there
    // before. Unlike Exit, it does not mark them as a block.
    EXPECT_EQ(clipboard.count(), 15); // the default wheel
    EXPECT_EQ(shown, 15);
    EXPECT_FALSE(clipboard.holdsBlock);
}

} // namespace
