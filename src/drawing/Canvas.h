#pragma once
// The surface every view of the editor draws on: the wireframe pass, the objective picture and the
// previews. Coordinates are logical units; the mapping to device pixels is set once per area, with y
// growing downwards. The editor paints with QPainter, tests record the calls, and picking runs on a
// canvas that paints nothing.
#include <cstdint>
#include <string>
#include <vector>

namespace ns {

struct Rgb {
    uint8_t r = 0, g = 0, b = 0;
    bool operator==(const Rgb&) const = default;
};

struct Point {
    int x = 0, y = 0;
    bool operator==(const Point&) const = default;
};

enum class TextAlign { BaselineLeft, Centre };

// A picture to stretch over a rectangle: rows of 0xffRRGGBB, top row first.
struct Picture {
    int width = 0, height = 0;
    std::vector<uint32_t> pixels;
};

class Canvas {
  public:
    virtual ~Canvas() = default;
    // device = origin + logical × scale.
    virtual void setMapping(int originX, int originY, double scale) = 0;
    virtual void setPen(Rgb colour, int width) = 0;
    virtual void setBrush(Rgb colour) = 0;
    // Text is always drawn on a transparent background.
    virtual void setTextColor(Rgb colour) = 0;
    virtual void moveTo(int x, int y) = 0;
    // A line with the pen from the current position; the position moves to the end.
    virtual void lineTo(int x, int y) = 0;
    // A full circle outlined with the pen, not filled; the current position stays.
    virtual void circle(int cx, int cy, int radius) = 0;
    // Filled with the brush by the winding rule and outlined with the pen.
    virtual void polygon(const std::vector<Point>& points) = 0;
    // Right and bottom are exclusive; no outline.
    virtual void fillRect(int left, int top, int right, int bottom, Rgb colour) = 0;
    virtual void text(int x, int y, const std::string& text, TextAlign align) = 0;
    virtual void stretchPicture(const Picture& picture, int left, int top, int width, int height) = 0;
    // Rubber lines: drawing the same line twice restores what was under it.
    virtual void invertLine(int x0, int y0, int x1, int y1) = 0;
};

// Paints nothing: lets a drawing pass collect its hits without a paint event.
class NullCanvas : public Canvas {
  public:
    void setMapping(int, int, double) override {}
    void setPen(Rgb, int) override {}
    void setBrush(Rgb) override {}
    void setTextColor(Rgb) override {}
    void moveTo(int, int) override {}
    void lineTo(int, int) override {}
    void circle(int, int, int) override {}
    void polygon(const std::vector<Point>&) override {}
    void fillRect(int, int, int, int, Rgb) override {}
    void text(int, int, const std::string&, TextAlign) override {}
    void stretchPicture(const Picture&, int, int, int, int) override {}
    void invertLine(int, int, int, int) override {}
};

} // namespace ns
