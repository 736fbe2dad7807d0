/*
 * Keeps the list of enabled GUI elements by instance ID and draws them in one pass. The list is
 * filtered to live elements and sorted by transform z. Each element is then drawn under a pixel
 * projection with y down, after which the previous matrices are restored.
 */
#include "Runtime/Camera/RenderLayers/GUIElement.h"

#include <algorithm>
#include <vector>

#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Graphics/Transform.h"
#include "Runtime/Math/Matrix4x4f.h"
#include "Runtime/Math/Rectf.h"
#include "Runtime/Misc/ScreenManager.h"

OXBEL_IMPLEMENT_ABSTRACT_CLASS(GUIElement)

namespace
{
// Instance IDs of the listed elements: an element destroyed by a script between two frames is then skipped.
std::vector<int>& Elements()
{
    static std::vector<int> elements;
    return elements;
}
} // namespace

void GUIElement::AddToManager()
{
    Elements().push_back(GetInstanceID());
}

void GUIElement::RemoveFromManager()
{
    std::vector<int>& elements = Elements();
    // Erase-remove takes out every copy of this element's ID.
    elements.erase(std::remove(elements.begin(), elements.end(), GetInstanceID()), elements.end());
}

Vector3f GUIElement::GetScreenPlacement() const
{
    GameObject* gameObject = GetGameObjectPtr();
    Transform* transform = gameObject ? FindComponentOfClass<Transform>(*gameObject) : nullptr;
    // Without a game object or transform, the element sits at the origin: bottom left, z 0.
    return transform ? transform->GetPosition() : Vector3f(0, 0, 0);
}

int GUIElement::GetElementCount()
{
    return static_cast<int>(Elements().size());
}

void GUIElement::RenderGUIElements()
{
    std::vector<std::pair<float, int>> order;
    for (int instanceID : Elements())
        if (GUIElement* element = DynamicCastByClassID<GUIElement>(InstanceIDToObject(instanceID)))
            order.push_back({element->GetScreenPlacement().z, instanceID});
    if (order.empty())
        return;
    // Ascending z draws back to front. The stable sort keeps elements with equal z in list order,
    // so the one added later lands on top.
    std::stable_sort(order.begin(), order.end(),
                     [](const std::pair<float, int>& a, const std::pair<float, int>& b) { return a.first < b.first; });

    const float width = static_cast<float>(GetScreenManager().GetWidth());
    const float height = static_cast<float>(GetScreenManager().GetHeight());
    GfxDevice& device = GetGfxDevice();
    const Matrix4x4f savedWorld = device.GetWorldMatrix(), savedView = device.GetViewMatrix(),
                     savedProjection = device.GetProjectionMatrix();
    Matrix4x4f projection;
    // Left 0, right width, bottom height, top 0: one unit per pixel with y down, and depths from
    // -1 to 100.
    projection.SetOrtho(0, width, height, 0, -1, 100);
    device.SetProjectionMatrix(projection);
    device.SetViewMatrix(Matrix4x4f::identity);
    device.SetWorldMatrix(Matrix4x4f::identity);
    for (const auto& [depth, instanceID] : order)
        if (GUIElement* element = DynamicCastByClassID<GUIElement>(InstanceIDToObject(instanceID)))
            element->RenderGUIElement(width, height);
    device.SetProjectionMatrix(savedProjection);
    device.SetViewMatrix(savedView);
    device.SetWorldMatrix(savedWorld);
}

bool RectContains(const Rectf& rect, float x, float y)
{
    // Because the maximum edges are outside, two rects that share an edge never both contain a
    // point on it.
    return rect.x <= x && x < rect.x + rect.width && rect.y <= y && y < rect.y + rect.height;
}
