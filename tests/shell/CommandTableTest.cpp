#include "shell/CommandTable.h"

#include <gtest/gtest.h>

#include <vector>

using namespace ns;

TEST(CommandTable, RunsWhatIsRegisteredWhenItIsEnabled) {
    CommandTable table;
    std::vector<int> ran;
    bool open = false;
    table.add(1, [&] {
        ran.push_back(1);
        return true;
    });
    table.add(2, [&](int param) {
        ran.push_back(100 + param);
        return param == 0;
    });
    table.add(
        3,
        [&] {
            ran.push_back(3);
            return true;
        },
        [&] { return open; });

    EXPECT_TRUE(table.has(1));
    EXPECT_FALSE(table.has(4));
    EXPECT_TRUE(table.run(1));
    EXPECT_TRUE(table.run(2, 0));
    EXPECT_FALSE(table.run(2, 2)); // the command said it did not do its work
    EXPECT_FALSE(table.enabled(3));
    EXPECT_FALSE(table.run(3)); // not enabled: not run
    open = true;
    EXPECT_TRUE(table.enabled(3));
    EXPECT_TRUE(table.run(3));
    EXPECT_FALSE(table.enabled(4));
    EXPECT_FALSE(table.run(4)); // not registered
    EXPECT_EQ(ran, (std::vector<int>{1, 100, 102, 3}));

    // A second entry for a number replaces the first.
    table.add(1, [&] {
        ran.push_back(-1);
        return true;
    });
    table.run(1);
    EXPECT_EQ(ran.back(), -1);
}
