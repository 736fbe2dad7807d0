/*
 * Converts vectors, quaternions, 3×3 matrices and poses between the kit's types and Bullet's,
 * component by component. The pose overloads are built from the vector, quaternion and matrix
 * overloads above them, so the component order is set in one place for each type.
 */
#pragma once
#include <btBulletDynamicsCommon.h>

#include "Platform/PhysicsKit/PhysicsKit.h"

// Conversions between the kit's types and Bullet's.

inline btVector3 ToBullet(const Vector3f& v)
{
    return btVector3(v.x, v.y, v.z);
}

inline Vector3f FromBullet(const btVector3& v)
{
    return Vector3f(v.x(), v.y(), v.z());
}

inline btQuaternion ToBullet(const Quaternionf& q)
{
    return btQuaternion(q.x, q.y, q.z, q.w);
}

inline Quaternionf FromBullet(const btQuaternion& q)
{
    return Quaternionf(q.x(), q.y(), q.z(), q.w());
}

// btMatrix3x3's constructor takes its elements row by row.
inline btMatrix3x3 ToBullet(const Matrix3x3f& m)
{
    return btMatrix3x3(m.Get(0, 0), m.Get(0, 1), m.Get(0, 2), m.Get(1, 0), m.Get(1, 1), m.Get(1, 2), m.Get(2, 0),
                       m.Get(2, 1), m.Get(2, 2));
}

inline Matrix3x3f FromBullet(const btMatrix3x3& m)
{
    // Reads Bullet's elements row by row, in the same order ToBullet passes them to btMatrix3x3's
    // constructor.
    return Matrix3x3f(m[0][0], m[0][1], m[0][2], m[1][0], m[1][1], m[1][2], m[2][0], m[2][1], m[2][2]);
}

inline btTransform ToBullet(const KitPose& pose)
{
    return btTransform(ToBullet(pose.rotation), ToBullet(pose.position));
}

inline KitPose FromBullet(const btTransform& transform)
{
    // The basis becomes the pose's rotation and the origin its position.
    return KitPose(FromBullet(transform.getBasis()), FromBullet(transform.getOrigin()));
}
