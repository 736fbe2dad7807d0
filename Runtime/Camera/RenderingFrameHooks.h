#pragma once

// What the player loop asks of rendering besides cameras and screenshots (which it calls directly): the scene's
// sweep, renderers, particles, skinning, temporary render textures, in the order the loop calls it. Rendering
// installs its answers at graphics start-up (RenderingHooks.h; parts not built yet do nothing there); with
// nothing installed the player skips the calls. Main thread only.
class RenderingFrameHooks
{
public:
    virtual ~RenderingFrameHooks() = default;
    // The scene's per-frame update: visits its renderer lists with the scene frame counter.
    virtual void SceneFrameUpdate(short frameCounter) = 0;
    // Frees the pooled temporary render textures unused for more than 15 frames.
    virtual void GarbageCollectRenderBuffers() = 0;
    // Advances every particle emitter by the frame's delta time.
    virtual void UpdateAllEmitters() = 0;
    // Lets every renderer pending an update add itself to, update itself in or leave the scene.
    virtual void UpdateAllRenderers() = 0;
    // Skins every skinned mesh renderer for the frame; called only when the frame renders.
    virtual void UpdateAllSkinning() = 0;
    // Destroys the renderers created for this frame's immediate draws.
    virtual void ClearIntermediateRenderers() = 0;
    // Re-seeds the process-wide random generators of the particle animator, the ellipsoid particle emitter and
    // the particle emitter after a level switch, so that a level plays the same way every time it is loaded.
    virtual void SeedParticleGenerators(unsigned animatorSeed, unsigned ellipsoidEmitterSeed, unsigned emitterSeed) = 0;
};

inline RenderingFrameHooks*& RenderingFrameHooksSlot()
{
    static RenderingFrameHooks* hooks = nullptr;
    return hooks;
}
inline RenderingFrameHooks* GetRenderingFrameHooks()
{
    return RenderingFrameHooksSlot();
}
inline void SetRenderingFrameHooks(RenderingFrameHooks* hooks)
{
    RenderingFrameHooksSlot() = hooks;
}
