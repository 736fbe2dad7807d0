// Particles and trails drawn on a headless llvmpipe device: camera-space quads and strips in the right place and
// colour, for each particle render mode.
#include <string>
#include <vector>

#include "Runtime/Camera/Camera.h"
#include "Runtime/Filters/Misc/TrailRenderer.h"
#include "Runtime/Filters/Particles/EllipsoidParticleEmitter.h"
#include "Runtime/Filters/Particles/ParticleRenderer.h"
#include "Runtime/Graphics/Transform.h"
#include "Runtime/Misc/GameObjectUtility.h"
#include "Runtime/Shaders/Material.h"
#include "Tests/Runtime/Camera/RenderingFixture.h"
#include "Tools/DataBuilder/Builder/BuiltinShaders.h"

namespace
{
class EffectsRenderingTest : public RenderingTest
{
protected:
    // A camera at z = -5 looking along +z, clearing to black.
    Camera& NewCamera()
    {
        Camera& camera = Get<Camera>(NewObject("Camera", {"Camera"}, Vector3f(0, 0, -5)));
        // The solid clear makes every pixel that no particle or trail covers read black, and the
        // tests compare against that.
        camera.SetClearFlags(Camera::kClearSolidColor);
        camera.SetBackgroundColor(ColorRGBAf(0, 0, 0, 1));
        return camera;
    }
    // Each call builds a new material from the builtin additive particle shader. Adding onto the
    // black clear leaves each particle's own colour.
    Material* Additive() { return MakeMaterial(*MakeShader(FindBuiltinShaderText("Particle Add.shader"))); }
    // An effect that does not spawn, holding the given particles, in the scene.
    ParticleRenderer& NewEffect(const std::vector<Particle>& particles, int mode)
    {
        GameObject& effect = NewObject("Effect", {"EllipsoidParticleEmitter", "ParticleRenderer"});
        EllipsoidParticleEmitter& emitter = Get<EllipsoidParticleEmitter>(effect);
        // With emission off, the emitter holds only the particles assigned below, so each test
        // knows exactly what is drawn.
        emitter.SetEmit(false);
        emitter.m_MaxSize = 4.0F;
        emitter.GetParticles() = particles;
        // The particles are assigned directly rather than emitted, so the bounds are grown here to
        // contain each position.
        for (const Particle& p : particles)
            emitter.GetState().bounds.Encapsulate(p.position);
        // Update runs with zero elapsed time before the renderer reads the emitter.
        emitter.Update(0.0F);
        ParticleRenderer& renderer = Get<ParticleRenderer>(effect);
        // m_StretchParticles takes the render mode, one of the ParticleRenderer constants the
        // tests pass.
        renderer.m_StretchParticles = mode;
        renderer.m_MaxParticleSize = 10.0F;
        renderer.SetMaterial(Additive(), 0);
        return renderer;
    }
    static Particle Coloured(const Vector3f& position, float size, ColorRGBA32 color)
    {
        Particle p;
        p.position = position;
        p.size = size;
        p.color = color;
        // Energy equals start energy, so each particle is at the start of its life when drawn.
        p.energy = p.startEnergy = 1.0F;
        return p;
    }
    void Frame(Camera& camera)
    {
        // Renderers are refreshed before Cull, so culling sees effects created since the last
        // frame. Render then draws into the target that Pixel reads.
        Renderer::UpdateAllRenderers();
        camera.Cull();
        camera.Render(Camera::kRenderFlagSetRenderTarget);
    }
    // Red, green, blue within the steps of the 565 surface.
    static bool Near(const std::vector<int>& actual, const std::vector<int>& expected)
    {
        for (size_t i = 0; i < 3; ++i)
            if (std::abs(actual[i] - expected[i]) > 9)
                return false;
        return true;
    }
};

// Formats a pixel's red, green and blue as text for failure messages.
std::string Text(const std::vector<int>& colour)
{
    return std::to_string(colour[0]) + "," + std::to_string(colour[1]) + "," + std::to_string(colour[2]);
}
} // namespace

// The view is 64 pixels wide over 2 x 5 x tan(30 deg) = 5.77 units at the particles' depth: 11 pixels a unit.
TEST_F(EffectsRenderingTest, BillboardsAreDrawnWhereTheirParticlesAre)
{
    Camera& camera = NewCamera();
    NewEffect({Coloured(Vector3f(-1.2F, 0, 0), 1.0F, ColorRGBA32(255, 0, 0, 255)),
               Coloured(Vector3f(1.2F, 0, 0), 1.0F, ColorRGBA32(0, 0, 255, 255))},
              ParticleRenderer::kBillboard);
    Frame(camera);
    // Particles at x = -1.2 and 1.2 land 1.2 x 11 = 13.2 pixels either side of the centre, so
    // columns 19 and 45 are inside their quads.
    EXPECT_TRUE(Near(Pixel(32 - 13, 32), {255, 0, 0})) << Text(Pixel(32 - 13, 32));
    EXPECT_TRUE(Near(Pixel(32 + 13, 32), {0, 0, 255})) << Text(Pixel(32 + 13, 32));
    // Each 1-unit quad reaches about 5.5 pixels from its centre, covering 7.5 to 18.5 pixels out
    // on each side, so column 32 stays black.
    EXPECT_TRUE(Near(Pixel(32, 32), {0, 0, 0})) << "between the two";
    EXPECT_TRUE(Near(Pixel(32 - 13, 32 + 9), {0, 0, 0})) << "above the first: its quad is 11 pixels high";
}

TEST_F(EffectsRenderingTest, EveryRenderModeDrawsAroundTheParticle)
{
    struct Case
    {
        int mode;
        float rotation;
        Vector3f velocity;
        int x, y; // a pixel the quad covers
    };
    // The stretched cases move along +x at unit speed. With m_LengthScale 3, the quad reaches 15
    // pixels (about 1.4 units) from the centre, past the 5.5-pixel half size of an unstretched
    // quad: forward for kStretched and backward for kStretchedBehind.
    const Case kCases[] = {
        {ParticleRenderer::kBillboard, 0.0F, Vector3f(0, 0, 0), 32, 32},
        {ParticleRenderer::kBillboard, 0.7F, Vector3f(0, 0, 0), 32, 32},
        {ParticleRenderer::kSortedBillboard, 0.0F, Vector3f(0, 0, 0), 32, 32},
        {ParticleRenderer::kStretched, 0.0F, Vector3f(1, 0, 0), 32 + 15, 32}, // forward along the velocity
        {ParticleRenderer::kStretchedBehind, 0.0F, Vector3f(1, 0, 0), 32 - 15, 32},
        {ParticleRenderer::kVerticalBillboard, 0.0F, Vector3f(0, 0, 0), 32, 32},
    };
    for (const Case& c : kCases)
    {
        Camera& camera = NewCamera();
        // A single green particle at the origin lies on the camera's axis, so it lands on pixel
        // (32, 32).
        Particle p = Coloured(Vector3f(0, 0, 0), 1.0F, ColorRGBA32(0, 255, 0, 255));
        p.rotation = c.rotation;
        p.velocity = c.velocity;
        ParticleRenderer& renderer = NewEffect({p}, c.mode);
        renderer.m_LengthScale = 3.0F; // stretched three sizes long
        Frame(camera);
        EXPECT_TRUE(Near(Pixel(c.x, c.y), {0, 255, 0})) << "mode " << c.mode << ": " << Text(Pixel(c.x, c.y));
        // The corner pixel stays black in every mode, so no quad reaches the edge of the view.
        EXPECT_TRUE(Near(Pixel(2, 2), {0, 0, 0})) << "mode " << c.mode;
        // Both objects are destroyed before the next case makes its own, so each frame draws only
        // that case's particle.
        DestroyObjectImmediate(&renderer.GetGameObject(), true);
        DestroyObjectImmediate(&camera.GetGameObject(), true);
    }
}

TEST_F(EffectsRenderingTest, ATrailDrawsAStripThroughItsPointsToTheHead)
{
    Camera& camera = NewCamera();
    // The trail's object starts at x = -2, and the loop below moves it to +2 one unit at a time.
    GameObject& comet = NewObject("Comet", {"TrailRenderer"}, Vector3f(-2, 0, 0));
    TrailRenderer& trail = Get<TrailRenderer>(comet);
    trail.m_StartWidth = trail.m_EndWidth = 0.6F;
    // All five colour keys are yellow, so the strip is one colour along its whole length.
    for (int i = 0; i < 4; ++i)
        trail.m_Colors.keys[i] = ColorRGBA32(255, 255, 0, 255);
    trail.m_Colors.keys[4] = ColorRGBA32(255, 255, 0, 255);
    trail.SetMaterial(Additive(), 0);
    for (float x : {-2.0F, -1.0F, 0.0F, 1.0F, 2.0F})
    {
        Get<Transform>(comet).SetPosition(Vector3f(x, 0, 0));
        // The update after each move lets the trail see each of the five positions.
        Renderer::UpdateAllRenderers();
    }
    Frame(camera);
    EXPECT_TRUE(Near(Pixel(32, 32), {255, 255, 0})) << Text(Pixel(32, 32));
    // Column 32 - 15 is x = -15 / 11, about -1.4, which lies between the points at -2 and -1.
    EXPECT_TRUE(Near(Pixel(32 - 15, 32), {255, 255, 0})) << Text(Pixel(32 - 15, 32));
    EXPECT_TRUE(Near(Pixel(32, 32 + 8), {0, 0, 0})) << "0.6 wide: about 7 pixels";
    // The head is at x = 2, or column 32 + 22. Column 60 is 6 pixels past it, beyond the strip's
    // 0.3-unit half width of about 3 pixels.
    EXPECT_TRUE(Near(Pixel(32 + 28, 32), {0, 0, 0})) << "beyond the head";
}
