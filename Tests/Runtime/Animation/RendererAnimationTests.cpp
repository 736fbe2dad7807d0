/*
 * Tests that animation clips over renderers write material properties into per-renderer material
 * copies instead of the shared material, and that animations set to animate only when visible wait
 * until one of their renderers is seen. The fixture builds a shader from the inline source and
 * makes one shared material from it, with a _MainTex texture entry. It hands that material to
 * every slot of each renderer it adds. Each test builds a clip, an animated object and renderers,
 * then steps frames and checks property values or the local position.
 */
#include <gtest/gtest.h>

#include <string>

#include "External/shaderkit/Library/PropertySheet.h"
#include "External/shaderkit/Library/ShaderPropertyName.h"
#include "Runtime/Animation/Animation.h"
#include "Runtime/Animation/AnimationBinding.h"
#include "Runtime/Animation/AnimationClip.h"
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/Camera/Renderer.h"
#include "Runtime/Graphics/Transform.h"
#include "Runtime/Misc/ComponentUtility.h"
#include "Runtime/Misc/GameObjectUtility.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/Shader.h"
#include "Tests/Runtime/Animation/AnimationTestSupport.h"
#include "Tests/Support/LogCapture.h"

namespace
{
// Declares a color, a float and a texture property, which the curves in the tests target by name.
const char kShader[] = "Shader \"Test/Painted\" { Properties { _Color (\"Color\", Color) = (1, 1, 1, 1) _Shininess "
                       "(\"Shine\", Float) = 0.5 _MainTex (\"Base\", 2D) = \"white\" }\n SubShader { Pass { } } }";

int Id(const char* name)
{
    return ShaderPropertyName::Init(name);
}

// Builds a two-key curve from `from` at time 0 to `to` at time 1. Both tangents get the slope to -
// from, so the curve is a straight line: from 1 to 0 sampled at 0.5 gives 0.5.
FloatCurve MaterialCurve(const char* attribute, float from, float to)
{
    FloatCurve record;
    record.attribute = attribute;
    record.classID = 21;
    Keyframe keys[] = {{0.0F, from}, {1.0F, to}};
    keys[0].outSlope = keys[1].inSlope = to - from;
    record.curve.SetKeys(keys, 2);
    return record;
}

// Animations over renderers: material property curves on materials the renderers share, and visibility culling.
class RendererAnimationTest : public AnimationTest
{
protected:
    void SetUp() override
    {
        AnimationTest::SetUp();
        m_Shader = static_cast<Shader*>(Produce(ClassID(Shader), 0, nullptr, kCreateObjectDefault));
        m_Shader->SetScript(kShader);
        m_Shared = Material::CreateMaterial(*m_Shader, 0);
        FastPropertyName mainTex;
        mainTex.index = Id("_MainTex");
        // The texture entry has to exist on the shared material so the _MainTex offset and scale
        // curves have a placement to write into; the test later reads the first entry of the
        // copy's m_TexEnvs.
        m_Shared->GetSavedPropertiesForEditing().m_TexEnvs[mainTex] = OxbelTexEnv();
    }
    void TearDown() override
    {
        AnimationTest::TearDown();
        DestroySingleObject(m_Shared);
        DestroySingleObject(m_Shader);
    }

    // Every one of the materialCount slots gets the shared material, so any copy the animation
    // makes shows up as a pointer different from m_Shared.
    Renderer& AddRenderer(GameObject& gameObject, int materialCount)
    {
        Renderer& renderer = *static_cast<Renderer*>(AddComponentByName(gameObject, "MeshRenderer"));
        renderer.SetMaterialCount(materialCount);
        for (int i = 0; i < materialCount; ++i)
            renderer.SetMaterial(m_Shared, i);
        return renderer;
    }

    Shader* m_Shader = nullptr;
    Material* m_Shared = nullptr;
};
} // namespace

TEST_F(RendererAnimationTest, CurvesWriteTheRenderersOwnMaterialsAndLeaveTheSharedOneAlone)
{
    AnimationClip& clip = MakeClip("Paint");
    // The last curve's suffix names no channel, so only five curves bind. The [2] curve points
    // past the two slots the renderer gets; it binds but must not grow the material list.
    for (const FloatCurve& curve :
         {MaterialCurve("_Color.g", 1.0F, 0.0F), MaterialCurve("[1]._Shininess", 0.25F, 0.25F),
          MaterialCurve("_MainTex.offset.y", 0.0F, 1.0F), MaterialCurve("_MainTex.scale.x", 1.0F, 3.0F),
          MaterialCurve("[2]._Color.r", 0.0F, 0.0F), MaterialCurve("_Color.q", 0.0F, 1.0F)})
        clip.GetFloatCurves().push_back(curve);
    clip.DidLoad(kDidLoadCreated);
    Animation& animation = MakeAnimated({&clip});
    Renderer& renderer = AddRenderer(animation.GetGameObject(), 2);
    GameObject& bystander = MakeGameObject("Bystander");
    Renderer& other = AddRenderer(bystander, 1);

    animation.Play("Paint", Animation::kPlayStopOthers);
    // Half way through the one-second clip, _Color.g running 1 to 0 gives 0.5, offset.y running 0
    // to 1 gives 0.5, and scale.x running 1 to 3 gives 2.
    Frame(0.5);
    ASSERT_EQ(animation.GetBoundCurves().size(), 5u) << "a suffix that names nothing does not bind";
    EXPECT_EQ(renderer.GetMaterialCount(), 2) << "material 2 is bound but never written";
    Material* first = renderer.GetMaterial(0);
    Material* second = renderer.GetMaterial(1);
    // Both slots must now hold their own copies, while the shared material keeps g = 1 and the
    // bystander still points at it.
    ASSERT_NE(first, m_Shared);
    ASSERT_NE(second, m_Shared);
    EXPECT_NEAR(first->GetColor(Id("_Color")).g, 0.5F, 1e-5F);
    EXPECT_EQ(*second->GetProperties().FindFloat(Id("_Shininess")), 0.25F);
    const OxbelTexEnv& placement = first->GetSavedProperties().m_TexEnvs.begin()->second;
    EXPECT_NEAR(placement.m_Offset.y, 0.5F, 1e-5F);
    EXPECT_NEAR(placement.m_Scale.x, 2.0F, 1e-5F);

    EXPECT_EQ(m_Shared->GetColor(Id("_Color")).g, 1.0F);
    EXPECT_EQ(other.GetMaterial(0).Get(), m_Shared);

    // Another 0.25 s puts the clip at 0.75, so g becomes 1 - 0.75 = 0.25, written into the same
    // copy as before.
    Frame(0.25);
    EXPECT_EQ(renderer.GetMaterial(0).Get(), first) << "the instance is made once";
    EXPECT_NEAR(first->GetColor(Id("_Color")).g, 0.25F, 1e-5F);

    // Sampling without states writes the same properties.
    SampleAnimation(bystander, clip, 0.75F);
    // Sampling the clip at 0.75 on the bystander gives it its own copy too, with the same g of
    // 0.25.
    ASSERT_NE(other.GetMaterial(0).Get(), m_Shared);
    EXPECT_NEAR(other.GetMaterial(0)->GetColor(Id("_Color")).g, 0.25F, 1e-5F);

    // Destroying the renderer drops the bindings; nothing is written through it afterwards.
    DestroyObjectImmediate(&renderer, false);
    EXPECT_TRUE(animation.GetBoundCurves().empty());
    // A frame after the destroy must run without writing through the destroyed renderer.
    Frame(0.1);
}

TEST_F(RendererAnimationTest, ACulledAnimationWaitsForItsRenderersAndShowsTheCurrentPoseWhenSeen)
{
    // The clip moves x from 0 at 0 s to 4 at 4 s, so the expected positions below are one unit per
    // second of clip time.
    AnimationClip& clip = MakeClip("Slide", {{0.0F, 0.0F}, {4.0F, 4.0F}});
    Animation& animation = MakeAnimated({&clip});
    animation.SetAnimateOnlyIfVisible(true);
    GameObject& child = MakeGameObject("Body");
    Parent(child, animation.GetGameObject());
    Renderer& body = AddRenderer(child, 1);
    Renderer& ground = AddRenderer(animation.GetGameObject(), 1);

    animation.Play("Slide", Animation::kPlayStopOthers);
    // Playing registers the animation as culling animation both on the child's renderer and on its
    // own.
    EXPECT_EQ(body.GetCullingAnimation(), &animation);
    EXPECT_EQ(ground.GetCullingAnimation(), &animation);
    Frame(1.0);
    // One second passes while no renderer is visible, so the pose stays at x = 0.
    EXPECT_EQ(TransformOf(animation).GetLocalPosition().x, 0.0F) << "no renderer is visible";

    // Becoming visible samples the clip at once at the current time of 1 s, giving x = 1; one more
    // frame gives 2.
    body.RendererBecameVisible();
    EXPECT_NEAR(TransformOf(animation).GetLocalPosition().x, 1.0F, 1e-5F) << "the pose of now, at once";
    Frame(1.0);
    EXPECT_NEAR(TransformOf(animation).GetLocalPosition().x, 2.0F, 1e-5F);
    body.RendererBecameInvisible(); // no renderer is still visible
    Frame(1.0);
    // With no renderer visible the frame advances no pose, so x stays at 2.
    EXPECT_NEAR(TransformOf(animation).GetLocalPosition().x, 2.0F, 1e-5F);

    // A renderer that goes leaves the list; the animation's own end resets the back pointers.
    DestroyObjectImmediate(&body, false);
    // Only ground is left, and its visibility resumes the clip at 1 + 1 + 1 + 0.5 = 3.5 s of
    // elapsed frames, giving x = 3.5.
    ground.RendererBecameVisible();
    Frame(0.5);
    EXPECT_NEAR(TransformOf(animation).GetLocalPosition().x, 3.5F, 1e-5F);
    DestroyObjectImmediate(&animation, false);
    // Destroying the animation clears the back pointer on the remaining renderer.
    EXPECT_EQ(ground.GetCullingAnimation(), nullptr);
}

TEST_F(RendererAnimationTest, ASecondCullingAnimationOverTheSameRenderersGivesUpCulling)
{
    AnimationClip& clip = MakeClip("Slide", {{0.0F, 0.0F}, {4.0F, 4.0F}});
    Animation& outer = MakeAnimated({&clip}, "Outer");
    Animation& inner = MakeAnimated({&clip}, "Inner");
    Parent(inner.GetGameObject(), outer.GetGameObject());
    Renderer& renderer = AddRenderer(inner.GetGameObject(), 1);
    inner.SetAnimateOnlyIfVisible(true);
    outer.SetAnimateOnlyIfVisible(true);
    // Inner plays first and claims the renderer. Outer, played second over the same hierarchy,
    // must log the warning, clear its own culling flag and leave the renderer pointing at inner.
    inner.Play("Slide", Animation::kPlayStopOthers);

    LogCapture capture;
    outer.Play("Slide", Animation::kPlayStopOthers);
    EXPECT_TRUE(capture.Contains("Multiple visibility culling animations in the same hierarchy, animation culling for "
                                 "animation component in Outer will be turned off."));
    EXPECT_FALSE(outer.GetAnimateOnlyIfVisible());
    EXPECT_EQ(renderer.GetCullingAnimation(), &inner);
    Frame(1.0);
    // With culling off, outer moves every frame: 1 s gives x = 1 even though no renderer is
    // visible.
    EXPECT_NEAR(TransformOf(outer).GetLocalPosition().x, 1.0F, 1e-5F) << "updated every frame";
}
