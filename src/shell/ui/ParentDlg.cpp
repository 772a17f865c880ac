/*
 * Shows and edits the parent record that `state.browserParent` picks in the workspace header. The
 * constructor builds every edit, LOD row, position list and button, and files each edit in
 * `fields_` under its caption. `refresh()` later writes `parentViewTexts` output into the edits by
 * those same captions, and `input()` reads them back for `updateParentView`. Each button hands the
 * current header and parent to a rule from `ParentViews`, then redraws with `refresh()`.
 * Double-clicking a position row opens `editPosition`, which writes the typed x, y and z straight
 * into the header's parent data.
 */
#include "shell/ui/ParentDlg.h"

#include "session/Workspace.h"
#include "shell/Commands.h"
#include "shell/ui/ReadOnlyField.h"
#include "shell/ui/ShellHost.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace ns {

namespace {
// Turns the `std::string` texts that the parent view rules produce into the `QString` values the
// widgets take.
QString q(const std::string& s) {
    return QString::fromStdString(s);
}
} // namespace

// The minimum width of 364 is the column widths (40 + 3 × 100) plus 24.
QTreeWidget* positionList(QWidget* parent) {
    auto* list = new QTreeWidget(parent);
    list->setColumnCount(4);
    list->setHeaderLabels({"#", "X", "Y", "Z"});
    // Rows have no children, so the tree shows no expand indicator and reads as a flat table.
    list->setRootIsDecorated(false);
    list->setColumnWidth(0, 40);
    for (int c = 1; c < 4; ++c)
        list->setColumnWidth(c, 100);
    list->setMinimumWidth(40 + 3 * 100 + 24);
    list->setMinimumHeight(110);
    return list;
}

// Rebuilds the list from scratch, one item per `PositionRow` in vector order. `editPosition` uses
// an item's row index as the index into the record's positions, so the rows must stay in the
// record's order.
void fillPositionList(QTreeWidget* list, const std::vector<PositionRow>& rows) {
    list->clear();
    for (const PositionRow& r : rows)
        list->addTopLevelItem(new QTreeWidgetItem({q(r[0]), q(r[1]), q(r[2]), q(r[3])}));
}

ParentDlg::ParentDlg(ShellHost& host, QWidget* parent) : QWidget(parent), host_(host) {
    setObjectName("ParentDlg");
    auto* hitbox = new QGroupBox("Hitbox Dimensions", this);
    auto* hg = new QGridLayout(hitbox);
    addField(hg, "Radius", 0, 0);
    hg->addWidget(new QLabel("Maximum", hitbox), 1, 1);
    hg->addWidget(new QLabel("Minimum", hitbox), 1, 2);
    int row = 2;
    // Rows 2 to 4 hold X, Y and Z, with Maximum in column 1 and Minimum in column 2. Their keys,
    // such as "Z Minimum", are the ones `refresh` and `input` look up. These edits skip
    // `addField`, so they get no width cap.
    for (const char* axis : {"X", "Y", "Z"}) {
        hg->addWidget(new QLabel(axis, hitbox), row, 0);
        for (int m = 0; m < 2; ++m) {
            auto* e = new QLineEdit(hitbox);
            fields_[QString(axis) + (m == 0 ? " Maximum" : " Minimum")] = e;
            hg->addWidget(e, row, 1 + m);
        }
        ++row;
    }
    auto* data = new QGroupBox("Data", this);
    auto* dg = new QGridLayout(data);
    int i = 0;
    for (const char* caption :
         {"Texture Sets", "Dynamics", "iUnk1", "iUnk2", "nLOD", "nDOF", "nSwitch", "nSlot"}) {
        // The eight fields fill two columns of label and edit. For example, i = 5 ("nDOF") lands
        // on row 2 with its label in column 2 and its edit in column 3.
        addField(dg, caption, i / 2, (i % 2) * 2);
        ++i;
    }
    auto* distance = new QGroupBox("Distance", this);
    auto* sg = new QGridLayout(distance);
    // Deagg. and Bubble are shown by `refresh` but never read by `input`, so they are read-only
    // here.
    addField(sg, "Deagg.", 0, 0, true);
    addField(sg, "Bubble", 1, 0, true);

    auto* lods = new QGroupBox("LOD Indexes", this);
    auto* lg = new QGridLayout(lods);
    lg->addWidget(new QLabel("LOD #", lods), 0, 1);
    lg->addWidget(new QLabel("Distance", lods), 0, 2);
    // Grid row 0 holds the headers, so LOD row r sits on grid row r + 1, and its button is
    // captioned r + 1.
    for (int r = 0; r < int(kMaxLodRefs); ++r) {
        auto* b = new QPushButton(QString::number(r + 1), lods);
        b->setObjectName("Open" + QString::number(r + 1));
        b->setMaximumWidth(36);
        open_[std::size_t(r)] = b;
        lod_[std::size_t(r)] = new QLineEdit(lods);
        lod_[std::size_t(r)]->setMaximumWidth(70);
        distance_[std::size_t(r)] = new QLineEdit(lods);
        lg->addWidget(b, r + 1, 0);
        lg->addWidget(lod_[std::size_t(r)], r + 1, 1);
        lg->addWidget(distance_[std::size_t(r)], r + 1, 2);
        // `r` is captured by value and `browserParent` is read at click time, so the button
        // follows whichever parent is current. A LOD is loaded only when `parentRowLod` yields a
        // number.
        connect(b, &QPushButton::clicked, this, [this, r] {
            ShellState& s = host_.state();
            if (auto n = parentRowLod(host_.workspace().hdr, s.browserParent, r, host_.ui()))
                host_.loadLod(*n);
        });
    }

    auto* lists = new QVBoxLayout;
    // True comes first, so the Dynamic Data box sits above the Slot Data box.
    for (bool dynamic : {true, false}) {
        auto* box = new QGroupBox(dynamic ? "Dynamic Data" : "Slot Data", this);
        auto* v = new QVBoxLayout(box);
        QTreeWidget* list = positionList(box);
        v->addWidget(list);
        v->addWidget(new QLabel("(Double-click to edit)", box));
        // `indexOfTopLevelItem` gives -1 for an item it does not hold, and `editPosition` returns
        // early on a negative index.
        connect(list, &QTreeWidget::itemDoubleClicked, this, [this, list, dynamic](QTreeWidgetItem* item) {
            editPosition(dynamic, list->indexOfTopLevelItem(item));
        });
        (dynamic ? dynamics_ : slots_) = list;
        lists->addWidget(box);
    }

    auto* buttons = new QHBoxLayout;
    // `addButton` files each button in `buttons_` by caption, and the connections below look the
    // buttons up by the same strings.
    for (const char* caption : {"GoTo...", "Update", "Import", "Append", "View Textures"})
        buttons->addWidget(addButton(caption));
    connect(buttons_["GoTo..."], &QPushButton::clicked, this, [this] { host_.command(cmd::GoTo); });
    // Sends the fields as typed to `updateParentView`, then refreshes either way, so the edits
    // show what the header now holds.
    connect(buttons_["Update"], &QPushButton::clicked, this, [this] {
        Workspace& ws = host_.workspace();
        updateParentView(ws.hdr, host_.state().browserParent, input(), host_.ui());
        refresh();
    });
    connect(buttons_["Import"], &QPushButton::clicked, this, [this] {
        Workspace& ws = host_.workspace();
        // Redraws only when `importParentFromView` reports success.
        if (importParentFromView(ws.hdr, host_.state().browserParent, ws.store, ws.settings.startFolder,
                                 host_.ui()))
            refresh();
    });
    connect(buttons_["Append"], &QPushButton::clicked, this, [this] {
        Workspace& ws = host_.workspace();
        ShellState& s = host_.state();
        // When the append yields a new parent number, the browser selection moves to it, so
        // `refresh` then shows the new record.
        if (auto now = appendParentFromView(ws.hdr, ws.classes, ws.settings, s.browserParent, s.currentCt,
                                            host_.ui()))
            s.browserParent = *now;
        refresh();
    });
    // The texture viewer is not part of this build; the rule that picks its LOD is (parentTextureLod).
    buttons_["View Textures"]->setEnabled(false);

    auto* left = new QVBoxLayout;
    auto* parentRow = new QFormLayout;
    // The Parent edit sits in a form row above the group boxes, so it is built here rather than
    // through `addField`. `refresh` fills it and `input` ignores it.
    auto* parentField = new QLineEdit(this);
    makeReadOnlyField(parentField);
    fields_["Parent"] = parentField;
    parentRow->addRow("Parent", parentField);
    left->addLayout(parentRow);
    left->addWidget(hitbox);
    left->addWidget(data);
    left->addWidget(distance);
    left->addStretch();
    auto* top = new QHBoxLayout;
    top->addLayout(left);
    top->addWidget(lods);
    top->addLayout(lists);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addLayout(buttons);
}

// Puts the label at `column` and the edit at `column + 1` of `row`, with the edit capped at a
// width of 110. A repeated caption replaces the earlier map entry.
QLineEdit* ParentDlg::addField(QGridLayout* grid, const QString& caption, int row, int column,
                               bool readOnly) {
    auto* e = new QLineEdit(this);
    if (readOnly) makeReadOnlyField(e);
    e->setMaximumWidth(110);
    grid->addWidget(new QLabel(caption, this), row, column);
    grid->addWidget(e, row, column + 1);
    fields_[caption] = e;
    return e;
}

QPushButton* ParentDlg::addButton(const QString& caption) {
    auto* b = new QPushButton(caption, this);
    buttons_[caption] = b;
    return b;
}

// Gives null for an unknown caption, whereas `refresh` and `input` expect every caption they name
// to exist.
QLineEdit* ParentDlg::field(const QString& caption) const {
    auto it = fields_.find(caption);
    return it == fields_.end() ? nullptr : it->second;
}

QPushButton* ParentDlg::button(const QString& caption) const {
    auto it = buttons_.find(caption);
    return it == buttons_.end() ? nullptr : it->second;
}

// Reads the workspace and shell state afresh on each call, so it always reflects the current
// `browserParent` and `currentCt`.
void ParentDlg::refresh() {
    Workspace& ws = host_.workspace();
    const ShellState& s = host_.state();
    ParentViewTexts t = parentViewTexts(ws.hdr, s.browserParent, ws.classes, ws.settings, s.currentCt);
    // Pairs each caption with a pointer into `t`, which lives until the function returns.
    const std::pair<const char*, const std::string*> values[] = {
        {"Parent", &t.parent},     {"Radius", &t.radius},  {"X Maximum", &t.maxX},
        {"X Minimum", &t.minX},    {"Y Maximum", &t.maxY}, {"Y Minimum", &t.minY},
        {"Z Maximum", &t.maxZ},    {"Z Minimum", &t.minZ}, {"Texture Sets", &t.textureSets},
        {"Dynamics", &t.dynamics}, {"iUnk1", &t.iUnk1},    {"iUnk2", &t.iUnk2},
        {"nLOD", &t.nLOD},         {"nDOF", &t.nDOF},      {"nSwitch", &t.nSwitch},
        {"nSlot", &t.nSlot},       {"Deagg.", &t.deagg},   {"Bubble", &t.bubble}};
    for (auto [caption, text] : values)
        fields_[caption]->setText(q(*text));
    for (std::size_t r = 0; r < kMaxLodRefs; ++r) {
        lod_[r]->setText(q(t.rows[r].lod));
        distance_[r]->setText(q(t.rows[r].distance));
        // The Open button of a LOD row is enabled only when the view rules mark that row as
        // enabled.
        open_[r]->setEnabled(t.rows[r].enabled);
    }
    fillPositionList(dynamics_, t.dynamicRows);
    fillPositionList(slots_, t.slotRows);
}

ParentFieldInput ParentDlg::input() const {
    auto text = [this](const char* caption) { return fields_.at(caption)->text().toStdString(); };
    // The initializer follows `ParentFieldInput`'s member order, so reordering its members means
    // reordering these captions. The loop below fills `lod` and `distance` row by row.
    ParentFieldInput in{text("Radius"),
                        text("X Maximum"),
                        text("X Minimum"),
                        text("Y Maximum"),
                        text("Y Minimum"),
                        text("Z Maximum"),
                        text("Z Minimum"),
                        text("Texture Sets"),
                        text("Dynamics"),
                        text("iUnk1"),
                        text("iUnk2"),
                        text("nLOD"),
                        text("nDOF"),
                        text("nSwitch"),
                        text("nSlot"),
                        {},
                        {}};
    for (std::size_t r = 0; r < kMaxLodRefs; ++r) {
        in.lod[r] = lod_[r]->text().toStdString();
        in.distance[r] = distance_[r]->text().toStdString();
    }
    return in;
}

// The position's x, y and z in a small vector dialog; OK stores them into the position and the row.
void ParentDlg::editPosition(bool dynamic, int index) {
    Workspace& ws = host_.workspace();
    const int p = host_.state().browserParent;
    // Leaves when there is no valid current parent or no list row was hit.
    if (p < 0 || uint32_t(p) >= ws.hdr.parentCount || index < 0) return;
    Position& pos = dynamic ? ws.hdr.parentData[std::size_t(p)].dynamics[std::size_t(index)]
                            : ws.hdr.parentData[std::size_t(p)].slots[std::size_t(index)];
    QDialog dialog(this);
    dialog.setObjectName("PositionEditDlg");
    dialog.setWindowTitle(dynamic ? "Dynamic Position" : "Slot Position");
    auto* form = new QFormLayout(&dialog);
    QLineEdit* edits[3];
    const float values[3] = {pos.x, pos.y, pos.z};
    const char* names[3] = {"X", "Y", "Z"};
    for (int c = 0; c < 3; ++c) {
        // The "%10.6f" format gives six decimals padded to width 10, and `trimmed` drops the
        // padding: 1.5 becomes "1.500000".
        edits[c] = new QLineEdit(QString::asprintf("%10.6f", double(values[c])).trimmed(), &dialog);
        edits[c]->setObjectName(names[c]);
        form->addRow(names[c], edits[c]);
    }
    auto* box = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
    connect(box, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    connect(box, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    form->addRow(box);
    // Cancel or closing the dialog leaves the position unchanged.
    if (host_.execDialog(dialog) != QDialog::Accepted) return;
    float typed[3];
    // All three texts are parsed before anything is stored. If "abc" is typed for Y, the message
    // names "Y" and X, Y and Z all keep their old values.
    for (int c = 0; c < 3; ++c) {
        bool ok = false;
        typed[c] = edits[c]->text().trimmed().toFloat(&ok);
        if (!ok) {
            host_.ui().message(std::string("\"") + names[c] + "\" must be a number.\nNothing was stored.",
                               "Parent Record", Icon::Warning);
            return;
        }
    }
    // Stores into the header through the reference, then redraws so the list rows show the new
    // numbers.
    pos = {typed[0], typed[1], typed[2]};
    refresh();
}

} // namespace ns
