#pragma once
// "Batch Node Change": the settings of the batch changes over the selected nodes, "Change" to apply
// them and "Join Close Vectors" to join the vectors of the selected table owners.
#include "database/HdrFile.h"
#include "lodmodel/NodeChanger.h"

#include <QDialog>

#include <functional>
#include <optional>
#include <vector>

class QAbstractButton;
class QButtonGroup;
class QLineEdit;
class QListWidget;

namespace ns {

class NodeChangerDlg : public QDialog {
    Q_OBJECT
  public:
    NodeChangerDlg(LodModel& model, const HdrFile& hdr, std::vector<int> selection, const RenumberList& list,
                   Ui& ui, QWidget* parent = nullptr);

    // Runs the "Change Polygon Type" dialog of the type "Select" buttons; tests answer it.
    void setDialogRunner(std::function<int(QDialog&)> run) { run_ = std::move(run); }

    // The edits "textureFrom", "textureTo", "colorFrom", "colorTo", "typeFrom", "typeTo", "vertexFrom",
    // "vertexTo".
    QLineEdit* edit(const QString& name) const;
    // Buttons by name: "filter/PrimT" ... "filter/Any", "changeType", "kind/PrimT" ... "kind/Culled",
    // "reverse", "uniqueNormals", "processList", "colorFrom/select" (and the other three "Select"s),
    // "change", "cancel", "join".
    QAbstractButton* control(const QString& name) const;
    // The Root's textures beside the texture edits ("textureFrom" or "textureTo").
    QListWidget* textureList(const QString& name) const;
    QListWidget* renumberView() const { return pairs_; }

    // The settings the controls show; nothing, after a beep, when an edit is not a whole number.
    std::optional<BatchSettings> settings();

  private:
    void changeTypeToggled(bool on);
    void selectColor(const QString& name);
    void selectType(const QString& name);
    void change();
    void join();

    LodModel& model_;
    const HdrFile& hdr_;
    std::vector<int> selection_;
    const RenumberList& list_;
    Ui& ui_;
    std::function<int(QDialog&)> run_;
    QButtonGroup* filter_ = nullptr;
    QListWidget* pairs_ = nullptr;
};

} // namespace ns
