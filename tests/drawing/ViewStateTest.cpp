/*
 * Checks the shared view state and the drawing helpers built on it. For a ViewState it covers the
 * zoom scale and pan step taken from the zoom level, arrow steps, preset angles, the
 * screen-to-model mouse mapping and the nine click zones. It then checks ViewMatrix and
 * Transform3x4 arithmetic, the PenCache, DrawingArea setup and point drawing on a RecordingCanvas,
 * and the ViewingSystem's refusals reported through a ScriptedUi. Most tests build their own
 * ViewState, often through squareView, and call updateZoomScale before anything that maps
 * coordinates, because the mapping divides by zoomScale.
 */
#include "drawing/ViewState.h"
#include "drawing/Pens.h"
#include "drawing/Transform.h"
#include "drawing/ViewingSystem.h"
#include "support/RecordingCanvas.h"
#include "support/ScriptedUi.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>

namespace ns {
namespace {

using test::RecordingCanvas;
using test::ScriptedUi;

// Builds a square area whose viewRect starts at (0, 0), so screen positions need no offset;
// zoomScale stays unset until updateZoomScale is called.
ViewState squareView(int size, float extent) {
    ViewState v;
    v.viewWidth = v.viewHeight = size;
    v.viewRect = {0, 0, size, size};
    v.modelExtent = extent;
    return v;
}

TEST(ViewState, ZoomScaleFollowsTheLevelAndFallsBackForUnusableExtents) {
    struct Case {
        float extent;
        int level;
        float expected;
    };
    // For a 200-pixel square the scale at level 40 is the width over twice the extent, 200 / (2 ×
    // 55); the extent-1 case gives 200 / 2 = 100 the same way.
    const float base = 100.0f / 55.0f;
    // Each level below 40 multiplies the scale by 1.1 and each level above divides by it; extents
    // below 1, not positive, NaN or infinite fall back to a fixed scale of 5.
    const Case cases[] = {
        {55.0f, 40, base},
        {55.0f, 39, base * 1.1f},
        {55.0f, 41, base / 1.1f},
        {55.0f, 38, base * 1.1f * 1.1f},
        {0.99f, 40, 5.0f}, // below one foot
        {0.0f, 40, 5.0f},  // a parent radius of 0
        {-3.0f, 40, 5.0f},
        {std::numeric_limits<float>::quiet_NaN(), 40, 5.0f},
        {std::numeric_limits<float>::infinity(), 40, 5.0f},
        {1.0f, 40, 100.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "extent " << c.extent << " level " << c.level);
        ViewState v = squareView(200, c.extent);
        v.zoomLevel = c.level;
        updateZoomScale(v);
        EXPECT_FLOAT_EQ(v.zoomScale, c.expected);
        EXPECT_EQ(v.markerSize, 1); // trunc(200 × 0.008)
    }
    // The marker size follows the width alone: trunc(640 × 0.008) = trunc(5.12) = 5.
    ViewState wide = squareView(640, 20);
    updateZoomScale(wide);
    EXPECT_EQ(wide.markerSize, 5);
}

TEST(ViewState, ZoomButtonsStopAtTheLimitsAndSetThePanStep) {
    ViewState v;
    // zoomIn lowers the level by one and, once the level is 1, reports false and changes nothing;
    // zoomOut stops the same way at 81.
    setZoomLevel(v, 2);
    EXPECT_TRUE(zoomIn(v));
    EXPECT_EQ(v.zoomLevel, 1);
    EXPECT_FALSE(zoomIn(v));
    EXPECT_EQ(v.zoomLevel, 1);
    // The pan step is the level over 40: 1 / 40 at level 1, 81 / 40 at 81 and 20 / 40 = 0.5 at 20,
    // so a higher level pans further per step.
    EXPECT_FLOAT_EQ(v.panStep, 1.0f / 40.0f);
    setZoomLevel(v, 80);
    EXPECT_TRUE(zoomOut(v));
    EXPECT_FALSE(zoomOut(v));
    EXPECT_EQ(v.zoomLevel, 81);
    EXPECT_FLOAT_EQ(v.panStep, 81.0f / 40.0f);
    setZoomLevel(v, 20);
    EXPECT_FLOAT_EQ(v.panStep, 0.5f);
}

TEST(ViewState, ArrowsSpinWithinAFullTurnOrPan) {
    ViewState v;
    // Without pan mode each arrow turns one angle by 2 degrees and wraps into 0 to 360: Left takes
    // Ys from 0 to −2, stored as 358; Up and Down work on Xs and the spin arrows on Zs.
    EXPECT_TRUE(arrowStep(v, Arrow::Left, false));
    EXPECT_FLOAT_EQ(v.Ys, 358.0f);
    EXPECT_TRUE(arrowStep(v, Arrow::Right, false));
    EXPECT_FLOAT_EQ(v.Ys, 0.0f);
    arrowStep(v, Arrow::Up, false);
    EXPECT_FLOAT_EQ(v.Xs, 358.0f);
    arrowStep(v, Arrow::Down, false);
    EXPECT_FLOAT_EQ(v.Xs, 0.0f);
    arrowStep(v, Arrow::SpinLeft, false);
    EXPECT_FLOAT_EQ(v.Zs, 358.0f);
    arrowStep(v, Arrow::SpinRight, false);
    EXPECT_FLOAT_EQ(v.Zs, 0.0f);
    // A preset's -90 comes back into range with the next step.
    applyPresetView(v, PresetView::Right);
    // The Right preset leaves Xs at −90; Up gives −92, and the wrap adds 360 to reach 268.
    arrowStep(v, Arrow::Up, false);
    EXPECT_FLOAT_EQ(v.Xs, 268.0f);

    ViewState p;
    setZoomLevel(p, 40);
    // In pan mode at level 40 the default step is that level's pan step, 1, so Right adds 1 to
    // panX; the explicit step of 10 moves Up by −10 in panY.
    EXPECT_TRUE(arrowStep(p, Arrow::Right, true));
    EXPECT_TRUE(arrowStep(p, Arrow::Up, true, 10.0f));
    EXPECT_FLOAT_EQ(p.panX, 1.0f);
    EXPECT_FLOAT_EQ(p.panY, -10.0f);
    // Spin arrows have no pan meaning: they report false and leave Zs alone.
    EXPECT_FALSE(arrowStep(p, Arrow::SpinLeft, true));
    EXPECT_FALSE(arrowStep(p, Arrow::SpinRight, true));
    EXPECT_FLOAT_EQ(p.Zs, 0.0f);
    // This formats v, not p; its first entry is Xs, 268 after the step above, and each entry has
    // one decimal padded to five characters.
    EXPECT_EQ(ShowSpin(v), (std::array<std::string, 3>{"268.0", "  0.0", "  0.0"}));
}

// Where the model axes go on the screen in each preset: p·R for the unit axes.
TEST(ViewState, PresetViewsPutTheModelAxesWhereTheTableSays) {
    struct Case {
        PresetView preset;
        Vec3 screenRight; // the model direction that lands on screen +x
        Vec3 screenDown;  // ... on screen +y
    };
    const Case cases[] = {
        {PresetView::Top, {1, 0, 0}, {0, 1, 0}},    {PresetView::Bottom, {1, 0, 0}, {0, -1, 0}},
        {PresetView::Right, {1, 0, 0}, {0, 0, 1}},  {PresetView::Left, {-1, 0, 0}, {0, 0, 1}},
        {PresetView::Front, {0, -1, 0}, {0, 0, 1}}, {PresetView::Back, {0, 1, 0}, {0, 0, 1}},
    };
    // For each preset, the angles it sets must rotate the two listed model directions onto screen
    // +x and +y; only x and y of the results are checked.
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.preset));
        ViewState v;
        applyPresetView(v, c.preset);
        // applyPresetView also records which preset button was used last.
        EXPECT_EQ(v.lastViewButton, c.preset);
        ViewMatrix m;
        m.Rotate(v.Xs, v.Ys, v.Zs);
        Vec3 right = m.transformed(c.screenRight), down = m.transformed(c.screenDown);
        EXPECT_NEAR(right.x, 1, 1e-5);
        EXPECT_NEAR(right.y, 0, 1e-5);
        EXPECT_NEAR(down.x, 0, 1e-5);
        EXPECT_NEAR(down.y, 1, 1e-5);
    }
}

TEST(ViewMatrix, RotationsFollowTheRowVectorConventions) {
    ViewMatrix m;
    // One ViewMatrix is reused throughout; ResetMatrix between cases returns the transform to
    // identity.
    m.Rotate(90, 0, 0);
    Vec3 p = m.transformed({0, 1, 0}); // about x: y' = y cos − z sin, z' = y sin + z cos
    EXPECT_NEAR(p.y, 0, 1e-6);
    EXPECT_NEAR(p.z, 1, 1e-6);
    m.ResetMatrix();
    m.Rotate(0, 90, 0);
    p = m.transformed({1, 0, 0});
    EXPECT_NEAR(p.x, 0, 1e-6);
    EXPECT_NEAR(p.z, 1, 1e-6);
    m.ResetMatrix();
    m.Rotate(0, 0, 90);
    p = m.transformed({1, 0, 0});
    EXPECT_NEAR(p.y, 1, 1e-6);
    // x first, then y: (0,1,0) → (0,0,1) → (−1,0,0).
    m.ResetMatrix();
    m.Rotate(90, 90, 0);
    p = m.transformed({0, 1, 0});
    EXPECT_NEAR(p.x, -1, 1e-6);
    // ResetMatrix does not clear this total: it is the first Rotate's 90 about x plus this call's
    // 90.
    EXPECT_FLOAT_EQ(m.rotated.x, 180.0f); // running total over both Rotate calls
    // Rotation and scale leave the origin where it is, so transforming (0, 0, 0) shows only the
    // translations, which add up: x 1 + 1 = 2, y 1 + 0 = 1.
    m.Scale(2, 3, 4);
    m.Translate(1, 1, 1);
    m.Translate(1, 0, 0);
    float x = 0, y = 0, z = 0;
    m.TransformPoint(x, y, z);
    EXPECT_FLOAT_EQ(x, 2.0f);
    EXPECT_FLOAT_EQ(y, 1.0f);
    m.ResetMatrix();
    EXPECT_EQ(m.transformed({1, 2, 3}), (Vec3{1, 2, 3}));
}

TEST(ViewState, MouseValuesAreTruncatedToHundredthsAndAssignedByPreset) {
    ViewState v = squareView(120, 20); // zoomScale 3
    updateZoomScale(v);
    ASSERT_FLOAT_EQ(v.zoomScale, 3.0f);
    // The horizontal centre of a 120-wide area is 60; one pixel right is 1 / 3 = 0.333… model
    // units, cut to 0.33, and one pixel left is cut toward zero to −0.33 rather than rounded down.
    EXPECT_FLOAT_EQ(ScreenToModel(v, 60, ScreenAxis::Horizontal), 0.0f);
    EXPECT_FLOAT_EQ(ScreenToModel(v, 61, ScreenAxis::Horizontal), 0.33f);
    EXPECT_FLOAT_EQ(ScreenToModel(v, 59, ScreenAxis::Horizontal), -0.33f);
    EXPECT_FLOAT_EQ(ScreenToModel(v, 61, ScreenAxis::Vertical), 0.33f);
    // ScreenToModel gives the vertical value the same sign as the pixel offset, while
    // ScreenToModelObjective flips the vertical one and keeps the horizontal as is.
    EXPECT_FLOAT_EQ(ScreenToModelObjective(v, 61, ScreenAxis::Vertical), -0.33f);
    EXPECT_FLOAT_EQ(ScreenToModelObjective(v, 61, ScreenAxis::Horizontal), 0.33f);
    v.panX = 1.0f;
    // Pan is in model units and is subtracted: (63 − 60) / 3 − 1 = 0.
    EXPECT_FLOAT_EQ(ScreenToModel(v, 63, ScreenAxis::Horizontal), 0.0f);
    // Positions arrive in the parent's coordinates; the area's corner is subtracted.
    v.viewRect = {10, 20, 130, 140};
    v.panX = 0;
    // 71 − 10 = 61 gives 0.33; vertically 80 − 20 = 60 is the centre.
    EXPECT_FLOAT_EQ(ScreenToModel(v, 71, ScreenAxis::Horizontal), 0.33f);
    EXPECT_FLOAT_EQ(ScreenToModel(v, 80, ScreenAxis::Vertical), 0.0f);
    // An area not set up yet gives the origin instead of dividing by zero.
    ViewState empty;
    empty.zoomScale = 0;
    EXPECT_FLOAT_EQ(ScreenToModel(empty, 50, ScreenAxis::Horizontal), 0.0f);

    struct Case {
        std::array<float, 3> angles;
        Vec3 expected;
    };
    // PickAxes writes the two screen values into the model axes that the current angles face and
    // keeps the remaining coordinate of dest.
    const Vec3 start{7, 8, 9};
    // At (0, 0, 0) the values go to x and y, 180 about x flips y, and −90 about x moves the second
    // value to z; a Ys of 180, −90 or 90 then chooses which axis gets the first value and its
    // sign; angles such as 2 about x or a Zs of 2 leave dest untouched.
    const Case cases[] = {
        {{0, 0, 0}, {1.5f, 2.5f, 9}},
        {{180, 0, 0}, {1.5f, -2.5f, 9}},
        {{-90, 0, 0}, {1.5f, 8, 2.5f}},
        {{-90, 180, 0}, {-1.5f, 8, 2.5f}},
        {{-90, -90, 0}, {7, -1.5f, 2.5f}},
        {{-90, 90, 0}, {7, 1.5f, 2.5f}},
        {{2, 0, 0}, start},
        {{-90, 90, 2}, start},
    };
    for (const Case& c : cases) {
        ViewState p;
        p.Xs = c.angles[0];
        p.Ys = c.angles[1];
        p.Zs = c.angles[2];
        Vec3 dest = start;
        PickAxes(p, 1.5f, 2.5f, dest);
        EXPECT_EQ(dest, c.expected) << c.angles[0] << "," << c.angles[1] << "," << c.angles[2];
    }
}

TEST(ViewState, ClicksFallIntoNineZonesWithFarCorners) {
    // A 90-pixel square splits into thirds of 30 pixels; zones are numbered 1 to 9 row by row from
    // the top left, and a position outside the area, such as x 90 or −1, gives zone 0.
    ViewState v = squareView(90, 20);
    struct Case {
        int x, y, zone;
        bool farLeft, farRight;
    };
    // farLeft and farRight mark clicks deep in the top corners: (0, 0) sets farLeft but (20, 5) in
    // the same zone does not, and (76, 0) sets farRight while (60, 0) does not.
    const Case cases[] = {
        {0, 0, 1, true, false},    {20, 5, 1, false, false},  {30, 0, 2, false, false},
        {59, 29, 2, false, false}, {60, 0, 3, false, false},  {76, 0, 3, false, true},
        {0, 30, 4, false, false},  {45, 45, 5, false, false}, {89, 59, 6, false, false},
        {0, 60, 7, false, false},  {30, 89, 8, false, false}, {89, 89, 9, false, false},
        {90, 10, 0, false, false}, {-1, 10, 0, false, false}, {10, 90, 0, false, false},
    };
    for (const Case& c : cases) {
        ClickZone z = clickZone(v, c.x, c.y);
        EXPECT_EQ(z.zone, c.zone) << c.x << "," << c.y;
        EXPECT_EQ(z.farLeft, c.farLeft) << c.x << "," << c.y;
        EXPECT_EQ(z.farRight, c.farRight) << c.x << "," << c.y;
    }
    // The parts factory's inset rectangle.
    ClickZone inset = clickZoneIn({4, 6, 94, 96}, 90, 4, 6);
    EXPECT_EQ(inset.zone, 1);
    EXPECT_EQ(clickZoneIn({4, 6, 94, 96}, 90, 3, 6).zone, 0);
}

TEST(Transform, ComposeRotateAndAxes) {
    Transform3x4 dof = transformFromAxes({0, 1, 0}, {-1, 0, 0}, {0, 0, 1}, {10, 0, 0});
    EXPECT_EQ(axisI(dof), (Vec3{0, 1, 0}));
    EXPECT_EQ(axisJ(dof), (Vec3{-1, 0, 0}));
    EXPECT_EQ(axisK(dof), (Vec3{0, 0, 1}));
    // Each result component is the point's dot product with one axis, plus the origin: (1, 0, 0)
    // gives 0, −1 and 0 from i, j and k, and then (10, 0, 0) is added.
    EXPECT_EQ(apply(dof, {1, 0, 0}), (Vec3{10, -1, 0}));
    Transform3x4 shift = transformFromAxes({1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {0, 5, 0});
    // shift applied first, then dof.
    EXPECT_EQ(apply(compose(dof, shift), {1, 0, 0}), apply(dof, apply(shift, {1, 0, 0})));
    // With three transforms the rightmost is applied first.
    EXPECT_EQ(apply(compose(shift, dof, shift), {1, 2, 3}),
              apply(shift, apply(dof, apply(shift, {1, 2, 3}))));
    EXPECT_EQ(compose(identityTransform(), dof), dof);

    // rotationX takes radians: 1.5707964 is a quarter turn, taking +y to +z.
    Vec3 r = apply(rotationX(1.5707964f), {0, 1, 0});
    EXPECT_NEAR(r.y, 0, 1e-6);
    EXPECT_NEAR(r.z, 1, 1e-6);
    // A quarter turn about z round the centre (1, 0, 0) takes (2, 0, 0) to (1, 1, 0).
    Vec3 q = apply(rotationAbout(90, 0, 0, {1, 0, 0}), {2, 0, 0});
    EXPECT_NEAR(q.x, 1, 1e-6);
    EXPECT_NEAR(q.y, 1, 1e-6);
    // The rotation leaves its centre fixed, so only the extra vector moves it: z 3 + 1 = 4.
    Vec3 centre = apply(rotationAbout(30, 40, 50, {1, 2, 3}, {0, 0, 1}), {1, 2, 3});
    EXPECT_NEAR(centre.x, 1, 1e-5);
    EXPECT_NEAR(centre.z, 4, 1e-5);
    // Rx(−b): b = 90 takes +y to −z.
    Vec3 b = apply(rotationAbout(0, 90, 0, {}), {0, 1, 0});
    EXPECT_NEAR(b.z, -1, 1e-6);
    // Ry(−c): c = 90 takes +x to +z.
    Vec3 c = apply(rotationAbout(0, 0, 90, {}), {1, 0, 0});
    EXPECT_NEAR(c.z, 1, 1e-6);
}

TEST(PenCache, ColoursAreMadeOnceAndIndicesOutsideTheTableIgnored) {
    // Channels are scaled by 255 and truncated: 0.5 → 127, 0.25 → 63, 0.999 → 254; the third entry
    // holds channels that are out of range or NaN.
    std::vector<ColorEntry> table = {{1, 0, 0, 1}, {0.5f, 0.25f, 0.999f, 1}, {2.0f, -1.0f, NAN, 1}};
    RecordingCanvas canvas;
    PenCache pens;
    canvas.moveTo(0, 0);
    EXPECT_TRUE(pens.SelectColor(canvas, table, 1));
    canvas.lineTo(1, 0);
    EXPECT_EQ(canvas.calls.back().pen, (Rgb{127, 63, 254}));
    EXPECT_EQ(canvas.calls.back().brush, (Rgb{127, 63, 254}));
    EXPECT_FALSE(pens.SelectColor(canvas, table, 1)); // already selected
    EXPECT_FALSE(pens.SelectColor(canvas, table, 3)); // equal to the count
    EXPECT_FALSE(pens.SelectColor(canvas, table, -1));
    // Refused indices leave the earlier selection in place.
    EXPECT_EQ(pens.selected(), 1);
    EXPECT_TRUE(pens.SelectColor(canvas, table, 2));
    canvas.lineTo(2, 0);
    EXPECT_EQ(canvas.calls.back().pen, (Rgb{255, 0, 0})); // a damaged entry stays inside 0..255
    // The cache holds one entry per table index used, here 1 and 2.
    EXPECT_EQ(pens.size(), 2u);
    pens.selectPen(canvas, StockPen::Black);
    EXPECT_TRUE(pens.SelectColor(canvas, table, 2)); // the black pen came in between
    pens.clear();
    EXPECT_EQ(pens.size(), 0u);
    EXPECT_EQ(rgbOf({1, 1, 1, 1}), (Rgb{255, 255, 255}));
    EXPECT_EQ(penWidth(StockPen::Triad), 2);
    EXPECT_EQ(penColour(StockPen::Grey150), (Rgb{150, 150, 150}));
    EXPECT_EQ(brushColour(StockBrush::Sand, {}), (Rgb{168, 152, 144}));
}

TEST(DrawingArea, SetupViewResetsTheViewAndCentresTheOrigin) {
    DrawingArea area;
    area.background = {1, 2, 3};
    area.view.Xs = 10;
    area.view.panX = 4;
    area.view.zoomLevel = 12;
    RecordingCanvas canvas;
    std::vector<ColorEntry> table = {{1, 0, 0, 1}};
    area.pens.SelectColor(canvas, table, 0);
    // The rectangle runs from (4, 6) to (204, 106), a 200 by 100 area. SetupView also restores the
    // default angles, pan and level 40, empties the pen cache, puts the canvas origin at the
    // centre and fills the area once in the background colour.
    SetupView(area, canvas, {4, 6, 204, 106});
    EXPECT_EQ(area.view.viewWidth, 200);
    EXPECT_EQ(area.view.viewHeight, 100);
    EXPECT_EQ(area.view.Xs, 0);
    EXPECT_EQ(area.view.panX, 0);
    EXPECT_EQ(area.view.zoomLevel, 40);
    EXPECT_EQ(area.pens.size(), 0u);
    EXPECT_EQ(canvas.originX, 100);
    EXPECT_EQ(canvas.originY, 50);
    ASSERT_EQ(canvas.ofKind(test::DrawCall::Kind::FillRect).size(), 1u);
    EXPECT_EQ(canvas.ofKind(test::DrawCall::Kind::FillRect)[0].pen, (Rgb{1, 2, 3}));

    // The pen is left at (cx + r, cy) after a circle.
    DrawCircle(canvas, 5, 6, 3);
    canvas.lineTo(0, 0);
    EXPECT_TRUE(canvas.hasLine({8, 6}, {0, 0}));
    ViewState v = squareView(200, 20);
    updateZoomScale(v);
    ViewMatrix m;
    float x = 1.5f, y = -1.5f, z = 2;
    // With zoomScale 200 / (2 × 20) = 5, the point (1.5, −1.5) lands on (7.5, −7.5) and is drawn
    // at (7, −7); the coordinates are passed by reference and come back scaled in x, while z stays
    // 2.
    MoveToPoint(canvas, v, m, x, y, z);
    float x2 = 2, y2 = 0, z2 = 0;
    LineToPoint(canvas, v, m, x2, y2, z2);
    EXPECT_TRUE(canvas.hasLine({7, -7}, {10, 0})); // truncated toward zero
    EXPECT_FLOAT_EQ(x, 7.5f);
    EXPECT_FLOAT_EQ(z, 2.0f);
}

TEST(ViewingSystem, DefaultsGiveTheIdentityAndNullVectorsAreRefused) {
    ScriptedUi ui;
    ViewingSystem vs;
    ViewMatrix m;
    m.Rotate(10, 20, 30);
    float a = 370, b = -20;
    // With default settings the matrix becomes identity and both angles are wrapped into 0 to 360,
    // 370 → 10 and −20 → 340, with no message or beep.
    SetViewingSystem(vs, m, a, b, ui);
    EXPECT_FLOAT_EQ(a, 10.0f);
    EXPECT_FLOAT_EQ(b, 340.0f);
    EXPECT_EQ(m.transformed({1, 2, 3}), (Vec3{1, 2, 3}));
    EXPECT_TRUE(ui.calls.empty());

    struct Case {
        std::function<bool()> run;
        std::string text, title;
    };
    // Each refusal returns false and shows exactly one error message with its own text and title.
    const Case cases[] = {
        {[&] {
             return setProjectionReferencePoint(vs, {0, 0, -1}, ui);
         },
         "PARALLEL PROJECTION VECTOR ERROR", "Projection Error"},
        {[&] {
             return setViewPlaneNormal(vs, {0, 0, 0.00005f}, ui);
         },
         "View plane normal error", "View Plane Error"},
        {[&] {
             return setViewUp(vs, {1, 1, 1}, {1, 1, 1}, ui);
         },
         "View Up error", "View Up Error"},
    };
    for (const Case& c : cases) {
        ui.calls.clear();
        EXPECT_FALSE(c.run());
        ASSERT_EQ(ui.messages().size(), 1u);
        EXPECT_EQ(ui.lastMessage().text, c.text);
        EXPECT_EQ(ui.lastMessage().title, c.title);
        EXPECT_EQ(ui.lastMessage().icon, Icon::Error);
    }
    EXPECT_EQ(vs.vpn, (Vec3{0, 0, -1})); // unchanged by the refusals
    EXPECT_EQ(vs.prp, (Vec3{0, 0, 0}));

    ui.calls.clear();
    // An accepted normal is stored at unit length: (0, 0, 2) becomes (0, 0, 1).
    EXPECT_TRUE(setViewPlaneNormal(vs, {0, 0, 2}, ui));
    EXPECT_EQ(vs.vpn, (Vec3{0, 0, 1}));
    // A view-up along the view-plane normal projects to nothing: beep, go on with 0.0001.
    EXPECT_TRUE(setViewUp(vs, {0, 0, 0}, {0, 0, 3}, ui));
    BuildViewMatrix(vs, m, ui);
    EXPECT_EQ(ui.ofKind(test::UiCall::Kind::Beep).size(), 1u);
    // The view distance moves the origin along the normal.
    ViewingSystem moved;
    // On otherwise default settings, the view distance becomes the z of the matrix translation.
    setViewDistance(moved, 10);
    BuildViewMatrix(moved, m, ui);
    EXPECT_FLOAT_EQ(m.T.z, 10.0f);
}

} // namespace
} // namespace ns
