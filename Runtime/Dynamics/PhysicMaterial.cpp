/*
 * Keeps one kit material in step with a PhysicMaterial's fields. UpdateKitMaterial, run from
 * DidLoad, creates the kit material on first use (recording its index) or loads the new values
 * into it, then sets or clears anisotropy and, when this is the manager's default material, copies
 * all values into kit material 0. The destructor releases the kit material only while a scene
 * exists; the physics manager detaches or replaces it through SetKitMaterial when the scene goes
 * away.
 */
#include "Runtime/Dynamics/PhysicMaterial.h"

#include <algorithm>

#include "Platform/PhysicsKit/PhysicsKit.h"
#include "Runtime/BaseClasses/ManagerContext.h"
#include "Runtime/Dynamics/PhysicsManager.h"
#include "Runtime/Serialize/SerializeUtility.h"

OXBEL_IMPLEMENT_CLASS(PhysicMaterial)
IMPLEMENT_OBJECT_SERIALIZE(PhysicMaterial)

PhysicMaterial::PhysicMaterial(BaseAllocator* allocator, ObjectCreationMode mode)
    : NamedObject(allocator, mode), m_FrictionCombine(0), m_BounceCombine(0), m_DynamicFriction(0.4F),
      m_StaticFriction(0.4F), m_Bounciness(0.0F), m_DynamicFriction2(0.0F), m_StaticFriction2(0.0F),
      m_MaterialIndex(-1), m_KitMaterial(nullptr)
{
}

PhysicMaterial::~PhysicMaterial()
{
    // A kit material from a scene that is already gone is not touched.
    if (m_KitMaterial && GetPhysicsScene())
        GetPhysicsScene()->ReleaseMaterial(*m_KitMaterial);
}

void PhysicMaterial::Reset()
{
    // Only the fields are reset; the kit material keeps its values until the next
    // UpdateKitMaterial.
    Super::Reset();
    m_FrictionDirection2 = Vector3f::zero;
    m_FrictionCombine = 0;
    m_BounceCombine = 0;
    m_DynamicFriction = 0.4F;
    m_StaticFriction = 0.4F;
    m_Bounciness = 0.0F;
    m_DynamicFriction2 = 0.0F;
    m_StaticFriction2 = 0.0F;
}

void PhysicMaterial::DidLoad(int mode)
{
    Super::DidLoad(mode);
    UpdateKitMaterial();
}

void PhysicMaterial::UpdateKitMaterial()
{
    KitScene* scene = GetPhysicsScene();
    if (!scene)
        return;
    KitMaterialDesc desc;
    desc.dynamicFriction = m_DynamicFriction;
    desc.staticFriction = m_StaticFriction;
    // Example: a bounciness of 1.5 reaches the kit as 1, and -0.2 as 0.
    desc.restitution = std::clamp(m_Bounciness, 0.0F, 1.0F);
    desc.frictionCombineMode = m_FrictionCombine;
    desc.restitutionCombineMode = m_BounceCombine;
    desc.dynamicFrictionV = m_DynamicFriction2;
    desc.staticFrictionV = m_StaticFriction2;
    if (!m_KitMaterial)
    {
        // A description the kit refuses (negative friction, unknown combine mode) is reported by the kit; the
        // shapes then use the default material.
        m_KitMaterial = scene->CreateMaterial(desc);
        // A refused material leaves the index at -1 and skips the anisotropy and default-material
        // steps.
        m_MaterialIndex = m_KitMaterial ? m_KitMaterial->GetMaterialIndex() : -1;
        if (!m_KitMaterial)
            return;
    }
    else
        m_KitMaterial->LoadFromDesc(desc);
    UpdateAnisotropy();
    PhysicsManager* manager = GetPhysicsManagerPtr();
    if (manager && manager->GetDefaultMaterial() == this)
        CopyToDefaultMaterial();
}

void PhysicMaterial::UpdateAnisotropy()
{
    // Example: (0, 0.05, 0) is 0.05 long, so anisotropy is switched off; (0, 2, 0) gives the unit
    // direction (0, 1, 0) with the anisotropic flag set.
    float length = Magnitude(m_FrictionDirection2);
    if (length < 0.1F)
    {
        m_KitMaterial->SetDirOfAnisotropy(Vector3f::zero);
        m_KitMaterial->SetFlags(m_KitMaterial->GetFlags() & ~kKitMaterialAnisotropic);
    }
    else
    {
        m_KitMaterial->SetDirOfAnisotropy(m_FrictionDirection2 / length);
        m_KitMaterial->SetFlags(m_KitMaterial->GetFlags() | kKitMaterialAnisotropic);
    }
}

void PhysicMaterial::CopyToDefaultMaterial()
{
    KitScene* scene = GetPhysicsScene();
    if (!scene || !m_KitMaterial)
        return;
    KitMaterialDesc desc;
    // The full description is read from the kit material rather than the fields, so the anisotropy
    // set by UpdateAnisotropy is carried over too.
    m_KitMaterial->SaveToDesc(desc);
    if (KitMaterial* defaultMaterial = scene->GetMaterialFromIndex(0))
        defaultMaterial->LoadFromDesc(desc);
}

template <class TransferFunction> void PhysicMaterial::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.Transfer(m_DynamicFriction, "dynamicFriction", 2048);
    transfer.Transfer(m_StaticFriction, "staticFriction", 2048);
    transfer.Transfer(m_Bounciness, "bounciness", 2048);
    transfer.Transfer(m_FrictionCombine, "frictionCombine");
    transfer.Transfer(m_BounceCombine, "bounceCombine");
    transfer.Transfer(m_FrictionDirection2, "frictionDirection2");
    transfer.Transfer(m_DynamicFriction2, "dynamicFriction2");
    transfer.Transfer(m_StaticFriction2, "staticFriction2");
}
