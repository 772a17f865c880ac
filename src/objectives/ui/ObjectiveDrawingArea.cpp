#include "objectives/ui/ObjectiveDrawingArea.h"

#include "drawing/image/ImageCanvas.h"

#include <QMouseEvent>
#include <QPainter>

#include <algorithm>

namespace ns {

ObjectiveDrawingArea::ObjectiveDrawingArea(ObjectiveView& view, Ui& ui, int side, QWidget* parent)
    : QWidget(parent), view_(view), ui_(ui), side_(side) {
    setObjectName("drawingArea");
    setFixedSize(side, side);
    setMouseTracking(true);
    setCursor(Qt::CrossCursor);
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void ObjectiveDrawingArea::refresh() {
    dirty_ = true;
    update();
}

void ObjectiveDrawingArea::paintPicture() {
    if (image_.size() != size() || image_.isNull()) image_ = QImage(size(), QImage::Format_RGB32);
    ImageCanvas canvas(image_);
    DrawingArea& area = view_.area();
    canvas.setMapping(area.view.viewWidth / 2, area.view.viewHeight / 2, 1.0);
    std::span<const ColorEntry> colours;
    if (hdr_) colours = {hdr_->colors.data(), std::min<std::size_t>(hdr_->colorCount, hdr_->colors.size())};
    ObjectivePictureResult r = drawObjective(canvas, area, view_.scene(colours));
    canvas.finish();
    DrawResult shown;
    shown.error = r.error;
    latch_.report(shown, ui_);
    dirty_ = false;
}

QImage ObjectiveDrawingArea::render() {
    paintPicture();
    return image_;
}

void ObjectiveDrawingArea::paintEvent(QPaintEvent*) {
    if (dirty_ || image_.size() != size()) paintPicture();
    QPainter p(this);
    p.drawImage(0, 0, image_);
    // Rubber lines invert what lies under them.
    p.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
    p.setPen(QPen(Qt::white, 1));
    const Point a = view_.pressPoint(), b = view_.dragPoint();
    switch (view_.rubber()) {
    case ObjectiveView::Rubber::Line:
        p.drawLine(a.x, a.y, b.x, b.y);
        break;
    case ObjectiveView::Rubber::Rect:
        p.setBrush(Qt::NoBrush);
        p.drawRect(QRect(QPoint(std::min(a.x, b.x), std::min(a.y, b.y)),
                         QPoint(std::max(a.x, b.x), std::max(a.y, b.y))));
        break;
    case ObjectiveView::Rubber::None:
        break;
    }
}

void ObjectiveDrawingArea::resizeEvent(QResizeEvent*) {
    view_.resize({0, 0, width(), height()});
    dirty_ = true;
}

namespace {

ObjectiveMods modifiersOf(const QMouseEvent* e) {
    return {bool(e->modifiers() & Qt::ShiftModifier), bool(e->modifiers() & Qt::ControlModifier)};
}

ObjectiveButton buttonOf(const QMouseEvent* e) {
    return e->button() == Qt::RightButton ? ObjectiveButton::Right : ObjectiveButton::Left;
}

} // namespace

void ObjectiveDrawingArea::mousePressEvent(QMouseEvent* e) {
    if (e->button() != Qt::LeftButton && e->button() != Qt::RightButton) return;
    const ObjectiveMods m = modifiersOf(e);
    view_.mousePress(buttonOf(e), m, int(e->position().x()), int(e->position().y()));
    if (view_.panMode() && e->button() == Qt::RightButton && !m.ctrl && !m.shift)
        setCursor(Qt::SizeAllCursor);
    if (view_.holding()) Q_EMIT holdStarted();
    refresh();
    Q_EMIT gesture(false, false);
}

void ObjectiveDrawingArea::mouseMoveEvent(QMouseEvent* e) {
    view_.mouseMove(int(e->position().x()), int(e->position().y()));
    if (view_.rubber() != ObjectiveView::Rubber::None) update();
    Q_EMIT gesture(false, false);
}

void ObjectiveDrawingArea::mouseReleaseEvent(QMouseEvent* e) {
    if (e->button() != Qt::LeftButton && e->button() != Qt::RightButton) return;
    const bool searched = view_.mouseRelease(buttonOf(e), int(e->position().x()), int(e->position().y()));
    setCursor(Qt::CrossCursor);
    refresh();
    Q_EMIT gesture(true, searched);
}

} // namespace ns
