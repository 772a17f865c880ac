#include "database/ParentUsers.h"
#include "support/SampleDb.h"

#include <gtest/gtest.h>

namespace ns::test {
namespace {

TEST(ClassTableUsers, CountsEverySlotThatNamesTheParent) {
    SampleDb db;
    std::vector<ClassSpec> classes = classesUsing({1, 2, 2});
    classes[0].parents = {4, 4, 4, 0, 0, 0, 4}; // one class, four slots
    classes[1].parents[5] = 3;
    db.writeClasses(classes);
    struct Case {
        int parent, uses;
    };
    for (Case c : {Case{4, 4}, Case{2, 2}, Case{3, 1}, Case{1, 0}, Case{9, 0}, Case{70000, 0}})
        EXPECT_EQ(findParentUsers(db.ws.settings, c.parent), c.uses) << "parent " << c.parent;

    auto counts = parentUseCounts(db.ws.settings, 5);
    ASSERT_TRUE(counts.has_value());
    EXPECT_EQ(*counts, (std::vector<int>{14, 0, 2, 1, 4})); // parent 0 fills the unused slots
}

TEST(ClassTableUsers, UnreadableClassTableGivesNoCount) {
    SampleDb db;
    EXPECT_EQ(findParentUsers(db.ws.settings, 1), -1);
    EXPECT_FALSE(parentUseCounts(db.ws.settings, 3).has_value());
    writeBytes(db.objects / "Falcon4.ct", {5, 0, 1, 2, 3});
    EXPECT_EQ(findParentUsers(db.ws.settings, 1), -1);
}

} // namespace
} // namespace ns::test
