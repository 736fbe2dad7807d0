#include <gtest/gtest.h>

#include "Platform/NetKit/SenderBudget.h"

// A key's window starts at its first event: within it the allowance holds, after it a new window starts and
// tells how far the last one went beyond.
TEST(SenderBudget, AllowsSoManyEventsPerKeyInAWindow)
{
    SenderBudget<int> budget(3, 10.0);
    for (int i = 0; i < 3; ++i)
        EXPECT_TRUE(budget.Spend(1, 100.0 + i)) << "event " << i;
    EXPECT_TRUE(budget.IsExhausted(1, 105.0));
    EXPECT_FALSE(budget.IsExhausted(2, 105.0)) << "other keys have their own";
    EXPECT_TRUE(budget.Spend(2, 105.0));
    EXPECT_FALSE(budget.Spend(1, 109.9));
    EXPECT_FALSE(budget.Spend(1, 109.9));
    EXPECT_FALSE(budget.IsExhausted(1, 110.0)) << "the window has ended";
    int excess = -1;
    EXPECT_TRUE(budget.Spend(1, 110.0, &excess));
    EXPECT_EQ(excess, 2);
    EXPECT_TRUE(budget.Spend(1, 110.5, &excess));
    EXPECT_EQ(excess, 0);
}

// However many keys spend, only so many are remembered: those whose window ended go first, then all of them.
TEST(SenderBudget, RemembersABoundedNumberOfKeys)
{
    SenderBudget<int> budget(1, 10.0, 4);
    for (int key = 0; key < 4; ++key)
        budget.Spend(key, static_cast<double>(key));
    EXPECT_EQ(budget.GetKeyCount(), 4u);
    budget.Spend(100, 10.5); // keys 0 leaves: its window ended
    EXPECT_EQ(budget.GetKeyCount(), 4u);
    EXPECT_FALSE(budget.IsExhausted(0, 10.5));
    EXPECT_TRUE(budget.IsExhausted(3, 10.5));
    budget.Spend(101, 10.6); // none ended: all go
    EXPECT_EQ(budget.GetKeyCount(), 1u);
}
