/*
 * A physics kit for tests that simulates nothing: RecordingPhysicsKit keeps the log of calls, the
 * shared name counter and the failure switches, and the recording objects write into it through
 * Record and NextName. Ownership runs down a tree: the SDK owns its scenes, skeletons and meshes;
 * a scene owns its materials, actors and joints; an actor owns its shapes, all through unique_ptr
 * vectors. Every child holds a reference back up (shape to actor, actor to scene and kit, scene to
 * kit), so a parent must outlive what it made. Getters read back the stored description or body
 * fields rather than computing anything.
 */
#pragma once
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "Platform/PhysicsKit/PhysicsKit.h"

// A kit that simulates nothing and writes down every call that changes something, the null kit of unit tests:
// "scene1.SetGravity(0, -9.81, 0)". While it lives, CreateKitSDK makes recording SDK objects; the destructor puts
// the previous factory back. Objects are named by kind and creation order (sdk1, scene2, actor3, shape4,
// material5). Getters answer what was set; queries answer what the test scripted (SetRaycastAnswer ...).

class RecordingPhysicsKit;
class RecordingScene;
class RecordingActor;

// A material keeps its whole state in desc, apart from index, which is its slot in the scene's
// material vector and is what GetMaterialIndex returns.
class RecordingMaterial final : public KitMaterial
{
public:
    RecordingMaterial(RecordingPhysicsKit& kit, uint16_t index, const KitMaterialDesc& desc);
    uint16_t GetMaterialIndex() const override { return index; }
    void LoadFromDesc(const KitMaterialDesc& desc) override;
    // Copies the stored description whole, so a test can compare everything LoadFromDesc or the
    // setters left there in one step.
    void SaveToDesc(KitMaterialDesc& out) const override { out = desc; }
    void SetDirOfAnisotropy(const Vector3f& direction) override;
    uint32_t GetFlags() const override { return desc.flags; }
    void SetFlags(uint32_t flags) override;

    RecordingPhysicsKit& kit;
    std::string name;
    uint16_t index;
    KitMaterialDesc desc;
};

// A shape keeps all of its state in one KitShapeDesc, so every getter here is a field read from
// desc.
class RecordingShape final : public KitShape
{
public:
    RecordingShape(RecordingActor& actor, const KitShapeDesc& desc);
    KitShapeType GetType() const override { return desc.type; }
    KitActor& GetActor() const override;
    void SetGroup(uint16_t group) override;
    uint16_t GetGroup() const override { return desc.group; }
    void SetFlag(uint32_t flag, bool value) override;
    // True when any bit of flag is set, not all of them: with shapeFlags 0x2, GetFlag(0x6) answers
    // true.
    bool GetFlag(uint32_t flag) const override { return (desc.shapeFlags & flag) != 0; }
    void SetMaterial(uint16_t materialIndex) override;
    uint16_t GetMaterial() const override { return desc.materialIndex; }
    void SetLocalPose(const KitPose& pose) override;
    KitPose GetLocalPose() const override { return desc.localPose; }
    void SetGlobalPose(const KitPose& pose) override;
    KitPose GetGlobalPose() const override;
    // A box around the shape's pose, sized from its description.
    void GetWorldBounds(Vector3f& minimum, Vector3f& maximum) const override;
    KitCCDSkeleton* GetCCDSkeleton() const override { return desc.ccdSkeleton; }
    bool Raycast(const KitRay& ray, float maxDistance, uint32_t hintFlags, KitRaycastHit& hit,
                 bool firstHit) const override;
    bool CheckOverlapSphere(const Vector3f& center, float radius) const override;
    void SetDimensions(const Vector3f& halfExtents) override;
    Vector3f GetDimensions() const override { return desc.dimensions; }
    void SetRadius(float radius) override;
    float GetRadius() const override { return desc.radius; }
    void SetHeight(float height) override;
    float GetHeight() const override { return desc.height; }
    // The mesh pointer is only handed out when the type matches: a desc with a convexMesh but type
    // kKitMeshShape reads null here, and GetTriangleMesh applies the same rule for kKitMeshShape.
    KitConvexMesh* GetConvexMesh() const override { return desc.type == kKitConvexShape ? desc.convexMesh : nullptr; }
    KitTriangleMesh* GetTriangleMesh() const override
    {
        return desc.type == kKitMeshShape ? desc.triangleMesh : nullptr;
    }
    uint32_t GetMeshFlags() const override { return desc.meshFlags; }

    // The owning actor, whose shapes vector holds this object; GetActor hands out this reference.
    RecordingActor& actor;
    std::string name;
    KitShapeDesc desc;
    // Scripted answers: the shape's own ray cast (a miss while unset) and its exact sphere test.
    std::unique_ptr<KitRaycastHit> raycastAnswer;
    bool overlapAnswer = true;
};

// An actor's placement is pose, its filtering is group, and its dynamics live in body; the body
// getters read body's fields directly.
class RecordingActor final : public KitActor
{
public:
    RecordingActor(RecordingScene& scene, const KitActorDesc& desc);
    KitScene& GetScene() const override;
    bool IsDynamic() const override { return isDynamic; }
    uint32_t GetNbShapes() const override { return static_cast<uint32_t>(shapeList.size()); }
    // Hands out the raw array behind shapeList, so the pointer is only good until the next change
    // to that vector.
    KitShape* const* GetShapes() const override { return shapeList.data(); }
    KitShape* CreateShape(const KitShapeDesc& desc) override;
    void ReleaseShape(KitShape& shape) override;
    void SetGroup(uint16_t value) override;
    uint16_t GetGroup() const override { return group; }
    void SetGlobalPose(const KitPose& pose) override;
    void SetGlobalPosition(const Vector3f& position) override;
    void SetGlobalOrientation(const Matrix3x3f& rotation) override;
    void SetGlobalOrientationQuat(const Quaternionf& rotation) override;
    KitPose GetGlobalPose() const override { return pose; }
    Vector3f GetGlobalPosition() const override { return pose.position; }
    // Derived from the stored pose on each call, so it always matches the last SetGlobalPose or
    // SetGlobalOrientation.
    Quaternionf GetGlobalOrientationQuat() const override { return pose.GetRotation(); }
    void MoveGlobalPose(const KitPose& target) override;
    void MoveGlobalPosition(const Vector3f& position) override;
    void MoveGlobalOrientation(const Matrix3x3f& rotation) override;
    void MoveGlobalOrientationQuat(const Quaternionf& rotation) override;
    bool UpdateMassFromShapes(float density, float totalMass) override;
    void SetMass(float mass) override;
    float GetMass() const override { return body.mass; }
    void SetCMassOffsetLocalPosition(const Vector3f& position) override;
    Vector3f GetCMassLocalPosition() const override { return body.massLocalPose.position; }
    // Maps the stored local center-of-mass offset through the current pose, so no global value is
    // kept that could fall behind a pose change.
    Vector3f GetCMassGlobalPosition() const override { return pose.TransformPoint(body.massLocalPose.position); }
    void SetMassSpaceInertiaTensor(const Vector3f& inertia) override;
    Vector3f GetMassSpaceInertiaTensor() const override { return body.massSpaceInertia; }
    void SetLinearVelocity(const Vector3f& velocity) override;
    Vector3f GetLinearVelocity() const override { return body.linearVelocity; }
    void SetAngularVelocity(const Vector3f& velocity) override;
    Vector3f GetAngularVelocity() const override { return body.angularVelocity; }
    void SetLinearDamping(float damping) override;
    float GetLinearDamping() const override { return body.linearDamping; }
    void SetAngularDamping(float damping) override;
    float GetAngularDamping() const override { return body.angularDamping; }
    void RaiseBodyFlag(uint32_t flag) override;
    void ClearBodyFlag(uint32_t flag) override;
    // Same any-bit test as the shape's GetFlag, over body.flags.
    bool ReadBodyFlag(uint32_t flag) const override { return (body.flags & flag) != 0; }
    void AddForce(const Vector3f& force, int mode, bool wakeUp) override;
    void AddLocalForce(const Vector3f& force, int mode, bool wakeUp) override;
    void AddTorque(const Vector3f& torque, int mode, bool wakeUp) override;
    void AddLocalTorque(const Vector3f& torque, int mode, bool wakeUp) override;
    void AddForceAtPos(const Vector3f& force, const Vector3f& position, int mode, bool wakeUp) override;
    bool IsSleeping() const override { return body.sleeping; }
    void WakeUp(float wakeCounter) override;
    void PutToSleep() override;
    bool SaveBodyToDesc(KitBodyDesc& desc) const override;

    RecordingScene& scene;
    RecordingPhysicsKit& kit;
    std::string name;
    bool isDynamic;
    KitBodyDesc body; // the body state of a dynamic actor
    KitPose pose;
    uint16_t group;
    // Owns the shapes; shapeList holds the same objects as plain KitShape pointers so GetShapes
    // can return a KitShape* const* array, and the two vectors must change together.
    std::vector<std::unique_ptr<RecordingShape>> shapes;
    std::vector<KitShape*> shapeList;
};

// Records the one joint kind the interface offers, a revolute joint, keeping its description whole
// for SaveToDesc.
class RecordingJoint final : public KitJoint
{
public:
    RecordingJoint(RecordingScene& scene, const KitRevoluteJointDesc& desc);
    KitScene& GetScene() const override;
    int GetState() const override { return state; }
    void SaveToDesc(KitRevoluteJointDesc& out) const override { out = desc; }
    void LoadFromDesc(const KitRevoluteJointDesc& value) override;

    RecordingScene& scene;
    std::string name;
    KitRevoluteJointDesc desc;
    // GetState reports this value; it starts as kKitJointSimulating.
    int state = kKitJointSimulating;
};

// "joint3(actor1, world, flags 0x1, limit -0.5/0.5, force 100/3.40282e+38)": how the recorder writes a joint.
std::string FormatKitJoint(const KitRevoluteJointDesc& desc);

// A scene stores gravity and group settings, owns what it creates, and answers queries only from
// what the test scripted into raycastAnswer and overlapAnswer.
class RecordingScene final : public KitScene
{
public:
    RecordingScene(RecordingPhysicsKit& kit, const KitSceneDesc& desc);
    void SetGravity(const Vector3f& value) override;
    Vector3f GetGravity() const override { return gravity; }
    void SetTiming(float maxTimeStep, uint32_t maxIterations, int method) override;
    void SetActorGroupPairFlags(uint16_t group0, uint16_t group1, uint32_t flags) override;
    // Reads pairFlags, where the key is the std::pair of the two groups as a map key.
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
    void SetUserTriggerReport(KitTriggerReport* report) override;
    KitTriggerReport* GetUserTriggerReport() const override { return triggerReport; }
    void SetUserContactReport(KitContactReport* report) override;
    KitContactReport* GetUserContactReport() const override { return contactReport; }
    void SetUserNotify(KitUserNotify* notify) override;
    KitUserNotify* GetUserNotify() const override { return userNotify; }
    void Simulate(float elapsedTime) override;
    void FlushStream() override;
    bool FetchResults(bool block) override;
    void FlushCaches() override;
    uint32_t GetNbActors() const override { return static_cast<uint32_t>(actors.size()); }
    uint32_t GetNbStaticShapes() const override;
    uint32_t GetNbDynamicShapes() const override;
    uint32_t GetNbJoints() const override { return static_cast<uint32_t>(joints.size()); }
    KitShape* RaycastClosestShape(const KitRay& ray, int shapesType, KitRaycastHit& hit, uint32_t groups,
                                  float maxDistance, uint32_t hintFlags) override;
    bool RaycastAnyShape(const KitRay& ray, int shapesType, uint32_t groups, float maxDistance) override;
    uint32_t OverlapSphereShapes(const Vector3f& center, float radius, int shapesType, uint32_t maxShapes,
                                 KitShape** shapes, KitEntityReport* report, uint32_t activeGroups,
                                 bool accurateCollision) override;

    RecordingPhysicsKit& kit;
    std::string name;
    Vector3f gravity;
    // Flags per group pair; a pair never set has no entry.
    std::map<std::pair<uint16_t, uint16_t>, uint32_t> pairFlags;
    std::map<std::pair<uint16_t, uint16_t>, bool> collisionFlags; // absent: collide
    std::vector<std::unique_ptr<RecordingMaterial>> materials;    // by index; null where released
    std::vector<std::unique_ptr<RecordingActor>> actors;
    // Plain pointers, null until set; the Get*Report and GetUserNotify methods return exactly what
    // was last set.
    KitTriggerReport* triggerReport = nullptr;
    KitContactReport* contactReport = nullptr;
    KitUserNotify* userNotify = nullptr;
    std::vector<std::unique_ptr<RecordingJoint>> joints;
    // Scripted answers of the scene queries: the closest hit (none while unset), the shapes of overlap queries.
    std::unique_ptr<KitRaycastHit> raycastAnswer;
    // Plain pointers to shapes, so a shape listed here must stay alive while the answer is in use.
    std::vector<KitShape*> overlapAnswer;
    // Called inside FetchResults, as the real kit calls the reports there.
    std::vector<std::function<void(RecordingScene& scene)>> fetchActions;
};

// The SDK object owns scenes, CCD skeletons and meshes in separate vectors and keeps parameters in
// a map.
class RecordingSDK final : public KitSDK
{
public:
    explicit RecordingSDK(RecordingPhysicsKit& kit);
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

    RecordingPhysicsKit& kit;
    std::string name;
    // Keyed by the parameter converted to int.
    std::map<int, float> parameters;
    std::vector<std::unique_ptr<RecordingScene>> scenes;
    // Held through the kit's base types, so callers only ever see the interface.
    std::vector<std::unique_ptr<KitCCDSkeleton>> skeletons;
    std::vector<std::unique_ptr<KitConvexMesh>> convexMeshes;
    std::vector<std::unique_ptr<KitTriangleMesh>> triangleMeshes;
};

// Owns the call log and swaps the SDK factory for its own lifetime; tests read the log back
// through Calls, Has, Count, Matching and Dump.
class RecordingPhysicsKit
{
public:
    RecordingPhysicsKit();
    ~RecordingPhysicsKit();
    // Copying is deleted because recording objects keep references to this kit and the destructor
    // puts the factory back; a copy would leave two kits doing that.
    RecordingPhysicsKit(const RecordingPhysicsKit&) = delete;
    RecordingPhysicsKit& operator=(const RecordingPhysicsKit&) = delete;

    const std::vector<std::string>& Calls() const { return m_Calls; }
    // Only the log is emptied; m_NextSerial keeps counting, so an actor made after Clear still
    // gets a number past every earlier object.
    void Clear() { m_Calls.clear(); }
    bool Has(const std::string& call) const;
    // Calls that start with the text (an object's name, "scene1.SetGroupCollisionFlag").
    size_t Count(const std::string& prefix) const;
    std::vector<std::string> Matching(const std::string& prefix) const;
    std::string Dump() const;

    // The next CreateKitSDK answers null, as a kit that cannot start.
    void SetFailSDKCreation(bool fail) { m_FailSDKCreation = fail; }
    // CreateActor answers null while set.
    void SetFailActorCreation(bool fail) { m_FailActorCreation = fail; }
    bool FailsActorCreation() const { return m_FailActorCreation; }

    // The SDK object created last (null when none lives).
    RecordingSDK* GetSDK() const { return m_SDK; }

    // Used by the recording objects.
    void Record(const std::string& call) { m_Calls.push_back(call); }
    // One counter for all kinds, pre-incremented from zero: NextName("sdk") then NextName("scene")
    // give "sdk1" and "scene2".
    std::string NextName(const char* kind) { return kind + std::to_string(++m_NextSerial); }
    void ForgetSDK(RecordingSDK* sdk);

    static RecordingPhysicsKit* Current();

private:
    // Static with the factory's parameter list; having no this, it can only reach a kit through
    // static state such as Current().
    static KitSDK* Create(uint32_t version, KitAllocator* allocator, KitOutputStream* output, const KitSDKDesc& desc);

    std::vector<std::string> m_Calls;
    // Saved when the kit is built and put back when it dies, so kits created one inside another
    // must be destroyed in reverse order, or a stale factory is left installed.
    KitSDKFactory m_PreviousFactory;
    RecordingPhysicsKit* m_PreviousKit;
    RecordingSDK* m_SDK = nullptr;
    bool m_FailSDKCreation = false;
    bool m_FailActorCreation = false;
    int m_NextSerial = 0;
};

// "(1, 2, 3)" and friends, as the recorder writes values.
std::string FormatKitValue(float value);
// Value and pose forms of the text the recorder writes into calls, for building expected strings
// in tests.
std::string FormatKitValue(const Vector3f& value);
std::string FormatKitValue(const KitPose& pose);
