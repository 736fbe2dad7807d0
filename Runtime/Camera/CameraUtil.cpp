/*
 * Helpers that round rectangles to whole pixels, set the device viewport, swapping axes for
 * orientations 3 and 4 when drawing to the screen, load a pixel-space orthographic projection, and
 * transform points through a projective matrix with the divide by w. Camera projection code uses
 * the pixel rounding and the projective transform.
 */
#include "Runtime/Camera/CameraUtil.h"

#include <cmath>
#include <utility>

#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Math/Matrix4x4f.h"
#include "Runtime/Misc/ScreenManager.h"

void RoundToPixelRect(const Rectf& rect, int* out)
{
    // floor(x + 0.5) rounds half up for negative values too, so -1.5 becomes -1. Width and height
    // are cast, which truncates toward zero, so a width of 0.4 becomes 0.
    out[0] = static_cast<int>(std::floor(rect.x + 0.5F));
    out[1] = static_cast<int>(std::floor(rect.y + 0.5F));
    out[2] = static_cast<int>(rect.width + 0.5F);
    out[3] = static_cast<int>(rect.height + 0.5F);
}

bool IsRenderTextureActive()
{
    return IsGfxDevice() &&
           (GetGfxDevice().GetActiveRenderColorSurface() || GetGfxDevice().GetActiveRenderDepthSurface());
}

void GfxViewportFromScreenRect(int* rect)
{
    const int orientation = GetScreenManager().GetScreenOrientation();
    // The swap happens only when the screen is the target, since render textures keep their own
    // orientation.
    if (!IsRenderTextureActive() && (orientation == 3 || orientation == 4))
    {
        std::swap(rect[0], rect[1]);
        std::swap(rect[2], rect[3]);
    }
}

void SetGLViewport(const Rectf& rect)
{
    int viewport[4];
    RoundToPixelRect(rect, viewport);
    GfxViewportFromScreenRect(viewport);
    GetGfxDevice().SetViewport(viewport[0], viewport[1], viewport[2], viewport[3]);
}

Matrix4x4f CalcOrthoMatrixForRect(const Rectf& rect)
{
    Matrix4x4f matrix;
    // Depth range -1 to 100, so flat GUI geometry at z values inside it is not clipped.
    matrix.SetOrtho(rect.x, rect.x + rect.width, rect.y, rect.y + rect.height, -1.0F, 100.0F);
    return matrix;
}

void SetOrthoPixelMatrix(const Rectf& rect)
{
    GfxDevice& device = GetGfxDevice();
    device.SetProjectionMatrix(CalcOrthoMatrixForRect(rect));
    device.SetViewMatrix(Matrix4x4f::identity);
}

bool TransformPointProjective(const Matrix4x4f& m, const Vector3f& p, Vector3f& out)
{
    const float x = m.Get(0, 0) * p.x + m.Get(0, 1) * p.y + m.Get(0, 2) * p.z + m.Get(0, 3);
    const float y = m.Get(1, 0) * p.x + m.Get(1, 1) * p.y + m.Get(1, 2) * p.z + m.Get(1, 3);
    const float z = m.Get(2, 0) * p.x + m.Get(2, 1) * p.y + m.Get(2, 2) * p.z + m.Get(2, 3);
    const float w = m.Get(3, 0) * p.x + m.Get(3, 1) * p.y + m.Get(3, 2) * p.z + m.Get(3, 3);
    // A w this close to zero would blow up the divide. The output is zeroed and false is returned,
    // which UnProject and Project check.
    if (std::fabs(w) <= 1e-7F)
    {
        out = Vector3f(0, 0, 0);
        return false;
    }
    out = Vector3f(x / w, y / w, z / w);
    return true;
}
