// Visibility culling of Animation components: with m_AnimateOnlyIfVisible a component stays out of the
// manager's lists while none of the renderers of its hierarchy is visible.
#define OXBEL_LOG_FILE "Runtime/Animation/Animation"
#include "Runtime/Animation/Animation.h"

#include <algorithm>

#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/BaseClasses/ManagerContext.h"
#include "Runtime/Camera/Renderer.h"
#include "Runtime/Graphics/Transform.h"
#include "Runtime/Input/TimeManager.h"
#include "Runtime/Input/TimeSource.h"
#include "Runtime/Utilities/Format.h"
#include "Runtime/Utilities/LogAssert.h"

void Animation::SetupCulling()
{
    ClearCullingRenderers();
    GameObject* gameObject = GetGameObjectPtr();
    Transform* root = gameObject ? FindComponentOfClass<Transform>(*gameObject) : nullptr;
    if (!m_AnimateOnlyIfVisible || !root)
        return;
    // Depth first from the own transform; a renderer that already culls another animation ends it all.
    std::vector<Transform*> pending{root};
    while (!pending.empty() && m_AnimateOnlyIfVisible)
    {
        Transform* transform = pending.back();
        pending.pop_back();
        if (Renderer* renderer = FindComponentOfClass<Renderer>(transform->GetGameObject()))
        {
            if (renderer->GetCullingAnimation())
            {
                m_AnimateOnlyIfVisible = false;
                break;
            }
            renderer->SetCullingAnimation(this);
            m_CullingRenderers.push_back(renderer);
        }
        for (int i = transform->GetChildrenCount() - 1; i >= 0; --i)
            if (Transform* child = transform->GetChild(i))
                pending.push_back(child);
    }
    if (m_AnimateOnlyIfVisible)
    {
        UpdateVisibility();
        return;
    }
    ClearCullingRenderers();
    ReportLogMessageString(Format("Multiple visibility culling animations in the same hierarchy, animation culling for "
                                  "animation component in %s will be turned off.",
                                  GetName()),
                           0, OXBEL_LOG_FILE, 1711, kLogModeLog, GetInstanceID());
    AddToManager();
}

void Animation::UpdateVisibility()
{
    SetVisible(std::any_of(m_CullingRenderers.begin(), m_CullingRenderers.end(),
                           [](const Renderer* renderer) { return renderer->IsVisible(); }));
}

// A component that comes back into view shows the pose of the current time in that frame.
void Animation::SetVisible(bool visible)
{
    m_Visible = visible;
    if (!IsPlayMode())
        return;
    bool wasListed = m_ManagerNode.IsInList();
    AddToManager();
    if (!wasListed && m_ManagerNode.IsInList())
        if (TimeManager* time = GetTimeManagerPtr())
            UpdateAnimation(time->GetCurTime());
}

void Animation::RemoveCullingRenderer(Renderer* renderer)
{
    auto found = std::find(m_CullingRenderers.begin(), m_CullingRenderers.end(), renderer);
    if (found == m_CullingRenderers.end())
        return;
    *found = m_CullingRenderers.back();
    m_CullingRenderers.pop_back();
}

void Animation::ClearCullingRenderers()
{
    for (Renderer* renderer : m_CullingRenderers)
        renderer->SetCullingAnimation(nullptr);
    m_CullingRenderers.clear();
}
