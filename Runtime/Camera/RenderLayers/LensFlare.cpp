/*
 * Keeps a flare manager slot in step with this behaviour. AddToManager takes a slot and fills it,
 * RemoveFromManager frees it and stores −1, and UpdateFlare pushes the flare, its place,
 * brightness, colour and layer masks into the slot. DidLoad refreshes the slot after a load that
 * did not come from the main thread, as long as a slot is held.
 */
#include "Runtime/Camera/RenderLayers/LensFlare.h"

#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/Camera/RenderLayers/FlareManager.h"
#include "Runtime/Graphics/Transform.h"
#include "Runtime/Serialize/SerializeUtility.h"
#include "Runtime/Utilities/BitField.h"

OXBEL_IMPLEMENT_CLASS(LensFlare)
IMPLEMENT_OBJECT_SERIALIZE(LensFlare)

template <class TransferFunction> void LensFlare::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.Transfer(m_Flare, "m_Flare", 0x800);
    transfer.Transfer(m_Color, "m_Color", 0x800);
    transfer.Transfer(m_Brightness, "m_Brightness");
    // The mask goes through a BitField for serialization. Its bits are copied back so that reading
    // updates the field.
    BitField ignoreLayers{m_IgnoreLayers};
    transfer.Transfer(ignoreLayers, "m_IgnoreLayers");
    m_IgnoreLayers = ignoreLayers.m_Bits;
    transfer.Transfer(m_Directional, "m_Directional");
}

void LensFlare::Reset()
{
    Super::Reset();
    m_Color = ColorRGBAf(1, 1, 1, 0);
    m_Brightness = 1.0F;
    m_IgnoreLayers = 6;
    m_Directional = false;
}

void LensFlare::DidLoad(int mode)
{
    Super::DidLoad(mode);
    // A slot of −1 means the flare is not registered, so there is nothing to update.
    if (!(mode & kDidLoadFromMainThread) && m_Slot != -1)
        UpdateFlare();
}

void LensFlare::AddToManager()
{
    m_Slot = FlareManager::Get().AddFlare();
    UpdateFlare();
}

void LensFlare::RemoveFromManager()
{
    FlareManager::Get().DeleteFlare(m_Slot);
    m_Slot = -1;
}

void LensFlare::UpdateFlare()
{
    const Transform* transform = FindComponentOfClass<Transform>(GetGameObject());
    // Without a transform the origin is used. Directional flares pass the transformed forward axis
    // instead of a position.
    const Vector3f position = !transform      ? Vector3f::zero
                              : m_Directional ? transform->TransformDirection(Vector3f(0, 0, 1))
                                              : transform->GetPosition();
    // Shifting a 32-bit one by 32 or more is undefined, so those layers get an empty mask. Layer 5
    // gives 0x20.
    const uint32_t layer = GetGameObject().GetLayer();
    FlareManager::Get().UpdateFlare(m_Slot, m_Flare.Resolve(), position, m_Directional, m_Brightness, m_Color,
                                    layer < 32 ? 1u << layer : 0u, m_IgnoreLayers);
}
