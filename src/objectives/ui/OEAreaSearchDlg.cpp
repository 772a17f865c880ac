/*
 * Shows area search hits as a modeless list, one line per hit from areaHitLine, with row i
 * standing for hits_[i]. Selecting a row, by mouse or keys, emits hitChosen, and double-clicking
 * emits hitOpened. Exit closes the dialog.
 */
#include "objectives/ui/OEAreaSearchDlg.h"

#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace ns {

OEAreaSearchDlg::OEAreaSearchDlg(const ObjectiveState& state, const std::vector<AreaHit>& hits,
                                 QWidget* parent)
    : QDialog(parent), hits_(hits) {
    setObjectName("AreaSearchDlg");
    setWindowTitle("Area Search");
    setModal(false);
    auto* layout = new QVBoxLayout(this);
    list_ = new QListWidget(this);
    for (const AreaHit& h : hits_)
        list_->addItem(QString::fromStdString(areaHitLine(state, h)));
    auto* exit = new QPushButton("Exit", this);
    layout->addWidget(list_);
    layout->addWidget(exit);
    // Rows outside hits_, such as -1 when the selection is cleared, emit nothing.
    connect(list_, &QListWidget::currentRowChanged, this, [this](int row) {
        if (row >= 0 && std::size_t(row) < hits_.size()) Q_EMIT hitChosen(hits_[std::size_t(row)]);
    });
    connect(list_, &QListWidget::itemDoubleClicked, this, [this](QListWidgetItem* item) {
        int row = list_->row(item);
        if (row >= 0 && std::size_t(row) < hits_.size()) Q_EMIT hitOpened(hits_[std::size_t(row)]);
    });
    connect(exit, &QPushButton::clicked, this, &QDialog::close);
}

} // namespace ns
