/*
 * Qt front ends for the LOD node property dialogs and the sub-dialogs they open. The node being
 * edited is the working copy host.wc.copy. Each dialog writes its values into widgets (refresh or
 * show) and copies typed edits back (readFields or read) before any action that uses them, so
 * handlers call the read step first. The real changes to tables and the model are made by core
 * objects or accept functions. Each dialog finishes with done and a code that callers act on:
 * kDialogAccepted, kDialogCancelled or kDialogTreeChanged. Nested dialogs run through host.exec so
 * tests can answer them; the helpers in the anonymous namespace build tables and button grids,
 * parse edits, and turn a held texture into a QImage.
 */
#include "lodediting/ui/NodeDialogsUi.h"

#include "database/DialogTexts.h"
#include "database/PickHeaderColor.h"
#include "database/TextureBitmap.h"
#include "database/TextureStore.h"
#include "lodediting/LodEditor.h"
#include "lodediting/ui/AddNodeDlg.h"
#include "lodediting/ui/ChangePolyTypeDlg.h"
#include "lodmodel/TableListing.h"
#include "platform/TextFormat.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QSpinBox>
#include <QTableWidget>
#include <QVBoxLayout>

namespace ns {

// Ten characters wide with six decimals: 1.5 gives "  1.500000".
QString floatText(float v) {
    return QString::asprintf("%10.6f", double(v));
}
// Five characters wide with two decimals: 1.5 gives " 1.50" and 12.345 gives "12.35".
QString offsetText(float v) {
    return QString::asprintf("%5.2f", double(v));
}

namespace {

// A null edit gives 0, as does text QString::toFloat cannot parse, such as "abc".
float num(const QLineEdit* e) {
    return e ? e->text().trimmed().toFloat() : 0.0f;
}
// QString::toInt accepts only a whole number, so "3.7" or an empty edit gives 0.
int inum(const QLineEdit* e) {
    return e ? e->text().trimmed().toInt() : 0;
}

// The table is read-only and selects whole rows; its columns stretch to the width and it has no
// row header. The object name lets tests and findChild locate it.
QTableWidget* makeTable(QWidget* parent, const QStringList& columns, const QString& name) {
    auto* t = new QTableWidget(parent);
    t->setObjectName(name);
    t->setColumnCount(int(columns.size()));
    t->setHorizontalHeaderLabels(columns);
    t->verticalHeader()->hide();
    t->setSelectionBehavior(QAbstractItemView::SelectRows);
    t->setEditTriggers(QAbstractItemView::NoEditTriggers);
    t->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    return t;
}

// A new item is made for each cell and owned by the table. The caller must already have set the
// row count to cover row.
void setRow(QTableWidget* t, int row, const QStringList& cells) {
    for (int c = 0; c < int(cells.size()); ++c)
        t->setItem(row, c, new QTableWidgetItem(cells[c]));
}

// Sorted ascending, so front() is always the lowest selected row, whatever order the user clicked
// in.
std::vector<int> selectedRows(const QTableWidget* t) {
    std::vector<int> rows;
    for (const QModelIndex& i : t->selectionModel()->selectedRows())
        rows.push_back(i.row());
    std::sort(rows.begin(), rows.end());
    return rows;
}

// One row per vector: its index, then X, Y and Z in floatText form.
void fillVectors(QTableWidget* t, const std::vector<Vec3>& v) {
    t->setRowCount(int(v.size()));
    for (int i = 0; i < int(v.size()); ++i)
        setRow(t, i,
               {QString::number(i), floatText(v[std::size_t(i)].x), floatText(v[std::size_t(i)].y),
                floatText(v[std::size_t(i)].z)});
}

// Buttons fill the grid four to a row, in the order they are added, using the number of items
// already in the grid: a grid holding 5 items puts the next button at row 1, column 1. The caption
// is both the object name and the map key, so findChild and the maps find it by caption; a
// repeated caption replaces the earlier map entry. The parent is the connection context, so the
// slot is cut when the parent is destroyed.
QPushButton* makeButton(QWidget* parent, QGridLayout* grid, std::map<QString, QPushButton*>& all,
                        const QString& caption, std::function<void()> run) {
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(caption);
    QObject::connect(b, &QPushButton::clicked, parent, [run] { run(); });
    const int n = grid->count();
    grid->addWidget(b, n / 4, n % 4);
    all[caption] = b;
    return b;
}

// Returns a null image when there is no database or global is negative, when decoding fails or
// gives a side under 1, or when the number or its palette index is outside the header's held
// lists. Otherwise the palette turns the pixels into a 24-bit display picture, which is copied
// pixel by pixel.
QImage textureImage(NodeDialogHost& host, int global) {
    if (!host.db || global < 0) return {};
    DecodedTexture tex;
    if (decodeTextureNumber(*host.db, global, tex, nullptr) < 1 || tex.side < 1) return {};
    const auto textures = host.hdr.heldTextures();
    const auto palettes = host.hdr.heldPalettes();
    if (std::size_t(global) >= textures.size()) return {};
    const uint32_t p = textures[std::size_t(global)].paletteIndex;
    if (p >= palettes.size()) return {};
    DisplayPicture pic = makeDisplayPicture(tex.pixels, tex.side, palettes[p]);
    // Display rows are padded to bmpRowBytes, so pixel x of row y starts at byte y * stride + x *
    // 3, not at (y * side + x) * 3.
    const int stride = int(bmpRowBytes(tex.side, 24));
    QImage img(tex.side, tex.side, QImage::Format_RGB32);
    for (int y = 0; y < tex.side; ++y)
        for (int x = 0; x < tex.side; ++x) {
            const uint8_t* px = pic.pixels.data() + std::size_t(y * stride + x * 3);
            // Each pixel's bytes are stored as blue, green, red, so they are passed to qRgb in
            // reverse order.
            img.setPixel(x, y, qRgb(px[2], px[1], px[0]));
        }
    return img;
}

// "Export Texture": the file, then the texture store's export.
void exportOne(NodeDialogHost& host, int t) {
    // A negative number or a missing database does nothing. The save box proposes the number as
    // the name, so texture 17 proposes "17.bmp", and the export runs only when the box returns a
    // choice.
    if (!host.db || t < 0) return;
    FileRequest r;
    r.mode = FileRequest::Mode::Save;
    r.title = "Export Texture";
    r.filters = {{"Bitmap Files", "*.bmp"}};
    r.presetName = std::to_string(t) + ".bmp";
    r.mustExist = false;
    const FileChoice c = host.ui.chooseFile(r);
    if (c.ok) exportTexture(*host.db, t, c.path(), host.ui);
}

} // namespace

// ---- Node property dialogs ----

NodePropertyDlg::NodePropertyDlg(NodeDialogHost& host, QWidget* parent) : QDialog(parent), host_(host) {
    // Everything below works on the working copy, and the node kind picks the dialog's name,
    // caption, fields and buttons. A field's caption is also its object name and its key in
    // fields_, which is how readFields and refresh find it again.
    NodeRecord& n = host_.wc.copy;
    const NodeKind kind = n.kind();
    setObjectName(nodeDialogName(kind));
    setWindowTitle(nodeDialogCaption(kind));
    auto* main = new QVBoxLayout(this);
    auto* form = new QWidget(this);
    form->setLayout(new QFormLayout);
    main->addWidget(form);
    auto* grid = new QGridLayout;
    // The VFT is shown in hex and readFields never reads it back.
    addField(form, "VFT", QString::asprintf("0x%x", unsigned(n.vft)))->setReadOnly(true);
    addField(form, "chPtr", QString::number(n.chPtr))->setReadOnly(true);
    plusButton(form, "+ chPtr", {LinkField::Ch});
    // Shows read-only counts of vectors and, when asked, normals; refresh keeps them current after
    // sub-dialogs change the tables.
    auto counts = [&](bool normals) {
        addField(form, "Vectors", QString::number(n.vectors.size()))->setReadOnly(true);
        if (normals) addField(form, "Normals", QString::number(n.normals.size()))->setReadOnly(true);
    };
    // Adds the nine axis edits named "i X" through "k Z", then three named after last, such as
    // "Translation Y". readFields rebuilds the same names, so renaming one here means renaming it
    // there.
    auto matrix = [&](const char* last, Vec3 v) {
        const Vec3 axes[3] = {n.axisI, n.axisJ, n.axisK};
        const char* names[3] = {"i", "j", "k"};
        for (int a = 0; a < 3; ++a) {
            addField(form, QString("%1 X").arg(names[a]), floatText(axes[a].x));
            addField(form, QString("%1 Y").arg(names[a]), floatText(axes[a].y));
            addField(form, QString("%1 Z").arg(names[a]), floatText(axes[a].z));
        }
        addField(form, QString("%1 X").arg(last), floatText(v.x));
        addField(form, QString("%1 Y").arg(last), floatText(v.y));
        addField(form, QString("%1 Z").arg(last), floatText(v.z));
    };
    auto* buttonBox = new QWidget(this);
    buttonBox->setLayout(grid);
    // Adds a button to the grid under the form and records it in buttons_, so button() and refresh
    // can enable or disable it by caption.
    auto button = [&](const QString& caption, std::function<void()> run) {
        return makeButton(buttonBox, grid, buttons_, caption, std::move(run));
    };
    switch (kind) {
    case NodeKind::Root: {
        addField(form, "nxPtr", QString::number(n.nxPtr))->setReadOnly(true);
        plusButton(form, "+ nxPtr", {LinkField::Nx});
        addField(form, "Textures", QString::number(n.textures.size()))->setReadOnly(true);
        counts(true);
        scripts_ = new QComboBox(this);
        scripts_->setObjectName("Script");
        for (const std::string& s : scriptNames())
            scripts_->addItem(QString::fromStdString(s));
        // Clamped into the list: a position of -1 shows the first script, and 9 with five names
        // shows the fifth.
        scripts_->setCurrentIndex(std::clamp(positionOfScript(n.script), 0, int(scriptNames().size()) - 1));
        static_cast<QFormLayout*>(form->layout())->addRow("Script", scripts_);
        static_cast<QFormLayout*>(form->layout())->addRow(new QLabel("(Double-click to view)", this));
        list_ = new QListWidget(this);
        list_->setObjectName("Textures list");
        main->addWidget(list_);
        // A double-click only views the texture: with no primitive passed, the viewer disables its
        // editing buttons.
        connect(list_, &QListWidget::itemDoubleClicked, this, [this] {
            const int row = list_->currentRow();
            const auto& t = host_.wc.copy.textures;
            if (row < 0 || row >= int(t.size())) return;
            NodeTextureEditDlg view(host_, nullptr, t[std::size_t(row)], this);
            host_.exec(view);
        });
        button("Textures...", [this] {
            LODTextureDlg d(host_, this);
            // LODTextureDlg writes the working copy's textures only in its accept, so the list is
            // refreshed only then.
            if (host_.exec(d) == kDialogAccepted) refresh();
        });
        button("Vectors...", [this] { openVectors(); });
        button("Normals...", [this] { openNormals(false); });
        // Each script is numbered one below its place in the list, so the first name is listed as
        // -1 and the second as 0.
        button("?", [this] {
            std::string text;
            for (std::size_t i = 0; i < scriptNames().size(); ++i)
                text += std::to_string(int(i) - 1) + "  " + scriptNames()[i] + "\n";
            host_.ui.message(text, "Script Index Reference", Icon::Information);
        });
        break;
    }
    case NodeKind::SubTree:
    case NodeKind::Special:
        addField(form, "nxPtr", QString::number(n.nxPtr))->setReadOnly(true);
        plusButton(form, "+ nxPtr", {LinkField::Nx});
        counts(kind == NodeKind::SubTree);
        if (kind == NodeKind::Special) addField(form, "Type", QString::number(n.specialType));
        // Vectors and Normals are disabled while the matching table is empty; the other kinds
        // leave them enabled.
        button("Vectors...", [this] { openVectors(); })->setEnabled(!n.vectors.empty());
        if (kind == NodeKind::SubTree)
            button("Normals...", [this] { openNormals(false); })->setEnabled(!n.normals.empty());
        break;
    case NodeKind::Slot:
        addField(form, "Slot #", QString::number(n.slotNumber));
        matrix("Location", n.location);
        // Slot nodes show this button disabled and it has no action.
        button("Update HDR Slots", [] {})->setEnabled(false);
        break;
    case NodeKind::DOF:
        addField(form, "nxPtr", QString::number(n.nxPtr))->setReadOnly(true);
        plusButton(form, "+ nxPtr", {LinkField::Nx});
        addField(form, "DOF #", QString::number(n.dofNumber));
        counts(true);
        matrix("Translation", n.translation);
        button("Vectors...", [this] { openVectors(); });
        button("Normals...", [this] { openNormals(false); });
        // The typed numbers go into the working copy first; the host's DOF editor is then given
        // the node number.
        button("DOF Edit", [this] {
            readFields();
            if (host_.editDof) host_.editDof(host_.wc.node);
        });
        break;
    case NodeKind::Switch:
        addField(form, "Switch #", QString::number(n.switchNumber));
        addField(form, "Switch States", QString::number(n.states.size()))->setReadOnly(true);
        static_cast<QFormLayout*>(form->layout())->addRow(new QLabel("Switch State Ptrs", this));
        list_ = new QListWidget(this);
        list_->setObjectName("Switch State Ptrs");
        main->addWidget(list_);
        // The switch state buttons change the working copy's states, then refresh rebuilds the
        // list from it.
        button("Add State", [this] {
            addSwitchState(host_.wc.copy);
            refresh();
        });
        button("Delete State", [this] {
            if (deleteSwitchState(host_.wc.copy, list_->currentRow(), host_.ui)) refresh();
        });
        // "+ State" needs a selected state row and a plus hook. This dialog closes only when the
        // hook reports a tree change, passing that code on.
        button("+ State", [this] {
            const int state = list_->currentRow();
            if (state < 0 || !host_.plus) return;
            readFields();
            if (host_.plus({LinkField::State, state}) == kDialogTreeChanged) done(kDialogTreeChanged);
        });
        break;
    case NodeKind::Split:
        addField(form, "Front Ptr", QString::number(n.frontPtr))->setReadOnly(true);
        plusButton(form, "+ Front Ptr", {LinkField::Front});
        addField(form, "Back Ptr", QString::number(n.backPtr))->setReadOnly(true);
        plusButton(form, "+ Back Ptr", {LinkField::Back});
        addField(form, "nx", floatText(n.plane[0]));
        addField(form, "ny", floatText(n.plane[1]));
        addField(form, "nz", floatText(n.plane[2]));
        addField(form, "Location", floatText(n.plane[3]));
        // The captions differ only by a trailing space, which keeps their object names and map
        // keys apart; they pass 0 and 1 to swapSplitPointers.
        button(">Swp", [this] {
            swapSplitPointers(host_.wc.copy, 0);
            refresh();
        });
        button(">Swp ", [this] {
            swapSplitPointers(host_.wc.copy, 1);
            refresh();
        });
        // SplitPlaneDlg edits the working copy's plane through a reference, so the fields are
        // refreshed whatever the dialog returns.
        button("Edit", [this] {
            readFields();
            SplitPlaneDlg d(host_.wc.copy.plane, this);
            host_.exec(d);
            refresh();
        });
        // host.memory is shared by every node dialog, so a plane copied here can be pasted into
        // another Split node, or partly into a LitString normal.
        button("Copy", [this] {
            readFields();
            host_.memory.plane = host_.wc.copy.plane;
        });
        button("Paste", [this] {
            host_.wc.copy.plane = host_.memory.plane;
            refresh();
        });
        break;
    case NodeKind::LitString:
        addField(form, "nVert", QString::number(n.litVertices.size()))->setReadOnly(true);
        addField(form, "nx", floatText(n.litNormal.x));
        addField(form, "ny", floatText(n.litNormal.y));
        addField(form, "nz", floatText(n.litNormal.z));
        addField(form, "Scale", floatText(n.scale));
        addField(form, "Type", QString::number(n.stringType));
        addField(form, "Front", QString::number(n.frontColor));
        addField(form, "Back", QString::number(n.backColor));
        static_cast<QFormLayout*>(form->layout())->addRow(new QLabel("Vert --------Color", this));
        list_ = new QListWidget(this);
        list_->setObjectName("Points");
        main->addWidget(list_);
        // A double-click asks for a new vector number for the point. Cancelling leaves the point
        // unchanged; otherwise the number is stored without any range check here.
        connect(list_, &QListWidget::itemDoubleClicked, this, [this] {
            const int row = list_->currentRow();
            auto& pts = host_.wc.copy.litVertices;
            if (row < 0 || row >= int(pts.size())) return;
            const int v =
                host_.ui.getNumber(numberRequest(NumberMode::Vector, std::to_string(pts[std::size_t(row)])));
            if (v == kNumberCancelled) return;
            pts[std::size_t(row)] = v;
            refresh();
        });
        button("Vectors...", [this] {
            readFields();
            NodeVectorEditDlg d(host_, false, this);
            host_.exec(d);
            refresh();
        });
        // Each button captures its own caption and uses it to pick frontColor or backColor, which
        // it then sets from the header colour picker.
        for (const char* side : {"Front...", "Back..."})
            button(side, [this, side] {
                readFields();
                int32_t& c =
                    std::string(side) == "Front..." ? host_.wc.copy.frontColor : host_.wc.copy.backColor;
                const ColorBytes b = headerColorBytes(host_.hdr, c);
                const int picked = PickHeaderColor(host_.hdr, b.red, b.green, b.blue, b.alpha, host_.ui);
                if (picked >= 0) c = picked;
                refresh();
            });
        button("Add Vert", [this] {
            readFields();
            addLitPoint(host_.wc.copy, list_->currentRow());
            refresh();
        });
        button("Delete Vert", [this] {
            readFields();
            deleteLitPoint(host_.wc.copy, list_->currentRow());
            refresh();
        });
        // Only the first three plane values are overwritten; the stored location is kept for a
        // later Split paste.
        button("Copy", [this] {
            readFields();
            const Vec3 v = host_.wc.copy.litNormal;
            host_.memory.plane = {v.x, v.y, v.z, host_.memory.plane[3]};
        });
        button("Paste", [this] {
            readFields();
            host_.wc.copy.litNormal = {host_.memory.plane[0], host_.memory.plane[1], host_.memory.plane[2]};
            refresh();
        });
        break;
    case NodeKind::PT:
    case NodeKind::LP:
    case NodeKind::CP:
        // poly_ exists only for the three polygon kinds. accept, openNormals and the polygon
        // handlers rely on that, and it owns which side of an LP node is shown.
        poly_ = std::make_unique<PolygonDialog>(host_.wc, host_.model, host_.memory, host_.ui);
        buildPolygon(form);
        table_ = makeTable(this, {"Vert", "Color", "Shading", "Vector", "uTex", "vTex"}, "txVert Data");
        main->addWidget(new QLabel("txVert Data", this));
        main->addWidget(table_);
        // Vertex edits go to the primitive of the side now shown, so on an LP node they change
        // side B while "Side B" is selected.
        connect(table_, &QTableWidget::cellDoubleClicked, this, [this](int row) {
            readFields();
            NodeEditDlg d(host_, poly_->prim(), row, this);
            host_.exec(d);
            refresh();
        });
        // Only LP nodes have two sides, so only they get the side buttons and "Copy to B Side".
        if (kind == NodeKind::LP) {
            button("Side  A", [this] {
                readFields();
                poly_->showSide(PolygonSide::A);
                refresh();
            });
            button("Side B", [this] {
                readFields();
                poly_->showSide(PolygonSide::B);
                refresh();
            });
        }
        button("Add txVert", [this] {
            readFields();
            poly_->addVertex(selectedRow());
            refresh();
        });
        button("Delete txVert", [this] {
            readFields();
            poly_->deleteVertex(selectedRow());
            refresh();
        });
        button("Color-Set All", [this] {
            readFields();
            poly_->colorSetAll();
            refresh();
        });
        button("Reverse", [this] {
            readFields();
            poly_->reverse();
            refresh();
        });
        if (kind == NodeKind::LP)
            button("Copy to B Side", [this] {
                readFields();
                poly_->copyToSideB();
                refresh();
            });
        button("Texture...", [this] {
            readFields();
            poly_->warnTextureRange();
            // The primitive stores a local index into the Root's table, which is mapped to a
            // global number here. With the Root list [5, 9, 117], local 2 opens texture 117; an
            // index outside the list passes -1.
            const auto& t = host_.model.nodes.front().textures;
            const int local = poly_->prim().texture;
            NodeTextureEditDlg d(host_, &poly_->prim(),
                                 local >= 0 && local < int(t.size()) ? t[std::size_t(local)] : -1, this);
            host_.exec(d);
            refresh();
        });
        button("Vectors...", [this] {
            readFields();
            NodeVectorEditDlg d(host_, poly_->side() == PolygonSide::B, this);
            host_.exec(d);
            refresh();
        });
        button("Shading Norm", [this] {
            readFields();
            openNormals(true);
        });
        button("Copy  u /v", [this] {
            readFields();
            poly_->copyUv(selectedRow());
            refresh();
        });
        button("Paste  u /v", [this] {
            readFields();
            poly_->pasteUv(selectedRow());
            refresh();
        });
        break;
    default:
        break;
    }
    // The kind-specific grid of buttons comes after the form, and Accept and Cancel go on their
    // own row at the bottom.
    main->addWidget(buttonBox);
    auto* closing = new QHBoxLayout;
    auto* accept = new QPushButton("Accept", this);
    accept->setObjectName("Accept");
    auto* cancel = new QPushButton("Cancel", this);
    cancel->setObjectName("Cancel");
    connect(accept, &QPushButton::clicked, this, &NodePropertyDlg::accept);
    connect(cancel, &QPushButton::clicked, this, &NodePropertyDlg::reject);
    // Accept and Cancel are also registered in buttons_, so button() finds them like the others.
    buttons_["Accept"] = accept;
    buttons_["Cancel"] = cancel;
    closing->addStretch();
    closing->addWidget(accept);
    closing->addWidget(cancel);
    main->addLayout(closing);
    // This first refresh fills the values that depend on the kind, such as lists, tables and
    // enabled states.
    refresh();
}

// The caption becomes the label, the object name and the fields_ key; adding the same caption
// twice leaves fields_ pointing at the later edit.
QLineEdit* NodePropertyDlg::addField(QWidget* box, const QString& caption, const QString& text) {
    auto* e = new QLineEdit(text, this);
    e->setObjectName(caption);
    static_cast<QFormLayout*>(box->layout())->addRow(caption, e);
    fields_[caption] = e;
    return e;
}

QLineEdit* NodePropertyDlg::field(const QString& caption) const {
    auto it = fields_.find(caption);
    return it == fields_.end() ? nullptr : it->second;
}

QPushButton* NodePropertyDlg::button(const QString& caption) const {
    auto it = buttons_.find(caption);
    return it == buttons_.end() ? nullptr : it->second;
}

// The "+" button has the caption as its object name. The typed fields are saved before the host's
// plus hook runs, and the dialog closes only if the hook reports a tree change. Without a hook the
// press does nothing.
void NodePropertyDlg::plusButton(QWidget* box, const QString& caption, NodeLink link) {
    auto* b = new QPushButton("+", this);
    b->setObjectName(caption);
    b->setMaximumWidth(30);
    static_cast<QFormLayout*>(box->layout())->addRow("", b);
    buttons_[caption] = b;
    connect(b, &QPushButton::clicked, this, [this, link] {
        if (!host_.plus) return;
        readFields();
        if (host_.plus(link) == kDialogTreeChanged) done(kDialogTreeChanged);
    });
}

void NodePropertyDlg::buildPolygon(QWidget* form) {
    // Insert row 0 puts the kind combo above every field added earlier, including VFT.
    auto* layout = static_cast<QFormLayout*>(form->layout());
    types_ = new QComboBox(this);
    types_->setObjectName("Type");
    types_->addItems({"PT", "LP", "CP"});
    layout->insertRow(0, "Type", types_);
    // activated fires only on a user choice, not on refresh's setCurrentIndex, so refreshing the
    // combo never starts a conversion.
    connect(types_, &QComboBox::activated, this, [this](int index) {
        const NodeKind to = index == 0 ? NodeKind::PT : index == 1 ? NodeKind::LP : NodeKind::CP;
        readFields();
        // A returned code means the node changed kind, and the dialog closes with it. Without one,
        // the refresh below puts the combo back to the node's kind.
        if (auto r = poly_->chooseType(to)) {
            done(*r);
            return;
        }
        refresh(); // declined: the list goes back to the node's type
    });
    sideLabel_ = new QLabel(this);
    sideLabel_->setObjectName("Side");
    layout->addRow(sideLabel_);
    addField(form, "pType", "")->setReadOnly(true);
    auto* c = new QPushButton("c", this);
    c->setObjectName("c");
    buttons_["c"] = c;
    layout->addRow("", c);
    // changePolygonTypeAsked leaves the model's changed flag to its caller, so it is set here when
    // the conversion went ahead.
    connect(c, &QPushButton::clicked, this, [this] {
        readFields();
        if (changePolygonTypeAsked(poly_->prim(), this, host_.exec)) host_.model.changed = true;
        refresh();
    });
    addField(form, "nVert", "")->setReadOnly(true);
    textures_ = new QComboBox(this);
    textures_->setObjectName("Texture");
    layout->addRow("Texture", textures_);
    auto* normal = new QGroupBox("Normal", this);
    normal->setLayout(new QFormLayout);
    layout->addRow(normal);
    // The plane edits live in the "Normal" group's own form, so they are put in fields_ directly
    // rather than through addField.
    for (const char* f : {"nx", "ny", "nz", "Location"}) {
        auto* e = new QLineEdit(this);
        e->setObjectName(f);
        static_cast<QFormLayout*>(normal->layout())->addRow(f, e);
        fields_[f] = e;
    }
    auto* row = new QHBoxLayout;
    for (const char* caption : {"Calc", "Copy", "Paste"}) {
        auto* b = new QPushButton(caption, this);
        b->setObjectName(caption);
        buttons_[caption] = b;
        row->addWidget(b);
    }
    static_cast<QFormLayout*>(normal->layout())->addRow(row);
    connect(buttons_["Calc"], &QPushButton::clicked, this, [this] {
        readFields();
        poly_->calc();
        refresh();
    });
    // Copy takes the four edits as typed, not the primitive's stored plane, so values not yet read
    // back are copied too.
    connect(buttons_["Copy"], &QPushButton::clicked, this, [this] {
        poly_->copyPlane({num(field("nx")), num(field("ny")), num(field("nz")), num(field("Location"))});
    });
    connect(buttons_["Paste"], &QPushButton::clicked, this, [this] {
        readFields();
        poly_->pastePlane();
        refresh();
    });
}

// Gives the lowest selected row, or the current row when none is selected, or -1 when there is no
// table.
int NodePropertyDlg::selectedRow() const {
    if (!table_) return -1;
    const auto rows = selectedRows(table_);
    return rows.empty() ? table_->currentRow() : rows.front();
}

// Copies the editable fields of each kind into the working copy. An edit that does not parse is
// stored as 0, and read-only counts and pointers are never read back.
void NodePropertyDlg::readFields() {
    NodeRecord& n = host_.wc.copy;
    auto axes = [&](const char* last, Vec3& v) {
        Vec3* a[3] = {&n.axisI, &n.axisJ, &n.axisK};
        const char* names[3] = {"i", "j", "k"};
        for (int k = 0; k < 3; ++k)
            *a[k] = {num(field(QString("%1 X").arg(names[k]))), num(field(QString("%1 Y").arg(names[k]))),
                     num(field(QString("%1 Z").arg(names[k])))};
        v = {num(field(QString("%1 X").arg(last))), num(field(QString("%1 Y").arg(last))),
             num(field(QString("%1 Z").arg(last)))};
    };
    switch (n.kind()) {
    case NodeKind::Root:
        n.script = scriptOfPosition(scripts_->currentIndex());
        break;
    case NodeKind::Special:
        n.specialType = inum(field("Type"));
        break;
    case NodeKind::Slot:
        n.slotNumber = inum(field("Slot #"));
        axes("Location", n.location);
        break;
    case NodeKind::DOF:
        n.dofNumber = inum(field("DOF #"));
        axes("Translation", n.translation);
        break;
    case NodeKind::Switch:
        n.switchNumber = inum(field("Switch #"));
        break;
    case NodeKind::Split:
        n.plane = {num(field("nx")), num(field("ny")), num(field("nz")), num(field("Location"))};
        break;
    case NodeKind::LitString:
        n.litNormal = {num(field("nx")), num(field("ny")), num(field("nz"))};
        n.scale = num(field("Scale"));
        n.stringType = inum(field("Type"));
        n.frontColor = inum(field("Front"));
        n.backColor = inum(field("Back"));
        break;
    case NodeKind::PT:
    case NodeKind::LP:
    case NodeKind::CP: {
        Primitive& p = poly_->prim();
        // The plane is written only for pTypes that have plane fields, and the texture only for
        // textured ones with a combo entry chosen; other primitives keep their stored values.
        if (hasPlaneFields(p.pType))
            p.plane = {num(field("nx")), num(field("ny")), num(field("nz")), num(field("Location"))};
        if (hasTexCoords(p.pType) && textures_->currentIndex() >= 0) p.texture = textures_->currentIndex();
        break;
    }
    default:
        break;
    }
}

void NodePropertyDlg::refresh() {
    const NodeRecord& n = host_.wc.copy;
    // set ignores captions this kind never created, which lets the shared fields above be written
    // for every kind.
    auto set = [&](const QString& name, const QString& text) {
        if (QLineEdit* e = field(name)) e->setText(text);
    };
    set("chPtr", QString::number(n.chPtr));
    set("nxPtr", QString::number(n.nxPtr));
    set("Vectors", QString::number(n.vectors.size()));
    set("Normals", QString::number(n.normals.size()));
    switch (n.kind()) {
    case NodeKind::Root:
        set("Textures", QString::number(n.textures.size()));
        list_->clear();
        for (int32_t t : n.textures)
            list_->addItem(QString::number(t));
        break;
    case NodeKind::DOF: {
        const Vec3 axes[3] = {n.axisI, n.axisJ, n.axisK};
        const char* names[3] = {"i", "j", "k"};
        for (int a = 0; a < 3; ++a) {
            set(QString("%1 X").arg(names[a]), floatText(axes[a].x));
            set(QString("%1 Y").arg(names[a]), floatText(axes[a].y));
            set(QString("%1 Z").arg(names[a]), floatText(axes[a].z));
        }
        set("Translation X", floatText(n.translation.x));
        set("Translation Y", floatText(n.translation.y));
        set("Translation Z", floatText(n.translation.z));
        break;
    }
    case NodeKind::Switch:
        set("Switch States", QString::number(n.states.size()));
        list_->clear();
        for (int s = 0; s < int(n.states.size()); ++s)
            list_->addItem(QString::fromStdString(switchStateLine(s, n.states[std::size_t(s)])));
        break;
    case NodeKind::Split:
        set("Front Ptr", QString::number(n.frontPtr));
        set("Back Ptr", QString::number(n.backPtr));
        set("nx", floatText(n.plane[0]));
        set("ny", floatText(n.plane[1]));
        set("nz", floatText(n.plane[2]));
        set("Location", floatText(n.plane[3]));
        break;
    case NodeKind::LitString:
        set("nVert", QString::number(n.litVertices.size()));
        set("nx", floatText(n.litNormal.x));
        set("ny", floatText(n.litNormal.y));
        set("nz", floatText(n.litNormal.z));
        set("Front", QString::number(n.frontColor));
        set("Back", QString::number(n.backColor));
        list_->clear();
        for (int p = 0; p < int(n.litVertices.size()); ++p)
            list_->addItem(QString::fromStdString(litPointLine(p, n.litVertices[std::size_t(p)])));
        break;
    case NodeKind::PT:
    case NodeKind::LP:
    case NodeKind::CP: {
        const Primitive& p = poly_->prim();
        const bool lp = n.kind() == NodeKind::LP;
        types_->setCurrentIndex(n.kind() == NodeKind::PT ? 0 : lp ? 1 : 2);
        // The side label is blank except on LP nodes.
        sideLabel_->setText(lp ? (poly_->side() == PolygonSide::A ? "Side  A" : "Side B") : "");
        set("pType", QString::number(p.pType));
        set("nVert", QString::number(p.nVert));
        const bool textured = hasTexCoords(p.pType);
        textures_->clear();
        const auto& t = host_.model.nodes.front().textures;
        for (int i = 0; i < int(t.size()); ++i)
            textures_->addItem(QString::fromStdString(textureLine(i, t[std::size_t(i)])));
        // The combo shows no entry when the pType is untextured or the stored index is past the
        // end of the Root's list.
        textures_->setCurrentIndex(textured && p.texture < int(t.size()) ? p.texture : -1);
        textures_->setEnabled(textured);
        const bool plane = hasPlaneFields(p.pType);
        const char* planeFields[4] = {"nx", "ny", "nz", "Location"};
        // Without plane fields the four edits are blanked and disabled, so stale numbers from
        // another pType are not shown.
        for (int k = 0; k < 4; ++k) {
            set(planeFields[k], plane ? floatText(p.plane[std::size_t(k)]) : "");
            field(planeFields[k])->setEnabled(plane);
        }
        button("Calc")->setEnabled(plane);
        button("Texture...")->setEnabled(textured);
        // Vertex-based actions are off while the primitive has no vertices, and "Shading Norm"
        // also needs a shaded pType.
        button("Vectors...")->setEnabled(p.nVert > 0);
        button("Shading Norm")->setEnabled(isShaded(p.pType) && p.nVert > 0);
        button("Copy  u /v")->setEnabled(textured);
        button("Paste  u /v")->setEnabled(textured && poly_->pasteUvEnabled());
        const auto rows = vertexRows(p);
        // The selected row is remembered and selected again after the rebuild, as long as the
        // table is still that long.
        const int keep = table_->currentRow();
        table_->setRowCount(int(rows.size()));
        for (int r = 0; r < int(rows.size()); ++r) {
            const VertexRow& v = rows[std::size_t(r)];
            setRow(table_, r,
                   {QString::number(v.vert), QString::number(v.color), QString::number(v.shading),
                    QString::number(v.vector), v.u == -99 ? "-99" : floatText(v.u),
                    v.v == -99 ? "-99" : floatText(v.v)});
        }
        if (keep >= 0 && keep < table_->rowCount()) table_->selectRow(keep);
        break;
    }
    default:
        break;
    }
}

// An accepted or tree-changed sub-dialog marks the tables as written, so a later Cancel here still
// returns kDialogTreeChanged. The fields are refreshed and the host redraws, if it has a hook,
// whatever the result.
void NodePropertyDlg::runData(QDialog& dlg) {
    const int r = host_.exec(dlg);
    if (r == kDialogTreeChanged || r == kDialogAccepted) tablesWritten_ = true;
    refresh();
    if (host_.redraw) host_.redraw();
}

void NodePropertyDlg::openVectors() {
    readFields();
    LODVectorDataDlg d(host_, this);
    runData(d);
}

void NodePropertyDlg::openNormals(bool polygonMode) {
    // In polygon mode the caller has already read the fields; "Shading Norm" does so before
    // calling.
    if (!polygonMode) readFields();
    // The normal dialog works on side B only for a polygon now showing side B.
    LODNormalDataDlg d(host_, polygonMode, poly_ && poly_->side() == PolygonSide::B, this);
    runData(d);
}

// Polygons are accepted through poly_ with the plane and texture just read; other kinds go through
// acceptNode. Either result becomes the dialog's code.
void NodePropertyDlg::accept() {
    readFields();
    const DataLimits limits = dataLimits(host_.model, host_.hdr);
    int r;
    if (poly_)
        r = poly_->accept(poly_->prim().plane, poly_->prim().texture, limits);
    else
        r = acceptNode(host_.wc, host_.model, host_.numbering, limits, host_.ui);
    done(r);
}

void NodePropertyDlg::reject() {
    // Cancel cannot undo tables a sub-dialog already wrote, so it reports a tree change in that
    // case.
    done(tablesWritten_ ? kDialogTreeChanged : kDialogCancelled);
}

// ---- "LOD Vector Data" ----

LODVectorDataDlg::LODVectorDataDlg(NodeDialogHost& host, QWidget* parent)
    : QDialog(parent), host_(host), readouts_(host.rotation ? host.rotation() : Vec3{}),
      core_(host.wc, host.model, host.memory, readouts_, host.ui) {
    // core_ is built from readouts_, which takes the host's rotation readouts or zero when there
    // is no hook, so readouts_ must be declared before core_ in the class.
    setObjectName("LODVectorDataDlg");
    setWindowTitle("LOD Vector Data");
    auto* main = new QVBoxLayout(this);
    count_ = new QLabel(this);
    count_->setObjectName("Vectors");
    main->addWidget(count_);
    table_ = makeTable(this, {"#", "X", "Y", "Z"}, "Vector list");
    table_->setSelectionMode(QAbstractItemView::ExtendedSelection);
    main->addWidget(table_);
    // Every selection change passes the sorted rows to the core, so the "Selected" actions work on
    // what is highlighted.
    connect(table_, &QTableWidget::itemSelectionChanged, this,
            [this] { core_.select(selectedRows(table_)); });
    connect(table_, &QTableWidget::cellDoubleClicked, this, [this](int row) {
        // The row's current vector is edited, and setRow runs only on Accepted; the table is
        // redrawn either way.
        LODEditDlg d("Vector Edit", row, core_.vectors()[std::size_t(row)], this);
        if (host_.exec(d) == QDialog::Accepted) core_.setRow(row, d.value());
        refresh();
    });
    auto* groups = new QGridLayout;
    main->addLayout(groups);
    // Each edit is named title plus name, for example "Rotation Pivot X", and that name is also
    // its fields_ key. Each group also gets a "<title> Selected" check that readFields reads.
    auto group = [&](const QString& title, std::vector<QString> names, std::vector<QString> texts, int col) {
        auto* box = new QGroupBox(title, this);
        auto* f = new QFormLayout(box);
        for (std::size_t k = 0; k < names.size(); ++k) {
            auto* e = new QLineEdit(texts[k], box);
            e->setObjectName(title + " " + names[k]);
            f->addRow(names[k], e);
            fields_[title + " " + names[k]] = e;
        }
        auto* sel = new QCheckBox("Selected", box);
        sel->setObjectName(title + " Selected");
        checks_[title + " Selected"] = sel;
        f->addRow(sel);
        groups->addWidget(box, 0, col);
        return f;
    };
    group("Offsets", {"X", "Y", "Z"},
          {offsetText(core_.offsets.x), offsetText(core_.offsets.y), offsetText(core_.offsets.z)}, 0);
    // The scaling edits start blank; showFactors fills them just below.
    QFormLayout* scaling = group("Scaling", {"X", "Y", "Z"}, {"", "", ""}, 1);
    auto* shadow = new QCheckBox("Shadow", this);
    shadow->setObjectName("Shadow");
    checks_["Shadow"] = shadow;
    scaling->addRow(shadow);
    QFormLayout* rotation =
        group("Rotation", {"Z Axis", "X Axis", "Y Axis", "Pivot X", "Pivot Y", "Pivot Z"},
              {offsetText(core_.zAxis), offsetText(core_.xAxis), offsetText(core_.yAxis),
               offsetText(core_.pivot.x), offsetText(core_.pivot.y), offsetText(core_.pivot.z)},
              2);
    rotation->addRow(new QLabel("Degrees (cw = +, ccw = -)", this));
    // "Mirror" has no edits, only its Selected check and the three axis checks.
    QFormLayout* mirror = group("Mirror", {}, {}, 3);
    for (const char* axis : {"X Vectors", "Y Vectors", "Z Vectors"}) {
        auto* c = new QCheckBox(axis, this);
        c->setObjectName(axis);
        checks_[axis] = c;
        mirror->addRow(c);
    }
    showFactors();
    auto* grid = new QGridLayout;
    main->addLayout(grid);
    std::map<QString, QPushButton*> buttons;
    // Every action first reads all the edits and checks into the core, then runs, then redraws the
    // table, so each core call sees what is typed.
    auto button = [&](const QString& caption, std::function<void()> run) {
        makeButton(this, grid, buttons, caption, [this, run] {
            readFields();
            run();
            refresh();
        });
    };
    button("Apply Offsets", [this] { core_.applyOffsets(); });
    button("Apply Scaling", [this] { core_.applyScaling(); });
    button("Apply Rotation", [this] {
        core_.applyRotation();
        // After rotating, the updated readouts are given back to the host when it accepts them.
        if (host_.setRotation) host_.setRotation(readouts_);
    });
    button("Apply", [this] { core_.applyMirror(); });
    button("Copy", [this] { core_.copyToClipboard(); });
    button("Paste", [this] { core_.paste(); });
    button("Add Vector", [this] { core_.addVector(); });
    button("Copy && Append", [this] { core_.copyAndAppend(host_.renumberList); });
    button("Delete Vector(s)", [this] { core_.deleteSelected(); });
    button("Output Text", [this] {
        if (host_.db)
            tableListingCommand(ListingKind::Vectors, core_.vectors(), host_.db->store,
                                host_.db->settings.startFolder, host_.ui);
    });
    // Turning shadow on or off can change the core's factors and its scale selection, so both are
    // shown again afterwards.
    connect(shadow, &QCheckBox::toggled, this, [this](bool on) {
        readFields();
        core_.setShadow(on);
        checks_["Scaling Selected"]->setChecked(core_.scaleSelected);
        showFactors();
    });
    auto* closing = new QHBoxLayout;
    for (const char* caption : {"Accept", "Cancel"}) {
        auto* b = new QPushButton(caption, this);
        b->setObjectName(caption);
        buttons[caption] = b;
        closing->addWidget(b);
    }
    connect(buttons["Accept"], &QPushButton::clicked, this, &LODVectorDataDlg::accept);
    connect(buttons["Cancel"], &QPushButton::clicked, this, &LODVectorDataDlg::reject);
    main->addLayout(closing);
    refresh();
}

QPushButton* LODVectorDataDlg::button(const QString& caption) const {
    return findChild<QPushButton*>(caption);
}

void LODVectorDataDlg::showFactors() {
    // The shadow factors show six places, the plain ones two.
    auto text = [this](float v) { return core_.shadow && v != 1.0f ? floatText(v) : offsetText(v); };
    fields_["Scaling X"]->setText(text(core_.scale.x));
    fields_["Scaling Y"]->setText(text(core_.scale.y));
    fields_["Scaling Z"]->setText(text(core_.scale.z));
}

// An edit that does not parse reads as 0, so a cleared scaling edit scales by zero.
void LODVectorDataDlg::readFields() {
    auto f = [this](const char* name) { return num(fields_[name]); };
    core_.offsets = {f("Offsets X"), f("Offsets Y"), f("Offsets Z")};
    core_.scale = {f("Scaling X"), f("Scaling Y"), f("Scaling Z")};
    // The comma operator makes this one statement that sets the three rotation angles.
    core_.zAxis = f("Rotation Z Axis"), core_.xAxis = f("Rotation X Axis"),
    core_.yAxis = f("Rotation Y Axis");
    core_.pivot = {f("Rotation Pivot X"), f("Rotation Pivot Y"), f("Rotation Pivot Z")};
    core_.offsetsSelected = checks_["Offsets Selected"]->isChecked();
    core_.scaleSelected = checks_["Scaling Selected"]->isChecked();
    core_.rotateSelected = checks_["Rotation Selected"]->isChecked();
    core_.mirrorSelected = checks_["Mirror Selected"]->isChecked();
    core_.mirrorX = checks_["X Vectors"]->isChecked();
    core_.mirrorY = checks_["Y Vectors"]->isChecked();
    core_.mirrorZ = checks_["Z Vectors"]->isChecked();
    core_.select(selectedRows(table_));
}

void LODVectorDataDlg::refresh() {
    count_->setText(QString("Vectors: %1").arg(core_.vectors().size()));
    // Signals are blocked while the table is rebuilt, so its selection changes do not reach
    // core_.select part way through.
    QSignalBlocker block(table_);
    fillVectors(table_, core_.vectors());
}

void LODVectorDataDlg::accept() {
    // The core decides the result code.
    done(core_.accept());
}

void LODVectorDataDlg::reject() {
    // Cancel calls restoreSideTables on the working copy and model before closing, as the normal
    // and vertex dialogs also do.
    restoreSideTables(host_.wc, host_.model);
    done(kDialogCancelled);
}

// ---- "LODNormalDataDlg" ----

LODNormalDataDlg::LODNormalDataDlg(NodeDialogHost& host, bool polygonMode, bool sideB, QWidget* parent)
    : QDialog(parent), host_(host), core_(host.wc, host.model, host.memory, host.ui, polygonMode, sideB) {
    // This dialog has no edits, so its actions run without a read step. polygonMode changes which
    // buttons exist and what a row means.
    setObjectName("LODNormalDataDlg");
    setWindowTitle("LODNormalDataDlg");
    auto* main = new QVBoxLayout(this);
    table_ = makeTable(this, {"#", "X", "Y", "Z"}, "Normal list");
    table_->setSelectionMode(QAbstractItemView::ExtendedSelection);
    main->addWidget(table_);
    connect(table_, &QTableWidget::itemSelectionChanged, this,
            [this] { core_.select(selectedRows(table_)); });
    connect(table_, &QTableWidget::cellDoubleClicked, this, [this](int row) {
        // The row's current value is edited, and setRow runs only on Accepted.
        LODEditDlg d("Normal Edit", row, core_.rows()[std::size_t(row)], this);
        if (host_.exec(d) == QDialog::Accepted) core_.setRow(row, d.value());
        refresh();
    });
    auto* grid = new QGridLayout;
    main->addLayout(grid);
    std::map<QString, QPushButton*> buttons;
    auto button = [&](const QString& caption, std::function<void()> run) {
        makeButton(this, grid, buttons, caption, [this, run] {
            run();
            refresh();
        });
    };
    // Polygon mode offers "New Normal" and drops the buttons that add copies, delete or list the
    // table.
    button(polygonMode ? "New Normal" : "Add Normal", [this] { core_.addNormal(); });
    if (!polygonMode) {
        button("Copy && Append", [this] { core_.copyAndAppend(); });
        button("Delete Normal(s)", [this] { core_.deleteSelected(); });
        button("Output Text", [this] {
            if (host_.db)
                tableListingCommand(ListingKind::Normals, core_.rows(), host_.db->store,
                                    host_.db->settings.startFolder, host_.ui);
        });
    }
    button("Copy", [this] { core_.copyToClipboard(); });
    button("Paste", [this] { core_.paste(); });
    // Only the lowest selected row counts. In polygon mode entries() maps it to a normal number,
    // so entries [4, 7, 7] with row 1 selected give normal 7; otherwise the row is the normal
    // number. The node being edited is removed from the users found.
    button("Find Nodes", [this] {
        const auto rows = selectedRows(table_);
        if (rows.empty()) return;
        const int normal =
            core_.entries().empty() ? rows.front() : core_.entries()[std::size_t(rows.front())];
        auto users = nodesSharingNormal(host_.model, host_.wc.owner, normal);
        users.erase(std::remove(users.begin(), users.end(), host_.wc.node), users.end());
        std::string text;
        // With no other user, the message names the normal alone when listing the table, or the
        // normal and this node in polygon mode.
        if (users.empty())
            text = core_.entries().empty()
                       ? formatText("Shader Normal #%d is not used by any node.", normal)
                       : formatText("Shader Normal #%d for Node %d is not shared with any other node(s).",
                                    normal, host_.wc.node);
        else {
            text = "Node(s) Sharing Shader Normal:";
            for (int u : users)
                text += " " + std::to_string(u);
        }
        host_.ui.message(text, "Shader Normal Sharing", Icon::Information);
    });
    auto* closing = new QHBoxLayout;
    for (const char* caption : {"Accept", "Cancel"}) {
        auto* b = new QPushButton(caption, this);
        b->setObjectName(caption);
        buttons[caption] = b;
        closing->addWidget(b);
    }
    connect(buttons["Accept"], &QPushButton::clicked, this, &LODNormalDataDlg::accept);
    connect(buttons["Cancel"], &QPushButton::clicked, this, &LODNormalDataDlg::reject);
    main->addLayout(closing);
    refresh();
}

void LODNormalDataDlg::refresh() {
    QSignalBlocker block(table_);
    fillVectors(table_, core_.rows());
}

void LODNormalDataDlg::accept() {
    done(core_.accept());
}

void LODNormalDataDlg::reject() {
    restoreSideTables(host_.wc, host_.model);
    done(kDialogCancelled);
}

// ---- "Node Vector Edit" ----

NodeVectorEditDlg::NodeVectorEditDlg(NodeDialogHost& host, bool sideB, QWidget* parent)
    : QDialog(parent), host_(host), core_(host.wc, host.model, host.ui, sideB) {
    setObjectName("NodeVectorEditDlg");
    setWindowTitle("Node Vector Edit");
    auto* main = new QVBoxLayout(this);
    // The core names the vector table it edits, and that name is shown above the rows.
    auto* source = new QLabel(QString::fromStdString("Source Vector Table: " + core_.sourceName()), this);
    source->setObjectName("Source Vector Table");
    main->addWidget(source);
    table_ = makeTable(this, {"Vert", "Vector", "X", "Y", "Z"}, "Vertex vectors");
    main->addWidget(table_);
    // The edit box is numbered with the vertex's vector number and starts at its position;
    // setVector runs only on Accepted.
    connect(table_, &QTableWidget::cellDoubleClicked, this, [this](int row) {
        const auto rows = core_.rows();
        LODEditDlg d("Vector Edit", rows[std::size_t(row)].vector, rows[std::size_t(row)].at, this);
        if (host_.exec(d) == QDialog::Accepted) core_.setVector(row, d.value());
        refresh();
    });
    auto* offsets = new QFormLayout;
    x_ = new QLineEdit(offsetText(0), this);
    y_ = new QLineEdit(offsetText(0), this);
    z_ = new QLineEdit(offsetText(0), this);
    offsets->addRow("X", x_);
    offsets->addRow("Y", y_);
    offsets->addRow("Z", z_);
    main->addLayout(offsets);
    auto* grid = new QGridLayout;
    main->addLayout(grid);
    std::map<QString, QPushButton*> buttons;
    // The offsets are read straight from the three edits when the button is pressed; an edit that
    // does not parse counts as 0.
    makeButton(this, grid, buttons, "Apply Offsets", [this] {
        core_.offsets = {num(x_), num(y_), num(z_)};
        core_.applyOffsets();
        refresh();
    });
    makeButton(this, grid, buttons, "Assign New Vector", [this] {
        // Only this button needs the selection, so it is passed just before assigning.
        core_.select(selectedRows(table_));
        core_.assignNewVector();
        refresh();
    });
    makeButton(this, grid, buttons, "Accept", [this] { accept(); });
    makeButton(this, grid, buttons, "Cancel", [this] { reject(); });
    refresh();
}

void NodeVectorEditDlg::refresh() {
    const auto rows = core_.rows();
    table_->setRowCount(int(rows.size()));
    for (int r = 0; r < int(rows.size()); ++r) {
        const auto& row = rows[std::size_t(r)];
        setRow(table_, r,
               {QString::number(row.vert), QString::number(row.vector), floatText(row.at.x),
                floatText(row.at.y), floatText(row.at.z)});
    }
}

// The dialog closes only when the core returns kDialogAccepted; any other result keeps it open.
void NodeVectorEditDlg::accept() {
    const int r = core_.accept();
    if (r == kDialogAccepted) done(r);
}

void NodeVectorEditDlg::reject() {
    restoreSideTables(host_.wc, host_.model);
    done(kDialogCancelled);
}

// ---- "LODEditDlg" ----

LODEditDlg::LODEditDlg(const QString& caption, int number, Vec3 value, QWidget* parent) : QDialog(parent) {
    // A small X, Y, Z editor. "Change" accepts it, and closing the window rejects it, so callers
    // check for QDialog::Accepted before using value.
    setObjectName("LODEditDlg");
    setWindowTitle(caption);
    auto* f = new QFormLayout(this);
    f->addRow("#", new QLabel(QString::number(number), this));
    x_ = new QLineEdit(floatText(value.x), this);
    y_ = new QLineEdit(floatText(value.y), this);
    z_ = new QLineEdit(floatText(value.z), this);
    x_->setObjectName("X"), y_->setObjectName("Y"), z_->setObjectName("Z");
    f->addRow("X", x_);
    f->addRow("Y", y_);
    f->addRow("Z", z_);
    auto* change = new QPushButton("Change", this);
    change->setObjectName("Change");
    connect(change, &QPushButton::clicked, this, &QDialog::accept);
    f->addRow(change);
}

// Any edit that does not parse reads as 0.
Vec3 LODEditDlg::value() const {
    return {num(x_), num(y_), num(z_)};
}

// ---- "LOD Texture Data" ----

LODTextureDlg::LODTextureDlg(NodeDialogHost& host, QWidget* parent)
    : QDialog(parent), host_(host), core_(host.wc.copy.textures, int(heldTextures(host.hdr)), host.ui) {
    // core_ holds the working copy's texture list and the number of textures the header holds;
    // nothing here writes the working copy until accept.
    setObjectName("LODTextureDlg");
    setWindowTitle("LOD Texture Data");
    auto* main = new QVBoxLayout(this);
    count_ = new QLabel(this);
    main->addWidget(count_);
    list_ = new QListWidget(this);
    list_->setSelectionMode(QAbstractItemView::ExtendedSelection);
    main->addWidget(list_);
    auto* f = new QFormLayout;
    add_ = new QLineEdit(this), change_ = new QLineEdit(this), palette_ = new QLineEdit(this);
    add_->setObjectName("Add Texture field"), change_->setObjectName("Change field");
    palette_->setObjectName("Chg Palette field");
    main->addLayout(f);
    auto* grid = new QGridLayout;
    main->addLayout(grid);
    std::map<QString, QPushButton*> buttons;
    // The current row is read when a button is pressed, not when it was built.
    auto chosen = [this] { return list_->currentRow(); };
    // Picking a row puts its global number into the Change edit and its palette index into the
    // Palette edit. The palette is left blank when the number is outside the header's held
    // textures.
    connect(list_, &QListWidget::currentRowChanged, this, [this](int row) {
        const auto& t = core_.textures();
        if (row < 0 || row >= int(t.size())) return;
        change_->setText(QString::number(t[std::size_t(row)]));
        const auto held = host_.hdr.heldTextures();
        const int32_t g = t[std::size_t(row)];
        palette_->setText(
            g >= 0 && std::size_t(g) < held.size() ? QString::number(held[std::size_t(g)].paletteIndex) : "");
    });
    // The returned button also serves as the form row's label, beside its edit.
    f->addRow(makeButton(this, grid, buttons, "Add Texture",
                         [this] {
                             core_.add(inum(add_));
                             refresh();
                         }),
              add_);
    f->addRow(makeButton(this, grid, buttons, "Change",
                         [this, chosen] {
                             core_.change(chosen(), inum(change_));
                             refresh();
                         }),
              change_);
    makeButton(this, grid, buttons, "Delete Texture", [this, chosen] {
        core_.remove(chosen());
        refresh();
    });
    // The selected rows are sorted so the copies are appended in list order, whatever order they
    // were clicked in.
    makeButton(this, grid, buttons, "Copy && Append", [this] {
        std::vector<int> lines;
        for (auto* item : list_->selectedItems())
            lines.push_back(list_->row(item));
        std::sort(lines.begin(), lines.end());
        core_.copyAndAppend(lines);
        refresh();
    });
    makeButton(this, grid, buttons, "ViewTexture", [this, chosen] {
        const auto& t = core_.textures();
        if (chosen() < 0 || chosen() >= int(t.size())) return;
        NodeTextureEditDlg d(host_, nullptr, t[std::size_t(chosen())], this);
        host_.exec(d);
    });
    makeButton(this, grid, buttons, "Export Texture", [this, chosen] {
        const auto& t = core_.textures();
        if (chosen() >= 0 && chosen() < int(t.size())) exportOne(host_, t[std::size_t(chosen())]);
    });
    makeButton(this, grid, buttons, "Accept", [this] { accept(); });
    makeButton(this, grid, buttons, "Cancel", [this] { reject(); });
    refresh();
}

void LODTextureDlg::refresh() {
    // The current row is remembered across the rebuild and selected again if it still exists.
    const int keep = list_->currentRow();
    list_->clear();
    for (int32_t t : core_.textures())
        list_->addItem(QString::number(t));
    count_->setText(QString("Textures: %1").arg(core_.textures().size()));
    if (keep >= 0 && keep < list_->count()) list_->setCurrentRow(keep);
}

void LODTextureDlg::accept() {
    host_.wc.copy.textures = core_.accept();
    // The Root's list is what every polygon's texture number indexes: it takes effect at once.
    if (host_.wc.node == 0) host_.model.nodes.front().textures = host_.wc.copy.textures;
    // The changed flag is set on every accept, even when the list is unchanged.
    host_.model.changed = true;
    done(kDialogAccepted);
}

// ---- "Texture Vertex Edit" ----

NodeEditDlg::NodeEditDlg(NodeDialogHost& host, Primitive& prim, int vertex, QWidget* parent)
    : QDialog(parent), host_(host), prim_(prim), vertex_(vertex) {
    setObjectName("NodeEditDlg");
    setWindowTitle("Texture Vertex Edit");
    // A vertex out of range gets a default VertexRow, so the edits are built from its values.
    const auto rows = vertexRows(prim);
    const VertexRow r = vertex >= 0 && vertex < int(rows.size()) ? rows[std::size_t(vertex)] : VertexRow{};
    color_ = r.color;
    auto* f = new QFormLayout(this);
    f->addRow("Vertex", new QLabel(QString::number(vertex), this));
    auto field = [&](const QString& name, const QString& text, bool on) {
        auto* e = new QLineEdit(text, this);
        e->setObjectName(name);
        e->setEnabled(on);
        fields_[name] = e;
        f->addRow(name, e);
    };
    const PrimLayout l = primLayout(prim.pType);
    auto* color = new QPushButton("Color", this);
    color->setObjectName("Color");
    f->addRow(color);
    // -99 marks a value this pType does not have; its edit, and for colour the Color button, are
    // disabled.
    field("Color #", QString::number(r.color), r.color != -99);
    connect(color, &QPushButton::clicked, this, [this] {
        const ColorBytes b = headerColorBytes(host_.hdr, inum(fields_["Color #"]));
        const int picked = PickHeaderColor(host_.hdr, b.red, b.green, b.blue, b.alpha, host_.ui);
        if (picked >= 0) fields_["Color #"]->setText(QString::number(picked));
    });
    color->setEnabled(r.color != -99);
    field("Shading", QString::number(r.shading), r.shading != -99);
    // Every vertex has a vector number, so that edit is always enabled.
    field("Vector", QString::number(r.vector), true);
    field("uTex", l.textured ? floatText(r.u) : "-99", l.textured);
    field("vTex", l.textured ? floatText(r.v) : "-99", l.textured);
    auto* change = new QPushButton("Change", this);
    change->setObjectName("Change");
    connect(change, &QPushButton::clicked, this, &NodeEditDlg::accept);
    f->addRow(change);
}

void NodeEditDlg::accept() {
    Primitive& p = prim_;
    const std::size_t k = std::size_t(vertex_);
    // A vertex past nVert closes as cancelled and every edit is ignored.
    if (vertex_ < 0 || vertex_ >= p.nVert) return done(kDialogCancelled);
    const PrimLayout l = primLayout(p.pType);
    // A value kept per vertex is written at index k. A single value for the whole primitive is
    // written only through vertex 0, so a single colour typed at vertex 2 is dropped.
    if (l.color == PerVertex::Each && k < p.colors.size()) p.colors[k] = inum(fields_["Color #"]);
    if (l.color == PerVertex::One && k == 0) p.color = inum(fields_["Color #"]);
    if (l.normal == PerVertex::Each && k < p.normals.size()) p.normals[k] = inum(fields_["Shading"]);
    if (l.normal == PerVertex::One && k == 0) p.normal = inum(fields_["Shading"]);
    if (k < p.vertices.size()) p.vertices[k] = inum(fields_["Vector"]);
    if (l.textured && k < p.uvs.size()) p.uvs[k] = {num(fields_["uTex"]), num(fields_["vTex"])};
    done(kDialogAccepted);
}

// ---- "Node Texture Vertex Edit" ----

NodeTextureEditDlg::NodeTextureEditDlg(NodeDialogHost& host, Primitive* prim, int globalTexture,
                                       QWidget* parent)
    : QDialog(parent), host_(host), prim_(prim), core_(prim ? prim->uvs : std::vector<TexCoord>{}) {
    // core_ starts from the primitive's texture coordinates, or from none when prim is null, which
    // is view-only mode.
    setObjectName("NodeTextureEditDlg");
    setWindowTitle("Node Texture Vertex Edit");
    texture_ = textureImage(host, globalTexture);
    // The picture and canvas are 384 pixels square; the core's pixel conversions use this side.
    core_.view.side = 384;
    auto* main = new QHBoxLayout(this);
    canvas_ = new QLabel(this);
    canvas_->setObjectName("Picture");
    canvas_->setFixedSize(core_.view.side, core_.view.side);
    canvas_->setMouseTracking(true);
    // The filter routes the canvas's mouse events to the core.
    canvas_->installEventFilter(this);
    main->addWidget(canvas_);
    auto* side = new QVBoxLayout;
    main->addLayout(side);
    auto* info = new QFormLayout;
    side->addLayout(info);
    const auto held = host.hdr.heldTextures();
    const bool known = globalTexture >= 0 && std::size_t(globalTexture) < held.size();
    info->addRow("Texture", new QLabel(QString::number(globalTexture), this));
    info->addRow(
        "Palette",
        new QLabel(known ? QString::number(held[std::size_t(globalTexture)].paletteIndex) : "", this));
    // The picture is one page: the texture's own.
    info->addRow("Page", new QLabel(known ? "1" : "", this));
    info->addRow("Vertices", new QLabel(QString::number(core_.vertexCount()), this));
    vertex_ = new QSpinBox(this);
    vertex_->setObjectName("Vertex");
    // The spin box covers 0 to count - 1, or just 0 when there are no vertices.
    vertex_->setRange(0, std::max(0, core_.vertexCount() - 1));
    info->addRow("Vertex", vertex_);
    vx_ = new QLabel(this), vy_ = new QLabel(this), cx_ = new QLabel(this), cy_ = new QLabel(this);
    info->addRow("vX", vx_);
    info->addRow("vY", vy_);
    info->addRow("X", cx_);
    info->addRow("Y", cy_);
    connect(vertex_, &QSpinBox::valueChanged, this, [this](int v) {
        core_.current = v;
        refresh();
    });
    auto* x10 = new QCheckBox("x10", this);
    x10->setObjectName("x10");
    connect(x10, &QCheckBox::toggled, this, [this](bool on) { core_.times10 = on; });
    side->addWidget(x10);
    auto* grid = new QGridLayout;
    side->addLayout(grid);
    std::map<QString, QPushButton*> buttons;
    // Each action is followed by a redraw. Without a primitive only the viewing buttons, Export
    // Texture and Cancel are enabled.
    auto button = [&](const QString& caption, std::function<void()> run) {
        makeButton(this, grid, buttons, caption,
                   [this, run] {
                       run();
                       refresh();
                   })
            ->setEnabled(prim_ != nullptr || caption == "+" || caption == "-" || caption.startsWith("Pan") ||
                         caption == "Refresh" || caption == "Export Texture" || caption == "Cancel");
    };
    button("+", [this] { core_.view.zoomIn(); });
    button("-", [this] { core_.view.zoomOut(); });
    button("Pan Left", [this] { core_.view.pan(-1, 0); });
    button("Pan Right", [this] { core_.view.pan(1, 0); });
    button("Pan Up", [this] { core_.view.pan(0, -1); });
    button("Pan Down", [this] { core_.view.pan(0, 1); });
    button("Inc.", [this] { core_.size(true); });
    button("Dec.", [this] { core_.size(false); });
    button("cw", [this] { core_.rotate(true); });
    button("ccw", [this] { core_.rotate(false); });
    button("Horizontal", [this] { core_.mirror(true); });
    button("Vertical", [this] { core_.mirror(false); });
    button("Undo", [this] { core_.undo(); });
    // The action is empty; the wrapper's refresh does the redraw.
    button("Refresh", [] {});
    button("Export Texture", [this, globalTexture] { exportOne(host_, globalTexture); });
    button("Accept", [this] { accept(); });
    button("Cancel", [this] { reject(); });
    refresh();
}

QImage NodeTextureEditDlg::picture() const {
    const int s = core_.view.side;
    QImage img(s, s, QImage::Format_RGB32);
    img.fill(Qt::darkGray);
    QPainter p(&img);
    if (!texture_.isNull()) {
        const TextureView& v = core_.view;
        // Zoomed in, the source is a third of the texture, placed by pan: on a 64-pixel texture,
        // panX 0 starts at 21.3, panX 1 at 42.7 and panX -1 at 0.
        const QRectF src = v.zoom == 1 ? QRectF(0, 0, texture_.width(), texture_.height())
                                       : QRectF((1 + v.panX) * texture_.width() / 3.0,
                                                (1 + v.panY) * texture_.height() / 3.0,
                                                texture_.width() / 3.0, texture_.height() / 3.0);
        p.drawImage(QRectF(0, 0, s, s), texture_, src);
    }
    const auto& uvs = core_.uvs();
    p.setPen(QPen(Qt::yellow, 1));
    for (std::size_t k = 0; k < uvs.size(); ++k) {
        // The last coordinate joins back to the first, which closes the outline.
        const TexCoord a = uvs[k], b = uvs[(k + 1) % uvs.size()];
        p.drawLine(QPointF(core_.view.pixelX(a.u), core_.view.pixelY(a.v)),
                   QPointF(core_.view.pixelX(b.u), core_.view.pixelY(b.v)));
    }
    if (!uvs.empty()) {
        // The current vertex is clamped, so a stale index still marks a real point.
        const TexCoord c = uvs[std::size_t(std::clamp(core_.current, 0, int(uvs.size()) - 1))];
        p.setPen(QPen(Qt::red, 2));
        p.drawEllipse(QPointF(core_.view.pixelX(c.u), core_.view.pixelY(c.v)), 4, 4);
    }
    return img;
}

void NodeTextureEditDlg::refresh() {
    canvas_->setPixmap(QPixmap::fromImage(picture()));
    const auto& uvs = core_.uvs();
    if (!uvs.empty()) {
        const TexCoord c = uvs[std::size_t(std::clamp(core_.current, 0, int(uvs.size()) - 1))];
        vx_->setText(QString::asprintf("%7.3f", double(c.u)));
        vy_->setText(QString::asprintf("%7.3f", double(c.v)));
    }
}

bool NodeTextureEditDlg::eventFilter(QObject* watched, QEvent* event) {
    // Only mouse events on the canvas, and only when a primitive is being edited, are handled
    // here.
    if (watched != canvas_ || !prim_) return QDialog::eventFilter(watched, event);
    if (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseMove ||
        event->type() == QEvent::MouseButtonRelease) {
        auto* m = static_cast<QMouseEvent*>(event);
        const float x = float(m->position().x()), y = float(m->position().y());
        // The cursor's texture coordinates are shown on press, move and release.
        cx_->setText(QString::asprintf("%7.3f", double(core_.view.uOf(x))));
        cy_->setText(QString::asprintf("%7.3f", double(core_.view.vOf(y))));
        // A left press, with Control and Shift passed as flags, and a left release go to the core;
        // a move goes to the core whatever button is held. The event is consumed and the picture
        // redrawn.
        if (event->type() == QEvent::MouseButtonPress && m->button() == Qt::LeftButton)
            core_.press(x, y, m->modifiers() & Qt::ControlModifier, m->modifiers() & Qt::ShiftModifier);
        else if (event->type() == QEvent::MouseMove)
            core_.move(x, y);
        else if (event->type() == QEvent::MouseButtonRelease && m->button() == Qt::LeftButton)
            core_.release(x, y);
        refresh();
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

void NodeTextureEditDlg::accept() {
    if (prim_) {
        prim_->uvs = core_.uvs();
        host_.model.changed = true;
    }
    // View-only mode never changes the model and always reports cancelled.
    done(prim_ ? kDialogAccepted : kDialogCancelled);
}

// ---- "Split Plane Contol" ----

SplitPlaneDlg::SplitPlaneDlg(std::array<float, 4>& plane, QWidget* parent) : QDialog(parent), core_(plane) {
    // core_ edits the caller's plane through a reference, so the steps change it directly.
    setObjectName("SplitPlaneDlg");
    setWindowTitle("Split Plane Contol");
    auto* main = new QVBoxLayout(this);
    auto* f = new QFormLayout;
    main->addLayout(f);
    for (const char* name : {"X (Deg.)", "Y (Deg.)", "Z (Deg.)", "Location"}) {
        auto* e = new QLineEdit(this);
        e->setObjectName(name);
        fields_[name] = e;
        f->addRow(name, e);
    }
    auto* axes = new QHBoxLayout;
    main->addLayout(axes);
    const std::pair<const char*, SplitPlaneEditor::Axis> radios[] = {
        {"X", SplitPlaneEditor::Axis::X}, {"Y", SplitPlaneEditor::Axis::Y}, {"Z", SplitPlaneEditor::Axis::Z}};
    for (const auto& [name, axis] : radios) {
        auto* c = new QCheckBox(name, this);
        c->setObjectName(name);
        // Auto-exclusive check boxes act as radio buttons, with X checked at the start.
        c->setAutoExclusive(true);
        c->setChecked(axis == SplitPlaneEditor::Axis::X);
        const SplitPlaneEditor::Axis a = axis;
        connect(c, &QCheckBox::toggled, this, [this, a](bool on) {
            if (on) core_.axis = a;
        });
        axes->addWidget(c);
    }
    auto* grid = new QGridLayout;
    main->addLayout(grid);
    std::map<QString, QPushButton*> buttons;
    // Each button reads the fields, moves by its own step, then shows the result.
    const std::pair<const char*, float> steps[] = {{"<<", -10}, {"<-", -1}, {"+>", 1}, {">>", 10}};
    for (const auto& [caption, by] : steps) {
        const float step = by;
        makeButton(this, grid, buttons, caption, [this, step] {
            read();
            core_.step(step);
            show();
        });
    }
    makeButton(this, grid, buttons, "Refresh", [this] {
        read();
        core_.refresh();
        show();
    });
    makeButton(this, grid, buttons, "Exit", [this] { accept(); });
    // This show is the class's own member, which hides QWidget::show: it fills the edits and does
    // not display the dialog.
    show();
}

void SplitPlaneDlg::show() {
    fields_["X (Deg.)"]->setText(QString::asprintf("%4.2f", double(core_.angles.x)));
    fields_["Y (Deg.)"]->setText(QString::asprintf("%4.2f", double(core_.angles.y)));
    fields_["Z (Deg.)"]->setText(QString::asprintf("%4.2f", double(core_.angles.z)));
    fields_["Location"]->setText(floatText(core_.location));
}

void SplitPlaneDlg::read() {
    // Fields left as shown keep the exact angles (the text rounds them).
    auto take = [this](const char* name, float& v) {
        // Traced: an angle of 12.3456 shows "12.35". If the field still says "12.35" the value
        // stays 12.3456, and a typed "12.5" replaces it.
        const QString shown = QString::asprintf("%4.2f", double(v));
        if (fields_[name]->text().trimmed() != shown.trimmed()) v = num(fields_[name]);
    };
    take("X (Deg.)", core_.angles.x);
    take("Y (Deg.)", core_.angles.y);
    take("Z (Deg.)", core_.angles.z);
    // The location is compared untrimmed against its floatText form.
    if (fields_["Location"]->text() != floatText(core_.location)) core_.location = num(fields_["Location"]);
}

void SplitPlaneDlg::accept() {
    read();
    // The edits are read before core_.exit runs. "Exit" comes here too, so the dialog always
    // closes as accepted.
    core_.exit();
    done(kDialogAccepted);
}

// ---- "DOF Matrix Edit" ----

DOFEditDlg::DOFEditDlg(NodeDialogHost& host, int dof, bool newDofMode, QWidget* parent)
    : QDialog(parent), host_(host), core_(host.model, dof, host.wc, host.memory, host.ui, newDofMode) {
    setObjectName("DOFEditDlg");
    setWindowTitle("DOF Matrix Edit");
    // If open fails, opened_ stays false; refresh and pivotPicked then do nothing.
    opened_ = core_.open();
    auto* main = new QVBoxLayout(this);
    auto* matrix = new QGroupBox("Matrix Data", this);
    auto* g = new QGridLayout(matrix);
    const char* columns[4] = {"i", "j", "k", "Translation"};
    const char* rows[3] = {"X", "Y", "Z"};
    for (int c = 0; c < 4; ++c) {
        g->addWidget(new QLabel(columns[c], this), 0, c + 1);
        for (int r = 0; r < 3; ++r) {
            auto* e = new QLineEdit(this);
            e->setReadOnly(true);
            // The edits are named column then row, for example "i X" or "Translation Z", and
            // refresh uses the same names.
            const QString name = QString("%1 %2").arg(columns[c], rows[r]);
            e->setObjectName(name);
            fields_[name] = e;
            g->addWidget(e, r + 1, c + 1);
        }
    }
    for (int r = 0; r < 3; ++r)
        g->addWidget(new QLabel(rows[r], this), r + 1, 0);
    main->addWidget(matrix);
    auto* f = new QFormLayout;
    main->addLayout(f);
    for (const char* name : {"Z Axis", "X Axis", "Y Axis", "Move X", "Move Y", "Move Z"}) {
        auto* e = new QLineEdit(this);
        e->setObjectName(name);
        fields_[name] = e;
        f->addRow(name, e);
    }
    // The rotation edits start at zero, and the move edits start from the core's translation.
    fields_["Z Axis"]->setText("0.0"), fields_["X Axis"]->setText("0.0"), fields_["Y Axis"]->setText("0.0");
    fields_["Move X"]->setText(offsetText(core_.translation.x));
    fields_["Move Y"]->setText(offsetText(core_.translation.y));
    fields_["Move Z"]->setText(offsetText(core_.translation.z));
    apply_ = new QCheckBox("Apply to Vectors", this);
    apply_->setObjectName("Apply to Vectors");
    apply_->setChecked(core_.applyToVectors());
    // In new-DOF mode the check is disabled at whatever the core set.
    apply_->setEnabled(!newDofMode);
    connect(apply_, &QCheckBox::toggled, this, [this](bool on) { core_.setApplyToVectors(on); });
    main->addWidget(apply_);
    auto* grid = new QGridLayout;
    main->addLayout(grid);
    std::map<QString, QPushButton*> buttons;
    // Wraps a matrix action: read the edits, run it, refresh the matrix, then emit changed.
    auto changedBy = [this](std::function<void()> run) {
        return [this, run] {
            read();
            run();
            refresh();
            Q_EMIT changed();
        };
    };
    makeButton(this, grid, buttons, "Apply Rotation", changedBy([this] {
                   core_.applyRotation();
                   // When rotating the vectors as well, the angles are reset to zero, so a second
                   // press reads zeros.
                   if (core_.applyToVectors())
                       for (const char* a : {"Z Axis", "X Axis", "Y Axis"})
                           fields_[a]->setText("0.0");
               }));
    makeButton(this, grid, buttons, "Apply Translation", changedBy([this] { core_.applyTranslation(); }));
    makeButton(this, grid, buttons, "Zero Matrix", changedBy([this] { core_.zeroMatrix(); }));
    // Exit closes the window, and closeEvent then calls core_.exit.
    makeButton(this, grid, buttons, "Exit", [this] { close(); });
    // The help window is non-modal and is opened only in new-DOF mode after a successful open.
    if (newDofMode && opened_) {
        help_ = new QDialog(this);
        help_->setObjectName("DOFHelpDlg");
        help_->setWindowTitle("New DOF Genration Help");
        auto* l = new QVBoxLayout(help_);
        l->addWidget(
            new QLabel("1. Drag an area search box around the vector the DOF turns about (the pivot).\n"
                       "2. Type the rotation angles and press \"Apply Rotation\".\n"
                       "   The vectors turn and the matrix turns back, so the model stays in place.\n"
                       "3. Press \"Exit\" when the DOF's axes are set.",
                       help_));
        help_->show();
    }
    refresh();
}

QPushButton* DOFEditDlg::button(const QString& caption) const {
    return findChild<QPushButton*>(caption);
}

void DOFEditDlg::read() {
    core_.zAxis = num(fields_["Z Axis"]);
    core_.xAxis = num(fields_["X Axis"]);
    core_.yAxis = num(fields_["Y Axis"]);
    core_.translation = {num(fields_["Move X"]), num(fields_["Move Y"]), num(fields_["Move Z"])};
}

void DOFEditDlg::refresh() {
    if (!opened_) return;
    const NodeRecord& n = host_.model.nodes[std::size_t(core_.node())];
    const auto m = dofMatrixValues(n);
    const char* columns[3] = {"i", "j", "k"};
    const char* rows[3] = {"X", "Y", "Z"};
    for (int c = 0; c < 3; ++c)
        for (int r = 0; r < 3; ++r)
            fields_[QString("%1 %2").arg(columns[c], rows[r])]->setText(floatText(m[std::size_t(c * 3 + r)]));
    fields_["Translation X"]->setText(floatText(n.translation.x));
    fields_["Translation Y"]->setText(floatText(n.translation.y));
    fields_["Translation Z"]->setText(floatText(n.translation.z));
}

bool DOFEditDlg::pivotPicked(int vector) {
    // Returns false without changes when the editor did not open or the core rejects the vector;
    // otherwise the move edits take the new translation.
    if (!opened_ || !core_.pickPivot(vector)) return false;
    fields_["Move X"]->setText(offsetText(core_.translation.x));
    fields_["Move Y"]->setText(offsetText(core_.translation.y));
    fields_["Move Z"]->setText(offsetText(core_.translation.z));
    refresh();
    Q_EMIT dofModeWanted();
    Q_EMIT changed();
    return true;
}

void DOFEditDlg::closeEvent(QCloseEvent* e) {
    // core_.exit runs on every close, whether from Exit or the window's close box, and any help
    // window is closed with it.
    core_.exit();
    if (help_) help_->close();
    QDialog::closeEvent(e);
}

// ---- "Move Model" ----

MoveModelDlg::MoveModelDlg(LodModel& model, Vec3 preset, QWidget* parent) : QDialog(parent), model_(model) {
    setObjectName("MoveModelDlg");
    setWindowTitle("Move Model");
    auto* f = new QFormLayout(this);
    f->addRow(new QLabel("Offsets", this));
    // The preset fills the three offset edits.
    const float values[3] = {preset.x, preset.y, preset.z};
    const char* names[3] = {"X", "Y", "Z"};
    for (int k = 0; k < 3; ++k) {
        auto* e = new QLineEdit(offsetText(values[k]), this);
        e->setObjectName(names[k]);
        fields_[names[k]] = e;
        f->addRow(names[k], e);
    }
    auto* move = new QPushButton("Move", this);
    move->setObjectName("Move");
    // Move applies the offsets straight to the model and closes accepted. Cancel closes with
    // QDialog's own rejected code, not kDialogCancelled.
    connect(move, &QPushButton::clicked, this, [this] {
        moveModel(model_, {num(fields_["X"]), num(fields_["Y"]), num(fields_["Z"])});
        done(kDialogAccepted);
    });
    auto* cancel = new QPushButton("Cancel", this);
    cancel->setObjectName("Cancel");
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    f->addRow(move, cancel);
}

} // namespace ns
