#pragma once
// "PD Data": the selected point's type, position and flag, the first/last toggles, the arrows and the
// offsets. The arithmetic is PointDialogModel's.
#include "objectives/ItemDialogs.h"

#include <QDialog>

#include <functional>
#include <map>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;

namespace ns {

class OEPDDlg : public QDialog {
    Q_OBJECT
  public:
    OEPDDlg(ObjectiveState& state, int header, int point, ObjectiveEditMemory& memory, Ui& ui,
            std::function<void()> redraw, QWidget* parent = nullptr);

    PointDialogModel& model() { return model_; }
    // "X", "Y", "Flag", "Step", "Offset X", "Offset Y".
    QLineEdit* box(const QString& caption) const;
    QComboBox* type() const { return type_; }
    QCheckBox* firstToggle() const { return first_; }
    QCheckBox* lastToggle() const { return last_; }
    // "OK", "Cancel", "Update X,Y", "<", ">", "v", "^", and the offsets button.
    QPushButton* button(const QString& caption) const;
    QPushButton* offsetsButton() const { return offsets_; }

    void reject() override;

  private:
    void readBoxes();
    void showFields();
    void redraw();

    PointDialogModel model_;
    Ui& ui_;
    std::function<void()> redraw_;
    std::map<QString, QLineEdit*> boxes_;
    std::map<QString, QPushButton*> buttons_;
    QComboBox* type_ = nullptr;
    QCheckBox *first_ = nullptr, *last_ = nullptr;
    QPushButton* offsets_ = nullptr;
};

} // namespace ns
