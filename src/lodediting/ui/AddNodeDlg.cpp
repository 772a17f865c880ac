/*
 * Gathers an AddNodesRequest from a list of node kinds and thirteen labelled line edits: six
 * whole-number fields and seven decimal ones, built from the two tables below and held in fields_
 * by label. The top rows show the working copy's kind and node number. add reads the fields in
 * table order into the request and hands it to addNodes. The dialog closes only when that returns
 * kEditDone.
 */
#include "lodediting/ui/AddNodeDlg.h"

#include "platform/NumberText.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include <climits>
#include <optional>

namespace ns {

namespace {
// Label and starting text. The order must match ints[] in add, which writes field i into member i.
const std::pair<const char*, const char*> kIntFields[] = {
    {"Quantity:", "1"}, {"pType", "9"}, {"nVerts", "3"}, {"nVects", "1"}, {"nNorms", "1"}, {"Slot #", "0"}};
// Each starts as "0.000000"; the order matches floats[] in add.
const char* const kFloatFields[] = {"X", "Y", "Z", "nx", "ny", "nz", "Scale"};
} // namespace

AddNodeDlg::AddNodeDlg(TreeEdit& edit, NodeLink link, QWidget* parent)
    : QDialog(parent), edit_(edit), link_(link) {
    setObjectName("AddNodeDlg");
    setWindowTitle("Add Nodes");
    auto* layout = new QVBoxLayout(this);
    const WorkingCopy& wc = edit.workingCopy;
    auto* from = new QFormLayout;
    from->addRow("From:", new QLabel(wc.held() ? kindName(wc.copy.kind()) : "", this));
    from->addRow("Node:", new QLabel(QString::number(wc.node), this));
    layout->addLayout(from);

    auto* row = new QHBoxLayout;
    kinds_ = new QListWidget(this);
    for (NodeKind k : kAddNodeKinds)
        kinds_->addItem(addNodeKindName(k));
    kinds_->setCurrentRow(0);
    row->addWidget(kinds_);
    auto* form = new QFormLayout;
    for (const auto& [label, start] : kIntFields) {
        // The key is the label itself, colon included, so field("Quantity:") finds it.
        fields_[label] = new QLineEdit(start, this);
        form->addRow(label, fields_[label]);
    }
    for (const char* label : kFloatFields) {
        fields_[label] = new QLineEdit("0.000000", this);
        form->addRow(label, fields_[label]);
    }
    row->addLayout(form);
    layout->addLayout(row);

    auto* buttons = new QDialogButtonBox(this);
    auto* addButton = buttons->addButton("Add", QDialogButtonBox::AcceptRole);
    buttons->addButton(QDialogButtonBox::Cancel);
    connect(addButton, &QPushButton::clicked, this, &AddNodeDlg::add);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
}

void AddNodeDlg::add() {
    // On a bad field the dialog stays open with that field selected, and later fields are not
    // read.
    auto refuse = [&](QLineEdit* e) {
        QApplication::beep();
        e->setFocus();
        e->selectAll();
    };
    AddNodesRequest r;
    int row = kinds_->currentRow();
    // With no current row the request carries NodeKind::Invalid, and addNodes decides.
    r.kind = row >= 0 && row < int(std::size(kAddNodeKinds)) ? kAddNodeKinds[row] : NodeKind::Invalid;
    int* ints[] = {&r.quantity, &r.pType, &r.nVerts, &r.nVects, &r.nNorms, &r.slot};
    for (std::size_t i = 0; i < std::size(kIntFields); ++i) {
        QLineEdit* e = fields_.at(kIntFields[i].first);
        auto v = parseWholeInteger(e->text().toStdString());
        // Values outside int range are refused, not truncated.
        if (!v || *v < INT_MIN || *v > INT_MAX) return refuse(e);
        *ints[i] = int(*v);
    }
    float* floats[] = {&r.position.x, &r.position.y, &r.position.z, &r.nx, &r.ny, &r.nz, &r.scale};
    for (std::size_t i = 0; i < std::size(kFloatFields); ++i) {
        QLineEdit* e = fields_.at(kFloatFields[i]);
        auto v = parseWholeDecimal(e->text().toStdString());
        if (!v) return refuse(e);
        *floats[i] = float(*v);
    }
    // kEditDone doubles as the dialog's result code.
    if (addNodes(edit_, link_, r) == kEditDone) done(kEditDone);
}

} // namespace ns
