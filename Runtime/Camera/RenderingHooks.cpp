/*
 * Binds the rendering subsystem to two hook slots: one object answers the player loop's per-frame
 * calls, another lets primitive creation reach built-in resources, mesh filters and renderers.
 * Both objects are file-level statics, so installing only stores their addresses and the slots
 * never own them. Uninstalling clears a slot only while it still holds this file's object, so a
 * recorder a test installed in its place stays.
 */
#include "Runtime/Camera/RenderingHooks.h"

#include "Runtime/BaseClasses/ManagerContext.h"
#include "Runtime/Camera/Renderer.h"
#include "Runtime/Camera/RenderingFrameHooks.h"
#include "Runtime/Camera/Scene.h"
#include "Runtime/Filters/Deformation/SkinnedMeshRenderer.h"
#include "Runtime/Filters/Mesh/Mesh.h"
#include "Runtime/Filters/Mesh/MeshFilter.h"
#include "Runtime/Filters/Particles/EllipsoidParticleEmitter.h"
#include "Runtime/Filters/Particles/ParticleAnimator.h"
#include "Runtime/Filters/Particles/ParticleEmitter.h"
#include "Runtime/Graphics/RenderBufferManager.h"
#include "Runtime/Misc/BuiltinResourceManager.h"
#include "Runtime/Misc/PrimitiveCreationHooks.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Utilities/Rand.h"

namespace
{
// The parts of rendering that exist answer; intermediate renderers are not built yet and do nothing.
class RenderingFrameCalls : public RenderingFrameHooks
{
public:
    void SceneFrameUpdate(short frameCounter) override
    {
        // Without a loaded scene the sweep does nothing; the short frame counter passes to the
        // scene's int16_t stamp unchanged.
        if (Scene* scene = GetScenePtr())
            scene->NotifyInvisible(frameCounter);
    }
    void GarbageCollectRenderBuffers() override
    {
        // The pool can be absent; then nothing is collected.
        if (RenderBufferManager* pool = RenderBufferManager::Get())
            pool->GarbageCollect();
    }
    void UpdateAllEmitters() override { ParticleEmitter::UpdateAllEmitters(); }
    void UpdateAllRenderers() override { Renderer::UpdateAllRenderers(); }
    void UpdateAllSkinning() override { SkinnedMeshRenderer::UpdateAllSkinnedMeshes(); }
    void ClearIntermediateRenderers() override {}
    void SeedParticleGenerators(unsigned animatorSeed, unsigned ellipsoidEmitterSeed, unsigned emitterSeed) override
    {
        // Three separate process-wide generators, each with its own seed; the order of the three
        // calls does not matter.
        ParticleAnimator::GetAnimatorRandom().SetSeed(animatorSeed);
        EllipsoidParticleEmitter::GetEllipsoidRandom().SetSeed(ellipsoidEmitterSeed);
        ParticleEmitter::GetEmitterRandom().SetSeed(emitterSeed);
    }
};

class PrimitiveCreationCalls : public PrimitiveCreationHooks
{
public:
    Object* GetBuiltinResource(const std::string& name, int classID) override
    {
        return GetBuiltinResourceManager().GetResource(classID, name);
    }
    void SetMesh(Component& meshFilter, int meshInstanceID) override
    {
        // The caller must pass a MeshFilter, as the cast is unchecked; the mesh is named by
        // instance ID.
        static_cast<MeshFilter&>(meshFilter).SetMesh(PPtr<Mesh>::FromInstanceID(meshInstanceID));
    }
    void SetMaterial(Component& renderer, int materialInstanceID, int index) override
    {
        // Likewise the component must be a Renderer; index picks which material slot is set.
        static_cast<Renderer&>(renderer).SetMaterial(PPtr<Material>::FromInstanceID(materialInstanceID), index);
    }
};

RenderingFrameCalls gFrameCalls;
PrimitiveCreationCalls gPrimitiveCalls;
} // namespace

void InstallRenderingHooks()
{
    SetRenderingFrameHooks(&gFrameCalls);
    SetPrimitiveCreationHooks(&gPrimitiveCalls);
}

void UninstallRenderingHooks()
{
    if (GetRenderingFrameHooks() == &gFrameCalls)
        SetRenderingFrameHooks(nullptr);
    if (GetPrimitiveCreationHooks() == &gPrimitiveCalls)
        SetPrimitiveCreationHooks(nullptr);
}
