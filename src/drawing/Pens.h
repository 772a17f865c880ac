#pragma once
// The shared pens and brushes of the drawing areas, the colour pens of the header's colour table
// (made on first use and kept by colour index), and the drawing area that ties a canvas to its view.
#include "database/HdrFile.h"
#include "drawing/Canvas.h"
#include "drawing/ViewState.h"

#include <span>
#include <unordered_map>

namespace ns {

enum class StockPen { Black, Red, Blue, Green, Magenta, Triad, White, Grey150, Grey120, Cyan };
enum class StockBrush { Background, Polygon, White, Sand };

Rgb penColour(StockPen pen);
int penWidth(StockPen pen);
Rgb brushColour(StockBrush brush, Rgb background);

constexpr Rgb kBlack{0, 0, 0};
constexpr Rgb kRed{255, 0, 0};
constexpr Rgb kBlue{0, 0, 255};
constexpr Rgb kGreen{0, 255, 0};
constexpr Rgb kMagenta{255, 0, 255};
constexpr Rgb kCyan{0, 255, 255};
constexpr Rgb kWhite{255, 255, 255};
constexpr Rgb kPolygonGrey{100, 100, 100};

// A colour of the header's table as the drawing shows it: each component × 255, truncated (and kept
// inside 0..255 for values a damaged header may hold).
Rgb rgbOf(const ColorEntry& colour);

class PenCache {
  public:
    // Selects the pen and brush of colour `index`; ignored (false) for an index outside the table or
    // the colour already selected.
    bool SelectColor(Canvas& canvas, std::span<const ColorEntry> colours, int index);
    // A shared pen or brush; the colour selection is forgotten, so that the next SelectColor applies.
    void selectPen(Canvas& canvas, StockPen pen);
    void selectBrush(Canvas& canvas, StockBrush brush, Rgb background);
    void clear();
    std::size_t size() const { return cache_.size(); }
    int selected() const { return selected_; }

  private:
    std::unordered_map<int, Rgb> cache_;
    int selected_ = -1;
};

// One drawing area: its view, viewing matrix, colour pens and background, and the flag that keeps a
// pass from starting inside another.
struct DrawingArea {
    ViewState view;
    ViewMatrix matrix;
    PenCache pens;
    Rgb background{240, 240, 240};
    bool passRunning = false;
};

// Records the area (in the coordinates mouse positions arrive in), resets spin, pan and zoom, puts the
// logical origin at the centre, sets black text, fills the area with the background and empties the
// colour pen cache.
void SetupView(DrawingArea& area, Canvas& canvas, IntRect rect);

// A full circle counter-clockwise from angle 0; the pen is left at (cx + r, cy).
void DrawCircle(Canvas& canvas, int cx, int cy, int radius);

// TransformPoint, ToScreen, then move or draw to the truncated point. The three values become the
// screen x, screen y and transformed z.
void MoveToPoint(Canvas& canvas, const ViewState& view, const ViewMatrix& matrix, float& x, float& y,
                 float& z);
void LineToPoint(Canvas& canvas, const ViewState& view, const ViewMatrix& matrix, float& x, float& y,
                 float& z);

// Truncation towards zero of a screen coordinate, kept inside int for points far outside the area.
int truncToScreen(float v);
// The truncated logical screen point of a model point, and its device pixel.
Point screenPoint(const ViewState& view, const ViewMatrix& matrix, Vec3 p);

} // namespace ns
