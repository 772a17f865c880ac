#pragma once
// "Change Polygon Type": composes a polygon type from its properties. A polygon dialog converts the
// side it shows with the result; the batch dialog's "Select" buttons take the number.
#include "lodmodel/PolygonConvert.h"

#include <QDialog>

#include <functional>
#include <optional>

class QAbstractButton;
class QLabel;
class QPushButton;

namespace ns {

class ChangePolyTypeDlg : public QDialog {
    Q_OBJECT
  public:
    // Opens showing currentType in "Current" and "New", with the buttons set from it.
    explicit ChangePolyTypeDlg(int32_t currentType, QWidget* parent = nullptr);

    // The type the buttons make; nothing while they make none ("Error").
    std::optional<int32_t> newType() const { return newType_; }
    PolyTypeButtons buttons() const;

    // The control of a caption ("Point", "Line", "Transparent", "Clip", "Accept", "Cancel"); the colour,
    // shading and texture choices by group and caption ("Color/Single", "Shading/Vertices", "Texture/None").
    QAbstractButton* control(const QString& name) const;
    QLabel* currentLabel() const { return current_; }
    QLabel* newLabel() const { return new_; }

  private:
    void setButtons(const PolyTypeButtons& b);
    void changed(QAbstractButton* source);
    void recompute();

    QLabel *current_ = nullptr, *new_ = nullptr;
    QPushButton* accept_ = nullptr;
    std::optional<int32_t> newType_;
    bool updating_ = false;
};

// Converts the side to the type chosen in the dialog (the conversion keeps vertex count, plane and
// vertex numbers); the caller sets the model's changed flag. False when the dialog was cancelled.
bool changePolygonTypeAsked(
    Primitive& side, QWidget* parent,
    const std::function<int(QDialog&)>& run = [](QDialog& d) { return d.exec(); });

} // namespace ns
