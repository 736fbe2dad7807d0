/*
 * Holds the value rules of the kit's descriptions, the pose arithmetic and the switch that picks
 * the factory behind CreateKitSDK. Each IsValid checks its own description's numbers (finite, in
 * range, unit-length directions). KitActorDesc::IsValid also checks the body and shape
 * descriptions it points to, so one call covers all of them. SetKitSDKFactory swaps a file-wide
 * function pointer that CreateKitSDK reads on every call, falling back to CreateBulletKitSDK while
 * the pointer is null.
 */
#include "Platform/PhysicsKit/PhysicsKit.h"

#include <cmath>

namespace
{
KitSDKFactory gFactory = nullptr;

bool IsFiniteMatrix(const Matrix3x3f& m)
{
    for (int i = 0; i < 9; ++i)
        if (!std::isfinite(m[i]))
            return false;
    return true;
}

// NaN and both infinities fail isfinite first, so the sign test only sees real numbers.
bool IsNonNegativeFinite(float value)
{
    return std::isfinite(value) && value >= 0.0F;
}

bool IsPositiveFinite(float value)
{
    return std::isfinite(value) && value > 0.0F;
}
} // namespace

KitPose::KitPose(const Quaternionf& inRotation, const Vector3f& inPosition) : position(inPosition)
{
    QuaternionToMatrix(inRotation, rotation);
}

Quaternionf KitPose::GetRotation() const
{
    return MatrixToQuaternion(rotation);
}

bool KitPose::IsFinite() const
{
    return IsFiniteMatrix(rotation) && ::IsFinite(position);
}

bool KitPose::IsIdentity() const
{
    // Exact comparison, so a rotation that is off by rounding is not treated as identity.
    static const float kIdentity[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
    for (int i = 0; i < 9; ++i)
        if (rotation[i] != kIdentity[i])
            return false;
    return position == Vector3f::zero;
}

KitPose operator*(const KitPose& a, const KitPose& b)
{
    // a's rotation applies to b's whole placement: with a at identity rotation and (1, 0, 0), and
    // b at (0, 2, 0), the result sits at (1, 2, 0).
    return KitPose(a.rotation * b.rotation, a.TransformPoint(b.position));
}

KitPose Inverse(const KitPose& pose)
{
    // The transpose inverts the rotation of a rigid, orthonormal pose. The position is then moved
    // into the inverted frame, so identity rotation at (3, 0, 0) inverts to (-3, 0, 0).
    Matrix3x3f inverse = pose.rotation;
    inverse.Transpose();
    return KitPose(inverse, -(inverse * pose.position));
}

bool operator==(const KitPose& a, const KitPose& b)
{
    for (int i = 0; i < 9; ++i)
        if (a.rotation[i] != b.rotation[i])
            return false;
    return a.position == b.position;
}

bool KitMaterialDesc::IsValid() const
{
    if (!IsNonNegativeFinite(dynamicFriction) || !IsNonNegativeFinite(staticFriction) ||
        !IsNonNegativeFinite(dynamicFrictionV) || !IsNonNegativeFinite(staticFrictionV))
        return false;
    if (!std::isfinite(restitution) || restitution < 0.0F || restitution > 1.0F)
        return false;
    // The modes are plain ints, so any value outside 0..3 is refused here.
    if (frictionCombineMode < kKitCombineAverage || frictionCombineMode > kKitCombineMax ||
        restitutionCombineMode < kKitCombineAverage || restitutionCombineMode > kKitCombineMax)
        return false;
    // The direction is checked only when the anisotropic flag is set. The 0.001 tolerance on the
    // squared length accepts lengths of about 0.9995 to 1.0005.
    if ((flags & kKitMaterialAnisotropic) && std::fabs(SqrMagnitude(dirOfAnisotropy) - 1.0F) > 0.001F)
        return false;
    return true;
}

bool KitShapeDesc::IsValid() const
{
    // Collision groups run from 0 to 31, the range KitScene::SetGroupCollisionFlag works with.
    if (!localPose.IsFinite() || group >= 32)
        return false;
    switch (type)
    {
    case kKitBoxShape:
        // Box half extents may be 0, giving a flat or empty box, whereas spheres and capsules need
        // a positive radius.
        return IsNonNegativeFinite(dimensions.x) && IsNonNegativeFinite(dimensions.y) &&
               IsNonNegativeFinite(dimensions.z);
    case kKitSphereShape:
        return IsPositiveFinite(radius);
    case kKitCapsuleShape:
        return IsPositiveFinite(radius) && IsPositiveFinite(height);
    case kKitConvexShape:
        return convexMesh != nullptr;
    case kKitMeshShape:
        return triangleMesh != nullptr;
    default:
        return false;
    }
}

bool KitBodyDesc::IsValid() const
{
    if (!IsPositiveFinite(mass) || !massLocalPose.IsFinite())
        return false;
    if (!IsPositiveFinite(massSpaceInertia.x) || !IsPositiveFinite(massSpaceInertia.y) ||
        !IsPositiveFinite(massSpaceInertia.z))
        return false;
    if (!IsNonNegativeFinite(linearDamping) || !IsNonNegativeFinite(angularDamping))
        return false;
    return ::IsFinite(linearVelocity) && ::IsFinite(angularVelocity) && solverIterationCount >= 1;
}

bool KitActorDesc::IsValid() const
{
    // The body is checked only when given. A null body makes the actor static, and a static actor
    // then needs at least one shape.
    if (!globalPose.IsFinite() || (body && !body->IsValid()))
        return false;
    if (!body && shapes.empty())
        return false;
    for (const KitShapeDesc* shape : shapes)
        if (!shape || !shape->IsValid())
            return false;
    return true;
}

bool KitRevoluteJointDesc::IsValid() const
{
    // This also catches both actors being null, since then they are equal.
    if (actors[0] == actors[1])
        return false;
    bool dynamic = (actors[0] && actors[0]->IsDynamic()) || (actors[1] && actors[1]->IsDynamic());
    // Written as !(x > 0) so that NaN maxima fail as well; the default of the largest float
    // passes.
    if (!dynamic || !(maxForce > 0.0F) || !(maxTorque > 0.0F))
        return false;
    for (int side = 0; side < 2; ++side)
    {
        // Per side, the axis and normal must be unit length and at right angles within 0.001, so
        // the hinge frame they define is well formed.
        if (!::IsFinite(localAnchor[side]) || std::fabs(SqrMagnitude(localAxis[side]) - 1.0F) > 0.001F ||
            std::fabs(SqrMagnitude(localNormal[side]) - 1.0F) > 0.001F ||
            std::fabs(Dot(localAxis[side], localNormal[side])) > 0.001F)
            return false;
    }
    const float values[] = {limit.low.value,        limit.low.restitution, limit.low.hardness, limit.high.value,
                            limit.high.restitution, limit.high.hardness,   motor.maxForce,     spring.spring,
                            spring.damper,          spring.targetValue};
    for (float value : values)
        if (!std::isfinite(value))
            return false;
    // velTarget is refused only when it is NaN, so an infinite target passes.
    return !std::isnan(motor.velTarget);
}

KitSDKFactory SetKitSDKFactory(KitSDKFactory factory)
{
    KitSDKFactory previous = gFactory;
    gFactory = factory;
    return previous;
}

KitSDK* CreateKitSDK(uint32_t version, KitAllocator* allocator, KitOutputStream* output, const KitSDKDesc& desc)
{
    // The factory is read on each call, so a factory installed through SetKitSDKFactory affects
    // only SDK objects created afterwards.
    KitSDKFactory factory = gFactory ? gFactory : &CreateBulletKitSDK;
    return factory(version, allocator, output, desc);
}

bool InitKitCooking(KitAllocator*, KitOutputStream*)
{
    // Cooking runs in the calling thread on demand and needs no set-up of its own.
    return true;
}
