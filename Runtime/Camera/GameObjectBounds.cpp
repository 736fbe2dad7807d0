#include "Runtime/Camera/GameObjectBounds.h"

#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/Camera/Renderer.h"
#include "Runtime/Filters/Mesh/Mesh.h"
#include "Runtime/Filters/Mesh/MeshFilter.h"
#include "Runtime/Geometry/AABB.h"
#include "Runtime/Graphics/Transform.h"
#include "Runtime/Math/Matrix4x4f.h"

bool CalculateWorldAABB(GameObject& gameObject, AABB& out)
{
    Renderer* renderer = FindComponentOfClass<Renderer>(gameObject);
    if (renderer && renderer->GetEnabled() && renderer->IsActive())
    {
        renderer->GetWorldAABB(out);
        return true;
    }
    MeshFilter* filter = FindComponentOfClass<MeshFilter>(gameObject);
    Mesh* mesh = filter ? filter->GetMesh().Get() : nullptr;
    Transform* transform = FindComponentOfClass<Transform>(gameObject);
    if (mesh && transform)
    {
        TransformAABB(mesh->GetBounds(), transform->GetLocalToWorldMatrix(), out);
        return true;
    }
    out = AABB(Vector3f::zero, Vector3f::zero);
    return false;
}
