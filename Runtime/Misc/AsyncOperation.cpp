/*
 * Implements the reference count and the single coroutine hook of AsyncOperation. A mutex guards
 * the count so that Retain and Release may race, and the Release that brings the count to zero
 * deletes the object. The hook stores the waiting object only as an instance ID and resolves it
 * again when it fires. InvokeCoroutine and CleanupCoroutine both clear the callback first, so the
 * cleanup runs at most once per callback that is set.
 */
#include "Runtime/Misc/AsyncOperation.h"

#include "Runtime/BaseClasses/BaseObject.h"

AsyncOperation::AsyncOperation()
    : m_RefCount(0), m_CoroutineCallback(nullptr), m_CoroutineCleanup(nullptr), m_CoroutineUserData(nullptr),
      m_CoroutineBehaviour(0)
{
    // The count starts at 1 on behalf of the creator, who must balance it with one Release.
    Retain();
}

AsyncOperation::~AsyncOperation() = default;

void AsyncOperation::Retain()
{
    Mutex::AutoLock lock(m_RefCountMutex);
    ++m_RefCount;
}

void AsyncOperation::Release()
{
    bool isLast;
    {
        Mutex::AutoLock lock(m_RefCountMutex);
        --m_RefCount;
        isLast = m_RefCount == 0;
    }
    // The delete happens after the lock scope ends because the mutex is a member and would
    // otherwise be destroyed while it is held.
    if (isLast)
        delete this;
}

int AsyncOperation::GetRefCount()
{
    Mutex::AutoLock lock(m_RefCountMutex);
    return m_RefCount;
}

void AsyncOperation::SetCoroutineCallback(CoroutineCallback* callback, Object* object, void* userData,
                                          CoroutineCleanup* cleanup)
{
    m_CoroutineCallback = callback;
    // Only the instance ID is kept, so an object destroyed before the operation finishes is
    // detected at invoke time rather than dereferenced.
    m_CoroutineBehaviour = object ? object->GetInstanceID() : 0;
    m_CoroutineUserData = userData;
    m_CoroutineCleanup = cleanup;
}

void AsyncOperation::InvokeCoroutine()
{
    if (!m_CoroutineCallback)
        return;
    CoroutineCallback* callback = m_CoroutineCallback;
    // Cleared before the callback runs, so a nested InvokeCoroutine or CleanupCoroutine from
    // inside the callback returns early and the cleanup cannot run twice.
    m_CoroutineCallback = nullptr;
    Object* object = nullptr;
    if (m_CoroutineBehaviour != 0)
    {
        object = InstanceIDToObject(m_CoroutineBehaviour);
        if (!object)
            object = InstanceIDToObjectLoading(m_CoroutineBehaviour);
    }
    // If neither lookup finds the object, the resume is skipped, but the cleanup below still runs.
    if (object)
        callback(object, m_CoroutineUserData);
    if (m_CoroutineCleanup)
        m_CoroutineCleanup(m_CoroutineUserData);
}

void AsyncOperation::CleanupCoroutine()
{
    if (!m_CoroutineCallback)
        return;
    m_CoroutineCallback = nullptr;
    if (m_CoroutineCleanup)
        m_CoroutineCleanup(m_CoroutineUserData);
}
