/*
 * Runs a model check and shows its results: one combo box per VerifyList, the report file's path
 * and three clean-up commands. check() asks checkModel for the lines and fills the boxes. Choosing
 * a line maps it back to a node through verifyLineNode and passes the node to the chooser set with
 * setNodeChooser. Delete and reassign start disabled, a check that found unused entries or
 * duplicates enables them, and each disables itself after running. Every clean-up runs its command
 * on the shared model and emits modelChanged; combine first needs a tolerance that parses as a
 * decimal.
 */
#include "lodediting/ui/VerifyModelDlg.h"

#include "platform/NumberText.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace ns {

VerifyModelDlg::VerifyModelDlg(LodModel& model, int colorCount, std::filesystem::path reportPath, Ui& ui,
                               QWidget* parent)
    : QDialog(parent), model_(model), colorCount_(colorCount), reportPath_(std::move(reportPath)), ui_(ui) {
    setObjectName("VerifyModelDlg");
    setWindowTitle("Model Verification Results");

    auto* lists = new QGridLayout;
    // lists_ is indexed by the VerifyList value 0 to kVerifyListCount - 1, and each lambda
    // captures that index.
    for (int l = 0; l < kVerifyListCount; ++l) {
        auto* combo = new QComboBox(this);
        combo->setMinimumContentsLength(44);
        lists_[std::size_t(l)] = combo;
        lists->addWidget(new QLabel(verifyListCaption(VerifyList(l)), this), l, 0);
        lists->addWidget(combo, l, 1);
        // activated fires on every user choice, including choosing the row already shown, so the
        // same node can be picked again.
        connect(combo, &QComboBox::activated, this, [this, l](int row) { lineChosen(VerifyList(l), row); });
    }

    check_ = new QPushButton("Check Model", this);
    auto* ok = new QPushButton("OK", this);
    connect(check_, &QPushButton::clicked, this, &VerifyModelDlg::check);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    auto* top = new QHBoxLayout;
    top->addWidget(check_);
    top->addStretch();
    top->addWidget(ok);

    // The path can be selected with the mouse so it can be copied.
    reportLabel_ = new QLabel(QString::fromStdString(reportPath_.string()), this);
    reportLabel_->setTextInteractionFlags(Qt::TextSelectableByMouse);

    auto* cleanUps = new QGroupBox(this);
    auto* cleanLayout = new QGridLayout(cleanUps);
    deleteUnused_ = new QPushButton("Delete Unused Vectors and Normals", this);
    reassign_ = new QPushButton("Reassign Duplicate Vector References", this);
    combine_ = new QPushButton("Combine Co-Position Verts", this);
    // Default tolerance is 0.001 feet.
    tolerance_ = new QLineEdit("0.001", this);
    // These stay disabled until a check reports something for them to do.
    deleteUnused_->setEnabled(false);
    reassign_->setEnabled(false);
    connect(deleteUnused_, &QPushButton::clicked, this, &VerifyModelDlg::deleteUnused);
    connect(reassign_, &QPushButton::clicked, this, &VerifyModelDlg::reassign);
    connect(combine_, &QPushButton::clicked, this, &VerifyModelDlg::combine);
    cleanLayout->addWidget(deleteUnused_, 0, 0, 1, 2);
    cleanLayout->addWidget(reassign_, 1, 0, 1, 2);
    cleanLayout->addWidget(combine_, 2, 0);
    auto* toleranceBox = new QVBoxLayout;
    toleranceBox->addWidget(new QLabel("Tolerance (feet)", this));
    toleranceBox->addWidget(tolerance_);
    cleanLayout->addLayout(toleranceBox, 2, 1);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addLayout(lists);
    layout->addWidget(new QLabel("Detailed Status Report saved in this File:", this));
    layout->addWidget(reportLabel_);
    layout->addWidget(cleanUps);
    layout->addWidget(new QLabel("Error Status Codes:  I = Information  C = Caution  S = Severe", this));
}

// Looks through all child buttons for one whose visible text matches and returns the first match,
// or null when there is none.
QPushButton* VerifyModelDlg::button(const QString& caption) const {
    for (QPushButton* b : findChildren<QPushButton*>())
        if (b->text() == caption) return b;
    return nullptr;
}

void VerifyModelDlg::check() {
    // Both are disabled before the check runs, and afterwards only what this check found turns
    // them back on.
    deleteUnused_->setEnabled(false);
    reassign_->setEnabled(false);
    VerifyResult r = checkModel(model_, colorCount_, reportPath_, ui_);
    // A new check replaces the lines of the last one.
    for (int l = 0; l < kVerifyListCount; ++l) {
        QComboBox* combo = lists_[std::size_t(l)];
        combo->clear();
        for (const std::string& line : r.lists[l])
            combo->addItem(QString::fromStdString(line));
        // The first line is shown; an empty list gets index -1, so the box shows nothing.
        combo->setCurrentIndex(combo->count() > 0 ? 0 : -1);
    }
    deleteUnused_->setEnabled(r.unusedFound);
    reassign_->setEnabled(r.duplicatesFound);
}

void VerifyModelDlg::lineChosen(VerifyList l, int row) {
    const QComboBox* combo = lists_[std::size_t(l)];
    // Rows outside the box are ignored.
    if (row < 0 || row >= combo->count()) return;
    const int node = verifyLineNode(model_, l, combo->itemText(row).toStdString());
    // A negative node means the line names no node; without a chooser, nothing happens either.
    if (node >= 0 && choose_) choose_(node);
}

void VerifyModelDlg::deleteUnused() {
    deleteUnusedCommand(model_, ui_);
    // It stays disabled until a later check finds unused entries again.
    deleteUnused_->setEnabled(false);
    Q_EMIT modelChanged();
}

void VerifyModelDlg::reassign() {
    reassignDuplicatesCommand(model_, ui_);
    reassign_->setEnabled(false);
    Q_EMIT modelChanged();
}

void VerifyModelDlg::combine() {
    std::optional<double> t = parseWholeDecimal(tolerance_->text().toStdString());
    // A tolerance that does not parse causes a warning beep and selects the text for retyping, and
    // the model is left untouched.
    if (!t) {
        ui_.beep(Beep::Warning);
        tolerance_->selectAll();
        return;
    }
    // Combine does not disable its button, so it can be run repeatedly.
    combineCoPositionCommand(model_, *t, ui_);
    Q_EMIT modelChanged();
}

} // namespace ns
