/*
 * Resolves slash-separated names to transforms, either relative to a given transform or over the
 * active game objects. FindTransformByPath consumes one segment per call and recurses on the rest,
 * climbing to the father for ".." and handing a leading '/' to FindActiveTransformWithPath. That
 * function tries tagged active game objects before untagged ones, then continues below the
 * matching game object through FindTransformByPath again. Both routes pass through the same depth
 * counter.
 */
#include "Runtime/Graphics/Transform.h"

#include <cstring>

#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/Utilities/ListNode.h"

// Slash-separated path lookups over the transform hierarchy, for the scripting API and plug-in messages.

namespace
{
// One process-wide nesting counter: path lookups recurse per segment and per "..".
int s_FindTransformDepth = 0;
const int kMaxFindTransformDepth = 2000;

struct FindDepthGuard
{
    FindDepthGuard() { ++s_FindTransformDepth; }
    ~FindDepthGuard() { --s_FindTransformDepth; }
};
} // namespace

Transform* Transform::FindTransformByPath(Transform* transform, const char* path)
{
    // The guard counts up before the limit check, so every return, including the early null ones,
    // counts down again.
    FindDepthGuard guard;
    if (s_FindTransformDepth > kMaxFindTransformDepth || !transform || !path)
        return nullptr;

    if (path[0] == '/')
        return FindActiveTransformWithPath(path);

    const char* slash = std::strchr(path, '/');
    // For "arm/hand" the segment is "arm" with length 3; without a slash the whole remaining path
    // is the segment.
    size_t segmentLength = slash ? static_cast<size_t>(slash - path) : std::strlen(path);

    // "..x" is no parent step: it needs '/' or the end after the dots, and otherwise is compared
    // as a name.
    if (path[0] == '.' && path[1] == '.' && (path[2] == '/' || path[2] == '\0'))
    {
        Transform* parent = transform->GetParent();
        if (!parent || path[2] == '\0')
            return parent;
        return FindTransformByPath(parent, path + 3);
    }

    for (size_t i = 0; i < transform->m_Children.size(); ++i)
    {
        Transform* child = transform->ResolveChild(i);
        if (!child)
            continue;
        const char* name = child->GetName();
        // Comparing lengths first keeps the segment "arm" from matching a child named "armor".
        if (std::strlen(name) != segmentLength || std::memcmp(name, path, segmentLength) != 0)
            continue;
        // The first child of that name decides, even when the rest of the path fails below it.
        if (!slash)
            return child;
        return FindTransformByPath(child, slash + 1);
    }
    return nullptr;
}

namespace
{
// The path below one game object (FindActiveTransformWithPath): its name must open the path.
Transform* FindTransformUnderGameObject(GameObject& gameObject, const char* path, bool rootsOnly)
{
    const char* name = gameObject.GetName();
    size_t nameLength = std::strlen(name);
    if (std::strncmp(path, name, nameLength) != 0)
        return nullptr;
    const char* rest = path + nameLength;
    // The prefix compare lets the path "armor" pass for a game object named "arm"; the next
    // character 'o' rejects it here.
    if (*rest == '/')
        ++rest;
    else if (*rest != '\0')
        return nullptr;

    Transform* transform = FindComponentOfClass<Transform>(gameObject);
    // With rootsOnly, the first name must belong to a root, not to a child that happens to be
    // listed among the active objects.
    if (!transform || (rootsOnly && transform->GetParent()))
        return nullptr;
    if (*rest == '\0' && transform->IsActive())
        return transform;
    Transform* found = Transform::FindTransformByPath(transform, rest);
    // Only the transform at the end of the path must be active; those passed on the way are not
    // checked.
    return found && found->IsActive() ? found : nullptr;
}

Transform* FindInActiveList(ListHead& list, const char* path, bool rootsOnly)
{
    // The list head is its own sentinel, so the walk ends on returning to it.
    for (ListNode* node = list.GetNext(); node != &list; node = node->GetNext())
    {
        GameObject* gameObject = static_cast<GameObject*>(node->GetData());
        if (Transform* found = FindTransformUnderGameObject(*gameObject, path, rootsOnly))
            return found;
    }
    return nullptr;
}
} // namespace

Transform* FindActiveTransformWithPath(const char* path)
{
    if (!path)
        return nullptr;
    // The path "/" alone becomes empty and is rejected below.
    bool rootsOnly = path[0] == '/';
    if (rootsOnly)
        ++path;
    if (path[0] == '\0')
        return nullptr;
    if (Transform* found = FindInActiveList(GetTaggedActiveGameObjects(), path, rootsOnly))
        return found;
    return FindInActiveList(GetUntaggedActiveGameObjects(), path, rootsOnly);
}
