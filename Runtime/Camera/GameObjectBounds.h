#pragma once

class AABB;
class Component;
class GameObject;

// Bounds of a game object from its enabled, active renderer; else from its mesh filter's mesh; else a zero box
// and false. Main thread.

// In the game object's local space.
bool CalculateLocalAABB(GameObject& gameObject, AABB& out);
// In world space: the renderer's world bounds, or the mesh's bounds placed by the transform.
bool CalculateWorldAABB(GameObject& gameObject, AABB& out);

// The local bounds that a collider, character controller or joint added to a game object is fitted to (bounds
// of no size, as a one-vertex mesh has, included). False when its game object has none, and for bounds that are
// not finite, which are reported with a warning naming the component and what keeps its default (fittedValue:
// "size", "anchor").
bool GetBoundsToFitTo(Component& component, const char* fittedValue, AABB& out);
