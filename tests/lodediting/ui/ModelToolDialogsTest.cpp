/*
 * Tests the LOD editing window's model dialogs: verification with its clean-ups, the polygon type
 * chooser, the batch node changer, the colour changer, and the colour chooser's custom colours.
 * Each test first calls app() so that one QApplication exists before any widget. It then builds a
 * small model with newLodModel, addChild and finishModel. A ScriptedUi supplies colour answers and
 * records messages, beeps and chooser calls, which the tests compare with the model and the
 * widgets.
 */
#include "lodediting/ui/ChangeColorDlg.h"
#include "lodediting/ui/ChangePolyTypeDlg.h"
#include "lodediting/ui/NodeChangerDlg.h"
#include "lodediting/ui/VerifyModelDlg.h"
#include "lodmodel/LodBuilder.h"
#include "platform/qt/QtUi.h"
#include "support/ScriptedUi.h"
#include "support/TempDir.h"

#include <QAbstractButton>
#include <QApplication>
#include <QColorDialog>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>

#include <gtest/gtest.h>

using namespace ns;
using ns::test::ScriptedUi;
using ns::test::UiCall;

namespace {

// Qt needs argc and argv to outlive the QApplication, so all three are statics, and the
// application is created on the first call and kept for the whole run.
QApplication& app() {
    static int argc = 1;
    static char name[] = "test_lodediting_ui";
    static char* argv[] = {name, nullptr};
    static QApplication instance(argc, argv);
    return instance;
}

// Root with four vectors (3 unused, 2 equal to 0), one textured polygon and a texture nobody uses.
LodModel verifyModel() {
    // Vectors 0 and 3 are both the origin, and the polygon uses only 0, 1 and 2, so vectors 3 and
    // 4 are unused; texture entry 1 (9) is used by nothing.
    LodModel m = newLodModel({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 0}, {5, 5, 5}}, {}, {4, 9});
    Primitive p = makePrimitive(6, {0, 1, 2});
    p.uvs = {{0, 0}, {1, 0}, {1, 1}};
    addChild(m, 0, makePrimitiveNode(NodeKind::PT, p));
    finishModel(m);
    return m;
}

// Bits 0, 1 and 2 of the index give red, green and blue: colour 3 is yellow (1, 1, 0) and colour 5
// is magenta (1, 0, 1).
HdrFile header() {
    HdrFile hdr;
    hdr.colorCount = 8;
    for (int k = 0; k < 8; ++k)
        hdr.colors[k] = {float(k & 1), float((k >> 1) & 1), float((k >> 2) & 1), 1};
    return hdr;
}

} // namespace

TEST(VerifyModelDlg, CheckFillsTheListsAndTheCleanUpsFollowTheFindings) {
    app();
    test::TempDir dir;
    LodModel m = verifyModel();
    ScriptedUi ui;
    VerifyModelDlg d(m, 8, dir / "VerifyLOD.txt", ui);
    EXPECT_EQ(d.windowTitle(), "Model Verification Results");
    EXPECT_EQ(d.objectName(), "VerifyModelDlg");
    EXPECT_EQ(d.reportLabel()->text().toStdString(), (dir / "VerifyLOD.txt").string());
    EXPECT_EQ(d.tolerance()->text(), "0.001");
    for (const char* caption : {"Check Model", "OK", "Delete Unused Vectors and Normals",
                                "Reassign Duplicate Vector References", "Combine Co-Position Verts"})
        EXPECT_NE(d.button(caption), nullptr) << caption;
    EXPECT_FALSE(d.button("Delete Unused Vectors and Normals")->isEnabled());
    EXPECT_FALSE(d.button("Reassign Duplicate Vector References")->isEnabled());

    d.button("Check Model")->click();
    QComboBox* vectors = d.list(VerifyList::Vectors);
    // Three findings: the unused vectors 3 and 4, and the duplicate pair 0 and 3.
    ASSERT_EQ(vectors->count(), 3); // vectors 3 and 4 unused, 0 and 3 equal
    EXPECT_EQ(vectors->currentIndex(), 0);
    EXPECT_EQ(vectors->itemText(0), "I-[3] Vector unused");
    EXPECT_EQ(vectors->itemText(2), "Duplicate vector Tbl #0-v0-v3");
    EXPECT_EQ(d.list(VerifyList::Textures)->itemText(0), "I-[1] Unused texture");
    EXPECT_TRUE(d.button("Delete Unused Vectors and Normals")->isEnabled());
    EXPECT_TRUE(d.button("Reassign Duplicate Vector References")->isEnabled());
    EXPECT_TRUE(std::filesystem::exists(dir / "VerifyLOD.txt"));
    d.button("Check Model")->click();
    EXPECT_EQ(vectors->count(), 3); // the second check replaces the lines

    std::vector<int> chosen;
    // The chooser gets the node number that follows "#" in a line; lines without one call nothing.
    d.setNodeChooser([&](int n) { chosen.push_back(n); });
    Q_EMIT vectors->activated(2);                      // "#0": the Root
    Q_EMIT vectors->activated(0);                      // no "#"
    Q_EMIT d.list(VerifyList::Textures)->activated(0); // an unused texture names no node
    EXPECT_EQ(chosen, (std::vector<int>{0}));

    int changed = 0;
    // Each clean-up that changes the model emits once; the run that beeps on a bad tolerance does
    // not, which gives a total of 3.
    QObject::connect(&d, &VerifyModelDlg::modelChanged, [&] { ++changed; });
    // The one reference to the duplicate is moved to its twin, after which the button turns off.
    d.button("Reassign Duplicate Vector References")->click();
    EXPECT_EQ(ui.lastMessage().text, "1 duplicate vectors have been reassigned.");
    EXPECT_FALSE(d.button("Reassign Duplicate Vector References")->isEnabled());
    // Vectors 3 and 4 go, which leaves 3 of the 5.
    d.button("Delete Unused Vectors and Normals")->click();
    EXPECT_EQ(ui.lastMessage().text, "2 vectors and 0 normals have been removed.");
    EXPECT_FALSE(d.button("Delete Unused Vectors and Normals")->isEnabled());
    EXPECT_EQ(m.nodes[0].vectors.size(), 3u);
    d.tolerance()->setText("a lot");
    d.button("Combine Co-Position Verts")->click();
    EXPECT_EQ(ui.calls.back().kind, UiCall::Kind::Beep);
    d.tolerance()->setText("2");
    d.button("Combine Co-Position Verts")->click();
    EXPECT_EQ(ui.lastMessage().text, "2 vectors have been zeroed.");
    EXPECT_EQ(changed, 3);
    EXPECT_TRUE(m.changed);
}

TEST(VerifyModelDlg, AReportThatCannotBeWrittenIsWarnedAboutAndTheListsStillFill) {
    app();
    test::TempDir dir;
    LodModel m = verifyModel();
    ScriptedUi ui;
    // The folder does not exist, so the report cannot be written.
    VerifyModelDlg d(m, 8, dir / "missing" / "VerifyLOD.txt", ui);
    d.check();
    EXPECT_EQ(ui.lastMessage().icon, Icon::Warning);
    EXPECT_EQ(d.list(VerifyList::Vectors)->count(), 3);
}

TEST(ChangePolyTypeDlg, ButtonsFollowTheRules) {
    app();
    ChangePolyTypeDlg d(25);
    EXPECT_EQ(d.windowTitle(), "Change Polygon Type");
    EXPECT_EQ(d.currentLabel()->text(), "25");
    EXPECT_EQ(d.newLabel()->text(), "25");
    EXPECT_TRUE(d.control("Transparent")->isChecked());
    EXPECT_TRUE(d.control("Clip")->isChecked());
    EXPECT_TRUE(d.control("Color/Vertices")->isChecked());
    EXPECT_TRUE(d.control("Shading/Vertices")->isChecked());

    // Dropping the texture also drops clip, and the type goes from 25 to 17.
    d.control("Texture/None")->click(); // clears the clip as well
    EXPECT_FALSE(d.control("Clip")->isChecked());
    EXPECT_EQ(d.newLabel()->text(), "17");
    d.control("Clip")->click(); // needs a texture
    EXPECT_TRUE(d.control("Texture/Texture")->isChecked());
    EXPECT_EQ(d.newLabel()->text(), "25");
    // Single shading with vertex colours is rejected: the label shows Error, Accept is off and no
    // type is returned.
    d.control("Shading/Single")->click();
    EXPECT_EQ(d.newLabel()->text(), "Error");
    EXPECT_FALSE(d.control("Accept")->isEnabled());
    EXPECT_FALSE(d.newType().has_value());
    d.control("Point")->click(); // excludes "Transparent"
    EXPECT_FALSE(d.control("Transparent")->isChecked());
    EXPECT_EQ(d.newLabel()->text(), "4");
    EXPECT_TRUE(d.control("Accept")->isEnabled());
    d.control("Line")->click();
    EXPECT_FALSE(d.control("Point")->isChecked());
    EXPECT_EQ(d.newLabel()->text(), "5");

    // Type 3 with colour 4 and normal 2; after the change to vertex colours and shading, both are
    // spread to one value per vertex.
    Primitive side = makePrimitive(3, {0, 1, 2}, 4);
    side.normal = 2;
    EXPECT_TRUE(changePolygonTypeAsked(side, nullptr, [](QDialog& dialog) {
        auto& c = static_cast<ChangePolyTypeDlg&>(dialog);
        c.control("Color/Vertices")->click();
        c.control("Shading/Vertices")->click();
        c.control("Accept")->click();
        return dialog.result();
    }));
    EXPECT_EQ(side.pType, 5);
    EXPECT_EQ(side.colors, (std::vector<int32_t>{4, 4, 4}));
    EXPECT_EQ(side.normals, (std::vector<int32_t>{2, 2, 2}));
}

TEST(NodeChangerDlg, SettingsControlsAndChange) {
    app();
    LodModel m = newLodModel({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, {}, {30, -1, 32});
    addChild(m, 0, makePrimitiveNode(NodeKind::PT, makePrimitive(2, {0, 1, 2}, 1)));
    addChild(m, 0, makePrimitiveNode(NodeKind::PT, makePrimitive(6, {0, 1, 2}, 1)));
    finishModel(m);
    const HdrFile hdr = header();
    RenumberList one{{0, 1}};
    ScriptedUi ui;
    // Nodes 1 and 2 are selected, and the list has a single renumber pair, 0 to 1.
    NodeChangerDlg d(m, hdr, {1, 2}, one, ui);
    EXPECT_EQ(d.windowTitle(), "Batch Node Change");
    for (const char* e :
         {"textureFrom", "textureTo", "colorFrom", "colorTo", "typeFrom", "typeTo", "vertexFrom", "vertexTo"})
        EXPECT_EQ(d.edit(e)->text(), "-1") << e;
    EXPECT_TRUE(d.control("filter/Any")->isChecked());
    EXPECT_FALSE(d.control("kind/LitPrim")->isEnabled());
    EXPECT_FALSE(d.control("processList")->isEnabled()); // one pair only
    EXPECT_EQ(d.renumberView()->item(0)->text(), "0 to 1");

    // Changing the type enables the kind choices and disables the filter; turning it off again
    // restores Any.
    d.control("changeType")->click();
    EXPECT_TRUE(d.control("kind/LitPrim")->isEnabled());
    EXPECT_FALSE(d.control("filter/Any")->isEnabled());
    EXPECT_FALSE(d.control("filter/Any")->isChecked());
    d.control("changeType")->click();
    EXPECT_TRUE(d.control("filter/Any")->isChecked());

    // Entries read "(index) texture number"; a row whose texture is negative leaves the edit
    // unchanged.
    QListWidget* textures = d.textureList("textureTo");
    EXPECT_EQ(textures->item(2)->text(), "(2) 32");
    textures->setCurrentRow(2);
    EXPECT_EQ(d.edit("textureTo")->text(), "2");
    textures->setCurrentRow(1); // the Root's entry is negative
    EXPECT_EQ(d.edit("textureTo")->text(), "2");

    d.edit("colorTo")->setText("3");
    // The chooser opens on colour 3's RGB; the answer 250, 250, 5 maps to the nearest header
    // colour, 3; the second answer cancels and keeps 3.
    ui.colors.push_back(ChosenColor{250, 250, 5}); // nearest: colour 3, yellow
    ui.colors.push_back(std::nullopt);
    d.control("colorTo/select")->click();
    d.control("colorTo/select")->click();
    const auto chooser = ui.ofKind(UiCall::Kind::ChooseColor);
    ASSERT_EQ(chooser.size(), 2u);
    EXPECT_EQ(chooser[0].text, "255 255 0");
    EXPECT_EQ(d.edit("colorTo")->text(), "3");

    // The type dialog opens on 0, and the runner leaves type 3 behind in the edit.
    d.setDialogRunner([](QDialog& dialog) {
        auto& c = static_cast<ChangePolyTypeDlg&>(dialog);
        EXPECT_EQ(c.currentLabel()->text(), "0");
        EXPECT_TRUE(c.control("Point")->isChecked());
        c.control("Point")->click(); // unchecked: a plain type 2
        c.control("Shading/Single")->click();
        c.control("Accept")->click();
        return dialog.result();
    });
    d.control("typeTo/select")->click();
    EXPECT_EQ(d.edit("typeTo")->text(), "3");

    // A fraction is not accepted as a number, so the change beeps and the dialog stays open.
    d.edit("vertexFrom")->setText("1.5");
    d.control("change")->click();
    EXPECT_EQ(ui.calls.back().kind, UiCall::Kind::Beep);
    EXPECT_EQ(d.result(), 0);
    // -1 means any vertex, so both nodes get type 3, and node 1's colour matches the from value
    // for the colour change.
    d.edit("vertexFrom")->setText("-1");
    d.control("change")->click();
    EXPECT_EQ(d.result(), 1);
    EXPECT_EQ(m.nodes[1].prim.pType, 3);
    EXPECT_EQ(m.nodes[1].prim.color, 3);
    EXPECT_EQ(m.nodes[2].prim.pType, 3);
    EXPECT_EQ(ui.lastMessage().text, "2 nodes have been changed.");
}

TEST(ChangeColorDlg, RemembersItsNumbersAndChangesTheChosenRange) {
    app();
    LodModel m = newLodModel({{0, 0, 0}});
    addChild(m, 0, makePrimitiveNode(NodeKind::PT, makePrimitive(2, {0}, 5)));
    addChild(m, 0, makePrimitiveNode(NodeKind::PT, makePrimitive(2, {0}, 5)));
    finishModel(m);
    const HdrFile hdr = header();
    ScriptedUi ui;
    int from = 0, to = 0;
    {
        // With no nodes selected, only the all-nodes choice is available.
        ChangeColorDlg none(m, hdr, {}, from, to, ui);
        EXPECT_FALSE(none.selectedNodes()->isEnabled());
        EXPECT_TRUE(none.allNodes()->isChecked());
    }
    ChangeColorDlg d(m, hdr, {2}, from, to, ui);
    EXPECT_EQ(d.windowTitle(), "Change Color");
    EXPECT_TRUE(d.selectedNodes()->isChecked());
    EXPECT_EQ(d.fromEdit()->text(), "0");
    d.fromEdit()->setText("5");
    // Colour 5 is magenta in the header above.
    EXPECT_NE(d.fromSample()->styleSheet().indexOf("rgb(255, 0, 255)"), -1);
    d.toEdit()->setText("8"); // no such colour: nothing happens
    d.button("Change")->click();
    EXPECT_EQ(d.result(), 0);
    EXPECT_TRUE(ui.messages().empty());
    // Only node 2 is selected, so node 1 keeps colour 5; the dialog writes from and to back to the
    // caller's variables.
    d.toEdit()->setText("6");
    d.button("Change")->click();
    EXPECT_EQ(d.result(), 1);
    EXPECT_EQ(ui.lastMessage().text, "1 color(s) have been changed in 1 node(s).");
    EXPECT_EQ(m.nodes[1].prim.color, 5);
    EXPECT_EQ(m.nodes[2].prim.color, 6);
    EXPECT_EQ(from, 5);
    EXPECT_EQ(to, 6);
}

// The first call sets all 16 custom colours to black, including one left from an earlier run; a
// later call keeps what was set in between.
TEST(PickHeaderColor, TheChoosersCustomColoursStartBlackAndKeepWhatTheUserPutsThere) {
    app();
    QColorDialog::setCustomColor(3, QColor(255, 0, 0)); // as Qt might bring back from an earlier run
    prepareCustomColors();
    for (int i = 0; i < QColorDialog::customCount(); ++i)
        EXPECT_EQ(QColorDialog::customColor(i), QColor(0, 0, 0)) << i;
    EXPECT_EQ(QColorDialog::customCount(), 16);
    QColorDialog::setCustomColor(2, QColor(0, 255, 0));
    prepareCustomColors();
    EXPECT_EQ(QColorDialog::customColor(2), QColor(0, 255, 0));
}
