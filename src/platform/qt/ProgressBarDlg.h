#pragma once
// The progress window of long copies and compactions: a yellow bar on a teal background under the
// caption the operation gives. Its owner sets range and position and destroys it.
#include "platform/Ui.h"

#include <QDialog>

class QProgressBar;

namespace ns {

class ProgressBarDlg : public QDialog {
    Q_OBJECT
  public:
    explicit ProgressBarDlg(const std::string& caption, QWidget* parent = nullptr);
    QProgressBar* bar() const { return bar_; }

    void reject() override {} // Cancel does nothing; the owner closes the window

  private:
    QProgressBar* bar_;
};

// The Progress face of the window, for the Ui seam.
class ProgressBarFeedback : public Progress {
  public:
    ProgressBarFeedback(const std::string& caption, QWidget* parent);
    void setRange(int low, int high) override;
    void setPosition(int position) override;
    void setCaption(const std::string& caption) override;
    ProgressBarDlg& dialog() { return dialog_; }

  private:
    ProgressBarDlg dialog_;
};

} // namespace ns
