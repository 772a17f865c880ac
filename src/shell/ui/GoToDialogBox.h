#pragma once
// "Go Where?": the view chooser. Returns the view to switch to, or 0 when the dialog did the work itself
// (or nothing is to be done).
#include <QDialog>

#include <map>

class QPushButton;

namespace ns {

class ShellHost;

class GoToDialogBox : public QDialog {
    Q_OBJECT
  public:
    GoToDialogBox(ShellHost& host, QWidget* parent = nullptr);
    QPushButton* button(const QString& caption) const;

  private:
    void choose(int view);
    ShellHost& host_;
    std::map<QString, QPushButton*> buttons_;
};

} // namespace ns
