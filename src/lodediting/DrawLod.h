#pragma once
// The wireframe pass of the LOD editing window: draws a whole LodModel on a canvas in one traversal
// and collects what an area search or a vertex pick asked for. On a NullCanvas it only picks.
#include "database/HdrFile.h"
#include "drawing/Canvas.h"
#include "drawing/DrawOptions.h"
#include "drawing/Pens.h"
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

DrawResult DrawLod(Canvas& canvas, DrawingArea& area, const LodScene& scene, DrawOptions& options);

// Shows a pass's error once until the model changes, so that repeated paints do not repeat it.
class DrawErrorLatch {
  public:
    void report(const DrawResult& result, Ui& ui);
    void modelChanged() { shown_ = false; }

  private:
    bool shown_ = false;
};

} // namespace ns
