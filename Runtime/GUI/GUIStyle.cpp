// Measures and draws a GUI style's box: it picks a style state, draws that state's background,
// then lays out text and image inside the padding by alignment and image position. Colours, the
// enabled flag and the current clip rectangle come from the shared GUIDrawingState. Any narrowing
// of the clip rectangle is undone before a method returns. Text is measured and drawn through
// TextMeshGenerator2 meshes, which GetGenerator chooses with the same wrap width and font settings
// for sizing, drawing and caret lookup. The caret, selection and composition underline are drawn
// as flat quads under the content, and the Calc methods give layout sizes including padding.
#define OXBEL_LOG_FILE "Runtime/GUI/GUIStyle"
#include "Runtime/GUI/GUIStyle.h"

#include <algorithm>
#include <cmath>

#include "External/shaderkit/Library/ShaderPropertyName.h"
#include "Runtime/BaseClasses/BaseObject.h"
#include "Runtime/Camera/RenderLayers/DrawGUITexture.h"
#include "Runtime/Filters/Misc/Font.h"
#include "Runtime/GUI/GUIDrawingState.h"
#include "Runtime/GUI/TextMeshGenerator2.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Graphics/DefaultTextures.h"
#include "Runtime/Graphics/Texture2D.h"
#include "Runtime/Math/ColorRGBA32.h"
#include "Runtime/Math/FloatConversion.h"
#include "Runtime/Math/Matrix4x4f.h"
#include "Runtime/Math/Vector3f.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Utilities/LogAssert.h"
#include "Runtime/Utilities/UTF16String.h"

namespace
{
// Tab width handed to every text generator this style asks for.
const float kTabSize = 16.0F;

ColorRGBAf Multiply(const ColorRGBAf& a, const ColorRGBAf& b)
{
    return ColorRGBAf(a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a);
}

// Requires a non-zero ID that still resolves to a texture; a state whose texture was destroyed
// counts as having no background.
bool HasBackground(const GUIStyleState& state)
{
    return state.m_Background != 0 && DynamicCastByClassID<Texture>(InstanceIDToObject(state.m_Background)) != nullptr;
}

Texture* BackgroundOf(const GUIStyleState& state)
{
    return state.m_Background ? DynamicCastByClassID<Texture>(InstanceIDToObject(state.m_Background)) : nullptr;
}

float Clamp01f(float value)
{
    return std::min(std::max(value, 0.0F), 1.0F);
}

// Image sizes are scaled by s and rounded to whole pixels.
void ScaleImage(float scale, float& width, float& height)
{
    // A scale of 0.5 on a 37-pixel side gives floor(0.5 + 18.5) = 19.
    width = std::floor(0.5F + scale * width);
    height = std::floor(0.5F + scale * height);
}

// A ratio whose divisor is 0 (an image without pixels) scales nothing.
float Ratio(float value, float divisor)
{
    return divisor != 0 ? value / divisor : 1.0F;
}

// The carets and selections are flat quads of the built-in white texture.
Texture* CaretTexture()
{
    return GetBuiltinDefaultTexture();
}
} // namespace

void DrawGUIImage(const Rectf& rect, Texture* texture, int left, int right, int top, int bottom,
                  const ColorRGBAf& color)
{
    // Channels are clamped to [0, 1] and rounded to bytes, so 0.5 becomes floor(127.5 + 0.5) =
    // 128. The whole texture is drawn with the given border widths through the clip material, so
    // the current clip rectangle applies.
    auto toByte = [](float channel) { return static_cast<uint8_t>(Clamp01f(channel) * 255.0F + 0.5F); };
    const ColorRGBA32 bytes(toByte(color.r), toByte(color.g), toByte(color.b), toByte(color.a));
    DrawGUITexture(rect, texture, Rectf(0, 0, 1, 1), left, right, top, bottom, bytes, GetGUIClipMaterial());
}

Font* GUIStyle::GetFont() const
{
    // Fallback order: the style's own font, then the drawing state's default font ID, then the
    // built-in font. If none is found, the error is logged and null is returned.
    if (Font* font = DynamicCastByClassID<Font>(InstanceIDToObject(m_Font)))
        return font;
    if (Font* font = DynamicCastByClassID<Font>(InstanceIDToObject(GetGUIDrawingState().defaultFont)))
        return font;
    if (Font* font = GetBuiltinDefaultFont())
        return font;
    ReportLogMessage("Couldn't load default font or font material!", 0, OXBEL_LOG_FILE, 256, kLogModeLog);
    return nullptr;
}

bool GUIStyle::HasOwnFont() const
{
    return DynamicCastByClassID<Font>(InstanceIDToObject(m_Font)) != nullptr;
}

Rectf GUIStyle::ApplyFixedSize(const Rectf& rect) const
{
    // A non-zero fixed width or height replaces that side; the position is kept.
    return Rectf(rect.x, rect.y, m_FixedWidth != 0 ? m_FixedWidth : rect.width,
                 m_FixedHeight != 0 ? m_FixedHeight : rect.height);
}

TextMeshGenerator2* GUIStyle::GetGenerator(const Rectf& rect, const UTF16String& text, Texture* image) const
{
    Font* font = GetFont();
    // Without word wrap, the style's size and font style are always passed. With wrap, they are
    // passed only when the style has its own font, and 0 is passed otherwise.
    if (!m_WordWrap)
        return &TextMeshGenerator2::Get(text, font, m_Alignment, 0, kTabSize, m_FontSize, m_FontStyle);
    const Rectf content = m_Padding.Shrink(rect);
    float wrapWidth = content.width;
    if (m_ImagePosition == kImageOnly)
        return nullptr;
    // With the image on the left, the wrap width loses the image's scaled width, with the scale
    // capped at 1. For a 100 x 20 content area and a 40 x 40 image, the scale is min(2.5, 0.5) =
    // 0.5, so 20 pixels come off and the text wraps at 80.
    if (m_ImagePosition == kImageLeft && image)
    {
        const float imageWidth = static_cast<float>(image->GetDataWidth());
        const float imageHeight = static_cast<float>(image->GetDataHeight());
        const float scale = Clamp01f(std::min(Ratio(content.width, imageWidth), Ratio(content.height, imageHeight)));
        wrapWidth -= std::floor(0.5F + scale * imageWidth);
    }
    const bool own = HasOwnFont();
    return &TextMeshGenerator2::Get(text, font, m_Alignment, wrapWidth, kTabSize, own ? m_FontSize : 0,
                                    own ? m_FontStyle : 0);
}

const GUIStyleState& GUIStyle::GetStyleState(bool isHover, bool isActive, bool on, bool hasKeyboardFocus) const
{
    const GUIStyleState& hover = on ? m_OnHover : m_Hover;
    const GUIStyleState& active = on ? m_OnActive : m_Active;
    const GUIStyleState& focused = on ? m_OnFocused : m_Focused;
    // Precedence from low to high: hover, then keyboard focus (the focused state, else hover),
    // then active while hovered. Each state is chosen only if it has a background.
    const GUIStyleState* candidate = isHover && HasBackground(hover) ? &hover : nullptr;
    if (hasKeyboardFocus)
    {
        if (HasBackground(focused))
            candidate = &focused;
        else if (HasBackground(hover))
            candidate = &hover;
    }
    if (isActive && isHover && HasBackground(active))
        candidate = &active;
    const bool enabled = GetGUIDrawingState().enabled;
    // When disabled, the normal state is taken. For an on style this falls through to m_OnNormal
    // if it has a background.
    if (!enabled)
        candidate = &m_Normal;
    if (!on)
        return candidate && HasBackground(*candidate) ? *candidate : m_Normal;
    if (candidate && HasBackground(*candidate) && enabled)
        return *candidate;
    return HasBackground(m_OnNormal) ? m_OnNormal : m_Normal;
}

void GUIStyle::Draw(const Rectf& rect, const UTF16String& text, Texture* image, bool isHover, bool isActive, bool on,
                    bool hasKeyboardFocus) const
{
    const Rectf fixed = ApplyFixedSize(rect);
    // Each edge is snapped separately, so the width comes from the rounded right edge. For x =
    // 10.4 and width 5.3, the edges are 10 and 16 and the width is 6.
    const float x = RoundHalfUp(fixed.x), y = RoundHalfUp(fixed.y);
    const Rectf snapped(x, y, RoundHalfUp(fixed.x + fixed.width) - x, RoundHalfUp(fixed.y + fixed.height) - y);
    const GUIStyleState& state = GetStyleState(isHover, isActive, on, hasKeyboardFocus);
    DrawBackground(snapped, state);
    DrawContent(snapped, text, image, state);
}

void GUIStyle::DrawBackground(const Rectf& rect, const GUIStyleState& state) const
{
    Texture* background = BackgroundOf(state);
    if (!background)
        return;
    const GUIDrawingState& gui = GetGUIDrawingState();
    ColorRGBAf color = Multiply(gui.color, gui.backgroundColor);
    // Disabled drawing halves the alpha. The overflow grows the drawn box beyond the rectangle on
    // each side.
    if (!gui.enabled)
        color.a *= 0.5F;
    const Rectf grown(rect.x - m_Overflow.left, rect.y - m_Overflow.top,
                      rect.width + m_Overflow.left + m_Overflow.right,
                      rect.height + m_Overflow.top + m_Overflow.bottom);
    DrawGUIImage(grown, background, m_Border.left, m_Border.right, m_Border.top, m_Border.bottom, color);
}

void GUIStyle::DrawContent(const Rectf& rect, const UTF16String& text, Texture* image, const GUIStyleState& state) const
{
    const Rectf content = m_Padding.Shrink(rect);
    float textWidth = 0, textHeight = 0, imageWidth = 0, imageHeight = 0;
    TextMeshGenerator2* generator = nullptr;
    // Text is measured only when it is drawn; image sizes come from the texture's data size before
    // any scaling.
    if (m_ImagePosition != kImageOnly && !text.IsEmpty())
    {
        generator = GetGenerator(rect, text, image);
        if (generator)
        {
            textWidth = generator->GetRect().width;
            textHeight = generator->GetRect().height;
        }
    }
    if (image && m_ImagePosition != kTextOnly)
    {
        imageWidth = static_cast<float>(image->GetDataWidth());
        imageHeight = static_cast<float>(image->GetDataHeight());
    }
    float contentWidth = 0, contentHeight = 0;
    switch (m_ImagePosition)
    {
    case kImageLeft:
        // The image scale never exceeds 1, so images only shrink to fit. The image on the left
        // competes with the text's width, and the image above competes with its height.
        if (imageWidth > 0)
            ScaleImage(
                Clamp01f(std::min(Ratio(content.width - textWidth, imageWidth), Ratio(content.height, imageHeight))),
                imageWidth, imageHeight);
        contentWidth = imageWidth + textWidth;
        contentHeight = std::max(imageHeight, textHeight);
        break;
    case kImageAbove:
        if (imageWidth > 0)
            ScaleImage(
                Clamp01f(std::min(Ratio(content.width, imageWidth), Ratio(content.height - textHeight, imageHeight))),
                imageWidth, imageHeight);
        contentWidth = std::max(imageWidth, textWidth);
        contentHeight = imageHeight + textHeight;
        break;
    case kImageOnly:
        if (imageWidth > 0)
            ScaleImage(std::min(std::min(Ratio(content.width, imageWidth), Ratio(content.height, imageHeight)), 1.0F),
                       imageWidth, imageHeight);
        contentWidth = imageWidth;
        contentHeight = imageHeight;
        break;
    case kTextOnly:
        contentWidth = textWidth;
        contentHeight = textHeight;
        break;
    default:
        break;
    }
    // Alignment values outside 1 to 8 act as 0. The column is alignment % 3 and the row is
    // alignment / 3, each times 0.5. For alignment 5, fx = 1 and fy = 0.5, which puts the content
    // at the right edge and centres it vertically.
    const int alignment = m_Alignment >= 1 && m_Alignment <= 8 ? m_Alignment : 0;
    const float fx = static_cast<float>(alignment % 3) * 0.5F, fy = static_cast<float>(alignment / 3) * 0.5F;
    const float x = std::floor(content.x + (content.width - contentWidth) * fx + m_ContentOffset.x + 0.5F);
    const float y = std::floor(content.y + (content.height - contentHeight) * fy + m_ContentOffset.y + 0.5F);

    const GUIDrawingState& gui = GetGUIDrawingState();
    ColorRGBAf textColor = Multiply(Multiply(state.m_TextColor, gui.color), gui.contentColor);
    ColorRGBAf imageColor = Multiply(gui.color, gui.contentColor);
    if (!gui.enabled)
    {
        textColor.a *= 0.5F;
        imageColor.a *= 0.5F;
    }
    Rectf textRect, imageRect;
    switch (m_ImagePosition)
    {
    case kImageLeft:
        if (imageWidth > 0)
            imageRect = Rectf(x, y + (contentHeight - imageHeight) * 0.5F, imageWidth, imageHeight);
        if (textWidth > 0)
            textRect = Rectf(imageWidth > 0 ? x + imageWidth + 1 : x, y + (contentHeight - textHeight) * 0.5F,
                             textWidth, textHeight);
        break;
    case kImageAbove:
        if (imageWidth > 0)
            imageRect = Rectf(std::floor(x + (contentWidth - imageWidth) * 0.5F + 0.5F), y, imageWidth, imageHeight);
        if (textWidth > 0)
            textRect =
                Rectf(std::floor(x + (contentWidth - textWidth) * 0.5F + 0.5F), y + imageHeight, textWidth, textHeight);
        break;
    case kImageOnly:
        if (imageWidth > 0)
            imageRect = Rectf(std::floor(x + (contentWidth - imageWidth) * 0.5F + 0.5F), y, imageWidth, imageHeight);
        break;
    case kTextOnly:
        if (textWidth > 0)
            textRect = Rectf(x, y, textWidth, textHeight);
        break;
    default:
        break;
    }
    // The clip rectangle is narrowed only when clipping is on and the content overflows the padded
    // area. The narrowed rectangle is clamped to the current one and restored after drawing.
    const bool narrowed = m_Clipping != 0 && (contentWidth > content.width || contentHeight > content.height);
    const Rectf saved = gui.clipRect;
    if (narrowed)
    {
        Rectf clip(content.x + m_ContentOffset.x + m_ClipOffset.x, content.y + m_ContentOffset.y + m_ClipOffset.y,
                   content.width, content.height);
        clip.Clamp(saved);
        SetGUIClipRect(clip);
    }
    if (generator && textRect.width != 0)
        DrawTextMesh(textRect, *generator, textColor);
    if (imageRect.width != 0)
        DrawGUIImage(imageRect, image, 0, 0, 0, 0, imageColor);
    if (narrowed)
        SetGUIClipRect(saved);
}

void GUIStyle::DrawTextMesh(const Rectf& rect, TextMeshGenerator2& generator, const ColorRGBAf& color) const
{
    Material* material = GetGUITextMaterial();
    Font* font = GetFont();
    // Nothing is drawn without the text material, a font or a graphics device.
    if (!material || !font || !IsGfxDevice())
        return;
    // Looked up per draw: an engine restart forgets the names, so a kept ID would go stale.
    const int colorID = ShaderPropertyName::Init("_Color");
    const int mainTexID = ShaderPropertyName::Init("_MainTex");
    material->SetColor(colorID, color);
    Texture* texture = font->GetTexture();
    // A font without its own texture uses the main texture of its default material.
    if (!texture)
        if (Material* fontMaterial = font->GetDefaultMaterial())
            texture = fontMaterial->GetTexture(mainTexID);
    material->SetTexture(mainTexID, texture);
    GfxDevice& device = GetGfxDevice();
    const Matrix4x4f savedView = device.GetViewMatrix(), savedWorld = device.GetWorldMatrix();
    const Vector2f offset = generator.GetTextOffset(rect);
    const float scale = 1.0F / font->GetGridTexelScale();
    Matrix4x4f view;
    // The text mesh is placed by the generator's offset and scaled down by the font's grid texel
    // scale. Both the view and world matrices are restored afterwards, so later GUI drawing uses
    // the transforms from before.
    view.SetTranslate(Vector3f(offset.x, offset.y, 0));
    view.Scale(Vector3f(scale, scale, 1));
    device.SetViewMatrix(view);
    for (int pass = 0; pass < material->GetPassCount(); ++pass)
        if (const VertexChannelMap* channels = material->SetPass(pass))
            generator.Render(*channels);
    device.SetViewMatrix(savedView);
    device.SetWorldMatrix(savedWorld);
}

void GUIStyle::DrawWithTextSelection(const Rectf& rect, const UTF16String& text, Texture* image, bool isHover,
                                     bool isActive, bool on, bool hasKeyboardFocus, bool drawSelectionAsComposition,
                                     int first, int last, const ColorRGBAf& cursorColor,
                                     const ColorRGBAf& selectionColor) const
{
    const Rectf fixed = ApplyFixedSize(rect);
    // Unlike Draw, the position and size are rounded independently.
    const Rectf rounded(RoundHalfUp(fixed.x), RoundHalfUp(fixed.y), RoundHalfUp(fixed.width),
                        RoundHalfUp(fixed.height));
    const GUIStyleState& state = GetStyleState(isHover, isActive, on, hasKeyboardFocus);
    DrawBackground(rounded, state);
    // The selection, caret and underline are drawn after the background and before the content, so
    // the text lies on top. A composition draws its underline over the range, then only a caret at
    // the end.
    if (hasKeyboardFocus)
    {
        if (drawSelectionAsComposition)
        {
            DrawCompositionUnderline(rounded, text, image, first, last, state);
            first = last;
        }
        DrawCursorOrSelection(rounded, text, image, first, last, cursorColor, selectionColor);
    }
    DrawContent(rounded, text, image, state);
}

Vector2f GUIStyle::GetCursorPixelPosition(const Rectf& rect, const UTF16String& text, Texture* image, int index) const
{
    TextMeshGenerator2* generator = GetGenerator(rect, text, image);
    if (!generator)
        return Vector2f(0, 0);
    // Positions are found inside the padded rectangle, then shifted by the content and clip
    // offsets. Without a generator (image only with wrap), the result is (0, 0).
    const Vector2f position = generator->GetCursorPosition(m_Padding.Shrink(rect), index);
    return Vector2f(position.x + m_ContentOffset.x + m_ClipOffset.x, position.y + m_ContentOffset.y + m_ClipOffset.y);
}

int GUIStyle::GetCursorStringIndex(const Rectf& rect, const UTF16String& text, Texture* image,
                                   const Vector2f& point) const
{
    TextMeshGenerator2* generator = GetGenerator(rect, text, image);
    if (!generator)
        return 0;
    // Removes the same offsets GetCursorPixelPosition adds, so the two methods convert in opposite
    // directions.
    const Vector2f local(point.x - (m_ContentOffset.x + m_ClipOffset.x),
                         point.y - (m_ContentOffset.y + m_ClipOffset.y));
    return generator->GetCursorIndexAtPosition(m_Padding.Shrink(rect), local);
}

Rectf GUIStyle::BeginCaretClip(const Rectf& rect, Rectf& savedClip) const
{
    Rectf content = m_Padding.Shrink(rect);
    savedClip = GetGUIDrawingState().clipRect;
    // With clipping off, the padded rectangle is returned unclamped and the clip stays as it is.
    // Callers therefore restore the saved clip only when clipping is on.
    if (m_Clipping == 0)
        return content;
    // The rectangle is clamped to the current clip before the offsets move it.
    content.Clamp(savedClip);
    content.x += m_ContentOffset.x + m_ClipOffset.x;
    content.y += m_ContentOffset.y + m_ClipOffset.y;
    SetGUIClipRect(content);
    return content;
}

void GUIStyle::DrawCursor(const Rectf& rect, const UTF16String& text, Texture* image, int index,
                          const ColorRGBAf& cursorColor) const
{
    const GUIDrawingState& gui = GetGUIDrawingState();
    Font* font = GetFont();
    if (!gui.enabled || !font)
        return;
    const float lineHeight = font->GetLineSpacing(m_FontSize);
    const Vector2f p = GetCursorPixelPosition(rect, text, image, index);
    // The caret is one pixel wide and one line tall, drawn at the cursor position minus the clip
    // offset.
    DrawGUIImage(Rectf(p.x - m_ClipOffset.x, p.y - m_ClipOffset.y, 1, lineHeight), CaretTexture(), 0, 0, 0, 0,
                 Multiply(cursorColor, gui.color));
}

void GUIStyle::DrawCursorOrSelection(const Rectf& rect, const UTF16String& text, Texture* image, int first, int last,
                                     const ColorRGBAf& cursorColor, const ColorRGBAf& selectionColor) const
{
    const GUIDrawingState& gui = GetGUIDrawingState();
    Font* font = GetFont();
    if (!gui.enabled || !font)
        return;
    const float lineHeight = font->GetLineSpacing(m_FontSize);
    auto position = [&](int index)
    {
        const Vector2f p = GetCursorPixelPosition(rect, text, image, index);
        return Vector2f(p.x - m_ClipOffset.x, p.y - m_ClipOffset.y);
    };
    Rectf saved;
    const Rectf content = BeginCaretClip(rect, saved);
    Texture* caret = CaretTexture();
    if (first == last)
    {
        const Vector2f p = position(first);
        float x = p.x;
        // A caret after the last character at or past the right edge is pulled in one pixel, so it
        // stays inside the box.
        if (first == text.GetLength() && x >= rect.x + rect.width)
            x -= 1;
        DrawGUIImage(Rectf(x, p.y, 1, lineHeight), caret, 0, 0, 0, 0, Multiply(cursorColor, gui.color));
    }
    else
    {
        const ColorRGBAf color = Multiply(selectionColor, gui.color);
        const Vector2f a = position(std::min(first, last)), b = position(std::max(first, last));
        // A one-line selection covers b.x - a.x + 1 pixels. Across lines, the first line runs to
        // the content's right edge, a block fills the full lines between, and the last line runs
        // from the left edge to b unless b sits on that edge.
        if (a.y == b.y)
            DrawGUIImage(Rectf(a.x, a.y, b.x - a.x + 1, lineHeight), caret, 0, 0, 0, 0, color);
        else
        {
            DrawGUIImage(Rectf(a.x, a.y, content.x + content.width - a.x, lineHeight), caret, 0, 0, 0, 0, color);
            DrawGUIImage(Rectf(content.x, a.y + lineHeight, content.width, b.y - a.y - lineHeight), caret, 0, 0, 0, 0,
                         color);
            if (b.x != content.x)
                DrawGUIImage(Rectf(content.x, b.y, b.x - content.x + 1, lineHeight), caret, 0, 0, 0, 0, color);
        }
    }
    if (m_Clipping != 0)
        SetGUIClipRect(saved);
}

void GUIStyle::DrawCompositionUnderline(const Rectf& rect, const UTF16String& text, Texture* image, int first, int last,
                                        const GUIStyleState& state) const
{
    const GUIDrawingState& gui = GetGUIDrawingState();
    Font* font = GetFont();
    if (!gui.enabled || !font)
        return;
    const float lineHeight = font->GetLineSpacing(m_FontSize);
    Rectf saved;
    const Rectf content = BeginCaretClip(rect, saved);
    const ColorRGBAf color = Multiply(Multiply(state.m_TextColor, gui.color), gui.contentColor);
    auto position = [&](int index)
    {
        const Vector2f p = GetCursorPixelPosition(rect, text, image, index);
        return Vector2f(p.x - m_ClipOffset.x, p.y - m_ClipOffset.y);
    };
    const Vector2f a = position(std::min(first, last)), b = position(std::max(first, last));
    // The thickness is 3% of the line height but at least one pixel; a 20-pixel line gives 1. The
    // underline's bottom sits at 95% of the line height.
    const float thickness = std::max(lineHeight * 0.03F, 1.0F);
    float x = a.x, y = a.y;
    Texture* caret = CaretTexture();
    // Line heights of zero would never reach the last line.
    const float step = std::max(std::ceil(lineHeight), 1.0F);
    // One underline is drawn per line until the end line is reached, with a 0.01 tolerance for
    // float drift. Lines after the first start at the content's left edge.
    while (static_cast<double>(y) < static_cast<double>(b.y) - 0.01)
    {
        DrawGUIImage(Rectf(x, y + lineHeight * 0.95F - thickness, content.x + content.width - x + 1, thickness), caret,
                     0, 0, 0, 0, color);
        y += step;
        x = content.x;
    }
    DrawGUIImage(Rectf(x, y + lineHeight * 0.95F - thickness, b.x - x + 1, thickness), caret, 0, 0, 0, 0, color);
    if (m_Clipping != 0)
        SetGUIClipRect(saved);
}

Vector2f GUIStyle::CalcSize(const UTF16String& text, Texture* image) const
{
    // When both sizes are fixed, the result is returned without measuring.
    if (m_FixedWidth != 0 && m_FixedHeight != 0)
        return Vector2f(m_FixedWidth, m_FixedHeight);
    float textWidth = 0, textHeight = 0, imageWidth = 0, imageHeight = 0;
    if (!text.IsEmpty() && m_ImagePosition != kImageOnly)
        if (TextMeshGenerator2* generator = GetGenerator(Rectf(0, 0, 0, 0), text, image))
        {
            textWidth = generator->GetRect().width;
            textHeight = generator->GetRect().height;
        }
    if (image && m_ImagePosition != kTextOnly)
    {
        imageWidth = static_cast<float>(image->GetDataWidth());
        imageHeight = static_cast<float>(image->GetDataHeight());
    }
    Vector2f size(0, 0);
    switch (m_ImagePosition)
    {
    case kImageLeft:
        size = Vector2f(textWidth + imageWidth, std::max(textHeight, imageHeight));
        break;
    case kImageAbove:
        size = Vector2f(std::max(textWidth, imageWidth), textHeight + imageHeight);
        break;
    case kImageOnly:
        size = Vector2f(imageWidth, imageHeight);
        break;
    case kTextOnly:
        size = Vector2f(textWidth, textHeight);
        break;
    default:
        break;
    }
    // Empty text without an image still reports one line of height, so empty fields keep their
    // height.
    if (text.IsEmpty() && !image && m_ImagePosition != kImageOnly)
        if (Font* font = GetFont())
            size.y = font->GetLineSpacing(m_FontSize);
    // Padding is added only to the sides that are not fixed.
    return Vector2f(m_FixedWidth != 0 ? m_FixedWidth : static_cast<float>(m_Padding.left + m_Padding.right) + size.x,
                    m_FixedHeight != 0 ? m_FixedHeight : static_cast<float>(m_Padding.top + m_Padding.bottom) + size.y);
}

float GUIStyle::CalcHeight(const UTF16String& text, Texture* image, float width) const
{
    if (m_FixedHeight != 0)
        return m_FixedHeight;
    const float imageHeight = image && m_ImagePosition != kTextOnly ? static_cast<float>(image->GetDataHeight()) : 0.0F;
    float textHeight = 0;
    // Text is measured wrapped at the given width in a 1000-pixel-tall box. Padding is added to
    // the height at the end.
    if (TextMeshGenerator2* generator = GetGenerator(Rectf(0, 0, width, 1000), text, image))
        textHeight = generator->GetRect().height;
    float height = 0;
    switch (m_ImagePosition)
    {
    case kImageLeft:
        height = std::max(textHeight, imageHeight);
        break;
    case kImageAbove:
        height = textHeight + imageHeight;
        break;
    case kImageOnly:
        height = imageHeight;
        break;
    case kTextOnly:
        height = textHeight;
        break;
    default:
        break;
    }
    return static_cast<float>(m_Padding.top) + height + static_cast<float>(m_Padding.bottom);
}

void GUIStyle::CalcMinMaxWidth(const UTF16String& text, Texture* image, float& minWidth, float& maxWidth) const
{
    if (m_FixedWidth != 0)
    {
        minWidth = maxWidth = m_FixedWidth;
        return;
    }
    const bool own = HasOwnFont();
    const float width =
        TextMeshGenerator2::Get(text, GetFont(), m_Alignment, 0, kTabSize, own ? m_FontSize : 0, own ? m_FontStyle : 0)
            .GetRect()
            .width;
    maxWidth = width;
    // With word wrap, the minimum is the unwrapped width capped at 32. For a 100-pixel text, a
    // 20-pixel image on the left and padding 4 + 4, the minimum is 32 + 20 + 8 = 60 and the
    // maximum is 128.
    minWidth = m_WordWrap ? std::min(width, 32.0F) : width;
    if (image)
    {
        const float imageWidth = static_cast<float>(image->GetDataWidth());
        switch (m_ImagePosition)
        {
        case kImageAbove:
            minWidth = std::max(minWidth, imageWidth);
            maxWidth = std::max(maxWidth, imageWidth);
            break;
        case kImageOnly:
            minWidth = maxWidth = imageWidth;
            break;
        case kImageLeft:
            minWidth += imageWidth;
            maxWidth += imageWidth;
            break;
        default:
            break;
        }
    }
    const float padding = static_cast<float>(m_Padding.left + m_Padding.right);
    minWidth += padding;
    maxWidth += padding;
}

float GUIStyle::GetLineHeight() const
{
    Font* font = GetFont();
    // Returns 0 when no font can be found.
    return font ? font->GetLineSpacing(m_FontSize) : 0.0F;
}
