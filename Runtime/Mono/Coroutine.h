#pragma once
#include <cstdint>

#include "Runtime/Mono/MonoTypes.h"
#include "Runtime/Utilities/ListNode.h"

class AsyncOperation;
class MonoBehaviour;
class Object;

// One running script coroutine: the managed enumerator and what it waits for. Reference counted: every holder
// (the starter during its first step, a step in progress, each scheduled continuation, a coroutine waiting for
// this one) owns one reference and gives it back through Coroutine::Release. Main thread only.
struct Coroutine
{
    Coroutine() : m_Node(this) {}
    Coroutine(const Coroutine&) = delete;
    Coroutine& operator=(const Coroutine&) = delete;

    MonoObject* m_Enumerator = nullptr;
    uint32_t m_EnumeratorHandle = 0; // strong, pinned
    MonoMethod* m_Method = nullptr;  // null when the script handed over an enumerator object
    MonoMethod* m_MoveNext = nullptr;
    MonoMethod* m_Current = nullptr;
    void* m_MethodCode = nullptr;
    void* m_MoveNextCode = nullptr;
    void* m_CurrentCode = nullptr;
    MonoBehaviour* m_Behaviour = nullptr; // cleared when the behaviour stops all its coroutines
    int m_RefCount = 0;
    bool m_IsReferencedByMono = false;
    bool m_DoneRunning = false;
    Coroutine* m_WaitingFor = nullptr;
    Coroutine* m_ContinueWhenFinished = nullptr; // the coroutine waiting for this one
    AsyncOperation* m_AsyncOperation = nullptr;  // retained while waited for
    ListNode m_Node;                             // in the behaviour's coroutine list

    // Gives back one reference; the last one ends the coroutine (its waiter is dropped, not resumed) and frees
    // the record unless a managed Coroutine object still refers to it.
    static void Release(void* record);
    // The finalizer path of a managed Coroutine object, and the runtime shutdown's for one never finalized.
    static void ReleaseFromManaged(void* record);
    // Runs the enumerator to its next yield and schedules the continuation by what it yielded.
    static void RunStep(Coroutine* record);
    // The continuation handed to every scheduler: the target must be the record's behaviour.
    static void Continue(Object* behaviour, void* record);
    static void FreeRecord(Coroutine* record);
};
