// "1000 lit cubes": 1000 cubes of 0.5 m sharing one mesh and material in a 10 x 10 x 10 grid of 1 m pitch, one
// directional light along (-3, -10, -5), a camera of fov 60 at (-8, 6, 14) looking at the origin, 480 x 320 on
// Mesa's llvmpipe. 30 frames warm up, then the mean time of a frame (the renderer update, the scene's sweep, cull
// and render, and a read-back of one pixel so the rasterizer has finished) over 300 frames; with dynamic batching
// off (batching:0) and on (batching:1), with the draw calls of a frame.
// Run from a Release build: GALLIUM_DRIVER=llvmpipe ./RenderLoopBench
#include <benchmark/benchmark.h>

#include "External/shaderkit/Library/ShaderPropertyName.h"
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/Light.h"
#include "Runtime/Filters/Mesh/Mesh.h"
#include "Runtime/Filters/Mesh/MeshFilter.h"
#include "Runtime/Filters/Mesh/MeshRenderer.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Graphics/Transform.h"
#include "Runtime/Math/Quaternionf.h"
#include "Runtime/Misc/BuildSettings.h"
#include "Runtime/Misc/ComponentUtility.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/Shader.h"
#include "Tests/Bench/HeadlessRenderFixture.h"
#include "Tools/DataBuilder/Builder/BuiltinShaders.h"
#include "Tools/DataBuilder/Builder/MeshBuilder.h"

namespace
{
const int kWidth = 480, kHeight = 320;

Quaternionf LookingAt(const Vector3f& from, const Vector3f& to)
{
    Quaternionf rotation;
    LookRotationToQuaternion(to - from, Vector3f(0, 1, 0), &rotation);
    return rotation;
}

struct LitCubes
{
    HeadlessRenderFixture fixture{kWidth, kHeight};
    Camera* camera = nullptr;

    LitCubes()
    {
        if (fixture.IsReady())
            BuildScene();
    }

    void BuildScene()
    {
        auto* shader = static_cast<Shader*>(Produce(ClassID(Shader), 0, nullptr, kCreateObjectDefault));
        shader->SetScript(FindBuiltinShaderText("Normal-Diffuse.shader"));
        Material* material = Material::CreateMaterial(*shader, 0);
        material->SetColor(ShaderPropertyName::Init("_Color"), ColorRGBAf(0.9F, 0.6F, 0.3F, 1));
        std::string error;
        Mesh* cube = CreatePrimitiveMesh("cube", error);
        for (int x = 0; x < 10; ++x)
            for (int y = 0; y < 10; ++y)
                for (int z = 0; z < 10; ++z)
                {
                    GameObject& object = CreateGameObject("Cube", {"Transform", "MeshFilter", "MeshRenderer"});
                    Transform& transform = *FindComponentOfClass<Transform>(object);
                    transform.SetPosition(Vector3f(x - 4.5F, y - 4.5F, z - 4.5F));
                    transform.SetLocalScale(Vector3f(0.5F, 0.5F, 0.5F));
                    FindComponentOfClass<MeshFilter>(object)->SetMesh(cube);
                    FindComponentOfClass<MeshRenderer>(object)->SetMaterial(material, 0);
                }
        GameObject& sun = CreateGameObject("Sun", {"Transform", "Light"});
        FindComponentOfClass<Transform>(sun)->SetRotation(LookingAt(Vector3f::zero, Vector3f(-3, -10, -5)));
        Light& light = *FindComponentOfClass<Light>(sun);
        light.SetType(Light::kDirectional);
        light.SetIntensity(0.5F);
        GameObject& eye = CreateGameObject("Camera", {"Transform", "Camera"});
        const Vector3f position(-8, 6, 14);
        FindComponentOfClass<Transform>(eye)->SetPosition(position);
        FindComponentOfClass<Transform>(eye)->SetRotation(LookingAt(position, Vector3f::zero));
        camera = FindComponentOfClass<Camera>(eye);
        camera->SetClearFlags(Camera::kClearSolidColor);
    }

    void Frame() { fixture.DrawFrame(*camera); }
};

void BM_ThousandLitCubes(benchmark::State& state)
{
    static LitCubes scene;
    if (!scene.camera)
    {
        state.SkipWithError("no headless GL context");
        return;
    }
    scene.fixture.GetBuildSettings().SetEnableDynamicBatching(state.range(0) != 0);
    for (int i = 0; i < 30; ++i)
        scene.Frame();
    for (auto _ : state)
        scene.Frame();
    state.counters["visible"] = static_cast<double>(scene.camera->GetVisibleRenderers().size());
    scene.fixture.GetDevice().GetStats().ResetCounters();
    scene.Frame();
    state.counters["draw calls"] = scene.fixture.GetDevice().GetStats().draws.calls;
}
BENCHMARK(BM_ThousandLitCubes)->Iterations(300)->Unit(benchmark::kMillisecond)->Arg(0)->Arg(1)->ArgName("batching");
} // namespace
