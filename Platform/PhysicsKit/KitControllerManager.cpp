/*
 * Builds character controllers out of ordinary kit actors. CreateController checks the
 * description, asks the given scene for a kinematic actor with a single capsule shape at the
 * requested position, and wraps that actor in a CapsuleController owned by the manager. Each
 * controller keeps its position as doubles in its own copy of the description, while the actor
 * gets float copies. ReleaseController and the manager's destructor release each actor through the
 * scene it belongs to, so those scenes must still exist when either runs.
 */
#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "Platform/PhysicsKit/PhysicsKit.h"

// Controllers made of the kit's own actors, so they work on any scene implementation: each is a kinematic body
// actor with one capsule shape, placed where it is told. They are never swept by a move, so their filtered
// position is the position they were given.

namespace
{
class CapsuleController final : public KitController
{
public:
    CapsuleController(KitActor& actor, const KitCapsuleControllerDesc& desc) : m_Actor(actor), m_Desc(desc)
    {
        userData = desc.userData;
    }

    KitActor& GetActor() const override { return m_Actor; }
    void SetPosition(const double position[3]) override
    {
        // The double copy is what GetFilteredPosition hands back, so callers get their own
        // coordinates back without the float rounding the actor receives.
        std::copy(position, position + 3, m_Desc.position);
        m_Actor.SetGlobalPosition(Vector3f(static_cast<float>(position[0]), static_cast<float>(position[1]),
                                           static_cast<float>(position[2])));
    }
    void GetFilteredPosition(double position[3]) const override
    {
        std::copy(m_Desc.position, m_Desc.position + 3, position);
    }
    // The capsule always takes part in collisions: the kit has no switch for a shape's collisions.
    void SetCollision(bool) override {}
    // Resizes the actor's shape only; m_Desc keeps the radius and height the controller was
    // created with.
    void SetRadius(float radius) override { Shape().SetRadius(radius); }
    void SetHeight(float height) override { Shape().SetHeight(height); }

private:
    // Index 0 is the capsule that CreateController gave the actor.
    KitShape& Shape() const { return *m_Actor.GetShapes()[0]; }

    KitActor& m_Actor;
    KitCapsuleControllerDesc m_Desc;
};

class ControllerManager final : public KitControllerManager
{
public:
    ~ControllerManager() override
    {
        // ReleaseController erases the last entry on every pass, so the vector shrinks to empty;
        // working from the back means nothing has to shift.
        while (!m_Controllers.empty())
            ReleaseController(*m_Controllers.back());
    }

    KitController* CreateController(KitScene& scene, const KitCapsuleControllerDesc& desc) override
    {
        // Also rejects non-finite positions, which the float conversion below would otherwise
        // carry into the actor's pose.
        if (!desc.IsValid())
            return nullptr;
        KitShapeDesc capsule;
        capsule.type = kKitCapsuleShape;
        capsule.radius = desc.radius;
        capsule.height = desc.height;
        KitBodyDesc body;
        // Mass 1 and unit inertia are here only to satisfy KitBodyDesc::IsValid, which refuses
        // zero mass or inertia.
        body.mass = 1.0F;
        body.massSpaceInertia = Vector3f(1.0F, 1.0F, 1.0F);
        body.flags = kKitBodyKinematic;
        KitActorDesc actorDesc;
        actorDesc.body = &body;
        actorDesc.shapes.push_back(&capsule);
        actorDesc.globalPose.position =
            Vector3f(static_cast<float>(desc.position[0]), static_cast<float>(desc.position[1]),
                     static_cast<float>(desc.position[2]));
        KitActor* actor = scene.CreateActor(actorDesc);
        if (!actor)
            return nullptr;
        // The manager owns the controller; the returned pointer stays valid until
        // ReleaseController or the manager's destruction.
        m_Controllers.push_back(std::make_unique<CapsuleController>(*actor, desc));
        return m_Controllers.back().get();
    }

    void ReleaseController(KitController& controller) override
    {
        // Only pointers are compared, so a controller this manager did not create, or one already
        // released, is simply not found and ignored.
        auto found =
            std::find_if(m_Controllers.begin(), m_Controllers.end(),
                         [&](const std::unique_ptr<CapsuleController>& own) { return own.get() == &controller; });
        if (found == m_Controllers.end())
            return;
        // The actor is released before erasing, because erasing destroys the controller that holds
        // the actor reference.
        KitActor& actor = controller.GetActor();
        actor.GetScene().ReleaseActor(actor);
        m_Controllers.erase(found);
    }

    // Nothing to bring up to date, because SetPosition already places the actor directly.
    void UpdateControllers() override {}

private:
    std::vector<std::unique_ptr<CapsuleController>> m_Controllers;
};
} // namespace

bool KitCapsuleControllerDesc::IsValid() const
{
    // The slope limit needs no isfinite test: NaN fails both range comparisons, and the 0..1 range
    // excludes infinities.
    for (double coordinate : position)
        if (!std::isfinite(coordinate))
            return false;
    return std::isfinite(skinWidth) && skinWidth >= 0.0F && std::isfinite(stepOffset) && stepOffset >= 0.0F &&
           std::isfinite(radius) && radius > 0.0F && std::isfinite(height) && height > 0.0F && slopeLimit >= 0.0F &&
           slopeLimit <= 1.0F;
}

// The allocator is not used; the manager comes from the ordinary heap and goes back through
// ReleaseKitControllerManager.
KitControllerManager* CreateKitControllerManager(KitAllocator*)
{
    return new ControllerManager();
}

void ReleaseKitControllerManager(KitControllerManager* manager)
{
    // Deleting runs the destructor above, which releases every controller's actor; deleting null
    // does nothing.
    delete manager;
}
