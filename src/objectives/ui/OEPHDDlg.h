#pragma once
// "Point Header Data Details": the selected point header's fields. The arithmetic is HeaderDialogModel's.
#include "objectives/ItemDialogs.h"

#include <QDialog>

#include <functional>
#include <map>

class QComboBox;
class QLineEdit;
class QPushButton;

namespace ns {

class OEPHDDlg : public QDialog {
    Q_OBJECT
  public:
    OEPHDDlg(ObjectiveState& state, int header, std::function<void()> redraw, QWidget* parent = nullptr);

    HeaderDialogModel& model() { return model_; }
    // "Texture ID", "Heading", "Rnwy No.", "L/R Bldg", "Feature 1" ... "Feature 6".
    QLineEdit* box(const QString& caption) const;
    QComboBox* listType() const { return listType_; }
    // "OK", "Cancel", "Update Hding".
    QPushButton* button(const QString& caption) const;

    void reject() override;

  private:
    void readBoxes();

    HeaderDialogModel model_;
    std::function<void()> redraw_;
    std::map<QString, QLineEdit*> boxes_;
    std::map<QString, QPushButton*> buttons_;
    QComboBox* listType_ = nullptr;
};

} // namespace ns
