/*
 * Wraps one POSIX thread-specific key; m_IsValid records whether creation succeeded, and every
 * access checks it.
 */
#include "Runtime/Threads/ThreadSpecificValue.h"

#include "Runtime/Utilities/LogAssert.h"

namespace
{
const char* const kThreadSpecificValueFile = "Runtime/Threads/ThreadSpecificValue";
}

ThreadSpecificValue::ThreadSpecificValue() : m_Key()
{
    // No destructor callback is given, so a thread's value is not freed when that thread exits.
    int rc = pthread_key_create(&m_Key, nullptr);
    m_IsValid = rc == 0;
    if (rc != 0)
        ReportLogMessage("rc != 0", 0, kThreadSpecificValueFile, 15, kLogModeError);
}

ThreadSpecificValue::~ThreadSpecificValue()
{
    if (!m_IsValid)
        return;
    // Deleting the key frees no thread's value.
    int rc = pthread_key_delete(m_Key);
    if (rc != 0)
        ReportLogMessage("rc != 0", 0, kThreadSpecificValueFile, 31, kLogModeError);
}

void* ThreadSpecificValue::GetValue() const
{
    // A key that could not be created holds nothing; reading it would touch another owner's key.
    return m_IsValid ? pthread_getspecific(m_Key) : nullptr;
}

void ThreadSpecificValue::SetValue(void* value)
{
    if (m_IsValid)
        pthread_setspecific(m_Key, value);
}
