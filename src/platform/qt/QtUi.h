#pragma once
// The editor's face of the Ui seam: real Qt dialogs parented to the main window.
#include "platform/Ui.h"

class QWidget;

namespace ns {

class QtUi : public Ui {
  public:
    explicit QtUi(QWidget* parent = nullptr) : parent_(parent) {}
    void setParent(QWidget* parent) { parent_ = parent; }

    void message(const std::string& text, const std::string& title, Icon icon) override;
    Answer ask(const std::string& text, const std::string& title, Icon icon, Buttons buttons) override;
    FileChoice chooseFile(const FileRequest& request) override;
    int getNumber(const NumberRequest& request) override;
    int getLodNumber(int current, int lodCount) override;
    std::unique_ptr<Progress> progress(const std::string& caption) override;
    void beep(Beep kind) override;

  private:
    QWidget* parent_;
};

// "Name (patterns);;Name (patterns)" for a Qt file dialog.
std::string qtFilterString(const FileRequest& request);

} // namespace ns
