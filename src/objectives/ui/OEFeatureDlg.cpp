/*
 * Builds the modal feature dialog, with line edits and buttons kept in caption-keyed maps and the
 * field arithmetic left to FeatureDialogModel. Each action first reads every box into the model's
 * fields and edit memory, then calls the model, writes the fields back into the boxes and asks the
 * window to redraw through actions_.redraw. Accept reads the boxes, calls model_.accept and
 * closes; reject, from Cancel or the dialog's own rejection, calls model_.cancel first. Buttons
 * whose action is empty are disabled.
 */
#include "objectives/ui/OEFeatureDlg.h"

#include "objectives/ui/FieldBoxes.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <limits>

namespace ns {

namespace {

// Position i here is codes[i] in the model's fields; readBoxes and showFields index by that
// position.
const char* const kCodeCaptions[] = {"Domain",   "Class", "Type",  "Subtype",
                                     "Specific", "Mode",  "Pad 1", "Pad 2"};
// Index i ties together a parent button, its box and parents[i].
const char* const kParentCaptions[] = {"Normal", "Repaired", "Damaged", "Destroyed"};

// "%f" always prints six decimals: 1.5f shows as "1.500000".
QString floatText(float v) {
    return QString::asprintf("%f", double(v));
}

} // namespace

OEFeatureDlg::OEFeatureDlg(ObjectDatabase& db, ObjectiveState& state, int feature,
                           ObjectiveEditMemory& memory, Ui& ui, FeatureDialogActions actions, QWidget* parent)
    : QDialog(parent), db_(db), ui_(ui), model_(state, feature, memory), actions_(std::move(actions)) {
    setObjectName("OEFeatureDlg");
    setWindowTitle(kFeatureDialogTitle);
    setModal(true);
    auto* top = new QVBoxLayout(this);

    auto* ids = new QGridLayout;
    ids->addWidget(new QLabel("Name", this), 0, 0);
    ids->addWidget(addBox("Name", true), 0, 1, 1, 3);
    int row = 1;
    for (const char* c : {"CT Index", "Unk1", "Unk2", "Unk3", "Value"}) {
        ids->addWidget(new QLabel(c, this), row, 0);
        ids->addWidget(addBox(c), row++, 1);
    }
    row = 1;
    for (const char* c : kCodeCaptions) {
        // Rows 1-5 (Domain to Specific) go to columns 2-3. Mode, Pad 1 and Pad 2 (rows 6-8) become
        // rows 1-3 in columns 4-5.
        ids->addWidget(new QLabel(c, this), row > 5 ? row - 5 : row, row > 5 ? 4 : 2);
        ids->addWidget(addBox(c), row > 5 ? row - 5 : row, row > 5 ? 5 : 3);
        ++row;
    }
    top->addLayout(ids);

    auto* place = new QGroupBox("Location", this);
    auto* pl = new QGridLayout(place);
    int r = 0;
    for (const char* c : {"X", "Y", "Z", "Heading"}) {
        pl->addWidget(new QLabel(c, place), r, 0);
        pl->addWidget(addBox(c), r++, 1);
    }
    // The move arrows surround the Step box, and cw/ccw flank the Increment box.
    pl->addWidget(addButton("^"), 0, 3);
    pl->addWidget(addButton("<"), 1, 2);
    pl->addWidget(addBox("Step"), 1, 3);
    pl->addWidget(addButton(">"), 1, 4);
    pl->addWidget(addButton("v"), 2, 3);
    pl->addWidget(addButton("ccw"), 3, 2);
    pl->addWidget(addBox("Increment"), 3, 3);
    pl->addWidget(addButton("cw"), 3, 4);
    pl->addWidget(addButton("Update Pos"), 4, 0, 1, 2);
    top->addWidget(place);

    auto* offsets = new QGroupBox("Offsets", this);
    auto* ol = new QHBoxLayout(offsets);
    for (const char* c : {"Offset X", "Offset Y", "Offset Z"})
        ol->addWidget(addBox(c));
    // Kept as a member because showFields rewrites its caption from offsetsView.
    offsets_ = addButton("Apply Offsets");
    ol->addWidget(offsets_);
    top->addWidget(offsets);

    auto* parents = new QGroupBox("Parents", this);
    auto* gl = new QGridLayout(parents);
    for (int i = 0; i < 4; ++i) {
        QString c = kParentCaptions[i];
        gl->addWidget(addButton(c), i, 0);
        gl->addWidget(addBox(c), i, 1);
    }
    gl->addWidget(addButton("Update"), 4, 0, 1, 2);
    top->addWidget(parents);

    auto* bottom = new QHBoxLayout;
    for (const char* c : {"Reload", "View Textures", "3-D Viewer", "Accept", "Cancel"})
        bottom->addWidget(addButton(c));
    top->addLayout(bottom);

    // Validators bound what can be typed: 0-65535 for these and the parents, -32768..32767 for
    // Unk3, Heading and Increment, and 0-255 for the eight codes.
    for (const char* c : {"CT Index", "Unk1", "Unk2", "Value"})
        box(c)->setValidator(new QIntValidator(0, 65535, this));
    box("Unk3")->setValidator(new QIntValidator(-32768, 32767, this));
    box("Heading")->setValidator(new QIntValidator(-32768, 32767, this));
    box("Increment")->setValidator(new QIntValidator(-32768, 32767, this));
    for (const char* c : kCodeCaptions)
        box(c)->setValidator(new QIntValidator(0, 255, this));
    for (const char* c : kParentCaptions)
        box(c)->setValidator(new QIntValidator(0, 65535, this));

    // The parent buttons work only through showParent, so they stay disabled without it.
    for (const char* c : kParentCaptions)
        button(c)->setEnabled(bool(actions_.showParent));
    button("View Textures")->setEnabled(bool(actions_.viewTextures));
    button("3-D Viewer")->setEnabled(bool(actions_.viewer));

    // The boxes are read first, so typed but unapplied values, and the step, are what the move
    // starts from.
    auto arrow = [this](ItemArrow a) {
        readBoxes();
        model_.arrow(a);
        showFields();
        redraw();
    };
    connect(button("<"), &QPushButton::clicked, this, [arrow] { arrow(ItemArrow::Left); });
    connect(button(">"), &QPushButton::clicked, this, [arrow] { arrow(ItemArrow::Right); });
    connect(button("v"), &QPushButton::clicked, this, [arrow] { arrow(ItemArrow::Down); });
    connect(button("^"), &QPushButton::clicked, this, [arrow] { arrow(ItemArrow::Up); });
    auto turn = [this](bool cw) {
        readBoxes();
        model_.turn(cw);
        showFields();
        redraw();
    };
    connect(button("cw"), &QPushButton::clicked, this, [turn] { turn(true); });
    connect(button("ccw"), &QPushButton::clicked, this, [turn] { turn(false); });
    // Starts from the remembered offsets and lets the three boxes overwrite them before the model
    // applies them.
    connect(offsets_, &QPushButton::clicked, this, [this] {
        readBoxes();
        std::array<float, 3> typed = model_.memory().lastOffsets;
        readDecimalBox(box("Offset X"), typed[0]);
        readDecimalBox(box("Offset Y"), typed[1]);
        readDecimalBox(box("Offset Z"), typed[2]);
        model_.applyOffsets(typed);
        showFields();
        redraw();
    });
    connect(button("Update Pos"), &QPushButton::clicked, this, [this] {
        readBoxes();
        model_.updatePosition();
        showFields();
        redraw();
    });
    for (int i = 0; i < 4; ++i)
        connect(button(kParentCaptions[i]), &QPushButton::clicked, this, [this, i] {
            readBoxes();
            std::optional<int> parent = model_.parentToShow(i);
            if (!parent || !actions_.showParent) return;
            QDialog::accept();
            actions_.showParent(*parent);
        });
    // Update rewrites the fields but does not redraw.
    connect(button("Update"), &QPushButton::clicked, this, [this] {
        readBoxes();
        model_.updateParents(db_, ui_);
        showFields();
    });
    connect(button("Reload"), &QPushButton::clicked, this, [this] {
        readBoxes();
        model_.reload(db_, ui_);
        showFields();
        redraw();
    });
    connect(button("View Textures"), &QPushButton::clicked, this, [this] {
        // The model chooses the LOD. The action runs only when it returns one and the action is
        // set.
        if (auto lod = model_.textureLod(db_, ui_); lod && actions_.viewTextures) actions_.viewTextures(*lod);
    });
    connect(button("3-D Viewer"), &QPushButton::clicked, this, [this] {
        if (auto lod = model_.viewerLod(db_, ui_); lod && actions_.viewer) actions_.viewer(*lod);
    });
    // The boxes are read before model_.accept so the last typed values are included.
    connect(button("Accept"), &QPushButton::clicked, this, [this] {
        readBoxes();
        model_.accept();
        QDialog::accept();
    });
    connect(button("Cancel"), &QPushButton::clicked, this, &OEFeatureDlg::reject);
    showFields();
}

// The caption is both the map key and the object name. Only "Name" is read-only.
QLineEdit* OEFeatureDlg::addBox(const QString& caption, bool readOnly) {
    auto* b = new QLineEdit(this);
    b->setObjectName(caption);
    b->setReadOnly(readOnly);
    boxes_[caption] = b;
    return b;
}

// Unlike boxes, buttons get no object name; they are found only through buttons_.
QPushButton* OEFeatureDlg::addButton(const QString& caption) {
    auto* b = new QPushButton(caption, this);
    b->setAutoDefault(false);
    buttons_[caption] = b;
    return b;
}

// Returns nullptr for an unknown caption.
QLineEdit* OEFeatureDlg::box(const QString& caption) const {
    auto it = boxes_.find(caption);
    return it == boxes_.end() ? nullptr : it->second;
}

QPushButton* OEFeatureDlg::button(const QString& caption) const {
    auto it = buttons_.find(caption);
    return it == buttons_.end() ? nullptr : it->second;
}

// Heading passes through an int16_t, so it is parsed in the -32768..32767 range the validator
// allows, then stored back. Step and Increment go to the edit memory rather than the fields.
void OEFeatureDlg::readBoxes() {
    FeatureFields& f = model_.fields;
    for (int i = 0; i < 8; ++i)
        readWholeBox(box(kCodeCaptions[i]), f.codes[std::size_t(i)]);
    readWholeBox(box("CT Index"), f.ctIndex);
    readWholeBox(box("Unk1"), f.unk1);
    readWholeBox(box("Unk2"), f.unk2);
    readWholeBox(box("Unk3"), f.unk3);
    readWholeBox(box("Value"), f.value);
    int16_t heading = int16_t(f.heading);
    readWholeBox(box("Heading"), heading);
    f.heading = heading;
    readDecimalBox(box("X"), f.x);
    readDecimalBox(box("Y"), f.y);
    readDecimalBox(box("Z"), f.z);
    for (int i = 0; i < 4; ++i)
        readWholeBox(box(kParentCaptions[i]), f.parents[std::size_t(i)]);
    readDecimalBox(box("Step"), model_.memory().step);
    readWholeBox(box("Increment"), model_.memory().increment);
}

// Codes print as unsigned and Heading as a signed integer. The offsets caption and texts come from
// offsetsView of the edit memory.
void OEFeatureDlg::showFields() {
    const FeatureFields& f = model_.fields;
    box("Name")->setText(QString::fromStdString(model_.feature().name()));
    for (int i = 0; i < 8; ++i)
        box(kCodeCaptions[i])->setText(QString::asprintf("%u", unsigned(f.codes[std::size_t(i)])));
    box("CT Index")->setText(QString::number(f.ctIndex));
    box("Unk1")->setText(QString::number(f.unk1));
    box("Unk2")->setText(QString::number(f.unk2));
    box("Unk3")->setText(QString::number(f.unk3));
    box("Value")->setText(QString::number(f.value));
    box("Heading")->setText(QString::asprintf("%d", f.heading));
    box("X")->setText(floatText(f.x));
    box("Y")->setText(floatText(f.y));
    box("Z")->setText(floatText(f.z));
    box("Step")->setText(QString::fromStdString(stepText(model_.memory().step)));
    box("Increment")->setText(QString::fromStdString(incrementText(model_.memory().increment)));
    for (int i = 0; i < 4; ++i)
        box(kParentCaptions[i])->setText(QString::number(f.parents[std::size_t(i)]));
    OffsetsView v = offsetsView(model_.memory());
    offsets_->setText(QString::fromStdString(v.caption));
    box("Offset X")->setText(QString::fromStdString(v.texts[0]));
    box("Offset Y")->setText(QString::fromStdString(v.texts[1]));
    box("Offset Z")->setText(QString::fromStdString(v.texts[2]));
}

// Does nothing when the window gave no redraw action.
void OEFeatureDlg::redraw() {
    if (actions_.redraw) actions_.redraw();
}

// The model is cancelled before closing, and the redraw lets the window show the model as cancel
// leaves it.
void OEFeatureDlg::reject() {
    model_.cancel();
    redraw();
    QDialog::reject();
}

} // namespace ns
