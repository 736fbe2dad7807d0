#pragma once
#include "Runtime/BaseClasses/NamedObject.h"
#include "Runtime/Math/Vector3f.h"
#include "Runtime/Serialize/SerializeDeclare.h"

class KitMaterial;

// How a surface slides and bounces: an asset that owns one material of the physics scene and keeps it in step
// with its fields. Colliders put its kit index on their shapes; as the physics manager's default material its
// values are also copied into the kit's material 0. Changes reach the kit when the object is woken (DidLoad).
// Main thread only.
class PhysicMaterial : public NamedObject
{
    OXBEL_DECLARE_CLASS(PhysicMaterial, NamedObject)
    DECLARE_OBJECT_SERIALIZE(PhysicMaterial)
public:
    PhysicMaterial(BaseAllocator* allocator, ObjectCreationMode mode);
    // Releases the kit material.
    ~PhysicMaterial() override;

    void DidLoad(int mode) override;
    void Reset() override;

    // Creates or refreshes the kit material from the fields (bounciness clamped to 0..1); nothing without a
    // physics scene. A default material is copied into material 0 as well.
    void UpdateKitMaterial();
    // Loads every value of the kit material, anisotropy included, into the scene's material 0.
    void CopyToDefaultMaterial();

    // The kit index shapes use; -1 while there is no kit material.
    int GetMaterialIndex() const { return m_MaterialIndex; }
    KitMaterial* GetKitMaterial() const { return m_KitMaterial; }
    // For the physics manager when it releases or re-creates the scene.
    void SetKitMaterial(KitMaterial* material, int index)
    {
        m_KitMaterial = material;
        m_MaterialIndex = index;
    }

    float GetDynamicFriction() const { return m_DynamicFriction; }
    void SetDynamicFriction(float friction) { m_DynamicFriction = friction; }
    float GetStaticFriction() const { return m_StaticFriction; }
    void SetStaticFriction(float friction) { m_StaticFriction = friction; }
    float GetBounciness() const { return m_Bounciness; }
    void SetBounciness(float bounciness) { m_Bounciness = bounciness; }
    // Combine modes: 0 average, 1 minimum, 2 multiply, 3 maximum.
    int GetFrictionCombine() const { return m_FrictionCombine; }
    void SetFrictionCombine(int mode) { m_FrictionCombine = mode; }
    int GetBounceCombine() const { return m_BounceCombine; }
    void SetBounceCombine(int mode) { m_BounceCombine = mode; }
    // Anisotropic friction along the direction (in the shape's space) when it is at least 0.1 long.
    const Vector3f& GetFrictionDirection2() const { return m_FrictionDirection2; }
    void SetFrictionDirection2(const Vector3f& direction) { m_FrictionDirection2 = direction; }
    float GetDynamicFriction2() const { return m_DynamicFriction2; }
    void SetDynamicFriction2(float friction) { m_DynamicFriction2 = friction; }
    float GetStaticFriction2() const { return m_StaticFriction2; }
    void SetStaticFriction2(float friction) { m_StaticFriction2 = friction; }

private:
    void UpdateAnisotropy();

    Vector3f m_FrictionDirection2;
    int m_FrictionCombine;
    int m_BounceCombine;
    float m_DynamicFriction;
    float m_StaticFriction;
    float m_Bounciness;
    float m_DynamicFriction2;
    float m_StaticFriction2;
    int m_MaterialIndex;
    KitMaterial* m_KitMaterial;
};
