/*
 * Table tests for turning entered text into numbers for each data-entry mode, the upper bound on
 * LOD numbers, angle entry, and angle formatting. Spaces around a number are accepted. Trailing
 * letters, empty text and values too large for an int give no result.
 */
#include "platform/NumberText.h"

#include <gtest/gtest.h>

using namespace ns;

TEST(NumberText, DataEntryByMode) {
    struct Case {
        NumberMode mode;
        const char* text;
        std::optional<int> result;
    };
    // Distance text is scaled by 1000 and truncated toward zero: 0.01 gives 10, 2.5 gives 2500,
    // and -0.0019 gives -1.9, which becomes -1. The 11-digit count does not fit an int, and 1e300
    // overflows.
    const Case cases[] = {
        {NumberMode::TextureOrLast, "-1", -1},
        {NumberMode::Texture, " 17 ", 17},
        {NumberMode::Lod, "", std::nullopt},
        {NumberMode::Parent, "12abc", std::nullopt},
        {NumberMode::Parent, "abc", std::nullopt},
        {NumberMode::MaxNodes, "99999999999", std::nullopt},
        {NumberMode::Distance, "0.01", 10},
        {NumberMode::Distance, "2.5", 2500},
        {NumberMode::Distance, "-0.0019", -1},
        {NumberMode::Distance, "x", std::nullopt},
        {NumberMode::Distance, "1e300", std::nullopt},
    };
    for (const auto& c : cases) {
        // Labels any failure with the text and the mode's number.
        SCOPED_TRACE(std::string(c.text) + " in mode " + std::to_string(int(c.mode)));
        EXPECT_EQ(parseDataEntry(c.mode, c.text), c.result);
    }
}

TEST(NumberText, LodEntryStopsAboveTheLastLod) {
    // The second argument is an exclusive limit: 4 passes with 5, while 5 with 5 and 0 with 0 are
    // refused. Negative numbers pass.
    EXPECT_EQ(parseLodEntry("4", 5), 4);
    EXPECT_EQ(parseLodEntry("5", 5), std::nullopt);
    EXPECT_EQ(parseLodEntry("0", 0), std::nullopt);
    EXPECT_EQ(parseLodEntry("-3", 5), -3);
    EXPECT_EQ(parseLodEntry("two", 5), std::nullopt);
}

TEST(NumberText, AngleEntryRefusesWhatCannotBeAnAngle) {
    EXPECT_EQ(parseAngleEntry(" 30.75 "), 30.75);
    EXPECT_EQ(parseAngleEntry("-181"), -181.0);
    EXPECT_EQ(parseAngleEntry("1e7"), std::nullopt); // its whole part would not fit the int returned
    EXPECT_EQ(parseAngleEntry("30deg"), std::nullopt);
    EXPECT_EQ(parseAngleEntry(""), std::nullopt);
}

TEST(NumberText, AngleText) {
    // One decimal in a field four wide, so 2.25 prints as " 2.2" with a leading space.
    EXPECT_EQ(angleText(45), "45.0");
    EXPECT_EQ(angleText(2.25), " 2.2");
}
