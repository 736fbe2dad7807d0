// The physics manager on the recording kit: start-up, settings, layers, materials, queries and the world reset.
#include <cfloat>
#include <cmath>

#include "Platform/PhysicsKit/PhysicsKit.h"
#include "Runtime/BaseClasses/ManagerContext.h"
#include "Runtime/Dynamics/BoxCollider.h"
#include "Runtime/Dynamics/PhysicMaterial.h"
#include "Runtime/Dynamics/PhysicsManager.h"
#include "Runtime/Dynamics/RaycastHit.h"
#include "Runtime/Dynamics/SphereCollider.h"
#include "Runtime/Geometry/Ray.h"
#include "Runtime/Misc/BuildSettings.h"
#include "Runtime/Misc/GameObjectUtility.h"
#include "Tests/Runtime/Dynamics/PhysicsFixture.h"
#include "Tests/Runtime/Serialize/ObjectTestSupport.h"
#include "Tests/Support/LogCapture.h"

namespace
{
// Rewrites the settings' version string through their stored form; the new one has the length of the old one.
void SetDataVersion(BuildSettings& build, const std::string& version)
{
    // The version text is overwritten in place in the stored bytes, so the new string must have
    // exactly the old length; the object is then read back and loaded again so it takes the new
    // version.
    std::vector<unsigned char> bytes = WriteObject(build);
    std::string text(bytes.begin(), bytes.end());
    size_t at = text.find(build.GetVersion());
    ASSERT_NE(at, std::string::npos);
    ASSERT_EQ(version.size(), build.GetVersion().size());
    std::copy(version.begin(), version.end(), bytes.begin() + static_cast<long>(at));
    ReadObject(build, bytes);
    build.DidLoad(1);
}
} // namespace

TEST_F(PhysicsTest, StartUpCreatesTheSDKTwoScenesAndTheirSettings)
{
    StartPhysics(true);
    const std::vector<std::string> expected = {
        "CreateKitSDK(0x2080300, pages 65536/256, convex 2048, flags 0x80000000)",
        "sdk1.SetParameter(98, 0)",
        "sdk1.CreateScene(flags 0x40) -> scene2",
        "sdk1.CreateScene(flags 0x40) -> scene4",
        "scene4.SetGravity(0, -9.81, 0)",
        "scene4.SetTiming(1, 8, 1)",
    };
    // Only the first six calls are compared; further calls may follow them.
    for (size_t i = 0; i < expected.size(); ++i)
        EXPECT_EQ(m_Kit->Calls().at(i), expected[i]) << Calls();
    // Nine pair-flag calls are expected; three of them are checked by value.
    std::vector<std::string> pairs = m_Kit->Matching("scene4.SetActorGroupPairFlags");
    ASSERT_EQ(pairs.size(), 9u);
    EXPECT_EQ(pairs[0], "scene4.SetActorGroupPairFlags(0, 0, 0)");
    EXPECT_EQ(pairs[1], "scene4.SetActorGroupPairFlags(0, 1, 6)");
    EXPECT_EQ(pairs[5], "scene4.SetActorGroupPairFlags(1, 2, 14)");
    EXPECT_TRUE(m_Kit->Has("scene4.SetGroupCollisionFlag(3, 3, false)"));
    EXPECT_EQ(m_Kit->Count("scene4.CreateMaterial"), 2u);
    EXPECT_TRUE(m_Kit->Has("sdk1.SetParameter(1, 0.01)")) << "the skin width the manager sets";
    EXPECT_TRUE(m_Kit->Has("material5.LoadFromDesc(friction 0.6/0.6, bounce 0, combine 0/0, flags 0x0)"))
        << "without a default material, material 0 gets friction 0.6";
}

// The failing kit is installed before StartPhysics(false), which keeps it, so start-up meets a kit
// that cannot create the SDK.
TEST_F(PhysicsTest, AKitThatCannotStartLeavesAnEngineWithoutPhysics)
{
    LogCapture log;
    m_Kit = std::make_unique<RecordingPhysicsKit>();
    m_Kit->SetFailSDKCreation(true);
    StartPhysics(false);
    EXPECT_TRUE(log.Contains("Couldn't load physics"));
    EXPECT_EQ(GetPhysicsSDK(), nullptr);
    RaycastHit hit;
    // Without an SDK, queries report no hit and an empty overlap, and stepping or resetting the
    // world must not fail.
    EXPECT_FALSE(m_Manager->Raycast(Ray(Vector3f::zero, Vector3f::yAxis), INFINITY, hit, 0xFFFFFFFF));
    EXPECT_FALSE(m_Manager->RaycastTest(Ray(Vector3f::zero, Vector3f::yAxis), 1.0F, -1));
    EXPECT_TRUE(m_Manager->OverlapSphere(Vector3f::zero, 1.0F, 0xFFFFFFFF).empty());
    m_Manager->ZeroTimeScaleUpdate();
    m_Manager->FixedStep();
    m_Manager->ResetWorld();
    EXPECT_EQ(m_Manager->GetMinPenetrationForPenalty(), 0.01F) << "the manager keeps the values a kit would";
    m_Manager->SetBounceThreshold(5.0F);
    EXPECT_EQ(m_Manager->GetBounceThreshold(), 5.0F);
    // A new box gets no shape when there is no physics.
    GameObject& box = NewObject("Box", {"BoxCollider", "Rigidbody"});
    EXPECT_EQ(Get<BoxCollider>(box).GetShape(), nullptr);
}

TEST_F(PhysicsTest, KitHeldSettingsAreStoredInTheKitsOwnForm)
{
    StartPhysics(true);
    m_Kit->Clear();
    m_Manager->SetBounceThreshold(2.0F);
    m_Manager->SetSleepVelocity(0.15F);
    m_Manager->SetSleepAngularVelocity(0.5F);
    m_Manager->SetMaxAngularVelocity(9.0F);
    // The kit receives the values in its own form: bounce threshold 2 as -2, sleep velocity 0.15
    // as its square 0.0225 and sleep angular velocity 0.5 as its square 0.25, while the getters
    // return the values as set.
    EXPECT_TRUE(m_Kit->Has("sdk1.SetParameter(4, -2)")) << Calls();
    EXPECT_TRUE(m_Kit->Has("sdk1.SetParameter(2, 0.0225)")) << Calls();
    EXPECT_TRUE(m_Kit->Has("sdk1.SetParameter(3, 0.25)")) << Calls();
    EXPECT_FLOAT_EQ(m_Manager->GetBounceThreshold(), 2.0F);
    EXPECT_FLOAT_EQ(m_Manager->GetSleepVelocity(), 0.15F);
    EXPECT_FLOAT_EQ(m_Manager->GetMaxAngularVelocity(), 9.0F);
    EXPECT_FLOAT_EQ(m_Manager->GetMinPenetrationForPenalty(), 0.01F);
}

TEST_F(PhysicsTest, SolverIterationCountStaysWithinOneToOneHundred)
{
    StartPhysics(true);
    // Pairs of set and expected value: 0 and -3 rise to 1, 7 and 100 stay, 250 falls to 100.
    const int kCases[][2] = {{0, 1}, {-3, 1}, {7, 7}, {100, 100}, {250, 100}};
    for (const auto& c : kCases)
    {
        m_Manager->SetSolverIterationCount(c[0]);
        EXPECT_EQ(m_Manager->GetSolverIterationCount(), c[1]) << "set " << c[0];
    }
}

TEST_F(PhysicsTest, LayerMatrixReadsOnlyTheUpperTriangleAndNeverPastItsEnd)
{
    StartPhysics(true);
    std::vector<uint32_t>& matrix = m_Manager->GetLayerCollisionMatrixInternal();
    // Clearing bit 9 of row 5 stops layers 5 and 9 from colliding.
    matrix[5] &= ~(1u << 9);
    matrix[9] &= ~(1u << 7); // below the diagonal for the pair (7, 9): not consulted
    m_Kit->Clear();
    m_Manager->ApplyLayerCollisionMatrix();
    // One call per pair with the first layer not above the second: 32 · 33 / 2 = 528.
    EXPECT_EQ(m_Kit->Count("scene4.SetGroupCollisionFlag"), 32u * 33u / 2u);
    EXPECT_TRUE(m_Kit->Has("scene4.SetGroupCollisionFlag(5, 9, false)"));
    EXPECT_TRUE(m_Kit->Has("scene4.SetGroupCollisionFlag(7, 9, true)"));

    // With three all-zero rows, layers 0 to 2 collide with nothing, e.g. (2, 2) false; from row 3
    // on nothing is stored and the pairs collide, e.g. (3, 31) true.
    matrix.assign(3, 0u);
    m_Kit->Clear();
    m_Manager->ApplyLayerCollisionMatrix();
    EXPECT_TRUE(m_Kit->Has("scene4.SetGroupCollisionFlag(2, 2, false)"));
    EXPECT_TRUE(m_Kit->Has("scene4.SetGroupCollisionFlag(3, 31, true)")) << "missing entries let layers collide";
}

TEST_F(PhysicsTest, DefaultMaterialIsCopiedIntoMaterialZeroAndFollowsItsChanges)
{
    StartPhysics(true);
    PhysicMaterial* material =
        static_cast<PhysicMaterial*>(Produce(ClassID(PhysicMaterial), 0, nullptr, kCreateObjectDefault));
    m_Objects.push_back(material->GetInstanceID());
    material->Reset();
    // Bounciness 1.5 reaches the kit as 1, and static friction keeps the default 0.4 while dynamic
    // friction becomes 0.2.
    material->SetBounciness(1.5F);
    material->SetDynamicFriction(0.2F);
    material->DidLoad(kDidLoadCreated);
    EXPECT_TRUE(m_Kit->Has("scene4.CreateMaterial(friction 0.2/0.4, bounce 1, flags 0x0) -> material8 index 3"))
        << Calls("scene4.CreateMaterial");
    EXPECT_FLOAT_EQ(material->GetBounciness(), 1.5F) << "the field keeps the value written";
    m_Kit->Clear();
    // Making it the default copies its values into material5, the kit material the tests treat as
    // material 0.
    m_Manager->SetDefaultMaterial(material);
    EXPECT_TRUE(m_Kit->Has("material5.LoadFromDesc(friction 0.2/0.4, bounce 1, combine 0/0, flags 0x0)")) << Calls();
    m_Kit->Clear();
    // The direction (0, 2, 0) reaches the kit normalised to (0, 1, 0) and turns the anisotropy
    // flag on; the changes reach the kit when the material is loaded again.
    material->SetFrictionDirection2(Vector3f(0, 2, 0));
    material->SetFrictionCombine(3);
    material->DidLoad(0);
    EXPECT_TRUE(m_Kit->Has("material8.SetDirOfAnisotropy(0, 1, 0)")) << Calls();
    EXPECT_TRUE(m_Kit->Has("material8.SetFlags(0x1)")) << Calls();
    EXPECT_TRUE(m_Kit->Has("material5.LoadFromDesc(friction 0.2/0.4, bounce 1, combine 3/0, flags 0x1)")) << Calls();
}

TEST_F(PhysicsTest, ShortAnisotropyDirectionsLeaveAnisotropicFrictionOff)
{
    StartPhysics(true);
    PhysicMaterial* material =
        static_cast<PhysicMaterial*>(Produce(ClassID(PhysicMaterial), 0, nullptr, kCreateObjectDefault));
    m_Objects.push_back(material->GetInstanceID());
    material->Reset();
    // A direction of length 0.05 is sent as zero with the flag off, and the negative bounciness
    // becomes restitution 0.
    material->SetFrictionDirection2(Vector3f(0.05F, 0, 0));
    material->SetBounciness(-0.2F);
    m_Kit->Clear();
    material->DidLoad(kDidLoadCreated);
    EXPECT_TRUE(m_Kit->Has("material8.SetDirOfAnisotropy(0, 0, 0)")) << Calls();
    EXPECT_TRUE(m_Kit->Has("material8.SetFlags(0x0)")) << Calls();
    KitMaterialDesc desc;
    material->GetKitMaterial()->SaveToDesc(desc);
    EXPECT_EQ(desc.restitution, 0.0F);
    m_Kit->Clear();
    material->DidLoad(0);
    EXPECT_EQ(m_Kit->Count("material5."), 0u) << "a material that is not the default leaves material 0 alone";
}

TEST_F(PhysicsTest, RaycastPassesTheLargestFloatAndConvertsTheHit)
{
    StartPhysics(true);
    GameObject& box = NewObject("Box", {"BoxCollider"});
    RecordingScene& scene = SceneOf(*m_Kit);
    RaycastHit hit;
    hit.distance = 42.0F;
    // INFINITY is passed to the kit as the largest float, 3.40282e+38, and the mask 0x5 as given.
    EXPECT_FALSE(m_Manager->Raycast(Ray(Vector3f(0, 10, 0), Vector3f(0, -1, 0)), INFINITY, hit, 0x5));
    EXPECT_TRUE(m_Kit->Has("scene4.RaycastClosestShape(0, 10, 0, 0, -1, 0, 3, 0x5, 3.40282e+38, 0xFFFFFFFF)"))
        << Calls();
    EXPECT_EQ(hit.distance, 42.0F) << "a miss leaves the hit alone";

    // The scene's prepared answer turns the next raycast into a hit on the box's shape, which the
    // manager converts to the box collider, its distance and its point.
    scene.raycastAnswer = std::make_unique<KitRaycastHit>();
    scene.raycastAnswer->shape = Get<BoxCollider>(box).GetShape();
    scene.raycastAnswer->distance = 9.5F;
    scene.raycastAnswer->worldImpact = Vector3f(0, 0.5F, 0);
    ASSERT_TRUE(m_Manager->Raycast(Ray(Vector3f(0, 10, 0), Vector3f(0, -1, 0)), 100.0F, hit, 0xFFFFFFFF));
    EXPECT_EQ(hit.collider, &Get<BoxCollider>(box));
    EXPECT_EQ(hit.distance, 9.5F);
    EXPECT_EQ(hit.point, Vector3f(0, 0.5F, 0));
    // A layer mask of -1 reaches the kit as 0xFFFFFFFF.
    EXPECT_TRUE(m_Manager->RaycastTest(Ray(Vector3f(0, 10, 0), Vector3f(0, -1, 0)), INFINITY, -1));
    EXPECT_TRUE(m_Kit->Has("scene4.RaycastAnyShape(0, 10, 0, 0, -1, 0, 3, 0xFFFFFFFF, 3.40282e+38)")) << Calls();
}

TEST_F(PhysicsTest, OverlapSphereKeepsTheShapesThatReallyOverlapAndReusesItsArray)
{
    StartPhysics(true);
    GameObject& near = NewObject("Near", {"SphereCollider"});
    GameObject& far = NewObject("Far", {"BoxCollider"});
    RecordingShape* nearShape = static_cast<RecordingShape*>(Get<SphereCollider>(near).GetShape());
    RecordingShape* farShape = static_cast<RecordingShape*>(Get<BoxCollider>(far).GetShape());
    farShape->overlapAnswer = false;
    // The scene returns three shapes: the far one, whose own overlap test says no, and the near
    // one twice; the far one is dropped and two entries remain.
    SceneOf(*m_Kit).overlapAnswer = {farShape, nearShape, nearShape};
    const std::vector<Collider*>& found = m_Manager->OverlapSphere(Vector3f(1, 2, 3), 0.5F, 0xF);
    EXPECT_TRUE(m_Kit->Has("scene4.OverlapSphereShapes(1, 2, 3, 0.5, 3, 0, 0xF, false)")) << Calls();
    ASSERT_EQ(found.size(), 2u);
    EXPECT_EQ(found[0], &Get<SphereCollider>(near));
    SceneOf(*m_Kit).overlapAnswer.clear();
    // The result is a manager-held array that each call refills, so a scene answering nothing
    // gives an empty result.
    EXPECT_TRUE(m_Manager->OverlapSphere(Vector3f(1, 2, 3), 0.5F, 0xF).empty());
}

TEST_F(PhysicsTest, ResetWorldOnlyReplacesAnEmptySceneAndKeepsMaterialValues)
{
    StartPhysics(true);
    BuildSettings* build =
        static_cast<BuildSettings*>(Produce(ClassID(BuildSettings), 0, nullptr, kCreateObjectDefault));
    build->Reset();
    // Build settings go in their slot because ResetWorld reads the data version from them.
    SetManagerPtrInContext(kBuildSettingsSlot, build);
    PhysicMaterial* material =
        static_cast<PhysicMaterial*>(Produce(ClassID(PhysicMaterial), 0, nullptr, kCreateObjectDefault));
    m_Objects.push_back(material->GetInstanceID());
    material->Reset();
    material->SetStaticFriction(0.9F);
    material->DidLoad(kDidLoadCreated);
    GameObject& box = NewObject("Box", {"BoxCollider"});
    m_Kit->Clear();
    // A scene that still holds the box's actor is not replaced.
    m_Manager->ResetWorld();
    EXPECT_EQ(m_Kit->Count("sdk1.ReleaseScene"), 0u) << "a scene with actors stays";

    DestroyObjectImmediate(&box, true);
    m_Kit->Clear();
    m_Manager->ResetWorld();
    // With the scene empty, its material and the scene are released and a single new scene is
    // created, while the material's kit material is rebuilt with static friction 0.9.
    EXPECT_TRUE(m_Kit->Has("scene4.ReleaseMaterial(material8)")) << Calls();
    EXPECT_TRUE(m_Kit->Has("sdk1.ReleaseScene(scene4)")) << Calls();
    EXPECT_EQ(m_Kit->Count("sdk1.CreateScene"), 1u) << "the inactive scene stays";
    KitMaterialDesc desc;
    ASSERT_NE(material->GetKitMaterial(), nullptr);
    material->GetKitMaterial()->SaveToDesc(desc);
    EXPECT_FLOAT_EQ(desc.staticFriction, 0.9F);
    EXPECT_EQ(m_Kit->Count("sdk1.SetParameter(8"), 0u) << "data older than 2.7a1 keeps continuous collision off";
    EXPECT_EQ(GetPhysicsScene(), m_Kit->GetSDK()->scenes.back().get());

    // A version string of the same length as the current one, as SetDataVersion requires.
    SetDataVersion(*build, "2.7a1");
    m_Kit->Clear();
    m_Manager->ResetWorld();
    EXPECT_TRUE(m_Kit->Has("sdk1.SetParameter(8, 1)")) << Calls();
    EXPECT_TRUE(m_Kit->Has("sdk1.SetParameter(73, 0.01)")) << Calls();
    // The build settings are removed from the slot and destroyed here because m_Objects does not
    // track them.
    SetManagerPtrInContext(kBuildSettingsSlot, nullptr);
    DestroySingleObject(build);
}

TEST_F(PhysicsTest, ReadingTheManagerHandsTheKitHeldSettingsToTheKitAtOnce)
{
    StartPhysics(true);
    m_Manager->SetBounceThreshold(3.0F);
    m_Manager->SetSleepVelocity(0.5F);
    m_Manager->SetSolverIterationCount(12);
    m_Manager->GetLayerCollisionMatrixInternal()[4] = 0x10;
    // The stored bytes hold bounce threshold 3, sleep velocity 0.5, 12 solver iterations and row 4
    // set to 0x10; the changes after the write are undone by reading them back.
    std::vector<unsigned char> bytes = WriteObject(*m_Manager);
    m_Manager->SetBounceThreshold(1.0F);
    m_Manager->SetSolverIterationCount(1);
    m_Kit->Clear();
    ReadObject(*m_Manager, bytes);
    // Reading alone pushes the kit-held values at once: 3 as -3 and 0.5 as its square 0.25.
    EXPECT_TRUE(m_Kit->Has("sdk1.SetParameter(4, -3)")) << Calls();
    EXPECT_TRUE(m_Kit->Has("sdk1.SetParameter(2, 0.25)")) << Calls();
    EXPECT_EQ(m_Manager->GetSolverIterationCount(), 12);
    EXPECT_EQ(m_Manager->GetLayerCollisionMatrixInternal()[4], 0x10u);
    EXPECT_EQ(m_Kit->Count("scene4.SetGroupCollisionFlag"), 0u) << "the matrix reaches the scene when woken";
    // Loading applies the matrix: row 4 is 0x10, only bit 4 set, so bit 5 is clear and layers 4
    // and 5 no longer collide.
    m_Manager->DidLoad(1);
    EXPECT_TRUE(m_Kit->Has("scene4.SetGroupCollisionFlag(4, 5, false)")) << Calls("scene4.SetGroupCollisionFlag(4");
}
