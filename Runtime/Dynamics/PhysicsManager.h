#pragma once
#include <cstdint>
#include <vector>

#include "Runtime/BaseClasses/GlobalGameManager.h"
#include "Runtime/Dynamics/PhysicsReports.h"
#include "Runtime/Math/Vector3f.h"
#include "Runtime/Serialize/PPtr.h"
#include "Runtime/Serialize/SerializeDeclare.h"
#include "Runtime/Utilities/ListNode.h"

class Collider;
class GameObject;
class KitScene;
class KitSDK;
class PhysicMaterial;
class Ray;
struct KitRaycastHit;
struct RaycastHit;

// The global physics settings and the physics world: owns the kit's SDK object (made by the class
// initialisation), the simulated scene of every active collider and body, and a second scene that is never
// simulated and keeps the actors of inactive bodies. Most settings live in the kit's global parameters and
// are read back from there. Steps the scene in the fixed-step loop, answers ray casts and sphere overlaps.
// Global manager in slot 10; main thread only.
class PhysicsManager : public GlobalGameManager
{
    OXBEL_DECLARE_CLASS(PhysicsManager, GlobalGameManager)
    DECLARE_OBJECT_SERIALIZE(PhysicsManager)
public:
    PhysicsManager(BaseAllocator* allocator, ObjectCreationMode mode);
    ~PhysicsManager() override;

    // Gravity, layer collisions and (once the manager sits in its slot) the default material reach the scene.
    void DidLoad(int mode) override;
    void Reset() override;

    // Frame hooks.
    // After the scripts' updates: the character controllers' positions go to their transforms.
    void AfterUpdate() override;
    void BeforeFixedSteps() override;
    void FixedStep() override;
    void AfterFixedSteps() override;
    void AfterSceneUnload() override;
    bool RaycastTest(const Ray& ray, float distance, int layerMask) override;
    void ZeroTimeScaleUpdate() override;

    // Class initialisation: the SDK object, cooking and the scenes; "Couldn't load physics" when the kit
    // cannot start, and then the engine runs without physics. Clean-up releases them.
    static void InitializeClass();
    static void CleanupClass();

    // Settings. The kit-held ones are read back from the kit; without an SDK object (a tool writing data, a kit
    // that failed to start) the manager keeps them itself, starting from what a fresh kit reads back.
    void SetGravity(const Vector3f& gravity);
    const Vector3f& GetGravity() const { return m_Gravity; }
    void SetBounceThreshold(float threshold);
    float GetBounceThreshold() const;
    void SetSleepVelocity(float velocity);
    float GetSleepVelocity() const;
    void SetSleepAngularVelocity(float velocity);
    float GetSleepAngularVelocity() const;
    void SetMaxAngularVelocity(float velocity);
    float GetMaxAngularVelocity() const;
    void SetMinPenetrationForPenalty(float penetration);
    float GetMinPenetrationForPenalty() const;
    // Kept within 1..100; reaches bodies created afterwards.
    void SetSolverIterationCount(int count);
    int GetSolverIterationCount() const { return m_SolverIterationCount; }
    bool GetRaycastsHitTriggers() const { return m_RaycastsHitTriggers; }
    void SetRaycastsHitTriggers(bool hit) { m_RaycastsHitTriggers = hit; }
    // Bit j of entry i: layers i and j collide. Loaders and tests fill it; ApplyLayerCollisionMatrix hands it on.
    std::vector<uint32_t>& GetLayerCollisionMatrixInternal() { return m_LayerCollisionMatrix; }
    void ApplyLayerCollisionMatrix();
    void SetDefaultMaterial(PhysicMaterial* material);
    // The resolved default material of the last ApplyDefaultMaterial, or null.
    PhysicMaterial* GetDefaultMaterial() const { return m_DefaultMaterialObject; }
    // Copies the default material (or friction 0.6 without one) into the kit's material 0.
    void ApplyDefaultMaterial();

    // Queries over the layers in layerMask. An infinite distance is the largest float. A miss leaves hit alone.
    bool Raycast(const Ray& ray, float distance, RaycastHit& hit, uint32_t layerMask);
    bool RaycastAny(const Ray& ray, float distance, uint32_t layerMask);
    // The colliders whose shapes overlap the sphere, once per shape, in the kit's order; valid until the next call.
    const std::vector<Collider*>& OverlapSphere(const Vector3f& center, float radius, uint32_t layerMask);

    // Links a body's node at the end of the bucket of its hierarchy depth (63 for anything deeper, with an
    // error above 62); bodies are written back bucket by bucket, parents before children.
    void AddToDepthBucket(int depth, ListNode& node);
    // The interpolation nodes of the bodies that interpolate or extrapolate.
    ListHead& GetInterpolationList() { return m_InterpolationList; }
    // Report records of the steps not delivered yet.
    PhysicsReportRecords& GetReportRecords() { return m_Records; }

    // Whether colliders hear "OnTransformChanged": off while the manager writes simulated poses itself.
    void SetTransformMessagesEnabled(bool enabled);
    bool GetTransformMessagesEnabled() const { return m_TransformMessagesEnabled; }

    // A new physics scene, when the old one is empty (after a level's objects are gone).
    void ResetWorld();
    // Simulates one step of elapsed seconds and collects the reports, without writing anything back.
    void SimulateScene(float elapsedTime);

private:
    void CollectColliderClasses();
    void WriteBackPoses();

    static const int kDepthBucketCount = 64;

    Vector3f m_Gravity;
    bool m_RaycastsHitTriggers;
    bool m_TransformMessagesEnabled;
    PPtr<PhysicMaterial> m_DefaultMaterial;
    PhysicMaterial* m_DefaultMaterialObject;
    std::vector<Collider*> m_OverlapResults;
    int m_SolverIterationCount;
    std::vector<int> m_ColliderClasses;
    std::vector<uint32_t> m_LayerCollisionMatrix;
    // The kit-held settings while there is no SDK object.
    float m_BounceThreshold;
    float m_SleepVelocity;
    float m_SleepAngularVelocity;
    float m_MaxAngularVelocity;
    float m_MinPenetrationForPenalty;
    PhysicsReportRecords m_Records;
    ListHead m_InterpolationList;
    ListHead m_DepthBuckets[kDepthBucketCount];
};

// The kit objects; null before the class initialisation, after the clean-up and when the kit failed to start.
KitSDK* GetPhysicsSDK();
KitScene* GetPhysicsScene();
KitScene* GetInactivePhysicsScene();

void ConvertRaycastHit(const KitRaycastHit& kitHit, RaycastHit& hit);

// The contact-report group an actor takes for its game object's supported messages: 2 when a script handles
// "OnCollisionStay", 1 for "OnCollisionEnter" or "OnCollisionExit", else 0.
uint16_t ContactReportGroup(int supportedMessages);
// The game object's supported messages, computed when the cache is empty.
int SupportedMessagesOf(GameObject& gameObject);
