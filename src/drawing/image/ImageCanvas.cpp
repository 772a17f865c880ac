/*
 * Paints Canvas calls onto a QImage through one QPainter, which the constructor opens and finish
 * or the destructor ends. Pens and brushes are cached in hashes keyed by packed colour and width.
 * setMapping installs a scale-and-offset transform, and clipToRange inverts that transform to keep
 * line ends within ±32000 device units. lineTo draws from the point left by moveTo or by the
 * previous lineTo. Text swaps the text colour in as the pen and restores the current pen
 * afterwards.
 */
#include "drawing/image/ImageCanvas.h"

#include <QFont>
#include <QFontMetrics>
#include <QPolygon>
#include <QString>
#include <QTransform>
#include <algorithm>

namespace ns {

namespace {
// The colour goes in the low 24 bits and the low byte of width in the top 8; brushes use width 0.
quint32 key(Rgb c, int width = 0) {
    return quint32(c.r) << 16 | quint32(c.g) << 8 | quint32(c.b) | quint32(width & 0xff) << 24;
}
QColor qcolour(Rgb c) {
    return QColor(c.r, c.g, c.b);
}
} // namespace

ImageCanvas::ImageCanvas(QImage& image) : painter_(&image) {
    painter_.setRenderHint(QPainter::Antialiasing, false);
    painter_.setRenderHint(QPainter::TextAntialiasing, false);
    QFont font = painter_.font();
    font.setStyleStrategy(QFont::NoAntialias);
    painter_.setFont(font);
    painter_.setBackgroundMode(Qt::TransparentMode);
    // The starting pen is a default Rgb at width 1, cached like any other.
    pen_ = penFor(Rgb{}, 1);
    painter_.setPen(pen_);
    painter_.setBrush(Qt::NoBrush);
}

ImageCanvas::~ImageCanvas() {
    finish();
}

void ImageCanvas::finish() {
    // The isActive check makes finish repeatable, so an explicit finish followed by the destructor
    // ends the painter only once.
    if (painter_.isActive()) painter_.end();
}

const QPen& ImageCanvas::penFor(Rgb colour, int width) {
    auto it = pens_.find(key(colour, width));
    if (it == pens_.end()) {
        QPen pen(qcolour(colour));
        // A width of 0 or less becomes 1. Cosmetic pens keep their pixel width whatever scale the
        // mapping has.
        pen.setWidth(std::max(1, width));
        pen.setCosmetic(true);
        pen.setCapStyle(Qt::FlatCap);
        pen.setJoinStyle(Qt::MiterJoin);
        it = pens_.insert(key(colour, width), pen);
    }
    return *it;
}

const QBrush& ImageCanvas::brushFor(Rgb colour) {
    auto it = brushes_.find(key(colour));
    if (it == brushes_.end()) it = brushes_.insert(key(colour), QBrush(qcolour(colour)));
    return *it;
}

void ImageCanvas::setMapping(int originX, int originY, double scale) {
    originX_ = originX;
    originY_ = originY;
    // scale_ only feeds clipToRange's divisions, where a non-positive scale is stored as 1.
    scale_ = scale > 0 ? scale : 1.0;
    painter_.setTransform(QTransform(scale, 0, 0, scale, originX, originY));
}

void ImageCanvas::setPen(Rgb colour, int width) {
    pen_ = penFor(colour, width);
    painter_.setPen(pen_);
}

void ImageCanvas::setBrush(Rgb colour) {
    painter_.setBrush(brushFor(colour));
}

void ImageCanvas::setTextColor(Rgb colour) {
    textColour_ = qcolour(colour);
}

void ImageCanvas::moveTo(int x, int y) {
    current_ = QPoint(x, y);
}

bool ImageCanvas::clipToRange(QPointF& a, QPointF& b) const {
    constexpr double kDeviceLimit = 32000.0;
    // The device limits are mapped back to logical units: origin 400 and scale 2 give x from
    // (−32000 − 400) / 2 = −16200 to (32000 − 400) / 2 = 15800.
    const double lo[2] = {(-kDeviceLimit - originX_) / scale_, (-kDeviceLimit - originY_) / scale_};
    const double hi[2] = {(kDeviceLimit - originX_) / scale_, (kDeviceLimit - originY_) / scale_};
    auto inside = [&](const QPointF& p) {
        return p.x() >= lo[0] && p.x() <= hi[0] && p.y() >= lo[1] && p.y() <= hi[1];
    };
    // When both ends are in range, nothing is clipped.
    if (inside(a) && inside(b)) return true;
    // Liang-Barsky.
    double t0 = 0, t1 = 1;
    const double d[2] = {b.x() - a.x(), b.y() - a.y()};
    const double p0[2] = {a.x(), a.y()};
    for (int axis = 0; axis < 2; ++axis) {
        const double p[2] = {-d[axis], d[axis]};
        const double q[2] = {p0[axis] - lo[axis], hi[axis] - p0[axis]};
        for (int k = 0; k < 2; ++k) {
            // A zero p means the segment runs parallel to that bound: if it lies outside the bound
            // (q < 0), the segment is rejected; otherwise the bound does not limit t.
            if (p[k] == 0) {
                if (q[k] < 0) return false;
                continue;
            }
            double t = q[k] / p[k];
            // A negative p enters the range and raises t0, and a positive p leaves it and lowers
            // t1. Example: a.x = −20000, b.x = 0 and lo = −16200 give t = 3800 / 20000 = 0.19,
            // which moves a.x to −16200.
            if (p[k] < 0)
                t0 = std::max(t0, t);
            else
                t1 = std::min(t1, t);
        }
    }
    if (t0 > t1) return false;
    QPointF from = a;
    // Both new ends are measured from the original a held in from, because a is overwritten first.
    a = QPointF(from.x() + t0 * d[0], from.y() + t0 * d[1]);
    b = QPointF(from.x() + t1 * d[0], from.y() + t1 * d[1]);
    return true;
}

void ImageCanvas::lineTo(int x, int y) {
    QPoint to(x, y);
    QPointF a(current_), b(to);
    if (clipToRange(a, b)) painter_.drawLine(a.toPoint(), b.toPoint());
    // The current point advances to the unclipped target, so the next segment starts where the
    // caller expects.
    current_ = to;
}

void ImageCanvas::circle(int cx, int cy, int radius) {
    // Circles are always outlines; the caller's brush is put back afterwards.
    QBrush brush = painter_.brush();
    painter_.setBrush(Qt::NoBrush);
    painter_.drawEllipse(QPoint(cx, cy), radius, radius);
    painter_.setBrush(brush);
}

void ImageCanvas::polygon(const std::vector<Point>& points) {
    if (points.empty()) return;
    QPolygon poly;
    poly.reserve(qsizetype(points.size()));
    for (const Point& p : points)
        poly << QPoint(p.x, p.y);
    painter_.drawPolygon(poly, Qt::WindingFill);
}

void ImageCanvas::fillRect(int left, int top, int right, int bottom, Rgb colour) {
    // QRect built from corners includes both of them, so subtracting 1 keeps right and bottom
    // exclusive: (0, 0, 10, 10) fills 10 × 10 pixels.
    painter_.fillRect(QRect(QPoint(left, top), QPoint(right - 1, bottom - 1)), qcolour(colour));
}

void ImageCanvas::text(int x, int y, const std::string& text, TextAlign align) {
    QString s = QString::fromStdString(text);
    painter_.setPen(textColour_);
    if (align == TextAlign::Centre) {
        QFontMetrics metrics(painter_.font());
        // Centring moves x left by half the advance width and y down by half of (ascent −
        // descent), using integer division: ascent 12 and descent 3 give +4.
        x -= metrics.horizontalAdvance(s) / 2;
        y += (metrics.ascent() - metrics.descent()) / 2;
    }
    painter_.drawText(QPoint(x, y), s);
    painter_.setPen(pen_);
}

void ImageCanvas::stretchPicture(const Picture& picture, int left, int top, int width, int height) {
    // Empty pictures, and pixel buffers with fewer than width·height entries, draw nothing.
    if (picture.width <= 0 || picture.height <= 0 ||
        picture.pixels.size() < std::size_t(picture.width) * std::size_t(picture.height))
        return;
    // This QImage constructor uses the buffer in place with rows of width·4 bytes, so picture must
    // outlive the draw call.
    QImage image(reinterpret_cast<const uchar*>(picture.pixels.data()), picture.width, picture.height,
                 picture.width * 4, QImage::Format_RGB32);
    painter_.drawImage(QRect(left, top, width, height), image);
}

void ImageCanvas::invertLine(int x0, int y0, int x1, int y1) {
    painter_.save();
    // XOR with white flips every colour bit, so drawing the same line again restores the pixels;
    // save and restore bring back the pen and the composition mode.
    painter_.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
    QPen pen(Qt::white);
    pen.setCosmetic(true);
    painter_.setPen(pen);
    painter_.drawLine(QPoint(x0, y0), QPoint(x1, y1));
    painter_.restore();
}

} // namespace ns
