#include "shell/ui/HelpDialogs.h"

#include "shell/ViewerHelpText.h"

#include <QDialogButtonBox>
#include <QFontDatabase>
#include <QLabel>
#include <QPlainTextEdit>
#include <QVBoxLayout>

namespace ns {

AboutBoxDlg::AboutBoxDlg(QWidget* parent) : QDialog(parent) {
    setObjectName("AboutBoxDlg");
    setWindowTitle("About Nodesmith");
    auto* layout = new QVBoxLayout(this);
    auto* text = new QLabel(QString::fromStdString(aboutText()), this);
    text->setAlignment(Qt::AlignCenter);
    layout->addWidget(text);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    layout->addWidget(buttons);
}

ViewerHelpDlg::ViewerHelpDlg(QWidget* parent) : QDialog(parent) {
    setObjectName("3DViewerHelpDlg");
    setWindowTitle("Model Viewer Commands");
    setModal(false);
    setAttribute(Qt::WA_DeleteOnClose);
    auto* layout = new QVBoxLayout(this);
    auto* text = new QPlainTextEdit(QString::fromStdString(viewerHelpText()), this);
    text->setReadOnly(true);
    text->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    text->setMinimumSize(420, 440);
    layout->addWidget(text);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::close);
    layout->addWidget(buttons);
}

} // namespace ns
