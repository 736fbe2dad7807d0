// Conversions of a camera between screen, viewport and world space.
#include <cmath>

#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/CameraUtil.h"

// Maps a screen point (x and y in pixels, z a depth along the camera's view direction) to world
// space. It returns false with a zero vector when the viewport rounds to zero width or height,
// when the clip-to-world transform degenerates, or when the sampled point lies on the camera's
// plane.
bool Camera::UnProject(const Vector3f& point, Vector3f& out) const
{
    out = Vector3f(0, 0, 0);
    int v[4];
    RoundToPixelRect(GetScreenViewportRect(), v);
    if (v[2] == 0 || v[3] == 0)
        return false;
    const Matrix4x4f cameraToWorld = GetCameraToWorldMatrix();
    const Matrix4x4f clipToWorld = GetClipToWorldMatrix();
    // Pixels become normalized device coordinates. For example, with a viewport at x 0 and width
    // 800, a point at x 400 gives 400 * 2 / 800 - 1 = 0, the centre. The z of 0.95 just picks some
    // point on the pixel's ray inside the clip volume.
    const Vector3f ndc((point.x - v[0]) * 2.0F / v[2] - 1.0F, (point.y - v[1]) * 2.0F / v[3] - 1.0F, 0.95F);
    Vector3f world;
    if (!TransformPointProjective(clipToWorld, ndc, world))
        return false;
    const Vector3f cameraPosition = cameraToWorld.GetPosition();
    const Vector3f cameraZ = cameraToWorld.GetAxisZ();
    // The camera looks down its -Z axis, so the negated dot product is the sampled point's depth
    // in front of the camera.
    const float depth = -Dot(cameraZ, world - cameraPosition);
    if (std::fabs(depth) < 0.000001F)
        return false;
    // Any bottom row other than (0, 0, 0, 1) means w varies with position, which is treated as a
    // perspective projection.
    const bool isPerspective = clipToWorld.Get(3, 0) != 0.0F || clipToWorld.Get(3, 1) != 0.0F ||
                               clipToWorld.Get(3, 2) != 0.0F || clipToWorld.Get(3, 3) != 1.0F;
    // For perspective, the ray from the camera is scaled so its depth becomes point.z: a sample at
    // depth 10 with point.z 5 lands halfway. For orthographic, the sample slides along the Z axis
    // by depth - point.z instead.
    out = isPerspective ? cameraPosition + (world - cameraPosition) * (point.z / depth)
                        : world + cameraZ * (depth - point.z);
    return true;
}

// Returns pixel x and y plus the depth in front of the camera (positive ahead), or a zero vector
// when w degenerates.
Vector3f Camera::Project(const Vector3f& worldPoint) const
{
    int v[4];
    RoundToPixelRect(GetScreenViewportRect(), v);
    Vector3f clip;
    if (!TransformPointProjective(GetWorldToClipMatrix(), worldPoint, clip))
        return Vector3f(0, 0, 0);
    const Matrix4x4f cameraToWorld = GetCameraToWorldMatrix();
    // Inverse of the mapping in UnProject. Clip x 0 with a viewport at 0 and width 800 gives 0 + 1
    // * 800 * 0.5 = 400.
    return Vector3f(v[0] + (clip.x + 1.0F) * v[2] * 0.5F, v[1] + (clip.y + 1.0F) * v[3] * 0.5F,
                    -Dot(cameraToWorld.GetAxisZ(), worldPoint - cameraToWorld.GetPosition()));
}

Ray Camera::ScreenPointToRay(const Vector3f& screenPoint) const
{
    Vector3f nearPoint, farPoint;
    // Two points one unit of depth apart, starting at the near clip distance, give the ray's
    // origin and direction. If either fails, the ray starts at the camera position and points
    // along world +Z.
    const bool isNear = UnProject(Vector3f(screenPoint.x, screenPoint.y, m_NearClip), nearPoint);
    const bool isFar = UnProject(Vector3f(screenPoint.x, screenPoint.y, m_NearClip + 1.0F), farPoint);
    if (isNear && isFar)
        return Ray(nearPoint, Normalize(farPoint - nearPoint));
    return Ray(GetPosition(), Vector3f(0, 0, 1));
}

Vector3f Camera::ScreenToWorldPoint(const Vector3f& screenPoint) const
{
    Vector3f world;
    // The result is ignored: on failure UnProject has already set world to zero, so a zero vector
    // is returned.
    UnProject(screenPoint, world);
    return world;
}

Vector3f Camera::WorldToScreenPoint(const Vector3f& worldPoint) const
{
    return Project(worldPoint);
}

Vector3f Camera::ScreenToViewportPoint(const Vector3f& screenPoint) const
{
    const Rectf rect = GetScreenViewportRect();
    // Normalized against the unrounded viewport, with z passed through unchanged; a zero-sized
    // viewport divides by zero.
    return Vector3f((screenPoint.x - rect.x) / rect.width, (screenPoint.y - rect.y) / rect.height, screenPoint.z);
}

Vector3f Camera::WorldToViewportPoint(const Vector3f& worldPoint) const
{
    return ScreenToViewportPoint(WorldToScreenPoint(worldPoint));
}

float Camera::CalculateFarPlaneWorldSpaceLength() const
{
    const Rectf rect = GetScreenViewportRect();
    // The world-space width of the view at the far clip distance, measured along the viewport's
    // bottom edge.
    const Vector3f left = ScreenToWorldPoint(Vector3f(rect.x, rect.y, m_FarClip));
    const Vector3f right = ScreenToWorldPoint(Vector3f(rect.x + rect.width, rect.y, m_FarClip));
    return Magnitude(right - left);
}
