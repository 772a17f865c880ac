/*
 * Records drawing calls for tests. The setters only store the current pen, brush and text colour,
 * and each drawing call appends a DrawCall holding the colours in force at that moment. moveTo
 * records nothing and only sets the point the next lineTo starts from. The query methods filter
 * the recorded list in order.
 */
#include "support/RecordingCanvas.h"

namespace ns::test {

// Stored only; recorded coordinates are never mapped.
void RecordingCanvas::setMapping(int x, int y, double s) {
    originX = x;
    originY = y;
    scale = s;
}

void RecordingCanvas::setPen(Rgb colour, int width) {
    pen_ = colour;
    width_ = width;
}

void RecordingCanvas::setBrush(Rgb colour) {
    brush_ = colour;
}

void RecordingCanvas::setTextColor(Rgb colour) {
    text_ = colour;
}

void RecordingCanvas::moveTo(int x, int y) {
    current_ = {x, y};
}

void RecordingCanvas::lineTo(int x, int y) {
    calls.push_back({DrawCall::Kind::Line, pen_, width_, brush_, {current_, {x, y}}, 0, {}, {}});
    // Moves the current point, so consecutive lineTo calls draw a connected path.
    current_ = {x, y};
}

void RecordingCanvas::circle(int cx, int cy, int radius) {
    calls.push_back({DrawCall::Kind::Circle, pen_, width_, brush_, {{cx, cy}}, radius, {}, {}});
}

void RecordingCanvas::polygon(const std::vector<Point>& points) {
    calls.push_back({DrawCall::Kind::Polygon, pen_, width_, brush_, points, 0, {}, {}});
}

void RecordingCanvas::fillRect(int left, int top, int right, int bottom, Rgb colour) {
    // The fill colour is recorded as both pen and brush, with width 0, and the pen in force is
    // ignored.
    calls.push_back({DrawCall::Kind::FillRect, colour, 0, colour, {{left, top}, {right, bottom}}, 0, {}, {}});
}

void RecordingCanvas::text(int x, int y, const std::string& text, TextAlign align) {
    // The text colour goes in the pen slot.
    calls.push_back({DrawCall::Kind::Text, text_, 0, brush_, {{x, y}}, 0, text, align});
}

// Only the target rectangle is recorded, as its two corners; the picture is not.
void RecordingCanvas::stretchPicture(const Picture&, int left, int top, int width, int height) {
    calls.push_back(
        {DrawCall::Kind::Picture, pen_, 0, brush_, {{left, top}, {left + width, top + height}}, 0, {}, {}});
}

void RecordingCanvas::invertLine(int x0, int y0, int x1, int y1) {
    // Always records width 1, whatever pen width is set.
    calls.push_back({DrawCall::Kind::InvertLine, pen_, 1, brush_, {{x0, y0}, {x1, y1}}, 0, {}, {}});
}

std::vector<DrawCall> RecordingCanvas::ofKind(DrawCall::Kind kind) const {
    std::vector<DrawCall> out;
    for (const DrawCall& c : calls)
        if (c.kind == kind) out.push_back(c);
    return out;
}

std::vector<DrawCall> RecordingCanvas::linesIn(Rgb colour) const {
    std::vector<DrawCall> out;
    for (const DrawCall& c : calls)
        if (c.kind == DrawCall::Kind::Line && c.pen == colour) out.push_back(c);
    return out;
}

std::vector<DrawCall> RecordingCanvas::circlesIn(Rgb colour) const {
    std::vector<DrawCall> out;
    for (const DrawCall& c : calls)
        if (c.kind == DrawCall::Kind::Circle && c.pen == colour) out.push_back(c);
    return out;
}

// A line matches in either direction: (a, b) and (b, a) both count.
bool RecordingCanvas::hasLine(Point a, Point b) const {
    for (const DrawCall& c : calls)
        if (c.kind == DrawCall::Kind::Line &&
            ((c.points[0] == a && c.points[1] == b) || (c.points[0] == b && c.points[1] == a)))
            return true;
    return false;
}

} // namespace ns::test
