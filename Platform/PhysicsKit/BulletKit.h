#pragma once
#include <algorithm>
#include <memory>
#include <vector>

#include <BulletDynamics/ConstraintSolver/btGeneric6DofSpring2Constraint.h>
#include <btBulletDynamicsCommon.h>

#include "Platform/PhysicsKit/BulletContacts.h"
#include "Platform/PhysicsKit/PhysicsKit.h"

// The kit on Bullet. A scene is one btDiscreteDynamicsWorld. An actor is one collision object holding its solid
// shapes (the shape itself, or a compound of them): a btRigidBody whose frame is the centre of mass when the
// actor has a body, a plain btCollisionObject otherwise. A trigger shape gets a collision object of its own that
// follows its actor and has no contact response, so triggers neither push nor weigh. Collision groups, the actor
// pair rules and the materials are applied through Bullet's filter and contact callbacks.

class BulletActor;
class BulletJoint;
class BulletScene;
class BulletSDK;
class BulletShape;

// What a Bullet collision object of the kit stands for (its user pointer).
struct BulletObjectInfo
{
    BulletActor* actor = nullptr;
    BulletShape* triggerShape = nullptr; // set on the own object of a trigger shape
    uint32_t groupBits = 0;              // the collision groups of the shapes on the object, one bit each
};

inline const BulletObjectInfo* InfoOf(const btCollisionObject* object)
{
    return static_cast<const BulletObjectInfo*>(object->getUserPointer());
}

// A new creation-order number for actors and shapes.
uint64_t NextKitSerial();

// The kit shape behind a collision object and a compound child index (-1: the object's only shape).
BulletShape* FindKitShape(const btCollisionObject* object, int childIndex);

// A cooked triangle mesh with its bounding-volume tree, built once and shared by the shapes made from it.
class BulletTriangleMesh final : public KitTriangleMesh
{
public:
    // Call once points and triangles are filled.
    void Build();
    btBvhTriangleMeshShape* GetTree() const { return m_Tree.get(); }

private:
    std::unique_ptr<btTriangleIndexVertexArray> m_Arrays;
    std::unique_ptr<btBvhTriangleMeshShape> m_Tree;
};

class BulletMaterial final : public KitMaterial
{
public:
    BulletMaterial(BulletScene& scene, uint16_t index, const KitMaterialDesc& desc)
        : m_Scene(scene), m_Index(index), m_Desc(desc)
    {
    }
    uint16_t GetMaterialIndex() const override { return m_Index; }
    void LoadFromDesc(const KitMaterialDesc& desc) override;
    void SaveToDesc(KitMaterialDesc& desc) const override { desc = m_Desc; }
    void SetDirOfAnisotropy(const Vector3f& direction) override;
    uint32_t GetFlags() const override { return m_Desc.flags; }
    void SetFlags(uint32_t flags) override;
    const KitMaterialDesc& GetDesc() const { return m_Desc; }

private:
    BulletScene& m_Scene;
    uint16_t m_Index;
    KitMaterialDesc m_Desc;
};

class BulletShape final : public KitShape
{
public:
    BulletShape(BulletActor& actor, const KitShapeDesc& desc);
    ~BulletShape() override;

    KitShapeType GetType() const override { return m_Type; }
    KitActor& GetActor() const override;
    void SetGroup(uint16_t group) override;
    uint16_t GetGroup() const override { return m_Group; }
    void SetFlag(uint32_t flag, bool value) override;
    bool GetFlag(uint32_t flag) const override { return (m_Flags & flag) != 0; }
    void SetMaterial(uint16_t materialIndex) override { m_Material = materialIndex; }
    uint16_t GetMaterial() const override { return m_Material; }
    void SetLocalPose(const KitPose& pose) override;
    KitPose GetLocalPose() const override { return m_LocalPose; }
    void SetGlobalPose(const KitPose& pose) override;
    KitPose GetGlobalPose() const override;
    void GetWorldBounds(Vector3f& minimum, Vector3f& maximum) const override;
    KitCCDSkeleton* GetCCDSkeleton() const override { return m_Skeleton; }
    bool Raycast(const KitRay& ray, float maxDistance, uint32_t hintFlags, KitRaycastHit& hit,
                 bool firstHit) const override;
    bool CheckOverlapSphere(const Vector3f& center, float radius) const override;
    void SetDimensions(const Vector3f& halfExtents) override;
    Vector3f GetDimensions() const override { return m_Type == kKitBoxShape ? m_Dimensions : Vector3f::zero; }
    void SetRadius(float radius) override;
    float GetRadius() const override
    {
        return m_Type == kKitSphereShape || m_Type == kKitCapsuleShape ? m_Radius : 0.0F;
    }
    void SetHeight(float height) override;
    float GetHeight() const override { return m_Type == kKitCapsuleShape ? m_Height : 0.0F; }
    KitConvexMesh* GetConvexMesh() const override { return m_ConvexMesh; }
    KitTriangleMesh* GetTriangleMesh() const override { return m_TriangleMesh; }
    uint32_t GetMeshFlags() const override { return m_MeshFlags; }
    // Barycentric coordinates of point (world) on a triangle of the mesh; 0, 0 for other shapes.
    void GetBarycentric(int triangle, const Vector3f& point, float& u, float& v) const;

    // Creation order: a stable key for ordered bookkeeping.
    const uint64_t serial;
    BulletActor& GetBulletActor() const { return m_Actor; }
    BulletScene& GetScene() const;
    btCollisionShape* GetCollisionShape() const { return m_Shape.get(); }
    bool IsTrigger() const { return (m_Flags & kKitTriggerEnable) != 0; }
    uint32_t GetGroupBit() const { return m_Group < 32 ? 1u << m_Group : 0u; }
    // The own collision object of a trigger shape; null for a solid shape.
    btCollisionObject* GetTriggerObject() const { return m_TriggerObject.get(); }
    // Makes or drops the trigger object after the trigger flags changed; the actor adds it to the world.
    void UpdateTriggerObject();
    // Places the trigger object at actor frame × local pose.
    void PlaceTriggerObject(const btTransform& actorFrame);
    // Volume (for spreading a mass) and inertia of a unit mass about the shape's centre, in shape axes.
    float GetVolume() const;
    btVector3 GetUnitInertia() const;
    // Radius of the sphere that CCD sweeps for this shape; 0 without a skeleton.
    float GetSkeletonRadius() const;

private:
    void CreateCollisionShape();
    btTransform GetWorldTransform() const;
    // Corners of the box around the shape in its own frame (mass and inertia of meshes are taken from it).
    void GetLocalBox(Vector3f& minimum, Vector3f& maximum) const;

    BulletActor& m_Actor;
    KitShapeType m_Type;
    KitPose m_LocalPose;
    uint32_t m_Flags;
    uint16_t m_Group;
    uint16_t m_Material;
    KitCCDSkeleton* m_Skeleton;
    Vector3f m_Dimensions;
    float m_Radius;
    float m_Height;
    KitConvexMesh* m_ConvexMesh;
    KitTriangleMesh* m_TriangleMesh;
    uint32_t m_MeshFlags;
    std::unique_ptr<btCollisionShape> m_Shape;
    std::unique_ptr<btCollisionObject> m_TriggerObject;
    BulletObjectInfo m_TriggerInfo;
};

class BulletActor final : public KitActor
{
public:
    BulletActor(BulletScene& scene, const KitActorDesc& desc);
    ~BulletActor() override;

    KitScene& GetScene() const override;
    bool IsDynamic() const override { return m_Body != nullptr; }
    uint32_t GetNbShapes() const override { return static_cast<uint32_t>(m_ShapeList.size()); }
    KitShape* const* GetShapes() const override { return m_ShapeList.data(); }
    KitShape* CreateShape(const KitShapeDesc& desc) override;
    void ReleaseShape(KitShape& shape) override;
    void SetGroup(uint16_t group) override { m_Group = group; }
    uint16_t GetGroup() const override { return m_Group; }

    void SetGlobalPose(const KitPose& pose) override;
    void SetGlobalPosition(const Vector3f& position) override;
    void SetGlobalOrientation(const Matrix3x3f& rotation) override;
    void SetGlobalOrientationQuat(const Quaternionf& rotation) override;
    KitPose GetGlobalPose() const override;
    Vector3f GetGlobalPosition() const override { return GetGlobalPose().position; }
    Quaternionf GetGlobalOrientationQuat() const override { return GetGlobalPose().GetRotation(); }

    void MoveGlobalPose(const KitPose& pose) override;
    void MoveGlobalPosition(const Vector3f& position) override;
    void MoveGlobalOrientation(const Matrix3x3f& rotation) override;
    void MoveGlobalOrientationQuat(const Quaternionf& rotation) override;
    bool UpdateMassFromShapes(float density, float totalMass) override;
    void SetMass(float mass) override;
    float GetMass() const override { return IsDynamic() ? m_Mass : 0.0F; }
    void SetCMassOffsetLocalPosition(const Vector3f& position) override;
    Vector3f GetCMassLocalPosition() const override { return m_MassLocalPose.position; }
    Vector3f GetCMassGlobalPosition() const override;
    void SetMassSpaceInertiaTensor(const Vector3f& inertia) override;
    Vector3f GetMassSpaceInertiaTensor() const override { return IsDynamic() ? m_Inertia : Vector3f::zero; }
    void SetLinearVelocity(const Vector3f& velocity) override;
    Vector3f GetLinearVelocity() const override;
    void SetAngularVelocity(const Vector3f& velocity) override;
    Vector3f GetAngularVelocity() const override;
    void SetLinearDamping(float damping) override { m_LinearDamping = damping; }
    float GetLinearDamping() const override { return m_LinearDamping; }
    void SetAngularDamping(float damping) override { m_AngularDamping = damping; }
    float GetAngularDamping() const override { return m_AngularDamping; }
    void RaiseBodyFlag(uint32_t flag) override { SetBodyFlags(m_BodyFlags | flag); }
    void ClearBodyFlag(uint32_t flag) override { SetBodyFlags(m_BodyFlags & ~flag); }
    bool ReadBodyFlag(uint32_t flag) const override { return IsDynamic() && (m_BodyFlags & flag) != 0; }
    void AddForce(const Vector3f& force, int mode, bool wakeUp) override;
    void AddLocalForce(const Vector3f& force, int mode, bool wakeUp) override;
    void AddTorque(const Vector3f& torque, int mode, bool wakeUp) override;
    void AddLocalTorque(const Vector3f& torque, int mode, bool wakeUp) override;
    void AddForceAtPos(const Vector3f& force, const Vector3f& position, int mode, bool wakeUp) override;
    bool IsSleeping() const override;
    void WakeUp(float wakeCounter) override;
    void PutToSleep() override;
    bool SaveBodyToDesc(KitBodyDesc& desc) const override;

    // Creation order: a stable key for ordered bookkeeping.
    const uint64_t serial;
    BulletScene& GetBulletScene() const { return m_Scene; }
    btCollisionObject* GetCollisionObject() const { return m_Object.get(); }
    btRigidBody* GetBody() const { return m_Body; }
    bool IsKinematic() const { return m_Body && (m_BodyFlags & kKitBodyKinematic); }
    // Moved by the solver: a body that is not kinematic.
    bool IsMovedByForces() const { return m_Body && !(m_BodyFlags & kKitBodyKinematic); }
    // Awake and simulated, so its contacts are renewed each step.
    bool IsAwake() const;
    uint32_t GetSolverIterationCount() const { return m_SolverIterations; }
    // Centre of mass and principal axes in the actor frame: where the Bullet body's frame sits.
    const KitPose& GetMassLocalPose() const { return m_MassLocalPose; }
    // Shape changes happen between these two: the collision objects leave the world, and come back rebuilt.
    void RemoveFromWorld();
    void AddToWorld();
    void RebuildCollision()
    {
        RemoveFromWorld();
        AddToWorld();
    }
    // Called by the scene around each step.
    void BeforeStep(float elapsedTime);
    void AfterStep();
    // Index in the scene's actor list, kept by the scene.
    size_t sceneIndex = 0;

private:
    void CreateObject(const KitActorDesc& desc);
    void BuildCollisionShape();
    void SetBodyFlags(uint32_t flags);
    void ApplyMassProperties();
    // Sets the body frame (centre of mass) from an actor pose, keeping the previous frame for kinematics.
    void PlaceObject(const KitPose& actorPose, bool teleport);
    void PlaceTriggerObjects();
    btTransform GetActorFrame() const;
    void ApplyDampingAndLimits(float elapsedTime);
    void ApplyForce(const btVector3& force, int mode, bool wakeUp);
    void ApplyTorque(const btVector3& torque, int mode, bool wakeUp);
    void SetMassLocalPose(const KitPose& pose);

    BulletScene& m_Scene;
    std::unique_ptr<btCollisionObject> m_Object;
    btRigidBody* m_Body = nullptr; // m_Object when the actor has a body
    std::unique_ptr<btCompoundShape> m_Compound;
    btEmptyShape m_EmptyShape;
    std::vector<std::unique_ptr<BulletShape>> m_Shapes;
    std::vector<KitShape*> m_ShapeList;
    BulletObjectInfo m_Info;
    uint16_t m_Group;
    bool m_InWorld = false;

    // Body state.
    float m_Mass = 0.0F;
    Vector3f m_Inertia;
    KitPose m_MassLocalPose;
    uint32_t m_BodyFlags = 0;
    float m_LinearDamping = 0.0F;
    float m_AngularDamping = 0.0F;
    float m_SleepLinearVelocity = -1.0F;
    float m_SleepAngularVelocity = -1.0F;
    uint32_t m_SolverIterations = 4;
    float m_MaxAngularVelocity = -1.0F;
    float m_SkeletonRadius = 0.0F;
    bool m_HasMoveTarget = false;
};

// A hinge as Bullet's six-axis spring constraint: the three linear axes and two angular ones locked, the
// angular X axis of both frames along the hinge axis with the limits, motor and spring on it.
class BulletJoint final : public KitJoint
{
public:
    BulletJoint(BulletScene& scene, const KitRevoluteJointDesc& desc);
    ~BulletJoint() override;

    KitScene& GetScene() const override;
    int GetState() const override { return m_State; }
    void SaveToDesc(KitRevoluteJointDesc& desc) const override { desc = m_Desc; }
    void LoadFromDesc(const KitRevoluteJointDesc& desc) override;

    bool Involves(const KitActor& actor) const { return m_Desc.actors[0] == &actor || m_Desc.actors[1] == &actor; }
    // An actor of the joint is going away: the constraint goes with it and the joint is unbound.
    void Unbind();
    // Frames (the bodies' centres of mass may have moved), break threshold and free-spin motor for the step.
    void BeforeStep(float elapsedTime);
    // True once, after the step that broke the joint.
    bool CheckBroken();
    // The load at which it broke.
    float GetBreakingImpulse() const { return std::min(m_Desc.maxForce, m_Desc.maxTorque); }

private:
    void CreateConstraint();
    void RemoveConstraint();
    void ApplySettings();
    void ApplySpring();
    // The joint frame of one side in its Bullet body's frame (or the world's); the hinge axis is its X axis.
    btTransform FrameOf(int side) const;
    BulletActor* ActorOf(int side) const;

    BulletScene& m_Scene;
    KitRevoluteJointDesc m_Desc;
    std::unique_ptr<btGeneric6DofSpring2Constraint> m_Constraint;
    // Bullet's first body must move: when actor 0 does not, the sides are swapped and angles negated.
    bool m_Swapped = false;
    int m_State = kKitJointSimulating;
};

class BulletScene final : public KitScene
{
public:
    BulletScene(BulletSDK& sdk, const KitSceneDesc& desc);
    ~BulletScene() override;

    void SetGravity(const Vector3f& gravity) override;
    Vector3f GetGravity() const override { return m_Gravity; }
    void SetTiming(float maxTimeStep, uint32_t maxIterations, int method) override;
    void SetActorGroupPairFlags(uint16_t group0, uint16_t group1, uint32_t flags) override;
    uint32_t GetActorGroupPairFlags(uint16_t group0, uint16_t group1) const override;
    void SetGroupCollisionFlag(uint16_t group0, uint16_t group1, bool enable) override;
    bool GetGroupCollisionFlag(uint16_t group0, uint16_t group1) const override;
    KitMaterial* CreateMaterial(const KitMaterialDesc& desc) override;
    void ReleaseMaterial(KitMaterial& material) override;
    KitMaterial* GetMaterialFromIndex(uint16_t index) override;
    KitActor* CreateActor(const KitActorDesc& desc) override;
    void ReleaseActor(KitActor& actor) override;
    KitJoint* CreateJoint(const KitRevoluteJointDesc& desc) override;
    void ReleaseJoint(KitJoint& joint) override;
    void SetUserTriggerReport(KitTriggerReport* report) override { m_TriggerReport = report; }
    KitTriggerReport* GetUserTriggerReport() const override { return m_TriggerReport; }
    void SetUserContactReport(KitContactReport* report) override { m_ContactReport = report; }
    KitContactReport* GetUserContactReport() const override { return m_ContactReport; }
    void SetUserNotify(KitUserNotify* notify) override { m_Notify = notify; }
    KitUserNotify* GetUserNotify() const override { return m_Notify; }
    void Simulate(float elapsedTime) override;
    void FlushStream() override {}
    bool FetchResults(bool block) override;
    void FlushCaches() override {}
    uint32_t GetNbActors() const override { return static_cast<uint32_t>(m_Actors.size()); }
    uint32_t GetNbStaticShapes() const override;
    uint32_t GetNbDynamicShapes() const override;
    uint32_t GetNbJoints() const override { return static_cast<uint32_t>(m_Joints.size()); }
    KitShape* RaycastClosestShape(const KitRay& ray, int shapesType, KitRaycastHit& hit, uint32_t groups,
                                  float maxDistance, uint32_t hintFlags) override;
    bool RaycastAnyShape(const KitRay& ray, int shapesType, uint32_t groups, float maxDistance) override;
    uint32_t OverlapSphereShapes(const Vector3f& center, float radius, int shapesType, uint32_t maxShapes,
                                 KitShape** shapes, KitEntityReport* report, uint32_t activeGroups,
                                 bool accurateCollision) override;

    BulletSDK& GetSDK() const { return m_SDK; }
    btDiscreteDynamicsWorld& GetWorld() { return *m_World; }
    // The material of an index, falling back to material 0 for an index that names none.
    const KitMaterialDesc& GetMaterialDesc(uint16_t index) const;
    // Whether any group of bits0 collides with any group of bits1.
    bool GroupsCollide(uint32_t bits0, uint32_t bits1) const;
    // The broadphase pairs must be filtered again before the next step (groups or actor kinds changed).
    void InvalidatePairs() { m_PairsInvalid = true; }
    // A shape or actor is going away: its pending reports and remembered contacts go with it.
    void ForgetShape(BulletShape& shape) { m_Contacts.ForgetShape(shape); }
    void ForgetActor(BulletActor& actor) { m_Contacts.ForgetActor(actor); }
    // Bounds of everything in the world; false when the world is empty.
    bool GetWorldBounds(btVector3& minimum, btVector3& maximum) const;
    const std::vector<std::unique_ptr<BulletActor>>& GetActors() const { return m_Actors; }

private:
    void RefilterPairs();
    void UpdateSolverSettings();

    BulletSDK& m_SDK;
    std::unique_ptr<btDefaultCollisionConfiguration> m_Configuration;
    std::unique_ptr<btCollisionDispatcher> m_Dispatcher;
    std::unique_ptr<btDbvtBroadphase> m_Broadphase;
    std::unique_ptr<btSequentialImpulseConstraintSolver> m_Solver;
    std::unique_ptr<btDiscreteDynamicsWorld> m_World;
    std::unique_ptr<btOverlapFilterCallback> m_PairFilter;
    Vector3f m_Gravity;
    std::vector<std::unique_ptr<BulletMaterial>> m_Materials; // by index; null where released
    std::vector<std::unique_ptr<BulletActor>> m_Actors;
    std::vector<std::unique_ptr<BulletJoint>> m_Joints;
    std::vector<BulletJoint*> m_BrokenJoints; // broken by the last step, told at FetchResults
    uint32_t m_GroupCollision[32];
    uint32_t m_PairFlags[32][32];
    bool m_PairsInvalid = false;
    KitTriggerReport* m_TriggerReport = nullptr;
    KitContactReport* m_ContactReport = nullptr;
    KitUserNotify* m_Notify = nullptr;
    BulletContacts m_Contacts;
};

class BulletSDK final : public KitSDK
{
public:
    BulletSDK(KitOutputStream* output, const KitSDKDesc& desc);
    ~BulletSDK() override;

    void SetParameter(KitParameter parameter, float value) override;
    float GetParameter(KitParameter parameter) const override;
    KitScene* CreateScene(const KitSceneDesc& desc) override;
    void ReleaseScene(KitScene& scene) override;
    KitCCDSkeleton* CreateCCDSkeleton(const KitSimpleTriangleMesh& mesh) override;
    void ReleaseCCDSkeleton(KitCCDSkeleton& skeleton) override;
    KitConvexMesh* CreateConvexMesh(const KitStream& stream) override;
    KitTriangleMesh* CreateTriangleMesh(const KitStream& stream) override;
    void ReleaseConvexMesh(KitConvexMesh& mesh) override;
    void ReleaseTriangleMesh(KitTriangleMesh& mesh) override;
    void Release() override;

    // Reports an invalid call through the output stream, as the kit's own error.
    void ReportInvalidParameter(const char* message, int line) const;

private:
    KitOutputStream* m_Output;
    KitSDKDesc m_Desc;
    float m_Parameters[kKitParameterCount];
    std::vector<std::unique_ptr<BulletScene>> m_Scenes;
    std::vector<std::unique_ptr<KitCCDSkeleton>> m_Skeletons;
    std::vector<std::unique_ptr<KitConvexMesh>> m_ConvexMeshes;
    std::vector<std::unique_ptr<BulletTriangleMesh>> m_TriangleMeshes;
};
