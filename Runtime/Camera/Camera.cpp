/*
 * Implements the camera: serialization and load-time clean-up of its settings, the cached
 * projection and the matrices built on it, pixel viewports, and the per-frame cull and render.
 * Each setter that affects the projection marks it dirty, and GetProjectionMatrix rebuilds it on
 * next use. Cull fills m_VisibleRenderers, and Render later hands that list to the render loop or
 * the replacement loop. Render runs SetupRender (target, viewport, matrices, shader globals), the
 * layers' pre steps, DoRender (messages, clear, loop), the layers' render steps and then the image
 * filters; Cull and Render both sit inside BeginRenderNesting and EndRenderNesting.
 */
#include "Runtime/Camera/Camera.h"

#include <algorithm>
#include <cmath>

#include "External/shaderkit/Library/BuiltinShaderParams.h"
#include "External/shaderkit/Library/PropertySheet.h"
#include "External/shaderkit/Library/ShaderKeyword.h"
#include "External/shaderkit/Library/ShaderKitState.h"
#include "External/shaderkit/Library/ShaderPropertyName.h"
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/BaseClasses/ManagerContext.h"
#include "Runtime/BaseClasses/MessageData.h"
#include "Runtime/BaseClasses/MessageIdentifiers.h"
#include "Runtime/Camera/CameraUtil.h"
#include "Runtime/Camera/RenderLayers/RenderLayer.h"
#include "Runtime/Camera/RenderLoops/RenderLoop.h"
#include "Runtime/Camera/RenderLoops/ReplacementRenderLoop.h"
#include "Runtime/Camera/RenderManager.h"
#include "Runtime/Camera/Skybox.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Graphics/RenderTexture.h"
#include "Runtime/Graphics/Transform.h"
#include "Runtime/Input/TimeManager.h"
#include "Runtime/Misc/PlayerSettings.h"
#include "Runtime/Misc/ScreenManager.h"
#include "Runtime/Serialize/SerializeUtility.h"

OXBEL_IMPLEMENT_CLASS(Camera)

namespace
{
const int kOrientedMetaFlags = 0x800;

// Null when the camera has no game object or that object has no Transform; callers then fall back
// to the origin or the identity.
Transform* TransformOf(const Camera& camera)
{
    GameObject* gameObject = camera.GetGameObjectPtr();
    return gameObject ? FindComponentOfClass<Transform>(*gameObject) : nullptr;
}

void SendToGameObject(Camera& camera, const MessageIdentifier& message)
{
    MessageData data;
    camera.SendMessageToGameObject(message, data);
}

// Falls back to a 128 by 128 rectangle when there is no render manager.
Rectf WindowRect()
{
    RenderManager* manager = GetRenderManagerPtr();
    return manager ? manager->GetWindowRect() : Rectf(0, 0, 128, 128);
}
} // namespace

// The culling mask starts with all 32 bits set; Reset then fills the serialized settings.
Camera::Camera(BaseAllocator* allocator, ObjectCreationMode mode)
    : Behaviour(allocator, mode), m_RenderLoop(std::make_unique<RenderLoop>(*this))
{
    m_CullingMask.m_Bits = 0xFFFFFFFFu;
    m_VisibleRenderers.reserve(200);
    Reset();
}

// Leaves the render manager's lists and flushes the culler, if one was ever created.
Camera::~Camera()
{
    if (RenderManager* manager = GetRenderManagerPtr())
        manager->RemoveCamera(this);
    if (m_Culler)
        m_Culler->Flush();
}

void Camera::Reset()
{
    Super::Reset();
    m_ClearFlags = kClearSkybox;
    m_BackGroundColor = ColorRGBAf(49 / 255.0F, 77 / 255.0F, 121 / 255.0F, 5 / 255.0F);
    m_NormalizedViewPortRect = Rectf(0, 0, 1, 1);
    m_NearClip = 0.3F;
    m_FarClip = 1000.0F;
    m_FieldOfView = 60.0F;
    m_Orthographic = false;
    m_OrthographicSize = 100.0F;
    m_Depth = 0.0F;
    // -1 defers to the player settings' path (see GetRenderingPath).
    m_RenderingPath = -1;
    // Near, far, field of view and orthographic settings changed, so the cached projection must be
    // rebuilt.
    MarkProjectionDirty();
}

template <class TransferFunction> void Camera::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.SetVersion(2);
    transfer.Transfer(m_ClearFlags, "m_ClearFlags", kOrientedMetaFlags);
    transfer.Transfer(m_BackGroundColor, "m_BackGroundColor", kOrientedMetaFlags);
    transfer.Transfer(m_NormalizedViewPortRect, "m_NormalizedViewPortRect");
    transfer.Transfer(m_NearClip, "near clip plane");
    transfer.Transfer(m_FarClip, "far clip plane");
    transfer.Transfer(m_FieldOfView, "field of view", kOrientedMetaFlags);
    transfer.Transfer(m_Orthographic, "orthographic");
    transfer.Align();
    transfer.Transfer(m_OrthographicSize, "orthographic size");
    transfer.Transfer(m_Depth, "m_Depth");
    transfer.Transfer(m_CullingMask, "m_CullingMask");
    transfer.Transfer(m_RenderingPath, "m_RenderingPath");
    transfer.Transfer(m_TargetTexture, "m_TargetTexture");
}

IMPLEMENT_OBJECT_SERIALIZE(Camera)

int UpgradeClearFlags(int flags)
{
    // Examples: 1 to 4 pass through; 256 gives 3 (depth only); 0x4000 or 0x4100 give 2 (solid
    // colour); 0 gives 4 (nothing); any other value, such as 7, gives 1 (skybox).
    if (flags >= Camera::kClearSkybox && flags <= Camera::kClearNothing)
        return flags;
    if (flags == 256)
        return Camera::kClearDepthOnly;
    if (flags == 0x4000 || flags == 0x4100)
        return Camera::kClearSolidColor;
    return flags == 0 ? Camera::kClearNothing : Camera::kClearSkybox;
}

void Camera::CheckConsistency()
{
    Super::CheckConsistency();
    // Any negative path becomes -1 and larger ones are capped, e.g. -5 gives -1 and 3 gives 2.
    m_RenderingPath = m_RenderingPath < 0 ? -1 : std::min(m_RenderingPath, 2);
    // Only perspective cameras get the near floor; the far plane is pushed past near in both
    // modes, e.g. near 0.3 and far 0.2 give far 0.31.
    if (!m_Orthographic && m_NearClip < 0.01F)
        m_NearClip = 0.01F;
    if (m_FarClip < m_NearClip + 0.01F)
        m_FarClip = m_NearClip + 0.01F;
}

void Camera::DidLoad(int mode)
{
    Super::DidLoad(mode);
    // A camera changed in place (not read from a file) may have a new depth: it is sorted again.
    if (!(mode & kDidLoadThreadedAndIntegrated) && IsAddedToManager())
        if (RenderManager* manager = GetRenderManagerPtr())
        {
            manager->RemoveCamera(this);
            manager->AddCamera(this);
        }
    // The aspect and projection follow the loaded viewport and planes; clear flags are upgraded on
    // every load, which leaves values already in 1 to 4 unchanged.
    MarkProjectionDirty();
    WindowSizeHasChanged();
    m_ClearFlags = static_cast<unsigned>(UpgradeClearFlags(static_cast<int>(m_ClearFlags)));
}

void Camera::AddToManager()
{
    if (RenderManager* manager = GetRenderManagerPtr())
        manager->AddCamera(this);
    WindowSizeHasChanged();
    // Starting from the current position keeps the first Render from measuring velocity against a
    // stale position.
    m_LastPosition = GetPosition();
    m_Velocity = Vector3f(0, 0, 0);
}

void Camera::RemoveFromManager()
{
    // The culler is flushed before the camera leaves the manager's lists.
    if (m_Culler)
        m_Culler->Flush();
    if (RenderManager* manager = GetRenderManagerPtr())
        manager->RemoveCamera(this);
}

void Camera::AddRenderLayer(CameraRenderable& layer)
{
    // Layers are held as raw pointers and not owned; adding one twice stores it twice, and
    // RemoveRenderLayer erases only the first match.
    m_RenderLayers.push_back(&layer);
}

void Camera::RemoveRenderLayer(CameraRenderable& layer)
{
    auto found = std::find(m_RenderLayers.begin(), m_RenderLayers.end(), &layer);
    if (found != m_RenderLayers.end())
        m_RenderLayers.erase(found);
}

void Camera::WindowSizeHasChanged()
{
    const Rectf viewport = GetScreenViewportRect();
    // A zero-height viewport keeps the previous aspect; e.g. 800 by 600 pixels gives 1.333.
    if (viewport.height > 0.0F)
        m_Aspect = viewport.width / viewport.height;
    MarkProjectionDirty();
}

bool Camera::HasTargetTexture() const
{
    return m_TargetTexture.Get() != nullptr;
}

// The render manager files the camera by its target when it is added: a change moves it at its next adding.
void Camera::SetTargetTexture(RenderTexture* texture)
{
    m_TargetTexture = texture;
}

void Camera::SetNormalizedViewportRect(const Rectf& rect)
{
    m_NormalizedViewPortRect = rect;
    WindowSizeHasChanged();
}

void Camera::SetNear(float nearPlane)
{
    m_NearClip = nearPlane;
    MarkProjectionDirty();
}

void Camera::SetFar(float farPlane)
{
    m_FarClip = farPlane;
    MarkProjectionDirty();
}

void Camera::SetFov(float degrees)
{
    m_FieldOfView = degrees;
    MarkProjectionDirty();
}

void Camera::SetOrthographic(bool orthographic)
{
    m_Orthographic = orthographic;
    MarkProjectionDirty();
}

void Camera::SetOrthographicSize(float size)
{
    m_OrthographicSize = size;
    MarkProjectionDirty();
}

Vector3f Camera::GetPosition() const
{
    const Transform* transform = TransformOf(*this);
    return transform ? transform->GetPosition() : Vector3f(0, 0, 0);
}

Matrix4x4f Camera::GetWorldToCameraMatrix() const
{
    // Camera space negates z, so the transform's forward axis maps to negative z; without a
    // transform only the flip remains.
    Matrix4x4f flip;
    flip.SetScale(Vector3f(1, 1, -1));
    const Transform* transform = TransformOf(*this);
    return transform ? flip * transform->GetWorldToLocalMatrixNoScale() : flip;
}

Matrix4x4f Camera::GetCameraToWorldMatrix() const
{
    Matrix4x4f matrix = GetWorldToCameraMatrix();
    matrix.Invert();
    return matrix;
}

// Always perspective, whatever m_Orthographic says, with the current aspect and far plane.
Matrix4x4f Camera::CalculateProjectionMatrix(float nearPlane) const
{
    Matrix4x4f matrix;
    matrix.SetPerspective(m_FieldOfView, m_Aspect, nearPlane, m_FarClip);
    return matrix;
}

const Matrix4x4f& Camera::GetProjectionMatrix() const
{
    // Rebuilt only when dirty; the mutable cache lets this const getter refresh it.
    if (m_IsProjectionDirty)
    {
        // The orthographic half-height is the size and the half-width is the size times the
        // aspect, e.g. size 5 and aspect 2 span x -10..10 and y -5..5.
        if (m_Orthographic)
            m_ProjectionMatrix.SetOrtho(-m_OrthographicSize * m_Aspect, m_OrthographicSize * m_Aspect,
                                        -m_OrthographicSize, m_OrthographicSize, m_NearClip, m_FarClip);
        else
            m_ProjectionMatrix = CalculateProjectionMatrix(m_NearClip);
        m_IsProjectionDirty = false;
    }
    return m_ProjectionMatrix;
}

Matrix4x4f Camera::GetWorldToClipMatrix() const
{
    return GetProjectionMatrix() * GetWorldToCameraMatrix();
}

Matrix4x4f Camera::GetClipToWorldMatrix() const
{
    Matrix4x4f matrix = GetWorldToClipMatrix();
    matrix.Invert();
    return matrix;
}

Rectf Camera::GetScreenViewportRect() const
{
    // The target is the window, or the render texture's data size when one is set.
    Rectf target = WindowRect();
    if (RenderTexture* texture = m_TargetTexture.Get())
        target = Rectf(0, 0, static_cast<float>(texture->GetDataWidth()), static_cast<float>(texture->GetDataHeight()));
    const float W = target.width, H = target.height;
    const Rectf& v = m_NormalizedViewPortRect;
    const float x = v.x * W, y = v.y * H, w = v.width * W, h = v.height * H;
    // Example: a target of 800 by 600 and a normalised rect (-0.25, 0, 0.5, 1) give x -200 and w
    // 400, clamped to x 0, width 200, height 600.
    const float clampedX = std::max(x, 0.0F), clampedY = std::max(y, 0.0F);
    return Rectf(clampedX, clampedY, std::max(std::min(x + w, W) - clampedX, 0.0F),
                 std::max(std::min(y + h, H) - clampedY, 0.0F));
}

Rectf Camera::GetOrientedScreenViewportRect() const
{
    Rectf rect = GetScreenViewportRect();
    // Render texture targets are not reoriented.
    if (IsRenderTextureActive())
        return rect;
    const Rectf window = WindowRect();
    // Orientations 2 and 3 mirror x, and 2 and 4 mirror y, within the window; e.g. window width
    // 800 with x 0 and width 200 gives x 600.
    const int orientation = GetScreenManager().GetScreenOrientation();
    if (orientation == 2 || orientation == 3)
        rect.x = window.width - (rect.x + rect.width);
    if (orientation == 2 || orientation == 4)
        rect.y = window.height - (rect.y + rect.height);
    return rect;
}

Rectf Camera::GetRenderRectangle() const
{
    RenderTexture* current = m_CurrentTargetTexture.Get();
    // During a render into a texture other than the stored target (such as an image filter
    // source), the whole texture is the rectangle.
    if (current && m_CurrentTargetTexture != m_TargetTexture)
        return Rectf(0, 0, static_cast<float>(current->GetDataWidth()), static_cast<float>(current->GetDataHeight()));
    return GetOrientedScreenViewportRect();
}

bool Camera::IsValidToRender() const
{
    // Rejects a degenerate rectangle, one wholly outside 0..1, or a far plane not beyond near;
    // then the projection needs a non-zero size or, in perspective, a positive near plane and a
    // non-zero field of view.
    const Rectf& v = m_NormalizedViewPortRect;
    if (v.width <= 0.00001F || v.height <= 0.00001F || v.x > 1.0F || v.x + v.width < 0.0F || v.y > 1.0F ||
        v.y + v.height < 0.0F || m_FarClip <= m_NearClip)
        return false;
    if (m_Orthographic)
        return std::fabs(m_OrthographicSize) >= 0.000001F;
    return m_NearClip > 0.0F && std::fabs(m_FieldOfView) >= 0.000001F;
}

int Camera::GetRenderingPath() const
{
    int path = m_RenderingPath;
    if (path == -1)
        if (PlayerSettings* settings = GetPlayerSettingsPtr())
            path = settings->GetRenderingPath();
    // Paths 1 and 2 become 0; -1 stays -1 when there are no player settings, and 0 or other values
    // pass through.
    return path == 1 || path == 2 ? 0 : path;
}

void Camera::Cull()
{
    // Cleared first so a camera that cannot render leaves no stale records for Render.
    m_VisibleRenderers.clear();
    if (!IsValidToRender())
        return;
    BeginRenderNesting();
    // OnPreCull is sent even when IsActive or GetEnabled is false; only the cull itself needs
    // both.
    SendToGameObject(*this, kOnPreCull);
    if (IsActive() && GetEnabled())
    {
        // The culler is created on the first cull; the frame counter is 0 without a time manager.
        if (!m_Culler)
            m_Culler = std::make_unique<Culler>();
        // A layer with a distance of its own would pass that distance minus the far plane.
        TimeManager* time = GetTimeManagerPtr();
        m_Culler->Cull(GetPosition(), GetWorldToClipMatrix(), m_CullingMask.m_Bits, m_LayerCullDistances,
                       m_VisibleRenderers, time ? time->GetSceneFrameCounter() : 0);
    }
    EndRenderNesting();
}

void Camera::Render(int renderFlags, Shader* replacementShader, const std::string& replacementTag)
{
    if (!IsValidToRender() || !IsGfxDevice())
        return;
    BeginRenderNesting();
    const Vector3f position = GetPosition();
    // Velocity is the distance moved since the last render over the delta time, e.g. 0.5 in 0.02
    // gives 25; a delta under 0.00001 uses the raw distance.
    if (TimeManager* time = GetTimeManagerPtr())
    {
        const float deltaTime = time->GetDeltaTime();
        m_Velocity = (position - m_LastPosition) * (deltaTime > 0.00001F ? 1.0F / deltaTime : 1.0F);
    }
    m_LastPosition = position;
    if (RenderManager* manager = GetRenderManagerPtr())
        manager->SetCurrentCamera(this);
    // The keyword is created once and turned off on every render.
    static const int softParticles = ShaderKeyword::Create("SOFTPARTICLES_ON");
    ShaderKeyword::Disable(softParticles);
    // A replacement shader draws the scene alone: no image filters, render layers, messages or skybox.
    const bool replaced = replacementShader != nullptr;
    SetupRender(replaced ? renderFlags : renderFlags | kRenderFlagPrepareImageFilters);
    // Layers: the step before drawing from the last to the first, the step after in order.
    if (!replaced)
        for (auto layer = m_RenderLayers.rbegin(); layer != m_RenderLayers.rend(); ++layer)
            (*layer)->PreRenderStep();
    DoRender(replacementShader, replacementTag);
    // Layer render steps, render-object callbacks and image filters need the standalone flag or an
    // enabled camera.
    if (!replaced && ((renderFlags & kRenderFlagStandalone) || GetEnabled()))
    {
        for (size_t i = 0; i < m_RenderLayers.size(); ++i)
            m_RenderLayers[i]->RenderStep();
        if (RenderManager* manager = GetRenderManagerPtr())
            manager->InvokeOnRenderObjectCallbacks();
    }
    if (!replaced && ((renderFlags & kRenderFlagStandalone) || GetEnabled()))
    {
        GrabScreenForImageFilters();
        m_ImageFilters.DoRender(m_TargetTexture.Get(), false);
    }
    // After the render the current target returns to the stored one, so GetRenderRectangle outside
    // a render ignores the filter source.
    m_CurrentTargetTexture = m_TargetTexture;
    EndRenderNesting();
}

// Cameras that keep what is on the screen (clearing depth only or nothing) draw there, and their filters start
// from a copy of it.
bool Camera::GetRendersImageFiltersFromScreen() const
{
    return !HasTargetTexture() && (m_ClearFlags == kClearDepthOnly || m_ClearFlags == kClearNothing);
}

void Camera::GrabScreenForImageFilters()
{
    // Copies only for cameras that draw filters from the screen and have a filter source, using
    // the oriented viewport rounded to pixels.
    RenderTexture* source = m_ImageFilters.GetSourceTexture();
    if (!source || !GetRendersImageFiltersFromScreen())
        return;
    int rect[4];
    RoundToPixelRect(GetOrientedScreenViewportRect(), rect);
    source->CopyFromScreen(rect[0], rect[1], rect[2], rect[3]);
}

void Camera::SetupRender(int renderFlags)
{
    if (renderFlags & kRenderFlagPrepareImageFilters)
        m_ImageFilters.Prepare(false);
    // The current target is null (the screen) when filters start from the screen, else the filter
    // source or the stored target, in that order of preference.
    RenderTexture* filterSource = m_ImageFilters.GetSourceTexture();
    if (GetRendersImageFiltersFromScreen())
        m_CurrentTargetTexture = nullptr;
    else
        m_CurrentTargetTexture = filterSource ? filterSource : m_TargetTexture.Get();
    int viewport[4];
    RoundToPixelRect(GetOrientedScreenViewportRect(), viewport);
    if (RenderManager* manager = GetRenderManagerPtr())
        manager->SetCurrentViewPort(viewport);
    GfxDevice& device = GetGfxDevice();
    if (renderFlags & kRenderFlagSetRenderTarget)
    {
        RenderTexture* target = m_CurrentTargetTexture.Get();
        RenderTexture::SetActive(target, -1, 1);
        // When a texture became active, the viewport is re-rounded from the render rectangle,
        // which for a filter source is the whole texture.
        if (RenderTexture::GetActive())
            RoundToPixelRect(GetRenderRectangle(), viewport);
        GfxViewportFromScreenRect(viewport);
        device.SetViewport(viewport[0], viewport[1], viewport[2], viewport[3]);
    }
    // Projection, view and shader globals are set last, after the target and viewport.
    device.SetProjectionMatrix(GetProjectionMatrix());
    device.SetViewMatrix(GetWorldToCameraMatrix());
    SetCameraShaderProps();
}

void Camera::DoRender(Shader* replacementShader, const std::string& replacementTag)
{
    if (!replacementShader)
        SendToGameObject(*this, kOnPreRender);
    Clear(!replacementShader);
    if (replacementShader)
        ReplacementRenderLoop::Render(*this, m_VisibleRenderers, *replacementShader, replacementTag);
    else
        m_RenderLoop->Render(m_VisibleRenderers, GetRenderingPath(), false);
    // Normalisation and winding are reset after either loop.
    GetGfxDevice().SetNormalizeAndWinding(kNormalizationDisabled, false);
    if (!replacementShader)
        SendToGameObject(*this, kOnPostRender);
}

// The skybox covers the colour buffer: with one to draw only depth and stencil are cleared.
void Camera::Clear(bool withSkybox)
{
    if (m_ClearFlags == kClearNothing)
        return;
    // Example: kClearSkybox without a skybox material, or during a replacement render, clears
    // colour too, to the background colour.
    const bool depthOnly =
        m_ClearFlags == kClearDepthOnly || (m_ClearFlags == kClearSkybox && withSkybox && GetSkyboxMaterial());
    const int mask = depthOnly ? kGfxClearDepth | kGfxClearStencil : kGfxClearColor | kGfxClearDepth | kGfxClearStencil;
    int rect[4];
    RoundToPixelRect(GetRenderRectangle(), rect);
    GfxViewportFromScreenRect(rect);
    GfxDevice& device = GetGfxDevice();
    device.BeginStatsTimer();
    // The scissor limits the clear to the render rectangle and is switched off again afterwards.
    device.SetScissorRect(rect[0], rect[1], rect[2], rect[3]);
    device.EnableScissor(true);
    device.Clear(mask, m_BackGroundColor, 1.0F, 0);
    device.EnableScissor(false);
    device.EndStatsTimer();
}

void Camera::SetCameraShaderProps()
{
    BuiltinShaderParams& params = GetBuiltinShaderParams();
    auto setVector = [&params](const char* name, const Vector4f& value)
    {
        int index = -1;
        if (BuiltinShaderParams::FindVector(name, &index))
            params.vectors[index] = value;
    };
    auto setMatrix = [&params](const char* name, const Matrix4x4f& value)
    {
        int index = -1;
        if (BuiltinShaderParams::FindMatrix(name, &index))
            params.matrices[index] = value;
    };
    const Vector3f position = GetPosition();
    setVector("_WorldSpaceCameraPos", Vector4f(position.x, position.y, position.z, 0.0F));
    const Transform* transform = TransformOf(*this);
    // _WorldToCamera is the transform's unscaled world-to-local matrix without the z flip of
    // GetWorldToCameraMatrix; identity without a transform.
    const Matrix4x4f worldToLocal = transform ? transform->GetWorldToLocalMatrixNoScale() : Matrix4x4f::identity;
    const Matrix4x4f localToWorld = transform ? transform->GetLocalToWorldMatrixNoScale() : Matrix4x4f::identity;
    setMatrix("_WorldToCamera", worldToLocal);
    setMatrix("_CameraToWorld", localToWorld);
    // _Reflection is the camera's rotation alone (position zeroed) times a y flip.
    Matrix4x4f reflection = localToWorld;
    reflection.SetPosition(Vector3f(0, 0, 0));
    Matrix4x4f flipY;
    flipY.SetScale(Vector3f(1, -1, 1));
    ShaderKit::GetGlobalProperties().SetMatrix(ShaderPropertyName::Init("_Reflection"), reflection * flipY);

    // Time is 0 without a time manager; e.g. t = 10 gives _Time (0.5, 10, 20, 30).
    const float t = GetTimeManagerPtr() ? static_cast<float>(GetTimeManager().GetCurTime()) : 0.0F;
    const float pi = 3.14159265F;
    setVector("_Time", Vector4f(t / 20.0F, t, t * 2.0F, t * 3.0F));
    setVector("_SinTime", Vector4f(std::sin(t / 8.0F), std::sin(t / 4.0F), std::sin(t / 2.0F), std::sin(t)));
    setVector("_CosTime", Vector4f(std::cos(t / 8.0F), std::cos(t / 4.0F), std::cos(t / 2.0F), std::cos(t)));
    // _PiTime wraps multiples of t into 0..pi for positive t.
    setVector("_PiTime", Vector4f(std::fmod(t, pi), std::fmod(2 * t, pi), std::fmod(3 * t, pi), std::fmod(4 * t, pi)));
    setVector("_ProjectionParams", Vector4f(1.0F, m_NearClip, m_FarClip, 1.0F / m_FarClip));
    const Rectf viewport = GetScreenViewportRect();
    // Example: an 800-pixel-wide viewport gives z = 1.00125.
    setVector("_ScreenParams",
              Vector4f(viewport.width, viewport.height, 1.0F + 1.0F / viewport.width, 1.0F + 1.0F / viewport.height));
    // Example: near 0.3 and far 1000 give far/near 3333.33, so x = -3332.33 and y = 3333.33.
    const float farOverNear = m_FarClip / m_NearClip;
    setVector("_ZBufferParams",
              Vector4f(1.0F - farOverNear, farOverNear, (1.0F - farOverNear) / m_FarClip, farOverNear / m_FarClip));
}
