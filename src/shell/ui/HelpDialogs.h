#pragma once
// The two reference windows of the Help menu.
#include <QDialog>

namespace ns {

// "About Nodesmith" (AboutBoxDlg), modal.
class AboutBoxDlg : public QDialog {
    Q_OBJECT
  public:
    explicit AboutBoxDlg(QWidget* parent = nullptr);
};

// "Model Viewer Commands" (3DViewerHelpDlg), modeless.
class ViewerHelpDlg : public QDialog {
    Q_OBJECT
  public:
    explicit ViewerHelpDlg(QWidget* parent = nullptr);
};

} // namespace ns
