/*
 * Builds the modal question about removing a pasted block's leading SubTree or DOF, with one check
 * box and Yes, No and Abort buttons. Each button calls finish, which stores its answer and closes
 * the dialog with a matching result code. The static ask runs the dialog and writes the check
 * box's state back into the caller's question, but only when the answer is Yes.
 */
#include "platform/qt/RemoveSubtreeDlg.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace ns {

RemoveSubtreeDlg::RemoveSubtreeDlg(const CheckQuestion& q, QWidget* parent) : QDialog(parent) {
    setObjectName("RemoveSubtreeDlg");
    setWindowTitle(QString::fromStdString(q.title));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QString::fromStdString(q.text), this));
    check_ = new QCheckBox(QString::fromStdString(q.checkLabel), this);
    check_->setChecked(q.checked);
    layout->addWidget(check_);
    auto* row = new QHBoxLayout;
    const std::pair<const char*, CheckAnswer> buttons[] = {
        {"Yes", CheckAnswer::Yes}, {"No", CheckAnswer::No}, {"Abort", CheckAnswer::Abort}};
    for (const auto& [caption, answer] : buttons) {
        auto* b = new QPushButton(caption, this);
        // Each button's object name is its caption, so it can be found by name.
        b->setObjectName(caption);
        // The answer is captured by value, so each button keeps its own CheckAnswer after the loop
        // ends.
        connect(b, &QPushButton::clicked, this, [this, a = answer] { finish(a); });
        row->addWidget(b);
    }
    layout->addLayout(row);
}

bool RemoveSubtreeDlg::checked() const {
    return check_->isChecked();
}

void RemoveSubtreeDlg::finish(CheckAnswer answer) {
    answer_ = answer;
    // The result codes are 1 for Yes, 0 for No and -99 for Abort. Closing the window skips finish,
    // so answer_ keeps its Abort default.
    done(answer == CheckAnswer::Yes ? 1 : answer == CheckAnswer::No ? 0 : -99);
}

CheckAnswer RemoveSubtreeDlg::ask(CheckQuestion& question, QWidget* parent) {
    RemoveSubtreeDlg dialog(question, parent);
    dialog.exec();
    // On No or Abort the question's checked value is left as it was, whatever the user did with
    // the box.
    if (dialog.answer() == CheckAnswer::Yes) question.checked = dialog.checked();
    return dialog.answer();
}

} // namespace ns
