#pragma once
#include <cstdint>
#include <vector>

#include "Runtime/BaseClasses/LevelGameManager.h"
#include "Runtime/Camera/RenderManager.h"
#include "Runtime/Math/ColorRGBA32.h"
#include "Runtime/Math/Matrix4x4f.h"
#include "Runtime/Math/Vector3f.h"

// Keeps the level's halos (soft glowing discs around points, facing the camera; lights own them) and draws them
// all in one draw call when a camera's render loop reaches queue 3000. A level settings manager; main thread only.
class HaloManager : public LevelGameManager, public Renderable
{
    OXBEL_DECLARE_CLASS(HaloManager, LevelGameManager)
    HaloManager(BaseAllocator* allocator, ObjectCreationMode mode) : LevelGameManager(allocator, mode) {}
    // Leaves the render manager's renderables.
    ~HaloManager() override;

    // At most this many halos are drawn per camera (21 vertices each stay within 16-bit indices).
    static constexpr int kMaxDrawnHalos = 3120;
    static constexpr int kRenderQueue = 3000;

    struct Halo
    {
        Vector3f position; // world space
        ColorRGBA32 color{0, 0, 0, 255};
        float size = 1.0F; // radius in world units
        int handle = 0;
        uint32_t layerMask = 1; // the bit of the owner's layer
    };

    // Registers the manager under queue 3000 and makes the shared halo material on first use.
    void DidLoad(int mode) override;

    // A new halo; handles grow while the list is not empty and restart at 1 once it is.
    int AddHalo();
    // Nothing for an unknown handle.
    void UpdateHalo(int handle, const Vector3f& position, ColorRGBA32 color, float size, uint32_t layerMask);
    void DeleteHalo(int handle);
    const std::vector<Halo>& GetHalos() const { return m_Halos; }

    // A vertex of the halo strip (channels vertex, colour, texcoord): camera-space position.
    struct Vertex
    {
        Vector3f position;
        ColorRGBA32 color;
        float u, v;
    };
    // Writes 21 vertices for each of the first 3120 halos that lie in front of the camera by at least their size
    // and on a layer of the culling mask; returns how many were written.
    int WriteVertices(const Matrix4x4f& worldToCamera, uint32_t cullingMask, void* vertices) const;
    // The colour of a halo at camera-space depth (negative in front) fading out closer than twice its size.
    static ColorRGBA32 FadeNearCamera(ColorRGBA32 color, float depth, float size);

    // Draws the halos for the render manager's current camera.
    void RenderRenderable(int queue) override;

private:
    std::vector<Halo> m_Halos;
};
