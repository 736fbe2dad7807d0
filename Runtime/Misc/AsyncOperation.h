#pragma once
#include <atomic>

#include "Runtime/Threads/Mutex.h"

class Object;

// An asynchronous operation a script coroutine can wait on: reference-counted (a new one has count 1, owned by
// its creator), with progress, a done flag, a priority and one coroutine callback. Retain and Release may come
// from any thread; the coroutine calls run on the main thread.
class AsyncOperation
{
public:
    typedef void CoroutineCallback(Object* waitingObject, void* userData);
    typedef void CoroutineCleanup(void* userData);

    AsyncOperation();
    virtual ~AsyncOperation();
    AsyncOperation(const AsyncOperation&) = delete;
    AsyncOperation& operator=(const AsyncOperation&) = delete;

    virtual bool IsDone() const = 0;
    // 0 to 1.
    virtual float GetProgress() const = 0;
    virtual int GetPriority() const { return 0; }
    virtual void SetPriority(int) {}

    void Retain();
    // Deletes the operation when the count reaches 0.
    void Release();
    int GetRefCount();

    // The caller retains the operation for as long as the callback is set. object may be null (instance ID 0).
    void SetCoroutineCallback(CoroutineCallback* callback, Object* object, void* userData, CoroutineCleanup* cleanup);
    bool HasCoroutineCallback() const { return m_CoroutineCallback != nullptr; }
    // Resumes the waiting coroutine when its object still exists, then cleans up in every case.
    void InvokeCoroutine();
    // Cleans up without resuming: the waiting coroutine is dropped.
    void CleanupCoroutine();

private:
    int m_RefCount;
    Mutex m_RefCountMutex;
    CoroutineCallback* m_CoroutineCallback;
    CoroutineCleanup* m_CoroutineCleanup;
    void* m_CoroutineUserData;
    int m_CoroutineBehaviour;
};
