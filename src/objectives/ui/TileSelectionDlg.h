#pragma once
// "Background Tile Selection": 25 squares in 5 rows and 5 columns, each showing its tile picture, with the
// move, delete, clear and script buttons. The large layout is TileSelectionDlg, the small one
// 800TileSelectionDlg. The work is TileSelectionModel's.
#include "objectives/TileSelection.h"

#include <QDialog>
#include <QImage>

#include <map>

class QLabel;
class QPushButton;

namespace ns {

// A tile picture as an image with its palette.
QImage tileImage(const PcxImage& picture);

class TileSquare : public QWidget {
    Q_OBJECT
  public:
    TileSquare(int row, int column, int side, QWidget* parent);
    void setPicture(const std::shared_ptr<const PcxImage>& picture);
    bool hasPicture() const { return !image_.isNull(); }

  Q_SIGNALS:
    void clicked(int row, int column, bool right);

  protected:
    void paintEvent(QPaintEvent*) override;
    void mousePressEvent(QMouseEvent* e) override;

  private:
    int row_, column_;
    QImage image_;
};

class TileSelectionDlg : public QDialog {
    Q_OBJECT
  public:
    TileSelectionDlg(SettingsStore& store, const std::string& startFolder, Ui& ui, bool large,
                     QWidget* parent = nullptr);

    TileSelectionModel& model() { return model_; }
    TileSquare* square(int row, int column) const { return squares_[std::size_t(row)][std::size_t(column)]; }
    // "Move Tile", "Delete Tile", "Clear", "Save to Script", "Load by Script", "Accept", "Cancel".
    QPushButton* button(const QString& caption) const;
    // A click on a square as the mouse gives it.
    void clickSquare(int row, int column, bool right);

  private:
    void showSquares();

    TileSelectionModel model_;
    Ui& ui_;
    std::array<std::array<TileSquare*, 5>, 5> squares_{};
    std::map<QString, QPushButton*> buttons_;
};

} // namespace ns
