// The texture mapping dialog opened by Tools 11 and the texture set viewer, on the sample database.
#include "EditorFixture.h"

#include "lodediting/ui/AreaSearchDlg.h"
#include "lodediting/ui/NodeDialogsUi.h"
#include "lodediting/ui/NodesmithDialog.h"
#include "lodediting/ui/TextureMapDlg.h"
#include "lodediting/ui/TextureViewerDlg.h"
#include "session/Workspace.h"
#include "shell/SampleDatabase.h"
#include "shell/SampleLods.h"

#include <QCheckBox>
#include <QImageReader>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPointingDevice>

#include <gtest/gtest.h>

using namespace ns;
using namespace ns::test;

namespace {

// Used both to open this LOD in the editor and as the expected "LOD #" label of the texture
// viewer, so the two always name the same LOD.
constexpr int kPanels = 4; // the sample's textured panels

// Opens LOD kPanels in the node editor on construction; hiRes goes to SampleWindow, and the tests
// use it to choose between the normal and the large dialog layout.
struct PanelsEditor : SampleWindow {
    explicit PanelsEditor(bool hiRes = false) : SampleWindow(hiRes) { editLod(kPanels); }
    NodesmithDialog& w() { return *window->lodEditor(); }
    // Selects every polygon node.
    std::vector<int> selectPolygons() {
        std::vector<int> nodes;
        // Walks node indices in order, so the selection is ascending and its front is the lowest
        // primitive index.
        for (int n = 0; n < ws.doc.model.nodeCount(); ++n)
            if (isPrimitiveNode(ws.doc.model.nodes[std::size_t(n)].kind())) nodes.push_back(n);
        w().editor().selection().selection = nodes;
        // Needs at least one primitive node, because the current node is taken from nodes.front().
        w().editor().selection().current = nodes.front();
        return nodes;
    }
    // The row index in the tools list is the tool number, so runTool(11) selects tool 11 and "Go"
    // runs it.
    void runTool(int number) {
        w().toolsList()->setCurrentRow(number);
        w().button("Go")->click();
    }
};

// A function-local static creates the device on first use and reuses it for every synthetic event;
// it is never deleted and lives until the process ends.
const QPointingDevice* testMouse() {
    static const QPointingDevice* device =
        new QPointingDevice("texture test mouse", 9101, QInputDevice::DeviceType::Mouse,
                            QPointingDevice::PointerType::Generic, QInputDevice::Capability::Position, 1, 3);
    return device;
}

// The local and window positions are both p, and the global one comes from mapToGlobal.
void mouse(QWidget* w, QEvent::Type type, QPoint p, Qt::MouseButton b,
           Qt::KeyboardModifiers m = Qt::NoModifier) {
    // A release reports no buttons still held, while a press or move reports the given button as
    // held, as a real mouse would.
    QMouseEvent e(type, QPointF(p), QPointF(p), QPointF(w->mapToGlobal(p)), b,
                  type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::MouseButtons(b), m, testMouse());
    // sendEvent delivers the event directly rather than posting it, so its effects are visible as
    // soon as mouse() returns.
    QCoreApplication::sendEvent(w, &e);
}

// Screenshots go under the directory in the NODESMITH_BUILD_DIR macro, e.g. "name.png" becomes
// "<build dir>/name.png".
std::string shotPath(const std::string& name) {
    return std::string(NODESMITH_BUILD_DIR) + "/" + name;
}

} // namespace

// "Edit Verts" opens the texture vertex editor on the current polygon's coordinates; what it accepts
// comes back into the mapping dialog, and reaches the LOD only through "Apply".
TEST(TextureMappingWindow, EditVertsEditsTheCurrentSliceUntilApply) {
    PanelsEditor f;
    f.selectPolygons();
    // Clearing the flag first means any write the dialog makes to the LOD shows up as changed ==
    // true.
    f.ws.doc.model.changed = false;
    // A full copy of the model, so every node's coordinates can be compared after the dialog
    // closes.
    const LodModel before = f.ws.doc.model;
    std::vector<TexCoord> edited, afterEdit;
    // Starts true so the check fails if the mapping dialog's callback never reaches the point
    // where it records the flag.
    bool changedWhileOpen = true;
    // The callback runs for each modal dialog; the vertex editor opens inside the mapping dialog's
    // own callback, so the first branch answers that inner dialog.
    f.answerDialog = [&](QDialog& d) {
        if (auto* edit = qobject_cast<NodeTextureEditDlg*>(&d)) {
            edited = edit->core().uvs();
            EXPECT_FALSE(edited.empty());
            edit->core().setVertex(0, {0.25f, 0.75f});
            // Mirrors the change in the expected copy, so edited matches what the editor now
            // holds.
            edited[0] = {0.25f, 0.75f};
            edit->accept();
            return edit->result();
        }
        auto* dlg = qobject_cast<TextureMapDlg*>(&d);
        if (!dlg) return 0;
        // Captured before "Edit Verts" so its size can be compared with the coordinates the editor
        // was given.
        const std::vector<TexCoord> slice = dlg->mapping().currentSlice();
        dlg->button("Edit Verts")->click();
        EXPECT_EQ(edited.size(), slice.size());
        afterEdit = dlg->mapping().currentSlice();
        // Read while the mapping dialog is still open: an accepted vertex edit must not reach the
        // LOD before "Apply".
        changedWhileOpen = f.ws.doc.model.changed;
        // Cancel discards the edited slice, so the LOD must still equal `before` afterwards.
        dlg->button("Cancel")->click();
        return dlg->result();
    };
    f.runTool(11);
    ASSERT_FALSE(afterEdit.empty());
    EXPECT_EQ(afterEdit[0].u, 0.25f);
    EXPECT_EQ(afterEdit[0].v, 0.75f);
    EXPECT_FALSE(changedWhileOpen);
    // Cancelled: the LOD keeps its coordinates.
    EXPECT_FALSE(f.ws.doc.model.changed);
    for (std::size_t n = 0; n < before.nodes.size(); ++n)
        EXPECT_EQ(f.ws.doc.model.nodes[n].prim.uvs, before.nodes[n].prim.uvs) << n;
}

TEST(TextureMappingWindow, ToolsElevenOpensTheDialogOnTheSelection) {
    // Runs once with the normal layout and once with the large one, whose object name, "All"
    // caption and area width differ.
    for (bool large : {false, true}) {
        SCOPED_TRACE(large);
        PanelsEditor f(large);
        std::vector<int> nodes = f.selectPolygons();
        int seen = 0;
        f.answerDialog = [&](QDialog& d) {
            auto* dlg = qobject_cast<TextureMapDlg*>(&d);
            if (!dlg) return 0;
            ++seen;
            EXPECT_EQ(dlg->windowTitle(), "Texture Mapping");
            EXPECT_EQ(dlg->objectName(), large ? "R1024TexMapDlg" : "TextureMapDlg");
            EXPECT_EQ(dlg->button("All")->text(), large ? "Show All" : "All");
            EXPECT_EQ(dlg->textureList()->count(), 12);
            EXPECT_EQ(dlg->textureList()->item(1)->text(), "1 [37]");
            // Position 0: PT, CP and LP side A panels (q % 3 == 0) and LP sides B ((q + 1) % 3 == 0).
            const TexMapWorkingSet& set = dlg->mapping().set();
            EXPECT_EQ(set.position, 0);
            EXPECT_EQ(dlg->nodeList()->count(), int(set.polygons.size()));
            EXPECT_EQ(dlg->nodesCount()->text(), QString::number(set.polygons.size()));
            bool sideB = false;
            for (int k = 0; k < dlg->nodeList()->count(); ++k)
                sideB = sideB || dlg->nodeList()->item(k)->text().endsWith("-Side B");
            EXPECT_TRUE(sideB);
            // The angle is shown with a leading space and two decimals, and the tolerance with
            // five decimals.
            EXPECT_EQ(dlg->angleBox()->text(), " 45.00");
            EXPECT_EQ(dlg->toleranceBox()->text(), "0.00100");
            EXPECT_TRUE(dlg->button("Edit Verts")->isEnabled());
            dlg->button("All")->click();
            const QImage shot = dlg->grab().toImage();
            EXPECT_TRUE(shot.save(QString::fromStdString(
                shotPath(large ? "nodesmith-texture-mapping-large.png" : "nodesmith-texture-mapping.png"))));
            // The picture shows the texture with the outlines over it.
            const QImage area = dlg->area()->render();
            // The width of the rendered area is 512 in the normal layout and 768 in the large one.
            EXPECT_EQ(area.width(), large ? 768 : 512);
            // "Top" projects the panels (they face down), "Apply" writes them.
            dlg->button("Top")->click();
            dlg->button("Apply")->click();
            // Exactly one beep is recorded across the whole sequence of button clicks.
            EXPECT_EQ(f.ui.ofKind(UiCall::Kind::Beep).size(), 1u);
            EXPECT_EQ(dlg->nodeList()->currentRow(), 0);
            dlg->button("Accept")->click();
            return dlg->result();
        };
        // Reset so the later check proves that "Accept" wrote the projected coordinates to the
        // LOD.
        f.ws.doc.model.changed = false;
        f.runTool(tool::TextureMapping);
        EXPECT_EQ(seen, 1);
        EXPECT_TRUE(f.ws.doc.model.changed);
        // After "Top" the panels of position 0 span 0..1 in u.
        float lo = 1, hi = 0;
        for (int n : nodes) {
            const Primitive& p = f.ws.doc.model.nodes[std::size_t(n)].prim;
            if (p.texture != 0) continue;
            for (const TexCoord& c : p.uvs)
                lo = std::min(lo, c.u), hi = std::max(hi, c.u);
        }
        EXPECT_NEAR(lo, 0.0f, 1e-6f);
        EXPECT_NEAR(hi, 1.0f, 1e-6f);
    }
}

TEST(TextureMappingWindow, JoinMarksTheLodAndClosesAsCancel) {
    PanelsEditor f;
    f.selectPolygons();
    f.answerDialog = [&](QDialog& d) {
        auto* dlg = qobject_cast<TextureMapDlg*>(&d);
        if (!dlg) return 0;
        // A tolerance of 0.6 comes back as 0.5 once "Join Verts" runs, so the dialog caps the
        // value it uses.
        dlg->toleranceBox()->setText("0.6");
        dlg->button("Join Verts")->click();
        EXPECT_EQ(dlg->toleranceBox()->text(), "0.5");
        dlg->toleranceBox()->setText("0.001");
        dlg->button("Join Verts")->click();
        // No button closes the dialog, yet the LOD must still be marked changed by the joins.
        return dlg->result();
    };
    f.ws.doc.model.changed = false;
    f.runTool(tool::TextureMapping);
    EXPECT_TRUE(f.ws.doc.model.changed);
    EXPECT_EQ(f.ui.lastMessage().title, "Check Completed");
    EXPECT_NE(f.ui.lastMessage().text, "0 txVerts joined");
    // The tolerance stays for the run.
    EXPECT_FLOAT_EQ(f.ws.texMap.tolerance, 0.001f);
}

TEST(TextureMappingWindow, AreaSearchListStaysUsableOverTheDialog) {
    PanelsEditor f;
    f.selectPolygons();
    bool listed = false;
    f.answerDialog = [&](QDialog& d) {
        auto* dlg = qobject_cast<TextureMapDlg*>(&d);
        if (!dlg) return 0;
        // Panel 0's first corner (0, 0) plus jitter 0 lies at the area's top-left.
        QWidget* area = dlg->area();
        // A Ctrl-drag from (0, 0) to (3, 3) over the area must open the area search list.
        mouse(area, QEvent::MouseButtonPress, {0, 0}, Qt::LeftButton, Qt::ControlModifier);
        mouse(area, QEvent::MouseMove, {3, 3}, Qt::LeftButton, Qt::ControlModifier);
        mouse(area, QEvent::MouseButtonRelease, {3, 3}, Qt::LeftButton, Qt::ControlModifier);
        AreaSearchDlg* list = f.w().areaSearch();
        listed = list != nullptr;
        if (list) {
            // The list is parented to the mapping dialog rather than the editor, which keeps it
            // usable while the modal dialog is open.
            EXPECT_EQ(list->parent(), dlg);
            EXPECT_GE(list->list()->count(), 1);
        }
        return 0;
    };
    f.runTool(tool::TextureMapping);
    EXPECT_TRUE(listed);
}

TEST(TextureMappingWindow, ExportedMapReadsBackAsAnIndexedBitmap) {
    PanelsEditor f;
    f.selectPolygons();
    const std::string file = (f.dir / "panels.bmp").string();
    f.answerDialog = [&](QDialog& d) {
        auto* dlg = qobject_cast<TextureMapDlg*>(&d);
        if (!dlg) return 0;
        // The queued file name answers the save prompt, and the queued "No" answers the question
        // that follows it.
        f.ui.file(file).answer(Answer::No);
        dlg->button("Export Map...")->click();
        return 0;
    };
    f.runTool(tool::TextureMapping);
    EXPECT_EQ(f.ui.lastMessage().title, "Tex Map Saved");
    QImageReader reader(QString::fromStdString(file));
    QImage map = reader.read();
    ASSERT_FALSE(map.isNull()) << reader.errorString().toStdString();
    EXPECT_EQ(map.width(), 512);
    EXPECT_EQ(map.height(), 512);
    EXPECT_EQ(map.format(), QImage::Format_Indexed8);
    // The palette of the panels' texture 0, texture 36 of the directory.
    const TextureEntry& e = f.ws.hdr.textures[36];
    const PaletteEntry& pal = f.ws.hdr.palettes[e.paletteIndex];
    ASSERT_EQ(map.colorTable().size(), 256);
    for (int k = 0; k < 256; ++k)
        EXPECT_EQ(map.colorTable()[k], qRgb(pal.red[k], pal.green[k], pal.blue[k])) << k;
    // Every vertex of a side A on position 0 is black; a pixel away from all outlines is white.
    auto nearest = [&](int r, int g, int b) {
        // bestD = -1 marks "nothing yet", so the first palette entry is always taken before any
        // comparison.
        int best = 0;
        long bestD = -1;
        for (int k = 0; k < 256; ++k) {
            long dr = pal.red[k] - r, dg = pal.green[k] - g, db = pal.blue[k] - b;
            long dist = dr * dr + dg * dg + db * db;
            // Squared RGB distance with a strict "<": on a tie the lower palette index wins.
            if (bestD < 0 || dist < bestD) best = k, bestD = dist;
        }
        return best;
    };
    const int black = nearest(0, 0, 0), white = nearest(255, 255, 255);
    int vertices = 0;
    for (const NodeRecord& n : f.ws.doc.model.nodes) {
        if (!isPrimitiveNode(n.kind()) || n.prim.texture != 0 || !isTexturedType(n.prim.pType)) continue;
        for (const TexCoord& c : n.prim.uvs) {
            // Maps u in 0..1 onto 512 pixels and caps the result, e.g. u = 0.5 gives x = 256 and u
            // = 1 gives 512, capped to 511.
            const int x = std::min(511, int(512 * std::clamp(c.u, 0.0f, 1.0f)));
            const int y = std::min(511, int(512 * std::clamp(c.v, 0.0f, 1.0f)));
            EXPECT_EQ(map.pixelIndex(x, y), black) << x << "," << y;
            ++vertices;
        }
    }
    EXPECT_GT(vertices, 8);
    // Must be the nearest-to-white palette index, not merely not black.
    EXPECT_EQ(map.pixelIndex(64, 85), white); // inside panel 0, away from its edges
}

TEST(TextureViewerWindow, SampleParentWithTwoSets) {
    PanelsEditor f;
    int seen = 0;
    // One callback is reused for two openings: the successful one counts a visit, and the parent 0
    // call must fail.
    auto run = [&](QDialog& d) {
        auto* dlg = qobject_cast<TextureViewerDlg*>(&d);
        if (!dlg) return 0;
        ++seen;
        EXPECT_EQ(dlg->windowTitle(), "Texture Set Viewer");
        EXPECT_EQ(dlg->label("Textures")->text(), "12");
        EXPECT_EQ(dlg->label("Tex/Set")->text(), "6");
        EXPECT_EQ(dlg->label("Set #")->text(), "1");
        EXPECT_EQ(dlg->label("of")->text(), "2");
        EXPECT_EQ(dlg->label("LOD #")->text(), QString::number(kPanels));
        EXPECT_TRUE(
            dlg->grab().toImage().save(QString::fromStdString(shotPath("nodesmith-texture-viewer.png"))));
        dlg->button(">")->click();
        EXPECT_EQ(dlg->label("Set #")->text(), "2");
        EXPECT_EQ(dlg->label("Text ID #")->text(), "42");
        // A click on cell 2 selects entry 8; a right click opens the large picture, a left one closes it.
        const IntRect c = ViewerGeometry::cell(2);
        mouse(dlg->grid(), QEvent::MouseButtonRelease, {(c.left + c.right) / 2, (c.top + c.bottom) / 2},
              Qt::LeftButton);
        EXPECT_EQ(dlg->label("Text ID #")->text(), "44");
        EXPECT_NE(dlg->label("Size")->text(), "0");
        mouse(dlg->grid(), QEvent::MouseButtonRelease, {10, 10}, Qt::RightButton);
        // QPointer becomes null if the picture window is deleted, so the later check passes
        // whether it is closed by deletion or just hidden.
        QPointer<TexPictureDlg> large = dlg->largePicture();
        EXPECT_TRUE(large);
        if (!large) return 0;
        EXPECT_TRUE(large->isVisible());
        EXPECT_FALSE(large->image().isNull());
        mouse(large, QEvent::MouseButtonRelease, {5, 5}, Qt::LeftButton);
        EXPECT_FALSE(large && large->isVisible());
        // "Sets" 0 shows 1.
        dlg->setsBox()->setText("0");
        dlg->button("Refresh")->click();
        EXPECT_EQ(dlg->setsBox()->text(), "1");
        EXPECT_EQ(dlg->label("Tex/Set")->text(), "12");
        return 0;
    };
    // The fixture's ws and ui serve as the viewer's workspace and message sink; the callback
    // answers the dialog and returns its result.
    EXPECT_TRUE(
        openTextureViewerForParent(nullptr, f.ws, f.ui, kSampleTextureSetParent, "Sample Panels", run));
    EXPECT_EQ(seen, 1);
    // The loaded model's own list: one set.
    auto model = [&](QDialog& d) {
        auto* dlg = qobject_cast<TextureViewerDlg*>(&d);
        EXPECT_NE(dlg, nullptr);
        if (dlg) {
            EXPECT_EQ(dlg->label("of")->text(), "1");
        }
        return 0;
    };
    // The model's own texture list forms a single set, so the "of" label reads 1.
    EXPECT_TRUE(openTextureViewerForModel(nullptr, f.ws, f.ui, model));
    // With parent 0 the viewer reports failure.
    EXPECT_FALSE(openTextureViewerForParent(nullptr, f.ws, f.ui, 0, "none", run));
}
