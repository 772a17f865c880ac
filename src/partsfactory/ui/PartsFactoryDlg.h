#pragma once
// "Parts Factory": shows the parts factory's state and calls its operations; the preview paints the
// core's drawing on an image.
#include "partsfactory/PartsFactory.h"

#include <QDialog>
#include <QWidget>

#include <array>
#include <functional>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QTimer;

namespace ns {

class PartsPreview : public QWidget {
    Q_OBJECT
  public:
    PartsPreview(PartsFactoryState& state, const NodeClipboard& clipboard, Rgb background, QWidget* parent);
    QSize sizeHint() const override;
    // The picture the next paint shows.
    QImage picture() const;

  protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

  private:
    void repeat();

    PartsFactoryState& state_;
    const NodeClipboard& clipboard_;
    Rgb background_;
    QTimer* timer_ = nullptr;
    QPoint pressAt_;
    bool right_ = false;
};

class PartsFactoryDlg : public QDialog {
    Q_OBJECT
  public:
    static constexpr int kPreviewSize = 360;

    PartsFactoryDlg(PartsFactoryContext& cx, Rgb background, QWidget* parent = nullptr);

    PartsFactoryState& state() { return state_; }
    QPushButton* button(const QString& caption) const;
    QComboBox* kindList() const { return kind_; }
    QComboBox* platesList() const { return plates_; }
    QListWidget* assemblyList() const { return assembly_; }
    QLabel* totalNodes() const { return total_; }
    PartsPreview* preview() const { return preview_; }
    // The fields by their captions' order: sides, radius 1, radius 2, width, length, height, X, Y, Z,
    // bend Y, bend Z.
    QLineEdit* field(int index) const { return fields_[std::size_t(index)]; }

    // The buttons' work, also for tests.
    void makePart();
    void appendPart();
    void undoPart();
    void saveTo();
    void exitDialog();

  private:
    void readFields();
    void showState();
    std::array<std::string*, 11> texts();

    PartsFactoryContext& cx_;
    PartsFactoryState state_;
    QComboBox *kind_ = nullptr, *plates_ = nullptr;
    std::array<QLineEdit*, 11> fields_{};
    QListWidget* assembly_ = nullptr;
    QLabel* total_ = nullptr;
    QPushButton *make_ = nullptr, *append_ = nullptr, *undo_ = nullptr, *save_ = nullptr;
    QCheckBox* fill_ = nullptr;
    PartsPreview* preview_ = nullptr;
};

// Tools entry 13 "Parts Factory": runs the dialog modally; the editor window's spin angles are kept and
// put back. The dialog's result (1 "Exit", 0 "Cancel"). `run` runs the dialog (the main window's runner,
// which tests replace); without it the dialog's own exec.
int partsFactoryCommand(PartsFactoryContext& cx, ViewState& windowView, Rgb background, QWidget* parent,
                        const std::function<int(QDialog&)>& run = {});

} // namespace ns
