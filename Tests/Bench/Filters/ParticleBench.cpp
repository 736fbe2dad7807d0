// "10 000 particles": one world-space fountain that spawns 10 000 particles a second with a life of one second,
// animated (colour keys, gravity, damping, growth) and drawn as additive billboards by a camera 12 m away,
// 480 x 320 on Mesa's llvmpipe. Steps of 1/30 s; 60 frames warm the effect up to its steady 10 000 live
// particles, then the mean time of a frame over 300 frames: simulation only (draw:0), or simulation, the
// renderer update, cull, render and a read-back of one pixel so the rasterizer has finished (draw:1).
// Run from a Release build: GALLIUM_DRIVER=llvmpipe ./ParticleBench
#include <benchmark/benchmark.h>

#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/Camera/Camera.h"
#include "Runtime/Filters/Particles/EllipsoidParticleEmitter.h"
#include "Runtime/Filters/Particles/ParticleAnimator.h"
#include "Runtime/Filters/Particles/ParticleRenderer.h"
#include "Runtime/Graphics/Transform.h"
#include "Runtime/Misc/ComponentUtility.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/Shader.h"
#include "Tests/Bench/HeadlessRenderFixture.h"
#include "Tools/DataBuilder/Builder/BuiltinShaders.h"

namespace
{
const int kWidth = 480, kHeight = 320;
const float kStep = 1.0F / 30.0F;

struct Fountain
{
    HeadlessRenderFixture fixture{kWidth, kHeight};
    Camera* camera = nullptr;
    EllipsoidParticleEmitter* emitter = nullptr;

    Fountain()
    {
        if (fixture.IsReady())
            BuildScene();
    }

    void BuildScene()
    {
        auto* shader = static_cast<Shader*>(Produce(ClassID(Shader), 0, nullptr, kCreateObjectDefault));
        shader->SetScript(FindBuiltinShaderText("Particle Add.shader"));
        Material* material = Material::CreateMaterial(*shader, 0);

        GameObject& effect = CreateGameObject(
            "Fountain", {"Transform", "EllipsoidParticleEmitter", "ParticleAnimator", "ParticleRenderer"});
        emitter = FindComponentOfClass<EllipsoidParticleEmitter>(effect);
        emitter->m_MinEmission = emitter->m_MaxEmission = 10000.0F;
        emitter->m_MinEnergy = emitter->m_MaxEnergy = 1.0F;
        emitter->m_MinSize = 0.1F;
        emitter->m_MaxSize = 0.3F;
        emitter->m_LocalVelocity = Vector3f(0, 6, 0);
        emitter->m_RndVelocity = Vector3f(2, 1, 2);
        ParticleAnimator& animator = *FindComponentOfClass<ParticleAnimator>(effect);
        animator.m_Force = Vector3f(0, -9.8F, 0);
        animator.m_Damping = 0.8F;
        animator.m_SizeGrow = 0.2F;
        FindComponentOfClass<ParticleRenderer>(effect)->SetMaterial(material, 0);

        GameObject& eye = CreateGameObject("Camera", {"Transform", "Camera"});
        FindComponentOfClass<Transform>(eye)->SetPosition(Vector3f(0, 2, -12));
        camera = FindComponentOfClass<Camera>(eye);
        camera->SetClearFlags(Camera::kClearSolidColor);
    }

    void Frame(bool draw)
    {
        emitter->Update(kStep);
        if (draw)
            fixture.DrawFrame(*camera);
    }
};

void BM_TenThousandParticles(benchmark::State& state)
{
    static Fountain scene;
    if (!scene.camera)
    {
        state.SkipWithError("no headless GL context");
        return;
    }
    const bool draw = state.range(0) != 0;
    for (int i = 0; i < 60; ++i)
        scene.Frame(draw);
    for (auto _ : state)
        scene.Frame(draw);
    state.counters["live"] = static_cast<double>(scene.emitter->GetParticles().size());
}
BENCHMARK(BM_TenThousandParticles)->Iterations(300)->Unit(benchmark::kMillisecond)->Arg(0)->Arg(1)->ArgName("draw");
} // namespace
