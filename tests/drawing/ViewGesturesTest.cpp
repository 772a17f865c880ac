// The gestures both editors share: the nine zones' arrows and the rotation of a Shift + right drag.
#include "drawing/ViewState.h"

#include <gtest/gtest.h>

namespace ns {
namespace {

TEST(ViewGestures, NineZonesStepTheArrows) {
    using A = Arrow;
    struct Case {
        ClickZone zone;
        std::vector<Arrow> arrows;
    };
    const Case cases[] = {
        {{0}, {}},
        {{1}, {A::Up, A::Left}},
        {{1, true, false}, {A::SpinLeft}},
        {{2}, {A::Up}},
        {{3}, {A::Up, A::Right}},
        {{3, false, true}, {A::SpinRight}},
        {{4}, {A::Left}},
        {{5}, {}}, // zooms instead
        {{6}, {A::Right}},
        {{7}, {A::Down, A::Left}},
        {{8}, {A::Down}},
        {{9}, {A::Down, A::Right}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(zoneArrows(c.zone), c.arrows) << c.zone.zone;
}

TEST(ViewGestures, ADragTurnsTheAngleOfTheViewCounterClockwise) {
    // From right of the press point to above it: a quarter turn counter-clockwise as seen.
    const float swept = dragSweep({100, 100}, {110, 100}, {100, 90});
    EXPECT_FLOAT_EQ(swept, 90.0f);
    struct Case {
        PresetView view;
        Vec3 expected;
    };
    const Case cases[] = {
        {PresetView::Top, {10, 20, 120}},   {PresetView::Bottom, {10, 20, 300}},
        {PresetView::Right, {10, 110, 30}}, {PresetView::Left, {10, 290, 30}},
        {PresetView::Front, {100, 20, 30}}, {PresetView::Back, {280, 20, 30}},
    };
    for (const Case& c : cases) {
        Vec3 r{10, 20, 30};
        turnByDrag(r, c.view, swept);
        EXPECT_FLOAT_EQ(r.x, c.expected.x);
        EXPECT_FLOAT_EQ(r.y, c.expected.y);
        EXPECT_FLOAT_EQ(r.z, c.expected.z);
    }
}

} // namespace
} // namespace ns
