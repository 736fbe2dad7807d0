#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

#include "Runtime/Math/Matrix3x3f.h"
#include "Runtime/Math/Quaternionf.h"
#include "Runtime/Math/Vector3f.h"

// The physics kit: the rigid-body engine the physics components drive. One SDK object holds the global
// parameters and creates scenes; a scene holds actors (static, or with a body), their shapes, surface materials
// and scene queries, steps its simulation on the calling thread and tells installed report objects about
// triggers, contacts and broken joints while FetchResults runs. Every object is created and released through its
// owner and carries one user-data pointer the engine sets. Main thread only. The real implementation runs on
// Bullet; tests install a recording stand-in (RecordingPhysicsKit) through SetKitSDKFactory.

class KitActor;
class KitCCDSkeleton;
class KitMaterial;
class KitScene;
class KitShape;

// Global parameters of the SDK object (their numbers are part of the kit's interface).
enum KitParameter : int
{
    kKitSkinWidth = 1,
    kKitDefaultSleepLinVelSquared = 2,
    kKitDefaultSleepAngVelSquared = 3,
    kKitBounceThreshold = 4, // negative: relative normal speeds below its magnitude do not bounce
    kKitMaxAngularVelocity = 7,
    kKitContinuousCD = 8,
    kKitCCDEpsilon = 73,
    kKitImprovedSpringSolver = 98,
    kKitParameterCount = 99,
};

enum KitShapeType : int
{
    kKitSphereShape = 1,
    kKitBoxShape = 2,
    kKitCapsuleShape = 3,
    kKitConvexShape = 5,
    kKitMeshShape = 6,
};

enum KitShapeFlag : uint32_t
{
    kKitTriggerOnEnter = 0x1,
    kKitTriggerOnLeave = 0x2,
    kKitTriggerOnStay = 0x4,
    kKitTriggerEnable = 0x7,
    kKitShapeDisableRaycasting = 0x40,
    kKitShapeDynamicDynamicCCD = 0x2000,
};

enum KitBodyFlag : uint32_t
{
    kKitBodyDisableGravity = 0x1,
    kKitBodyFrozenPosX = 0x2,
    kKitBodyFrozenPosY = 0x4,
    kKitBodyFrozenPosZ = 0x8,
    kKitBodyFrozenRotX = 0x10,
    kKitBodyFrozenRotY = 0x20,
    kKitBodyFrozenRotZ = 0x40,
    kKitBodyFrozen = 0x7E,
    kKitBodyKinematic = 0x80,
};

// Contact report events of an actor pair.
enum KitContactEvent : uint32_t
{
    kKitNotifyOnStartTouch = 0x2,
    kKitNotifyOnEndTouch = 0x4,
    kKitNotifyOnTouch = 0x8,
};

// Flags of a shape pair in a contact stream: that shape was released since the contact was made.
enum KitContactShapePairFlag : uint32_t
{
    kKitFirstShapeDeleted = 0x8,
    kKitSecondShapeDeleted = 0x10,
};

// Which shapes a scene query looks at.
enum KitShapesType : int
{
    kKitStaticShapes = 1,
    kKitDynamicShapes = 2,
    kKitAllShapes = 3,
};

// How a force acts (AddForce and friends).
enum KitForceMode : int
{
    kKitForce = 0,
    kKitImpulse = 1,
    kKitVelocityChange = 2,
    kKitSmoothImpulse = 3,
    kKitSmoothVelocityChange = 4,
    kKitAcceleration = 5,
};

// How two touching materials combine a value; the mode of higher number wins.
enum KitCombineMode : int
{
    kKitCombineAverage = 0,
    kKitCombineMin = 1,
    kKitCombineMultiply = 2,
    kKitCombineMax = 3,
};

enum KitMaterialFlag : uint32_t
{
    kKitMaterialAnisotropic = 0x1,
    kKitMaterialDisableFriction = 0x10,
};

enum KitSceneFlag : uint32_t
{
    kKitSceneSimulateSeparateThread = 0x4,
    kKitSceneDisableSceneMutex = 0x40,
    kKitSceneDefaultFlags = 0x44,
};

enum KitTimeStepMethod : int
{
    kKitTimeStepFixed = 0,
    kKitTimeStepVariable = 1,
};

const uint32_t kKitSDKVersion = 0x02080300;

// Error codes of KitOutputStream::ReportError.
enum KitErrorCode : int
{
    kKitErrorInvalidParameter = 1,
    kKitErrorInvalidOperation = 2,
    kKitErrorDebugWarning = 206, // chatter of the kit's own checks; callers may ignore it
};

// A rigid placement: rotation, then translation.
struct KitPose
{
    Matrix3x3f rotation;
    Vector3f position;

    KitPose() { rotation.SetIdentity(); }
    KitPose(const Matrix3x3f& inRotation, const Vector3f& inPosition) : rotation(inRotation), position(inPosition) {}
    KitPose(const Quaternionf& inRotation, const Vector3f& inPosition);
    Quaternionf GetRotation() const;
    Vector3f TransformPoint(const Vector3f& point) const { return rotation.MultiplyVector3(point) + position; }
    bool IsFinite() const;
    bool IsIdentity() const;
};
// a then b: the pose of frame b given in frame a, placed by a.
KitPose operator*(const KitPose& a, const KitPose& b);
KitPose Inverse(const KitPose& pose);
bool operator==(const KitPose& a, const KitPose& b);

struct KitRay
{
    Vector3f origin;
    Vector3f direction; // unit length
};

struct KitRaycastHit
{
    KitShape* shape = nullptr;
    Vector3f worldImpact;
    Vector3f worldNormal;
    uint32_t faceID = 0;
    uint32_t internalFaceID = 0;
    float distance = 0.0F;
    float u = 0.0F;
    float v = 0.0F;
    uint16_t materialIndex = 0;
};

struct KitMaterialDesc
{
    float dynamicFriction = 0.0F;
    float staticFriction = 0.0F;
    float restitution = 0.0F;
    float dynamicFrictionV = 0.0F; // along the direction of anisotropy
    float staticFrictionV = 0.0F;
    Vector3f dirOfAnisotropy = Vector3f(1.0F, 0.0F, 0.0F);
    uint32_t flags = 0;
    int frictionCombineMode = kKitCombineAverage;
    int restitutionCombineMode = kKitCombineAverage;

    // Frictions at least 0, restitution in 0..1, combine modes 0..3, a unit direction when anisotropic.
    bool IsValid() const;
};

// The few points and triangles a CCD skeleton is made of.
struct KitSimpleTriangleMesh
{
    std::vector<Vector3f> points;
    std::vector<uint32_t> triangles; // three indices a triangle
};

// Flags of cooking descriptions.
enum KitCookFlag : uint32_t
{
    kKitCookFlipNormals = 0x1,   // triangles wind the other way (a mirroring scale was baked in)
    kKitCookComputeConvex = 0x4, // convex meshes: the hull of the points is computed
};

enum KitMeshFlag : uint32_t
{
    kKitMeshSmoothSphereCollisions = 0x1,
};

// Points and triangles to cook; strides in bytes, triangles of three 32-bit indices.
struct KitSimpleMeshDesc
{
    uint32_t numVertices = 0;
    uint32_t numTriangles = 0;
    uint32_t pointStrideBytes = 12;
    uint32_t triangleStrideBytes = 12;
    const void* points = nullptr;
    const void* triangles = nullptr;
    uint32_t flags = 0; // KitCookFlag

    // Points and triangles given, strides large enough, every index naming a point.
    bool IsValid() const;
};

// The byte stream cooking writes into and the SDK reads cooked meshes from. Reads past the data give zeros.
class KitStream
{
public:
    virtual ~KitStream() {}
    virtual uint8_t ReadByte() const = 0;
    virtual uint16_t ReadWord() const = 0;
    virtual uint32_t ReadDword() const = 0;
    virtual float ReadFloat() const = 0;
    virtual double ReadDouble() const = 0;
    virtual void ReadBuffer(void* buffer, uint32_t size) const = 0;
    virtual KitStream& StoreByte(uint8_t value) = 0;
    virtual KitStream& StoreWord(uint16_t value) = 0;
    virtual KitStream& StoreDword(uint32_t value) = 0;
    virtual KitStream& StoreFloat(float value) = 0;
    virtual KitStream& StoreDouble(double value) = 0;
    virtual KitStream& StoreBuffer(const void* buffer, uint32_t size) = 0;
};

// Cooked meshes, made by the SDK object from a cooked stream and released through it.
class KitConvexMesh
{
public:
    virtual ~KitConvexMesh() {}
    std::vector<Vector3f> points; // the hull's corners
};

class KitTriangleMesh
{
public:
    virtual ~KitTriangleMesh() {}
    std::vector<Vector3f> points;
    std::vector<uint32_t> triangles; // three indices a triangle
};

// Cooking: false (nothing written) for a description that is not valid or a hull that cannot be made.
bool CookKitConvexMesh(const KitSimpleMeshDesc& desc, KitStream& stream);
bool CookKitTriangleMesh(const KitSimpleMeshDesc& desc, KitStream& stream);
// Reading back what cooking wrote; false for a stream that does not hold a cooked mesh.
bool ReadCookedConvexMesh(const KitStream& stream, std::vector<Vector3f>& points);
bool ReadCookedTriangleMesh(const KitStream& stream, std::vector<Vector3f>& points, std::vector<uint32_t>& triangles);

// A coarse inner hull of a shape that continuous collision detection sweeps; owned by whoever created it
// through the SDK object.
class KitCCDSkeleton
{
public:
    explicit KitCCDSkeleton(const KitSimpleTriangleMesh& inMesh) : mesh(inMesh) {}
    virtual ~KitCCDSkeleton() {}
    KitSimpleTriangleMesh mesh;
};

// One shape to create: the type-specific sizes are read for the matching type only.
struct KitShapeDesc
{
    KitShapeType type = kKitBoxShape;
    KitPose localPose;
    uint32_t shapeFlags = 0;
    uint16_t group = 0;
    uint16_t materialIndex = 0;
    KitCCDSkeleton* ccdSkeleton = nullptr;
    void* userData = nullptr;
    Vector3f dimensions; // box half extents
    float radius = 1.0F; // sphere, capsule
    float height = 1.0F; // capsule: distance between the cap centres, along local Y
    KitConvexMesh* convexMesh = nullptr;
    KitTriangleMesh* triangleMesh = nullptr;
    uint32_t meshFlags = 0; // KitMeshFlag

    // Finite sizes and pose, box half extents at least 0, radius and height above 0, a mesh for mesh types,
    // group below 32.
    bool IsValid() const;
};

struct KitBodyDesc
{
    KitPose massLocalPose; // centre of mass and principal axes in the actor frame
    Vector3f massSpaceInertia;
    float mass = 0.0F;
    Vector3f linearVelocity;
    Vector3f angularVelocity;
    float linearDamping = 0.0F;
    float angularDamping = 0.0F;
    uint32_t flags = 0;
    float sleepLinearVelocity = -1.0F;  // negative: the SDK's default
    float sleepAngularVelocity = -1.0F; // negative: the SDK's default
    uint32_t solverIterationCount = 4;
    float maxAngularVelocity = -1.0F; // negative: the SDK's default
    bool sleeping = false;

    // A positive finite mass and positive inertia, non-negative damping, at least one solver iteration.
    bool IsValid() const;
};

struct KitActorDesc
{
    const KitBodyDesc* body = nullptr; // null for a static actor
    std::vector<const KitShapeDesc*> shapes;
    KitPose globalPose;
    void* userData = nullptr;
    uint16_t group = 0;

    // Valid body and shapes; a static actor needs a shape.
    bool IsValid() const;
};

enum KitJointState : int
{
    kKitJointUnbound = 0, // an actor it joined was released
    kKitJointSimulating = 1,
    kKitJointBroken = 2,
};

enum KitRevoluteJointFlag : uint32_t
{
    kKitRevoluteLimitEnabled = 0x1,
    kKitRevoluteMotorEnabled = 0x2,
    kKitRevoluteSpringEnabled = 0x4,
};

// One end of a joint's angle range (radians), how it bounces back and how hard it is.
struct KitJointLimitDesc
{
    float value = 0.0F;
    float restitution = 0.0F;
    float hardness = 1.0F;
};

struct KitJointLimitPairDesc
{
    KitJointLimitDesc low;
    KitJointLimitDesc high;
};

struct KitMotorDesc
{
    float velTarget = 3.40282347e38F; // radians per second
    float maxForce = 0.0F;
    bool freeSpin = false; // the motor only drives, it never brakes
};

struct KitSpringDesc
{
    float spring = 0.0F;
    float damper = 0.0F;
    float targetValue = 0.0F; // radians
};

// A hinge: both actors turn about one axis through one anchor. Frames are given per actor in its own frame
// (for no actor: in the world); actor 0 or 1 may be null (the world). The joint breaks when the force or the
// torque it carries exceeds the maximum.
struct KitRevoluteJointDesc
{
    KitActor* actors[2] = {nullptr, nullptr};
    Vector3f localNormal[2] = {Vector3f(0, 1, 0), Vector3f(0, 1, 0)};
    Vector3f localAxis[2] = {Vector3f(0, 0, 1), Vector3f(0, 0, 1)};
    Vector3f localAnchor[2];
    float maxForce = 3.40282347e38F;
    float maxTorque = 3.40282347e38F;
    void* userData = nullptr;
    KitJointLimitPairDesc limit;
    KitMotorDesc motor;
    KitSpringDesc spring;
    uint32_t flags = 0; // KitRevoluteJointFlag

    // Two different actors, not both null, at least one with a body; unit axes and normals at right angles;
    // finite anchors, positive maxima, motor, spring and limits finite.
    bool IsValid() const;
};

class KitJoint
{
public:
    virtual ~KitJoint() {}
    void* userData = nullptr;
    virtual KitScene& GetScene() const = 0;
    virtual int GetState() const = 0; // KitJointState
    virtual void SaveToDesc(KitRevoluteJointDesc& desc) const = 0;
    // An invalid description is refused (and reported); the joint keeps its settings.
    virtual void LoadFromDesc(const KitRevoluteJointDesc& desc) = 0;
};

struct KitSceneDesc
{
    uint32_t flags = kKitSceneDefaultFlags;
    Vector3f gravity;
};

// Creation options of the SDK object. The hardware fields are kept as given; this kit simulates in software.
struct KitSDKDesc
{
    uint32_t hwPageSize = 65536;
    uint32_t hwPageMax = 256;
    uint32_t hwConvexMax = 2048;
    uint32_t cookerThreadMask = 0;
    uint32_t flags = 0;
    uint32_t gpuHeapSize = 32;
    uint32_t meshCacheSize = 0;
};

// Where the kit sends its errors, failed assertions and prints.
class KitOutputStream
{
public:
    virtual ~KitOutputStream() {}
    virtual void ReportError(int code, const char* message, const char* file, int line) = 0;
    // The answer: 0 continues, anything else is the kit's business.
    virtual int ReportAssertViolation(const char* message, const char* file, int line) = 0;
    virtual void Print(const char* message) = 0;
};

// The heap the kit takes its memory from.
class KitAllocator
{
public:
    virtual ~KitAllocator() {}
    virtual void* Malloc(size_t size) = 0;
    virtual void* Realloc(void* memory, size_t size) = 0;
    virtual void Free(void* memory) = 0;
};

// Trigger status of OnTrigger.
enum KitTriggerStatus : uint32_t
{
    kKitTriggerStatusEnter = kKitTriggerOnEnter,
    kKitTriggerStatusLeave = kKitTriggerOnLeave,
    kKitTriggerStatusStay = kKitTriggerOnStay,
};

class KitTriggerReport
{
public:
    virtual ~KitTriggerReport() {}
    virtual void OnTrigger(KitShape& triggerShape, KitShape& otherShape, uint32_t status) = 0;
};

// A contact patch: the points that share one normal. The normal points from the pair's second shape to its first.
struct KitContactPatch
{
    Vector3f normal;
    std::vector<Vector3f> points;
};

struct KitContactShapePair
{
    KitShape* shapes[2] = {nullptr, nullptr};
    uint32_t flags = 0; // KitContactShapePairFlag
    std::vector<KitContactPatch> patches;
};

// What the contact report hears of an actor pair: forces summed over the step, and every shape pair that touches.
struct KitContactPair
{
    KitActor* actors[2] = {nullptr, nullptr};
    Vector3f sumNormalForce;
    Vector3f sumFrictionForce;
    std::vector<KitContactShapePair> stream;
};

class KitContactReport
{
public:
    virtual ~KitContactReport() {}
    virtual void OnContactNotify(KitContactPair& pair, uint32_t events) = 0;
};

class KitUserNotify
{
public:
    virtual ~KitUserNotify() {}
    // True lets the kit release the broken joint itself.
    virtual bool OnJointBreak(float breakingImpulse, KitJoint& joint) = 0;
    virtual void OnWake(KitActor** actors, uint32_t count) = 0;
    virtual void OnSleep(KitActor** actors, uint32_t count) = 0;
};

// Receives the shapes of an overlap query in batches; false stops the query.
class KitEntityReport
{
public:
    virtual ~KitEntityReport() {}
    virtual bool OnEvent(uint32_t count, KitShape** shapes) = 0;
};

class KitMaterial
{
public:
    virtual ~KitMaterial() {}
    virtual uint16_t GetMaterialIndex() const = 0;
    virtual void LoadFromDesc(const KitMaterialDesc& desc) = 0;
    virtual void SaveToDesc(KitMaterialDesc& desc) const = 0;
    virtual void SetDirOfAnisotropy(const Vector3f& direction) = 0;
    virtual uint32_t GetFlags() const = 0;
    virtual void SetFlags(uint32_t flags) = 0;
};

class KitShape
{
public:
    virtual ~KitShape() {}
    virtual KitShapeType GetType() const = 0;
    virtual KitActor& GetActor() const = 0;
    void* userData = nullptr;

    virtual void SetGroup(uint16_t group) = 0;
    virtual uint16_t GetGroup() const = 0;
    virtual void SetFlag(uint32_t flag, bool value) = 0;
    // True when any bit of flag is set.
    virtual bool GetFlag(uint32_t flag) const = 0;
    virtual void SetMaterial(uint16_t materialIndex) = 0;
    virtual uint16_t GetMaterial() const = 0;
    virtual void SetLocalPose(const KitPose& pose) = 0;
    virtual KitPose GetLocalPose() const = 0;
    // Moves the shape in the world: the static actor it is on, or its local pose on a body.
    virtual void SetGlobalPose(const KitPose& pose) = 0;
    virtual KitPose GetGlobalPose() const = 0;
    virtual void GetWorldBounds(Vector3f& minimum, Vector3f& maximum) const = 0;
    virtual KitCCDSkeleton* GetCCDSkeleton() const = 0;

    // The shape alone, in the world; distances above what is finite are clipped.
    virtual bool Raycast(const KitRay& ray, float maxDistance, uint32_t hintFlags, KitRaycastHit& hit,
                         bool firstHit) const = 0;
    virtual bool CheckOverlapSphere(const Vector3f& center, float radius) const = 0;

    // Sizes; each does nothing on a shape of another type.
    virtual void SetDimensions(const Vector3f& halfExtents) = 0;
    virtual Vector3f GetDimensions() const = 0;
    virtual void SetRadius(float radius) = 0;
    virtual float GetRadius() const = 0;
    virtual void SetHeight(float height) = 0;
    virtual float GetHeight() const = 0;
    // The cooked mesh of a convex or triangle-mesh shape; null for the other types.
    virtual KitConvexMesh* GetConvexMesh() const = 0;
    virtual KitTriangleMesh* GetTriangleMesh() const = 0;
    virtual uint32_t GetMeshFlags() const = 0;
};

class KitActor
{
public:
    virtual ~KitActor() {}
    void* userData = nullptr;

    virtual KitScene& GetScene() const = 0;
    virtual bool IsDynamic() const = 0;
    virtual uint32_t GetNbShapes() const = 0;
    virtual KitShape* const* GetShapes() const = 0;
    // Null when the description is not valid.
    virtual KitShape* CreateShape(const KitShapeDesc& desc) = 0;
    virtual void ReleaseShape(KitShape& shape) = 0;
    virtual void SetGroup(uint16_t group) = 0;
    virtual uint16_t GetGroup() const = 0;

    // Placement of the actor frame.
    virtual void SetGlobalPose(const KitPose& pose) = 0;
    virtual void SetGlobalPosition(const Vector3f& position) = 0;
    virtual void SetGlobalOrientation(const Matrix3x3f& rotation) = 0;
    virtual void SetGlobalOrientationQuat(const Quaternionf& rotation) = 0;
    virtual KitPose GetGlobalPose() const = 0;
    virtual Vector3f GetGlobalPosition() const = 0;
    virtual Quaternionf GetGlobalOrientationQuat() const = 0;

    // Body operations; each does nothing (or answers zero) on a static actor.
    // Kinematic targets, reached by the end of the next step, sweeping what lies in the way.
    virtual void MoveGlobalPose(const KitPose& pose) = 0;
    virtual void MoveGlobalPosition(const Vector3f& position) = 0;
    virtual void MoveGlobalOrientation(const Matrix3x3f& rotation) = 0;
    virtual void MoveGlobalOrientationQuat(const Quaternionf& rotation) = 0;
    // Mass distribution of the solid shapes; with density 0, totalMass is spread by shape volume.
    virtual bool UpdateMassFromShapes(float density, float totalMass) = 0;
    virtual void SetMass(float mass) = 0;
    virtual float GetMass() const = 0;
    virtual void SetCMassOffsetLocalPosition(const Vector3f& position) = 0;
    virtual Vector3f GetCMassLocalPosition() const = 0;
    virtual Vector3f GetCMassGlobalPosition() const = 0;
    virtual void SetMassSpaceInertiaTensor(const Vector3f& inertia) = 0;
    virtual Vector3f GetMassSpaceInertiaTensor() const = 0;
    virtual void SetLinearVelocity(const Vector3f& velocity) = 0;
    virtual Vector3f GetLinearVelocity() const = 0;
    virtual void SetAngularVelocity(const Vector3f& velocity) = 0;
    virtual Vector3f GetAngularVelocity() const = 0;
    virtual void SetLinearDamping(float damping) = 0;
    virtual float GetLinearDamping() const = 0;
    virtual void SetAngularDamping(float damping) = 0;
    virtual float GetAngularDamping() const = 0;
    virtual void RaiseBodyFlag(uint32_t flag) = 0;
    virtual void ClearBodyFlag(uint32_t flag) = 0;
    // True when any bit of flag is set.
    virtual bool ReadBodyFlag(uint32_t flag) const = 0;
    virtual void AddForce(const Vector3f& force, int mode, bool wakeUp) = 0;
    virtual void AddLocalForce(const Vector3f& force, int mode, bool wakeUp) = 0;
    virtual void AddTorque(const Vector3f& torque, int mode, bool wakeUp) = 0;
    virtual void AddLocalTorque(const Vector3f& torque, int mode, bool wakeUp) = 0;
    virtual void AddForceAtPos(const Vector3f& force, const Vector3f& position, int mode, bool wakeUp) = 0;
    virtual bool IsSleeping() const = 0;
    virtual void WakeUp(float wakeCounter) = 0;
    virtual void PutToSleep() = 0;
    // The whole body state, for creating the body again elsewhere; false on a static actor.
    virtual bool SaveBodyToDesc(KitBodyDesc& desc) const = 0;
};

class KitScene
{
public:
    virtual ~KitScene() {}

    virtual void SetGravity(const Vector3f& gravity) = 0;
    virtual Vector3f GetGravity() const = 0;
    virtual void SetTiming(float maxTimeStep, uint32_t maxIterations, int method) = 0;
    // Which contact events pairs of actor groups report (KitContactEvent bits).
    virtual void SetActorGroupPairFlags(uint16_t group0, uint16_t group1, uint32_t flags) = 0;
    virtual uint32_t GetActorGroupPairFlags(uint16_t group0, uint16_t group1) const = 0;
    // Whether shapes of collision groups 0..31 collide; symmetric.
    virtual void SetGroupCollisionFlag(uint16_t group0, uint16_t group1, bool enable) = 0;
    virtual bool GetGroupCollisionFlag(uint16_t group0, uint16_t group1) const = 0;

    // Null when the description is not valid.
    virtual KitJoint* CreateJoint(const KitRevoluteJointDesc& desc) = 0;
    virtual void ReleaseJoint(KitJoint& joint) = 0;

    // Material 0 exists from the start and is what shapes without a material use.
    virtual KitMaterial* CreateMaterial(const KitMaterialDesc& desc) = 0;
    virtual void ReleaseMaterial(KitMaterial& material) = 0;
    virtual KitMaterial* GetMaterialFromIndex(uint16_t index) = 0;

    // Null when the description is not valid.
    virtual KitActor* CreateActor(const KitActorDesc& desc) = 0;
    // Also releases the actor's shapes.
    virtual void ReleaseActor(KitActor& actor) = 0;

    virtual void SetUserTriggerReport(KitTriggerReport* report) = 0;
    virtual KitTriggerReport* GetUserTriggerReport() const = 0;
    virtual void SetUserContactReport(KitContactReport* report) = 0;
    virtual KitContactReport* GetUserContactReport() const = 0;
    virtual void SetUserNotify(KitUserNotify* notify) = 0;
    virtual KitUserNotify* GetUserNotify() const = 0;

    // A step in three calls: Simulate advances by exactly elapsedTime (0 detects contacts without moving),
    // FetchResults (blocking) delivers the reports of the step to the report objects.
    virtual void Simulate(float elapsedTime) = 0;
    virtual void FlushStream() = 0;
    virtual bool FetchResults(bool block) = 0;
    virtual void FlushCaches() = 0;

    virtual uint32_t GetNbActors() const = 0;
    virtual uint32_t GetNbStaticShapes() const = 0;
    virtual uint32_t GetNbDynamicShapes() const = 0;
    virtual uint32_t GetNbJoints() const = 0;

    // Queries over the shapes whose collision group is in groups. Distances above what is finite are clipped
    // to the extent of the scene. Shapes flagged kKitShapeDisableRaycasting are never hit by rays.
    virtual KitShape* RaycastClosestShape(const KitRay& ray, int shapesType, KitRaycastHit& hit, uint32_t groups,
                                          float maxDistance, uint32_t hintFlags) = 0;
    virtual bool RaycastAnyShape(const KitRay& ray, int shapesType, uint32_t groups, float maxDistance) = 0;
    // Shapes whose bounds overlap the sphere's, handed to report (when given) and copied into shapes (up to
    // maxShapes when shapes is given); returns how many were found.
    virtual uint32_t OverlapSphereShapes(const Vector3f& center, float radius, int shapesType, uint32_t maxShapes,
                                         KitShape** shapes, KitEntityReport* report, uint32_t activeGroups,
                                         bool accurateCollision) = 0;
};

class KitSDK
{
public:
    virtual ~KitSDK() {}
    virtual void SetParameter(KitParameter parameter, float value) = 0;
    virtual float GetParameter(KitParameter parameter) const = 0;
    virtual KitScene* CreateScene(const KitSceneDesc& desc) = 0;
    virtual void ReleaseScene(KitScene& scene) = 0;
    // Null for an empty mesh.
    virtual KitCCDSkeleton* CreateCCDSkeleton(const KitSimpleTriangleMesh& mesh) = 0;
    virtual void ReleaseCCDSkeleton(KitCCDSkeleton& skeleton) = 0;
    // Null for a stream that does not hold a cooked mesh of that kind.
    virtual KitConvexMesh* CreateConvexMesh(const KitStream& stream) = 0;
    virtual KitTriangleMesh* CreateTriangleMesh(const KitStream& stream) = 0;
    // Shapes made from a mesh must be released first.
    virtual void ReleaseConvexMesh(KitConvexMesh& mesh) = 0;
    virtual void ReleaseTriangleMesh(KitTriangleMesh& mesh) = 0;
    // Releases every scene and the SDK object itself.
    virtual void Release() = 0;
};

class KitController;

// A controller touched a shape while moving (this kit moves controllers only to where they are placed, so the
// report is part of the interface without being called yet).
struct KitControllerShapeHit
{
    KitController* controller = nullptr;
    KitShape* shape = nullptr;
    double worldPosition[3] = {0.0, 0.0, 0.0};
    Vector3f worldNormal;
    Vector3f direction;
    float length = 0.0F;
};

class KitControllerHitReport
{
public:
    virtual ~KitControllerHitReport() {}
    // The answers say what the controller does about the hit; 0 is nothing.
    virtual int OnShapeHit(const KitControllerShapeHit& hit) = 0;
    virtual int OnControllerHit(KitController& controller, KitController& other) = 0;
};

// An upright capsule: position is its centre, height the distance between the cap centres.
struct KitCapsuleControllerDesc
{
    double position[3] = {0.0, 0.0, 0.0};
    int upDirection = 1;       // Y
    float slopeLimit = 0.707F; // cosine of the steepest walkable slope
    float skinWidth = 0.1F;
    float stepOffset = 0.5F;
    float radius = 0.5F;
    float height = 1.0F;
    int climbingMode = 1;
    uint32_t interactionFlag = 0;
    void* userData = nullptr;
    KitControllerHitReport* callback = nullptr;

    // Skin width and step offset at least 0, radius and height above 0, slope limit 0..1, all finite.
    bool IsValid() const;
};

// A character controller: one kinematic actor with one capsule shape that the kit keeps upright.
class KitController
{
public:
    virtual ~KitController() {}
    void* userData = nullptr;
    virtual KitActor& GetActor() const = 0;
    virtual void SetPosition(const double position[3]) = 0;
    virtual void GetFilteredPosition(double position[3]) const = 0;
    virtual void SetCollision(bool enabled) = 0;
    virtual void SetRadius(float radius) = 0;
    virtual void SetHeight(float height) = 0;
};

// Makes and keeps the controllers; their actors and shapes live in the scene each was created in.
class KitControllerManager
{
public:
    virtual ~KitControllerManager() {}
    // Null when the description is not valid or the scene refuses the actor.
    virtual KitController* CreateController(KitScene& scene, const KitCapsuleControllerDesc& desc) = 0;
    // Also releases the controller's actor and shape.
    virtual void ReleaseController(KitController& controller) = 0;
    // Brings the controllers' positions up to date.
    virtual void UpdateControllers() = 0;
};

// allocator may be null.
KitControllerManager* CreateKitControllerManager(KitAllocator* allocator);
void ReleaseKitControllerManager(KitControllerManager* manager);

// The SDK object, or null when the kit cannot start (a version it does not know, or a factory that refuses).
// allocator and output may be null.
KitSDK* CreateKitSDK(uint32_t version, KitAllocator* allocator, KitOutputStream* output, const KitSDKDesc& desc);
// Prepares mesh cooking; false when it cannot.
bool InitKitCooking(KitAllocator* allocator, KitOutputStream* output);

typedef KitSDK* (*KitSDKFactory)(uint32_t version, KitAllocator* allocator, KitOutputStream* output,
                                 const KitSDKDesc& desc);
// Replaces the function behind CreateKitSDK (null restores the real kit); returns the previous one.
KitSDKFactory SetKitSDKFactory(KitSDKFactory factory);
// The real kit's factory.
KitSDK* CreateBulletKitSDK(uint32_t version, KitAllocator* allocator, KitOutputStream* output, const KitSDKDesc& desc);
