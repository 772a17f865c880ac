#include "platform/qt/QtUi.h"

#include <QApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QProgressBar>
#include <QVBoxLayout>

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

QString q(const std::string& s) {
    return QString::fromStdString(s);
}

// One label and one edit, with OK and Cancel; OK only closes on a number that the parser accepts.
class NumberDialog : public QDialog {
  public:
    NumberDialog(QWidget* parent, const QString& title, const QString& label, const QString& preset)
        : QDialog(parent) {
        setWindowTitle(title);
        auto* layout = new QVBoxLayout(this);
        layout->addWidget(new QLabel(label, this));
        edit_ = new QLineEdit(preset, this);
        edit_->selectAll();
        layout->addWidget(edit_);
        extra_ = new QLabel(this);
        extra_->hide();
        layout->addWidget(extra_);
        auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
        layout->addWidget(buttons);
        connect(buttons, &QDialogButtonBox::accepted, this, &NumberDialog::tryAccept);
        connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    }
    void setExtra(const QString& text) {
        extra_->setText(text);
        extra_->show();
    }
    std::function<bool(const QString&)> accept;

  private:
    void tryAccept() {
        if (!accept || accept(edit_->text()))
            QDialog::accept();
        else
            QApplication::beep();
    }
    QLineEdit* edit_;
    QLabel* extra_;
};

class QtProgress : public Progress {
  public:
    QtProgress(QWidget* parent, const std::string& caption) : dialog_(parent) {
        dialog_.setWindowTitle(q(caption));
        auto* layout = new QVBoxLayout(&dialog_);
        bar_ = new QProgressBar(&dialog_);
        bar_->setRange(0, 100);
        bar_->setValue(0);
        bar_->setTextVisible(false);
        bar_->setStyleSheet("QProgressBar { background-color: rgb(0,96,96); border: 1px solid black; }"
                            "QProgressBar::chunk { background-color: rgb(255,255,0); }");
        layout->addWidget(bar_);
        dialog_.resize(320, 60);
        dialog_.setModal(false);
        dialog_.show();
        QApplication::processEvents();
    }
    void setRange(int low, int high) override { bar_->setRange(low, high); }
    void setPosition(int position) override {
        bar_->setValue(position);
        QApplication::processEvents();
    }
    void setCaption(const std::string& caption) override { dialog_.setWindowTitle(q(caption)); }

  private:
    QDialog dialog_;
    QProgressBar* bar_;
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
    if (!request.presetName.empty()) dialog.selectFile(q(request.presetName));
    FileChoice choice;
    if (dialog.exec() != QDialog::Accepted) return choice;
    for (const QString& f : dialog.selectedFiles())
        choice.paths.push_back(QDir::toNativeSeparators(f).toStdString());
    choice.ok = !choice.paths.empty();
    return choice;
}

int QtUi::getNumber(const NumberRequest& request) {
    NumberDialog dialog(parent_, "Enter Data", q(numberModeLabel(request.mode)), q(request.preset));
    int result = kNumberCancelled;
    dialog.accept = [&](const QString& text) {
        bool ok = false;
        if (request.mode < 0) {
            double v = text.trimmed().toDouble(&ok);
            if (ok) result = static_cast<int>(v * 1000.0);
        } else {
            result = text.trimmed().toInt(&ok);
        }
        return ok;
    };
    return dialog.exec() == QDialog::Accepted ? result : kNumberCancelled;
}

int QtUi::getLodNumber(int current, int lodCount) {
    NumberDialog dialog(parent_, "Select LOD", "Enter LOD Number:", QString::number(current));
    dialog.setExtra(QString("Max. LOD: %1").arg(lodCount - 1));
    int result = kLodNumberCancelled;
    dialog.accept = [&](const QString& text) {
        bool ok = false;
        int n = text.trimmed().toInt(&ok);
        if (!ok || n > lodCount - 1) return false;
        result = n;
        return true;
    };
    return dialog.exec() == QDialog::Accepted ? result : kLodNumberCancelled;
}

std::unique_ptr<Progress> QtUi::progress(int mode) {
    return std::make_unique<QtProgress>(parent_, progressCaption(mode));
}

void QtUi::beep(Beep) {
    QApplication::beep();
}

} // namespace ns
