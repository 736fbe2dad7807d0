#pragma once
#include <list>
#include <map>

#include "Runtime/BaseClasses/GlobalGameManager.h"
#include "Runtime/Math/Rectf.h"
#include "Runtime/Misc/ScreenManager.h"

class Camera;

// Something drawn by the render loop between render queues (the halo manager), registered under a queue key.
class Renderable
{
public:
    virtual ~Renderable() = default;
    virtual void RenderRenderable(int queue) = 0;
};

// Keeps every enabled camera on an active game object in one of two lists by ascending depth (screen cameras,
// and cameras with a target texture) and renders them once a frame: the off-screen list, then the screen list.
// Cameras added or removed while a list is walked (by scripts called during the pass) change the lists only when
// the pass ends. Holds the window rectangle, the pixel viewport and camera being rendered, and the renderables
// drawn between queues. Slot 6 of the manager table; stores nothing of its own; main thread only.
class RenderManager : public GlobalGameManager, public ScreenRectListener
{
    OXBEL_DECLARE_CLASS(RenderManager, GlobalGameManager)
    RenderManager(BaseAllocator* allocator, ObjectCreationMode mode);
    ~RenderManager() override;

    static RenderManager& Get();

    // Camera membership; a camera's list and position are decided here and nowhere else.
    void AddCamera(Camera* camera);
    void RemoveCamera(Camera* camera);
    void RenderOffscreenCameras();
    void RenderCameras();

    // The window in pixels; screen cameras update their aspect when it changes.
    void SetWindowRect(const Rectf& rect) override;
    void SetScreenRect(const Rectf&) override {}
    // The window rect at x = y = 0.
    Rectf GetWindowRect() const { return Rectf(0, 0, m_WindowRect.width, m_WindowRect.height); }
    const Rectf& GetFullWindowRect() const { return m_WindowRect; }

    // The pixel viewport (x, y, width, height) of the camera being set up.
    const int* GetCurrentViewPort() const { return m_CurrentViewPort; }
    void SetCurrentViewPort(const int* viewport);
    // The camera being culled or rendered; after a pass the last camera of it.
    Camera* GetCurrentCamera() const { return m_CurrentCamera; }
    void SetCurrentCamera(Camera* camera) { m_CurrentCamera = camera; }

    // Renderables by queue; equal keys keep the order in which they were added.
    void AddCameraRenderable(Renderable* renderable, int queue);
    void RemoveCameraRenderable(Renderable* renderable);
    const std::multimap<int, Renderable*>& GetCameraRenderables() const { return m_CameraRenderables; }

    // Calls "OnRenderObject" of every script that has it; scripts that join or leave during the calls are neither
    // skipped nor called twice.
    void InvokeOnRenderObjectCallbacks();

    // The instance IDs of the two lists in render order, for tests and tools.
    const std::list<int>& GetScreenCameraIDs() const { return m_Cameras; }
    const std::list<int>& GetOffscreenCameraIDs() const { return m_OffScreenCameras; }

private:
    void RenderCameraList(const std::list<int>& cameras);
    void ApplyPendingCameraChanges();
    void Erase(std::list<int>& list, int instanceID);
    void InsertByDepth(std::list<int>& list, Camera& camera);

    Camera* m_CurrentCamera = nullptr;
    std::list<int> m_Cameras;
    std::list<int> m_OffScreenCameras;
    std::list<int> m_CamerasToAdd;
    std::list<int> m_CamerasToRemove;
    bool m_InsideRenderOrCull = false;
    Rectf m_WindowRect;
    int m_CurrentViewPort[4] = {0, 0, 128, 128};
    std::multimap<int, Renderable*> m_CameraRenderables;
};
