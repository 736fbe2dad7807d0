// Internal calls of meshes: scripts make meshes and replace their vertices, channels, triangles and skin data.
// Arrays are read in place and copied by the mesh; refused input is reported and leaves the mesh as it was.
#define OXBEL_LOG_FILE "Runtime/Export/MeshBindings"
#include "Runtime/BaseClasses/ManagerContext.h"
#include "Runtime/Export/InternalCallTable.h"
#include "Runtime/Filters/Mesh/Mesh.h"
#include "Runtime/Math/ColorRGBAf.h"
#include "Runtime/Mono/ManagedWrapper.h"
#include "Runtime/Mono/MonoConversions.h"
#include "Runtime/Mono/MonoExceptions.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Mono/WrapperConversion.h"
#include "Runtime/Utilities/LogAssert.h"

namespace
{
// Elements copies each BoneInfluence straight out of the managed array, so its size must equal the
// managed element's size: four 4-byte weights followed by four 4-byte bone indices come to the 32
// bytes checked here.
static_assert(sizeof(BoneInfluence) == 32, "the managed BoneWeight: four weights, then four bone indices");

// Resolves the script's wrapper to the native mesh bound to it; every call below reaches its mesh
// through this reference.
Mesh& SelfMesh(MonoObject* self)
{
    return *WrapperToObject<Mesh>(self);
}

// The elements of a managed array of T, with their count; none for null.
template <class T> const T* Elements(MonoArray* array, int& count)
{
    // A null array and an empty array both give a count of 0 and a null pointer, so callers hand
    // (nullptr, 0) to the mesh in either case. Otherwise the pointer addresses the array's own
    // storage, with sizeof(T) as the element size.
    count = GetMonoArrayLengthOrZero(array);
    return count ? static_cast<const T*>(GetMonoArrayElements(array, sizeof(T))) : nullptr;
}

void Mesh_Internal_Create(MonoObject* self)
{
    // The order matters: a fresh Mesh is produced and reset, then bound to the script object, and
    // only after that is DidLoad called, so DidLoad already sees a mesh tied to its wrapper.
    Mesh* mesh = static_cast<Mesh*>(Produce(ClassID(Mesh), 0, nullptr, kCreateObjectDefault));
    mesh->Reset();
    BindManagedWrapper(self, mesh);
    mesh->DidLoad(kDidLoadCreated);
}

void Mesh_INTERNAL_CALL_Clear(MonoObject* self)
{
    SelfMesh(self).Clear();
}

MonoArray* Mesh_get_vertices(MonoObject* self)
{
    const std::vector<Vector3f>& vertices = SelfMesh(self).GetVertices();
    MonoManager* manager = GetMonoManagerPtr();
    // Without a Mono manager the class is null and is passed to CreateMonoArrayFromBuffer
    // unchanged. Otherwise the result is a managed Vector3 array filled from the mesh's vertex
    // buffer.
    MonoClass* vectorClass = manager ? manager->GetCommonClass(kCommonVector3) : nullptr;
    return CreateMonoArrayFromBuffer(vertices.data(), static_cast<int>(vertices.size()), vectorClass);
}

void Mesh_set_vertices(MonoObject* self, MonoArray* vertices)
{
    Mesh& mesh = SelfMesh(self);
    // Unlike the other setters, vertices refuse null, and the exception is raised before any
    // vertex data is read or passed to the mesh.
    if (!vertices)
        RaiseNullReferenceException();
    int count = 0;
    const Vector3f* positions = Elements<Vector3f>(vertices, count);
    mesh.SetVertices(positions, count);
}

void Mesh_set_uv(MonoObject* self, MonoArray* uv)
{
    int count = 0;
    // A null uv array is not refused here. It reaches SetUV as a null pointer with a count of 0,
    // as a null colors array does with SetColors.
    const Vector2f* coordinates = Elements<Vector2f>(uv, count);
    SelfMesh(self).SetUV(coordinates, count);
}

void Mesh_set_colors(MonoObject* self, MonoArray* colors)
{
    int count = 0;
    const ColorRGBAf* values = Elements<ColorRGBAf>(colors, count);
    SelfMesh(self).SetColors(values, count);
}

void Mesh_INTERNAL_CALL_RecalculateBounds(MonoObject* self)
{
    SelfMesh(self).RecalculateBounds();
}

void Mesh_INTERNAL_CALL_RecalculateNormals(MonoObject* self)
{
    SelfMesh(self).RecalculateNormals();
}

// Indices outside the vertices (negative ones included) are refused by the mesh.
void Mesh_set_triangles(MonoObject* self, MonoArray* triangles)
{
    Mesh& mesh = SelfMesh(self);
    int count = 0;
    // The indices are read as uint32_t, so a negative index arrives as a large value. For example,
    // -1 becomes 4294967295, which is past any vertex count.
    const uint32_t* indices = Elements<uint32_t>(triangles, count);
    // The mesh is cut to a single sub-mesh first, so sub-mesh 0, written next, holds every
    // triangle given.
    mesh.SetSubMeshCount(1);
    mesh.SetTriangles(indices, count, 0);
}

// Skinning reads one bind pose per bone index: an index below 0, or past the bind poses the mesh already has,
// would read outside them.
bool BoneIndicesInRange(const BoneInfluence* weights, int count, int bindposeCount)
{
    // All four bone indices of every vertex are checked. With 2 bind poses, index 1 passes, while
    // index 2 or -1 stops the check with a report naming the vertex. With no bind poses yet, only
    // negative indices are refused.
    for (int i = 0; i < count; ++i)
        for (int bone : weights[i].boneIndex)
            RETURN_IF(bone < 0 || (bindposeCount > 0 && bone >= bindposeCount), false,
                      "Mesh.boneWeights of vertex %d refers to bone %d; the mesh has %d bind poses.", i, bone,
                      bindposeCount);
    return true;
}

void Mesh_set_boneWeights(MonoObject* self, MonoArray* weights)
{
    Mesh& mesh = SelfMesh(self);
    int count = 0;
    const BoneInfluence* influences = Elements<BoneInfluence>(weights, count);
    // The bind pose count is read from the mesh at the moment of this call. When the check fails,
    // SetBoneWeights is never called and the stored weights stay as they were.
    if (BoneIndicesInRange(influences, count, static_cast<int>(mesh.GetBindposes().size())))
        mesh.SetBoneWeights(influences, count);
}

void Mesh_set_bindposes(MonoObject* self, MonoArray* poses)
{
    int count = 0;
    const Matrix4x4f* matrices = Elements<Matrix4x4f>(poses, count);
    SelfMesh(self).SetBindposes(matrices, count);
}

const InternalCallEntry kMeshEntries[] = {
    {"OxbelEngine.Mesh::Internal_Create", OXBEL_INTERNAL_CALL(Mesh_Internal_Create)},
    {"OxbelEngine.Mesh::INTERNAL_CALL_Clear", OXBEL_INTERNAL_CALL(Mesh_INTERNAL_CALL_Clear)},
    {"OxbelEngine.Mesh::get_vertices", OXBEL_INTERNAL_CALL(Mesh_get_vertices)},
    {"OxbelEngine.Mesh::set_vertices", OXBEL_INTERNAL_CALL(Mesh_set_vertices)},
    {"OxbelEngine.Mesh::set_uv", OXBEL_INTERNAL_CALL(Mesh_set_uv)},
    {"OxbelEngine.Mesh::set_colors", OXBEL_INTERNAL_CALL(Mesh_set_colors)},
    {"OxbelEngine.Mesh::INTERNAL_CALL_RecalculateBounds", OXBEL_INTERNAL_CALL(Mesh_INTERNAL_CALL_RecalculateBounds)},
    {"OxbelEngine.Mesh::INTERNAL_CALL_RecalculateNormals", OXBEL_INTERNAL_CALL(Mesh_INTERNAL_CALL_RecalculateNormals)},
    {"OxbelEngine.Mesh::set_triangles", OXBEL_INTERNAL_CALL(Mesh_set_triangles)},
    {"OxbelEngine.Mesh::set_boneWeights", OXBEL_INTERNAL_CALL(Mesh_set_boneWeights)},
    {"OxbelEngine.Mesh::set_bindposes", OXBEL_INTERNAL_CALL(Mesh_set_bindposes)},
};
} // namespace

// The count 11 is written by hand and equals the number of entries in kMeshEntries. Adding or
// removing an entry means changing it as well.
extern const InternalCallClass kMeshInternalCalls = {"Mesh", kMeshEntries, 11};
