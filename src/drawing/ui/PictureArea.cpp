/*
 * Keeps a picture painted once into an off-screen image and copies it onto the widget at each
 * paint event. The picture is painted again only when refresh or a resize marks it dirty, or when
 * the image size no longer matches the widget. Left and right mouse presses, every move, and left
 * and right releases go to the shared PictureGestures object, which decides panning, holding and
 * the rubber shape. The widget then repaints or updates and emits gesture so the window can
 * follow. Subclasses supply drawPicture, and each draw result passes through a latch that reports
 * to the Ui.
 */
#include "drawing/ui/PictureArea.h"

#include "drawing/image/ImageCanvas.h"

#include <QMouseEvent>
#include <QPainter>

#include <algorithm>

namespace ns {

PictureArea::PictureArea(PictureGestures& gestures, Ui& ui, int side, bool repaintOnClick, QWidget* parent)
    : QWidget(parent), gestures_(gestures), ui_(ui), side_(side), repaintOnClick_(repaintOnClick) {
    setObjectName("drawingArea");
    setFixedSize(side, side);
    setMouseTracking(true);
    setCursor(Qt::CrossCursor);
    // paintEvent covers every pixel with image_, so Qt need not clear the background first.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void PictureArea::refresh() {
    dirty_ = true;
    update();
}

void PictureArea::paintPicture() {
    // The buffer is allocated again only when the widget size changed or no image exists yet;
    // otherwise the old pixels are drawn over.
    if (image_.size() != size() || image_.isNull()) image_ = QImage(size(), QImage::Format_RGB32);
    ImageCanvas canvas(image_);
    const ViewState& view = gestures_.area().view;
    canvas.setMapping(view.viewWidth / 2, view.viewHeight / 2, 1.0);
    DrawResult r = drawPicture(canvas);
    canvas.finish();
    // dirty_ is cleared only after the whole picture was drawn and its result reported.
    latch_.report(r, ui_);
    dirty_ = false;
}

QImage PictureArea::render() {
    paintPicture();
    return image_;
}

void PictureArea::paintEvent(QPaintEvent*) {
    // Painting is put off until here, so several refresh calls before one paint event cost a
    // single drawPicture.
    if (dirty_ || image_.size() != size()) paintPicture();
    QPainter p(this);
    p.drawImage(0, 0, image_);
    // Rubber lines invert what lies under them.
    p.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
    p.setPen(QPen(Qt::white, 1));
    const Point a = gestures_.pressPoint(), b = gestures_.dragPoint();
    switch (gestures_.rubber()) {
    case Rubber::Line:
        p.drawLine(a.x, a.y, b.x, b.y);
        break;
    case Rubber::Rect:
        p.setBrush(Qt::NoBrush);
        p.drawRect(QRect(QPoint(std::min(a.x, b.x), std::min(a.y, b.y)),
                         QPoint(std::max(a.x, b.x), std::max(a.y, b.y))));
        break;
    case Rubber::None:
        break;
    }
}

void PictureArea::resizeEvent(QResizeEvent*) {
    // A resize keeps the view; only the area's size changes.
    gestures_.resize({0, 0, width(), height()});
    // The next paint event draws the picture again at the new size.
    dirty_ = true;
}

namespace {

bool isLeftOrRight(const QMouseEvent* e) {
    return e->button() == Qt::LeftButton || e->button() == Qt::RightButton;
}

MouseButton buttonOf(const QMouseEvent* e) {
    return e->button() == Qt::RightButton ? MouseButton::Right : MouseButton::Left;
}

} // namespace

void PictureArea::mousePressEvent(QMouseEvent* e) {
    if (!isLeftOrRight(e)) return;
    const Modifiers m{bool(e->modifiers() & Qt::ShiftModifier), bool(e->modifiers() & Qt::ControlModifier)};
    const MouseButton b = buttonOf(e);
    gestures_.mousePress(b, m, int(e->position().x()), int(e->position().y()));
    // Only a plain right press in pan mode shows the move cursor; the release sets the cross
    // again.
    if (gestures_.panMode() && b == MouseButton::Right && !m.ctrl && !m.shift) setCursor(Qt::SizeAllCursor);
    if (gestures_.holding()) Q_EMIT holdStarted();
    if (repaintOnClick_) refresh();
    Q_EMIT gesture(false, false);
}

void PictureArea::mouseMoveEvent(QMouseEvent* e) {
    gestures_.mouseMove(int(e->position().x()), int(e->position().y()));
    // Without a rubber shape the image is unchanged, so a move needs no repaint.
    if (gestures_.rubber() != Rubber::None) update();
    Q_EMIT gesture(false, false);
}

void PictureArea::mouseReleaseEvent(QMouseEvent* e) {
    if (!isLeftOrRight(e)) return;
    const bool searched = gestures_.mouseRelease(buttonOf(e), int(e->position().x()), int(e->position().y()));
    setCursor(Qt::CrossCursor);
    if (repaintOnClick_)
        refresh();
    else
        update();
    Q_EMIT gesture(true, searched);
}

} // namespace ns
