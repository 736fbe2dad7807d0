#pragma once
#include <map>
#include <vector>

#include "Runtime/BaseClasses/GlobalGameManager.h"
#include "Runtime/Serialize/SerializeDeclare.h"
#include "Runtime/Utilities/MemoryPoolAllocator.h"

// Runs callbacks later, at a due time and at chosen points of the frame, on behalf of an engine object (script
// Start, coroutines, Invoke, delayed destruction). Global manager in table slot 9; main thread only.
class DelayedCallManager : public GlobalGameManager
{
    OXBEL_DECLARE_CLASS(DelayedCallManager, GlobalGameManager)
    // No stored fields: the manager is written and read as its (empty) base part.
    DECLARE_OBJECT_SERIALIZE(DelayedCallManager)
    typedef void CallbackFunction(Object* target, void* userData);
    typedef void CleanupFunction(void* userData);
    typedef bool ShouldCancelCall(void* callUserData, void* cancelArgument);

    // Mode bits: the update points of the frame in which a call may run.
    enum
    {
        kRunFixedStep = 1,     // after each fixed time step
        kRunDynamicFrame = 2,  // after Update and after LateUpdate of behaviours
        kRunStartupFrame = 4,  // before the fixed-step loop
        kWaitForNextFrame = 8, // never in the frame in which it was scheduled
        kAfterLevelLoad = 16,  // after a level was loaded
        kEndOfFrame = 32,      // after rendering
    };

    struct DelayedCall
    {
        float time;       // due time on the time manager's clock, seconds; also the map key
        int frame;        // may not run before this frame count; -1 for no limit
        float repeatRate; // seconds added to time after each run of a repeating call
        bool repeat;      // repeatRate != 0
        void* userData;   // handed to callback and cleanup
        CallbackFunction* callback;
        CleanupFunction* cleanup; // may be null; releases userData when the call is removed for good
        int object;               // instance ID of the target; the call is dropped once it is gone
        int mode;
        int timeStamp; // m_UpdateStamp when scheduled: a call never runs in the update that scheduled it
    };
    typedef std::multimap<float, DelayedCall, std::less<float>,
                          MemoryPoolAllocator<std::pair<const float, DelayedCall>>>
        Container;

    DelayedCallManager(BaseAllocator* allocator, ObjectCreationMode mode);
    ~DelayedCallManager() override;

    // Schedules callback(target, userData) delay seconds from now. A delay or repeat rate that is not a finite
    // number is refused with a report; the user data is then cleaned up at once, so it is never leaked.
    void CallDelayed(CallbackFunction* callback, Object* target, float delay, void* userData, float repeatRate,
                     CleanupFunction* cleanup, int mode);
    // Runs the due calls whose mode shares a bit with mask.
    virtual void Update(int mask);

    void CancelCallDelayed(Object* target, CallbackFunction* callback, ShouldCancelCall* predicate,
                           void* predicateArgument);
    void CancelCallDelayed2(Object* target, CallbackFunction* callback1, CallbackFunction* callback2);
    void CancelAllCallDelayed(Object* target);
    // Cleans up every call's user data in time order, then forgets all calls.
    void ClearAll();

    size_t GetCallCount() const { return m_CallObjects.size(); }

private:
    void RunCall(Container::iterator entry);
    void EraseCall(Container::iterator entry);
    void EraseCallAndCleanup(Container::iterator entry);

    Container m_CallObjects;
    // The next positions of the running updates, innermost last; empty outside an update.
    std::vector<Container::iterator*> m_Walkers;
    int m_UpdateStamp = 0;
};

// Destroys the object delay seconds from now, at the first fixed-step or per-frame delayed-call update after that;
// never within the delayed-call update that asked for it. A delay of -100 is due at once.
void DestroyObjectDelayed(Object* object, float delay);
