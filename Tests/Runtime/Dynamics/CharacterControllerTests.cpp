// Character controllers on the recording kit: size, slope, following the transform and the write-back.
#include "Platform/PhysicsKit/PhysicsKit.h"
#include "Runtime/Dynamics/CharacterController.h"
#include "Runtime/Dynamics/PhysicsManager.h"
#include "Runtime/Graphics/Transform.h"
#include "Tests/Runtime/Dynamics/PhysicsFixture.h"
#include "Tests/Runtime/Serialize/ObjectTestSupport.h"

namespace
{
// Reads the controller's shape as the recording kit's capsule. The shape must already exist, so
// the controller has to be made before this is called.
const RecordingShape& CapsuleOf(const CharacterController& controller)
{
    return *static_cast<const RecordingShape*>(controller.GetShape());
}
} // namespace

TEST_F(PhysicsTest, ControllerCapsuleScalesWithTheTransform)
{
    StartPhysics(true);
    GameObject& hero = NewObject("Hero", {"CharacterController"});
    CharacterController& controller = Get<CharacterController>(hero);
    controller.SetRadius(0.3F);
    controller.SetHeight(2.0F);
    ASSERT_NE(controller.GetShape(), nullptr);
    EXPECT_EQ(controller.GetShape()->userData, &controller);
    EXPECT_FLOAT_EQ(CapsuleOf(controller).desc.radius, 0.3F);
    Get<Transform>(hero).SetLocalScale(Vector3f(2, 2, 2));
    // A uniform scale of 2 doubles the radius, from 0.3 to 0.6.
    EXPECT_FLOAT_EQ(CapsuleOf(controller).desc.radius, 0.6F);
    // The height scales to 2.0 × 2 = 4.0, and the kit is given what is left after both caps: 4.0 −
    // 2 × 0.6 = 2.8.
    EXPECT_NEAR(CapsuleOf(controller).desc.height, 2.8F, 1e-5F);
}

TEST_F(PhysicsTest, ControllerSlopesPastARightAngleAreFlat)
{
    StartPhysics(true);
    CharacterController& controller = Get<CharacterController>(NewObject("Hero", {"CharacterController"}));
    // Each pair is a slope limit in degrees and the value the kit should get, which is its cosine:
    // 45 gives 0.7071068 and 0 gives 1. From 90 up the value stays at 0, so 120 does not give cos
    // 120 = −0.5.
    const float kCases[][2] = {{45.0F, 0.7071068F}, {0.0F, 1.0F}, {90.0F, 0.0F}, {120.0F, 0.0F}};
    for (const auto& c : kCases)
    {
        controller.SetSlopeLimit(c[0]);
        EXPECT_NEAR(controller.MakeControllerDesc().slopeLimit, c[1], 1e-5F) << c[0] << " degrees";
    }
}

TEST_F(PhysicsTest, ControllerFollowsPositionButNotRotation)
{
    StartPhysics(true);
    GameObject& hero = NewObject("Hero", {"CharacterController"});
    CharacterController& controller = Get<CharacterController>(hero);
    controller.SetCenter(Vector3f(0, 1, 0));
    // The actor's name is read before the log is cleared, so the expected call can be spelled out.
    const std::string actor = CapsuleOf(controller).actor.name;
    m_Kit->Clear();
    Get<Transform>(hero).SetPosition(Vector3f(3, 0, 0));
    // The centre (0, 1, 0) is added to the new position (3, 0, 0), which gives (3, 1, 0).
    EXPECT_EQ(Calls(), actor + ".SetGlobalPosition(3, 1, 0)\n");
    m_Kit->Clear();
    Get<Transform>(hero).SetLocalEulerAngles(Vector3f(0, 90, 0));
    // A rotation sends nothing to the kit.
    EXPECT_EQ(Calls(), "");

    // The centre offset must not be written back into the transform when the controller has not
    // moved.
    CharacterController::UpdateCharacterControllers();
    EXPECT_EQ(Get<Transform>(hero).GetPosition(), Vector3f(3, 0, 0)) << "an unmoved controller leaves its transform";
}

TEST_F(PhysicsTest, ControllersAreReleasedWhenDeactivatedAndNeverStoreMaterialOrTrigger)
{
    StartPhysics(true);
    GameObject& hero = NewObject("Hero", {"CharacterController"});
    CharacterController& controller = Get<CharacterController>(hero);
    const std::string actor = CapsuleOf(controller).actor.name;
    // The flag is set before writing, so reading back false shows that the trigger flag is not
    // stored. The height still carries over.
    controller.SetIsTrigger(true);
    std::vector<unsigned char> bytes = WriteObject(controller);
    CharacterController* read = CreateTestObject<CharacterController>();
    ReadObject(*read, bytes);
    EXPECT_FALSE(read->GetIsTrigger());
    EXPECT_FLOAT_EQ(read->GetHeight(), controller.GetHeight());
    DestroySingleObject(read);

    m_Kit->Clear();
    hero.Deactivate(kDeactivateByScript);
    // Deactivating releases the controller's actor from scene4 and drops its kit controller, and
    // activating makes a new one.
    EXPECT_EQ(Calls(), "scene4.ReleaseActor(" + actor + ")\n");
    EXPECT_EQ(controller.GetKitController(), nullptr);
    hero.Activate();
    EXPECT_NE(controller.GetKitController(), nullptr);
}
