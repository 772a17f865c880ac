/*
 * Checks findParentUsers and parentUseCounts, which scan Falcon4.ct for parent slots naming a
 * parent. findParentUsers counts slots, not classes, and gives -1 when the table cannot be read or
 * its size disagrees with its count. parentUseCounts gives one count for each parent below its
 * limit, or nothing in those cases.
 */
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
    // Parent 1 is no longer named in class 0, so it has no users. 70000 is larger than any 16-bit
    // slot can hold.
    for (Case c : {Case{4, 4}, Case{2, 2}, Case{3, 1}, Case{1, 0}, Case{9, 0}, Case{70000, 0}})
        EXPECT_EQ(findParentUsers(db.ws.settings, c.parent), c.uses) << "parent " << c.parent;

    auto counts = parentUseCounts(db.ws.settings, 5);
    ASSERT_TRUE(counts.has_value());
    // Three classes give 21 slots: 14 hold 0, none 1, two hold 2, one holds 3 and four hold 4.
    EXPECT_EQ(*counts, (std::vector<int>{14, 0, 2, 1, 4})); // parent 0 fills the unused slots
}

TEST(ClassTableUsers, UnreadableClassTableGivesNoCount) {
    SampleDb db;
    EXPECT_EQ(findParentUsers(db.ws.settings, 1), -1);
    EXPECT_FALSE(parentUseCounts(db.ws.settings, 3).has_value());
    // A count of 5 followed by only three bytes cannot be read.
    writeBytes(db.objects / "Falcon4.ct", {5, 0, 1, 2, 3});
    EXPECT_EQ(findParentUsers(db.ws.settings, 1), -1);
}

TEST(ClassTableUsers, ATableWhoseSizeDisagreesWithItsCountGivesNoCount) {
    SampleDb db;
    db.writeClasses(classesUsing({1, 2, 2}));
    const auto good = readBytes(db.objects / "Falcon4.ct");
    ASSERT_EQ(findParentUsers(db.ws.settings, 2), 2);
    auto negative = good;
    negative[1] = 0xFF; // -253 records
    auto inserted = good;
    inserted.insert(inserted.begin() + 40, 0);
    auto fewer = good;
    // A count of 2 over three records.
    fewer[0] = 2;
    for (const auto& bytes : {negative, inserted, fewer}) {
        writeBytes(db.objects / "Falcon4.ct", bytes);
        EXPECT_EQ(findParentUsers(db.ws.settings, 2), -1);
        EXPECT_FALSE(parentUseCounts(db.ws.settings, 3).has_value());
    }
}

} // namespace
} // namespace ns::test
