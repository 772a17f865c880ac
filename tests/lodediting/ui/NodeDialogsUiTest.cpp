/*
 * Tests for the node property dialogs and their nested editors, run on a small built model: the
 * LP, PT, Root, Switch and DOF dialogs, the vector table, the texture vertex editor and Move
 * Model. Each test builds a Host and calls makeWorkingCopy on a node before it constructs a
 * dialog, because the dialog shows and edits that working copy. host.exec is replaced by a lambda
 * that records the nested dialog's object name and returns the test's answer callback, so a test
 * drives a nested dialog inside answer and the value it returns becomes the nested dialog's
 * result. Messages, questions and file choices go through the ScriptedUi, which the tests script
 * in advance and read back afterwards.
 */
#include "lodediting/ui/NodeDialogsUi.h"
#include "lodmodel/LodBuilder.h"
#include "lodmodel/TableListing.h"
#include "platform/SettingsStore.h"
#include "support/ScriptedUi.h"
#include "support/TempDir.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTableWidget>

#include <gtest/gtest.h>

#include <cmath>

using namespace ns;
using namespace ns::test;

namespace {

// Builds one QApplication for the whole test binary on the first call. The argc and argv are
// static because Qt keeps using the argument storage while the application object lives, and no
// widget can be created before the application exists.
QApplication& app() {
    static int argc = 1;
    static char name[] = "test";
    static char* argv[] = {name, nullptr};
    static QApplication instance(argc, argv);
    return instance;
}

// Sizes the widget to its contents and saves a grab of it as a PNG under NODESMITH_BUILD_DIR. If
// the save fails, the check fails and prints the path, and the test keeps running.
void shot(QWidget& w, const char* name) {
    w.adjustSize();
    const std::string file = std::string(NODESMITH_BUILD_DIR) + "/" + name;
    EXPECT_TRUE(w.grab().toImage().save(QString::fromStdString(file))) << file;
}

// A Root (8 vectors, 8 normals, textures 3 and 4) with a two-sided textured LP, a PT of per-vertex colours
// and normals, and a DOF.
struct Host {
    LodModel model;
    WorkingCopy wc;
    NodeDialogMemory memory;
    HdrFile hdr;
    LodNumbering numbering;
    RenumberList renumber;
    ScriptedUi ui;
    Vec3 rotation;
    // Each nested dialog's objectName is appended here in the order host.exec receives them.
    std::vector<std::string> opened; // nested dialogs run, by object name
    // By default every nested dialog is answered with 0. A test replaces this callback to drive
    // the nested dialog it expects.
    std::function<int(QDialog&)> answer = [](QDialog&) { return 0; };
    // This member is declared last so that every member it takes by reference is built before it.
    // The null last argument means no database; the Output Text test sets host.db itself.
    NodeDialogHost host{model, wc, memory, hdr, numbering, renumber, ui, nullptr};

    // The eight vectors lie on a circle of radius 3 at angles 0 to 7 radians, and their z
    // alternates between 0 and 1. For example, i = 1 gives about (1.62, 2.52, 1). Every normal is
    // +z. The LP's texture index 1 selects global texture 4 from the Root's list {3, 4}. Side B
    // copies side A with the plane normal flipped.
    Host() {
        app();
        VectorTable v;
        NormalTable n;
        for (int i = 0; i < 8; ++i) {
            v.push_back({std::cos(float(i)) * 3, std::sin(float(i)) * 3, float(i % 2)});
            n.push_back({0, 0, 1});
        }
        model = newLodModel(v, n, {3, 4});
        Primitive a = makePrimitive(8, {0, 1, 2, 3}, 5);
        a.colors = {5, 6, 7, 8};
        a.uvs = {{0.1f, 0.1f}, {0.9f, 0.1f}, {0.9f, 0.9f}, {0.1f, 0.9f}};
        a.plane = {0, 0, 1, 0};
        a.texture = 1;
        Primitive b = a;
        b.plane = {0, 0, -1, 0};
        addChild(model, 0, makeLp(a, b));
        Primitive p = makePrimitive(5, {1, 3, 6, 7, 2});
        p.normals = {1, 3, 6, 7, 2};
        p.colors = {4, 5, 6, 7, 8};
        addChild(model, 0, makePrimitiveNode(NodeKind::PT, p));
        addChild(model, 0, makeDof(2, {{1, 0, 0}, {0, 1, 0}, {1, 1, 0}}));
        finishModel(model);
        // colorCount is 10, which is above every colour index the primitives use (at most 8).
        hdr.colorCount = 10;
        host.exec = [this](QDialog& d) {
            opened.push_back(d.objectName().toStdString());
            return answer(d);
        };
        // The host reads and writes the Host's rotation field through these two callbacks.
        host.rotation = [this] { return rotation; };
        host.setRotation = [this](Vec3 r) { rotation = r; };
    }
    // Returns the number of the first node of kind k in node order, or -1 if there is none.
    int node(NodeKind k) const {
        for (int i = 0; i < model.nodeCount(); ++i)
            if (model.nodes[std::size_t(i)].kind() == k) return i;
        return -1;
    }
};

// Finds a push button by its object name and returns null when there is none.
QPushButton* button(QWidget& w, const QString& name) {
    return w.findChild<QPushButton*>(name);
}

} // namespace

TEST(NodeDialogsUi, LpDialogOnATexturedPolygon) {
    Host h;
    const int lp = h.node(NodeKind::LP);
    makeWorkingCopy(h.model, lp, h.wc);
    NodePropertyDlg d(h.host);
    EXPECT_EQ(d.objectName(), "NodeLitePrimDlg");
    EXPECT_EQ(d.windowTitle(), "Node - Light Primative");
    EXPECT_EQ(d.typeList()->currentText(), "LP");
    // Numeric fields show six decimals in a width of ten, so a negative value takes the leading
    // space (see " -1.000000" below).
    EXPECT_EQ(d.field("nx")->text(), "  0.000000");
    EXPECT_EQ(d.vertexTable()->rowCount(), 4);
    // Row 1 is vertex 1, whose uv is (0.9, 0.1), so column 4 holds u.
    EXPECT_EQ(d.vertexTable()->item(1, 4)->text(), "  0.900000");
    ASSERT_NE(button(d, "Side  A"), nullptr);
    ASSERT_NE(button(d, "Copy  u /v"), nullptr);
    // Paste stays disabled until something has been copied.
    EXPECT_FALSE(button(d, "Paste  u /v")->isEnabled());
    EXPECT_TRUE(button(d, "Texture...")->isEnabled());
    // The entry reads as local index 1 followed by its global number 4 from the Root's list.
    EXPECT_EQ(d.findChild<QComboBox*>("Texture")->currentText(), "1 (4)");
    shot(d, "nodesmith-lp-dialog.png");

    // "Side B", a typed plane, then Accept: the typed values land in side B and the node is written back.
    button(d, "Side B")->click();
    // Side B shows its own plane, so nz reads -1 instead of side A's +1.
    EXPECT_EQ(d.field("nz")->text(), " -1.000000");
    d.field("Location")->setText("2.5");
    d.vertexTable()->selectRow(0);
    button(d, "Copy  u /v")->click();
    EXPECT_TRUE(button(d, "Paste  u /v")->isEnabled());
    d.vertexTable()->selectRow(2);
    button(d, "Paste  u /v")->click();
    // A paste uses up the copied uv and turns Paste off again.
    EXPECT_FALSE(button(d, "Paste  u /v")->isEnabled());
    button(d, "Accept")->click();
    EXPECT_EQ(d.result(), 1);
    // The typed Location becomes plane[3] of side B only.
    EXPECT_EQ(h.wc.copy.sideB.plane[3], 2.5f);
    // Row 0's (0.1, 0.1) replaced row 2's original (0.9, 0.9).
    EXPECT_EQ(h.wc.copy.sideB.uvs[2], (TexCoord{0.1f, 0.1f}));
    EXPECT_TRUE(h.ui.messages().empty());
}

// Choosing CP (entry 2) in the type list asks for confirmation. Answering No puts the list back on
// PT and leaves the node alone. Answering Yes ends the dialog with result 22 and turns the working
// copy into a CP.
TEST(NodeDialogsUi, TypeListAsksAndNoRestoresTheList) {
    Host h;
    const int pt = h.node(NodeKind::PT);
    makeWorkingCopy(h.model, pt, h.wc);
    NodePropertyDlg d(h.host);
    EXPECT_EQ(d.objectName(), "NodePrimTDlg");
    h.ui.answer(Answer::No);
    d.typeList()->setCurrentIndex(2);
    Q_EMIT d.typeList()->activated(2);
    EXPECT_EQ(h.ui.calls.back().text, "Do you want to change this PT node to a CP node?");
    EXPECT_EQ(d.typeList()->currentText(), "PT");
    EXPECT_EQ(h.wc.copy.kind(), NodeKind::PT);
    h.ui.answer(Answer::Yes);
    Q_EMIT d.typeList()->activated(2);
    EXPECT_EQ(d.result(), 22);
    EXPECT_EQ(h.wc.copy.kind(), NodeKind::CP);
    // Both scripted answers must have been used by the questions.
    h.ui.expectAllUsed();
}

TEST(NodeDialogsUi, RootDialogAndScript) {
    Host h;
    makeWorkingCopy(h.model, 0, h.wc);
    NodePropertyDlg d(h.host);
    EXPECT_EQ(d.windowTitle(), "Node - Root");
    // The script list has 20 entries. Entry 19 is stored as script 18, so the stored value is the
    // entry index minus one, and entry 0 is "None".
    EXPECT_EQ(d.scriptList()->count(), 20);
    EXPECT_EQ(d.scriptList()->currentText(), "None");
    // The Root's list shows its two textures, 3 and 4.
    EXPECT_EQ(d.list()->count(), 2);
    shot(d, "nodesmith-root-dialog.png");
    d.scriptList()->setCurrentIndex(19);
    button(d, "Accept")->click();
    EXPECT_EQ(h.wc.copy.script, 18);
}

// Deleting rows 2 and 5 from the eight vectors and accepting rewrites the Root's table and
// renumbers the PT's references. An index drops by the number of deleted rows below it, so 3
// becomes 2, 6 becomes 4 and 7 becomes 5. The reference to deleted vector 2 reads 2 afterwards.
TEST(NodeDialogsUi, VectorTableDialogDeletesAndRootCancelKeepsTheTables) {
    Host h;
    makeWorkingCopy(h.model, 0, h.wc);
    NodePropertyDlg root(h.host);
    h.answer = [&](QDialog& dlg) {
        auto* v = qobject_cast<LODVectorDataDlg*>(&dlg);
        if (!v) return 0;
        EXPECT_EQ(v->windowTitle(), "LOD Vector Data");
        EXPECT_EQ(v->table()->rowCount(), 8);
        shot(*v, "nodesmith-vector-table.png");
        v->table()->setSelectionMode(QAbstractItemView::MultiSelection);
        v->table()->selectRow(2);
        v->table()->selectRow(5);
        v->button("Delete Vector(s)")->click();
        EXPECT_EQ(v->table()->rowCount(), 6);
        v->button("Accept")->click();
        return v->result();
    };
    button(root, "Vectors...")->click();
    EXPECT_EQ(h.model.nodes[0].vectors.size(), 6u);
    const NodeRecord& pt = h.model.nodes[std::size_t(h.node(NodeKind::PT))];
    EXPECT_EQ(pt.prim.vertices, (std::vector<int32_t>{1, 2, 4, 5, 2}));
    EXPECT_EQ(root.field("Vectors")->text(), "6");
    // Cancel of the Root dialog now reports the tree change, so the window regenerates.
    button(root, "Cancel")->click();
    // Cancelling the Root dialog after the table change returns 10, not 0.
    EXPECT_EQ(root.result(), 10);
}

// "Output Text" writes the table the dialog shows, after its edits, in the shared listing format.
TEST(NodeDialogsUi, VectorTableOutputTextListsTheShownTable) {
    Host h;
    MemorySettingsStore store;
    // The database gives the dialog a start folder inside the temp directory. The output file
    // itself comes from the scripted file answer.
    ObjectDatabase db(store);
    TempDir dir;
    db.settings.startFolder = dir.folder();
    h.host.db = &db;
    const std::string file = (dir.path() / "vectors.txt").string();
    makeWorkingCopy(h.model, 0, h.wc);
    NodePropertyDlg root(h.host);
    std::vector<Vec3> shown;
    h.answer = [&](QDialog& dlg) {
        auto* v = qobject_cast<LODVectorDataDlg*>(&dlg);
        if (!v) return 0;
        v->table()->selectRow(4);
        v->button("Delete Vector(s)")->click();
        shown = v->core().vectors();
        h.ui.file(file);
        v->button("Output Text")->click();
        v->button("Cancel")->click();
        return v->result();
    };
    button(root, "Vectors...")->click();
    ASSERT_EQ(shown.size(), 7u);
    const std::vector<uint8_t> written = readBytes(file);
    // The listing holds the seven rows left after the deletion, not the model's eight.
    EXPECT_EQ(std::string(written.begin(), written.end()), tableListing(ListingKind::Vectors, shown));
    EXPECT_EQ(h.model.nodes[0].vectors.size(), 8u); // cancelled: the model keeps its table
}

// The editor works on side A of the LP over global texture 4.
TEST(NodeDialogsUi, TextureVertexEditor) {
    Host h;
    const int lp = h.node(NodeKind::LP);
    makeWorkingCopy(h.model, lp, h.wc);
    NodeTextureEditDlg d(h.host, &h.wc.copy.prim, 4);
    EXPECT_EQ(d.windowTitle(), "Node Texture Vertex Edit");
    const QImage pic = d.picture();
    // The outline is drawn over the picture at u x S, v x S.
    const int s = pic.width();
    // Side A's edge from (0.1, 0.1) to (0.9, 0.1) passes (0.5, 0.1), so the outline colours that
    // pixel.
    EXPECT_EQ(pic.pixelColor(int(0.5f * s), int(0.1f * s)), QColor(Qt::yellow));
    shot(d, "nodesmith-texture-vertex-editor.png");
    button(d, "cw")->click();
    button(d, "Accept")->click();
    // Accept keeps the rotated uvs, so vertex 0 no longer holds its first uv, and the model is
    // marked changed.
    EXPECT_NE(h.wc.copy.prim.uvs[0], (TexCoord{0.1f, 0.1f}));
    EXPECT_TRUE(h.model.changed);
}

// DOFEditDlg writes straight into the model's node, while the DOF property dialog holds the
// working copy. The property dialog only carries the editor's translation after refresh() has run.
TEST(NodeDialogsUi, DofEditorWorksOnTheNodeAndTheDialogCopy) {
    Host h;
    const int dof = h.node(NodeKind::DOF);
    makeWorkingCopy(h.model, dof, h.wc);
    NodePropertyDlg dialog(h.host);
    DOFEditDlg ed(h.host, dof, false);
    ASSERT_TRUE(ed.opened());
    EXPECT_EQ(ed.windowTitle(), "DOF Matrix Edit");
    EXPECT_EQ(ed.field("i X")->text(), "  1.000000");
    ed.field("Move X")->setText("2");
    ed.button("Apply Translation")->click();
    EXPECT_EQ(h.model.nodes[std::size_t(dof)].translation.x, 2.0f);
    EXPECT_EQ(ed.field("Translation X")->text(), "  2.000000");
    shot(ed, "nodesmith-dof-editor.png");
    // The DOF dialog accepted afterwards carries the editor's change.
    dialog.refresh();
    button(dialog, "Accept")->click();
    EXPECT_EQ(h.wc.copy.translation.x, 2.0f);

    // No vectors: refused.
    h.model.nodes[std::size_t(dof)].vectors.clear();
    DOFEditDlg none(h.host, dof, false);
    EXPECT_FALSE(none.opened());
    EXPECT_EQ(h.ui.lastMessage().text, "There are no vectors in this DOF.");
}

TEST(NodeDialogsUi, SwitchStatesAndMoveModel) {
    Host h;
    LodModel m = newLodModel({{1, 1, 1}});
    NodeRecord sw = makeSwitch(30, 2);
    addChild(m, 0, sw);
    finishModel(m);
    h.model = m;
    makeWorkingCopy(h.model, 1, h.wc);
    NodePropertyDlg d(h.host);
    EXPECT_EQ(d.windowTitle(), "Node - Switch");
    // State 1 of the new Switch shows as "(1)" followed by its pointer -1.
    EXPECT_EQ(d.list()->item(1)->text(), "(1)   -1");
    d.list()->setCurrentRow(0);
    button(d, "Delete State")->click();
    EXPECT_EQ(d.list()->count(), 1);
    button(d, "Accept")->click();
    // With one state deleted, Accept still warns that the switch value is out of range, and the
    // working copy keeps a single state.
    EXPECT_EQ(h.ui.lastMessage().text, "Switch value is out of range.");
    EXPECT_EQ(h.wc.copy.states.size(), 1u);

    MoveModelDlg move(h.model, {1, 2, 3});
    // Move Model shows its offsets with two decimals.
    EXPECT_EQ(move.field("Y")->text(), " 2.00");
    button(move, "Move")->click();
    // Moving the single vector (1, 1, 1) by (1, 2, 3) gives (2, 3, 4).
    EXPECT_EQ(h.model.nodes[0].vectors[0], (Vec3{2, 3, 4}));
}
