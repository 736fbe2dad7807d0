// Scripts read and change colliders, cast rays into the physics scene and push rigid bodies, on Bullet.
#include <cstdio>
#include <string>

#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/BaseClasses/ManagerContext.h"
#include "Runtime/Dynamics/PhysicsManager.h"
#include "Runtime/Dynamics/Rigidbody.h"
#include "Runtime/Graphics/Transform.h"
#include "Runtime/Misc/ComponentUtility.h"
#include "Runtime/Mono/ManagedWrapper.h"
#include "Runtime/Mono/MonoCall.h"
#include "Runtime/Mono/MonoConversions.h"
#include "Runtime/Mono/MonoIncludes.h"
#include "Tests/Runtime/Mono/ScriptComponents/ScriptTestHost.h"
#include "Tests/Support/LogCapture.h"

namespace
{
// A physics manager on the real kit in its slot; the player loop steps it.
class PhysicsScriptTest : public ScriptTest
{
protected:
    void SetUp() override
    {
        ScriptTest::SetUp();
        PhysicsManager::InitializeClass();
        m_Manager = static_cast<PhysicsManager*>(Produce(ClassID(PhysicsManager), 0, nullptr, kCreateObjectDefault));
        m_Manager->Reset();
        SetManagerPtrInContext(kPhysicsManagerSlot, m_Manager);
        m_Manager->DidLoad(kDidLoadCreated);
    }
    void TearDown() override
    {
        ScriptTest::TearDown();
        SetManagerPtrInContext(kPhysicsManagerSlot, nullptr);
        DestroySingleObject(m_Manager);
        PhysicsManager::CleanupClass();
    }

    std::string Probe(const char* method, Object* argument = nullptr)
    {
        MonoMethod* probe =
            mono_class_get_method_from_name(GetScriptTestClass("PhysicsProbe"), method, argument ? 1 : 0);
        EXPECT_NE(probe, nullptr) << method;
        if (!probe)
            return std::string();
        void* arguments[] = {GetManagedWrapper(argument)};
        MonoObject* result = CallStaticMonoMethod(probe, argument ? arguments : nullptr);
        return MonoStringToStdString(reinterpret_cast<MonoString*>(result));
    }

    Rigidbody& MakeBall(const char* name, const Vector3f& position)
    {
        GameObject& ball = MakeGameObject(name);
        FindComponentOfClass<Transform>(ball)->SetPosition(position);
        AddComponentByName(ball, "SphereCollider");
        return *static_cast<Rigidbody*>(AddComponentByName(ball, "Rigidbody"));
    }

    PhysicsManager* m_Manager = nullptr;
};
} // namespace

TEST_F(PhysicsScriptTest, ScriptsReadAndChangeColliders)
{
    LogCapture capture;
    EXPECT_EQ(Probe("ColliderProperties"), "1,2,3|2,4,6|True|0,1,0|2.5|null|True|0,0,1|0.25|3|2|2,1,0|1,1,1")
        << capture.Console();
}

TEST_F(PhysicsScriptTest, ScriptsGiveMeshCollidersTheirMeshAndSettings)
{
    LogCapture capture;
    // Before, with a mesh (a ray from above hits the quad), convex, and with the mesh taken away again.
    EXPECT_EQ(Probe("MeshColliderProperties"),
              "null|False|False|True|True|True Quad 5 0.5,0,0.5 0,1,0|True|null|False null")
        << capture.Console();
}

// A zero direction and a miss give false with no collider; hits are measured along the normalised direction and
// name the hit collider; a collider's own cast sees no other collider; an empty overlap is an empty array.
TEST_F(PhysicsScriptTest, ScriptsCastRaysAndOverlapSpheres)
{
    LogCapture capture;
    EXPECT_EQ(Probe("Raycasts"), "True Floor 4.5 0,0.5,0 0,1,0|False null|False null|False null|False null|"
                                 "True Floor 4.5 0,0.5,0 0,1,0|True 4.5|True Floor|False null|0|Floor")
        << capture.Console();
}

TEST_F(PhysicsScriptTest, ScriptsPushBodiesAndPutThemToSleep)
{
    Rigidbody& pushed = MakeBall("Pushed", Vector3f(0, 0, 0));
    Rigidbody& blasted = MakeBall("Blasted", Vector3f(10, 0, 0));
    pushed.SetUseGravity(false);
    blasted.SetUseGravity(false);
    EXPECT_EQ(Probe("Push", &pushed), "1,2,3|False");
    Probe("Explode", &blasted);
    RunFrame();
    // The plain forces act for one step each: along the force, and turning about the offset position.
    EXPECT_GT(pushed.GetVelocity().z, 0.0F);
    EXPECT_GT(pushed.GetVelocity().x, 0.0F);
    EXPECT_GT(Magnitude(pushed.GetAngularVelocity()), 0.0F);
    EXPECT_GT(blasted.GetVelocity().x, 0.0F);

    // A kinematic body ignores forces and moves where it is told over the next step.
    EXPECT_EQ(Probe("MoveKinematic", &pushed), "True");
    RunFrame();
    EXPECT_EQ(Probe("Report", &pushed), "0,3,0|90");

    Probe("Sleep", &blasted);
    EXPECT_TRUE(blasted.IsSleeping());
}

// A ball dropped on a static floor: each side's script hears the touch from its own side.
TEST_F(PhysicsScriptTest, SimulatedCollisionReachesBothScriptsFromTheirOwnSide)
{
    GameObject& floor = MakeGameObject("Floor");
    AddComponentByName(floor, "BoxCollider");
    FindComponentOfClass<Transform>(floor)->SetLocalScale(Vector3f(10, 1, 10));
    Rigidbody& ball = MakeBall("Ball", Vector3f(0, 1.2F, 0));
    AddScript(floor, "CollisionRecorder");
    AddScript(ball.GetGameObject(), "CollisionRecorder");
    std::string heard;
    for (int frame = 0; frame < 50 && heard.empty(); ++frame)
    {
        RunFrame();
        heard = DrainScriptLog();
    }
    char first[16] = {}, second[16] = {};
    float velocity[2] = {}, normal[2] = {};
    ASSERT_EQ(
        sscanf(heard.c_str(),
               "%15s enter %*s body %*s v %f n %f this %*s other %*s points %*d|%15s enter %*s body %*s v %f n %f",
               first, &velocity[0], &normal[0], second, &velocity[1], &normal[1]),
        6)
        << heard;
    int ballIndex = std::string(first) == "Ball" ? 0 : 1;
    EXPECT_NE(std::string(first), std::string(second)) << heard;
    // Each side sees the other's velocity relative to itself, and normals pointing at itself.
    EXPECT_NE(velocity[ballIndex], 0.0F) << heard;
    EXPECT_FLOAT_EQ(velocity[1 - ballIndex], -velocity[ballIndex]) << heard;
    EXPECT_NEAR(normal[ballIndex], 1.0F, 0.01F) << heard;
    EXPECT_NEAR(normal[1 - ballIndex], -1.0F, 0.01F) << heard;
}
