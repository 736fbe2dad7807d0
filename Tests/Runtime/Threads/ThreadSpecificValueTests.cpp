/*
 * Checks that ThreadSpecificValue keeps one pointer per thread, null in each thread until set
 * there, and that separate instances keep separate slots.
 */
#include <gtest/gtest.h>

#include <thread>

#include "Runtime/Threads/ThreadSpecificValue.h"

TEST(ThreadSpecificValue, EachThreadSeesItsOwnValueStartingAtNull)
{
    ThreadSpecificValue value;
    EXPECT_EQ(value.GetValue(), nullptr);
    int mainData = 1;
    value.SetValue(&mainData);

    // Starts non-null, so a null reading proves the other thread read its own empty slot.
    void* seenBeforeSet = &mainData;
    void* seenAfterSet = nullptr;
    int otherData = 2;
    std::thread(
        [&]
        {
            seenBeforeSet = value.GetValue();
            // Assignment and conversion stand in for SetValue and GetValue.
            value = &otherData;
            seenAfterSet = value;
        })
        .join();

    EXPECT_EQ(seenBeforeSet, nullptr);
    EXPECT_EQ(seenAfterSet, &otherData);
    EXPECT_EQ(value.GetValue(), &mainData) << "another thread's set leaves this thread's value";
}

TEST(ThreadSpecificValue, SeparateValuesDoNotShareStorage)
{
    ThreadSpecificValue first, second;
    int a = 0, b = 0;
    first.SetValue(&a);
    second.SetValue(&b);
    EXPECT_EQ(first.GetValue(), &a);
    EXPECT_EQ(second.GetValue(), &b);
}
