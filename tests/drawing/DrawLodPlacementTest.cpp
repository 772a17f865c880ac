// The pass drawing a model from a start transform into a picture framed by its caller, and the
// markers overlay on its own: what the objective picture builds on.
#include "drawing/DrawLod.h"

#include "lodmodel/LodBuilder.h"
#include "support/RecordingCanvas.h"

#include <gtest/gtest.h>

namespace ns {
namespace {

using test::DrawCall;
using test::RecordingCanvas;

// A line from the origin to (2, 0, 0), a slot at (1, 0, 0) and, under DOF 4 (translated by (0, 3, 0)),
// a line from (0, 0, 0) to (1, 0, 0).
LodModel placedModel() {
    LodModel m = newLodModel({{0, 0, 0}, {2, 0, 0}});
    addChild(m, 0, makePrimitiveNode(NodeKind::PT, makePrimitive(1, {0, 1})));
    addChild(m, 0, makeSlot(7, {1, 0, 0}));
    int dof = addChild(m, 0, makeDof(4, {{0, 0, 0}, {1, 0, 0}}, {}, {0, 3, 0}));
    addChild(m, dof, makePrimitiveNode(NodeKind::PT, makePrimitive(1, {0, 1})));
    finishModel(m);
    return m;
}

// 200 × 200 pixels, 5 pixels per foot, as the caller of DrawLodModel sets it.
struct Picture {
    Picture() {
        SetupView(area, canvas, {0, 0, 200, 200});
        area.view.zoomScale = 5.0f;
        area.view.markerSize = 1;
        opt.showSlots = true;
        canvas.clear();
    }
    DrawResult draw(const Transform3x4& start) {
        canvas.clear();
        LodScene scene;
        scene.model = &model;
        return DrawLodModel(canvas, area, scene, opt, start);
    }
    LodModel model = placedModel();
    DrawingArea area;
    DrawOptions opt;
    RecordingCanvas canvas;
};

Transform3x4 moved(Vec3 t) {
    Transform3x4 x;
    x.t = t;
    return x;
}

struct PlacementCase {
    const char* name;
    Transform3x4 start;
    bool dofMode;
    Point lineFrom, lineTo; // the root's line
    Point slot;             // centre of the slot's cross
    Point dofFrom, dofTo;   // the DOF's line
};

const PlacementCase kPlacements[] = {
    {"identity", {}, false, {0, 0}, {10, 0}, {5, 0}, {0, 15}, {5, 15}},
    {"moved by (4, -2, 0)", moved({4, -2, 0}), false, {20, -10}, {30, -10}, {25, -10}, {20, 5}, {25, 5}},
    // Rz(90°) sends x to y: (2, 0) → (0, 2); then (4.1, 0.1, 0) is added (tenths keep the truncated
    // pixels clear of the rounding of the turn).
    {"turned a quarter about z, then moved",
     rotationAbout(90, 0, 0, {}, {4.1f, 0.1f, 0}),
     false,
     {20, 0},
     {20, 10},
     {20, 5},
     {5, 0},
     {5, 5}},
    // In the DOF's own frame the DOF translation is left out, the placement is not.
    {"DOF Mode keeps the placement",
     moved({4, -2, 0}),
     true,
     {20, -10},
     {30, -10},
     {25, -10},
     {20, -10},
     {25, -10}},
};

class DrawLodPlacement : public testing::TestWithParam<PlacementCase> {};

TEST_P(DrawLodPlacement, EveryPointGoesThroughTheStart) {
    const PlacementCase& c = GetParam();
    Picture p;
    p.opt.dofMode = c.dofMode;
    DrawResult r = p.draw(c.start);
    ASSERT_TRUE(r.ran);
    EXPECT_TRUE(r.error.empty());
    if (!c.dofMode) {
        EXPECT_TRUE(p.canvas.hasLine(c.lineFrom, c.lineTo));
    }
    EXPECT_TRUE(p.canvas.hasLine(c.dofFrom, c.dofTo));
    // The slot's cross: a blue diagonal through its centre.
    EXPECT_TRUE(p.canvas.hasLine({c.slot.x - 3, c.slot.y - 3}, {c.slot.x + 3, c.slot.y + 3}));
    // A framed picture: no background fill, no overlay, the caller's scale kept.
    EXPECT_TRUE(p.canvas.ofKind(DrawCall::Kind::FillRect).empty());
    EXPECT_TRUE(p.canvas.texts().empty());
    EXPECT_FLOAT_EQ(p.area.view.zoomScale, 5.0f);
}

INSTANTIATE_TEST_SUITE_P(Table, DrawLodPlacement, testing::ValuesIn(kPlacements),
                         [](const testing::TestParamInfo<PlacementCase>& info) {
                             std::string n;
                             for (const char* s = info.param.name; *s; ++s)
                                 n += std::isalnum(static_cast<unsigned char>(*s)) ? *s : '_';
                             return n;
                         });

TEST(DrawLodPlacement, AnAreaSearchSeesThePlacedPoints) {
    Picture p;
    p.opt.pickActive = true;
    // Device pixels: the centre is (100, 100); the placed slot lies at (125, 90).
    p.opt.pickRect = {123, 88, 127, 92};
    DrawResult r = p.draw(moved({4, -2, 0}));
    ASSERT_EQ(r.hits.size(), 1u);
    EXPECT_EQ(p.model.nodes[std::size_t(r.hits[0])].kind(), NodeKind::Slot);
    r = p.draw({});
    EXPECT_TRUE(r.hits.empty());
}

TEST(DrawLodPlacement, AFullPassStillFramesAndTheMarkersDrawAlone) {
    Picture p;
    p.opt.markers = true;
    LodScene scene;
    scene.model = &p.model;
    p.area.view.modelExtent = 20.0f;
    DrawLod(p.canvas, p.area, scene, p.opt);
    EXPECT_EQ(p.canvas.ofKind(DrawCall::Kind::FillRect).size(), 1u);
    std::size_t fullTexts = p.canvas.texts().size();
    EXPECT_EQ(fullTexts, 6u); // "-X" "X" "-Y" "Y" "-Z" "Z"

    p.canvas.clear();
    DrawMarkers(p.canvas, p.area, p.opt);
    EXPECT_EQ(p.canvas.texts().size(), fullTexts);
    EXPECT_TRUE(p.canvas.ofKind(DrawCall::Kind::FillRect).empty());
    // Origin circles of radius 6 and 3 at the centre.
    int atOrigin = 0;
    for (const DrawCall& c : p.canvas.circles())
        if (c.points.front() == Point{0, 0}) ++atOrigin;
    EXPECT_EQ(atOrigin, 3);

    p.canvas.clear();
    p.opt.markers = false;
    DrawMarkers(p.canvas, p.area, p.opt);
    EXPECT_TRUE(p.canvas.lines().empty());
    EXPECT_TRUE(p.canvas.circles().empty());
}

} // namespace
} // namespace ns
