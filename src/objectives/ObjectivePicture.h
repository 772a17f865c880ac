#pragma once
// The objective seen from above on a canvas: white ground, the background tiles in the top view, the
// features as their models through the wireframe pass, the point headers as coloured lines and
// markers, the labels and the markers overlay.
#include "database/HdrFile.h"
#include "drawing/Canvas.h"
#include "drawing/DrawLod.h"
#include "drawing/Pens.h"
#include "drawing/Transform.h"
#include "objectives/Pcx.h"
#include "objectives/TileLayout.h"
#include "objectives/TileSelection.h"
#include "platform/Ui.h"
#include "session/ObjectiveState.h"

#include <array>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace ns {

// The window's display switches, with their start values.
struct ObjectiveDisplay {
    bool features = true;       // "Feature On"/"Feature Off"
    bool headers = true;        // "PHD On"/"PHD Off"
    bool pointLabels = false;   // "PD Lbl On"/"PD Lbl Off"
    bool featureLabels = false; // "Label On"/"Label Off"
    bool tiles = false;         // "Tile On"/"Tile Off"
    bool isolate = false;       // "Isolate On"/"Isolate Off"
    bool fill = false;          // "Fill On"/"Fill Off"
    bool markers = true;        // "Markers"
};

// The tiles of the 25 squares as the canvas shows them, by dialog row and column (an empty picture:
// none); made once when the tiles change, not at every redraw.
struct TileImages {
    std::array<std::array<Picture, 5>, 5> squares;
    Picture& at(int row, int column) { return squares[std::size_t(row)][std::size_t(column)]; }
    const Picture& at(int row, int column) const { return squares[std::size_t(row)][std::size_t(column)]; }
};

// A PCX tile as the canvas shows it.
Picture pictureOf(const PcxImage& image);
TileImages tileImagesOf(const TilePictures& pictures);

struct ObjectiveScene {
    const ObjectiveState* objective = nullptr;
    // The selected feature, header and point (-1: none).
    int feature = -1, header = -1, point = -1;
    ObjectiveDisplay display;
    const TileImages* tiles = nullptr;
    // The header's colour table, for "Fill".
    std::span<const ColorEntry> colours;
};

struct ObjectivePictureResult {
    bool ran = false;  // false while a pass is running on the area
    std::string error; // a feature's model met a node of no known kind
};

// The largest absolute X or Y of the features; 20 ft when that is 0 (every feature at the origin, or
// none) or not a finite number.
float objectiveExtent(const ObjectiveState& s);
// zoomScale = width / (2.5 m), then by the zoom level; markerSize as for a LOD.
void objectiveZoomScale(ViewState& view, const ObjectiveState& s);

// Whether the objective's point (X, Y) shows inside a rectangle of device pixels (bounds inclusive) in
// the picture last drawn: the area search's test.
bool showsInside(const DrawingArea& area, float x, float y, const IntRect& rect);

// Where a feature's model stands: turned about z by the whole degrees of heading − 90, placed at
// (X, −Y, Z).
Transform3x4 featurePlacement(const FedRecord& fed);

// The pen of a list type: 1 cyan, 4 blue, 5 green, 6 magenta, 8 magenta 2 px; the others black.
StockPen listTypePen(int listType);

ObjectivePictureResult drawObjective(Canvas& canvas, DrawingArea& area, const ObjectiveScene& scene);

} // namespace ns
