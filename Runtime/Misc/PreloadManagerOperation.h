#pragma once
#include <atomic>

#include "Runtime/Misc/AsyncOperation.h"

// An operation the background loader performs: its work on the loading thread (Perform), an optional step on
// the main thread, and whether the next frame must wait for it. Progress and the done flag are written by
// either thread and read by the main thread, which may see a value one frame late.
class PreloadManagerOperation : public AsyncOperation
{
public:
    bool IsDone() const override { return m_IsDone.load(); }
    float GetProgress() const override { return m_Progress.load(); }
    int GetPriority() const override { return m_Priority.load(); }
    void SetPriority(int priority) override { m_Priority.store(priority); }

    // Loading thread.
    virtual void Perform() = 0;
    // Main thread, after Perform, when HasIntegrateMainThread answers true.
    virtual void IntegrateMainThread() {}
    virtual bool HasIntegrateMainThread() { return false; }
    virtual bool MustCompleteNextFrame() { return false; }

protected:
    std::atomic<int> m_Priority{0};
    std::atomic<bool> m_IsDone{false};
    std::atomic<float> m_Progress{0.0f};
};
