#pragma once
// The square drawing area of the objective editor: paints the objective picture into an image when a
// redraw is due, shows the rubber line or rectangle of a drag, and hands mouse gestures to the view.
#include "drawing/DrawLod.h"
#include "objectives/ObjectiveView.h"

#include <QImage>
#include <QWidget>

namespace ns {

class ObjectiveDrawingArea : public QWidget {
    Q_OBJECT
  public:
    ObjectiveDrawingArea(ObjectiveView& view, Ui& ui, int side, QWidget* parent = nullptr);
    QSize sizeHint() const override { return {side_, side_}; }
    // The header whose colour table "Fill" uses; read at every paint, so a reloaded header counts.
    void setHeader(const HdrFile* hdr) { hdr_ = hdr; }
    // A redraw through update(); the picture is painted in the next paint event.
    void refresh();
    // Paints the picture now and returns it (tests and the screenshot).
    QImage render();
    // Another objective or changed models: a model error may be shown again.
    void modelsChanged() { latch_.modelChanged(); }

  Q_SIGNALS:
    // A press, move or release changed what the window shows; areaSearch after a Ctrl + left drag.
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

    ObjectiveView& view_;
    Ui& ui_;
    int side_;
    const HdrFile* hdr_ = nullptr;
    QImage image_;
    bool dirty_ = true;
    DrawErrorLatch latch_;
};

} // namespace ns
