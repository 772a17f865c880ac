#pragma once
// "DOFs & Switches": which switches and DOFs are drawn, and the DOF and switch animation.
#include "lodediting/LodEditor.h"

#include <QDialog>

#include <functional>
#include <vector>

class QCheckBox;
class QLineEdit;
class QPushButton;
class QTimer;

namespace ns {

constexpr int kSwitchButtons = 30; // the palette shows switch buttons 0..29
constexpr int kDofButtons = 46;    // and DOF buttons 0..45

class DOFnSwitchesDlg : public QDialog {
    Q_OBJECT
  public:
    DOFnSwitchesDlg(LodEditor& editor, Ui& ui, QWidget* parent = nullptr);
    QCheckBox* switchButton(int n) const { return switches_[std::size_t(n)]; }
    QCheckBox* dofButton(int n) const { return dofs_[std::size_t(n)]; }
    QPushButton* allSwitches() const { return allSwitches_; }
    QPushButton* allDofs() const { return allDofs_; }
    QCheckBox* animate() const { return animate_; }
    QLineEdit* maxEdit() const { return max_; }
    QLineEdit* minEdit() const { return min_; }
    QPushButton* reference() const { return reference_; }
    QTimer* timer() const { return timer_; }
    // The 140 ms animation step (tests call it instead of waiting).
    void tick();
    // Shows the editor's state (after a regeneration brought new numbers).
    void sync();
    // Runs the reference dialog of "DOF && Switches" (tests answer it).
    std::function<int(QDialog&)> exec;

  Q_SIGNALS:
    void redraw();

  private:
    LodEditor& editor_;
    Ui& ui_;
    std::vector<QCheckBox*> switches_, dofs_;
    QPushButton *allSwitches_ = nullptr, *allDofs_ = nullptr, *reference_ = nullptr;
    QCheckBox* animate_ = nullptr;
    QLineEdit *max_ = nullptr, *min_ = nullptr;
    QTimer* timer_ = nullptr;
};

} // namespace ns
