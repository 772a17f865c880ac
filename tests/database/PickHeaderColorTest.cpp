/*
 * Checks that nearestHeaderColor returns the index of the header colour nearest to an 8-bit RGBA
 * query among entries whose alpha matches, with the first index winning a tie, and -1 when none
 * qualifies. It also checks that PickHeaderColor opens a scripted colour chooser with the query
 * colour and maps the chosen colour back to an index.
 */
#include "database/PickHeaderColor.h"
#include "support/ScriptedUi.h"

#include <gtest/gtest.h>

namespace ns {
namespace {

using test::ScriptedUi;

// Fills only the first colors.size() slots and sets colorCount to match, so later slots keep their
// defaults.
HdrFile headerWithColors(const std::vector<ColorEntry>& colors) {
    HdrFile hdr;
    for (std::size_t k = 0; k < colors.size(); ++k)
        hdr.colors[k] = colors[k];
    hdr.colorCount = uint32_t(colors.size());
    return hdr;
}

TEST(PickHeaderColor, NearestColourWithTheSameAlphaFirstOfEqualOnes) {
    const HdrFile hdr = headerWithColors({
        {0, 0, 0, 0.502f},     // 0: black, but another alpha
        {1, 0, 0, 1},          // 1: red
        {0, 0, 1, 1},          // 2: blue, as far from black as red
        {0.2f, 0.2f, 0.2f, 1}, // 3: dark grey
        {1, 0, 0, 1},          // 4: red again
    });
    struct Case {
        const char* name;
        int r, g, b, a;
        int expected;
    };
    // The tie case: (255, 0, 255) is as far from red as from blue, so index 1 beats index 2. Alpha
    // 128 matches entry 0's 0.502, roughly 128 / 255.
    const std::vector<Case> cases = {
        {"exact red, the first of two", 255, 0, 0, 255, 1},
        {"tie between red and blue: the first wins", 255, 0, 255, 255, 1},
        {"nearest is the grey", 60, 40, 50, 255, 3},
        {"alpha picks the black of the other alpha", 128, 128, 128, 128, 0},
        {"a sum of 3.0 is not below the start", 255, 255, 255, 128, -1},
        {"no colour has alpha 0", 0, 0, 0, 0, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(nearestHeaderColor(hdr, c.r, c.g, c.b, c.a), c.expected);
    }
}

TEST(PickHeaderColor, EntriesBeyondTheCountDoNotCount) {
    HdrFile hdr = headerWithColors({{0, 1, 0, 1}});
    // Slot 1 is an exact red but lies past colorCount 1, so green at 0 is the answer.
    hdr.colors[1] = {1, 0, 0, 1};
    EXPECT_EQ(nearestHeaderColor(hdr, 255, 0, 0, 255), 0);
}

TEST(PickHeaderColor, OpensTheChooserAtTheColourAndMapsTheChoice) {
    const HdrFile hdr = headerWithColors({{1, 0, 0, 1}, {0, 1, 0, 1}, {0, 0, 1, 0.25f}});
    // An alpha of 0.25 comes back as 63, since 0.25 × 255 = 63.75. Index 3, past the count, and -1
    // both give zeroed bytes.
    EXPECT_EQ(headerColorBytes(hdr, 2), (ColorBytes{0, 0, 255, 63}));
    EXPECT_EQ(headerColorBytes(hdr, 3), ColorBytes{});
    EXPECT_EQ(headerColorBytes(hdr, -1), ColorBytes{});
    ScriptedUi ui;
    ui.colors.push_back(ChosenColor{10, 240, 20});
    ui.colors.push_back(std::nullopt);
    // The chosen (10, 240, 20) is nearest to green, index 1. The nullopt then stands for a
    // cancelled chooser and gives -1.
    EXPECT_EQ(PickHeaderColor(hdr, 255, 0, 0, 255, ui), 1);
    EXPECT_EQ(PickHeaderColor(hdr, 255, 0, 0, 255, ui), -1);
    const auto asked = ui.ofKind(test::UiCall::Kind::ChooseColor);
    ASSERT_EQ(asked.size(), 2u);
    EXPECT_EQ(asked[0].text, "255 0 0");
    ui.expectAllUsed();
}

} // namespace
} // namespace ns
