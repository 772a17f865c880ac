#pragma once
// The wireframe pass: draws a whole LodModel on a canvas in one traversal and collects what an area
// search or a vertex pick asked for. On a NullCanvas it only picks. The LOD editing window draws one
// model with its frame and overlays; pictures of several placed models (the objective picture) frame
// the picture themselves and draw each model from its own start transform.
#include "database/HdrFile.h"
#include "drawing/Canvas.h"
#include "drawing/DrawOptions.h"
#include "drawing/Pens.h"
#include "drawing/Transform.h"
#include "lodmodel/LodModel.h"
#include "platform/Ui.h"

#include <span>
#include <string>
#include <vector>

namespace ns {

constexpr int kMaxAreaHits = 10;
constexpr const char* kInvalidNodeText = "Invalid node type reached.";
constexpr const char* kInvalidNodeTitle = "LOD Error!";

// What a pass draws besides the options: the model, the header's colours and the slot positions of
// the model's parent record ("Slot - HDR").
struct LodScene {
    const LodModel* model = nullptr;
    std::span<const ColorEntry> colours;
    std::vector<Vec3> hdrSlots;
};

// The scene of a model with the colour table of a header and the slots of its parent record (or none).
LodScene lodScene(const LodModel& model, const HdrFile* hdr, int parent = -1);

struct DrawResult {
    bool ran = false;          // false when there was no model or a pass was already running
    std::string error;         // set when the pass was abandoned at a node of no known kind
    std::vector<int> hits;     // area search: nodes inside the rectangle in traversal order, at most 10
    bool vertexMarked = false; // vertex pick: options' mark fields name the vertex found
};

// The LOD editing window's full redraw: background, zoom scale, the model, then the overlays.
DrawResult DrawLod(Canvas& canvas, DrawingArea& area, const LodScene& scene, DrawOptions& options);

// One model of a picture the caller has framed (background filled, zoomScale and markerSize set): the
// traversal alone, through the view's spin. Every point of the model (slots included) goes through
// `start` first, where the model stands in the picture, in the DOF's own frame of "DOF Mode" too.
// No overlays.
DrawResult DrawLodModel(Canvas& canvas, DrawingArea& area, const LodScene& scene, DrawOptions& options,
                        const Transform3x4& start);

// The "Markers" overlay alone (with the measurement lines when options.measure is on), through the
// view's spin; for a picture drawn with DrawLodModel.
void DrawMarkers(Canvas& canvas, DrawingArea& area, const DrawOptions& options);

// Shows a pass's error once until the model changes, so that repeated paints do not repeat it.
class DrawErrorLatch {
  public:
    void report(const DrawResult& result, Ui& ui);
    void modelChanged() { shown_ = false; }

  private:
    bool shown_ = false;
};

} // namespace ns
