#define OXBEL_LOG_FILE "Runtime/BaseClasses/GameObject"
#include "Runtime/BaseClasses/GameObject.h"

#include "Runtime/BaseClasses/Component.h"

OXBEL_IMPLEMENT_CLASS(GameObject)

GameObject::GameObject(BaseAllocator* allocator, ObjectCreationMode mode) : EditorExtension(allocator, mode)
{
}

GameObject::~GameObject()
{
}

Component* GameObject::GetComponentPtrAtIndex(int index)
{
    return ResolveLazyObjectPointer<Component>(m_Component[static_cast<size_t>(index)].second);
}
