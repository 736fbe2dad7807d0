// The physics side of a mesh: cooking its collision triangles into kit meshes, and the shared kit meshes that
// unscaled mesh colliders use.
#include <vector>

#include "Platform/PhysicsKit/PhysicsKit.h"
#include "Runtime/Dynamics/MemoryStream.h"
#include "Runtime/Dynamics/PhysicsManager.h"
#include "Runtime/Filters/Mesh/Mesh.h"
#include "Runtime/Graphics/Transform.h"

namespace
{
// Kit meshes are made from a cooked stream read from its start.
KitConvexMesh* MakeConvexMesh(KitSDK& sdk, MemoryStream& stream)
{
    stream.SetReadPosition(0);
    return sdk.CreateConvexMesh(stream);
}

KitTriangleMesh* MakeTriangleMesh(KitSDK& sdk, MemoryStream& stream)
{
    stream.SetReadPosition(0);
    return sdk.CreateTriangleMesh(stream);
}

// A stream holding the cooked mesh, or null when cooking failed.
std::unique_ptr<MemoryStream> CookIntoNewStream(const Mesh& mesh, bool convex, const Matrix4x4f& matrix, int kind)
{
    auto stream = std::make_unique<MemoryStream>(nullptr, 0);
    if (!mesh.CookCollisionMesh(convex, matrix, kind, *stream))
        return nullptr;
    return stream;
}
} // namespace

bool Mesh::CookCollisionMesh(bool convex, const Matrix4x4f& matrix, int transformKind, KitStream& stream) const
{
    if (m_CollisionTriangles.size() <= 2 || m_CollisionVertexCount <= 0 ||
        static_cast<size_t>(m_CollisionVertexCount) > m_Vertices.size())
        return false;
    const Vector3f* points = m_Vertices.data();
    std::vector<Vector3f> transformed;
    if (transformKind & (kUniformScaleTransform | kNonUniformScaleTransform))
    {
        transformed.resize(static_cast<size_t>(m_CollisionVertexCount));
        TransformPoints3x4(matrix, points, transformed.data(), m_CollisionVertexCount);
        points = transformed.data();
    }
    // A lone triangle is handed over twice: the cooker is given a mesh, not a single face. The copy lives on this
    // call's stack, so cooking on the loading thread shares nothing with the main thread.
    uint32_t doubledTriangle[6];
    const uint32_t* triangles = m_CollisionTriangles.data();
    uint32_t triangleCount = static_cast<uint32_t>(m_CollisionTriangles.size() / 3);
    if (triangleCount == 1)
    {
        for (int i = 0; i < 6; ++i)
            doubledTriangle[i] = m_CollisionTriangles[static_cast<size_t>(i % 3)];
        triangles = doubledTriangle;
        triangleCount = 2;
    }
    KitSimpleMeshDesc desc;
    desc.numVertices = static_cast<uint32_t>(m_CollisionVertexCount);
    desc.numTriangles = triangleCount;
    desc.points = points;
    desc.triangles = triangles;
    const bool mirrored = (transformKind & kOddNegativeScaleTransform) != 0;
    if (convex)
    {
        desc.flags = kKitCookComputeConvex | (mirrored ? kKitCookFlipNormals : 0u);
        return CookKitConvexMesh(desc, stream);
    }
    desc.flags = mirrored ? kKitCookFlipNormals : 0u;
    return CookKitTriangleMesh(desc, stream);
}

KitConvexMesh* Mesh::CreateConvexCollisionMesh(const Matrix4x4f& matrix, int transformKind) const
{
    KitSDK* sdk = GetPhysicsSDK();
    std::unique_ptr<MemoryStream> stream = sdk ? CookIntoNewStream(*this, true, matrix, transformKind) : nullptr;
    return stream ? MakeConvexMesh(*sdk, *stream) : nullptr;
}

KitTriangleMesh* Mesh::CreateTriangleCollisionMesh(const Matrix4x4f& matrix, int transformKind) const
{
    KitSDK* sdk = GetPhysicsSDK();
    std::unique_ptr<MemoryStream> stream = sdk ? CookIntoNewStream(*this, false, matrix, transformKind) : nullptr;
    return stream ? MakeTriangleMesh(*sdk, *stream) : nullptr;
}

KitConvexMesh* Mesh::GetSharedConvexMesh()
{
    if (!m_SharedConvexMesh)
        m_SharedConvexMesh = CreateConvexCollisionMesh(Matrix4x4f::identity, kNoScaleTransform);
    return m_SharedConvexMesh;
}

KitTriangleMesh* Mesh::GetSharedTriangleMesh()
{
    if (!m_SharedTriangleMesh)
        m_SharedTriangleMesh = CreateTriangleCollisionMesh(Matrix4x4f::identity, kNoScaleTransform);
    return m_SharedTriangleMesh;
}

void Mesh::DidLoadThreaded()
{
    Super::DidLoadThreaded();
    // Only this mesh's own fields are touched: the main thread sees the mesh once it is integrated.
    if (m_MeshUsageFlags & kCookTrianglesWhileLoading)
        m_PendingTriangleStream = CookIntoNewStream(*this, false, Matrix4x4f::identity, kNoScaleTransform);
    if (m_MeshUsageFlags & kCookConvexWhileLoading)
        m_PendingConvexStream = CookIntoNewStream(*this, true, Matrix4x4f::identity, kNoScaleTransform);
}

void Mesh::CreatePendingCollisionMeshes()
{
    KitSDK* sdk = GetPhysicsSDK();
    if (sdk && m_PendingTriangleStream && !m_SharedTriangleMesh)
        m_SharedTriangleMesh = MakeTriangleMesh(*sdk, *m_PendingTriangleStream);
    if (sdk && m_PendingConvexStream && !m_SharedConvexMesh)
        m_SharedConvexMesh = MakeConvexMesh(*sdk, *m_PendingConvexStream);
    m_PendingTriangleStream.reset();
    m_PendingConvexStream.reset();
}

void Mesh::ReleaseSharedCollisionMeshes()
{
    KitSDK* sdk = GetPhysicsSDK();
    if (sdk && m_SharedTriangleMesh)
        sdk->ReleaseTriangleMesh(*m_SharedTriangleMesh);
    if (sdk && m_SharedConvexMesh)
        sdk->ReleaseConvexMesh(*m_SharedConvexMesh);
    m_SharedTriangleMesh = nullptr;
    m_SharedConvexMesh = nullptr;
}

bool Mesh::HasSharedCollisionData() const
{
    return m_SharedConvexMesh || m_SharedTriangleMesh || m_PendingConvexStream || m_PendingTriangleStream;
}

void Mesh::MarkCollisionDirty()
{
    if (HasSharedCollisionData())
        m_CollisionDirty = true;
}
