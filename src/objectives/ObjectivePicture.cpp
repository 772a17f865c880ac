/*
 * Draws an objective's top-down picture on a canvas and supplies the scale, placement and hit-test
 * helpers that the view's area search shares. drawObjective refuses when there is no objective or
 * a pass is already running, and otherwise hands the work to an ObjectivePass. The pass rebuilds
 * the area matrix and zoom scale, clears the area to white, then draws tiles, features, point
 * headers and the markers overlay, each layer over the one before. PCX tiles are converted to
 * 32-bit pictures once by pictureOf and tileImagesOf, so a redraw only stretches them. showsInside
 * depends on the matrix and view left by the last pass.
 */
#include "objectives/ObjectivePicture.h"

#include "objectives/ObjectiveRecords.h"
#include "platform/TextFormat.h"

#include <cmath>

namespace ns {

// An image with a non-positive size or too few pixels gives an empty picture (width 0), which the
// tile drawing skips. Each pixel byte is a palette index whose colour is the three bytes starting
// at index × 3, packed with opaque alpha; index 2 reads palette bytes 6, 7 and 8 as red, green and
// blue.
Picture pictureOf(const PcxImage& image) {
    Picture p;
    if (image.width <= 0 || image.height <= 0 ||
        image.pixels.size() < std::size_t(image.width) * std::size_t(image.height))
        return p;
    p.width = image.width;
    p.height = image.height;
    p.pixels.resize(std::size_t(image.width) * std::size_t(image.height));
    for (std::size_t i = 0; i < p.pixels.size(); ++i) {
        std::size_t k = std::size_t(image.pixels[i]) * 3;
        p.pixels[i] = 0xff000000u | uint32_t(image.palette[k]) << 16 | uint32_t(image.palette[k + 1]) << 8 |
                      uint32_t(image.palette[k + 2]);
    }
    return p;
}

// A square whose picture is absent stays a default Picture of width 0, which means no tile when
// drawn.
TileImages tileImagesOf(const TilePictures& pictures) {
    TileImages images;
    for (int row = 0; row < 5; ++row)
        for (int column = 0; column < 5; ++column)
            if (const auto& p = pictures.at(row, column)) images.at(row, column) = pictureOf(*p);
    return images;
}

bool showsInside(const DrawingArea& area, float x, float y, const IntRect& rect) {
    // Y is negated as the drawing pass negates it, so the test lands on the same pixel the point
    // was drawn at.
    const Point s = screenPoint(area.view, area.matrix, {x, -y, 0});
    const Point d = deviceOf(area.view, s.x, s.y);
    return d.x >= rect.left && d.x <= rect.right && d.y >= rect.top && d.y <= rect.bottom;
}

// Example: features at (30, −50) and (10, 20) give 50. A zero or infinite maximum falls back to
// kFallbackExtent.
float objectiveExtent(const ObjectiveState& s) {
    float m = 0;
    for (const FeatureEntry& f : s.features)
        m = std::max({m, std::fabs(f.fed.x), std::fabs(f.fed.y)});
    return std::isfinite(m) && m > 0 ? m : kFallbackExtent;
}

void objectiveZoomScale(ViewState& view, const ObjectiveState& s) {
    // With a view 1000 pixels wide and an extent of 50, the base scale is 1000 / 125 = 8 pixels
    // per unit, so ±50 spans 800 pixels and leaves a margin on each side, before scaleForZoomLevel
    // applies the zoom level.
    scaleForZoomLevel(view, float(view.viewWidth) / (2.5f * objectiveExtent(s)));
}

Transform3x4 featurePlacement(const FedRecord& fed) {
    // A heading of 90 gives no turn; a heading of 0 turns the model by −90 degrees.
    const int turn = int(fed.heading) - 90;
    return rotationAbout(float(turn), 0, 0, {}, {fed.x, -fed.y, fed.z});
}

StockPen listTypePen(int listType) {
    switch (listType) {
    case 1:
        return StockPen::Cyan;
    case 4:
        return StockPen::Blue;
    case 5:
        return StockPen::Green;
    case 6:
        return StockPen::Magenta;
    case 8:
        return StockPen::Triad; // magenta, 2 px
    default:
        // The other types would keep whatever pen was last selected; black keeps them readable.
        return StockPen::Black;
    }
}

namespace {

constexpr int kPointMarkerHalf = 2; // markers are 4 pixels across

// One drawing pass over a scene. view_ is a reference to area.view, so the zoom scale set here
// stays in the area for later hit tests. Only the first model error is kept in result_.
class ObjectivePass {
  public:
    ObjectivePass(Canvas& canvas, DrawingArea& area, const ObjectiveScene& scene,
                  ObjectivePictureResult& result)
        : c_(canvas), area_(area), view_(area.view), scene_(scene), s_(*scene.objective), result_(result) {}

    void run() {
        // The matrix is rebuilt from the view's spin angles on every pass, and areaSearch rebuilds
        // it the same way so that hits match the picture.
        area_.matrix.ResetMatrix();
        area_.matrix.Rotate(view_.Xs, view_.Ys, view_.Zs);
        // The scale is recomputed on each draw, so it follows features as they are added or moved.
        objectiveZoomScale(view_, s_);
        c_.setTextColor(kBlack);
        // The fill spans minus to plus width and height, so it covers the area wherever its origin
        // lies.
        c_.fillRect(-view_.viewWidth, -view_.viewHeight, view_.viewWidth, view_.viewHeight, kWhite);
        // Tiles are drawn as axis-aligned rectangles, so they appear only when every spin angle is
        // zero.
        if (scene_.display.tiles && view_.Xs == 0 && view_.Ys == 0 && view_.Zs == 0) tiles();
        if (scene_.display.features) features();
        if (scene_.display.headers) headers();
        DrawOptions markers;
        markers.markers = scene_.display.markers;
        // The markers overlay is drawn last, on top of every other layer.
        DrawMarkers(c_, area_, markers);
        // The pass leaves a black pen and a white brush selected for whatever draws next.
        area_.pens.selectPen(c_, StockPen::Black);
        area_.pens.selectBrush(c_, StockBrush::White, area_.background);
    }

  private:
    Point screen(Vec3 p) const { return screenPoint(view_, area_.matrix, p); }

    void tiles() {
        area_.pens.selectPen(c_, StockPen::Black);
        for (int row = 0; row < 5; ++row)
            for (int column = 0; column < 5; ++column) {
                TileBounds b = tileBounds(row, column);
                // Both corners are projected and then ordered with min and max, because the
                // negated Y and the view can swap which corner ends up top-left.
                Point a = screen({b.first0, b.second0, 0}), z = screen({b.first1, b.second1, 0});
                int left = std::min(a.x, z.x), top = std::min(a.y, z.y);
                int right = std::max(a.x, z.x), bottom = std::max(a.y, z.y);
                if (scene_.tiles) {
                    const Picture& p = scene_.tiles->at(row, column);
                    // Only a loaded tile (width above 0) is stretched into the square, but the
                    // outline below is drawn either way.
                    if (p.width > 0) c_.stretchPicture(p, left, top, right - left, bottom - top);
                }
                c_.moveTo(left, top);
                c_.lineTo(right, top);
                c_.lineTo(right, bottom);
                c_.lineTo(left, bottom);
                c_.lineTo(left, top);
            }
    }

    void features() {
        DrawOptions options;
        options.fill = scene_.display.fill;
        for (std::size_t k = 0; k < s_.features.size(); ++k) {
            const FeatureEntry& f = s_.features[k];
            // Switched-off features are skipped, and under isolate every feature except the
            // selected one is skipped as well.
            if (!f.on || (scene_.display.isolate && int(k) != scene_.feature)) continue;
            if (f.model && !f.model->empty()) {
                LodScene lod;
                lod.model = f.model.get();
                lod.colours = scene_.colours;
                DrawResult r = DrawLodModel(c_, area_, lod, options, featurePlacement(f.fed));
                // Only the first model error is recorded; later failures still draw what they can.
                if (!r.error.empty() && result_.error.empty()) result_.error = r.error;
            }
            // The label anchor is the feature's position with Y negated, the same mapping used for
            // its placement.
            Point at = screen({f.fed.x, -f.fed.y, f.fed.z});
            if (scene_.display.featureLabels) {
                c_.setTextColor(kBlack);
                c_.text(at.x, at.y, f.name(), TextAlign::BaselineLeft);
            }
        }
    }

    void headers() {
        for (std::size_t h = 0; h < s_.headers.size(); ++h) {
            const PointHeader& header = s_.headers[h];
            const int type = header.phd.listType;
            // List types outside 1..17 and headers without points draw nothing.
            if (type < 1 || type > 17 || header.points.empty()) continue;
            if (scene_.display.isolate && int(h) != scene_.header) continue;
            const StockPen pen = listTypePen(type);
            std::vector<Point> at;
            for (const PdRecord& p : header.points)
                at.push_back(screen({p.x, -p.y, 0}));
            area_.pens.selectPen(c_, pen);
            // Only types 1, 8 and 16 join their points with a line, in stored order.
            if (type == 1 || type == 8 || type == 16) {
                c_.moveTo(at.front().x, at.front().y);
                for (std::size_t i = 1; i < at.size(); ++i)
                    c_.lineTo(at[i].x, at[i].y);
            }
            for (std::size_t i = 0; i < at.size(); ++i) {
                // The selected point of the selected header is drawn with a red pen.
                const bool selected = int(h) == scene_.header && int(i) == scene_.point;
                const PdRecord& p = header.points[i];
                // Type 8 draws only its line and no point markers.
                if (type != 8) {
                    area_.pens.selectPen(c_, selected ? StockPen::Red : pen);
                    // Point types 1 and 2 get squares; all other types get circles of the same
                    // half-size.
                    marker(at[i], p.type == 1 || p.type == 2);
                }
                // Under isolate every point is labelled; otherwise only the selected one is. The
                // low byte of the type names it, so point 3 with type 0x0102 reads "3-2)TakeOff
                // Pt".
                if (scene_.display.pointLabels && (scene_.display.isolate || selected)) {
                    c_.setTextColor(kBlack);
                    c_.text(at[i].x, at[i].y,
                            formatText("%d-%s", int(i), pointTypeName(p.type & 0xff).c_str()),
                            TextAlign::BaselineLeft);
                }
            }
        }
    }

    void marker(Point p, bool square) {
        const int r = kPointMarkerHalf;
        if (square) {
            c_.moveTo(p.x - r, p.y - r);
            c_.lineTo(p.x + r, p.y - r);
            c_.lineTo(p.x + r, p.y + r);
            c_.lineTo(p.x - r, p.y + r);
            c_.lineTo(p.x - r, p.y - r);
        } else {
            DrawCircle(c_, p.x, p.y, r);
        }
    }

    Canvas& c_;
    DrawingArea& area_;
    ViewState& view_;
    const ObjectiveScene& scene_;
    const ObjectiveState& s_;
    ObjectivePictureResult& result_;
};

} // namespace

// A missing objective or a pass already running on the area returns ran = false and draws nothing.
ObjectivePictureResult drawObjective(Canvas& canvas, DrawingArea& area, const ObjectiveScene& scene) {
    ObjectivePictureResult result;
    if (!scene.objective || area.passRunning) return result;
    result.ran = true;
    ObjectivePass(canvas, area, scene, result).run();
    return result;
}

} // namespace ns
