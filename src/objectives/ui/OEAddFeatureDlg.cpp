/*
 * Builds the modal Feature Selection dialog: a list of the classes of one file type and, beside
 * it, a label for each field and the command buttons. List row i stands for classes_[i], so each
 * handler turns the current row into a class by that index and beeps when no valid row is current.
 * Labels and buttons are kept by caption so that callers can find them, and selecting a row
 * refills the labels through showClass.
 */
#include "objectives/ui/OEAddFeatureDlg.h"

#include "objectives/FeatureSelection.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace ns {

namespace {
const char* const kFieldCaptions[] = {"Name",     "Domain", "Class",     "Type",  "Subtype",
                                      "Specific", "Mode",   "File Type", "Record"};
}

OEAddFeatureDlg::OEAddFeatureDlg(const ObjectDatabase& db, bool replacing, Ui& ui,
                                 std::function<void(int lod)> viewer, QWidget* parent)
    : QDialog(parent), db_(db), replacing_(replacing), ui_(ui), viewer_(std::move(viewer)) {
    setObjectName("OEAddFeatureDlg");
    setWindowTitle("Feature Selection");
    setModal(true);
    // Replacing lists objective classes and adding lists feature classes. The list is filled in
    // classes_ order, so rows and indices match.
    classes_ = classesOfFileType(db.classes, replacing ? FileTypeObjective : FileTypeFeature);
    auto* top = new QHBoxLayout(this);
    list_ = new QListWidget(this);
    for (int ct : classes_)
        list_->addItem(QString::fromStdString(db.classes.entries[std::size_t(ct)].name));
    top->addWidget(list_);
    auto* side = new QVBoxLayout;
    auto* form = new QFormLayout;
    for (const char* c : kFieldCaptions) {
        auto* l = new QLabel(this);
        // Each label's object name is its caption, the same key it has in fields_.
        l->setObjectName(c);
        l->setMinimumWidth(160);
        fields_[c] = l;
        form->addRow(c, l);
    }
    side->addLayout(form);
    auto addButton = [&](const QString& caption) {
        auto* b = new QPushButton(caption, this);
        // With auto-default off, Enter does not press a button just because it has focus.
        b->setAutoDefault(false);
        buttons_[caption] = b;
        side->addWidget(b);
        return b;
    };
    QPushButton* take = addButton(replacing ? "Replace" : "Add");
    QPushButton* view = replacing ? nullptr : addButton("3-D Viewer");
    QPushButton* cancel = addButton("Cancel");
    side->addStretch();
    top->addLayout(side);

    connect(list_, &QListWidget::currentRowChanged, this, &OEAddFeatureDlg::showClass);
    connect(take, &QPushButton::clicked, this, [this] {
        int row = list_->currentRow();
        if (row < 0 || std::size_t(row) >= classes_.size()) {
            ui_.beep(Beep::Default);
            return;
        }
        // The value is set before accept, so it is in place when the caller reads the dialog's
        // result.
        chosen_ = chosenClassValue(db_.classes, classes_[std::size_t(row)], replacing_);
        accept();
    });
    if (view) {
        view->setEnabled(bool(viewer_));
        connect(view, &QPushButton::clicked, this, [this] {
            int row = list_->currentRow();
            int lod = -1;
            if (row >= 0 && std::size_t(row) < classes_.size()) {
                // The LOD is taken from the first LOD reference of the class's first parent. No
                // reference, or an LOD the header does not hold, gives a beep.
                auto refs = db_.hdr.lodRefsOf(
                    db_.classes.entries[std::size_t(classes_[std::size_t(row)])].parents[0]);
                if (!refs.empty()) lod = refs.front().lodNumber();
            }
            if (lod < 0 || !db_.hdr.holdsLod(lod) || !viewer_) {
                ui_.beep(Beep::Default);
                return;
            }
            viewer_(lod);
        });
    }
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    // Setting the row after the connections fires showClass, so the labels show the first class at
    // once. With no classes they stay blank.
    if (!classes_.empty()) list_->setCurrentRow(0);
}

QLabel* OEAddFeatureDlg::field(const QString& caption) const {
    auto it = fields_.find(caption);
    return it == fields_.end() ? nullptr : it->second;
}

QPushButton* OEAddFeatureDlg::button(const QString& caption) const {
    auto it = buttons_.find(caption);
    return it == buttons_.end() ? nullptr : it->second;
}

void OEAddFeatureDlg::showClass(int row) {
    ClassDetails d;
    // Outside the list, the labels are set from a default ClassDetails.
    if (row >= 0 && std::size_t(row) < classes_.size())
        d = classDetails(db_.classes, classes_[std::size_t(row)]);
    // The order of values must match kFieldCaptions, since the two are paired by index.
    const std::string* values[] = {&d.name,     &d.domain, &d.classCode, &d.type,  &d.subtype,
                                   &d.specific, &d.mode,   &d.fileType,  &d.record};
    for (std::size_t i = 0; i < std::size(kFieldCaptions); ++i)
        fields_[kFieldCaptions[i]]->setText(QString::fromStdString(*values[i]));
}

} // namespace ns
