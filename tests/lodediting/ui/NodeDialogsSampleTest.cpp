// The node dialogs on the sample database: the texture vertex editor over a real texture, the texture
// list's "Chg Palette", the "Page" read-out, the split-plane preview and Move Model's "Output Text".
#include "DialogTestApp.h"
#include "database/TextureBitmap.h"
#include "database/TextureStore.h"
#include "lodediting/ui/NodeDialogsUi.h"
#include "lodmodel/LodParser.h"
#include "lodmodel/LodWriter.h"
#include "lodmodel/TableListing.h"
#include "session/LodDocument.h"
#include "shell/SampleDatabase.h"
#include "shell/SampleLods.h"
#include "support/ScriptedUi.h"
#include "support/TempDir.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPushButton>
#include <QSpinBox>
#include <QTableWidget>

#include <gtest/gtest.h>

#include <cmath>

using namespace ns;
using namespace ns::test;

namespace {

QPushButton* button(QWidget& w, const QString& name) {
    return w.findChild<QPushButton*>(name);
}

// The sample database opened, with one of its LODs loaded and the node dialogs' host over it.
struct Sample {
    TempDir dir;
    ScriptedUi ui;
    MemorySettingsStore store;
    Workspace ws{store};
    NodeDialogMemory memory;
    RenumberList renumber;
    std::vector<std::string> opened;
    std::function<int(QDialog&)> answer = [](QDialog&) { return 0; };
    std::unique_ptr<NodeDialogHost> host;

    explicit Sample(int lod) {
        app();
        ScriptedUi quiet;
        EXPECT_TRUE(makeSampleDatabase(dir.path(), quiet));
        EXPECT_TRUE(openDatabase(dir.path(), ws, quiet).ok());
        ws.settings.startFolder = dir.folder();
        ws.settings.tempLodPath = (dir / "Temp.lod").string();
        EXPECT_TRUE(loadLodByNumber(ws, lod, -1, quiet));
        host = std::make_unique<NodeDialogHost>(ws.doc.model, ws.workingCopy, memory, ws.hdr, ws.numbering,
                                                renumber, ui, &ws);
        host->exec = [this](QDialog& d) {
            opened.push_back(d.objectName().toStdString());
            return answer(d);
        };
    }
    LodModel& model() { return ws.doc.model; }
    int firstOf(NodeKind k, int pType = -1) const {
        for (int i = 0; i < ws.doc.model.nodeCount(); ++i) {
            const NodeRecord& n = ws.doc.model.nodes[std::size_t(i)];
            if (n.kind() == k && (pType < 0 || n.prim.pType == pType)) return i;
        }
        return -1;
    }
};

// The texture's own colour at a texel, decoded and coloured independently of the dialog.
QColor texel(const Sample& s, int global, int x, int y, int& side) {
    DecodedTexture tex;
    EXPECT_GE(decodeTextureNumber(s.ws, global, tex, nullptr), 1);
    side = tex.side;
    const auto palettes = s.ws.hdr.heldPalettes();
    const uint32_t p = s.ws.hdr.heldTextures()[std::size_t(global)].paletteIndex;
    DisplayPicture pic = makeDisplayPicture(tex.pixels, tex.side, palettes[p]);
    const uint8_t* px = pic.pixels.data() + std::size_t(y * int(bmpRowBytes(tex.side, 24)) + x * 3);
    return QColor(px[2], px[1], px[0]);
}

} // namespace

// The textured PT of the every-kind LOD (per-vertex colours and normals, u and v 0 .. 0.5) over sample
// texture 2: the picture is the texture's own texels, the outline sits at u x S, v x S, and a drag of
// vertex 2 moves it to the released point; the accepted node writes and parses back with the new u, v.
TEST(NodeDialogsSample, TextureVertexEditorOverASampleTexture) {
    Sample s(kSampleEveryKindLod);
    const int pt = s.firstOf(NodeKind::PT, 9);
    ASSERT_GT(pt, 0);
    makeWorkingCopy(s.model(), pt, s.ws.workingCopy);
    Primitive& prim = s.ws.workingCopy.copy.prim;
    const int global = s.model().nodes.front().textures[std::size_t(prim.texture)];
    ASSERT_EQ(global, 2);
    NodeTextureEditDlg d(*s.host, &prim, global);
    const QImage pic = d.picture();
    const int S = pic.width();
    ASSERT_EQ(S, d.core().view.side);
    // Texels well inside the outline and outside it: the picture is the texture scaled to S.
    for (auto [px, py] : {std::pair{40, 40}, std::pair{300, 90}, std::pair{90, 320}, std::pair{330, 330}}) {
        SCOPED_TRACE(std::to_string(px) + "," + std::to_string(py));
        int side = 0;
        texel(s, global, 0, 0, side);
        const QColor at = texel(s, global, px * side / S, py * side / S, side);
        EXPECT_EQ(pic.pixelColor(px, py), at);
    }
    // The outline's edge from (0.5, 0) to (0.5, 0.5) runs down x = S / 2.
    EXPECT_EQ(pic.pixelColor(S / 2, S / 4), QColor(Qt::yellow));
    EXPECT_EQ(d.findChild<QLabel*>("Page")->text(), "1");
    shot(d, "nodesmith-texture-vertex-editor-sample.png");

    // Vertex 2 sits at (0.5, 0.5): drag it to (0.75, 0.25).
    auto* spin = d.findChild<QSpinBox*>("Vertex");
    ASSERT_NE(spin, nullptr);
    spin->setValue(2);
    QWidget* canvas = d.findChild<QLabel*>("Picture");
    sendMouse(canvas, QEvent::MouseButtonPress, QPointF(S * 0.5, S * 0.5), Qt::LeftButton);
    sendMouse(canvas, QEvent::MouseMove, QPointF(S * 0.75, S * 0.25), Qt::LeftButton);
    sendMouse(canvas, QEvent::MouseButtonRelease, QPointF(S * 0.75, S * 0.25), Qt::LeftButton);
    EXPECT_NEAR(d.core().uvs()[2].u, 0.75f, 1e-3);
    EXPECT_NEAR(d.core().uvs()[2].v, 0.25f, 1e-3);
    EXPECT_EQ(d.core().uvs()[0], (TexCoord{0, 0}));
    button(d, "Accept")->click();
    EXPECT_EQ(d.result(), kDialogAccepted);

    writeBackWorkingCopy(s.model(), s.ws.workingCopy);
    std::vector<uint8_t> image;
    ASSERT_TRUE(generatePointers(s.model(), s.ui));
    ASSERT_TRUE(writeImage(s.model(), s.ui, image));
    LodModel back;
    ASSERT_TRUE(parseLodImage(image, ParseLimits{}, s.ui, back));
    EXPECT_EQ(back.nodes[std::size_t(pt)].prim.uvs, d.core().uvs());
}

// "Page": the texture set of the parent that holds the texture's place in the Root list. The panels'
// parent splits its 12 textures in 2 sets of 6.
TEST(NodeDialogsSample, PageIsTheTextureSetOfTheTexturesPlace) {
    Sample s(kSamplePanelLod);
    s.host->textureSets = s.ws.hdr.parents[kSampleTextureSetParent].textureSets;
    ASSERT_EQ(s.host->textureSets, 2);
    makeWorkingCopy(s.model(), 0, s.ws.workingCopy);
    NodePropertyDlg root(*s.host);
    std::vector<std::string> pages;
    s.answer = [&](QDialog& d) {
        if (auto* t = qobject_cast<NodeTextureEditDlg*>(&d))
            pages.push_back(t->pageLabel()->text().toStdString());
        return 0;
    };
    for (int row : {0, 5, 6, 11}) {
        root.list()->setCurrentRow(row);
        Q_EMIT root.list()->itemDoubleClicked(root.list()->item(row));
    }
    EXPECT_EQ(pages, (std::vector<std::string>{"1", "1", "2", "2"}));
}

// "Chg Palette" gives the chosen texture the typed palette and saves the header at once; a palette the
// table lacks is refused and the header file stays as it was.
TEST(NodeDialogsSample, ChgPaletteSavesTheHeaderAndRefusesAPaletteOutsideTheTable) {
    Sample s(kSampleEveryKindLod);
    makeWorkingCopy(s.model(), 0, s.ws.workingCopy);
    LODTextureDlg d(*s.host);
    const int texture = s.model().nodes.front().textures[1];
    d.list()->setCurrentRow(1);
    auto* palette = d.findChild<QLineEdit*>("Chg Palette field");
    ASSERT_NE(palette, nullptr);
    EXPECT_EQ(palette->text(), QString::number(s.ws.hdr.textures[std::size_t(texture)].paletteIndex));
    const uint32_t target = s.ws.hdr.textures[std::size_t(texture)].paletteIndex == 3 ? 4 : 3;
    palette->setText(QString::number(target));
    shot(d, "nodesmith-lod-texture-dialog.png");
    button(d, "Chg Palette")->click();
    EXPECT_TRUE(s.ui.messages().empty());
    EXPECT_EQ(s.ws.hdr.textures[std::size_t(texture)].paletteIndex, target);
    EXPECT_EQ(s.ws.hdr.textures[std::size_t(texture)].chromaKey, chromaKeyFor(s.ws.hdr, int(target)));
    HdrFile saved;
    ASSERT_EQ(saved.loadFile(s.dir / "KoreaObj.hdr"), HdrOk);
    EXPECT_EQ(saved.textures[std::size_t(texture)].paletteIndex, target);

    const std::vector<uint8_t> before = readBytes(s.dir / "KoreaObj.hdr");
    const int palettes = int(s.ws.hdr.heldPalettes().size());
    palette->setText(QString::number(palettes));
    button(d, "Chg Palette")->click();
    EXPECT_EQ(s.ui.lastMessage().text, "Palette " + std::to_string(palettes) +
                                           " is not in the palette table (0-" + std::to_string(palettes - 1) +
                                           ").");
    EXPECT_EQ(s.ws.hdr.textures[std::size_t(texture)].paletteIndex, target);
    EXPECT_EQ(readBytes(s.dir / "KoreaObj.hdr"), before);
    EXPECT_EQ(palette->text(), QString::number(target));
}

// The split-plane preview draws the Split's own vectors by the side of the plane shown; a step of the
// angles redraws them, and "Exit" stores a unit normal.
TEST(NodeDialogsSample, SplitPlanePreviewFollowsTheAngles) {
    Sample s(kSampleEveryKindLod);
    const int split = s.firstOf(NodeKind::Split);
    ASSERT_GT(split, 0);
    makeWorkingCopy(s.model(), split, s.ws.workingCopy);
    NodePropertyDlg dialog(*s.host);
    std::array<float, 4>& plane = s.ws.workingCopy.copy.plane;
    ASSERT_EQ(plane, (std::array<float, 4>{1, 0, 0, -4.5f}));
    bool checked = false;
    s.answer = [&](QDialog& dlg) {
        auto* d = qobject_cast<SplitPlaneDlg*>(&dlg);
        if (!d) return 0;
        const VectorTable& v = s.ws.workingCopy.vectors;
        const auto panels = previewPanels(v);
        // Each vector's colour in the "Top" panel (140 pixels) as the side it lies on.
        auto colourAt = [&](const QImage& img, Vec3 p) {
            const auto a = panels[0].at(p);
            return img.pixelColor(int((a[0] + 1) / 2 * 139 + 0.5f), int((1 - a[1]) / 2 * 139 + 0.5f));
        };
        QImage img = d->preview();
        int front = 0, back = 0;
        for (const Vec3& p : v) {
            const PlaneSide side = planeSide(previewPlane(d->core()), p);
            EXPECT_EQ(colourAt(img, p), SplitPlaneDlg::sideColor(side));
            front += side == PlaneSide::Front, back += side == PlaneSide::Back;
        }
        EXPECT_GT(front, 0);
        EXPECT_GT(back, 0);
        // Away from the points and the trace every panel stays the background.
        for (int k = 0; k < 3; ++k)
            EXPECT_EQ(img.pixelColor(70, k * 146 + 137), QColor(Qt::black)) << k;
        shot(*d, "nodesmith-split-plane-dialog.png");
        // X from 0 to 90: the normal turns to +y; every vector in front lies at y > 4.5.
        for (int k = 0; k < 9; ++k)
            button(*d, ">>")->click();
        d->field("Location")->setText("-4.5");
        button(*d, "Refresh")->click();
        img = d->preview();
        for (const Vec3& p : v) {
            const PlaneSide side = p.y > 4.5f   ? PlaneSide::Front
                                   : p.y < 4.5f ? PlaneSide::Back
                                                : PlaneSide::On;
            EXPECT_EQ(colourAt(img, p), SplitPlaneDlg::sideColor(side)) << p.x << " " << p.y;
        }
        button(*d, "Exit")->click();
        checked = true;
        return d->result();
    };
    button(dialog, "Edit")->click();
    ASSERT_TRUE(checked);
    EXPECT_NEAR(std::hypot(plane[0], plane[1], plane[2]), 1.0, 1e-6);
    EXPECT_NEAR(plane[1], 1.0, 1e-6);
    EXPECT_EQ(plane[3], -4.5f);
}

// Move Model's "Output Text": the Root's vectors as they stand, in the vector listing format; off
// without a database to keep the folder.
TEST(NodeDialogsSample, MoveModelOutputTextListsTheRootsVectors) {
    Sample s(kSampleEveryKindLod);
    MoveModelDlg none(s.model(), {});
    EXPECT_FALSE(button(none, "Output Text")->isEnabled());
    MoveModelDlg d(s.model(), {1, 0, 0});
    d.setOutput(&s.ws, &s.ui);
    const std::string file = (s.dir / "moved.txt").string();
    s.ui.file(file);
    button(d, "Output Text")->click();
    const std::vector<uint8_t> written = readBytes(file);
    EXPECT_EQ(std::string(written.begin(), written.end()),
              tableListing(ListingKind::Vectors, s.model().nodes.front().vectors));
    shot(d, "nodesmith-move-model-dialog.png");
    s.ui.expectAllUsed();
}
