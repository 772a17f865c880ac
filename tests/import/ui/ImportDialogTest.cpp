/*
 * Tests the 3DS conversion options dialog and the editor window's import commands. The dialog is
 * built from a ConversionSummary and its read-outs, texture list, radio buttons and check boxes
 * are read back. Clicks sets the controls and then presses a button by its caption, returning the
 * code the dialog's finished signal carried. DialogOptionsSource is driven through Clicks to check
 * the options each combination gives. The menu tests put Clicks in the fixture's answerDialog, so
 * a command that shows the dialog runs without a modal loop.
 */
#include "../Build3ds.h"
#include "import/ui/Convert3DSOptionsDlg.h"
#include "lodmodel/LodBuilder.h"
#include "shell/ui/EditorFixture.h"
#include "support/TempDir.h"

#include <QCheckBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>

#include <gtest/gtest.h>

#include <filesystem>

namespace ns::test {
namespace {

// Matches the caption exactly; returns nullptr when no button has it, which Clicks turns into -1.
QPushButton* button(QDialog& d, const QString& caption) {
    for (QPushButton* b : d.findChildren<QPushButton*>())
        if (b->text() == caption) return b;
    return nullptr;
}

// Runs the dialog "modally" by pressing the named button after setting its controls.
struct Clicks {
    // Index passed to colorButton; 3 is the button checked by default, as the defaults test shows.
    int mode = 3;
    bool transparent = false, clip = false;
    QString press = "Accept";
    // The finished connection is made before the click because the signal fires inside click();
    // result stays -1 if the click does not finish the dialog.
    int operator()(QDialog& dialog) const {
        // A reference dynamic_cast throws std::bad_cast on any other dialog, so callers that get
        // other dialogs check the type first.
        auto& d = dynamic_cast<Convert3DSOptionsDlg&>(dialog);
        d.colorButton(mode)->setChecked(true);
        d.transparentBox()->setChecked(transparent);
        d.clipBox()->setChecked(clip);
        int result = -1;
        QObject::connect(&d, &QDialog::finished, [&](int r) { result = r; });
        QPushButton* b = button(d, press);
        if (!b) return -1;
        b->click();
        return result;
    }
};

TEST(Convert3DSOptionsDlg, ShowsTheReadOutsAndDefaults) {
    app();
    // The four numbers show in readOut(0) to readOut(3) in this order; the strings fill the
    // texture list.
    ConversionSummary s{2, 3, 18, 2, {"0 - wall.bmp", "1 - roof.bmp"}};
    Convert3DSOptionsDlg d(s);
    EXPECT_EQ(d.windowTitle(), "3DS Conversion Options");
    const int values[] = {2, 3, 18, 2};
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(d.readOut(i)->text().toInt(), values[i]) << i;
    ASSERT_EQ(d.textureList()->count(), 2);
    EXPECT_EQ(d.textureList()->item(0)->text(), "0 - wall.bmp");
    EXPECT_EQ(d.textureList()->item(1)->text(), "1 - roof.bmp");
    EXPECT_EQ(d.textureList()->currentRow(), 0);
    const char* captions[] = {"Single Color", "Vertice Color", "Single Color/Shade", "Vertice Color/Shade"};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(d.colorButton(i)->text(), captions[i]);
        EXPECT_EQ(d.colorButton(i)->isChecked(), i == 3);
    }
    EXPECT_EQ(d.transparentBox()->text(), "Transparent");
    EXPECT_EQ(d.clipBox()->text(), "Clip");
    EXPECT_FALSE(d.transparentBox()->isChecked());
    EXPECT_FALSE(d.clipBox()->isChecked());
    EXPECT_NE(button(d, "Accept"), nullptr);
    EXPECT_NE(button(d, "Abort"), nullptr);
    // With nothing touched, mode 3 and both boxes off give ConversionOptions{3, 0, 0}.
    EXPECT_EQ(d.options(), (ConversionOptions{3, 0, 0}));
}

TEST(Convert3DSOptionsDlg, AnswersTheOptionsQuestion) {
    app();
    struct Case {
        Clicks clicks;
        std::optional<ConversionOptions> expected;
    };
    // From these cases: the mode passes through, Clip adds 4 to the second field, Transparent adds
    // 12 to the third, and Abort gives no options at all.
    const Case cases[] = {
        {{3, false, false, "Accept"}, ConversionOptions{3, 0, 0}},
        {{0, false, true, "Accept"}, ConversionOptions{0, 4, 0}},
        {{1, true, false, "Accept"}, ConversionOptions{1, 0, 12}},
        {{2, true, true, "Accept"}, ConversionOptions{2, 4, 12}},
        {{0, true, true, "Abort"}, std::nullopt},
    };
    for (const Case& c : cases) {
        // The Clicks object answers the dialog the source shows.
        DialogOptionsSource source(nullptr, c.clicks);
        EXPECT_EQ(source.choose(ConversionSummary{1, 0, 13, 0, {}}), c.expected) << c.clicks.mode;
    }
}

TEST(ImportMenu, ImportsConvertsSavesAndShowsTheLodData) {
    EditorFixture f;
    f.window->start(f.header());
    ASSERT_TRUE(f.enabled(cmd::Import3ds));
    ASSERT_TRUE(f.enabled(cmd::ImportP3d));
    auto in = f.db.root / "cube.3ds";
    auto out = f.db.root / "cube.lod";
    writeBytes(in, file3ds({}, {cube()}));
    // Two queued file answers: the file to import, then the path to save the converted model
    // under.
    f.ui.file(in.string()).file(out.string());
    int shown = 0;
    // Other dialogs are answered with 0 and not counted.
    f.answerDialog = [&](QDialog& d) {
        if (!dynamic_cast<Convert3DSOptionsDlg*>(&d)) return 0;
        ++shown;
        // Mode 0 with Transparent gives options {0, 0, 12}, which the pType check below expects as
        // 2 + 0 + 12.
        return Clicks{0, true, false, "Accept"}(d);
    };
    f.window->command(cmd::ImportP3d); // the file's extension picks the reader
    EXPECT_EQ(shown, 1);
    const LodModel& m = f.db.ws.doc.model;
    ASSERT_EQ(m.nodeCount(), 13);
    EXPECT_EQ(m.nodes[1].prim.pType, 2 + 0 + 12);
    // The converted model was saved to out, so it counts as unchanged.
    EXPECT_FALSE(m.changed);
    EXPECT_EQ(f.db.ws.doc.source.externalPath, out.string());
    EXPECT_TRUE(std::filesystem::exists(out));
    EXPECT_EQ(f.view(), ViewLodData);
    auto dialogs = f.ui.ofKind(UiCall::Kind::ChooseFile);
    // Exactly two file dialogs, the import chooser first and the save chooser second.
    ASSERT_EQ(dialogs.size(), 2u);
    EXPECT_EQ(dialogs[0].file.title, "Import P3D Model File");
    EXPECT_EQ(dialogs[1].file.title, "Save Converted File AS");
}

TEST(ImportMenu, AbortKeepsTheViewAndNoModel) {
    EditorFixture f;
    f.window->start(f.header());
    int viewBefore = f.view();
    auto in = f.db.root / "cube.3ds";
    writeBytes(in, file3ds({}, {cube()}));
    f.ui.file(in.string());
    f.answerDialog = [](QDialog& d) { return Clicks{3, false, false, "Abort"}(d); };
    f.window->command(cmd::Import3ds);
    EXPECT_TRUE(f.db.ws.doc.model.empty());
    EXPECT_TRUE(f.ui.messages().empty());
    EXPECT_EQ(f.view(), viewBefore);
    // Only the import chooser was shown: aborting the options stops the command before the save
    // dialog.
    EXPECT_EQ(f.ui.ofKind(UiCall::Kind::ChooseFile).size(), 1u);
}

TEST(ImportMenu, AChangedModelIsAskedAboutFirst) {
    EditorFixture f;
    f.window->start(f.header());
    f.db.ws.doc.model = newLodModel({{1, 2, 3}});
    f.db.ws.doc.model.changed = true;
    f.ui.answer(Answer::Cancel); // the save prompt
    f.window->command(cmd::Import3ds);
    // Cancelling the save prompt ends the command before any file dialog, so the model and its
    // changed flag stay as they were.
    EXPECT_TRUE(f.ui.ofKind(UiCall::Kind::ChooseFile).empty());
    EXPECT_EQ(f.db.ws.doc.model.nodeCount(), 1);
    EXPECT_TRUE(f.db.ws.doc.model.changed);
}

} // namespace
} // namespace ns::test
