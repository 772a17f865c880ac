#pragma once
// The square drawing area of the LOD editing window: paints the wireframe pass into an image when a
// redraw is due, shows the rubber line or rectangle of a drag, and hands mouse gestures to the editor.
#include "lodediting/LodEditor.h"

#include <QImage>
#include <QWidget>

#include <functional>

namespace ns {

class LodDrawingArea : public QWidget {
    Q_OBJECT
  public:
    LodDrawingArea(LodEditor& editor, Ui& ui, int side, QWidget* parent = nullptr);
    QSize sizeHint() const override { return {side_, side_}; }
    // A redraw through update(); the picture is painted in the next paint event.
    void refresh();
    // Paints the picture now and returns it (tests and the screenshot compare pictures).
    QImage render();
    const QImage& picture() const { return image_; }
    void modelChanged() { latch_.modelChanged(); }

  Q_SIGNALS:
    // A press, move or release changed what the window shows (read-outs, selection, the drawing).
    void gesture(bool released, bool areaSearch);
    void holdStarted();

  protected:
    void paintEvent(QPaintEvent*) override;
    void resizeEvent(QResizeEvent*) override;
    void mousePressEvent(QMouseEvent*) override;
    void mouseMoveEvent(QMouseEvent*) override;
    void mouseReleaseEvent(QMouseEvent*) override;

  private:
    void paintPicture();

    LodEditor& editor_;
    Ui& ui_;
    int side_;
    QImage image_;
    bool dirty_ = true;
    bool areaPress_ = false;
    DrawErrorLatch latch_;
};

} // namespace ns
