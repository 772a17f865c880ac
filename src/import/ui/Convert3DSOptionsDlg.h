#pragma once
// "3DS Conversion Options": the read-outs of the file about to be converted, the colour mode and the
// Transparent and Clip choices; Accept or Abort.
#include "import/ImportCommon.h"

#include <QDialog>

#include <array>
#include <functional>

class QCheckBox;
class QLabel;
class QListWidget;
class QRadioButton;

namespace ns {

class Convert3DSOptionsDlg : public QDialog {
    Q_OBJECT
  public:
    explicit Convert3DSOptionsDlg(const ConversionSummary& summary, QWidget* parent = nullptr);

    // The choice as it stands (colour mode of the checked button, the adds of the boxes).
    ConversionOptions options() const;

    QLabel* readOut(int i) const { return readOuts_[static_cast<std::size_t>(i)]; } // 0 objects .. 3 textures
    QListWidget* textureList() const { return textures_; }
    QRadioButton* colorButton(int mode) const { return modes_[static_cast<std::size_t>(mode)]; }
    QCheckBox* transparentBox() const { return transparent_; }
    QCheckBox* clipBox() const { return clip_; }

  private:
    std::array<QLabel*, 4> readOuts_{};
    QListWidget* textures_ = nullptr;
    std::array<QRadioButton*, 4> modes_{};
    QCheckBox* transparent_ = nullptr;
    QCheckBox* clip_ = nullptr;
};

// The editor's answer to the options question: the dialog, run through the window's dialog runner.
class DialogOptionsSource : public ConversionOptionsSource {
  public:
    DialogOptionsSource(QWidget* parent, std::function<int(QDialog&)> run)
        : parent_(parent), run_(std::move(run)) {}
    std::optional<ConversionOptions> choose(const ConversionSummary& summary) override;

  private:
    QWidget* parent_;
    std::function<int(QDialog&)> run_;
};

} // namespace ns
