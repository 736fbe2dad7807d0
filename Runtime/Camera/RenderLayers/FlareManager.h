#pragma once
#include <cstdint>
#include <map>
#include <vector>

#include "Runtime/Math/ColorRGBAf.h"
#include "Runtime/Math/Vector3f.h"

class Camera;
class Flare;

// A flare source: a lens flare component or a light.
struct FlareRecord
{
    ColorRGBAf color{0, 0, 0, 0};
    Vector3f position; // world position, or the direction of a directional source
    int flare = 0;     // instance ID of the Flare, 0 for none
    uint32_t layerMask = 0xFFFFFFFFu;
    uint32_t ignoreLayers = 0xFFFFFFFFu;
    float brightness = 0.0F;
    bool directional = false;
    bool used = true;
};

// Owns the flare slots, one fade value (0..1) per slot and camera, and the flare material. Sources fade in over
// 1/3 s while in view and unoccluded by colliders, and out over 2/3 s. Flare layers draw the flares of their
// camera. One for the process, never destroyed; main thread only.
class FlareManager
{
public:
    static FlareManager& Get();

    // The first unused slot (its fades reset), or a new one.
    int AddFlare();
    void UpdateFlare(int slot, Flare* flare, const Vector3f& position, bool directional, float brightness,
                     const ColorRGBAf& color, uint32_t layerMask, uint32_t ignoreLayers);
    // The slot is free for the next AddFlare.
    void DeleteFlare(int slot);
    void AddCamera(const Camera& camera);
    void RemoveCamera(const Camera& camera);
    // Fades and draws every flare for the render manager's current camera.
    void RenderFlares();

    // Moves the fades of the camera's flares towards their targets (in view and not hidden by a collider).
    void UpdateVisibility(const Camera& camera);
    float GetFade(const Camera& camera, int slot) const;
    const std::vector<FlareRecord>& GetRecords() const { return m_Records; }

private:
    FlareManager() = default;
    // Makes the material from "Internal-Flare.shader"; retried while the shader is missing.
    void TryCreateMaterial();
    // Whether something blocks the camera's view of the source; false without physics.
    bool IsOccluded(const Camera& camera, const FlareRecord& record) const;

    std::vector<FlareRecord> m_Records;
    std::map<const Camera*, std::vector<float>> m_Fades;
    int m_MaterialID = 0;
};
