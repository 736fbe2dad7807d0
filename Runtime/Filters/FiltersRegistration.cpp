/*
 * Registers each class of the filters area (mesh, mesh filter and renderers, font, trail and
 * particle classes) with the class registry, once per class ID. Each call passes the function that
 * registers the class together with its base, then an init callback and a cleanup callback, with
 * nullptr where the class has none. Only MeshFilter, MeshRenderer, SkinnedMeshRenderer and
 * TrailRenderer pass an init callback, and no class passes a cleanup callback.
 */
#include "Runtime/BaseClasses/ClassRegistration.h"

#include "Runtime/Filters/Deformation/SkinnedMeshRenderer.h"
#include "Runtime/Filters/Mesh/Mesh.h"
#include "Runtime/Filters/Mesh/MeshFilter.h"
#include "Runtime/Filters/Mesh/MeshRenderer.h"
#include "Runtime/Filters/Misc/Font.h"
#include "Runtime/Filters/Misc/TrailRenderer.h"
#include "Runtime/Filters/Particles/EllipsoidParticleEmitter.h"
#include "Runtime/Filters/Particles/ParticleAnimator.h"
#include "Runtime/Filters/Particles/ParticleEmitter.h"
#include "Runtime/Filters/Particles/ParticleRenderer.h"
#include "Runtime/Filters/Particles/WorldParticleCollider.h"

// Every class of this area, by class ID. Init and cleanup callbacks are added here as classes need them.
void RegisterFiltersClasses()
{
    // Each registration is keyed by the ClassID of the very class whose RegisterClassAndBase and
    // callbacks follow, so the ID and the functions must always name the same class.
    RegisterClassCallbacks(ClassID(EllipsoidParticleEmitter), &EllipsoidParticleEmitter::RegisterClassAndBase, nullptr,
                           nullptr);
    RegisterClassCallbacks(ClassID(Font), &Font::RegisterClassAndBase, nullptr, nullptr);
    RegisterClassCallbacks(ClassID(Mesh), &Mesh::RegisterClassAndBase, nullptr, nullptr);
    RegisterClassCallbacks(ClassID(MeshFilter), &MeshFilter::RegisterClassAndBase, &MeshFilter::InitializeClass,
                           nullptr);
    RegisterClassCallbacks(ClassID(MeshRenderer), &MeshRenderer::RegisterClassAndBase, &MeshRenderer::InitializeClass,
                           nullptr);
    RegisterClassCallbacks(ClassID(ParticleAnimator), &ParticleAnimator::RegisterClassAndBase, nullptr, nullptr);
    RegisterClassCallbacks(ClassID(ParticleEmitter), &ParticleEmitter::RegisterClassAndBase, nullptr, nullptr);
    RegisterClassCallbacks(ClassID(ParticleRenderer), &ParticleRenderer::RegisterClassAndBase, nullptr, nullptr);
    RegisterClassCallbacks(ClassID(SkinnedMeshRenderer), &SkinnedMeshRenderer::RegisterClassAndBase,
                           &SkinnedMeshRenderer::InitializeClass, nullptr);
    RegisterClassCallbacks(ClassID(TrailRenderer), &TrailRenderer::RegisterClassAndBase,
                           &TrailRenderer::InitializeClass, nullptr);
    RegisterClassCallbacks(ClassID(WorldParticleCollider), &WorldParticleCollider::RegisterClassAndBase, nullptr,
                           nullptr);
}
