// The small dialogs of the Qt face of the Ui seam: number entry, LOD number and progress.
#include "database/DialogTexts.h"
#include "platform/qt/GetDataDlg.h"
#include "platform/qt/GetLodNumberDlg.h"
#include "platform/qt/ProgressBarDlg.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>

#include <gtest/gtest.h>

using namespace ns;

namespace {

// One QApplication serves the whole test binary. Its argc and argv are statics, so they stay valid
// as long as it does.
QApplication& app() {
    static int argc = 1;
    static char name[] = "test_platform_ui";
    static char* argv[] = {name, nullptr};
    static QApplication instance(argc, argv);
    return instance;
}

// Clicks a standard button of the dialog's first button box, just as a user would.
void press(QDialog& d, QDialogButtonBox::StandardButton which) {
    d.findChild<QDialogButtonBox*>()->button(which)->click();
}

} // namespace

TEST(GetDataDlg, LabelStartAndResultByMode) {
    app();
    struct Case {
        NumberMode mode;
        const char* callerValue; // what the caller passes along
        const char* start;       // what the edit shows: fixed by the mode unless it shows a database value
        const char* typed;       // nullptr: keep the start text
        const char* label;
        int result;
    };
    // The start text comes from the caller only in the LOD, MaxNodes and Palette cases. An unnamed
    // mode number falls back to the "Static" label with an empty start. Distance 0.01 comes back
    // as 10, as in the parser.
    const Case cases[] = {
        {NumberMode::Texture, "0", "", "21", "Texture #:", 21},
        {NumberMode::Lod, "3", "3", "12", "LOD #:", 12},
        {NumberMode::Parent, "7", "", "2", "Parent #:", 2},
        {NumberMode::TextureOrLast, "", "-1", nullptr, "Texture #(-1 = last):", -1},
        {NumberMode::LodDistance, "", "10000", nullptr, "LOD Dist.(feet)", 10000},
        {NumberMode::MaxNodes, "800", "800", nullptr, "Max Number Nodes", 800},
        {NumberMode::Distance, "", "0.01", nullptr, "Distance (ft)", 10},
        {NumberMode::Palette, "14", "14", " 15 ", "Palette # (>13)", 15},
        {NumberMode(40), "9", "", "7", "Static", 7},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        GetDataDlg d(numberRequest(c.mode, c.callerValue));
        EXPECT_EQ(d.windowTitle(), "Enter Data");
        EXPECT_NE(d.findChild<QLabel*>(), nullptr);
        EXPECT_EQ(d.findChild<QLabel*>()->text(), c.label);
        EXPECT_EQ(d.edit()->text(), c.start);
        if (c.typed) d.edit()->setText(c.typed);
        press(d, QDialogButtonBox::Ok);
        EXPECT_EQ(d.result(), QDialog::Accepted);
        EXPECT_EQ(d.number(), c.result);
    }
}

// Text that is not a number leaves the dialog open on OK. Cancel closes it and the number becomes
// kNumberCancelled.
TEST(GetDataDlg, CancelGivesMinus99AndTextStaysOpen) {
    app();
    GetDataDlg d(numberRequest(NumberMode::TextureOrLast));
    d.show();
    d.edit()->setText("last");
    press(d, QDialogButtonBox::Ok);
    EXPECT_TRUE(d.isVisible()); // not a number: the dialog stays
    press(d, QDialogButtonBox::Cancel);
    EXPECT_FALSE(d.isVisible());
    EXPECT_EQ(d.number(), kNumberCancelled);
}

TEST(GetLodNumberDlg, StopsAboveTheLastLod) {
    app();
    // Starts at 3 with the text selected. The label shows 4, the highest number OK accepts with a
    // limit of 5.
    GetLodNumberDlg d(3, 5);
    EXPECT_EQ(d.windowTitle(), "Select LOD");
    EXPECT_EQ(d.edit()->text(), "3");
    EXPECT_EQ(d.edit()->selectedText(), "3");
    bool sawMax = false;
    for (QLabel* l : d.findChildren<QLabel*>())
        sawMax = sawMax || l->text() == "4";
    EXPECT_TRUE(sawMax);
    d.show();
    d.edit()->setText("5");
    press(d, QDialogButtonBox::Ok);
    EXPECT_TRUE(d.isVisible());
    d.edit()->setText("4");
    press(d, QDialogButtonBox::Ok);
    EXPECT_FALSE(d.isVisible());
    EXPECT_EQ(d.number(), 4);

    GetLodNumberDlg cancelled(0, 5);
    press(cancelled, QDialogButtonBox::Cancel);
    // A cancelled LOD dialog reports -1.
    EXPECT_EQ(cancelled.number(), -1);
}

TEST(GetLodNumberDlg, AngleModeEditsTheFilterAngle) {
    app();
    GetLodNumberDlg d(45.0);
    EXPECT_EQ(d.windowTitle(), "Shader Filter Angle");
    bool sawLabel = false;
    for (QLabel* l : d.findChildren<QLabel*>())
        sawLabel = sawLabel || l->text() == "Enter Filter Angle";
    EXPECT_TRUE(sawLabel);
    EXPECT_EQ(d.edit()->text(), "45.0");
    d.edit()->setText("30.75");
    press(d, QDialogButtonBox::Ok);
    EXPECT_DOUBLE_EQ(d.angle(), 30.75);
    // number() gives the whole part of the angle: 30.75 gives 30.
    EXPECT_EQ(d.number(), 30);
}

TEST(ProgressBarDlg, CaptionByModeAndTheGameColours) {
    app();
    const std::pair<ProgressKind, const char*> cases[] = {
        {ProgressKind::CompactTexFile, "Compacting KoreaObj.tex File"},
        {ProgressKind::CheckTexFile, "Checking KoreaObj.tex File"},
        {ProgressKind::OrphanedTextures, "Checking for Orphaned Textures"},
        {ProgressKind::OrphanedParents, "Checking for Orphaned Parents"},
        {ProgressKind::RebuildLod, "Rebuilding LOD file"}};
    for (auto [kind, caption] : cases) {
        ProgressBarDlg d(progressCaption(kind));
        EXPECT_EQ(d.windowTitle(), caption);
        // Every caption gets a bar running from 0 to 100 that starts empty.
        EXPECT_EQ(d.bar()->minimum(), 0);
        EXPECT_EQ(d.bar()->maximum(), 100);
        EXPECT_EQ(d.bar()->value(), 0);
    }
    ProgressBarFeedback feedback(progressCaption(ProgressKind::CompactTexFile), nullptr);
    // Position 5 of 0..10 fills half of the 200-pixel bar. So x = 40 lies in the filled part and x
    // = 170 in the empty part.
    feedback.setRange(0, 10);
    feedback.setPosition(5);
    feedback.dialog().bar()->resize(200, 20);
    QImage shot = feedback.dialog().bar()->grab().toImage();
    // Left half yellow, right half teal.
    EXPECT_EQ(shot.pixelColor(40, 10), QColor(255, 255, 0));
    EXPECT_EQ(shot.pixelColor(170, 10), QColor(0, 96, 96));
    // The progress dialog ignores reject, so it stays visible.
    feedback.dialog().reject(); // Cancel does nothing
    EXPECT_TRUE(feedback.dialog().isVisible());
}
