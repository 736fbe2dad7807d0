#include "Runtime/GameCode/Behaviour.h"

#include "Runtime/GameCode/BaseBehaviourManager.h"
#include "Runtime/Serialize/SerializeUtility.h"

OXBEL_IMPLEMENT_ABSTRACT_CLASS(Behaviour)

Behaviour::Behaviour(BaseAllocator* allocator, ObjectCreationMode mode) : Component(allocator, mode) {}

void Behaviour::DidLoad(int mode)
{
    Super::DidLoad(mode);
    UpdateEnabledState(IsActive());
}

void Behaviour::Deactivate(int mode)
{
    Super::Deactivate(mode);
    UpdateEnabledState(false);
}

void Behaviour::SetEnabled(bool enabled)
{
    if (enabled == m_Enabled)
        return;
    m_Enabled = enabled;
    UpdateEnabledState(IsActive());
}

void Behaviour::UpdateEnabledState(bool active)
{
    bool wanted = active && m_Enabled;
    if (wanted == m_AddedToManager)
        return;
    // The flag changes before the call, so a behaviour that asks during AddToManager sees itself as added.
    m_AddedToManager = wanted;
    if (wanted)
        AddToManager();
    else
        RemoveFromManager();
}

void Behaviour::InitializeClass()
{
    InitializeBehaviourManagers();
}

void Behaviour::CleanupClass()
{
    CleanupBehaviourManagers();
}

// The component part, then the enabled switch as one byte padded to four.
template <class TransferFunction> void Behaviour::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.TransferWithTypeString(m_Enabled, "m_Enabled", "UInt8", 0x101);
    transfer.Align();
}

IMPLEMENT_OBJECT_SERIALIZE(Behaviour)
