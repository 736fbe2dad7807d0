/*
 * Times one frame of the player loop in a player set up once with only the time, input and
 * delayed-call managers, which are made in code. One frame runs during setup, so the timed frames
 * do not include first-frame work. EmptyFrame times frames with no behaviours. FrameWithBehaviours
 * first enables a given number of no-op behaviours and then reports items per behaviour, so the
 * per-behaviour cost can be read against the empty frame.
 */
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "Runtime/Allocator/OxbelDefaultAllocator.h"
#include "Runtime/BaseClasses/ClassRegistration.h"
#include "Runtime/BaseClasses/ManagerContext.h"
#include "Runtime/GameCode/BaseBehaviourManager.h"
#include "Runtime/GameCode/Behaviour.h"
#include "Runtime/GameCode/DelayedCallManager.h"
#include "Runtime/Input/InputManager.h"
#include "Runtime/Input/TimeManager.h"
#include "Runtime/Misc/Player.h"
#include "Runtime/Utilities/ListNode.h"

namespace
{
// A behaviour whose Update does nothing, in the per-frame list.
class NoOpBehaviour : public Behaviour
{
public:
    // The node is tied to this behaviour, so the manager's list can reach it.
    NoOpBehaviour() : Behaviour(&GetDefaultAllocator(), kCreateObjectDefault), m_Node(this) {}
    // Unlinks on destruction so the manager's list keeps no node that the unique_ptr has freed.
    ~NoOpBehaviour() override { ListNode::RemoveFromList(m_Node); }
    // ClobberMemory keeps the empty Update from being optimized away, so each call costs a real
    // dispatch.
    void Update() override { benchmark::ClobberMemory(); }
    void AddToManager() override { GetBehaviourManager().AddBehaviour(m_Node, 0); }
    void RemoveFromManager() override { ListNode::RemoveFromList(m_Node); }

private:
    ListNode m_Node;
};

// The default managers created in code, as a player without data would have them.
void SetUpPlayer()
{
    static bool done = false;
    if (done)
        return;
    done = true;
    RegisterAllClasses();
    InitializeClassRegistry();
    const struct
    {
        int slot;
        int classID;
    } kManagers[] = {{kTimeManagerSlot, ClassID(TimeManager)},
                     {kInputManagerSlot, ClassID(InputManager)},
                     {kDelayedCallManagerSlot, ClassID(DelayedCallManager)}};
    for (const auto& manager : kManagers)
        SetManagerPtrInContext(manager.slot,
                               static_cast<GameManager*>(Produce(manager.classID, 0, nullptr, kCreateObjectDefault)));
    InitializeBehaviourManagers();
    // One warm-up frame, outside any timing.
    PlayerLoop(true, false);
}

void EmptyFrame(benchmark::State& state)
{
    SetUpPlayer();
    for (auto _ : state)
        PlayerLoop(true, false);
}
BENCHMARK(EmptyFrame);

void FrameWithBehaviours(benchmark::State& state)
{
    SetUpPlayer();
    std::vector<std::unique_ptr<NoOpBehaviour>> behaviours;
    for (int64_t i = 0; i < state.range(0); ++i)
    {
        behaviours.push_back(std::make_unique<NoOpBehaviour>());
        // Enables each behaviour; AddToManager is the override that links `m_Node` into the
        // behaviour manager's list.
        behaviours.back()->UpdateEnabledState(true);
    }
    for (auto _ : state)
        PlayerLoop(true, false);
    // One item per behaviour per frame, so 10 000 behaviours over 50 frames count 500 000 items.
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(FrameWithBehaviours)->Arg(10000);
} // namespace
