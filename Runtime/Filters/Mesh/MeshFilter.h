#pragma once
#include "Runtime/BaseClasses/Component.h"
#include "Runtime/Serialize/PPtr.h"
#include "Runtime/Serialize/SerializeDeclare.h"

class Mesh;

// Names the mesh its game object's MeshRenderer draws, and hands it to that renderer (also to one added later).
// Owned by its game object; main thread only.
class MeshFilter : public Component
{
    OXBEL_DECLARE_CLASS(MeshFilter, Component)
    DECLARE_OBJECT_SERIALIZE(MeshFilter)
    MeshFilter(BaseAllocator* allocator, ObjectCreationMode mode) : Component(allocator, mode) {}

    void DidLoad(int mode) override;

    PPtr<Mesh> GetMesh() const { return m_Mesh; }
    void SetMesh(PPtr<Mesh> mesh);
    // The renderer of the game object draws this filter's mesh.
    void AssignMeshToRenderer();

    static void InitializeClass();

private:
    PPtr<Mesh> m_Mesh;
};
