#pragma once
// "Select LOD" (a LOD number up to the last one; Cancel gives -1). The same dialog serves
// "Shader Filter Angle" (FilterAngleDlg), which edits the shading filter angle.
#include <QDialog>

class QLineEdit;
class QLabel;

namespace ns {

class GetLodNumberDlg : public QDialog {
    Q_OBJECT
  public:
    // LOD mode.
    GetLodNumberDlg(int currentLod, int lodCount, QWidget* parent = nullptr);
    // Angle mode: the edit starts with the angle; OK stores the typed value in angle().
    GetLodNumberDlg(double angle, QWidget* parent = nullptr);

    // The LOD number (or the truncated angle) accepted, or -1 for Cancel.
    int number() const { return number_; }
    double angle() const { return angle_; }
    QLineEdit* edit() const { return edit_; }

    static int askLod(int currentLod, int lodCount, QWidget* parent);

  private:
    void build(const QString& title, const QString& label, const QString& text);
    void tryAccept();
    bool angleMode_;
    int lodCount_ = 0;
    int number_ = -1;
    double angle_ = 0;
    QLineEdit* edit_ = nullptr;
    QLabel* maxLabel_ = nullptr;
};

} // namespace ns
