// Finds a game object's bounds. It prefers an enabled, active renderer's bounds and falls back to
// the mesh filter's mesh, placed in world space by the transform when world bounds are wanted.
// Otherwise it gives a zero box and false. GetBoundsToFitTo uses the local bounds and also rejects
// non-finite ones with a warning.
#define OXBEL_LOG_FILE "Runtime/Camera/GameObjectBounds"
#include "Runtime/Camera/GameObjectBounds.h"

#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/Camera/Renderer.h"
#include "Runtime/Filters/Mesh/Mesh.h"
#include "Runtime/Filters/Mesh/MeshFilter.h"
#include "Runtime/Geometry/AABB.h"
#include "Runtime/Graphics/Transform.h"
#include "Runtime/Math/Matrix4x4f.h"
#include "Runtime/Utilities/LogAssert.h"

namespace
{
Renderer* FindEnabledRenderer(GameObject& gameObject)
{
    Renderer* renderer = FindComponentOfClass<Renderer>(gameObject);
    // A disabled or inactive renderer counts as none, so the mesh filter is tried next.
    return renderer && renderer->GetEnabled() && renderer->IsActive() ? renderer : nullptr;
}

Mesh* FindFilteredMesh(GameObject& gameObject)
{
    MeshFilter* filter = FindComponentOfClass<MeshFilter>(gameObject);
    // A filter without a mesh yields null, which leads to the zero-box result.
    return filter ? filter->GetMesh().Get() : nullptr;
}
} // namespace

bool CalculateLocalAABB(GameObject& gameObject, AABB& out)
{
    if (Renderer* renderer = FindEnabledRenderer(gameObject))
    {
        renderer->GetLocalAABB(out);
        return true;
    }
    if (Mesh* mesh = FindFilteredMesh(gameObject))
    {
        out = mesh->GetBounds();
        return true;
    }
    // Zero box at the origin with zero extent.
    out = AABB(Vector3f::zero, Vector3f::zero);
    return false;
}

bool CalculateWorldAABB(GameObject& gameObject, AABB& out)
{
    if (Renderer* renderer = FindEnabledRenderer(gameObject))
    {
        renderer->GetWorldAABB(out);
        return true;
    }
    Mesh* mesh = FindFilteredMesh(gameObject);
    Transform* transform = FindComponentOfClass<Transform>(gameObject);
    // World bounds from a mesh need a Transform as well; a mesh without one gives false.
    if (mesh && transform)
    {
        TransformAABB(mesh->GetBounds(), transform->GetLocalToWorldMatrix(), out);
        return true;
    }
    out = AABB(Vector3f::zero, Vector3f::zero);
    return false;
}

bool GetBoundsToFitTo(Component& component, const char* fittedValue, AABB& out)
{
    GameObject* gameObject = component.GetGameObjectPtr();
    // No game object, or no renderer or mesh, means false, with out as CalculateLocalAABB left it.
    if (!gameObject || !CalculateLocalAABB(*gameObject, out))
        return false;
    // If a non-finite centre or extent is found, out still holds those values when false is
    // returned.
    if (IsFinite(out.GetCenter()) && IsFinite(out.GetExtent()))
        return true;
    WarningStringObject(Format("The bounds of '%s' are not finite: its %s keeps its default %s", gameObject->GetName(),
                               component.GetClassName().c_str(), fittedValue),
                        &component);
    return false;
}
