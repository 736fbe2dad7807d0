/*
 * Keeps camera instance IDs in two depth-ordered lists, one for screen cameras and one for cameras
 * with a target texture, and renders each list by culling and then drawing each enabled camera.
 * While a list is being walked, m_InsideRenderOrCull makes AddCamera and RemoveCamera record their
 * changes in pending lists, and ApplyPendingCameraChanges replays them after each pass. The
 * manager also tracks the window rect, the current viewport and camera, and the renderables
 * registered by queue, and it runs the OnRenderObject script callbacks.
 */
#include "Runtime/Camera/RenderManager.h"

#include <algorithm>
#include <cstring>

#include "Runtime/BaseClasses/ManagerContext.h"
#include "Runtime/Camera/Camera.h"
#include "Runtime/Graphics/RenderTexture.h"
#include "Runtime/Mono/MonoBehaviour.h"

OXBEL_IMPLEMENT_CLASS(RenderManager)

namespace
{
// Callers treat a null result as an ID that no longer names a live camera.
Camera* CameraOf(int instanceID)
{
    return DynamicCastByClassID<Camera>(InstanceIDToObject(instanceID));
}
} // namespace

// The manager registers itself for window rect changes as soon as it exists.
RenderManager::RenderManager(BaseAllocator* allocator, ObjectCreationMode mode)
    : GlobalGameManager(allocator, mode), m_WindowRect(0, 0, 128, 128)
{
    GetScreenManager().SetRectListener(this);
}

RenderManager::~RenderManager()
{
    // The destructor unhooks only if this manager is still the listener, so a listener installed
    // later is left alone.
    if (GetScreenManager().GetRectListener() == this)
        GetScreenManager().SetRectListener(nullptr);
}

RenderManager& RenderManager::Get()
{
    return GetRenderManager();
}

void RenderManager::Erase(std::list<int>& list, int instanceID)
{
    // std::list::remove drops every copy of the ID, so duplicate entries are removed as well.
    list.remove(instanceID);
}

// Before the first camera that lies strictly deeper: cameras of equal depth keep the order they were added in.
void RenderManager::InsertByDepth(std::list<int>& list, Camera& camera)
{
    for (auto it = list.begin(); it != list.end(); ++it)
    {
        Camera* other = CameraOf(*it);
        // A dead entry is never used as the insertion point. For example, with depths [0, 1, 1,
        // 3], a new camera of depth 1 lands between the second 1 and the 3.
        if (other && other->GetDepth() > camera.GetDepth())
        {
            list.insert(it, camera.GetInstanceID());
            return;
        }
    }
    list.push_back(camera.GetInstanceID());
}

void RenderManager::AddCamera(Camera* camera)
{
    // A null camera becomes ID 0.
    const int instanceID = camera ? camera->GetInstanceID() : 0;
    if (m_InsideRenderOrCull)
    {
        // The walked lists stay untouched. Duplicate add entries are harmless because the replayed
        // AddCamera first erases the ID from every list.
        Erase(m_CamerasToRemove, instanceID);
        m_CamerasToAdd.push_back(instanceID);
        return;
    }
    // The ID is erased from all four lists first, so adding a camera that is already present moves
    // it to its new list and depth instead of duplicating it.
    for (std::list<int>* list : {&m_CamerasToAdd, &m_CamerasToRemove, &m_Cameras, &m_OffScreenCameras})
        Erase(*list, instanceID);
    if (!camera)
        return;
    // The list is chosen by the target texture at the time of adding.
    InsertByDepth(camera->HasTargetTexture() ? m_OffScreenCameras : m_Cameras, *camera);
}

void RenderManager::RemoveCamera(Camera* camera)
{
    const int instanceID = camera ? camera->GetInstanceID() : 0;
    Erase(m_CamerasToAdd, instanceID);
    Erase(m_CamerasToRemove, instanceID);
    if (m_InsideRenderOrCull)
        m_CamerasToRemove.push_back(instanceID);
    else
    {
        Erase(m_Cameras, instanceID);
        Erase(m_OffScreenCameras, instanceID);
    }
    // If the removed camera was current, the front of the screen list (or null) becomes current.
    if (camera && camera == m_CurrentCamera)
        m_CurrentCamera = m_Cameras.empty() ? nullptr : CameraOf(m_Cameras.front());
}

// A camera disabled by its own "OnPreCull" is culled but not rendered.
void RenderManager::RenderCameraList(const std::list<int>& cameras)
{
    m_InsideRenderOrCull = true;
    for (int instanceID : cameras)
    {
        Camera* camera = CameraOf(instanceID);
        // This is set even for dead or disabled entries, so after the pass it holds the last
        // entry's camera, which may be null.
        m_CurrentCamera = camera;
        if (!camera || !camera->GetEnabled())
            continue;
        camera->Cull();
        // Enabled is checked again because Cull may disable the camera, as described above.
        if (camera->GetEnabled())
            camera->Render(Camera::kRenderFlagSetRenderTarget);
    }
    m_InsideRenderOrCull = false;
}

void RenderManager::RenderOffscreenCameras()
{
    int savedViewPort[4];
    // Rendering off-screen cameras changes the viewport, so it is restored for whatever draws
    // next.
    memcpy(savedViewPort, m_CurrentViewPort, sizeof(savedViewPort));
    RenderCameraList(m_OffScreenCameras);
    // What draws next (screen cameras, the GUI) expects the screen.
    if (!m_OffScreenCameras.empty())
        RenderTexture::SetActive(nullptr);
    SetCurrentViewPort(savedViewPort);
    // Changes queued during the pass take effect here, before the screen cameras run.
    ApplyPendingCameraChanges();
}

void RenderManager::RenderCameras()
{
    RenderCameraList(m_Cameras);
    ApplyPendingCameraChanges();
}

// The pending lists are walked as detached copies: AddCamera and RemoveCamera erase entries from both of them.
void RenderManager::ApplyPendingCameraChanges()
{
    // m_InsideRenderOrCull is already false at this point, so each replayed call edits the lists
    // directly.
    std::list<int> removals;
    removals.swap(m_CamerasToRemove);
    for (int instanceID : removals)
        RemoveCamera(CameraOf(instanceID));
    std::list<int> additions;
    additions.swap(m_CamerasToAdd);
    for (int instanceID : additions)
        AddCamera(CameraOf(instanceID));
}

void RenderManager::SetCurrentViewPort(const int* viewport)
{
    memcpy(m_CurrentViewPort, viewport, sizeof(m_CurrentViewPort));
}

void RenderManager::SetWindowRect(const Rectf& rect)
{
    m_WindowRect = rect;
    // Only screen cameras are told; cameras with a target texture are not.
    for (int instanceID : m_Cameras)
        if (Camera* camera = CameraOf(instanceID))
            camera->WindowSizeHasChanged();
}

void RenderManager::AddCameraRenderable(Renderable* renderable, int queue)
{
    m_CameraRenderables.insert(std::make_pair(queue, renderable));
}

void RenderManager::RemoveCameraRenderable(Renderable* renderable)
{
    // Every entry of the renderable is removed, under whatever queue key it was added.
    for (auto it = m_CameraRenderables.begin(); it != m_CameraRenderables.end();)
        it = it->second == renderable ? m_CameraRenderables.erase(it) : std::next(it);
}

void RenderManager::InvokeOnRenderObjectCallbacks()
{
    ListHead& scripts = MonoBehaviour::GetRenderObjectScripts();
    ListHead pending;
    // All scripts move to a private list. Each node goes back to the live list just before its
    // call, so a script that leaves during its own call unlinks from the live list, and scripts
    // that join go straight to the live list and are not called this round.
    ListNode::MoveListBefore(pending, scripts);
    while (!pending.IsEmptyList())
    {
        ListNode* node = pending.GetNext();
        ListNode::InsertBefore(scripts, *node);
        static_cast<MonoBehaviour*>(node->GetData())->RenderObject();
    }
    // Clears whatever is left in the private list after the loop.
    ListNode::ClearList(pending);
}
