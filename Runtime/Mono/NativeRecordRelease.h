#pragma once

// Native records owned by managed objects (curves, events, styles, coroutines, requests...) are released by
// their managed finalizers, which the collector runs on its own finalizer thread. The engine's records may only
// be touched on the main thread, so a release requested elsewhere is queued and run by the main thread.

typedef void (*NativeRecordReleaseFunction)(void* record);

// Runs the release now on the main thread; from any other thread queues it. Thread-safe.
void ReleaseNativeRecordOnMainThread(NativeRecordReleaseFunction release, void* record);
// Runs every queued release. Main thread: once per frame, and at runtime shutdown.
void ProcessPendingNativeRecordReleases();
int GetPendingNativeRecordReleaseCount();

// The thread that runs scripts; set by runtime start-up.
void SetScriptingMainThread();
bool IsScriptingMainThread();
