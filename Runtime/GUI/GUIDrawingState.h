#pragma once
#include "Runtime/Math/ColorRGBAf.h"
#include "Runtime/Math/Matrix4x4f.h"
#include "Runtime/Math/Rectf.h"

class Font;
class Material;

// The process-wide state of GUI drawing: the colours and enabled flag the managed GUI sets for its pass, the
// default GUI font, the current clip rectangle (in the innermost clip space) and the three GUI materials. Main
// thread only.
struct GUIDrawingState
{
    ColorRGBAf color{1, 1, 1, 1};
    ColorRGBAf backgroundColor{1, 1, 1, 1};
    ColorRGBAf contentColor{1, 1, 1, 1};
    bool enabled = true;
    int defaultFont = 0; // instance ID; 0 for the built-in font
    Rectf clipRect{0, 0, 0, 0};
};

GUIDrawingState& GetGUIDrawingState();

// Makes r the current clip rectangle: the clip texture matrix maps it onto the texture's inner 14 x 14 texels,
// so the GUI shaders cut their drawing to it. A rectangle without area clips everything (no division by zero).
void SetGUIClipRect(const Rectf& rect);
// The matrix SetGUIClipRect gives "_GUIClipTextureMatrix" for the rectangle.
Matrix4x4f CalculateGUIClipTextureMatrix(const Rectf& rect);
// Makes the 16 x 16 clip texture once and publishes it as the global "_GUIClipTexture", sampled at the drawn
// positions through "_GUIClipTextureMatrix".
void InitializeGUIClipTexture();
// Materials from the built-in GUI shaders, made on first use; null without the shader.
Material* GetGUIClipMaterial();
Material* GetGUITextMaterial();
Material* GetGUIBlitMaterial();
