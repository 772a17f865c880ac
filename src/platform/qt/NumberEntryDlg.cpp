/*
 * Base of the number dialogs. A subclass creates the edit with makeEdit, then calls finish to add
 * the buttons. OK passes the text to the subclass's read() and accepts only when that yields a
 * number.
 */
#include "platform/qt/NumberEntryDlg.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QLineEdit>
#include <QVBoxLayout>

namespace ns {

NumberEntryDlg::NumberEntryDlg(int cancelled, const QString& title, QWidget* parent)
    : QDialog(parent), number_(cancelled) {
    setWindowTitle(title);
}

QLineEdit* NumberEntryDlg::makeEdit(const QString& text) {
    edit_ = new QLineEdit(text, this);
    return edit_;
}

void NumberEntryDlg::finish(QVBoxLayout* layout) {
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    layout->addWidget(buttons);
    connect(buttons, &QDialogButtonBox::accepted, this, &NumberEntryDlg::tryAccept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    // finish must run after makeEdit, because it dereferences edit_.
    edit_->selectAll();
    edit_->setFocus();
}

void NumberEntryDlg::tryAccept() {
    auto n = read(edit_->text().toStdString());
    if (!n) {
        // Refused text beeps and is reselected for retyping, and the dialog stays open.
        QApplication::beep();
        edit_->selectAll();
        return;
    }
    number_ = *n;
    accept();
}

} // namespace ns
