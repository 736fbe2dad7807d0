#pragma once

// Native records owned by managed objects (curves, events, styles, coroutines, requests...) are released by
// their managed finalizers, which the collector runs on its own finalizer thread. The engine's records may only
// be touched on the main thread, so a release requested elsewhere is queued and run by the main thread.

#include "Runtime/Mono/MonoTypes.h"

typedef void (*NativeRecordReleaseFunction)(void* record);

// The record address in the first field of a managed object that owns a native record: right after the
// runtime's two-word object header.
inline void*& NativeRecordField(MonoObject* object)
{
    return *reinterpret_cast<void**>(reinterpret_cast<char*>(object) + sizeof(void*) * 2);
}

// Runs the release now on the main thread; from any other thread queues it. Thread-safe.
void ReleaseNativeRecordOnMainThread(NativeRecordReleaseFunction release, void* record);
// Records handed to a managed owner whose finalizer may never run (the runtime does not finalize what is left at
// shutdown): tracked when handed out, untracked by the finalizer's release call, and the rest released at
// runtime shutdown. Thread-safe.
void TrackNativeRecord(NativeRecordReleaseFunction release, void* record);
// False when the record was not tracked (already released at shutdown).
bool UntrackNativeRecord(void* record);
// Main thread, at runtime shutdown.
void ReleaseTrackedNativeRecords();

// Runs every queued release. Main thread: once per frame, and at runtime shutdown.
void ProcessPendingNativeRecordReleases();
int GetPendingNativeRecordReleaseCount();

// The thread that runs scripts; set by runtime start-up.
void SetScriptingMainThread();
bool IsScriptingMainThread();
