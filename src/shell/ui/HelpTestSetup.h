#pragma once
// "Model Database Setup": the modeless setup wizard over SetupWizard.
#include "shell/ParentViews.h"

#include <QDialog>

#include <map>

class QLabel;
class QPushButton;

namespace ns {

class ShellHost;

class HelpTestSetup : public QDialog {
    Q_OBJECT
  public:
    HelpTestSetup(ShellHost& host, QWidget* parent = nullptr);
    QPushButton* button(const QString& caption) const;
    QLabel* shown(const QString& caption) const; // the text beside a button
    SetupWizard& wizard() { return wizard_; }

  private:
    void update();

    ShellHost& host_;
    SetupWizard wizard_;
    std::map<QString, QPushButton*> buttons_;
    std::map<QString, QLabel*> shown_;
};

} // namespace ns
