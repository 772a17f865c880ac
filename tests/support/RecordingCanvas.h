#pragma once
// A Canvas for tests: records every call in order with the pen, brush and text colour in force, so a
// test can check what was drawn, where and in which colour.
#include "drawing/Canvas.h"

#include <string>
#include <vector>

namespace ns::test {

struct DrawCall {
    enum class Kind { Line, Circle, Polygon, FillRect, Text, Picture, InvertLine };
    Kind kind;
    Rgb pen; // pen colour (text colour for Text, fill colour for FillRect)
    int penWidth = 1;
    Rgb brush;                 // Polygon only
    std::vector<Point> points; // Line: from, to; Circle: centre; Polygon: corners; Text: anchor
    int radius = 0;
    std::string text;
    TextAlign align = TextAlign::BaselineLeft;
};

class RecordingCanvas : public Canvas {
  public:
    std::vector<DrawCall> calls;
    int originX = 0, originY = 0;
    double scale = 1.0;

    void setMapping(int x, int y, double s) override;
    void setPen(Rgb colour, int width) override;
    void setBrush(Rgb colour) override;
    void setTextColor(Rgb colour) override;
    void moveTo(int x, int y) override;
    void lineTo(int x, int y) override;
    void circle(int cx, int cy, int radius) override;
    void polygon(const std::vector<Point>& points) override;
    void fillRect(int left, int top, int right, int bottom, Rgb colour) override;
    void text(int x, int y, const std::string& text, TextAlign align) override;
    void stretchPicture(const Picture& picture, int left, int top, int width, int height) override;
    void invertLine(int x0, int y0, int x1, int y1) override;

    std::vector<DrawCall> ofKind(DrawCall::Kind kind) const;
    std::vector<DrawCall> lines() const { return ofKind(DrawCall::Kind::Line); }
    std::vector<DrawCall> circles() const { return ofKind(DrawCall::Kind::Circle); }
    std::vector<DrawCall> polygons() const { return ofKind(DrawCall::Kind::Polygon); }
    std::vector<DrawCall> texts() const { return ofKind(DrawCall::Kind::Text); }
    // Lines drawn with a pen of this colour.
    std::vector<DrawCall> linesIn(Rgb colour) const;
    std::vector<DrawCall> circlesIn(Rgb colour) const;
    // Whether a line joins the two points, in either direction.
    bool hasLine(Point a, Point b) const;
    void clear() { calls.clear(); }

  private:
    Rgb pen_{}, brush_{}, text_{};
    int width_ = 1;
    Point current_{};
};

} // namespace ns::test
