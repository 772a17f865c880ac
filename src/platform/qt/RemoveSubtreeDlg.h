#pragma once
// "Subtree or DOF in Block": whether a block paste removes its leading SubTree or DOF, with the
// "Combine Co-position Vectors" check box.
#include "platform/Ui.h"

#include <QDialog>

class QCheckBox;

namespace ns {

class RemoveSubtreeDlg : public QDialog {
    Q_OBJECT
  public:
    explicit RemoveSubtreeDlg(const CheckQuestion& question, QWidget* parent = nullptr);
    // Yes, No, or Abort (also when the window is closed).
    CheckAnswer answer() const { return answer_; }
    bool checked() const;
    QCheckBox* checkBox() const { return check_; }
    // Shows the dialog modally; on Yes the question takes the check box's state.
    static CheckAnswer ask(CheckQuestion& question, QWidget* parent);

  private:
    void finish(CheckAnswer answer);
    QCheckBox* check_ = nullptr;
    CheckAnswer answer_ = CheckAnswer::Abort;
};

} // namespace ns
