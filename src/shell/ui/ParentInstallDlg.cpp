/*
 * Edits a parent record and its LOD files in install mode. All state and rules live in the
 * `ParentInstallView` member `view_`, and the widget only collects and shows texts. Each button
 * hands `view_` the header-side selection from `current()`, read at click time, and mostly also
 * the typed fields from `input()`. It then redraws from `view_.texts()` through `show`. `refresh`
 * redraws only when `view_.open` succeeds. Edits and buttons are filed by caption in `fields_` and
 * `buttons_`, and the connections look them up by the same strings.
 */
#include "shell/ui/ParentInstallDlg.h"

#include "session/Workspace.h"
#include "shell/Commands.h"
#include "shell/ui/ParentDlg.h"
#include "shell/ui/ReadOnlyField.h"
#include "shell/ui/ShellHost.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace ns {

namespace {
QString q(const std::string& s) {
    return QString::fromStdString(s);
}
} // namespace

ParentInstallDlg::ParentInstallDlg(ShellHost& host, QWidget* parent) : QWidget(parent), host_(host) {
    setObjectName("ParentInstallDlg");
    // Files each edit in `fields_` by caption, with the label at `column` and the edit at `column
    // + 1`. The Name edit is widened to 190 so it can hold a name.
    auto field = [this](QGridLayout* grid, const QString& caption, int row, int column, bool readOnly) {
        auto* e = new QLineEdit(this);
        if (readOnly) makeReadOnlyField(e);
        e->setMaximumWidth(caption == "Name" ? 190 : 110);
        grid->addWidget(new QLabel(caption, this), row, column);
        grid->addWidget(e, row, column + 1);
        fields_[caption] = e;
    };
    auto* cls = new QGroupBox("Class", this);
    auto* cg = new QGridLayout(cls);
    // CT #, Parent Type and Parent are read-only, and `input` does not read them. Name is the only
    // editable class field.
    field(cg, "CT #", 0, 0, true);
    field(cg, "Parent Type", 1, 0, true);
    field(cg, "Name", 2, 0, false);
    field(cg, "Parent", 3, 0, true);
    // The caption with three spaces is also its `buttons_` key, which the GoTo connection below
    // uses as written.
    cg->addWidget(addButton("GoTo   CT", cls), 4, 1);

    auto* hitbox = new QGroupBox("Hitbox Dimensions", this);
    auto* hg = new QGridLayout(hitbox);
    field(hg, "Radius", 0, 0, false);
    int row = 1;
    for (const char* axis : {"X", "Y", "Z"}) {
        // Each axis takes one row, with Maximum in columns 0 and 1 and Minimum in columns 2 and 3.
        // `row++` moves on after each Minimum, so the update button lands on row 4.
        field(hg, QString(axis) + " Maximum", row, 0, false);
        field(hg, QString(axis) + " Minimum", row++, 2, false);
    }
    // The leading space keeps this caption a separate `buttons_` key from the two "Update from
    // LOD1" buttons.
    hg->addWidget(addButton(" Update from LOD1", hitbox), row, 1);

    auto* data = new QGroupBox("Data", this);
    auto* dg = new QGridLayout(data);
    int i = 0;
    for (const char* caption : {"Texture Sets", "nTexture", "Dynamics", "nLOD", "nDOF", "nSwitch", "nSlot"}) {
        // Seven captions fill rows 0 to 3 two per row, which leaves row 4 for the update button.
        // Only nTexture is read-only, and `input` skips it.
        field(dg, caption, i / 2, (i % 2) * 2, QString(caption) == "nTexture");
        ++i;
    }
    // The slot box's button has the same caption and is added later, so it replaces this entry in
    // `buttons_`. This button is therefore kept in the local `dataUpdate` and given its own object
    // name.
    auto* dataUpdate = addButton("Update from LOD1", data);
    dataUpdate->setObjectName("UpdateDataFromLod1");
    dg->addWidget(dataUpdate, 4, 1);

    auto* lods = new QGroupBox("LOD Indexes", this);
    auto* lg = new QGridLayout(lods);
    lg->addWidget(new QLabel("LOD #", lods), 0, 1);
    lg->addWidget(new QLabel("LOD File", lods), 0, 2);
    lg->addWidget(new QLabel("Distance", lods), 0, 3);
    for (int r = 0; r < int(kMaxLodRefs); ++r) {
        auto* b = new QPushButton("Open", lods);
        b->setObjectName("Open" + QString::number(r + 1));
        open_[std::size_t(r)] = b;
        lod_[std::size_t(r)] = new QLineEdit(lods);
        lod_[std::size_t(r)]->setMaximumWidth(60);
        file_[std::size_t(r)] = new QLineEdit(lods);
        // Limits how long a typed LOD file name can be to `kLodFileNameMax` characters.
        file_[std::size_t(r)]->setMaxLength(kLodFileNameMax);
        distance_[std::size_t(r)] = new QLineEdit(lods);
        distance_[std::size_t(r)]->setMaximumWidth(110);
        lg->addWidget(b, r + 1, 0);
        lg->addWidget(lod_[std::size_t(r)], r + 1, 1);
        lg->addWidget(file_[std::size_t(r)], r + 1, 2);
        lg->addWidget(distance_[std::size_t(r)], r + 1, 3);
        connect(b, &QPushButton::clicked, this, [this, r] {
            // Passes the fields as typed, so `openRow` sees edits not yet stored. The texts are
            // redrawn whatever it did.
            view_.openRow(host_.workspace(), current(), input(), r, host_.ui());
            show(view_.texts());
        });
    }

    auto* lists = new QVBoxLayout;
    for (bool dynamic : {true, false}) {
        auto* box = new QGroupBox(dynamic ? "Dynamic Data" : "Slot Data", this);
        auto* v = new QVBoxLayout(box);
        QTreeWidget* list = positionList(box);
        v->addWidget(list);
        // Only the slot box gets an update button, and the dynamic list has none.
        if (!dynamic) {
            auto* slotUpdate = addButton("Update from LOD1", box);
            slotUpdate->setObjectName("UpdateSlotsFromLod1");
            v->addWidget(slotUpdate);
        }
        (dynamic ? dynamics_ : slots_) = list;
        lists->addWidget(box);
    }

    auto* buttons = new QHBoxLayout;
    for (const char* caption : {"Write HDR Dat File", "Import HDR Dat File", "Update KO.hdr",
                                "New Parent Record", "Install LOD's", "Updated Data"})
        buttons->addWidget(addButton(caption, this));
    // Starts disabled, and `show` enables it whenever `view_.installEnabled()` allows.
    buttons_["Install LOD's"]->setEnabled(false);

    Ui& ui = host_.ui();
    auto after = [this] { show(view_.texts()); };
    // Records the current view as the previous one, then switches to the parent selection view.
    connect(buttons_["GoTo   CT"], &QPushButton::clicked, this, [this] {
        host_.state().previousView = host_.state().currentView;
        host_.state().currentView = ViewParentSelection;
        host_.command(cmd::SwitchViews);
    });
    connect(buttons_["Write HDR Dat File"], &QPushButton::clicked, this, [this, &ui, after] {
        view_.writeIhr(host_.workspace(), current(), input(), ui);
        after();
    });
    connect(buttons_["Import HDR Dat File"], &QPushButton::clicked, this, [this, &ui, after] {
        // Redraws only if the import reports success.
        if (view_.importIhr(host_.workspace(), current(), ui)) after();
    });
    connect(buttons_["Update KO.hdr"], &QPushButton::clicked, this, [this, &ui, after] {
        view_.updateHeader(host_.workspace(), current(), input(), ui);
        after();
    });
    connect(buttons_["New Parent Record"], &QPushButton::clicked, this, [this, &ui, after] {
        view_.newParentRecord(host_.workspace(), current(), ui);
        after();
    });
    connect(buttons_["Install LOD's"], &QPushButton::clicked, this, [this, &ui, after] {
        view_.installLods(host_.workspace(), current(), ui);
        after();
    });
    connect(buttons_["Updated Data"], &QPushButton::clicked, this, [this, &ui] {
        // Re-opens through `refresh` rather than only re-showing the texts, and only when
        // `takeFields` succeeds.
        if (view_.takeFields(host_.workspace(), current(), input(), ui)) refresh();
    });
    // At this point `buttons_["Update from LOD1"]` holds the slot box button, because that one was
    // added after `dataUpdate`.
    const std::pair<QPushButton*, ParentInstallView::FromLod1> fromLod1[] = {
        {dataUpdate, ParentInstallView::FromLod1::Data},
        {buttons_[" Update from LOD1"], ParentInstallView::FromLod1::Hitbox},
        {buttons_["Update from LOD1"], ParentInstallView::FromLod1::Slots}};
    for (auto [b, what] : fromLod1)
        connect(b, &QPushButton::clicked, this, [this, &ui, after, what] {
            if (view_.updateFromLod1(host_.workspace(), current(), what, ui)) after();
        });

    auto* left = new QVBoxLayout;
    left->addWidget(cls);
    left->addWidget(hitbox);
    left->addWidget(data);
    left->addStretch();
    auto* top = new QHBoxLayout;
    top->addLayout(left);
    top->addWidget(lods);
    top->addLayout(lists);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addLayout(buttons);
}

QPushButton* ParentInstallDlg::addButton(const QString& caption, QWidget* parent) {
    auto* b = new QPushButton(caption, parent);
    buttons_[caption] = b;
    return b;
}

QLineEdit* ParentInstallDlg::field(const QString& caption) const {
    auto it = fields_.find(caption);
    return it == fields_.end() ? nullptr : it->second;
}

QPushButton* ParentInstallDlg::button(const QString& caption) const {
    auto it = buttons_.find(caption);
    return it == buttons_.end() ? nullptr : it->second;
}

// Builds the selection from the shell state at each call: browser parent, current CT and current
// slot.
ParentInstallView::Current ParentInstallDlg::current() {
    ShellState& s = host_.state();
    return {s.browserParent, s.currentCt, s.currentSlot};
}

void ParentInstallDlg::refresh() {
    if (view_.open(host_.workspace(), current(), host_.ui())) show(view_.texts());
}

void ParentInstallDlg::show(const InstallViewTexts& t) {
    const std::pair<const char*, const std::string*> values[] = {
        {"CT #", &t.ct},           {"Parent Type", &t.parentType}, {"Name", &t.name},
        {"Parent", &t.parent},     {"Radius", &t.radius},          {"X Maximum", &t.maxX},
        {"X Minimum", &t.minX},    {"Y Maximum", &t.maxY},         {"Y Minimum", &t.minY},
        {"Z Maximum", &t.maxZ},    {"Z Minimum", &t.minZ},         {"Texture Sets", &t.textureSets},
        {"nTexture", &t.nTexture}, {"Dynamics", &t.dynamics},      {"nLOD", &t.nLOD},
        {"nDOF", &t.nDOF},         {"nSwitch", &t.nSwitch},        {"nSlot", &t.nSlot}};
    // Every caption listed must have been added in the constructor, because `fields_[caption]` on
    // a missing key gives a null edit.
    for (auto [caption, text] : values)
        fields_[caption]->setText(q(*text));
    for (std::size_t r = 0; r < kMaxLodRefs; ++r) {
        lod_[r]->setText(q(t.lod[r]));
        file_[r]->setText(q(t.lodFile[r]));
        distance_[r]->setText(q(t.distance[r]));
    }
    fillPositionList(dynamics_, t.dynamicRows);
    fillPositionList(slots_, t.slotRows);
    // Recomputed on every redraw, so the install button follows the state of the view.
    buttons_["Install LOD's"]->setEnabled(view_.installEnabled());
}

// Reads only the editable fields plus the three edits of each LOD row. The read-only CT #, Parent
// Type, Parent and nTexture are left out.
InstallFieldInput ParentInstallDlg::input() const {
    auto text = [this](const char* caption) { return fields_.at(caption)->text().toStdString(); };
    InstallFieldInput in;
    in.name = text("Name");
    in.radius = text("Radius");
    in.maxX = text("X Maximum");
    in.minX = text("X Minimum");
    in.maxY = text("Y Maximum");
    in.minY = text("Y Minimum");
    in.maxZ = text("Z Maximum");
    in.minZ = text("Z Minimum");
    in.textureSets = text("Texture Sets");
    in.dynamics = text("Dynamics");
    in.nLOD = text("nLOD");
    in.nDOF = text("nDOF");
    in.nSwitch = text("nSwitch");
    in.nSlot = text("nSlot");
    for (std::size_t r = 0; r < kMaxLodRefs; ++r) {
        in.lod[r] = lod_[r]->text().toStdString();
        in.lodFile[r] = file_[r]->text().toStdString();
        in.distance[r] = distance_[r]->text().toStdString();
    }
    return in;
}

} // namespace ns
