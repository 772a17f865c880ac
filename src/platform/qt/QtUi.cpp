#include "platform/qt/QtUi.h"

#include "platform/qt/GetDataDlg.h"
#include "platform/qt/GetLodNumberDlg.h"
#include "platform/qt/ProgressBarDlg.h"
#include "platform/qt/QtText.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QMessageBox>

namespace ns {

namespace {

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

void QtUi::message(const std::string& text, const std::string& title, Icon icon) {
    QMessageBox box(toQt(icon), q(title), q(text), QMessageBox::Ok, parent_);
    box.exec();
}

Answer QtUi::ask(const std::string& text, const std::string& title, Icon icon, Buttons buttons) {
    QMessageBox::StandardButtons set = QMessageBox::Ok;
    if (buttons == Buttons::YesNo)
        set = QMessageBox::Yes | QMessageBox::No;
    else if (buttons == Buttons::YesNoCancel)
        set = QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel;
    QMessageBox box(toQt(icon), q(title), q(text), set, parent_);
    switch (box.exec()) {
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

FileChoice QtUi::chooseFile(const FileRequest& request) {
    QFileDialog dialog(parent_, q(request.title), q(request.initialFolder), q(qtFilterString(request)));
    dialog.setOption(QFileDialog::DontUseNativeDialog, false);
    switch (request.mode) {
    case FileRequest::Mode::Open:
        dialog.setAcceptMode(QFileDialog::AcceptOpen);
        dialog.setFileMode(request.mustExist ? QFileDialog::ExistingFile : QFileDialog::AnyFile);
        break;
    case FileRequest::Mode::OpenMany:
        dialog.setAcceptMode(QFileDialog::AcceptOpen);
        dialog.setFileMode(QFileDialog::ExistingFiles);
        break;
    case FileRequest::Mode::Save:
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        dialog.setFileMode(QFileDialog::AnyFile);
        break;
    }
    if (request.executablesOnly) {
        dialog.setOption(QFileDialog::DontUseNativeDialog, true);
        dialog.setFilter(QDir::AllDirs | QDir::Files | QDir::Executable | QDir::NoDotAndDotDot);
    }
    if (!request.presetName.empty()) dialog.selectFile(q(request.presetName));
    FileChoice choice;
    if (dialog.exec() != QDialog::Accepted) return choice;
    for (const QString& f : dialog.selectedFiles())
        choice.paths.push_back(QDir::toNativeSeparators(f).toStdString());
    choice.ok = !choice.paths.empty();
    return choice;
}

int QtUi::getNumber(const NumberRequest& request) {
    return GetDataDlg::ask(request, parent_);
}

int QtUi::getLodNumber(int current, int lodCount) {
    return GetLodNumberDlg::askLod(current, lodCount, parent_);
}

std::unique_ptr<Progress> QtUi::progress(const std::string& caption) {
    return std::make_unique<ProgressBarFeedback>(caption, parent_);
}

void QtUi::beep(Beep) {
    QApplication::beep();
}

} // namespace ns
