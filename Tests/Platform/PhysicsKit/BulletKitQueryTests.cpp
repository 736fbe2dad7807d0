// The kit on Bullet: parameters, static actors, shapes, groups and scene queries.
#include <cfloat>
#include <cmath>

#include "Tests/Platform/PhysicsKit/BulletKitFixture.h"

namespace
{
// Appends every batch of shapes passed to OnEvent, in the order they arrive, so the test can check
// the whole set afterwards.
class OverlapList final : public KitEntityReport
{
public:
    bool OnEvent(uint32_t count, KitShape** shapes) override
    {
        shapes_.insert(shapes_.end(), shapes, shapes + count);
        return true;
    }
    std::vector<KitShape*> shapes_;
};
} // namespace

TEST_F(BulletKitTest, ParametersStartAtTheKitDefaultsAndKeepWhatIsSet)
{
    EXPECT_FLOAT_EQ(m_SDK->GetParameter(kKitSkinWidth), 0.025F);
    EXPECT_FLOAT_EQ(m_SDK->GetParameter(kKitBounceThreshold), -2.0F);
    m_SDK->SetParameter(kKitDefaultSleepLinVelSquared, 0.0225F);
    EXPECT_FLOAT_EQ(m_SDK->GetParameter(kKitDefaultSleepLinVelSquared), 0.0225F);

    // A NaN value and a parameter id outside the enum each raise one error, and neither changes
    // any stored value.
    m_SDK->SetParameter(kKitSkinWidth, NAN);
    m_SDK->SetParameter(static_cast<KitParameter>(500), 1.0F);
    EXPECT_FLOAT_EQ(m_SDK->GetParameter(kKitSkinWidth), 0.025F);
    EXPECT_EQ(m_Errors.errors.size(), 2u);
}

TEST_F(BulletKitTest, AnotherInterfaceVersionIsRefused)
{
    // An interface version other than the one the kit expects yields no SDK.
    EXPECT_EQ(CreateBulletKitSDK(0x02070000, nullptr, nullptr, KitSDKDesc()), nullptr);
}

TEST_F(BulletKitTest, InvalidDescriptionsCreateNothingAndReport)
{
    // A NaN extent, a zero radius and group 32 are each refused. The group masks used below are 32
    // bits wide, so group 32 has no bit.
    KitShapeDesc badBox = Box(Vector3f(NAN, 1.0F, 1.0F));
    KitShapeDesc flatSphere = Sphere(0.0F);
    KitShapeDesc highGroup = Box(Vector3f(1.0F, 1.0F, 1.0F));
    highGroup.group = 32;
    for (const KitShapeDesc* shape : {&badBox, &flatSphere, &highGroup})
        EXPECT_EQ(AddStatic(*shape, Vector3f::zero), nullptr);
    // An actor with neither shapes nor a body is refused. So is a body of zero mass with no
    // shapes, bringing the refusals to five, each with its own error.
    KitActorDesc noShapes;
    EXPECT_EQ(m_Scene->CreateActor(noShapes), nullptr);
    KitBodyDesc weightless = Body(0.0F);
    KitActorDesc body;
    body.body = &weightless;
    EXPECT_EQ(m_Scene->CreateActor(body), nullptr);
    EXPECT_EQ(m_Errors.errors.size(), 5u);
    EXPECT_EQ(m_Scene->GetNbActors(), 0u);

    // Unlike a sphere of zero radius, a box with one zero extent is accepted.
    KitShapeDesc flatBox = Box(Vector3f(1.0F, 0.0F, 1.0F));
    EXPECT_NE(AddStatic(flatBox, Vector3f::zero), nullptr) << "a box may be flat";
}

TEST_F(BulletKitTest, CountsActorsAndStaticShapes)
{
    // Static and dynamic shapes are counted separately. Releasing the two-shape body drops the
    // dynamic count from 2 to 0.
    AddStatic(Box(Vector3f(1, 1, 1)), Vector3f::zero);
    KitActor* body = AddBody({Sphere(0.5F), Box(Vector3f(1, 1, 1))}, Vector3f(0, 5, 0));
    EXPECT_EQ(m_Scene->GetNbActors(), 2u);
    EXPECT_EQ(m_Scene->GetNbStaticShapes(), 1u);
    EXPECT_EQ(m_Scene->GetNbDynamicShapes(), 2u);
    m_Scene->ReleaseActor(*body);
    EXPECT_EQ(m_Scene->GetNbActors(), 1u);
    EXPECT_EQ(m_Scene->GetNbDynamicShapes(), 0u);
}

TEST_F(BulletKitTest, ClosestRayNamesTheNearestShapeWithPointNormalAndDistance)
{
    KitActor* low = AddStatic(Box(Vector3f(1, 1, 1)), Vector3f(0, 0, 0));
    KitActor* high = AddStatic(Sphere(0.5F), Vector3f(0, 3, 0));
    KitRaycastHit hit;
    // Box extents are half sizes. The ray from y = 10 meets the sphere top at 3.5 (distance 6.5)
    // before the box top at 1 (distance 9).
    KitShape* shape = m_Scene->RaycastClosestShape(Down(Vector3f(0, 10, 0)), kKitAllShapes, hit, 0xFFFFFFFF, 100.0F, 0);
    ASSERT_EQ(shape, high->GetShapes()[0]);
    EXPECT_NEAR(hit.distance, 6.5F, 1e-3F);
    EXPECT_NEAR(hit.worldImpact.y, 3.5F, 1e-3F);
    EXPECT_NEAR(hit.worldNormal.y, 1.0F, 1e-3F);

    // At x = 0.8 the ray passes outside the sphere's 0.5 radius and reaches the box top at y = 1,
    // a distance of 9.
    shape = m_Scene->RaycastClosestShape(Down(Vector3f(0.8F, 10, 0)), kKitAllShapes, hit, 0xFFFFFFFF, 100.0F, 0);
    EXPECT_EQ(shape, low->GetShapes()[0]);
    EXPECT_NEAR(hit.distance, 9.0F, 1e-3F);
}

TEST_F(BulletKitTest, RayOfTheLargestFloatIsClippedToTheSceneAndStillHits)
{
    // The box top is at -999, so the ray from y = 10 has to travel 1009.
    AddStatic(Box(Vector3f(1, 1, 1)), Vector3f(0, -1000, 0));
    KitRaycastHit hit;
    KitShape* shape =
        m_Scene->RaycastClosestShape(Down(Vector3f(0, 10, 0)), kKitAllShapes, hit, 0xFFFFFFFF, FLT_MAX, 0);
    ASSERT_NE(shape, nullptr);
    EXPECT_NEAR(hit.distance, 1009.0F, 1e-2F);
    EXPECT_TRUE(std::isfinite(hit.worldImpact.y));
    EXPECT_TRUE(m_Scene->RaycastAnyShape(Down(Vector3f(0, 10, 0)), kKitAllShapes, 0xFFFFFFFF, FLT_MAX));
    // The same ray limited to 100 stops short of the box.
    EXPECT_FALSE(m_Scene->RaycastAnyShape(Down(Vector3f(0, 10, 0)), kKitAllShapes, 0xFFFFFFFF, 100.0F));
}

TEST_F(BulletKitTest, RayMissLeavesTheHitRecordAlone)
{
    AddStatic(Box(Vector3f(1, 1, 1)), Vector3f::zero);
    KitRaycastHit hit;
    // This value marks the record so the test can see that a miss leaves it untouched.
    hit.distance = 42.0F;
    EXPECT_EQ(m_Scene->RaycastClosestShape(Down(Vector3f(5, 10, 0)), kKitAllShapes, hit, 0xFFFFFFFF, 100.0F, 0),
              nullptr);
    EXPECT_EQ(hit.distance, 42.0F);
    // A NaN maximum distance misses, even straight above a box.
    EXPECT_EQ(m_Scene->RaycastClosestShape(Down(Vector3f(0, 10, 0)), kKitAllShapes, hit, 0xFFFFFFFF, NAN, 0), nullptr);
}

TEST_F(BulletKitTest, RaysSkipOtherGroupsOtherKindsAndShapesFlaggedNotToBeHit)
{
    KitShapeDesc onLayer5 = Box(Vector3f(1, 1, 1));
    onLayer5.group = 5;
    AddStatic(onLayer5, Vector3f::zero);
    KitShapeDesc hidden = Box(Vector3f(1, 1, 1));
    hidden.shapeFlags = kKitShapeDisableRaycasting;
    AddStatic(hidden, Vector3f(0, 3, 0));
    KitRay ray = Down(Vector3f(0, 10, 0));
    KitRaycastHit hit;
    // The mask with bit 5 cleared skips the group-5 box. The box flagged against raycasts is never
    // hit. Asking for dynamic shapes only excludes both static boxes. With only bit 5 set, the
    // lower box is hit at distance 9 through the hidden one above it.
    EXPECT_EQ(m_Scene->RaycastClosestShape(ray, kKitAllShapes, hit, ~(1u << 5), 100.0F, 0), nullptr);
    EXPECT_EQ(m_Scene->RaycastClosestShape(ray, kKitDynamicShapes, hit, 0xFFFFFFFF, 100.0F, 0), nullptr);
    ASSERT_NE(m_Scene->RaycastClosestShape(ray, kKitStaticShapes, hit, 1u << 5, 100.0F, 0), nullptr);
    EXPECT_NEAR(hit.distance, 9.0F, 1e-3F);
}

TEST_F(BulletKitTest, TriggersAreHitUnlessFlaggedAndSwitchingTheFlagTakesEffectAtOnce)
{
    KitShapeDesc trigger = Box(Vector3f(1, 1, 1));
    trigger.shapeFlags = kKitTriggerEnable;
    // A trigger shape is hit by rays by default. Both flag changes below take effect without a
    // simulation step.
    KitShape* shape = AddStatic(trigger, Vector3f::zero)->GetShapes()[0];
    KitRaycastHit hit;
    KitRay ray = Down(Vector3f(0, 10, 0));
    EXPECT_EQ(m_Scene->RaycastClosestShape(ray, kKitAllShapes, hit, 0xFFFFFFFF, 100.0F, 0), shape);
    shape->SetFlag(kKitShapeDisableRaycasting, true);
    EXPECT_EQ(m_Scene->RaycastClosestShape(ray, kKitAllShapes, hit, 0xFFFFFFFF, 100.0F, 0), nullptr);
    shape->SetFlag(kKitShapeDisableRaycasting, false);
    shape->SetFlag(kKitTriggerEnable, false);
    EXPECT_EQ(m_Scene->RaycastClosestShape(ray, kKitAllShapes, hit, 0xFFFFFFFF, 100.0F, 0), shape);
}

TEST_F(BulletKitTest, RayNamesTheChildShapeOfABodyWithSeveralShapes)
{
    // The three shapes sit at x = -2, 0 and 2, each with its top at y = 5.5. A ray from y = 10 is
    // 4.5 away from each, and GetShapes keeps the order of the description.
    KitActor* body = AddBody({Box(Vector3f(0.5F, 0.5F, 0.5F), Vector3f(-2, 0, 0)), Sphere(0.5F),
                              Box(Vector3f(0.5F, 0.5F, 0.5F), Vector3f(2, 0, 0))},
                             Vector3f(0, 5, 0));
    for (int i = 0; i < 3; ++i)
    {
        KitRaycastHit hit;
        float x = -2.0F + 2.0F * static_cast<float>(i);
        KitShape* shape =
            m_Scene->RaycastClosestShape(Down(Vector3f(x, 10, 0)), kKitAllShapes, hit, 0xFFFFFFFF, 100.0F, 0);
        EXPECT_EQ(shape, body->GetShapes()[i]) << "shape " << i;
        EXPECT_NEAR(hit.distance, 4.5F, 1e-3F) << "shape " << i;
    }
}

TEST_F(BulletKitTest, ShapeRaycastSeesOnlyThatShape)
{
    // The shape's own raycast ignores the box at y = 4 that lies in the way. A length of 5 cannot
    // reach the top at y = 1, which is 9 away.
    KitShape* far = AddStatic(Box(Vector3f(1, 1, 1)), Vector3f(0, 0, 0))->GetShapes()[0];
    AddStatic(Box(Vector3f(1, 1, 1)), Vector3f(0, 4, 0));
    KitRaycastHit hit;
    ASSERT_TRUE(far->Raycast(Down(Vector3f(0, 10, 0)), FLT_MAX, 0xFFFFFFFF, hit, false));
    EXPECT_EQ(hit.shape, far);
    EXPECT_NEAR(hit.distance, 9.0F, 1e-3F);
    EXPECT_FALSE(far->Raycast(Down(Vector3f(0, 10, 0)), 5.0F, 0xFFFFFFFF, hit, false));
}

// The query sphere spans x 0.7 to 1.7. It touches the box at the origin (up to x = 1) and the
// layer-3 sphere (from x = 1.5), but not the box at x = 10. The report order is not fixed, so
// either order passes.
TEST_F(BulletKitTest, OverlapSphereReportsShapesWhoseBoundsTouchTheSphere)
{
    KitShapeDesc onLayer3 = Sphere(0.5F);
    onLayer3.group = 3;
    KitShape* box = AddStatic(Box(Vector3f(1, 1, 1)), Vector3f(0, 0, 0))->GetShapes()[0];
    KitShape* sphere = AddStatic(onLayer3, Vector3f(2, 0, 0))->GetShapes()[0];
    AddStatic(Box(Vector3f(1, 1, 1)), Vector3f(10, 0, 0));
    OverlapList report;
    uint32_t count =
        m_Scene->OverlapSphereShapes(Vector3f(1.2F, 0, 0), 0.5F, kKitAllShapes, 0, nullptr, &report, 0xFFFFFFFF, false);
    EXPECT_EQ(count, 2u);
    ASSERT_EQ(report.shapes_.size(), 2u);
    EXPECT_TRUE((report.shapes_[0] == box && report.shapes_[1] == sphere) ||
                (report.shapes_[0] == sphere && report.shapes_[1] == box));

    OverlapList filtered;
    // The mask without bit 3 drops the layer-3 sphere and leaves only the box.
    m_Scene->OverlapSphereShapes(Vector3f(1.2F, 0, 0), 0.5F, kKitAllShapes, 0, nullptr, &filtered, ~(1u << 3), false);
    ASSERT_EQ(filtered.shapes_.size(), 1u);
    EXPECT_EQ(filtered.shapes_[0], box);
}

TEST_F(BulletKitTest, ExactSphereTestPerShapeType)
{
    struct Case
    {
        KitShapeDesc shape;
        Vector3f center;
        float radius;
        bool overlaps;
    };
    // For the unit box, (1.4,1.4) is √0.32 ≈ 0.57 from the corner (1,1), beyond the 0.5 radius,
    // while (1.3,1.3) is √0.18 ≈ 0.42 away. For the unit sphere, (1.4,0) is within the 1.5 sum of
    // radii, while (1.2,1.2) is about 1.70 from the centre.
    const Case kCases[] = {
        {Box(Vector3f(1, 1, 1)), Vector3f(1.4F, 1.4F, 0), 0.5F, false}, // bounds overlap, corner out of reach
        {Box(Vector3f(1, 1, 1)), Vector3f(1.3F, 1.3F, 0), 0.5F, true},
        {Box(Vector3f(1, 1, 1)), Vector3f(0, 0, 0), 0.1F, true}, // inside
        {Sphere(1.0F), Vector3f(1.4F, 0, 0), 0.5F, true},
        {Sphere(1.0F), Vector3f(1.2F, 1.2F, 0), 0.5F, false},
        {Capsule(0.5F, 2.0F), Vector3f(0, 1.9F, 0), 0.5F, true}, // near the upper cap
        {Capsule(0.5F, 2.0F), Vector3f(0.9F, 1.9F, 0), 0.5F, false},
    };
    for (const Case& c : kCases)
    {
        KitActor* actor = AddStatic(c.shape, Vector3f::zero);
        EXPECT_EQ(actor->GetShapes()[0]->CheckOverlapSphere(c.center, c.radius), c.overlaps)
            << "type " << c.shape.type << " at " << c.center.x << ", " << c.center.y;
        // Each case releases its actor so that the next case runs against an empty scene.
        m_Scene->ReleaseActor(*actor);
    }
}

TEST_F(BulletKitTest, WorldBoundsFollowTheActorAndTheShapeSize)
{
    // The half extents (1,2,3) at x = 10 give low.x = 9 and high.z = 3.
    KitShape* box = AddStatic(Box(Vector3f(1, 2, 3)), Vector3f(10, 0, 0))->GetShapes()[0];
    Vector3f low, high;
    box->GetWorldBounds(low, high);
    EXPECT_NEAR(low.x, 9.0F, 1e-4F);
    EXPECT_NEAR(high.z, 3.0F, 1e-4F);
    box->SetDimensions(Vector3f(2, 2, 2));
    box->GetActor().SetGlobalPosition(Vector3f(0, 0, 0));
    // After resizing to half extent 2 and moving to the origin, the bounds span -2 to 2. The ray
    // from y = 10 then stops at the new top, 8 away, so queries see both changes without a step.
    box->GetWorldBounds(low, high);
    EXPECT_NEAR(low.x, -2.0F, 1e-4F);
    EXPECT_NEAR(high.z, 2.0F, 1e-4F);
    KitRaycastHit hit;
    ASSERT_NE(m_Scene->RaycastClosestShape(Down(Vector3f(0, 10, 0)), kKitAllShapes, hit, 0xFFFFFFFF, 100.0F, 0),
              nullptr);
    EXPECT_NEAR(hit.distance, 8.0F, 1e-3F);
}

TEST_F(BulletKitTest, MaterialsTakeFreeIndicesAndKeepTheirDescription)
{
    KitMaterialDesc desc;
    desc.dynamicFriction = 0.3F;
    desc.restitution = 0.5F;
    KitMaterial* first = m_Scene->CreateMaterial(desc);
    KitMaterial* second = m_Scene->CreateMaterial(desc);
    ASSERT_TRUE(first && second);
    // Index 0 is already taken by the default material, so new materials start at 1. The released
    // index 1 is the next one handed out.
    EXPECT_EQ(first->GetMaterialIndex(), 1);
    EXPECT_EQ(second->GetMaterialIndex(), 2);
    m_Scene->ReleaseMaterial(*first);
    EXPECT_EQ(m_Scene->GetMaterialFromIndex(1), nullptr);
    EXPECT_EQ(m_Scene->CreateMaterial(desc)->GetMaterialIndex(), 1);

    KitMaterialDesc saved;
    second->SaveToDesc(saved);
    EXPECT_FLOAT_EQ(saved.restitution, 0.5F);
    // A restitution of 1.5 is invalid. CreateMaterial returns null, and LoadFromDesc keeps the
    // material's old values.
    desc.restitution = 1.5F;
    EXPECT_EQ(m_Scene->CreateMaterial(desc), nullptr);
    second->LoadFromDesc(desc);
    second->SaveToDesc(saved);
    EXPECT_FLOAT_EQ(saved.restitution, 0.5F) << "an invalid description is refused";
    // Releasing the default material at index 0 has no effect.
    m_Scene->ReleaseMaterial(*m_Scene->GetMaterialFromIndex(0));
    EXPECT_NE(m_Scene->GetMaterialFromIndex(0), nullptr) << "the default material stays";
}
