#pragma once
// The square drawing area of the LOD editing window and of the objective editor: paints the picture
// into an image when a redraw is due, shows the rubber line or rectangle of a drag, and hands mouse
// gestures to the window's rules.
#include "drawing/DrawLod.h"
#include "drawing/Gestures.h"
#include "platform/Ui.h"

#include <QImage>
#include <QWidget>

namespace ns {

class ImageCanvas;

class PictureArea : public QWidget {
    Q_OBJECT
  public:
    QSize sizeHint() const override { return {side_, side_}; }
    // A redraw through update(); the picture is painted in the next paint event.
    void refresh();
    // Paints the picture now and returns it (tests and the screenshot compare pictures).
    QImage render();
    const QImage& picture() const { return image_; }
    // Another model or changed models: a model error may be shown again.
    void modelChanged() { latch_.modelChanged(); }

  Q_SIGNALS:
    // A press, move or release changed what the window shows; areaSearch after an area search drag.
    void gesture(bool released, bool areaSearch);
    void holdStarted();

  protected:
    // repaintOnClick: the picture is painted again after every press and release (the window has no
    // redraw timer of its own).
    PictureArea(PictureGestures& gestures, Ui& ui, int side, bool repaintOnClick, QWidget* parent);
    // Draws the picture on a canvas already mapped to the area.
    virtual DrawResult drawPicture(ImageCanvas& canvas) = 0;

    void paintEvent(QPaintEvent*) override;
    void resizeEvent(QResizeEvent*) override;
    void mousePressEvent(QMouseEvent*) override;
    void mouseMoveEvent(QMouseEvent*) override;
    void mouseReleaseEvent(QMouseEvent*) override;

  private:
    void paintPicture();

    PictureGestures& gestures_;
    Ui& ui_;
    int side_;
    bool repaintOnClick_;
    QImage image_;
    bool dirty_ = true;
    DrawErrorLatch latch_;
};

} // namespace ns
