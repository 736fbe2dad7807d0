#pragma once
#include <vector>

#include "Runtime/Geometry/AABB.h"

class Light;
struct SceneNode;

// Knows every light enabled on an active game object of the level, keeps the main light (the most important
// directional light) and answers, for each drawn object, which lights reach it, most important first, at most
// eight. Owned by the level's RenderSettings; main thread only.
class LightManager
{
public:
    enum
    {
        kMaxObjectLights = 8
    };

    // Slot of the light; freed slots are reused.
    int AddLight(Light& light);
    void RemoveLight(Light& light, int index);
    // The slot's influence box follows the light.
    void UpdateLight(Light& light, int index);
    // The light may become the main light, or stop being it.
    void UpdateMainLight(Light& light);
    Light* GetMainLight() const { return m_MainLight; }

    // Appends the lights that reach the node (which has a visible record), most important first, at most
    // min(8, the device's light limit); returns how many. Lightmapped objects skip lights baked for them.
    int GetObjectLights(const SceneNode& node, bool lightmapped, std::vector<Light*>& out);
    // Sets the lights up as device lights 0, 1 ... and switches the device lights above them off.
    static void SetupVertexLights(int count, Light* const* lights);

    // Importance of a light for an object at a squared distance from it; the render-mode bias included.
    static float ObjectImportance(const Light& light, float squaredDistance);

private:
    struct LightRecord
    {
        AABB influence;
        Light* light = nullptr;
    };
    struct ScoredLight
    {
        Light* light;
        float importance;
    };

    void FillLightRecord(LightRecord& record, Light& light);
    void RecalculateMainLight();
    bool Reaches(const LightRecord& record, const SceneNode& node) const;

    std::vector<LightRecord> m_Slots;
    Light* m_MainLight = nullptr;
    float m_MainLightImportance = 0.0F;
    std::vector<ScoredLight> m_Scratch;
};
