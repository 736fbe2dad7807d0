/*
 * Builds a mesh collider's kit shape from its mesh asset and tears it down again. BuildShape picks
 * the triangle or convex form, uses the mesh's shared kit mesh when the transform has no scale and
 * the mesh's collision data is not dirty, and otherwise cooks a scaled one of its own.
 * CreateShapeFromKitMesh attaches the shape and frees an own kit mesh no shape took. ReleaseShape
 * and ReleaseOwnKitMesh free the shape and any own kit mesh, while RebuildShape reuses the kit
 * mesh already in place. The collider joins the mesh's user list when a kit mesh is made; a
 * mesh-delete message then releases its shape.
 */
#include "Runtime/Dynamics/MeshCollider.h"

#include "Platform/PhysicsKit/PhysicsKit.h"
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/BaseClasses/MessageIdentifiers.h"
#include "Runtime/Dynamics/PhysicsManager.h"
#include "Runtime/Filters/Mesh/Mesh.h"
#include "Runtime/Graphics/Transform.h"
#include "Runtime/Serialize/SerializeUtility.h"

OXBEL_IMPLEMENT_CLASS(MeshCollider)
IMPLEMENT_OBJECT_SERIALIZE(MeshCollider)

namespace
{
// The mesh is going away: the shape goes, the reference stays.
void OnMeshDeleted(Object* receiver, int, MessageData&)
{
    static_cast<MeshCollider&>(*receiver).ReleaseShape();
}
} // namespace

MeshCollider::MeshCollider(BaseAllocator* allocator, ObjectCreationMode mode)
    : Collider(allocator, mode), m_SmoothSphereCollisions(false), m_Convex(false), m_SharedKitMesh(false),
      m_BuiltMesh(0), m_MeshUserNode(static_cast<Object*>(this))
{
}

MeshCollider::~MeshCollider()
{
    // The base destructor releases only the shape; a kit mesh cooked here goes too.
    MeshCollider::ReleaseShape();
}

void MeshCollider::InitializeClass()
{
    // Registered once for the class, so every mesh collider receives the mesh's delete message
    // through OnMeshDeleted.
    RegisterMessageCallback(ClassID(MeshCollider), kOnDidModifyMeshDelete, &OnMeshDeleted, 0);
}

void MeshCollider::Reset()
{
    Super::Reset();
    m_SmoothSphereCollisions = false;
    m_Convex = false;
}

void MeshCollider::DidLoad(int mode)
{
    // The shape is rebuilt only when its kind (convex or triangle) or its smoothing flag differs
    // from the loaded field; without a shape nothing is built here.
    if (m_Shape && m_Convex != (m_Shape->GetType() == kKitConvexShape))
        SetConvex(m_Convex);
    if (m_Shape && m_SmoothSphereCollisions != ((m_Shape->GetMeshFlags() & kKitMeshSmoothSphereCollisions) != 0))
        SetSmoothSphereCollisions(m_SmoothSphereCollisions);
    // m_Mesh is already loaded, so this builds only when the loaded mesh differs from the one last
    // built from.
    SetSharedMesh(m_Mesh);
    Super::DidLoad(mode);
}

void MeshCollider::SetSharedMesh(PPtr<Mesh> mesh)
{
    // The same mesh as the last build returns without touching m_Mesh or the shape.
    if (mesh.GetInstanceID() == m_BuiltMesh)
        return;
    m_Mesh = mesh;
    if (IsActive())
        BuildShape(nullptr);
}

void MeshCollider::SetConvex(bool convex)
{
    m_Convex = convex;
    // Without a shape the new value only takes effect at the next build.
    if (m_Shape)
        BuildShape(nullptr);
}

void MeshCollider::SetSmoothSphereCollisions(bool smooth)
{
    m_SmoothSphereCollisions = smooth;
    if (m_Shape)
        BuildShape(nullptr);
}

void MeshCollider::BuildShape(Rigidbody* ignoredBody)
{
    if (!BeginBuild())
        return;
    Mesh* mesh = m_Mesh;
    // The mesh is recorded before the checks below, so a mesh too small to build from still counts
    // as built and SetSharedMesh does not try it again.
    m_BuiltMesh = mesh ? mesh->GetInstanceID() : 0;
    // Fewer than 3 collision triangle entries or no collision vertices leave the collider without
    // a shape.
    if (!mesh || mesh->GetCollisionTriangles().size() <= 2 || mesh->GetCollisionVertexCount() == 0)
        return;
    Matrix4x4f scale;
    const int kind = GetTransform().CalculateScaleMatrix(scale);
    // Any uniform or non-uniform scale, or collision data changed since the shared kit mesh was
    // made, needs a kit mesh cooked with the scale matrix.
    m_SharedKitMesh = !(kind & (kUniformScaleTransform | kNonUniformScaleTransform)) && !mesh->IsCollisionDirty();
    KitConvexMesh* convex = nullptr;
    KitTriangleMesh* triangles = nullptr;
    if (m_Convex)
        convex = m_SharedKitMesh ? mesh->GetSharedConvexMesh() : mesh->CreateConvexCollisionMesh(scale, kind);
    else
        triangles = m_SharedKitMesh ? mesh->GetSharedTriangleMesh() : mesh->CreateTriangleCollisionMesh(scale, kind);
    if (!convex && !triangles)
        return;
    // Joining the user list only after a kit mesh exists lets mesh changes reach colliders that
    // built from it.
    mesh->AddUser(m_MeshUserNode);
    CreateShapeFromKitMesh(convex, triangles, ignoredBody);
}

void MeshCollider::CreateShapeFromKitMesh(KitConvexMesh* convex, KitTriangleMesh* triangles, Rigidbody* ignoredBody)
{
    if (!convex && !triangles)
        return;
    KitShapeDesc desc;
    // When both meshes are given the convex one wins.
    desc.type = convex ? kKitConvexShape : kKitMeshShape;
    desc.convexMesh = convex;
    desc.triangleMesh = triangles;
    desc.meshFlags = m_SmoothSphereCollisions ? kKitMeshSmoothSphereCollisions : 0u;
    AttachShape(desc, true, ignoredBody);
    // A kit mesh cooked for a shape that could not be placed would be lost.
    if (!m_Shape)
        ReleaseOwnKitMesh(convex, triangles);
}

void MeshCollider::ApplyScale()
{
    BuildShape(nullptr);
}

void MeshCollider::ReleaseShape()
{
    // The user list entry goes even without a shape, so a collider with no shape does not stay on
    // a mesh's list.
    ListNode::RemoveFromList(m_MeshUserNode);
    if (!m_Shape)
        return;
    // The kit meshes are read before the base release, which takes the shape they are reached
    // through.
    KitConvexMesh* convex = m_Shape->GetConvexMesh();
    KitTriangleMesh* triangles = m_Shape->GetTriangleMesh();
    Collider::ReleaseShape();
    ReleaseOwnKitMesh(convex, triangles);
}

void MeshCollider::ReleaseOwnKitMesh(KitConvexMesh* convex, KitTriangleMesh* triangles)
{
    // A shared kit mesh stays with its mesh, which releases it.
    KitSDK* sdk = GetPhysicsSDK();
    // Without an SDK object there is nothing to release to.
    if (m_SharedKitMesh || !sdk)
        return;
    if (convex)
        sdk->ReleaseConvexMesh(*convex);
    if (triangles)
        sdk->ReleaseTriangleMesh(*triangles);
}

void MeshCollider::RebuildShape()
{
    if (!m_Shape)
        return;
    KitConvexMesh* convex = m_Shape->GetConvexMesh();
    KitTriangleMesh* triangles = m_Shape->GetTriangleMesh();
    // m_SharedKitMesh is left as it was, so the kit mesh keeps its owner: a shared one stays with
    // the mesh, an own one is freed if the new shape cannot be placed.
    Collider::ReleaseShape();
    CreateShapeFromKitMesh(convex, triangles, nullptr);
}

template <class TransferFunction> void MeshCollider::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.Transfer(m_SmoothSphereCollisions, "m_SmoothSphereCollisions");
    transfer.Transfer(m_Convex, "m_Convex");
    // Alignment follows the two bools so that the mesh reference starts on an aligned offset.
    transfer.Align();
    transfer.Transfer(m_Mesh, "m_Mesh");
}
