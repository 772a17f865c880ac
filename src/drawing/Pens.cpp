/*
 * Maps the shared pens and brushes to colours and widths, turns header colour entries into RGB,
 * and caches the colour pens a drawing area has used, keyed by colour index. PenCache remembers
 * the selected colour index, so a repeated SelectColor does nothing. Any stock pen or brush
 * selection resets that index to -1, so the next colour applies again. SetupView resets an area's
 * view and empties the cache. The point helpers run a model point through the viewing matrix and
 * ToScreen, then truncate it to a canvas point.
 */
#include "drawing/Pens.h"

#include <cmath>

namespace ns {

Rgb penColour(StockPen pen) {
    switch (pen) {
    case StockPen::Black:
        return kBlack;
    case StockPen::Red:
        return kRed;
    case StockPen::Blue:
        return kBlue;
    case StockPen::Green:
        return kGreen;
    case StockPen::Magenta:
    // Triad shares magenta; only its width of 2 in penWidth sets it apart.
    case StockPen::Triad:
        return kMagenta;
    case StockPen::White:
        return kWhite;
    case StockPen::Grey150:
        return {150, 150, 150};
    case StockPen::Grey120:
        return {120, 120, 120};
    case StockPen::Cyan:
        return kCyan;
    }
    // Reached only for a value outside the enum, since every enumerator returns above.
    return kBlack;
}

int penWidth(StockPen pen) {
    return pen == StockPen::Triad ? 2 : 1;
}

Rgb brushColour(StockBrush brush, Rgb background) {
    switch (brush) {
    case StockBrush::Background:
        return background;
    case StockBrush::Polygon:
        return kPolygonGrey;
    case StockBrush::White:
        return kWhite;
    case StockBrush::Sand:
        return {168, 152, 144};
    }
    return background;
}

// For example, 0.5 scales to 127.5 and truncates to 127; -0.1 gives 0 and 1.2 gives 255.
static uint8_t channel(float v) {
    float scaled = v * 255.0f;
    if (!(scaled > 0.0f)) return 0; // also NaN
    if (scaled >= 255.0f) return 255;
    return static_cast<uint8_t>(scaled);
}

Rgb rgbOf(const ColorEntry& colour) {
    return {channel(colour.red), channel(colour.green), channel(colour.blue)};
}

bool PenCache::SelectColor(Canvas& canvas, std::span<const ColorEntry> colours, int index) {
    // An index equal to the count is past the table too.
    if (index < 0 || std::size_t(index) >= colours.size() || index == selected_) return false;
    auto it = cache_.find(index);
    // The RGB of an index is computed once and kept until clear(), so a table changed under the
    // same indices still draws with the cached colours.
    if (it == cache_.end()) it = cache_.emplace(index, rgbOf(colours[std::size_t(index)])).first;
    // Pen and brush take the same colour, and the pen width is 1.
    canvas.setPen(it->second, 1);
    canvas.setBrush(it->second);
    selected_ = index;
    return true;
}

void PenCache::selectPen(Canvas& canvas, StockPen pen) {
    canvas.setPen(penColour(pen), penWidth(pen));
    selected_ = -1;
}

void PenCache::selectBrush(Canvas& canvas, StockBrush brush, Rgb background) {
    canvas.setBrush(brushColour(brush, background));
    selected_ = -1;
}

void PenCache::clear() {
    cache_.clear();
    selected_ = -1;
}

void SetupView(DrawingArea& area, Canvas& canvas, IntRect rect) {
    ViewState& v = area.view;
    v.viewRect = rect;
    v.viewWidth = rect.width();
    v.viewHeight = rect.height();
    v.Xs = v.Ys = v.Zs = 0;
    v.panX = v.panY = v.panZ = 0;
    setZoomLevel(v, kNeutralZoomLevel);
    // This puts the logical origin at the area's centre with scale 1, so the fill below starts at
    // negative coordinates.
    canvas.setMapping(v.viewWidth / 2, v.viewHeight / 2, 1.0);
    canvas.setTextColor(kBlack);
    canvas.fillRect(-v.viewWidth, -v.viewHeight, v.viewWidth, v.viewHeight, area.background);
    // Each new setup drops the cached colours, so a changed header's colour table is read again.
    area.pens.clear();
}

void DrawCircle(Canvas& canvas, int cx, int cy, int radius) {
    canvas.circle(cx, cy, radius);
    // Leaves the current point on the circle's rightmost point, ready for a following lineTo.
    canvas.moveTo(cx + radius, cy);
}

int truncToScreen(float v) {
    // Far outside any area; kept inside int so the conversion is defined.
    if (!(std::fabs(v) < 1.0e9f)) return v > 0 ? 1000000000 : -1000000000;
    return static_cast<int>(v);
}

static void toScreenPoint(const ViewState& view, const ViewMatrix& matrix, float& x, float& y, float& z) {
    matrix.TransformPoint(x, y, z);
    ToScreen(view, x, y);
}

void MoveToPoint(Canvas& canvas, const ViewState& view, const ViewMatrix& matrix, float& x, float& y,
                 float& z) {
    toScreenPoint(view, matrix, x, y, z);
    canvas.moveTo(truncToScreen(x), truncToScreen(y));
}

void LineToPoint(Canvas& canvas, const ViewState& view, const ViewMatrix& matrix, float& x, float& y,
                 float& z) {
    toScreenPoint(view, matrix, x, y, z);
    canvas.lineTo(truncToScreen(x), truncToScreen(y));
}

Point screenPoint(const ViewState& view, const ViewMatrix& matrix, Vec3 p) {
    // p is a copy, so the transformed values stay local; MoveToPoint and LineToPoint instead hand
    // them back through their references.
    toScreenPoint(view, matrix, p.x, p.y, p.z);
    return {truncToScreen(p.x), truncToScreen(p.y)};
}

} // namespace ns
