/*
 * A gtest fixture that, before each test, creates an SDK with its error reports routed into a
 * string list and one scene with downward gravity, and releases the SDK after. Static builders
 * fill shape and body descriptors, AddStatic and AddBody turn them into actors in the scene, and
 * Step advances it. The actor helpers use m_Scene, so they work only once SetUp has run.
 */
#pragma once
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Platform/PhysicsKit/PhysicsKit.h"

// An SDK object and one scene of the real kit, with the kit's error reports collected, and builders for the
// actors the tests put into it.
class BulletKitTest : public ::testing::Test
{
protected:
    // Passed to the SDK at creation, so each error and assert the kit reports lands in errors as
    // "code message" or "assert message", with file and line dropped.
    class ErrorList final : public KitOutputStream
    {
    public:
        void ReportError(int code, const char* message, const char*, int) override
        {
            errors.push_back(std::to_string(code) + " " + message);
        }
        int ReportAssertViolation(const char* message, const char*, int) override
        {
            errors.push_back(std::string("assert ") + message);
            return 0;
        }
        // Plain output is discarded, so only errors and asserts are kept.
        void Print(const char*) override {}
        std::vector<std::string> errors;
    };

    void SetUp() override
    {
        m_SDK = CreateBulletKitSDK(kKitSDKVersion, nullptr, &m_Errors, KitSDKDesc());
        ASSERT_NE(m_SDK, nullptr);
        KitSceneDesc desc;
        desc.gravity = Vector3f(0.0F, -9.81F, 0.0F);
        m_Scene = m_SDK->CreateScene(desc);
    }
    void TearDown() override { m_SDK->Release(); }

    static KitShapeDesc Box(const Vector3f& halfExtents, const Vector3f& localPosition = Vector3f::zero)
    {
        KitShapeDesc desc;
        desc.type = kKitBoxShape;
        desc.dimensions = halfExtents;
        desc.localPose.position = localPosition;
        return desc;
    }
    static KitShapeDesc Sphere(float radius)
    {
        KitShapeDesc desc;
        desc.type = kKitSphereShape;
        desc.radius = radius;
        return desc;
    }
    static KitShapeDesc Capsule(float radius, float height)
    {
        KitShapeDesc desc;
        desc.type = kKitCapsuleShape;
        desc.radius = radius;
        desc.height = height;
        return desc;
    }
    static KitBodyDesc Body(float mass = 1.0F)
    {
        KitBodyDesc body;
        body.mass = mass;
        body.massSpaceInertia = Vector3f(1.0F, 1.0F, 1.0F);
        return body;
    }

    KitActor* AddStatic(const KitShapeDesc& shape, const Vector3f& position)
    {
        KitActorDesc desc;
        // The descriptor holds the shape by address; a temporary such as AddFloor's Box lives
        // until CreateActor returns, which is enough.
        desc.shapes.push_back(&shape);
        desc.globalPose.position = position;
        return m_Scene->CreateActor(desc);
    }
    // A body with the shapes, its mass spread over them.
    KitActor* AddBody(const std::vector<KitShapeDesc>& shapes, const Vector3f& position, float mass = 1.0F)
    {
        KitBodyDesc body = Body(mass);
        KitActorDesc desc;
        // Body and shapes are referenced by pointer, all alive until CreateActor returns.
        desc.body = &body;
        for (const KitShapeDesc& shape : shapes)
            desc.shapes.push_back(&shape);
        desc.globalPose.position = position;
        KitActor* actor = m_Scene->CreateActor(desc);
        // Creation can fail; a null actor is returned without touching mass.
        if (actor)
            actor->UpdateMassFromShapes(0.0F, mass);
        return actor;
    }
    // A static floor whose top is at y = 0.
    KitActor* AddFloor() { return AddStatic(Box(Vector3f(20.0F, 0.5F, 20.0F)), Vector3f(0.0F, -0.5F, 0.0F)); }

    // Each step blocks on FetchResults, so poses are current when Step returns; at the default
    // 1/60 s, Step(60) covers one simulated second.
    void Step(int count, float elapsedTime = 1.0F / 60.0F)
    {
        for (int i = 0; i < count; ++i)
        {
            m_Scene->Simulate(elapsedTime);
            m_Scene->FlushStream();
            m_Scene->FetchResults(true);
        }
    }

    static KitRay Down(const Vector3f& origin) { return KitRay{origin, Vector3f(0.0F, -1.0F, 0.0F)}; }

    ErrorList m_Errors;
    KitSDK* m_SDK = nullptr;
    KitScene* m_Scene = nullptr;
};
