/*
 * Keeps the game object's MeshRenderer drawing the mesh this filter names: the mesh is pushed to
 * the renderer after loading, on SetMesh, and whenever a component is added to the game object, so
 * a renderer added after the filter also gets it.
 */
#include "Runtime/Filters/Mesh/MeshFilter.h"

#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/BaseClasses/MessageIdentifiers.h"
#include "Runtime/Filters/Mesh/Mesh.h"
#include "Runtime/Filters/Mesh/MeshRenderer.h"
#include "Runtime/Serialize/SerializeUtility.h"

OXBEL_IMPLEMENT_CLASS(MeshFilter)
IMPLEMENT_OBJECT_SERIALIZE(MeshFilter)

namespace
{
// The receiver is the filter; pushing its mesh again lets a newly added renderer pick it up.
void OnDidAddComponent(Object* receiver, int, MessageData&)
{
    static_cast<MeshFilter*>(receiver)->AssignMeshToRenderer();
}
} // namespace

template <class TransferFunction> void MeshFilter::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.Transfer(m_Mesh, "m_Mesh", 0x802);
}

void MeshFilter::InitializeClass()
{
    RegisterMessageCallback(ClassID(MeshFilter), kOnDidAddComponent, &OnDidAddComponent, ClassID(Component));
}

void MeshFilter::DidLoad(int mode)
{
    Super::DidLoad(mode);
    AssignMeshToRenderer();
}

void MeshFilter::SetMesh(PPtr<Mesh> mesh)
{
    m_Mesh = mesh;
    if (GameObject* gameObject = GetGameObjectPtr())
        if (MeshRenderer* renderer = FindComponentOfClass<MeshRenderer>(*gameObject))
            renderer->SetSharedMesh(mesh);
}

void MeshFilter::AssignMeshToRenderer()
{
    GameObject* gameObject = GetGameObjectPtr();
    if (!gameObject)
        return;
    MeshRenderer* renderer = FindComponentOfClass<MeshRenderer>(*gameObject);
    // A renderer that already names this mesh is left alone; SetMesh, by contrast, always sets it.
    if (renderer && renderer->GetSharedMesh() != m_Mesh)
        renderer->SetSharedMesh(m_Mesh);
}
