#pragma once
// "Feature (FED) Edit ": the selected feature's fields, the arrows, the offsets, its class's parents and
// the buttons that reload or show its model. The arithmetic is FeatureDialogModel's.
#include "objectives/ItemDialogs.h"

#include <QDialog>

#include <functional>
#include <map>

class QLabel;
class QLineEdit;
class QPushButton;

namespace ns {

// What the window does for the dialog; an action left empty keeps its buttons disabled.
struct FeatureDialogActions {
    std::function<void()> redraw;
    std::function<void(int parent)> showParent;
    std::function<void(int lod)> viewTextures;
    std::function<void(int lod)> viewer;
};

class OEFeatureDlg : public QDialog {
    Q_OBJECT
  public:
    OEFeatureDlg(ObjectDatabase& db, ObjectiveState& state, int feature, ObjectiveEditMemory& memory, Ui& ui,
                 FeatureDialogActions actions, QWidget* parent = nullptr);

    FeatureDialogModel& model() { return model_; }
    // A box by its caption ("Name", "Domain", ..., "X", "Step", "Increment", "Offset X", "Normal", ...).
    QLineEdit* box(const QString& caption) const;
    // A button by its caption ("<", ">", "v", "^", "cw", "ccw", "Apply Offsets", "Update Pos", "Normal",
    // "Update", "Reload", "View Textures", "3-D Viewer", "Accept", "Cancel").
    QPushButton* button(const QString& caption) const;
    QPushButton* offsetsButton() const { return offsets_; }

    void reject() override;

  private:
    QLineEdit* addBox(const QString& caption, bool readOnly = false);
    QPushButton* addButton(const QString& caption);
    void readBoxes();
    void showFields();
    void redraw();

    ObjectDatabase& db_;
    Ui& ui_;
    FeatureDialogModel model_;
    FeatureDialogActions actions_;
    std::map<QString, QLineEdit*> boxes_;
    std::map<QString, QPushButton*> buttons_;
    QPushButton* offsets_ = nullptr;
};

} // namespace ns
