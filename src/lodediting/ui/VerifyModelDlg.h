#pragma once
// "Model Verification Results": the check, its five lists, the report's path and the clean-ups. Modal
// from the main menu; the LOD editing window shows it without blocking and picks up the node a list
// line names.
#include "lodmodel/Verify.h"

#include <QDialog>

#include <array>
#include <filesystem>
#include <functional>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace ns {

class VerifyModelDlg : public QDialog {
    Q_OBJECT
  public:
    VerifyModelDlg(LodModel& model, int colorCount, std::filesystem::path reportPath, Ui& ui,
                   QWidget* parent = nullptr);

    // Receives the node of a list line the user chose (the editing window selects it).
    void setNodeChooser(std::function<void(int)> choose) { choose_ = std::move(choose); }

    // "Check Model".
    void check();

    QComboBox* list(VerifyList l) const { return lists_[std::size_t(l)]; }
    QPushButton* button(const QString& caption) const;
    QLineEdit* tolerance() const { return tolerance_; }
    QLabel* reportLabel() const { return reportLabel_; }

  Q_SIGNALS:
    // A clean-up changed the model.
    void modelChanged();

  private:
    void lineChosen(VerifyList l, int row);
    void deleteUnused();
    void reassign();
    void combine();

    LodModel& model_;
    int colorCount_;
    std::filesystem::path reportPath_;
    Ui& ui_;
    std::function<void(int)> choose_;
    std::array<QComboBox*, kVerifyListCount> lists_{};
    QPushButton *check_ = nullptr, *deleteUnused_ = nullptr, *reassign_ = nullptr, *combine_ = nullptr;
    QLineEdit* tolerance_ = nullptr;
    QLabel* reportLabel_ = nullptr;
};

} // namespace ns
