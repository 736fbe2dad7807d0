/*
 * Checks DynamicArray growth, reserve and copying, and its borrowed mode, where it points at a
 * caller's buffer until a change in size makes it copy into storage it owns.
 */
#include <gtest/gtest.h>

#include "Runtime/Utilities/DynamicArray.h"

namespace
{
struct Item
{
    int id;
    float weight;
};
} // namespace

TEST(DynamicArray, CapacityDoublesFromOne)
{
    DynamicArray<Item> items;
    // Capacity starts at 1 and doubles only when full: the third push grows 2 to 4, the fifth 4 to
    // 8 and the ninth 8 to 16.
    const size_t kExpected[] = {1, 2, 4, 4, 8, 8, 8, 8, 16};
    for (size_t i = 0; i < std::size(kExpected); ++i)
    {
        items.push_back({static_cast<int>(i), 0.5f});
        EXPECT_EQ(items.capacity(), kExpected[i]) << "after " << i + 1;
    }
    for (size_t i = 0; i < items.size(); ++i)
        EXPECT_EQ(items[i].id, static_cast<int>(i));

    // Pushes a reference into the array's own storage; the new last element must still read as the
    // first one.
    items.push_back(items[0]); // an element of the array itself
    EXPECT_EQ(items.back().id, 0);
}

TEST(DynamicArray, ReserveKeepsTheElements)
{
    DynamicArray<int> values;
    values.Reserve(128);
    EXPECT_EQ(values.capacity(), 128u);
    EXPECT_TRUE(values.empty());
    for (int i = 0; i < 3; ++i)
        values.push_back(i);
    values.reserve(1000);
    values.reserve(10); // never shrinks
    EXPECT_EQ(values.capacity(), 1000u);
    EXPECT_EQ(values[2], 2);

    // A copy owns its own elements, so writing the copy leaves the source unchanged.
    DynamicArray<int> copy(values);
    copy[0] = 42;
    EXPECT_EQ(values[0], 0);
    EXPECT_EQ(copy.size(), 3u);
}

TEST(DynamicArray, BorrowedStorageIsCopiedBeforeGrowingAndNeverFreed)
{
    int external[3] = {7, 8, 9};
    DynamicArray<int> values;
    values.assign_external(external, 3);
    EXPECT_FALSE(values.owns_data());
    EXPECT_EQ(values.data(), external);
    EXPECT_EQ(values[1], 8);

    // Growing past a borrowed buffer first copies its three elements into owned storage.
    values.push_back(10);
    EXPECT_TRUE(values.owns_data());
    EXPECT_NE(values.data(), external);
    EXPECT_EQ(values.size(), 4u);
    EXPECT_EQ(values[0], 7);
    EXPECT_EQ(values[3], 10);
    EXPECT_EQ(external[2], 9) << "the borrowed buffer is untouched";

    DynamicArray<int> borrowed;
    borrowed.assign_external(external, 3);
    // resize_initialized also leaves the borrowed buffer, keeping the old elements and filling the
    // new ones with 1.
    borrowed.resize_initialized(5, 1);
    EXPECT_TRUE(borrowed.owns_data());
    EXPECT_EQ(borrowed[4], 1);
    EXPECT_EQ(borrowed[0], 7);
}
