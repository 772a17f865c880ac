/*
 * One dialog with two modes, chosen by the constructor. LOD selection parses the text against the
 * LOD count. Filter-angle entry parses a decimal and keeps it in angle_. Both modes use build()
 * for the single edit and the OK/Cancel row.
 */
#include "platform/qt/GetLodNumberDlg.h"

#include "platform/NumberText.h"
#include "platform/Ui.h"

#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace ns {

GetLodNumberDlg::GetLodNumberDlg(int currentLod, int lodCount, QWidget* parent)
    : NumberEntryDlg(kLodNumberCancelled, "Select LOD", parent), angleMode_(false), lodCount_(lodCount) {
    setObjectName("GetLODNumberDlg");
    QFormLayout* form = build("Enter LOD Number:", QString::number(currentLod));
    // Shows the highest valid LOD, one below the count: 4 LODs show 3.
    form->addRow("Max. LOD:", new QLabel(QString::number(lodCount - 1), this));
}

GetLodNumberDlg::GetLodNumberDlg(double angle, QWidget* parent)
    : NumberEntryDlg(kLodNumberCancelled, "Shader Filter Angle", parent), angleMode_(true), angle_(angle) {
    setObjectName("FilterAngleDlg");
    // The returned form is ignored because angle mode adds no second row.
    build("Enter Filter Angle", QString::fromStdString(angleText(angle)));
}

QFormLayout* GetLodNumberDlg::build(const QString& label, const QString& text) {
    auto* layout = new QVBoxLayout(this);
    auto* form = new QFormLayout;
    form->addRow(label, makeEdit(text));
    layout->addLayout(form);
    finish(layout);
    return form;
}

std::optional<int> GetLodNumberDlg::read(const std::string& text) {
    // LOD text is checked by parseLodEntry against lodCount_.
    if (!angleMode_) return parseLodEntry(text, lodCount_);
    auto v = parseAngleEntry(text);
    if (!v) return std::nullopt;
    // The full decimal is stored before truncation: 12.7 stays 12.7 in angle(), while number()
    // gives 12, and -12.7 gives -12.
    angle_ = *v;
    return static_cast<int>(*v);
}

int GetLodNumberDlg::askLod(int currentLod, int lodCount, QWidget* parent) {
    GetLodNumberDlg dialog(currentLod, lodCount, parent);
    return dialog.exec() == QDialog::Accepted ? dialog.number() : kLodNumberCancelled;
}

} // namespace ns
