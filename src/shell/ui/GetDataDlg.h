#pragma once
// "Enter Data": one label and one edit whose mode sets both; Cancel gives -99.
#include "platform/Ui.h"

#include <QDialog>

class QLineEdit;

namespace ns {

class GetDataDlg : public QDialog {
    Q_OBJECT
  public:
    GetDataDlg(const NumberRequest& request, QWidget* parent = nullptr);
    // The number accepted, or kNumberCancelled.
    int number() const { return number_; }
    QLineEdit* edit() const { return edit_; }
    // Shows the dialog modally and returns number().
    static int ask(const NumberRequest& request, QWidget* parent);

  private:
    void tryAccept();
    int mode_;
    int number_ = kNumberCancelled;
    QLineEdit* edit_;
};

} // namespace ns
