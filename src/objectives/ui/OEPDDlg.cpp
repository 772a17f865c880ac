/*
 * Builds a modal dialog that edits one point of an objective through a PointDialogModel made from
 * the state, the header and point indexes and the shared edit memory. Each editing button runs in
 * the same order: readBoxes copies the typed text into the model's fields, the model acts,
 * showFields writes the fields back into the boxes and toggles, and the redraw callback repaints.
 * OK reads the boxes, calls the model's ok and accepts without a redraw. Cancel goes through the
 * overridden reject, which calls the model's cancel and repaints. Boxes and buttons are kept in
 * maps keyed by caption, which box and button search.
 */
#include "objectives/ui/OEPDDlg.h"

#include "objectives/ObjectiveRecords.h"
#include "objectives/ui/FieldBoxes.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

namespace ns {

OEPDDlg::OEPDDlg(ObjectiveState& state, int header, int point, ObjectiveEditMemory& memory, Ui& ui,
                 std::function<void()> onRedraw, QWidget* parent)
    : QDialog(parent), model_(state, header, point, memory), ui_(ui), redraw_(std::move(onRedraw)) {
    setObjectName("OEPDDlg");
    setWindowTitle(kPointDialogTitle);
    setModal(true);
    auto* top = new QVBoxLayout(this);
    // Each box gets its caption as object name and is registered under it in boxes_, so
    // box(caption) finds it; a repeated caption would replace the earlier map entry.
    auto addBox = [this](const QString& caption) {
        auto* b = new QLineEdit(this);
        b->setObjectName(caption);
        boxes_[caption] = b;
        return b;
    };
    auto addButton = [this](const QString& caption) {
        auto* b = new QPushButton(caption, this);
        // With auto-default off, pressing Enter in a box does not click the focused or first push
        // button of the dialog.
        b->setAutoDefault(false);
        buttons_[caption] = b;
        return b;
    };
    auto* form = new QFormLayout;
    type_ = new QComboBox(this);
    type_->setObjectName("Type");
    for (int t = 0; t < kPointTypeCount; ++t)
        type_->addItem(QString::fromStdString(pointTypeName(t)));
    // A type number past the name table gets one extra item at index kPointTypeCount, so the
    // current value is still shown; readBoxes never writes that index back, so the out-of-table
    // type survives unless another type is picked.
    if (model_.fields.type >= kPointTypeCount)
        type_->addItem(QString::fromStdString(pointTypeName(model_.fields.type)));
    type_->setCurrentIndex(model_.fields.type >= kPointTypeCount ? kPointTypeCount : model_.fields.type);
    form->addRow("Type", type_);
    form->addRow("X", addBox("X"));
    form->addRow("Y", addBox("Y"));
    form->addRow("Flag", addBox("Flag"));
    // The range 0 to 65535 matches the uint16_t the flag is stored in.
    box("Flag")->setValidator(new QIntValidator(0, 65535, this));
    top->addLayout(form);

    auto* toggles = new QHBoxLayout;
    first_ = new QCheckBox("First PD", this);
    last_ = new QCheckBox("Last PD", this);
    toggles->addWidget(first_);
    toggles->addWidget(last_);
    toggles->addWidget(addButton("Update X,Y"));
    top->addLayout(toggles);

    auto* arrows = new QGridLayout;
    arrows->addWidget(addButton("^"), 0, 1);
    arrows->addWidget(addButton("<"), 1, 0);
    arrows->addWidget(addBox("Step"), 1, 1);
    arrows->addWidget(addButton(">"), 1, 2);
    arrows->addWidget(addButton("v"), 2, 1);
    top->addLayout(arrows);

    auto* offsets = new QGroupBox("Offsets", this);
    auto* ol = new QHBoxLayout(offsets);
    ol->addWidget(addBox("Offset X"));
    ol->addWidget(addBox("Offset Y"));
    offsets_ = addButton("Apply Offsets");
    ol->addWidget(offsets_);
    top->addWidget(offsets);

    auto* bottom = new QHBoxLayout;
    bottom->addWidget(addButton("OK"));
    bottom->addWidget(addButton("Cancel"));
    top->addLayout(bottom);

    // Shared by the four arrow buttons: the typed values, Step included, must reach the model
    // before it moves the point, or the step would be the old one.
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
    connect(offsets_, &QPushButton::clicked, this, [this] {
        readBoxes();
        // The offsets start as the remembered ones, so the third entry, which has no box in this
        // dialog, is passed to applyOffsets unchanged.
        std::array<float, 3> typed = model_.memory().lastOffsets;
        readDecimalBox(box("Offset X"), typed[0]);
        readDecimalBox(box("Offset Y"), typed[1]);
        model_.applyOffsets(typed);
        showFields();
        redraw();
    });
    connect(button("Update X,Y"), &QPushButton::clicked, this, [this] {
        readBoxes();
        model_.updatePosition();
        showFields();
        redraw();
    });
    // The toggles skip readBoxes, so showFields rewrites the boxes from the model's fields and
    // replaces any text typed since the last button.
    connect(first_, &QCheckBox::clicked, this, [this](bool on) {
        model_.setFirst(on);
        showFields();
    });
    connect(last_, &QCheckBox::clicked, this, [this](bool on) {
        model_.setLast(on, ui_);
        showFields();
    });
    connect(button("OK"), &QPushButton::clicked, this, [this] {
        readBoxes();
        model_.ok();
        QDialog::accept();
    });
    // Connected to the override, so Cancel runs the model's cancel and the redraw before the
    // dialog closes.
    connect(button("Cancel"), &QPushButton::clicked, this, &OEPDDlg::reject);
    showFields();
}

// Returns nullptr for a caption never registered; the code here dereferences the result at once,
// so captions must match those given to addBox exactly.
QLineEdit* OEPDDlg::box(const QString& caption) const {
    auto it = boxes_.find(caption);
    return it == boxes_.end() ? nullptr : it->second;
}

QPushButton* OEPDDlg::button(const QString& caption) const {
    auto it = buttons_.find(caption);
    return it == buttons_.end() ? nullptr : it->second;
}

void OEPDDlg::readBoxes() {
    PointFields& f = model_.fields;
    readDecimalBox(box("X"), f.x);
    readDecimalBox(box("Y"), f.y);
    bool ok = false;
    // A flag that is no whole number or lies outside 0 to 65535, such as "70000", leaves the
    // previous flag in the model.
    int flag = box("Flag")->text().trimmed().toInt(&ok);
    if (ok && flag >= 0 && flag <= 65535) f.flag = uint16_t(flag);
    if (type_->currentIndex() >= 0 && type_->currentIndex() < kPointTypeCount)
        f.type = uint8_t(type_->currentIndex());
    // Step is kept in the edit memory rather than the point's fields, so it outlives the dialog.
    readDecimalBox(box("Step"), model_.memory().step);
}

void OEPDDlg::showFields() {
    const PointFields& f = model_.fields;
    // "%f" gives six decimals, so 1.5 shows as "1.500000".
    box("X")->setText(QString::asprintf("%f", double(f.x)));
    box("Y")->setText(QString::asprintf("%f", double(f.y)));
    box("Flag")->setText(QString::asprintf("%u", unsigned(f.flag)));
    box("Step")->setText(QString::fromStdString(stepText(model_.memory().step)));
    // The blockers silence the toggles' signals while they are set from the model and release them
    // when they go out of scope at the end of the function.
    QSignalBlocker b1(first_), b2(last_);
    first_->setChecked(f.first);
    last_->setChecked(f.last);
    // The offsets button's caption and the two offset texts come from the edit memory, not from
    // the point.
    OffsetsView v = offsetsView(model_.memory());
    offsets_->setText(QString::fromStdString(v.caption));
    box("Offset X")->setText(QString::fromStdString(v.texts[0]));
    box("Offset Y")->setText(QString::fromStdString(v.texts[1]));
}

void OEPDDlg::redraw() {
    // The callback may be empty, in which case nothing repaints.
    if (redraw_) redraw_();
}

// Cancel undoes through the model first, then repaints so the picture shows the restored point,
// and only then closes.
void OEPDDlg::reject() {
    model_.cancel();
    redraw();
    QDialog::reject();
}

} // namespace ns
