/*
 * Builds a modal dialog that edits a point header's fields through a HeaderDialogModel. The boxes
 * and the list type are filled once, in the constructor, from the model's fields. Update Hding
 * reads the boxes into the model, lets it update the heading and calls the redraw callback, but
 * does not refill the boxes. OK reads the boxes, calls the model's ok and accepts; Cancel goes
 * through the overridden reject, which calls the model's cancel and redraws before closing.
 */
#include "objectives/ui/OEPHDDlg.h"

#include "objectives/ui/FieldBoxes.h"

#include "objectives/ObjectiveRecords.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace ns {

OEPHDDlg::OEPHDDlg(ObjectiveState& state, int header, std::function<void()> redraw, QWidget* parent)
    : QDialog(parent), model_(state, header), redraw_(std::move(redraw)) {
    setObjectName("OEPHDDlg");
    setWindowTitle(kHeaderDialogTitle);
    setModal(true);
    auto* top = new QVBoxLayout(this);
    auto* form = new QFormLayout;
    // Each box gets a validator from 0 to its upper bound; readBoxes passes the same bounds for
    // the same captions, so the typing limit and the read limit agree.
    auto add = [&](const QString& caption, int high) {
        auto* b = new QLineEdit(this);
        b->setObjectName(caption);
        b->setValidator(new QIntValidator(0, high, this));
        boxes_[caption] = b;
        form->addRow(caption, b);
        return b;
    };
    const HeaderFields& f = model_.fields;
    add("Texture ID", 65535)->setText(QString::number(f.textureId));
    add("Heading", 359)->setText(QString::number(f.heading));
    listType_ = new QComboBox(this);
    listType_->setObjectName("List Type");
    for (int t = 0; t < kListTypeCount; ++t)
        listType_->addItem(QString::fromStdString(listTypeName(t)));
    // A list type outside the table is kept as its own line.
    if (f.listType >= kListTypeCount) listType_->addItem(QString::fromStdString(listTypeName(f.listType)));
    // A list type outside the table selects the extra item added just above, at index
    // kListTypeCount.
    listType_->setCurrentIndex(f.listType >= kListTypeCount ? kListTypeCount : f.listType);
    form->addRow("List Type", listType_);
    add("Rnwy No.", 255)->setText(QString::number(f.runwayNumber));
    add("L/R Bldg", 255)->setText(QString::number(f.lrBuilding));
    // The six captions run "Feature 1" to "Feature 6"; readBoxes rebuilds the same strings to find
    // the boxes again.
    for (int i = 0; i < 6; ++i)
        add(QString("Feature %1").arg(i + 1), 255)->setText(QString::number(f.features[std::size_t(i)]));
    top->addLayout(form);
    auto* row = new QHBoxLayout;
    for (const char* c : {"OK", "Cancel", "Update Hding"}) {
        auto* b = new QPushButton(c, this);
        // Auto-default is off so Enter in a box does not press OK or another button.
        b->setAutoDefault(false);
        buttons_[c] = b;
        row->addWidget(b);
    }
    top->addLayout(row);

    connect(button("Update Hding"), &QPushButton::clicked, this, [this] {
        readBoxes();
        model_.updateHeading();
        if (redraw_) redraw_();
    });
    connect(button("OK"), &QPushButton::clicked, this, [this] {
        readBoxes();
        model_.ok();
        QDialog::accept();
    });
    connect(button("Cancel"), &QPushButton::clicked, this, &OEPHDDlg::reject);
}

QLineEdit* OEPHDDlg::box(const QString& caption) const {
    auto it = boxes_.find(caption);
    return it == boxes_.end() ? nullptr : it->second;
}

QPushButton* OEPHDDlg::button(const QString& caption) const {
    auto it = buttons_.find(caption);
    return it == buttons_.end() ? nullptr : it->second;
}

void OEPHDDlg::readBoxes() {
    HeaderFields& f = model_.fields;
    // The generic value reference lets one lambda fill fields of different integer types, each
    // limited to 0 to its upper bound by readWholeBox.
    auto read = [&](const QString& caption, int high, auto& value) {
        readWholeBox(box(caption), value, 0, high);
    };
    read("Texture ID", 65535, f.textureId);
    read("Heading", 359, f.heading);
    read("Rnwy No.", 255, f.runwayNumber);
    read("L/R Bldg", 255, f.lrBuilding);
    for (int i = 0; i < 6; ++i)
        read(QString("Feature %1").arg(i + 1), 255, f.features[std::size_t(i)]);
    // Only an index inside the table is written back, so the extra item for an out-of-table list
    // type keeps the stored value.
    if (listType_->currentIndex() >= 0 && listType_->currentIndex() < kListTypeCount)
        f.listType = uint8_t(listType_->currentIndex());
}

// The model's cancel runs before the redraw so the picture shows the restored header when the
// dialog closes.
void OEPHDDlg::reject() {
    model_.cancel();
    if (redraw_) redraw_();
    QDialog::reject();
}

} // namespace ns
