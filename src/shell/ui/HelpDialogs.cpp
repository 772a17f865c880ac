/*
 * Builds the two Help windows. The first is the About box: centred text and an OK button. The
 * second is a modeless, read-only list of viewer commands that deletes itself when closed. The
 * command list sets its minimum size from its own text, measuring the widest line in the
 * fixed-width system font.
 */
#include "shell/ui/HelpDialogs.h"

#include "shell/ViewerHelpText.h"

#include <QDialogButtonBox>
#include <QFontDatabase>
#include <QLabel>
#include <QPlainTextEdit>
#include <QStyle>
#include <QTextDocument>
#include <QVBoxLayout>

#include <algorithm>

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
    // Being modeless and deleted on close, each instance is freed by Qt once the user closes it.
    setAttribute(Qt::WA_DeleteOnClose);
    auto* layout = new QVBoxLayout(this);
    auto* text = new QPlainTextEdit(QString::fromStdString(viewerHelpText()), this);
    text->setReadOnly(true);
    text->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    // A wrapped description would run on under the key column, so lines stay whole and the box is made
    // wide enough for the longest.
    text->setLineWrapMode(QPlainTextEdit::NoWrap);
    QFontMetrics metrics(text->font());
    int longest = 0;
    for (const QString& line : text->toPlainText().split('\n'))
        longest = std::max(longest, metrics.horizontalAdvance(line));
    // The padding covers both frame edges, both document margins, room for a vertical scroll bar
    // and 8 spare pixels; the same figure is added to the height.
    int frame = 2 * text->frameWidth() + 2 * int(text->document()->documentMargin()) +
                text->style()->pixelMetric(QStyle::PM_ScrollBarExtent) + 8;
    // One line more than the block count: 30 lines at 16 px with a 40 px frame gives 16*31+40 =
    // 536.
    int height = metrics.lineSpacing() * (text->document()->blockCount() + 1) + frame;
    // The width is at least 420. The height is clamped between 440 and 640, so long help scrolls
    // instead of growing the window.
    text->setMinimumSize(std::max(420, longest + frame), std::min(std::max(440, height), 640));
    layout->addWidget(text);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
    // The Close box emits rejected, which is routed to close(); with WA_DeleteOnClose, close()
    // also frees the window.
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::close);
    layout->addWidget(buttons);
}

} // namespace ns
