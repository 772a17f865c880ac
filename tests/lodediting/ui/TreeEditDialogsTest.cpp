/*
 * Tests for two tree-editing dialogs. RemoveSubtreeDlg puts a CheckQuestion's question, title and
 * check-box label on screen and turns each of its three buttons into an answer and a dialog
 * result. AddNodeDlg starts with fixed field texts, reads its fields, and sends a request to the
 * edit core only when every field parses. Buttons here are found by their visible text, not by
 * object name.
 */
#include "DialogTestApp.h"
#include "lodediting/ui/AddNodeDlg.h"
#include "lodmodel/LodBuilder.h"
#include "platform/qt/RemoveSubtreeDlg.h"
#include "support/TreeFixtures.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

#include <gtest/gtest.h>

using namespace ns;
using namespace ns::test;

namespace {

// Returns the first push button whose text matches exactly, or null.
QPushButton* button(QWidget& w, const QString& text) {
    for (auto* b : w.findChildren<QPushButton*>())
        if (b->text() == text) return b;
    return nullptr;
}

} // namespace

TEST(RemoveSubtreeDlg, ShowsTheQuestionAndItsBoxAndAnswersByButton) {
    app();
    struct Case {
        const char* button;
        CheckAnswer answer;
        int result;
    };
    const Case cases[] = {
        {"Yes", CheckAnswer::Yes, 1}, {"No", CheckAnswer::No, 0}, {"Abort", CheckAnswer::Abort, -99}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        CheckQuestion q{"Remove the Subtree or DOF?", "Subtree or DOF in Block",
                        "Combine Co-position Vectors", true};
        RemoveSubtreeDlg d(q);
        EXPECT_EQ(d.windowTitle(), "Subtree or DOF in Block");
        EXPECT_EQ(d.findChild<QLabel*>()->text(), "Remove the Subtree or DOF?");
        EXPECT_EQ(d.checkBox()->text(), "Combine Co-position Vectors");
        EXPECT_TRUE(d.checkBox()->isChecked());
        d.checkBox()->setChecked(false);
        ASSERT_NE(button(d, c.button), nullptr);
        button(d, c.button)->click();
        EXPECT_EQ(d.answer(), c.answer);
        EXPECT_EQ(d.result(), c.result);
        EXPECT_FALSE(d.checked());
    }
}

TEST(AddNodeDlg, StartsWithTheDialogsTextsAndAddsThroughTheCore) {
    app();
    LodModel m = newLodModel(someVectors(2));
    addChild(m, 0, leaf(1));
    finishModel(m);
    Editor ed(std::move(m));
    makeWorkingCopy(ed.model, 1, ed.workingCopy);
    AddNodeDlg d(ed.edit, {LinkField::Ch});
    EXPECT_EQ(d.windowTitle(), "Add Nodes");
    // The kind list has ten entries and starts on Subtree.
    EXPECT_EQ(d.kindList()->count(), 10);
    EXPECT_EQ(d.kindList()->currentItem()->text(), "Subtree");
    const std::pair<const char*, const char*> starts[] = {
        {"Quantity:", "1"}, {"pType", "9"},    {"nVerts", "3"},    {"nVects", "1"},      {"nNorms", "1"},
        {"Slot #", "0"},    {"X", "0.000000"}, {"nx", "0.000000"}, {"Scale", "0.000000"}};
    for (const auto& [label, start] : starts)
        EXPECT_EQ(d.field(label)->text(), start) << label;
    std::vector<QString> labels;
    for (auto* l : d.findChildren<QLabel*>())
        labels.push_back(l->text());
    // The "From:" label names the kind of the node being added to; node 1 is a PT leaf.
    EXPECT_NE(std::find(labels.begin(), labels.end(), "PT"), labels.end()); // "From:" the node's kind

    // A field that is no number beeps and keeps the dialog open; nothing is added.
    d.kindList()->setCurrentRow(1); // Slot
    d.field("X")->setText("one");
    d.add();
    // A field that does not parse stops the dialog before the core is called: no UI call is made,
    // no node is added and the working copy stays held.
    EXPECT_TRUE(ed.ui.calls.empty()); // the core was not asked
    EXPECT_EQ(ed.model.nodeCount(), 2);
    EXPECT_TRUE(ed.workingCopy.held());

    // A refusal of the core: its message, and the dialog stays open.
    d.field("X")->setText("1.5");
    d.field("Slot #")->setText("31");
    d.add();
    // Slot 31 is refused by the core itself; its message is shown and the dialog result stays 0.
    EXPECT_EQ(ed.onlyMessage().text, "Slot number is out of range (0-30).");
    EXPECT_EQ(d.result(), 0);

    d.field("Slot #")->setText("2");
    d.field("Quantity:")->setText("3");
    d.add();
    EXPECT_EQ(d.result(), kEditDone);
    EXPECT_EQ(ed.onlyMessage().text, "3 node(s) added successfully.");
    // Three slots are added after p1. Each takes its location from X, so node 2 sits at (1.5, 0,
    // 0).
    EXPECT_EQ(picture(ed.model), "R(p1 slot2 slot2 slot2)");
    EXPECT_EQ(ed.model.nodes[2].location, (Vec3{1.5f, 0, 0}));
}
