/*
 * The Qt progress window, plus the adapter that makes it the Ui seam's Progress. The feedback
 * object owns the dialog by value and shows it at once. It pumps events on each position change,
 * so the bar repaints while long work runs in the same thread.
 */
#include "platform/qt/ProgressBarDlg.h"

#include <QApplication>
#include <QProgressBar>
#include <QVBoxLayout>

namespace ns {

ProgressBarDlg::ProgressBarDlg(const std::string& caption, QWidget* parent) : QDialog(parent) {
    setObjectName("ProgressBarDlg");
    setWindowTitle(QString::fromStdString(caption));
    auto* layout = new QVBoxLayout(this);
    bar_ = new QProgressBar(this);
    // 0 to 100 applies until the owner sets its own range.
    bar_->setRange(0, 100);
    bar_->setValue(0);
    bar_->setTextVisible(false);
    bar_->setMinimumSize(320, 22);
    bar_->setStyleSheet("QProgressBar { background-color: rgb(0, 96, 96); border: 1px solid black; }"
                        "QProgressBar::chunk { background-color: rgb(255, 255, 0); }");
    layout->addWidget(bar_);
    // Not modal, so the calling operation keeps running while the window shows.
    setModal(false);
}

ProgressBarFeedback::ProgressBarFeedback(const std::string& caption, QWidget* parent)
    : dialog_(caption, parent) {
    dialog_.show();
    // Pumping events here makes the window appear before the operation starts blocking.
    QApplication::processEvents();
}

void ProgressBarFeedback::setRange(int low, int high) {
    dialog_.bar()->setRange(low, high);
}

void ProgressBarFeedback::setPosition(int position) {
    dialog_.bar()->setValue(position);
    QApplication::processEvents();
}

void ProgressBarFeedback::setCaption(const std::string& caption) {
    // No events are pumped here, so a new caption appears at the next setPosition.
    dialog_.setWindowTitle(QString::fromStdString(caption));
}

} // namespace ns
