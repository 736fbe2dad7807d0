// Line strips, trails, halos and lens-flare visibility, without a graphics device.
#include <gtest/gtest.h>

#include "Runtime/BaseClasses/ManagerContext.h"
#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/HaloManager.h"
#include "Runtime/Camera/Light.h"
#include "Runtime/Camera/RenderLayers/Flare.h"
#include "Runtime/Camera/RenderLayers/FlareManager.h"
#include "Runtime/Camera/RenderManager.h"
#include "Runtime/Camera/RenderSettings.h"
#include "Runtime/Dynamics/BoxCollider.h"
#include "Runtime/Filters/Misc/LineBuilder.h"
#include "Runtime/Filters/Misc/TrailRenderer.h"
#include "Runtime/GameCode/DelayedCallManager.h"
#include "Runtime/Geometry/MinMaxAABB.h"
#include "Runtime/Graphics/Transform.h"
#include "Runtime/Misc/ComponentUtility.h"
#include "Runtime/Misc/GameObjectUtility.h"
#include "Tests/Runtime/Filters/ParticleFixture.h"

namespace
{
// Adds the render manager, render settings and halo manager to the particle fixture. Each is made
// fresh per test and registered in its context slot, so the lights, halos, trails and flares under
// test find them.
class EffectsTest : public ParticleTest
{
protected:
    static void SetUpTestSuite()
    {
        ParticleTest::SetUpTestSuite();
        // The guard limits the class initialisation to one run per process, even if the suite is
        // set up again.
        static bool done = false;
        if (!done)
        {
            TrailRenderer::InitializeClass();
            Light::InitializeClass();
            GameObject::InitializeMessageHandlers();
        }
        done = true;
    }
    void SetUp() override
    {
        ParticleTest::SetUp();
        // Each manager is registered in its context slot right after it is made. The render
        // settings are reset so that their defaults are in place, including the halo strength that
        // the light and halo tests expect.
        m_RenderManager =
            static_cast<RenderManager*>(Produce(ClassID(RenderManager), 0, nullptr, kCreateObjectDefault));
        SetManagerPtrInContext(kRenderManagerSlot, m_RenderManager);
        m_RenderManager->SetWindowRect(Rectf(0, 0, 64, 64));
        m_Settings = static_cast<RenderSettings*>(Produce(ClassID(RenderSettings), 0, nullptr, kCreateObjectDefault));
        m_Settings->Reset();
        SetManagerPtrInContext(kRenderSettingsSlot, m_Settings);
        m_Halos = static_cast<HaloManager*>(Produce(ClassID(HaloManager), 0, nullptr, kCreateObjectDefault));
        SetManagerPtrInContext(kHaloManagerSlot, m_Halos);
    }
    void TearDown() override
    {
        ParticleTest::TearDown();
        // Each slot is cleared before its manager is destroyed, so the context never points at a
        // destroyed manager. The order is the reverse of SetUp.
        for (auto [slot, manager] : {std::pair<int, Object*>{kHaloManagerSlot, m_Halos},
                                     {kRenderSettingsSlot, m_Settings},
                                     {kRenderManagerSlot, m_RenderManager}})
        {
            SetManagerPtrInContext(slot, nullptr);
            DestroySingleObject(manager);
        }
    }
    // A camera at the origin looking along +z.
    Camera& NewCamera() { return Get<Camera>(NewObject("Camera", {"Camera"})); }

    RenderManager* m_RenderManager = nullptr;
    RenderSettings* m_Settings = nullptr;
    HaloManager* m_Halos = nullptr;
};

// Five-key gradient for the falling-channel case of the line-strip test.
const ColorRGBA32 kRamp[5] = {{0, 0, 0, 0}, {255, 255, 255, 255}, {0, 0, 0, 0}, {255, 0, 255, 0}, {0, 255, 0, 255}};
} // namespace

TEST_F(EffectsTest, LineStripsInterpolateWidthsAndTheGradientInIntegers)
{
    // Three points across the view at z = 5 give six vertices: two per point, one on each side of
    // the line.
    const Vector3f points[3] = {Vector3f(0, 0, 5), Vector3f(2, 0, 5), Vector3f(4, 0, 5)};
    LineVertex vertices[6];
    MinMaxAABB bounds;
    LineParameters line;
    line.outVertices = vertices;
    line.outBounds = &bounds;
    const ColorRGBA32 gradient[5] = {{0, 0, 0, 0}, {0, 0, 0, 0}, {255, 255, 255, 255}, {0, 0, 0, 0}, {0, 0, 0, 255}};
    line.gradient = gradient;
    line.startWidth = 2.0F;
    line.endWidth = 1.0F;
    BuildLineStrip(line, points, 3);
    // The line runs across the view: offsets are vertical, half the interpolated width.
    EXPECT_NEAR(vertices[0].position.y - vertices[1].position.y, 2.0F, 1e-5F);
    EXPECT_NEAR(std::fabs(vertices[2].position.y), 0.75F, 1e-5F);
    EXPECT_NEAR(std::fabs(vertices[4].position.y), 0.5F, 1e-5F);
    // u runs from 0 at the first point to 1 at the last. v is 1 on a pair's first vertex and 0 on
    // its second.
    EXPECT_EQ(vertices[0].u, 0.0F);
    EXPECT_EQ(vertices[0].v, 1.0F);
    EXPECT_EQ(vertices[1].v, 0.0F);
    EXPECT_EQ(vertices[4].u, 1.0F);
    // t = 0.5 is key 1 with f = 255: a channel going from 0 to 255 gives 254; t = 1 is key 3 at f = 255.
    EXPECT_EQ(vertices[2].color, ColorRGBA32(254, 254, 254, 254));
    EXPECT_EQ(vertices[4].color, ColorRGBA32(0, 0, 0, 254));
    EXPECT_EQ(vertices[0].color, ColorRGBA32(0, 0, 0, 0));
    // The bounds hold the points themselves: the maximum y stays 0 although the vertices are
    // offset by up to 1 in y.
    EXPECT_EQ(bounds.m_Max, Vector3f(4, 0, 5));

    // Falling channels round towards minus infinity; without a gradient the two colours are mixed in floats.
    line.gradient = kRamp;
    BuildLineStrip(line, points, 3);
    EXPECT_EQ(vertices[4].color, ColorRGBA32(0, 254, 0, 254)) << "255 - 254.004 floors to 0";
    line.gradient = nullptr;
    line.color1 = ColorRGBA32(0, 0, 0, 255);
    line.color2 = ColorRGBA32(255, 255, 255, 255);
    BuildLineStrip(line, points, 3);
    // Mixed in floats, halfway from 0 to 255 is 127.5, which comes out as 128; alpha is 255 at
    // both ends.
    EXPECT_EQ(vertices[2].color, ColorRGBA32(128, 128, 128, 255));
}

TEST_F(EffectsTest, ASegmentPointingAtTheCameraHasNoWidth)
{
    const Vector3f points[2] = {Vector3f(0, 0, 5), Vector3f(0, 0, 9)};
    LineVertex vertices[4];
    MinMaxAABB bounds;
    LineParameters line;
    line.outVertices = vertices;
    line.outBounds = &bounds;
    BuildLineStrip(line, points, 2);
    // Seen end-on, the segment gives no side direction, so the two vertices of a point coincide.
    EXPECT_EQ(vertices[0].position, vertices[1].position);
}

TEST_F(EffectsTest, TrailsRecordMovedPointsExpireThemAndAutodestruct)
{
    GameObject& comet = NewObject("Comet", {"TrailRenderer"});
    const int id = comet.GetInstanceID();
    TrailRenderer& trail = Get<TrailRenderer>(comet);
    trail.Reset();
    // m_Time is the trail's point lifetime of 1 s. With autodestruct on, the object is expected to
    // be destroyed once the trail has died away.
    trail.m_Time = 1.0F;
    trail.SetAutodestruct(true);
    Transform& transform = Get<Transform>(comet);
    trail.UpdateRenderer();
    EXPECT_EQ(trail.GetPoints().size(), 1u) << "the first movement always records a point";
    const Vector3f steps[] = {Vector3f(0.05F, 0, 0), Vector3f(1, 0, 0), Vector3f(2, 0, 0), Vector3f(3, 0, 0)};
    for (const Vector3f& step : steps)
    {
        transform.SetPosition(step);
        AdvanceTime(0.1);
        trail.UpdateRenderer();
    }
    // Points were recorded at 0, 0.2, 0.3 and 0.4 s after the first update. The move to 0.05 at
    // 0.1 s added none, and the newest point comes first.
    ASSERT_EQ(trail.GetPoints().size(), 4u) << "0.05 is within the minimum distance";
    EXPECT_EQ(trail.GetPoints().front(), Vector3f(3, 0, 0));
    EXPECT_EQ(trail.GetAutodestructState(), TrailRenderer::kAutodestructWasVisible);
    AABB bounds;
    trail.GetWorldAABB(bounds);
    EXPECT_EQ(bounds.GetMax().x, 3.0F);

    AdvanceTime(0.75); // the first point is 1.15 s old
    trail.UpdateRenderer();
    // At 1.15 s only the point recorded at 0 is past the 1 s lifetime, so three remain.
    EXPECT_EQ(trail.GetPoints().size(), 3u);
    AdvanceTime(0.2); // only the newest two are younger than a second
    trail.UpdateRenderer();
    EXPECT_LE(trail.GetPoints().size(), 2u);
    // The destruction is a delayed call, run here by updating the delayed-call manager.
    m_Delayed->Update(DelayedCallManager::kRunDynamicFrame);
    EXPECT_EQ(InstanceIDToObject(id), nullptr) << "destroyed once it has died away";
}

TEST_F(EffectsTest, HaloHandlesGrowAndDeletionKeepsTheOrder)
{
    // Handles count up from the last one given. Deleting 2 does not make it reusable, so the next
    // handle is 4, and the list keeps its order.
    EXPECT_EQ(m_Halos->AddHalo(), 1);
    EXPECT_EQ(m_Halos->AddHalo(), 2);
    EXPECT_EQ(m_Halos->AddHalo(), 3);
    m_Halos->DeleteHalo(2);
    ASSERT_EQ(m_Halos->GetHalos().size(), 2u);
    EXPECT_EQ(m_Halos->GetHalos()[0].handle, 1);
    EXPECT_EQ(m_Halos->GetHalos()[1].handle, 3);
    EXPECT_EQ(m_Halos->AddHalo(), 4);
    m_Halos->UpdateHalo(99, Vector3f(1, 1, 1), ColorRGBA32(1, 2, 3, 4), 2, 1); // unknown: nothing
    m_Halos->DeleteHalo(1);
    m_Halos->DeleteHalo(3);
    m_Halos->DeleteHalo(4);
    EXPECT_EQ(m_Halos->AddHalo(), 1) << "handles restart once the list is empty";
}

TEST_F(EffectsTest, HalosFadeWithinTwiceTheirSizeOfTheCamera)
{
    struct Case
    {
        float depthInSizes;
        ColorRGBA32 expected;
    };
    const ColorRGBA32 white(200, 100, 50, 255);
    const Case kCases[] = {
        {-1.5F, ColorRGBA32(100, 50, 25, 127)}, {-1.0F, ColorRGBA32(0, 0, 0, 0)}, {-2.0F, white}, {-5.0F, white}};
    for (const Case& c : kCases)
        EXPECT_EQ(HaloManager::FadeNearCamera(white, c.depthInSizes * 2.0F, 2.0F), c.expected) << c.depthInSizes;
}

TEST_F(EffectsTest, OnlyTheFirst3120HalosInFrontAndOnVisibleLayersAreWritten)
{
    for (int i = 0; i < 4000; ++i)
    {
        const int handle = m_Halos->AddHalo();
        // Each halo sits 10 units in front of the identity view with size 1 and last argument 1,
        // which bit 0 of a layer mask selects.
        m_Halos->UpdateHalo(handle, Vector3f(0, 0, -10), ColorRGBA32(255, 255, 255, 255), 1.0F, 1);
    }
    // Leaves room for 21 vertices per halo, the strip each written halo takes, though at most 3120
    // halos are written.
    std::vector<HaloManager::Vertex> vertices(21 * 4000);
    EXPECT_EQ(m_Halos->WriteVertices(Matrix4x4f::identity, 0xFFFFFFFFu, vertices.data()), 3120);
    EXPECT_EQ(m_Halos->WriteVertices(Matrix4x4f::identity, 0xFFFFFFFEu, vertices.data()), 0) << "layer not drawn";
    Matrix4x4f behind;
    behind.SetTranslate(Vector3f(0, 0, 9.5F)); // 0.5 in front: closer than the size
    // At 0.5 units in front, with size 1, the halos are fully faded, so none are written.
    EXPECT_EQ(m_Halos->WriteVertices(behind, 0xFFFFFFFFu, vertices.data()), 0);

    // One halo: a fan of eight triangles round a centre raised by a third of the size, as one strip.
    for (int handle = 2; handle <= 4000; ++handle)
        m_Halos->DeleteHalo(handle);
    // Only handle 1 is left, and with mask 1 it is written as 21 vertices. The centre starts and
    // ends the strip, and vertices 2, 4, 16 and 18 lie at unit offsets around (0, 0, -10). The
    // centre has u 0.5 and the ring vertices have u 0.
    ASSERT_EQ(m_Halos->WriteVertices(Matrix4x4f::identity, 1, vertices.data()), 1);
    EXPECT_EQ(vertices[0].position, Vector3f(0, 0, -10 + 0.333F));
    EXPECT_EQ(vertices[1].position, vertices[0].position);
    EXPECT_EQ(vertices[2].position, Vector3f(-1, 0, -10));
    EXPECT_EQ(vertices[4].position, Vector3f(-1, -1, -10));
    EXPECT_EQ(vertices[16].position, Vector3f(-1, 1, -10));
    EXPECT_EQ(vertices[18].position, Vector3f(-1, 0, -10));
    EXPECT_EQ(vertices[20].position, vertices[0].position);
    EXPECT_EQ(vertices[4].u, 0.0F);
    EXPECT_EQ(vertices[0].u, 0.5F);
}

TEST_F(EffectsTest, ALightWithAHaloKeepsItWhileEnabled)
{
    GameObject& lamp = NewObject("Lamp", {"Light"}, Vector3f(1, 2, 3));
    Light& light = Get<Light>(lamp);
    light.SetRange(4.0F);
    light.SetColor(ColorRGBAf(1, 0.5F, 0, 1));
    light.SetDrawHalo(true);
    // Turning the halo on registers one halo at the light's position straight away.
    ASSERT_EQ(m_Halos->GetHalos().size(), 1u);
    const HaloManager::Halo& halo = m_Halos->GetHalos()[0];
    EXPECT_EQ(halo.position, Vector3f(1, 2, 3));
    EXPECT_FLOAT_EQ(halo.size, 0.5F * 4.0F) << "halo strength x range";
    EXPECT_EQ(halo.color, ColorRGBA32(128, 64, 0, 128)) << "colour x strength x intensity x alpha";
    // Moving the light moves its halo. Disabling the light deletes the halo and resets the light's
    // handle to 0.
    Get<Transform>(lamp).SetPosition(Vector3f(5, 5, 5));
    EXPECT_EQ(m_Halos->GetHalos()[0].position, Vector3f(5, 5, 5));
    light.SetEnabled(false);
    EXPECT_TRUE(m_Halos->GetHalos().empty());
    EXPECT_EQ(light.GetHaloHandle(), 0);
}

// Render settings made at run time (not read from a level) hand their halo strength to the halos already alive.
TEST_F(EffectsTest, RenderSettingsMadeAtRunTimeRefreshTheHalosOfLiveLights)
{
    // Without render settings in the context, the light makes no halo.
    SetManagerPtrInContext(kRenderSettingsSlot, nullptr);
    GameObject& lamp = NewObject("Lamp", {"Light"});
    Get<Light>(lamp).SetRange(4.0F);
    Get<Light>(lamp).SetDrawHalo(true);
    EXPECT_TRUE(m_Halos->GetHalos().empty()) << "no halo without render settings";
    SetManagerPtrInContext(kRenderSettingsSlot, m_Settings);
    m_Settings->DidLoad(kDidLoadFromMainThread);
    EXPECT_TRUE(m_Halos->GetHalos().empty()) << "settings read from a level leave the lights alone";
    // Only a created load refreshes the lights, and the halo then gets size 0.5 x 4 = 2 from the
    // reset settings.
    m_Settings->DidLoad(kDidLoadCreated);
    ASSERT_EQ(m_Halos->GetHalos().size(), 1u);
    EXPECT_FLOAT_EQ(m_Halos->GetHalos()[0].size, 0.5F * 4.0F);
}

TEST_F(EffectsTest, FlareCellsOfTheThreeLayouts)
{
    struct Case
    {
        int layout;
        unsigned index;
        float u0, u1, d0, d1;
    };
    // Each case gives a layout and an image index with the expected cell. The last case runs off
    // the texture, and its second pair reaches 1.5.
    const Case kCases[] = {
        {0, 0, 0, 1, 0, 0.5F}, {0, 1, 0, 0.5F, 0.5F, 0.75F}, {0, 4, 0.5F, 1, 0.75F, 1},
        {1, 0, 0, 1, 0, 0.5F}, {1, 2, 0, 0.5F, 0.75F, 1},    {1, 3, 0.5F, 0.75F, 0.5F, 0.625F},
        {2, 0, 0, 1, 0, 1},    {3, 3, 0.5F, 1, 0.5F, 1},     {3, 4, 0, 0.5F, 1, 1.5F}, // off the texture
    };
    for (const Case& c : kCases)
    {
        float u0, u1, d0, d1;
        Flare::CellOf(c.layout, c.index, 0, 0, u0, u1, d0, d1);
        EXPECT_EQ(std::vector<float>({u0, u1, d0, d1}), std::vector<float>({c.u0, c.u1, c.d0, c.d1}))
            << "layout " << c.layout << " image " << c.index;
    }
}

TEST_F(EffectsTest, FlaresFadeInOverAThirdOfASecondAndOutBehindColliders)
{
    Camera& camera = NewCamera();
    FlareManager& flares = FlareManager::Get();
    flares.AddCamera(camera);
    const int slot = flares.AddFlare();
    // A point source 20 units straight ahead of the camera. Fading in runs at 3 per second: 0.1 s
    // gives 0.3, 0.2 s gives 0.6, and the fade is full at 1/3 s.
    flares.UpdateFlare(slot, nullptr, Vector3f(0, 0, 20), false, 1.0F, ColorRGBAf(1, 1, 1, 1), 1, 6);
    auto frame = [&](double seconds)
    {
        AdvanceTime(seconds);
        flares.UpdateVisibility(camera);
        return flares.GetFade(camera, slot);
    };
    EXPECT_NEAR(frame(0.1), 0.3F, 1e-5F);
    EXPECT_NEAR(frame(0.1), 0.6F, 1e-5F);
    EXPECT_NEAR(frame(0.4 / 3.0), 1.0F, 1e-4F) << "full after 1/3 s";

    GameObject& wall = NewObject("Wall", {"BoxCollider"}, Vector3f(0, 0, 10));
    Get<BoxCollider>(wall).SetSize(Vector3f(4, 4, 1));
    // The step puts the new wall into the physics scene, where the visibility check can hit it.
    // Fading out runs at 1.5 per second: 1 - 0.15 = 0.85, then 0.55, 0.25 and 0.1, reaching 0 at
    // 2/3 s.
    Step(1);
    EXPECT_NEAR(frame(0.1), 0.85F, 1e-4F) << "hidden: fades out at half the speed";
    EXPECT_NEAR(frame(0.2), 0.55F, 1e-4F);
    EXPECT_NEAR(frame(0.2), 0.25F, 1e-4F);
    EXPECT_NEAR(frame(0.1), 0.1F, 1e-4F);
    EXPECT_NEAR(frame(0.2 / 3.0), 0.0F, 1e-4F) << "gone after 2/3 s";

    DestroyObjectImmediate(&wall, true);
    Step(1);
    frame(0.2);
    // After the wall goes, each 0.2 s frame fades in by 0.6, from 0 to 0.6 and then capped at 1.
    ASSERT_NEAR(frame(0.2), 1.0F, 1e-5F);
    // Beyond the far plane, or outside the view: fading out.
    flares.UpdateFlare(slot, nullptr, Vector3f(0, 0, camera.GetFar() + 1), false, 1.0F, ColorRGBAf(1, 1, 1, 1), 1, 6);
    EXPECT_NEAR(frame(0.1), 0.85F, 1e-4F);
    flares.UpdateFlare(slot, nullptr, Vector3f(0, 0, 20), false, 1.0F, ColorRGBAf(1, 1, 1, 1), 1, 6);
    // Back in view, 0.1 s brings the fade from 0.85 to 1 before the source is moved out of the
    // view at x = 30.
    frame(0.1);
    flares.UpdateFlare(slot, nullptr, Vector3f(30, 0, 20), false, 1.0F, ColorRGBAf(1, 1, 1, 1), 1, 6);
    EXPECT_NEAR(frame(0.1), 0.85F, 1e-4F);
    // A directional source is seen along its direction, and a collider within 10000 units hides it.
    flares.UpdateFlare(slot, nullptr, Vector3f(0, 0, -1), true, 1.0F, ColorRGBAf(1, 1, 1, 1), 1, 6);
    // From 0.85, a 0.05 s fade-in adds 0.15, back to 1.
    EXPECT_NEAR(frame(0.05), 1.0F, 1e-4F);
    GameObject& far = NewObject("Far wall", {"BoxCollider"}, Vector3f(0, 0, 9000));
    Get<BoxCollider>(far).SetSize(Vector3f(100, 100, 1));
    // The wall at z = 9000 lies within the 10000-unit reach, so after the step the flare fades out
    // again: 1 - 0.15 = 0.85.
    Step(1);
    EXPECT_NEAR(frame(0.1), 0.85F, 1e-4F);

    flares.DeleteFlare(slot);
    EXPECT_EQ(flares.AddFlare(), slot) << "a deleted slot is reused";
    flares.DeleteFlare(slot);
    // The slot and the camera are released so the manager returned by FlareManager::Get() keeps
    // neither once the test ends.
    flares.RemoveCamera(camera);
}
