#include "lodediting/ui/LodDrawingArea.h"

#include "drawing/image/ImageCanvas.h"

#include <QMouseEvent>
#include <QPainter>

namespace ns {

LodDrawingArea::LodDrawingArea(LodEditor& editor, Ui& ui, int side, QWidget* parent)
    : QWidget(parent), editor_(editor), ui_(ui), side_(side) {
    setObjectName("drawingArea");
    setFixedSize(side, side);
    setMouseTracking(true);
    setCursor(Qt::CrossCursor);
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void LodDrawingArea::refresh() {
    dirty_ = true;
    update();
}

void LodDrawingArea::paintPicture() {
    if (image_.size() != size() || image_.isNull()) image_ = QImage(size(), QImage::Format_RGB32);
    ImageCanvas canvas(image_);
    DrawingArea& area = editor_.area();
    canvas.setMapping(area.view.viewWidth / 2, area.view.viewHeight / 2, 1.0);
    DrawResult r = DrawLod(canvas, area, editor_.scene(), editor_.options());
    canvas.finish();
    latch_.report(r, ui_);
    dirty_ = false;
}

QImage LodDrawingArea::render() {
    paintPicture();
    return image_;
}

void LodDrawingArea::paintEvent(QPaintEvent*) {
    if (dirty_ || image_.size() != size()) paintPicture();
    QPainter p(this);
    p.drawImage(0, 0, image_);
    // Rubber lines invert what lies under them.
    p.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
    p.setPen(QPen(Qt::white, 1));
    const Point a = editor_.pressPoint(), b = editor_.dragPoint();
    switch (editor_.rubber()) {
    case LodEditor::Rubber::Line:
        p.drawLine(a.x, a.y, b.x, b.y);
        break;
    case LodEditor::Rubber::Rect:
        p.setBrush(Qt::NoBrush);
        p.drawRect(QRect(QPoint(std::min(a.x, b.x), std::min(a.y, b.y)),
                         QPoint(std::max(a.x, b.x), std::max(a.y, b.y))));
        break;
    case LodEditor::Rubber::None:
        break;
    }
}

void LodDrawingArea::resizeEvent(QResizeEvent*) {
    // A resize keeps the view; only the area's size changes.
    editor_.resize({0, 0, width(), height()});
    dirty_ = true;
}

namespace {

Modifiers modifiersOf(const QMouseEvent* e) {
    return {bool(e->modifiers() & Qt::ShiftModifier), bool(e->modifiers() & Qt::ControlModifier)};
}

} // namespace

void LodDrawingArea::mousePressEvent(QMouseEvent* e) {
    const Point p{int(e->position().x()), int(e->position().y())};
    const MouseButton b = e->button() == Qt::RightButton ? MouseButton::Right : MouseButton::Left;
    if (e->button() != Qt::LeftButton && e->button() != Qt::RightButton) return;
    const Modifiers m = modifiersOf(e);
    areaPress_ = b == MouseButton::Left && m.ctrl && editor_.editMode() == 0;
    editor_.mousePress(b, m, p.x, p.y);
    if (editor_.panMode() && b == MouseButton::Right && !m.ctrl && !m.shift) setCursor(Qt::SizeAllCursor);
    if (editor_.holding()) Q_EMIT holdStarted();
    Q_EMIT gesture(false, false);
}

void LodDrawingArea::mouseMoveEvent(QMouseEvent* e) {
    editor_.mouseMove(int(e->position().x()), int(e->position().y()));
    if (editor_.rubber() != LodEditor::Rubber::None) update();
    Q_EMIT gesture(false, false);
}

void LodDrawingArea::mouseReleaseEvent(QMouseEvent* e) {
    if (e->button() != Qt::LeftButton && e->button() != Qt::RightButton) return;
    const MouseButton b = e->button() == Qt::RightButton ? MouseButton::Right : MouseButton::Left;
    editor_.mouseRelease(b, int(e->position().x()), int(e->position().y()));
    setCursor(Qt::CrossCursor);
    const bool area = areaPress_;
    areaPress_ = false;
    update();
    Q_EMIT gesture(true, area);
}

} // namespace ns
