/*
 * Runs each native-record release on the scripting main thread. A release asked for there runs at
 * once; one asked for on any other thread is pushed onto a mutex-guarded queue that
 * ProcessPendingNativeRecordReleases drains. A map under the same mutex holds records whose
 * managed owner may never be finalized, so ReleaseTrackedNativeRecords can free the rest at
 * shutdown. Until SetScriptingMainThread has run, every release is queued.
 */
#include "Runtime/Mono/NativeRecordRelease.h"

#include <pthread.h>

#include <mutex>
#include <unordered_map>
#include <utility>
#include <vector>

namespace
{
struct PendingRelease
{
    NativeRecordReleaseFunction release;
    void* record;
};

std::mutex gPendingMutex;
std::vector<PendingRelease> gPending;
std::unordered_map<void*, NativeRecordReleaseFunction> gTracked; // guarded by gPendingMutex
pthread_t gMainThread;
bool gHasMainThread = false;
} // namespace

void SetScriptingMainThread()
{
    gMainThread = pthread_self();
    gHasMainThread = true;
}

bool IsScriptingMainThread()
{
    return gHasMainThread && pthread_equal(gMainThread, pthread_self());
}

void ReleaseNativeRecordOnMainThread(NativeRecordReleaseFunction release, void* record)
{
    // A null release function is dropped without queuing, so nothing frees the record here.
    if (!release)
        return;
    if (IsScriptingMainThread())
    {
        release(record);
        return;
    }
    std::lock_guard<std::mutex> lock(gPendingMutex);
    gPending.push_back({release, record});
}

void ProcessPendingNativeRecordReleases()
{
    std::vector<PendingRelease> pending;
    {
        std::lock_guard<std::mutex> lock(gPendingMutex);
        pending.swap(gPending);
    }
    // Outside the lock: a release may free a record whose finalizer queues another.
    for (const PendingRelease& entry : pending)
        entry.release(entry.record);
}

void TrackNativeRecord(NativeRecordReleaseFunction release, void* record)
{
    std::lock_guard<std::mutex> lock(gPendingMutex);
    // Tracking the same record twice keeps only the later release function.
    gTracked[record] = release;
}

bool UntrackNativeRecord(void* record)
{
    std::lock_guard<std::mutex> lock(gPendingMutex);
    return gTracked.erase(record) != 0;
}

void ReleaseTrackedNativeRecords()
{
    std::unordered_map<void*, NativeRecordReleaseFunction> tracked;
    {
        std::lock_guard<std::mutex> lock(gPendingMutex);
        // Swapping empties the map, so an UntrackNativeRecord from a late finalizer returns false
        // afterwards.
        tracked.swap(gTracked);
    }
    for (const auto& [record, release] : tracked)
        release(record);
}

int GetPendingNativeRecordReleaseCount()
{
    std::lock_guard<std::mutex> lock(gPendingMutex);
    return static_cast<int>(gPending.size());
}
