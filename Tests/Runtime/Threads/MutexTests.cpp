/*
 * Checks Mutex as a recursive lock. Its holder may lock and try-lock again and must unlock once
 * per acquisition, and other threads are refused until the last unlock. IsLocked reports only what
 * another thread would see, and AutoLock nests inside itself.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "Runtime/Threads/Mutex.h"

TEST(Mutex, HolderMayLockAgainAndMustUnlockAsOften)
{
    Mutex mutex;
    mutex.Lock();
    mutex.Lock();
    // The holder's TryLock succeeds and adds a third level, so two unlocks leave one still held.
    EXPECT_TRUE(mutex.TryLock());
    mutex.Unlock();
    mutex.Unlock();

    bool takenElsewhere = true;
    std::thread([&] { takenElsewhere = mutex.TryLock(); }).join();
    EXPECT_FALSE(takenElsewhere) << "one lock is still held";

    mutex.Unlock();
    std::thread(
        [&]
        {
            takenElsewhere = mutex.TryLock();
            if (takenElsewhere)
                mutex.Unlock();
        })
        .join();
    EXPECT_TRUE(takenElsewhere);
}

TEST(Mutex, IsLockedAnswersForOtherThreadsOnly)
{
    Mutex mutex;
    EXPECT_FALSE(mutex.IsLocked());
    mutex.Lock();
    EXPECT_FALSE(mutex.IsLocked()) << "the holder's recursive try succeeds";
    bool lockedSeenElsewhere = false;
    std::thread([&] { lockedSeenElsewhere = mutex.IsLocked(); }).join();
    EXPECT_TRUE(lockedSeenElsewhere);
    mutex.Unlock();
    EXPECT_TRUE(mutex.TryLock()) << "IsLocked released the lock it took";
    mutex.Unlock();
}

TEST(Mutex, AutoLockGuardsACounterAcrossThreads)
{
    Mutex mutex;
    int counter = 0;
    auto work = [&]
    {
        for (int i = 0; i < 10000; ++i)
        {
            Mutex::AutoLock lock(mutex);
            // A second guard on the same mutex in the same thread must not deadlock; each
            // iteration takes and releases two levels.
            Mutex::AutoLock nested(mutex);
            ++counter;
        }
    };
    std::thread a(work), b(work);
    a.join();
    b.join();
    EXPECT_EQ(counter, 20000);
}
