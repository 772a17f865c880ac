#include "drawing/DrawLod.h"

#include "lodmodel/LodBuilder.h"
#include "support/LodFixtures.h"
#include "support/RecordingCanvas.h"
#include "support/ScriptedUi.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>

namespace ns {
namespace {

using test::DrawCall;
using test::RecordingCanvas;
using test::ScriptedUi;

constexpr float kQuarterTurn = 1.5707964f;

// A drawing area of size × size pixels over a model; extent 20 on 200 pixels gives 5 pixels per foot.
struct Bench {
    explicit Bench(LodModel m, int size = 200) : model(std::move(m)) {
        SetupView(area, canvas, {0, 0, size, size});
        area.view.modelExtent = model.viewExtent;
    }
    DrawResult draw() {
        canvas.clear();
        LodScene scene;
        scene.model = &model;
        scene.colours = colours;
        scene.hdrSlots = hdrSlots;
        return DrawLod(canvas, area, scene, opt);
    }
    // Lines drawn while a node was being handled cannot be told apart by node; tests use distinct
    // coordinates instead.
    LodModel model;
    std::vector<ColorEntry> colours = {{1, 0, 0, 1}, {0, 1, 0, 1}, {0, 0, 1, 1}};
    std::vector<Vec3> hdrSlots;
    DrawingArea area;
    DrawOptions opt;
    RecordingCanvas canvas;
};

NodeRecord pt(int pType, std::vector<int32_t> vertices, int colour = 0, std::array<float, 4> plane = {}) {
    Primitive p = makePrimitive(pType, std::move(vertices), colour);
    p.plane = plane;
    return makePrimitiveNode(NodeKind::PT, std::move(p));
}

// A Root with the given vectors and one PT per vertex list, in sibling order; extent 20.
LodModel modelOf(VectorTable vectors, const std::vector<NodeRecord>& prims) {
    LodModel m = newLodModel(std::move(vectors));
    for (const NodeRecord& n : prims)
        addChild(m, 0, n);
    finishModel(m);
    m.viewExtent = 20.0f;
    return m;
}

// A 4 × 4 ft square in the z = 0 plane: (−10,−10) .. (10,10) on the screen in the top view.
const VectorTable kSquare = {{-2, -2, 0}, {2, -2, 0}, {2, 2, 0}, {-2, 2, 0}};

Point endOf(const DrawCall& c) {
    return c.points.back();
}

// ---- The edge cases of the projection and the pass, one table ----

struct EdgeCase {
    const char* name;
    std::function<void()> check;
};

const EdgeCase kEdgeCases[] = {
    {"zoom levels 40, 39 and 41 on a 50 ft model",
     [] {
         LodModel m = modelOf({{0, 0, 0}, {50, 0, 0}}, {pt(1, {0, 1})});
         m.viewExtent = computeViewExtent(m); // 55
         Bench b(std::move(m));
         const std::pair<int, int> levels[] = {{40, 90}, {39, 100}, {41, 82}};
         for (auto [level, x] : levels) {
             setZoomLevel(b.area.view, level);
             b.draw();
             float expected = 100.0f / b.model.viewExtent;
             if (level == 39) expected *= 1.1f;
             if (level == 41) expected /= 1.1f;
             EXPECT_FLOAT_EQ(b.area.view.zoomScale, expected) << level;
             EXPECT_TRUE(b.canvas.hasLine({0, 0}, {x, 0})) << level;
         }
     }},
    {"zoom + at 1 and zoom - at 81 change nothing",
     [] {
         ViewState v;
         setZoomLevel(v, 1);
         EXPECT_FALSE(zoomIn(v));
         EXPECT_EQ(v.zoomLevel, 1);
         setZoomLevel(v, 81);
         EXPECT_FALSE(zoomOut(v));
         EXPECT_EQ(v.zoomLevel, 81);
     }},
    {"a model under 0.91 ft and a parent radius of 0 draw as if 20 ft wide",
     [] {
         LodModel m = modelOf({{0, 0, 0}, {0.9f, 0, 0}}, {pt(1, {0, 1})});
         m.viewExtent = computeViewExtent(m);
         EXPECT_FLOAT_EQ(m.viewExtent, 20.0f);
         for (float extent : {m.viewExtent, 0.0f, std::numeric_limits<float>::quiet_NaN(), 0.5f,
                              std::numeric_limits<float>::infinity()}) {
             Bench b(m);
             b.area.view.modelExtent = extent;
             b.draw();
             EXPECT_FLOAT_EQ(b.area.view.zoomScale, 5.0f) << extent;
             EXPECT_TRUE(b.canvas.hasLine({0, 0}, {4, 0})) << extent; // 0.9 × 5, truncated
         }
     }},
    {"spinning Ys down from 0 gives 358 and up from 358 gives 0",
     [] {
         Bench b(modelOf({{0, 0, 0}, {2, 0, 0}}, {pt(1, {0, 1})}));
         arrowStep(b.area.view, Arrow::Left, false);
         EXPECT_FLOAT_EQ(b.area.view.Ys, 358.0f);
         b.draw();
         EXPECT_TRUE(b.canvas.hasLine({0, 0}, {9, 0})); // 10 × cos 2°
         arrowStep(b.area.view, Arrow::Right, false);
         EXPECT_FLOAT_EQ(b.area.view.Ys, 0.0f);
         b.draw();
         EXPECT_TRUE(b.canvas.hasLine({0, 0}, {10, 0}));
     }},
    {"clicks at the centre and one pixel right at zoomScale 3 give 0.00 and 0.33",
     [] {
         Bench b(modelOf(kSquare, {pt(1, {0, 1})}), 120);
         b.draw(); // derives zoomScale = 60 / 20
         ASSERT_FLOAT_EQ(b.area.view.zoomScale, 3.0f);
         EXPECT_FLOAT_EQ(ScreenToModel(b.area.view, 60, ScreenAxis::Horizontal), 0.0f);
         EXPECT_FLOAT_EQ(ScreenToModel(b.area.view, 61, ScreenAxis::Horizontal), 0.33f);
         EXPECT_FLOAT_EQ(ScreenToModel(b.area.view, 60, ScreenAxis::Vertical), 0.0f);
     }},
    {"in the Front view a click sets −u on y and v on z and keeps x",
     [] {
         Bench b(modelOf({{0, 0, 0}, {0, 2, 0}, {0, 0, 2}}, {pt(1, {0, 1, 2})}));
         applyPresetView(b.area.view, PresetView::Front);
         b.draw();
         EXPECT_TRUE(b.canvas.hasLine({0, 0}, {-10, 0}));  // +y lies to the left
         EXPECT_TRUE(b.canvas.hasLine({-10, 0}, {0, 10})); // +z lies down
         float u = ScreenToModel(b.area.view, 103, ScreenAxis::Horizontal);
         float v = ScreenToModel(b.area.view, 95, ScreenAxis::Vertical);
         Vec3 click{4, 4, 4};
         PickAxes(b.area.view, u, v, click);
         EXPECT_EQ(click, (Vec3{4, -60 * 0.01f, -100 * 0.01f}));
     }},
    {"a switch draws branch 0, 1, 2; a requested branch 5 is reset to 0 alone",
     [] {
         LodModel m = newLodModel({{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {3, 0, 0}});
         int sw = addChild(m, 0, makeSwitch(4, 3));
         for (int state = 0; state < 3; ++state)
             addToState(m, sw, state, pt(1, {state, state + 1}));
         finishModel(m);
         m.viewExtent = 20;
         Bench b(std::move(m));
         b.draw();
         std::vector<Point> starts;
         for (const DrawCall& c : b.canvas.lines())
             if (c.points[0].y == 0 && c.points[1].x > c.points[0].x) starts.push_back(c.points[0]);
         EXPECT_EQ(starts, (std::vector<Point>{{0, 0}, {5, 0}, {10, 0}}));
         b.opt.testSwitch = 4;
         b.opt.testBranch = 5;
         b.draw();
         EXPECT_EQ(b.opt.testBranch, 0);
         EXPECT_TRUE(b.canvas.hasLine({0, 0}, {5, 0}));
         EXPECT_FALSE(b.canvas.hasLine({5, 0}, {10, 0}));
         EXPECT_FALSE(b.canvas.hasLine({10, 0}, {15, 0}));
         b.opt.testBranch = 2;
         b.draw();
         EXPECT_EQ(b.opt.testBranch, 2);
         EXPECT_TRUE(b.canvas.hasLine({10, 0}, {15, 0}));
         EXPECT_FALSE(b.canvas.hasLine({0, 0}, {5, 0}));
     }},
    {"with Eye View a face at exactly 90° is drawn, one facing away only when selected",
     [] {
         // Top view: the viewer looks along +z, so a normal of (0, 0, 1) points away.
         Bench b(modelOf(kSquare, {pt(2, {0, 1, 2, 3}, 0, {1, 0, 0, 0}), pt(2, {0, 1, 2}, 0, {0, 0, 1, 0})}));
         b.opt.eyeView = true;
         b.draw();
         EXPECT_TRUE(b.canvas.hasLine({10, 10}, {-10, 10}));   // the square, across the view
         EXPECT_FALSE(b.canvas.hasLine({10, 10}, {-10, -10})); // the triangle's closing edge
         b.opt.selectedNode = 2;
         b.draw();
         EXPECT_EQ(b.canvas.linesIn(kRed).size(), 3u);
         b.opt.selectedNode = -1;
         b.opt.eyeView = false;
         b.draw();
         EXPECT_TRUE(b.canvas.hasLine({10, 10}, {-10, -10}));
     }},
    {"code 0 shows a circle per vertex; code 15 is a one-colour outline like 3",
     [] {
         Bench b(modelOf(kSquare, {pt(0, {0, 2}), pt(15, {1, 2, 3}, 2)}));
         b.opt.fill = true;
         b.draw();
         auto circles = b.canvas.circles();
         ASSERT_EQ(circles.size(), 2u);
         EXPECT_EQ(circles[0].points[0], (Point{-10, -10}));
         EXPECT_EQ(circles[1].points[0], (Point{10, 10}));
         EXPECT_EQ(circles[0].radius, b.area.view.markerSize);
         EXPECT_FALSE(b.canvas.hasLine({-10, -10}, {10, 10})); // points are not joined
         auto polygons = b.canvas.polygons();
         ASSERT_EQ(polygons.size(), 1u);      // code 0 is never filled
         EXPECT_EQ(polygons[0].brush, kBlue); // the one colour of the record
         EXPECT_EQ(polygons[0].pen, kBlack);
         EXPECT_EQ(polygons[0].points, (std::vector<Point>{{10, -10}, {10, 10}, {-10, 10}}));
         EXPECT_TRUE(b.canvas.hasLine({-10, 10}, {10, -10})); // closed
     }},
    {"an area search collects ten nodes and not the eleventh",
     [] {
         std::vector<NodeRecord> prims;
         for (int i = 0; i < 11; ++i)
             prims.push_back(pt(0, {0}));
         Bench b(modelOf({{0, 0, 0}}, prims));
         b.opt.pickActive = true;
         b.opt.pickRect = {95, 95, 100, 100}; // the centre pixel (100, 100) lies on the border
         DrawResult r = b.draw();
         ASSERT_EQ(r.hits.size(), 10u);
         EXPECT_EQ(r.hits.front(), 1);
         EXPECT_EQ(r.hits.back(), 10);
         b.opt.pickRect = {101, 95, 110, 110};
         EXPECT_TRUE(b.draw().hits.empty());
     }},
    {"vertex picking keeps the earlier vertex on a tie and takes a strictly nearer one",
     [] {
         // Three vertices on the same pixel in the top view: z 1, 1, then −1 (nearer the viewer).
         Bench b(modelOf({{0, 0, 1}, {0, 0, 1}, {0, 0, -1}, {5, 5, 0}},
                         {pt(0, {3, 0}), pt(0, {1}), pt(0, {2}), pt(0, {0})}));
         b.opt.pickActive = true;
         b.opt.pickVertices = true;
         b.opt.pickRect = {98, 98, 102, 102};
         NullCanvas none;
         LodScene scene{&b.model, b.colours, {}};
         DrawResult r = DrawLod(none, b.area, scene, b.opt);
         EXPECT_TRUE(r.vertexMarked);
         EXPECT_EQ(b.opt.markNode, 3);
         EXPECT_EQ(b.opt.markVertex, 2);
         EXPECT_EQ(b.opt.markPoint, (Vec3{0, 0, -1}));
         // Without the nearer one, the first of the tie stays (node 1, vector 0).
         b.model.nodes[3].nodeOn = false;
         b.opt.markNode = b.opt.markVertex = -1;
         DrawLod(none, b.area, scene, b.opt);
         EXPECT_EQ(b.opt.markNode, 1);
         EXPECT_EQ(b.opt.markVertex, 0);
         // From the Bottom the largest z is nearest.
         b.model.nodes[3].nodeOn = true;
         applyPresetView(b.area.view, PresetView::Bottom);
         DrawLod(none, b.area, scene, b.opt);
         EXPECT_EQ(b.opt.markNode, 1);
     }},
};

class DrawLodEdgeCase : public testing::TestWithParam<EdgeCase> {};

TEST_P(DrawLodEdgeCase, Holds) {
    GetParam().check();
}

INSTANTIATE_TEST_SUITE_P(Table, DrawLodEdgeCase, testing::ValuesIn(kEdgeCases),
                         [](const testing::TestParamInfo<EdgeCase>& info) {
                             return "Case" + std::to_string(info.index);
                         });

// ---- Faults of the described behaviour, mended ----

TEST(DrawLod, ColourIndexEqualToTheCountKeepsTheLastBrush) {
    Bench b(modelOf(kSquare, {pt(2, {0, 1, 2}, 1), pt(2, {0, 2, 3}, 3), pt(2, {1, 2, 3}, -4)}));
    b.opt.fill = true;
    b.draw();
    auto polygons = b.canvas.polygons();
    ASSERT_EQ(polygons.size(), 3u);
    EXPECT_EQ(polygons[0].brush, kGreen);
    EXPECT_EQ(polygons[1].brush, kGreen); // index 3 of 3 colours is not read
    EXPECT_EQ(polygons[2].brush, kGreen);
    // A file without a header has no colours: fills stay the default grey.
    b.colours.clear();
    b.draw();
    for (const DrawCall& p : b.canvas.polygons())
        EXPECT_EQ(p.brush, kPolygonGrey);
}

TEST(DrawLod, LinksBeyondTheNodeTableAreNotFollowed) {
    LodModel m = modelOf(kSquare, {pt(1, {0, 1}), pt(1, {2, 3})});
    m.nodes[1].chPtr = m.nodeCount(); // one past the end
    m.nodes[2].chPtr = 23999999;      // far beyond
    m.nodes[0].nxPtr = 2;             // start at the second primitive
    m.nodes[2].chPtr = -7;
    Bench b(std::move(m));
    DrawResult r = b.draw();
    EXPECT_TRUE(r.ran);
    EXPECT_TRUE(r.error.empty());
    EXPECT_TRUE(b.canvas.hasLine({10, 10}, {-10, 10}));
    b.model.nodes[0].nxPtr = 1;
    b.draw();
    EXPECT_TRUE(b.canvas.hasLine({-10, -10}, {10, -10}));
}

TEST(DrawLod, InvalidNodeTypeIsReturnedAndShownOncePerModel) {
    LodModel m = modelOf(kSquare, {pt(1, {0, 1}), pt(1, {2, 3})});
    m.nodes[2].vft = 0x123456; // met after node 1 was drawn
    Bench b(std::move(m));
    ScriptedUi ui;
    DrawErrorLatch latch;
    for (int pass = 0; pass < 3; ++pass) {
        DrawResult r = b.draw();
        EXPECT_EQ(r.error, "Invalid node type reached.");
        latch.report(r, ui);
        EXPECT_FALSE(b.area.passRunning);
    }
    ASSERT_EQ(ui.messages().size(), 1u);
    EXPECT_EQ(ui.lastMessage().title, "LOD Error!");
    EXPECT_EQ(ui.lastMessage().icon, Icon::Error);
    EXPECT_TRUE(b.canvas.hasLine({-10, -10}, {10, -10})); // what came before stays drawn
    EXPECT_TRUE(b.canvas.circles().empty());              // no overlays after the stop
    latch.modelChanged();
    latch.report(b.draw(), ui);
    EXPECT_EQ(ui.messages().size(), 2u);
    latch.report(DrawResult{}, ui);
    EXPECT_EQ(ui.messages().size(), 2u);
}

// ---- The pass ----

TEST(DrawLod, NothingToDrawOrAPassRunningReturnsAtOnce) {
    Bench b(modelOf(kSquare, {pt(1, {0, 1})}));
    b.area.passRunning = true;
    EXPECT_FALSE(b.draw().ran);
    EXPECT_TRUE(b.canvas.calls.empty());
    b.area.passRunning = false;
    LodModel empty;
    LodScene scene;
    scene.model = &empty;
    EXPECT_FALSE(DrawLod(b.canvas, b.area, scene, b.opt).ran);
    scene.model = nullptr;
    EXPECT_FALSE(DrawLod(b.canvas, b.area, scene, b.opt).ran);
    DrawResult r = b.draw();
    EXPECT_TRUE(r.ran);
    // The background is filled over twice the area, then lines follow in black.
    ASSERT_FALSE(b.canvas.calls.empty());
    EXPECT_EQ(b.canvas.calls.front().kind, DrawCall::Kind::FillRect);
    EXPECT_EQ(b.canvas.calls.front().points, (std::vector<Point>{{-200, -200}, {200, 200}}));
    EXPECT_EQ(b.canvas.lines().size(), 2u); // the segment and the closing segment
    EXPECT_EQ(b.canvas.linesIn(kBlack).size(), 2u);
}

TEST(DrawLod, DofTransformsAndTheDofUnderTestTurnsOnce) {
    LodModel m = newLodModel({{9, 9, 9}});
    int dof = addChild(m, 0, makeDof(3, {{0, 1, 0}}, {}, {3, 0, 0}));
    addChild(m, dof, pt(0, {0}));
    finishModel(m);
    m.viewExtent = 20;
    Bench b(std::move(m));
    auto centre = [&] {
        b.draw();
        auto c = b.canvas.circles();
        return c.empty() ? Point{-999, -999} : c[0].points[0];
    };
    EXPECT_EQ(centre(), (Point{15, 5})); // (0, 1, 0) + (3, 0, 0)
    b.opt.testDof = 3;
    b.opt.testAngle = kQuarterTurn;
    EXPECT_EQ(centre(), (Point{15, 0})); // turned once: (3, 0, 1)
    b.opt.dofMode = true;
    EXPECT_EQ(centre(), (Point{0, 0})); // in the DOF's frame, turned once per vertex
    b.opt.testAngle = 0;
    EXPECT_EQ(centre(), (Point{0, 5}));
    // The DOF's rows are its axes: i = (0, 1, 0) sends x to y.
    b.opt.dofMode = false;
    b.model.nodes[1].axisI = {0, -1, 0};
    b.model.nodes[1].axisJ = {1, 0, 0};
    EXPECT_EQ(centre(), (Point{10, 0})); // M·(0,1,0) = (−1, 0, 0), + (3, 0, 0)
}

TEST(DrawLod, HidingRulesAndWhatShowsAgain) {
    // Root → Switch 2 (one state: PT 3) and DOF 5 (PT under it), plus a plain PT.
    LodModel m = newLodModel({{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {3, 0, 0}});
    int plain = addChild(m, 0, pt(1, {0, 1}));
    int sw = addChild(m, 0, makeSwitch(2, 1));
    addToState(m, sw, 0, pt(1, {1, 2}));
    int dof = addChild(m, 0, makeDof(5, {{2, 0, 0}, {3, 0, 0}}));
    addChild(m, dof, pt(1, {0, 1}));
    (void)plain;
    finishModel(m);
    m.viewExtent = 20;
    Bench b(std::move(m));
    auto shown = [&] {
        b.draw();
        std::vector<int> starts;
        for (const DrawCall& c : b.canvas.lines())
            if (c.points[1].x > c.points[0].x) starts.push_back(c.points[0].x);
        std::sort(starts.begin(), starts.end());
        return starts; // the plain PT starts at 0, the switch's at 5, the DOF's at 10
    };
    int plainNode = -1, switchPt = -1, dofPt = -1;
    for (int i = 0; i < b.model.nodeCount(); ++i) {
        const std::string& l = b.model.nodes[i].label;
        if (l.find("PT-s") != std::string::npos)
            switchPt = i;
        else if (l.find("PT-d") != std::string::npos)
            dofPt = i;
        else if (l.find("PT") != std::string::npos)
            plainNode = i;
    }
    ASSERT_GE(plainNode, 0);
    EXPECT_EQ(shown(), (std::vector<int>{0, 5, 10}));
    b.opt.switchVisible[2] = false;
    EXPECT_EQ(shown(), (std::vector<int>{0, 10}));
    b.opt.switchVisible[2] = true;
    b.opt.dofVisible[5] = false;
    EXPECT_EQ(shown(), (std::vector<int>{0, 5}));
    b.opt.dofVisible[5] = true;
    b.opt.dofMode = true; // only geometry under a DOF, in its own frame
    EXPECT_EQ(shown(), (std::vector<int>{10}));
    b.opt.dofMode = false;
    b.model.nodes[std::size_t(plainNode)].nodeOn = false;
    EXPECT_EQ(shown(), (std::vector<int>{5, 10}));
    b.opt.selectedNode = plainNode; // the selected node always shows
    EXPECT_EQ(shown(), (std::vector<int>{0, 5, 10}));
    b.opt.selectedNode = -1;
    b.opt.isolate = true;
    b.opt.isolatedNodes = {plainNode, dofPt, 999, -3};
    EXPECT_EQ(shown(), (std::vector<int>{10})); // the isolated plain PT is switched off
    b.model.nodes[std::size_t(plainNode)].nodeOn = true;
    EXPECT_EQ(shown(), (std::vector<int>{0, 10}));
    (void)switchPt;
}

TEST(DrawLod, SplitOrderFollowsEyeView) {
    LodModel m = newLodModel({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}});
    int split = addChild(m, 0, makeSplit({0, 0, 1, 0})); // faces away in the top view
    addFront(m, split, pt(1, {0, 1}));
    addBack(m, split, pt(1, {0, 2}));
    finishModel(m);
    m.viewExtent = 20;
    Bench b(std::move(m));
    auto firstEnd = [&] {
        b.draw();
        return endOf(b.canvas.lines().at(0));
    };
    EXPECT_EQ(firstEnd(), (Point{5, 0})); // front first
    b.opt.eyeView = true;
    EXPECT_EQ(firstEnd(), (Point{0, 5}));  // back first
    b.model.nodes[1].plane = {1, 0, 0, 0}; // exactly across: not away
    EXPECT_EQ(firstEnd(), (Point{5, 0}));
}

TEST(DrawLod, LightPrimitivesLitStringsAndSlots) {
    LodModel m = newLodModel({{0, 0, 0}, {2, 0, 0}, {2, 2, 0}});
    Primitive sideA = makePrimitive(1, {0, 1});
    addChild(m, 0, makeLp(sideA, makePrimitive(1, {1, 2})));
    NodeRecord lit = makeLitString({0, 2, 7}, 1, 2, 1);
    lit.litNormal = {0, 0, 1}; // faces away in the top view
    addChild(m, 0, lit);
    addChild(m, 0, makeSlot(6, {-2, 0, 0}));
    finishModel(m);
    m.viewExtent = 20;
    Bench b(std::move(m));
    b.draw();
    EXPECT_EQ(b.canvas.linesIn(kBlue).size(), 2u); // side A only, closed
    EXPECT_TRUE(b.canvas.hasLine({0, 0}, {10, 0}));
    EXPECT_FALSE(b.canvas.hasLine({10, 0}, {10, 10})); // side B is not drawn
    auto green = b.canvas.linesIn(kGreen);             // the front colour, 1
    ASSERT_EQ(green.size(), 1u);                       // a string, not closed; vertex 7 skipped
    EXPECT_EQ(green[0].points, (std::vector<Point>{{0, 0}, {10, 10}}));
    EXPECT_TRUE(b.canvas.texts().empty());
    b.opt.eyeView = true;
    b.opt.showSlots = true;
    b.opt.vertexNumbers = true;
    b.draw();
    // The LP's two lines, the string in its back colour (2, blue) and the slot's two strokes.
    EXPECT_EQ(b.canvas.linesIn(kBlue).size(), 5u);
    EXPECT_TRUE(b.canvas.linesIn(kGreen).empty());
    EXPECT_TRUE(b.canvas.hasLine({-13, -3}, {-7, 3}));
    EXPECT_TRUE(b.canvas.hasLine({-7, -3}, {-13, 3}));
    ASSERT_EQ(b.canvas.texts().size(), 1u);
    EXPECT_EQ(b.canvas.texts()[0].text, "6");
    EXPECT_EQ(b.canvas.texts()[0].points[0], (Point{-10, 0}));
    // Point markers for string type 0.
    b.model.nodes[2].stringType = 0;
    b.draw();
    auto markers = b.canvas.circlesIn(kBlue);
    ASSERT_EQ(markers.size(), 2u);
    EXPECT_EQ(markers[1].points[0], (Point{10, 10}));
    // The slot counts for the area search.
    b.opt.pickActive = true;
    b.opt.pickRect = {85, 95, 95, 105};
    EXPECT_EQ(b.draw().hits, (std::vector<int>{3}));
}

TEST(DrawLod, FillSelectionAndVertexNumbers) {
    Primitive perVertex = makePrimitive(4, {0, 1, 2});
    perVertex.colors = {2, 1, 0};
    LodModel m = modelOf(kSquare, {pt(3, {0, 1, 2, 3}, 1), makePrimitiveNode(NodeKind::CP, perVertex)});
    Bench b(std::move(m));
    b.opt.fill = true;
    b.draw();
    auto polygons = b.canvas.polygons();
    ASSERT_EQ(polygons.size(), 2u);
    // Chain order: the PT (one colour), then the CP (per vertex: the first vertex's colour closes it).
    EXPECT_EQ(polygons[0].brush, kGreen);
    EXPECT_EQ(polygons[0].pen, kBlack);
    EXPECT_EQ(polygons[1].brush, kBlue);
    auto lines = b.canvas.lines();
    ASSERT_EQ(lines.size(), 7u);
    EXPECT_EQ(lines[0].pen, kGreen);
    // Per-vertex segments are drawn in the colour of the vertex they end at.
    EXPECT_EQ(lines[4].pen, kGreen); // ends at vertex 1
    EXPECT_EQ(lines[5].pen, kRed);   // ends at vertex 2
    EXPECT_EQ(lines[6].pen, kBlue);  // closing, ends at vertex 0
    b.opt.selectedNode = 1;
    b.opt.vertexNumbers = true;
    b.draw();
    polygons = b.canvas.polygons();
    EXPECT_EQ(polygons[0].pen, kRed);
    EXPECT_EQ(polygons[0].brush, kGreen);
    EXPECT_EQ(b.canvas.lines()[0].pen, kRed);
    std::vector<std::string> labels;
    for (const DrawCall& t : b.canvas.texts()) {
        labels.push_back(t.text);
        EXPECT_EQ(t.pen, kBlack);
    }
    EXPECT_EQ(labels, (std::vector<std::string>{"0", "1", "2", "3"}));
    // Outside "Fill" everything is black, the selected node red.
    b.opt.fill = false;
    b.opt.vertexNumbers = false;
    b.draw();
    EXPECT_EQ(b.canvas.linesIn(kRed).size(), 4u);
    EXPECT_EQ(b.canvas.linesIn(kBlack).size(), 3u);
    EXPECT_TRUE(b.canvas.polygons().empty());
}

TEST(DrawLod, VertexNumbersAreVectorTableIndices) {
    Bench b(modelOf(kSquare, {pt(1, {3, 1})}));
    b.opt.selectedNode = 1;
    b.opt.vertexNumbers = true;
    b.draw();
    auto texts = b.canvas.texts();
    ASSERT_EQ(texts.size(), 2u);
    EXPECT_EQ(texts[0].text, "3");
    EXPECT_EQ(texts[0].points[0], (Point{-10 + 3, 10 - 3}));
    EXPECT_EQ(texts[0].align, TextAlign::BaselineLeft);
}

TEST(DrawLod, Overlays) {
    Bench b(modelOf(kSquare, {pt(1, {0, 2})}));
    b.hdrSlots = {{2, 2, 0}};
    b.opt.showHdrSlots = true;
    b.opt.editMode = 3;
    b.opt.markNode = 1;
    b.opt.markVertex = 2;
    b.area.view.viewWidth = 640; // markerSize 5
    b.area.view.viewHeight = 640;
    b.area.view.modelExtent = 64; // 5 px per foot again
    b.draw();
    auto green = b.canvas.circlesIn(kGreen);
    ASSERT_EQ(green.size(), 1u);
    EXPECT_EQ(green[0].points[0], (Point{10, 10}));
    EXPECT_EQ(green[0].radius, 5);
    auto blue = b.canvas.circlesIn(kBlue);
    ASSERT_EQ(blue.size(), 1u);
    EXPECT_EQ(blue[0].radius, 2);
    auto cyan = b.canvas.circlesIn(kCyan);
    ASSERT_EQ(cyan.size(), 1u);
    EXPECT_EQ(cyan[0].radius, 3);
    // The mark follows its vertex when the model moves it.
    b.model.nodes[0].vectors[2] = {4, 4, 0};
    b.draw();
    EXPECT_EQ(b.canvas.circlesIn(kGreen)[0].points[0], (Point{20, 20}));

    // Polygons under construction: the current one magenta, the others red, the current vertex blue.
    b.opt.editMode = 2;
    b.opt.newVectors = {{0, 0, 0}, {2, 0, 0}, {2, 2, 0}, {-2, 0, 0}, {-2, -2, 0}};
    b.opt.polygonVertices = {{0, 0}, {0, 1}, {0, 2}, {1, 3}, {1, 4}};
    b.opt.currentPolygon = 1;
    b.opt.currentPair = 4;
    b.draw();
    EXPECT_EQ(b.canvas.linesIn(kRed).size(), 3u);
    EXPECT_TRUE(b.canvas.hasLine({-10, 0}, {-10, -10}));
    EXPECT_EQ(b.canvas.linesIn(kMagenta).size(), 2u);
    ASSERT_EQ(b.canvas.circlesIn(kBlue).size(), 1u);
    EXPECT_EQ(b.canvas.circlesIn(kBlue)[0].points[0], (Point{-10, -10}));

    // Markers: origin circles, the triad with its labels, border ticks; the measuring lines.
    b.opt.editMode = 0;
    b.opt.showHdrSlots = false;
    b.opt.markers = true;
    b.draw();
    auto red = b.canvas.circlesIn(kRed);
    ASSERT_EQ(red.size(), 2u);
    EXPECT_EQ(red[0].radius, 6);
    EXPECT_EQ(red[1].radius, 3);
    EXPECT_EQ(b.canvas.circlesIn(kBlack).size(), 1u);
    int triad = 0;
    for (const DrawCall& l : b.canvas.lines())
        if (l.pen == kMagenta && l.penWidth == 2) ++triad;
    EXPECT_EQ(triad, 3);
    // x along the screen's +x from the triad centre (320 − 91, 320 − 91), 53 pixels each way.
    EXPECT_TRUE(b.canvas.hasLine({229 - 53, 229}, {229 + 53, 229}));
    std::vector<std::string> labels;
    for (const DrawCall& t : b.canvas.texts()) {
        labels.push_back(t.text);
        EXPECT_EQ(t.pen, kBlue);
        EXPECT_EQ(t.align, TextAlign::Centre);
    }
    EXPECT_EQ(labels, (std::vector<std::string>{"-X", "X", "-Y", "Y", "-Z", "Z"}));
    EXPECT_EQ(b.canvas.linesIn(kBlue).size(), 12u);
    EXPECT_TRUE(b.canvas.hasLine({-320 + 640 / 6, -320}, {-320 + 640 / 6, -295}));
    b.opt.measure = true;
    b.draw();
    EXPECT_TRUE(b.canvas.hasLine({0, 0}, {5000, 0}));
    int ft = 0, ticks = 0;
    for (const DrawCall& t : b.canvas.texts()) {
        if (t.text == " 1000 ft") ++ft;
        if (t.text == "  100" || t.text == "  900") ++ticks;
    }
    EXPECT_EQ(ft, 2);
    EXPECT_EQ(ticks, 4);
}

TEST(DrawLod, SceneTakesTheHeaderColoursAndTheParentsSlots) {
    HdrFile hdr;
    hdr.colorCount = 2;
    hdr.parentCount = 2;
    hdr.parents[1].nSlot = 2;
    hdr.parentData[1].slots[0] = {1, 2, 3};
    hdr.parentData[1].slots[1] = {4, 5, 6};
    hdr.parentData[1].slots[2] = {7, 8, 9};
    LodModel m = newLodModel();
    LodScene s = lodScene(m, &hdr, 1);
    EXPECT_EQ(s.colours.size(), 2u);
    EXPECT_EQ(s.hdrSlots, (std::vector<Vec3>{{1, 2, 3}, {4, 5, 6}}));
    EXPECT_TRUE(lodScene(m, &hdr, 2).hdrSlots.empty()); // beyond the parent count
    EXPECT_TRUE(lodScene(m, nullptr).colours.empty());
}

} // namespace
} // namespace ns

namespace ns {
namespace {

// Every node kind and primitive type, with every option on and then with damaged numbers: the pass
// finishes and reports nothing.
TEST(DrawLod, EveryKindWithEveryOptionAndDamagedNumbers) {
    LodModel m = test::everyKindModel();
    m.viewExtent = 20;
    Bench b(m);
    auto everything = [&] {
        b.opt.fill = b.opt.vertexNumbers = b.opt.markers = b.opt.measure = b.opt.eyeView = true;
        b.opt.showSlots = b.opt.showHdrSlots = true;
        b.opt.pickActive = true;
        b.opt.pickRect = {0, 0, 200, 200};
        b.hdrSlots = {{1, 2, 3}};
    };
    everything();
    for (int selected = -1; selected < b.model.nodeCount(); ++selected) {
        b.opt.selectedNode = selected;
        for (bool dofMode : {false, true}) {
            b.opt.dofMode = dofMode;
            DrawResult r = b.draw();
            ASSERT_TRUE(r.ran);
            EXPECT_TRUE(r.error.empty());
        }
    }
    EXPECT_FALSE(b.canvas.lines().empty());

    const float nan = std::numeric_limits<float>::quiet_NaN();
    for (NodeRecord& n : b.model.nodes) {
        for (Vec3& v : n.vectors)
            v = {nan, 1e30f, -1e30f};
        n.axisI = {nan, nan, nan};
        n.plane = {nan, 0, 0, 0};
        n.prim.vertices.assign(5, 1 << 30);
        n.prim.colors.assign(2, -5);
        n.prim.color = 1 << 30;
        n.prim.pType = -3;
        n.litVertices = {-1, 1 << 30, 0};
        n.frontColor = n.backColor = -9;
        for (int& s : n.states)
            s = s >= 0 ? s : 1 << 29;
        n.nxPtr = n.nxPtr >= 0 ? n.nxPtr : -100;
    }
    b.opt.testDof = 0;
    b.opt.testAngle = nan;
    b.opt.testSwitch = 0;
    b.opt.testBranch = -4;
    b.opt.isolatedNodes = {-1, 1 << 30};
    b.opt.editMode = 2;
    b.opt.polygonVertices = {{-1, -1}, {0, 1 << 30}, {1 << 30, 0}};
    b.opt.currentPair = 1 << 30;
    b.opt.newVectors = {{nan, nan, nan}};
    b.area.view.zoomLevel = 1 << 30;
    b.area.view.panX = nan;
    for (bool dofMode : {false, true}) {
        b.opt.dofMode = dofMode;
        DrawResult r = b.draw();
        EXPECT_TRUE(r.ran);
        EXPECT_TRUE(r.error.empty());
    }
    b.opt.pickVertices = true;
    b.opt.vertexNumbers = false;
    b.model.nodes[0].vectors.assign(3, Vec3{0, 0, 0});
    NullCanvas none;
    LodScene scene{&b.model, b.colours, {}};
    EXPECT_TRUE(DrawLod(none, b.area, scene, b.opt).ran);
}

} // namespace
} // namespace ns
