/*
 * One dialog class with two modes fixed at construction: picking a LOD number, or editing the
 * shading filter angle. Both constructors pass a title, a label and the initial text to build(),
 * which lays out the same edit and OK/Cancel row. angleMode_ decides whether the "Max. LOD:" row
 * appears and which parser tryAccept uses. A rejected entry beeps and keeps the dialog open.
 * askLod() runs LOD mode modally and maps Cancel to -1.
 */
#include "shell/ui/GetLodNumberDlg.h"

#include "platform/NumberText.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

#include <cmath>

namespace ns {

GetLodNumberDlg::GetLodNumberDlg(int currentLod, int lodCount, QWidget* parent)
    : QDialog(parent), angleMode_(false), lodCount_(lodCount) {
    setObjectName("GetLODNumberDlg");
    build("Select LOD", "Enter LOD Number:", QString::number(currentLod));
    // Shows the highest valid number, so a count of 5 shows 4. This is set after build() because
    // build() creates maxLabel_.
    maxLabel_->setText(QString::number(lodCount - 1));
}

GetLodNumberDlg::GetLodNumberDlg(double angle, QWidget* parent)
    : QDialog(parent), angleMode_(true), angle_(angle) {
    setObjectName("FilterAngleDlg");
    build("Shader Filter Angle", "Filter Angle:", QString::fromStdString(angleText(angle)));
}

void GetLodNumberDlg::build(const QString& title, const QString& label, const QString& text) {
    setWindowTitle(title);
    auto* layout = new QVBoxLayout(this);
    auto* form = new QFormLayout;
    edit_ = new QLineEdit(text, this);
    form->addRow(label, edit_);
    maxLabel_ = new QLabel(this);
    // In angle mode the label is created but never added to the form, so it is hidden to keep it
    // out of view.
    if (!angleMode_)
        form->addRow("Max. LOD:", maxLabel_);
    else
        maxLabel_->hide();
    layout->addLayout(form);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    layout->addWidget(buttons);
    connect(buttons, &QDialogButtonBox::accepted, this, &GetLodNumberDlg::tryAccept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    edit_->selectAll();
    edit_->setFocus();
}

void GetLodNumberDlg::tryAccept() {
    std::string text = edit_->text().toStdString();
    if (angleMode_) {
        auto v = parseWholeDecimal(text);
        // The angle is accepted only when parseWholeDecimal succeeds and the magnitude is at most
        // 1e6. Unlike the LOD path, a failure here does not reselect the text.
        if (!v || std::fabs(*v) > 1e6) {
            QApplication::beep();
            return;
        }
        angle_ = *v;
        // number_ gets the value truncated toward zero, so 45.7 gives 45 and -3.9 gives -3, while
        // angle() keeps the full value.
        number_ = static_cast<int>(*v);
        accept();
        return;
    }
    // parseLodEntry is given the LOD count, so it can reject numbers beyond the last LOD.
    auto n = parseLodEntry(text, lodCount_);
    if (!n) {
        QApplication::beep();
        edit_->selectAll();
        return;
    }
    number_ = *n;
    accept();
}

int GetLodNumberDlg::askLod(int currentLod, int lodCount, QWidget* parent) {
    GetLodNumberDlg dialog(currentLod, lodCount, parent);
    return dialog.exec() == QDialog::Accepted ? dialog.number() : -1;
}

} // namespace ns
