/*
 * The general "Enter Data" entry builds its label and edit from the request and parses the typed
 * text by the request's mode.
 */
#include "platform/qt/GetDataDlg.h"

#include "platform/NumberText.h"

#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace ns {

GetDataDlg::GetDataDlg(const NumberRequest& request, QWidget* parent)
    : NumberEntryDlg(kNumberCancelled, "Enter Data", parent), mode_(request.mode) {
    setObjectName("GetDataDlg");
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QString::fromStdString(request.label), this));
    layout->addWidget(makeEdit(QString::fromStdString(request.start)));
    finish(layout);
}

// Whether text is accepted is decided wholly by parseDataEntry, keyed by the mode kept from the
// request.
std::optional<int> GetDataDlg::read(const std::string& text) {
    return parseDataEntry(mode_, text);
}

int GetDataDlg::ask(const NumberRequest& request, QWidget* parent) {
    GetDataDlg dialog(request, parent);
    // Anything but Accepted gives -99.
    return dialog.exec() == QDialog::Accepted ? dialog.number() : kNumberCancelled;
}

} // namespace ns
