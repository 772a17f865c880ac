/*
 * Checks the primitive layout table, the mapping between node kinds, class tags, tag numbers and
 * names, and how primitive tables are created for a type. Each LengthCase groups the primitive
 * types that share one record layout. Counting the types across all cases against kPrimTypeCount
 * ties the table to the number of types the format defines.
 */
#include "lodmodel/LodFormat.h"
#include "lodmodel/LodModel.h"

#include <gtest/gtest.h>

namespace ns {
namespace {

// Record lengths as the layout table states them: fixed bytes + bytes per vertex.
struct LengthCase {
    // Types sharing one layout; only the first one's flags are compared with firstFlags.
    std::vector<int> types;
    int fixed;
    int perVertex;
    uint32_t firstFlags;
};

TEST(PrimitiveLayout, RecordLengthsFollowTheLayoutClassOfEveryType) {
    const std::vector<LengthCase> cases = {
        {{0, 1}, 16, 4, 0x4},
        {{2, 14}, 32, 4, 0x104},
        {{3, 15}, 36, 4, 0x105},
        {{4, 16}, 32, 8, 0x108},
        {{5, 17}, 36, 12, 0x10A},
        {{6, 10, 18, 22, 26}, 40, 12, 0x124},
        {{7, 11, 19, 23}, 44, 12, 0x125},
        {{8, 12, 20, 24}, 40, 16, 0x128},
        {{9, 13, 21, 25}, 44, 20, 0x12A},
    };
    int seen = 0;
    for (const auto& c : cases) {
        for (int t : c.types) {
            SCOPED_TRACE(t);
            ++seen;
            // For example, type 2 with 3 vertices is 32 + 4 * 3 = 44 bytes.
            for (int n : {1, 3, 7})
                EXPECT_EQ(primitiveRecordLength(t, n), c.fixed + c.perVertex * n);
        }
        EXPECT_EQ(primLayout(c.types.front()).flags, c.firstFlags);
    }
    EXPECT_EQ(seen, kPrimTypeCount);
    // Types 26 and 22 share type 6's lengths but carry flags other than 0x124, so the flags are
    // not fixed by the layout class.
    EXPECT_EQ(primLayout(26).flags, 0x164u);
    EXPECT_EQ(primLayout(22).flags, 0x1B4u);
}

TEST(PrimitiveLayout, TypesOutsideZeroTo26AndNegativeCountsAreInvalid) {
    for (int t : {-1, 27, 1000})
        EXPECT_FALSE(primLayout(t).valid) << t;
    // An invalid type or a negative vertex count gives -1 instead of a length.
    EXPECT_EQ(primitiveRecordLength(27, 3), -1);
    EXPECT_EQ(primitiveRecordLength(2, -1), -1);
}

TEST(NodeKinds, ClassTagsTagsAndNamesAgree) {
    const std::vector<std::tuple<uint32_t, int, std::string>> kinds = {
        {0x465138, 1, "SubTree"}, {0x465168, 2, "Root"},     {0x4650b8, 3, "Slot"},      {0x465158, 4, "DOF"},
        {0x465148, 5, "Switch"},  {0x465128, 6, "Split"},    {0x4650d8, 7, "PT"},        {0x465108, 8, "LP"},
        {0x465118, 9, "CP"},      {0x4650f8, 10, "Special"}, {0x4650e8, 11, "LitString"}};
    for (const auto& [vft, tag, name] : kinds) {
        NodeKind k = kindOfVft(vft);
        EXPECT_EQ(tagOfKind(k), tag);
        EXPECT_EQ(vftOfKind(k), vft);
        EXPECT_EQ(kindName(k), name);
    }
    EXPECT_EQ(kindOfVft(0x465100), NodeKind::Invalid);
}

TEST(PrimitiveTables, CreateAllocatesZeroTablesAndAddsTheRecordLength) {
    Primitive p;
    p.color = 5;
    int64_t total = 10;
    ASSERT_TRUE(createPrimitiveTables(p, 9, 3, total));
    // Type 9 with 3 vertices adds 44 + 20 * 3 = 104 bytes to the running total.
    EXPECT_EQ(total, 10 + 44 + 60);
    EXPECT_EQ(p.colors, std::vector<int32_t>(3, 0));
    EXPECT_EQ(p.normals, std::vector<int32_t>(3, 0));
    EXPECT_EQ(p.uvs.size(), 3u);
    EXPECT_EQ(p.vertices, std::vector<int32_t>(3, 0));
    EXPECT_EQ(p.color, 0);
    // Type 2 keeps only a vertex table; the colour, normal and uv tables left by the previous call
    // are emptied.
    ASSERT_TRUE(createPrimitiveTables(p, 2, 4, total));
    EXPECT_TRUE(p.colors.empty() && p.normals.empty() && p.uvs.empty());
    EXPECT_EQ(p.vertices.size(), 4u);
    // Type 30 is refused, and pType keeps the value from the last successful call.
    EXPECT_FALSE(createPrimitiveTables(p, 30, 4, total));
    EXPECT_EQ(p.pType, 2);
}

} // namespace
} // namespace ns
