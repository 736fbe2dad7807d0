#pragma once
#include "Runtime/Math/Rectf.h"

class Matrix4x4f;
struct Vector3f;

// Viewport and projection helpers shared by cameras, the GUI and image code. "Oriented" rectangles are in the
// screen's current orientation; the device wants them in the GL surface's, which GfxViewportFromScreenRect gives.

// x and y rounded half up, width and height truncated after adding 0.5; out: x, y, width, height.
void RoundToPixelRect(const Rectf& rect, int* out);
// With no render texture active and a landscape orientation (3 or 4), x with y and width with height swapped.
void GfxViewportFromScreenRect(int* rect);
// Rounds and sets the device viewport (through GfxViewportFromScreenRect).
void SetGLViewport(const Rectf& rect);
// Whether a render texture (not the screen) is the device's target.
bool IsRenderTextureActive();
// An orthographic projection over (x .. x + width, y .. y + height), near -1, far 100.
Matrix4x4f CalcOrthoMatrixForRect(const Rectf& rect);
// Loads CalcOrthoMatrixForRect of the rect and an identity view into the device (pixel coordinates for the GUI).
void SetOrthoPixelMatrix(const Rectf& rect);
// The point through the projective matrix, divided by w; false when |w| is 1e-7 or less.
bool TransformPointProjective(const Matrix4x4f& matrix, const Vector3f& point, Vector3f& out);
