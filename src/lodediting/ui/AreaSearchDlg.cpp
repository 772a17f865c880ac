/*
 * Shows an area search's hits in a modeless dialog that deletes itself when closed. Row k holds
 * hits_[k], shown as the node's label, or as the bare number when it is outside the model.
 * Changing the current row emits nodeChosen and a double click emits nodeOpened, both with that
 * row's node number.
 */
#include "lodediting/ui/AreaSearchDlg.h"

#include "lodmodel/LodModel.h"

#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace ns {

AreaSearchDlg::AreaSearchDlg(const LodModel& model, const std::vector<int>& hits, QWidget* parent)
    : QDialog(parent), hits_(hits) {
    setObjectName("AreaSearchDlg");
    setWindowTitle("Area Search");
    setModal(false);
    setAttribute(Qt::WA_DeleteOnClose);
    auto* layout = new QVBoxLayout(this);
    list_ = new QListWidget(this);
    for (int n : hits_)
        list_->addItem(n >= 0 && n < model.nodeCount()
                           ? QString::fromStdString(model.nodes[std::size_t(n)].label)
                           : QString::number(n));
    auto* exit = new QPushButton("Exit", this);
    layout->addWidget(list_);
    layout->addWidget(exit);
    connect(list_, &QListWidget::currentRowChanged, this, [this](int row) {
        if (row >= 0 && std::size_t(row) < hits_.size()) Q_EMIT nodeChosen(hits_[std::size_t(row)]);
    });
    connect(list_, &QListWidget::itemDoubleClicked, this, [this](QListWidgetItem* item) {
        int row = list_->row(item);
        if (row >= 0 && std::size_t(row) < hits_.size()) Q_EMIT nodeOpened(hits_[std::size_t(row)]);
    });
    connect(exit, &QPushButton::clicked, this, &QDialog::close);
}

} // namespace ns
