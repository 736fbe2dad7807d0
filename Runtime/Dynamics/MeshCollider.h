#pragma once
#include "Runtime/Dynamics/Collider.h"
#include "Runtime/Utilities/ListNode.h"

class KitConvexMesh;
class KitTriangleMesh;
class Mesh;

// A collision shape made from a mesh asset: its triangles, or their convex hull. An unscaled collider uses the
// mesh's shared kit mesh (cooked once per mesh); a scaled one, or one on a mesh changed since its shared kit mesh
// was made, cooks its own with the scale baked in and releases it with its shape. The collider hears of its mesh
// through the mesh's user list. Owned by its game object; main thread only.
class MeshCollider : public Collider
{
    OXBEL_DECLARE_CLASS(MeshCollider, Collider)
    DECLARE_OBJECT_SERIALIZE(MeshCollider)
public:
    MeshCollider(BaseAllocator* allocator, ObjectCreationMode mode);
    ~MeshCollider() override;

    // Brings an existing shape in line with the loaded convex and smoothing settings and mesh, then the
    // collider part.
    void DidLoad(int mode) override;
    void Reset() override;

    void BuildShape(Rigidbody* ignoredBody) override;
    // The scale is baked into the kit mesh: a scale change cooks again.
    void ApplyScale() override;
    // Also releases a kit mesh the collider cooked itself.
    void ReleaseShape() override;
    // A new shape on the same kit mesh, without cooking.
    void RebuildShape() override;

    PPtr<Mesh> GetSharedMesh() const { return m_Mesh; }
    // Builds the shape when the component is active and the mesh differs from the one it was built from.
    void SetSharedMesh(PPtr<Mesh> mesh);
    bool GetConvex() const { return m_Convex; }
    void SetConvex(bool convex);
    bool GetSmoothSphereCollisions() const { return m_SmoothSphereCollisions; }
    void SetSmoothSphereCollisions(bool smooth);
    // The shape stands on the mesh's shared kit mesh rather than one of its own.
    bool UsesSharedKitMesh() const { return m_Shape && m_SharedKitMesh; }

    static void InitializeClass();

private:
    // Places a shape made of the kit mesh (one of the two given); an own kit mesh no shape took is released.
    void CreateShapeFromKitMesh(KitConvexMesh* convex, KitTriangleMesh* triangles, Rigidbody* ignoredBody);
    void ReleaseOwnKitMesh(KitConvexMesh* convex, KitTriangleMesh* triangles);

    bool m_SmoothSphereCollisions;
    bool m_Convex;
    bool m_SharedKitMesh;
    PPtr<Mesh> m_Mesh;
    int m_BuiltMesh;
    ListNode m_MeshUserNode;
};
