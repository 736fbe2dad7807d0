#pragma once

class AABB;
class GameObject;

// Bounds of a game object for scripts: its enabled, active renderer's world bounds; else the bounds of its mesh
// filter's mesh placed by its transform; else a zero box and false. Main thread.
bool CalculateWorldAABB(GameObject& gameObject, AABB& out);
