#pragma once
// "Change Color": one header colour replaced by another in the selected nodes or in all nodes. The two
// colour numbers are remembered by the caller for the run.
#include "database/HdrFile.h"
#include "lodmodel/LodModel.h"
#include "platform/Ui.h"

#include <QDialog>

#include <vector>

class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace ns {

class ChangeColorDlg : public QDialog {
    Q_OBJECT
  public:
    // from and to are the remembered numbers: shown at the start and updated by a change.
    ChangeColorDlg(LodModel& model, const HdrFile& hdr, std::vector<int> selection, int& from, int& to,
                   Ui& ui, QWidget* parent = nullptr);

    QLineEdit* fromEdit() const { return fromEdit_; }
    QLineEdit* toEdit() const { return toEdit_; }
    QLabel* fromSample() const { return fromSample_; }
    QLabel* toSample() const { return toSample_; }
    QRadioButton* selectedNodes() const { return selectedNodes_; }
    QRadioButton* allNodes() const { return allNodes_; }
    QPushButton* button(const QString& caption, int which = 0) const;

  private:
    void apply(bool force);
    void pick(QLineEdit* edit, QLabel* sample);
    void paint(QLabel* sample, const QString& number);

    LodModel& model_;
    const HdrFile& hdr_;
    std::vector<int> selection_;
    int& from_;
    int& to_;
    Ui& ui_;
    QLineEdit *fromEdit_ = nullptr, *toEdit_ = nullptr;
    QLabel *fromSample_ = nullptr, *toSample_ = nullptr;
    QRadioButton *selectedNodes_ = nullptr, *allNodes_ = nullptr;
};

} // namespace ns
