#pragma once
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "Runtime/BaseClasses/EditorExtension.h"
#include "Runtime/BaseClasses/LazyObjectPtr.h"

class Component;
class MessageIdentifier;
struct MessageData;

// The scene entity: a named, tagged, layered container of an ordered component list with an active flag.
// Main thread only.
class GameObject : public EditorExtension
{
    OXBEL_DECLARE_CLASS(GameObject, EditorExtension)
    typedef std::pair<int, LazyObjectPtr> ComponentPair;
    typedef std::vector<ComponentPair> Container;

    GameObject(BaseAllocator* allocator, ObjectCreationMode mode);
    ~GameObject() override;

    const char* GetName() const override { return m_Name.c_str(); }
    void SetName(const char* name) override { m_Name = name ? name : ""; }

    bool IsActive() const { return m_IsActive; }
    bool IsDestroying() const { return m_IsDestroying; }
    uint32_t GetLayer() const { return m_Layer; }
    uint16_t GetTag() const { return m_Tag; }

    int GetComponentCount() const { return static_cast<int>(m_Component.size()); }
    // Resolves (and caches) the component at index; null when it cannot be found.
    Component* GetComponentPtrAtIndex(int index);
    int GetComponentClassIDAtIndex(int index) const { return m_Component[static_cast<size_t>(index)].first; }
    Container& GetComponentContainerInternal() { return m_Component; }

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);

private:
    Container m_Component;
    uint32_t m_Layer = 0;
    uint16_t m_Tag = 0;
    bool m_IsActive = false;
    bool m_IsDestroying = false;
    uint32_t m_SupportedMessages = 0;
    std::string m_Name;
};
