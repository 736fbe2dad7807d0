#define OXBEL_LOG_FILE "Runtime/GameCode/CallDelayed"
#include "Runtime/GameCode/DelayedCallManager.h"

#include <cmath>
#include <cstdint>
#include <iterator>

#include "Runtime/BaseClasses/ManagerContext.h"
#include "Runtime/Input/TimeManager.h"
#include "Runtime/Misc/GameObjectUtility.h"
#include "Runtime/Serialize/SerializeUtility.h"
#include "Runtime/Utilities/LogAssert.h"

namespace
{
// Without a time manager (before the global managers exist) the clock stands at 0.
double CurrentTime()
{
    TimeManager* time = GetTimeManagerPtr();
    return time ? time->GetCurTime() : 0.0;
}

int CurrentFrame()
{
    TimeManager* time = GetTimeManagerPtr();
    return time ? time->GetFrameCount() : 0;
}

// The live object, or the object loaded from its file.
Object* FindTarget(int instanceID)
{
    Object* object = InstanceIDToObject(instanceID);
    return object ? object : InstanceIDToObjectLoading(instanceID);
}

void DestroyObjectDelayedCallback(Object* object, void*)
{
    DestroyObjectImmediate(object, false);
}
} // namespace

OXBEL_IMPLEMENT_CLASS(DelayedCallManager)

template <class TransferFunction> void DelayedCallManager::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
}

IMPLEMENT_OBJECT_SERIALIZE(DelayedCallManager)

DelayedCallManager::DelayedCallManager(BaseAllocator* allocator, ObjectCreationMode mode)
    : GlobalGameManager(allocator, mode)
{
}

DelayedCallManager::~DelayedCallManager()
{
    ClearAll();
}

void DelayedCallManager::CallDelayed(CallbackFunction* callback, Object* target, float delay, void* userData,
                                     float repeatRate, CleanupFunction* cleanup, int mode)
{
    // A NaN key would break the ordering of the call map, and an infinite time never comes due: refuse both,
    // releasing the user data now since no update will ever see the call.
    double time = CurrentTime() + (delay == 0.0F ? -1.0 : static_cast<double>(delay));
    float storedTime = static_cast<float>(time);
    if (!std::isfinite(delay) || !std::isfinite(repeatRate) || !std::isfinite(storedTime))
    {
        ErrorString(Format("Delayed call refused: delay %g and repeat rate %g must be finite numbers of seconds",
                           static_cast<double>(delay), static_cast<double>(repeatRate)));
        if (cleanup && userData)
            cleanup(userData);
        return;
    }

    DelayedCall call;
    call.time = storedTime;
    call.frame = (mode & kWaitForNextFrame) ? CurrentFrame() + 1 : -1;
    call.repeatRate = repeatRate;
    call.repeat = repeatRate != 0.0F;
    call.userData = userData;
    call.callback = callback;
    call.cleanup = cleanup;
    call.object = target ? target->GetInstanceID() : 0;
    call.mode = mode;
    call.timeStamp = m_UpdateStamp;
    // multimap::insert places an equal key after the existing ones, which keeps scheduling order.
    m_CallObjects.insert(Container::value_type(call.time, call));
}

namespace
{
// Stamps only grow (wrapping around after 2^32 updates); a call may run in an update whose stamp is later than
// its own. Calls scheduled by a nested update (a level loaded from inside a callback) carry a later stamp than
// the outer update and so wait for the next one, as every call scheduled while an update runs does.
bool IsStampBefore(int callStamp, int updateStamp)
{
    return static_cast<int32_t>(static_cast<uint32_t>(callStamp) - static_cast<uint32_t>(updateStamp)) < 0;
}
} // namespace

void DelayedCallManager::Update(int mask)
{
    float now = static_cast<float>(CurrentTime());
    int frameCount = CurrentFrame();
    m_UpdateStamp = static_cast<int>(static_cast<uint32_t>(m_UpdateStamp) + 1);
    const int stamp = m_UpdateStamp;

    // Each running update keeps its own next position; erasing an entry moves every walker past it, so a callback
    // may cancel anything or run a nested update.
    Container::iterator next = m_CallObjects.end();
    m_Walkers.push_back(&next);
    Container::iterator entry = m_CallObjects.begin();
    while (entry != m_CallObjects.end() && entry->first <= now)
    {
        next = std::next(entry);
        DelayedCall& call = entry->second;
        bool eligible = (call.mode & mask) != 0 && IsStampBefore(call.timeStamp, stamp) && frameCount >= call.frame;
        if (eligible)
            RunCall(entry);
        entry = next;
    }
    m_Walkers.pop_back();
}

void DelayedCallManager::RunCall(Container::iterator entry)
{
    DelayedCall call = entry->second;
    Object* target = FindTarget(call.object);
    if (target == nullptr)
    {
        EraseCallAndCleanup(entry);
    }
    else if (call.repeat)
    {
        // The copy keeps the user data and the old stamp; the callback may cancel it.
        DelayedCall repeated = call;
        repeated.time += repeated.repeatRate;
        // A rate too small to move the float time would put the copy right back behind the walk, where two such
        // calls leap over each other for ever; such a copy waits for the next update instead.
        if (repeated.time == call.time)
            repeated.timeStamp = m_UpdateStamp;
        if (repeated.mode & kWaitForNextFrame)
            repeated.frame = CurrentFrame() + 1;
        m_CallObjects.insert(Container::value_type(repeated.time, repeated));
        EraseCall(entry);
        call.callback(target, call.userData);
    }
    else
    {
        EraseCall(entry);
        call.callback(target, call.userData);
        if (call.cleanup && call.userData)
            call.cleanup(call.userData);
    }
}

void DelayedCallManager::EraseCall(Container::iterator entry)
{
    for (Container::iterator* walker : m_Walkers)
        if (*walker == entry)
            ++*walker;
    m_CallObjects.erase(entry);
}

void DelayedCallManager::EraseCallAndCleanup(Container::iterator entry)
{
    CleanupFunction* cleanup = entry->second.cleanup;
    void* userData = entry->second.userData;
    EraseCall(entry);
    if (cleanup && userData)
        cleanup(userData);
}

void DelayedCallManager::CancelCallDelayed(Object* target, CallbackFunction* callback, ShouldCancelCall* predicate,
                                           void* predicateArgument)
{
    int instanceID = target ? target->GetInstanceID() : 0;
    // The walk position is a walker too: a clean-up may cancel the very call it would visit next.
    Container::iterator entry = m_CallObjects.begin();
    m_Walkers.push_back(&entry);
    while (entry != m_CallObjects.end())
    {
        Container::iterator current = entry++;
        const DelayedCall& call = current->second;
        if (call.object != instanceID || call.callback != callback)
            continue;
        if (predicate && !predicate(call.userData, predicateArgument))
            continue;
        EraseCallAndCleanup(current);
    }
    m_Walkers.pop_back();
}

void DelayedCallManager::CancelCallDelayed2(Object* target, CallbackFunction* callback1, CallbackFunction* callback2)
{
    int instanceID = target ? target->GetInstanceID() : 0;
    Container::iterator entry = m_CallObjects.begin();
    m_Walkers.push_back(&entry);
    while (entry != m_CallObjects.end())
    {
        Container::iterator current = entry++;
        const DelayedCall& call = current->second;
        if (call.object == instanceID && (call.callback == callback1 || call.callback == callback2))
            EraseCallAndCleanup(current);
    }
    m_Walkers.pop_back();
}

void DelayedCallManager::CancelAllCallDelayed(Object* target)
{
    int instanceID = target ? target->GetInstanceID() : 0;
    Container::iterator entry = m_CallObjects.begin();
    m_Walkers.push_back(&entry);
    while (entry != m_CallObjects.end())
    {
        Container::iterator current = entry++;
        if (current->second.object == instanceID)
            EraseCallAndCleanup(current);
    }
    m_Walkers.pop_back();
}

void DelayedCallManager::ClearAll()
{
    // Detach the calls first: a clean-up that schedules or cancels must not walk a container being emptied.
    Container calls;
    calls.swap(m_CallObjects);
    for (Container::iterator* walker : m_Walkers)
        *walker = m_CallObjects.end();
    for (Container::value_type& entry : calls)
        if (entry.second.cleanup && entry.second.userData)
            entry.second.cleanup(entry.second.userData);
}

void DestroyObjectDelayed(Object* object, float delay)
{
    GetDelayedCallManager().CallDelayed(&DestroyObjectDelayedCallback, object, delay, nullptr, 0.0F, nullptr,
                                        DelayedCallManager::kRunFixedStep | DelayedCallManager::kRunDynamicFrame);
}
