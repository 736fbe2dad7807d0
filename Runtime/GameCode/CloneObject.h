#pragma once
#include <utility>
#include <vector>

class Object;
class Transform;
struct Vector3f;
struct Quaternionf;

// Copies of engine objects made through their transfer functions. A game object, or a component of one, is
// copied with the whole hierarchy below that game object; references inside the copied set point at the
// copies, references leaving it keep their targets, and the copied root has no parent. Main thread only.

// (source instance ID, copy instance ID), sorted by source ID once the copies exist.
typedef std::vector<std::pair<int, int>> CloneRemapTable;

// The copy of the source with "(Clone)" appended to its name, woken.
Object* CloneObject(Object& source);
// As InstantiateObject, then the copies are woken.
Object* Instantiate(Object& source, const Vector3f& position, const Quaternionf& rotation);
// The copy, renamed and placed at the world position and rotation; nothing is woken. Null when the copy fails.
Object* InstantiateObject(Object& source, const Vector3f& position, const Quaternionf& rotation,
                          CloneRemapTable& table);
// The copy, without renaming or waking; table receives every (source, copy) pair.
Object* CloneObjectImpl(Object& source, CloneRemapTable& table);
// Clears the copies' hide flags and wakes them in class order (creation mode).
void AwakeAndActivateClonedObjects(const CloneRemapTable& table);
// Appends the transform's game object, its components and then its children's subtrees, depth first.
void CollectHierarchyForCloning(Transform& transform, std::vector<Object*>& cloneSet);
