/*
 * Asks for one number in a modal dialog, where the mode sets the label text and, together with the
 * preset, the starting text of the edit. OK runs the text through parseDataEntry for that mode.
 * Text it rejects beeps and is reselected, so the dialog closes only on a parsed number or on
 * Cancel. ask() builds the dialog, runs exec() and turns a cancel into kNumberCancelled.
 */
#include "shell/ui/GetDataDlg.h"

#include "platform/NumberText.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace ns {

GetDataDlg::GetDataDlg(const NumberRequest& request, QWidget* parent) : QDialog(parent), mode_(request.mode) {
    setObjectName("GetDataDlg");
    setWindowTitle("Enter Data");
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QString::fromStdString(numberModeLabel(request.mode)), this));
    edit_ = new QLineEdit(QString::fromStdString(dataEntryStart(request.mode, request.preset)), this);
    // The whole preset is selected so that typing replaces it instead of adding to it.
    edit_->selectAll();
    layout->addWidget(edit_);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    layout->addWidget(buttons);
    // OK goes through tryAccept rather than accept, so text that fails to parse never closes the
    // dialog.
    connect(buttons, &QDialogButtonBox::accepted, this, &GetDataDlg::tryAccept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    edit_->setFocus();
}

void GetDataDlg::tryAccept() {
    auto n = parseDataEntry(mode_, edit_->text().toStdString());
    if (!n) {
        QApplication::beep();
        edit_->selectAll();
        return;
    }
    number_ = *n;
    accept();
}

int GetDataDlg::ask(const NumberRequest& request, QWidget* parent) {
    GetDataDlg dialog(request, parent);
    return dialog.exec() == QDialog::Accepted ? dialog.number() : kNumberCancelled;
}

} // namespace ns
