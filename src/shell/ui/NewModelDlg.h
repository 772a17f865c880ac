#pragma once
// "Initialize New Model": the table sizes of a new external LOD.
#include <QDialog>

#include <array>
#include <optional>

class QLineEdit;

namespace ns {

class NewModelDlg : public QDialog {
    Q_OBJECT
  public:
    explicit NewModelDlg(QWidget* parent = nullptr);
    // Vectors, normals and textures as typed; set when OK was accepted.
    std::optional<std::array<int, 3>> numbers() const { return numbers_; }
    QLineEdit* edit(int i) const { return edits_[static_cast<std::size_t>(i)]; }

  private:
    void tryAccept();
    std::array<QLineEdit*, 3> edits_{};
    std::optional<std::array<int, 3>> numbers_;
};

} // namespace ns
