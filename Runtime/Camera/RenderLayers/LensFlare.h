#pragma once
#include <cstdint>

#include "Runtime/Camera/RenderLayers/Flare.h"
#include "Runtime/Camera/RenderLayers/FlareReference.h"
#include "Runtime/GameCode/Behaviour.h"

// Shows a flare at its game object's position or, when directional, in the direction its transform faces away
// from, through a slot of the flare manager while enabled on an active game object. Not in the class registry
// (see Flare.h). Owned by its game object; main thread only.
class LensFlare : public Behaviour
{
    OXBEL_DECLARE_CLASS(LensFlare, Behaviour)
    DECLARE_OBJECT_SERIALIZE(LensFlare)
    LensFlare(BaseAllocator* allocator, ObjectCreationMode mode) : Behaviour(allocator, mode) {}

    void Reset() override;
    void DidLoad(int mode) override;
    void AddToManager() override;
    void RemoveFromManager() override;

    // Hands the current settings and place to the manager's slot.
    void UpdateFlare();
    int GetSlot() const { return m_Slot; }

    FlareReference m_Flare;
    ColorRGBAf m_Color{1, 1, 1, 0};
    float m_Brightness = 1.0F;
    uint32_t m_IgnoreLayers = 6; // layers 1 and 2
    bool m_Directional = false;

private:
    int m_Slot = -1;
};
