/*
 * Wraps Qt dialogs and message boxes behind the editor's Ui calls. Each QtUi method builds its
 * dialog parented to parent_, runs it modally and turns Qt's result into the program's own types.
 * The free helpers makeMessageBox and makeFileDialog build the boxes that message, ask and
 * chooseFile run, and qtFilterString and tabbedTextAsTable shape the text they show.
 * prepareCustomColors keeps one static flag for the whole run, so it resets the colour chooser's
 * custom colours only once.
 */
#include "platform/qt/QtUi.h"

#include "platform/qt/GetDataDlg.h"
#include "platform/qt/GetLodNumberDlg.h"
#include "platform/qt/ProgressBarDlg.h"
#include "platform/qt/QtText.h"
#include "platform/qt/RemoveSubtreeDlg.h"

#include <QApplication>
#include <QColorDialog>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QFontMetrics>
#include <QGridLayout>
#include <QMessageBox>
#include <QSortFilterProxyModel>
#include <QSpacerItem>

#include <algorithm>

namespace ns {

namespace {

// Any icon value without a case of its own shows no icon.
QMessageBox::Icon toQt(Icon icon) {
    switch (icon) {
    case Icon::Information:
        return QMessageBox::Information;
    case Icon::Warning:
        return QMessageBox::Warning;
    case Icon::Error:
        return QMessageBox::Critical;
    case Icon::Question:
        return QMessageBox::Question;
    default:
        return QMessageBox::NoIcon;
    }
}

// Keeps the folders and the files the system would run.
class FoldersAndPrograms : public QSortFilterProxyModel {
  public:
    using QSortFilterProxyModel::QSortFilterProxyModel;

  protected:
    // When the source model is not a QFileSystemModel, every row is kept. Otherwise each row is
    // judged by a fresh QFileInfo of its path, so a folder always stays visible and can still be
    // opened.
    bool filterAcceptsRow(int row, const QModelIndex& parent) const override {
        auto* files = qobject_cast<QFileSystemModel*>(sourceModel());
        if (!files) return true;
        QFileInfo info(files->filePath(files->index(row, 0, parent)));
        return info.isDir() || info.isExecutable();
    }
};
} // namespace

std::string qtFilterString(const FileRequest& request) {
    std::string out;
    for (const auto& [name, pattern] : request.filters) {
        if (!out.empty()) out += ";;";
        std::string patterns = pattern;
        for (char& c : patterns)
            if (c == ';') c = ' ';
        out += name + " (" + patterns + ")";
    }
    return out;
}

QString tabbedTextAsTable(const std::string& text) {
    QStringList lines = q(text).split('\n');
    // Trailing empty lines are dropped, so a text ending in '\n' gets no empty last row.
    while (!lines.isEmpty() && lines.back().isEmpty())
        lines.removeLast();
    // Columns are counted from the line with the most tabs. For example, in "a\tb\tc\nd" the first
    // line has 3 parts, so "d" spans all 3 columns.
    qsizetype columns = 1;
    for (const QString& line : lines)
        columns = std::max(columns, line.count('\t') + 1);
    QString html = "<table cellspacing=\"0\" cellpadding=\"0\">";
    for (const QString& line : lines) {
        QStringList cells = line.split('\t');
        html += "<tr>";
        for (qsizetype c = 0; c < cells.size(); ++c) {
            // A line with fewer parts lets its last one run across the columns left.
            qsizetype span = c + 1 == cells.size() ? columns - c : 1;
            // Cell text is HTML-escaped, so '<' or '&' in a message shows as written.
            // "white-space:pre" keeps runs of spaces inside a cell.
            html += QString("<td colspan=\"%1\" style=\"white-space:pre; padding-right:12px\">%2</td>")
                        .arg(span)
                        .arg(cells[c].toHtmlEscaped());
        }
        html += "</tr>";
    }
    return html + "</table>";
}

std::unique_ptr<QMessageBox> makeMessageBox(const std::string& text, const std::string& title, Icon icon,
                                            Buttons buttons, QWidget* parent) {
    // Any Buttons value other than YesNo and YesNoCancel gives a lone Ok button.
    QMessageBox::StandardButtons set = QMessageBox::Ok;
    if (buttons == Buttons::YesNo)
        set = QMessageBox::Yes | QMessageBox::No;
    else if (buttons == Buttons::YesNoCancel)
        set = QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel;
    auto box = std::make_unique<QMessageBox>(toQt(icon), q(title), q(text), set, parent);
    // Only texts holding a tab switch to rich text. Other texts stay plain, so markup-like
    // characters in them are never interpreted.
    if (text.find('\t') != std::string::npos) {
        box->setTextFormat(Qt::RichText);
        box->setText(tabbedTextAsTable(text));
    }
    // A box sizes itself by its text, so a short text would cut a longer title in the caption bar. Keep
    // room for the title (in a bold caption font) beside the window icon and three caption buttons as
    // wide as the widest desktops draw them.
    constexpr int kCaptionButton = 46, kCaptionIcon = 32, kCaptionPadding = 16;
    QFont captionFont = box->font();
    captionFont.setBold(true);
    // For example, a title 200 pixels wide in the bold font asks for 200 + 32 + 3 × 46 + 16 = 386
    // pixels.
    int titleWidth = QFontMetrics(captionFont).horizontalAdvance(q(title)) + kCaptionIcon +
                     3 * kCaptionButton + kCaptionPadding;
    // The spacer goes in a new last row spanning every column, so it widens the box without moving
    // the existing widgets. If the box's layout is not a QGridLayout, no spacer is added and the
    // box keeps its own width.
    if (auto* grid = qobject_cast<QGridLayout*>(box->layout()))
        grid->addItem(new QSpacerItem(titleWidth, 0, QSizePolicy::Minimum, QSizePolicy::Fixed),
                      grid->rowCount(), 0, 1, grid->columnCount());
    return box;
}

void QtUi::message(const std::string& text, const std::string& title, Icon icon) {
    makeMessageBox(text, title, icon, Buttons::Ok, parent_)->exec();
}

Answer QtUi::ask(const std::string& text, const std::string& title, Icon icon, Buttons buttons) {
    std::unique_ptr<QMessageBox> box = makeMessageBox(text, title, icon, buttons, parent_);
    // Escape or closing the window returns none of the three buttons. Such a result counts as No
    // when the box has no Cancel button, and as Cancel otherwise.
    switch (box->exec()) {
    case QMessageBox::Yes:
        return Answer::Yes;
    case QMessageBox::No:
        return Answer::No;
    case QMessageBox::Ok:
        return Answer::Ok;
    default:
        return buttons == Buttons::YesNo ? Answer::No : Answer::Cancel;
    }
}

std::unique_ptr<QFileDialog> makeFileDialog(const FileRequest& request, QWidget* parent) {
    auto dialog = std::make_unique<QFileDialog>(parent, q(request.title), q(request.initialFolder),
                                                q(qtFilterString(request)));
    // Native dialogs stay allowed unless the executables-only case below turns them off.
    dialog->setOption(QFileDialog::DontUseNativeDialog, false);
    switch (request.mode) {
    case FileRequest::Mode::Open:
        dialog->setAcceptMode(QFileDialog::AcceptOpen);
        dialog->setFileMode(request.mustExist ? QFileDialog::ExistingFile : QFileDialog::AnyFile);
        break;
    case FileRequest::Mode::OpenMany:
        dialog->setAcceptMode(QFileDialog::AcceptOpen);
        dialog->setFileMode(QFileDialog::ExistingFiles);
        break;
    case FileRequest::Mode::Save:
        dialog->setAcceptMode(QFileDialog::AcceptSave);
        dialog->setFileMode(QFileDialog::AnyFile);
        break;
    }
    if (request.executablesOnly) {
        // The proxy asks the file system itself: the dialog's own Executable filter looks at permissions
        // that its model has not read yet and so hides every entry.
        dialog->setOption(QFileDialog::DontUseNativeDialog, true);
        // A proxy model only affects Qt's own dialog, which is why the native dialog is turned off
        // first. The proxy is a child of the dialog, so it is deleted with it.
        dialog->setProxyModel(new FoldersAndPrograms(dialog.get()));
    }
    if (!request.presetName.empty()) dialog->selectFile(q(request.presetName));
    return dialog;
}

FileChoice QtUi::chooseFile(const FileRequest& request) {
    std::unique_ptr<QFileDialog> dialog = makeFileDialog(request, parent_);
    FileChoice choice;
    // A cancelled dialog gives a default FileChoice.
    if (dialog->exec() != QDialog::Accepted) return choice;
    for (const QString& f : dialog->selectedFiles())
        choice.paths.push_back(QDir::toNativeSeparators(f).toStdString());
    // ok is set only when at least one path was chosen.
    choice.ok = !choice.paths.empty();
    return choice;
}

int QtUi::getNumber(const NumberRequest& request) {
    return GetDataDlg::ask(request, parent_);
}

std::optional<int> QtUi::getAngle(const NumberRequest& request) {
    GetDataDlg dialog(request, parent_);
    if (dialog.exec() != QDialog::Accepted) return std::nullopt;
    // Unlike getNumber, a cancelled dialog here gives nullopt rather than a number, so a typed
    // value cannot be mistaken for Cancel.
    return dialog.number();
}

int QtUi::getLodNumber(int current, int lodCount) {
    return GetLodNumberDlg::askLod(current, lodCount, parent_);
}

std::optional<double> QtUi::getFilterAngle(double current) {
    GetLodNumberDlg dialog(current, parent_);
    if (dialog.exec() != QDialog::Accepted) return std::nullopt;
    return dialog.angle();
}

std::optional<ChosenColor> QtUi::chooseColor(const ChosenColor& start) {
    // Must run before the dialog opens, so that the first chooser of the run already shows the
    // black custom colours.
    prepareCustomColors();
    QColor chosen = QColorDialog::getColor(QColor(start.red, start.green, start.blue), parent_);
    // QColorDialog::getColor gives an invalid colour when the user cancels, and that becomes
    // nullopt.
    if (!chosen.isValid()) return std::nullopt;
    return ChosenColor{chosen.red(), chosen.green(), chosen.blue()};
}

void prepareCustomColors() {
    // Qt would bring back the custom colours of an earlier run; this program starts them black.
    static bool done = false;
    if (done) return;
    done = true;
    for (int i = 0; i < QColorDialog::customCount(); ++i)
        QColorDialog::setCustomColor(i, QColor(0, 0, 0));
}

std::unique_ptr<Progress> QtUi::progress(const std::string& caption) {
    // The caller owns the feedback object, and its lifetime decides how long the progress display
    // lasts.
    return std::make_unique<ProgressBarFeedback>(caption, parent_);
}

// Every Beep kind makes the same system beep.
void QtUi::beep(Beep) {
    QApplication::beep();
}

CheckAnswer QtUi::askRemoveSubtree(CheckQuestion& question) {
    return RemoveSubtreeDlg::ask(question, parent_);
}

} // namespace ns
