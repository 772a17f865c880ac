/*
 * Builds the non-modal finder: a list of the type names in kFinderTypes, a number edit, and two
 * buttons that pass the choice to the LodEditor's findType or findNode. found is emitted only when
 * the editor reports a match. The first row is preselected, so "Find nType" has a type to search
 * for from the start.
 */
#include "lodediting/ui/FindItemDlg.h"

#include "platform/NumberText.h"

#include <QGridLayout>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

namespace ns {

const char* const kFinderTypes[11] = {"SubTree", "Root", "Slot", "DOF",     "Switch",   "Split",
                                      "PT",      "LP",   "CP",   "Special", "LitString"};

FindItemDlg::FindItemDlg(LodEditor& editor, QWidget* parent) : QDialog(parent), editor_(editor) {
    setObjectName("FindItemDlg");
    setWindowTitle("Find Node Tree Item");
    setModal(false);
    auto* grid = new QGridLayout(this);
    types_ = new QListWidget(this);
    for (const char* t : kFinderTypes)
        types_->addItem(t);
    types_->setCurrentRow(0);
    findType_ = new QPushButton("Find  nType", this);
    number_ = new QLineEdit("0", this);
    findNode_ = new QPushButton("Find  Node", this);
    auto* close = new QPushButton("Close", this);
    grid->addWidget(types_, 0, 0, 3, 1);
    grid->addWidget(findType_, 0, 1);
    grid->addWidget(number_, 1, 1);
    grid->addWidget(findNode_, 2, 1);
    grid->addWidget(close, 3, 1);
    connect(findType_, &QPushButton::clicked, this, [this] {
        // With no current row there is no type to look for, so the press does nothing.
        if (!types_->currentItem()) return;
        if (editor_.findType(types_->currentItem()->text().toStdString())) Q_EMIT found();
    });
    connect(findNode_, &QPushButton::clicked, this, [this] {
        auto n = parseWholeInteger(number_->text().trimmed().toStdString());
        // Any number outside int is simply not a node.
        int value = n && *n >= -1 && *n <= 1000000000 ? int(*n) : -1;
        if (editor_.findNode(value)) Q_EMIT found();
    });
    connect(close, &QPushButton::clicked, this, &QDialog::close);
}

} // namespace ns
