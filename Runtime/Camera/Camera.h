#pragma once
#include <memory>
#include <string>
#include <vector>

#include "Runtime/Camera/Culler.h"
#include "Runtime/Camera/ImageFilters.h"
#include "Runtime/GameCode/Behaviour.h"
#include "Runtime/Geometry/Ray.h"
#include "Runtime/Math/ColorRGBAf.h"
#include "Runtime/Math/Matrix4x4f.h"
#include "Runtime/Math/Rectf.h"
#include "Runtime/Serialize/PPtr.h"
#include "Runtime/Utilities/BitField.h"

class CameraRenderable;
class RenderLoop;
class RenderTexture;
class Shader;

// Renders the scene as seen from its game object's transform, into the screen or (once render textures exist) a
// render texture. While enabled on an active game object it sits in the render manager's lists, which cull and
// render it once a frame: "OnPreCull" and the cull of the scene's renderers, then between "OnPreRender" and
// "OnPostRender" the clear (with the skybox when its clear flags ask for one) and the vertex-lit render loop over
// what it saw; its render layers draw around that. Also converts between screen, viewport and world space. Owned
// by its game object; main thread.
class Camera : public Behaviour
{
    OXBEL_DECLARE_CLASS(Camera, Behaviour)
    DECLARE_OBJECT_SERIALIZE(Camera)
    Camera(BaseAllocator* allocator, ObjectCreationMode mode);
    ~Camera() override;

    enum ClearFlags
    {
        kClearSkybox = 1,
        kClearSolidColor = 2,
        kClearDepthOnly = 3,
        kClearNothing = 4,
    };
    enum RenderFlags
    {
        kRenderFlagStandalone = 1,      // render post steps even when the camera is disabled
        kRenderFlagSetRenderTarget = 2, // make the camera's target and viewport the device's
        kRenderFlagPrepareImageFilters = 4,
    };

    void DidLoad(int mode) override;
    // Rendering path at most 2; a perspective camera's near plane at least 0.01 and its far plane beyond near.
    void CheckConsistency() override;
    void Reset() override;
    void AddToManager() override;
    void RemoveFromManager() override;

    // The render manager's per-frame calls. Cull fills the list of visible renderers that Render draws.
    void Cull();
    // With a replacement shader the visible renderers are drawn by it (see ReplacementRenderLoop), without
    // messages, render layers, image filters or skybox.
    void Render(int renderFlags, Shader* replacementShader = nullptr, const std::string& replacementTag = {});
    // The aspect follows the pixel viewport.
    void WindowSizeHasChanged();

    // Matrices. The view looks down the transform's forward axis (camera space has z flipped).
    Matrix4x4f GetWorldToCameraMatrix() const;
    const Matrix4x4f& GetProjectionMatrix() const;
    Matrix4x4f GetWorldToClipMatrix() const;
    Matrix4x4f GetCameraToWorldMatrix() const;
    Matrix4x4f GetClipToWorldMatrix() const;
    Vector3f GetPosition() const;
    // The perspective projection with another near plane (the skybox's).
    Matrix4x4f CalculateProjectionMatrix(float nearPlane) const;

    // Viewports in pixels of the target: the normalised rectangle clamped to the target; oriented for the screen.
    Rectf GetScreenViewportRect() const;
    Rectf GetOrientedScreenViewportRect() const;
    Rectf GetRenderRectangle() const;
    bool IsValidToRender() const;

    // Conversions; x and y in pixels of the target, z a distance along the view.
    Ray ScreenPointToRay(const Vector3f& screenPoint) const;
    Vector3f ScreenToWorldPoint(const Vector3f& screenPoint) const;
    Vector3f WorldToScreenPoint(const Vector3f& worldPoint) const;
    Vector3f WorldToViewportPoint(const Vector3f& worldPoint) const;
    Vector3f ScreenToViewportPoint(const Vector3f& screenPoint) const;
    float CalculateFarPlaneWorldSpaceLength() const;

    // 0 (vertex lit) for every stored path; -1 takes the player settings' path.
    int GetRenderingPath() const;

    // Settings.
    float GetDepth() const { return m_Depth; }
    void SetDepth(float depth) { m_Depth = depth; }
    int GetClearFlags() const { return static_cast<int>(m_ClearFlags); }
    void SetClearFlags(int flags) { m_ClearFlags = static_cast<unsigned>(flags); }
    const ColorRGBAf& GetBackgroundColor() const { return m_BackGroundColor; }
    void SetBackgroundColor(const ColorRGBAf& color) { m_BackGroundColor = color; }
    const Rectf& GetNormalizedViewportRect() const { return m_NormalizedViewPortRect; }
    void SetNormalizedViewportRect(const Rectf& rect);
    float GetNear() const { return m_NearClip; }
    float GetFar() const { return m_FarClip; }
    void SetNear(float nearPlane);
    void SetFar(float farPlane);
    float GetFov() const { return m_FieldOfView; }
    void SetFov(float degrees);
    bool IsOrthographic() const { return m_Orthographic; }
    void SetOrthographic(bool orthographic);
    float GetOrthographicSize() const { return m_OrthographicSize; }
    void SetOrthographicSize(float size);
    float GetAspect() const { return m_Aspect; }
    uint32_t GetCullingMask() const { return m_CullingMask.m_Bits; }
    void SetCullingMask(uint32_t mask) { m_CullingMask.m_Bits = mask; }
    // Whether the target texture reference resolves (the camera then renders off screen).
    bool HasTargetTexture() const;
    void SetTargetTexture(RenderTexture* texture);
    // Script image effects ("OnRenderImage"), run on what the camera drew.
    void AddImageFilter(const ImageFilter& filter) { m_ImageFilters.AddImageFilter(filter); }
    void RemoveImageFilter(const ImageFilter& filter) { m_ImageFilters.RemoveImageFilter(filter); }
    const ImageFilters& GetImageFilters() const { return m_ImageFilters; }
    const Vector3f& GetVelocity() const { return m_Velocity; }
    const VisibleRecordList& GetVisibleRenderers() const { return m_VisibleRenderers; }

    // Render layers of the game object, drawn around the scene in the order added.
    void AddRenderLayer(CameraRenderable& layer);
    void RemoveRenderLayer(CameraRenderable& layer);

private:
    void SetupRender(int renderFlags);
    bool GetRendersImageFiltersFromScreen() const;
    void GrabScreenForImageFilters();
    void DoRender(Shader* replacementShader, const std::string& replacementTag);
    void Clear(bool withSkybox);
    void SetCameraShaderProps();
    void MarkProjectionDirty() { m_IsProjectionDirty = true; }
    bool UnProject(const Vector3f& screenPoint, Vector3f& out) const;
    Vector3f Project(const Vector3f& worldPoint) const;

    unsigned m_ClearFlags;
    ColorRGBAf m_BackGroundColor;
    Rectf m_NormalizedViewPortRect;
    float m_NearClip;
    float m_FarClip;
    float m_FieldOfView;
    bool m_Orthographic;
    float m_OrthographicSize;
    float m_Depth;
    BitField m_CullingMask;
    int m_RenderingPath;
    PPtr<RenderTexture> m_TargetTexture;
    // The render texture drawn into during a render (none: the screen).
    PPtr<RenderTexture> m_CurrentTargetTexture;

    float m_Aspect = 1.0F;
    mutable Matrix4x4f m_ProjectionMatrix;
    mutable bool m_IsProjectionDirty = true;
    Vector3f m_Velocity{0, 0, 0};
    Vector3f m_LastPosition{0, 0, 0};
    std::unique_ptr<Culler> m_Culler;
    VisibleRecordList m_VisibleRenderers;
    std::unique_ptr<RenderLoop> m_RenderLoop;
    std::vector<CameraRenderable*> m_RenderLayers;
    ImageFilters m_ImageFilters;
    float m_LayerCullDistances[32] = {}; // 0 everywhere: every layer ends at the far plane
};

// A clear-flag value as old files stored it, brought to 1 to 4.
int UpgradeClearFlags(int flags);
