#pragma once
// A Canvas that paints with QPainter on a QImage: no antialiasing, winding fill, pens and brushes made
// once per colour. The command line renders with it; the editor's drawing areas paint their picture
// with it and show the image.
#include "drawing/Canvas.h"

#include <QBrush>
#include <QColor>
#include <QHash>
#include <QImage>
#include <QPainter>
#include <QPen>
#include <QPoint>

namespace ns {

class ImageCanvas : public Canvas {
  public:
    // The image must stay alive and unresized while the canvas exists; Format_RGB32 keeps rubber lines
    // exact.
    explicit ImageCanvas(QImage& image);
    ~ImageCanvas() override;
    ImageCanvas(const ImageCanvas&) = delete;
    ImageCanvas& operator=(const ImageCanvas&) = delete;

    void setMapping(int originX, int originY, double scale) override;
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

    // Ends painting (the destructor does too).
    void finish();
    std::size_t cachedPens() const { return std::size_t(pens_.size()); }

  private:
    const QPen& penFor(Rgb colour, int width);
    const QBrush& brushFor(Rgb colour);

    // Lines far outside the image are cut to a range the painter's rasteriser takes.
    bool clipToRange(QPointF& a, QPointF& b) const;

    QPainter painter_;
    int originX_ = 0, originY_ = 0;
    double scale_ = 1.0;
    QPoint current_;
    QPen pen_;
    QColor textColour_{Qt::black};
    QHash<quint32, QPen> pens_;
    QHash<quint32, QBrush> brushes_;
};

} // namespace ns
