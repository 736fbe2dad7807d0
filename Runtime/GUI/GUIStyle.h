#pragma once
#include "Runtime/Math/ColorRGBAf.h"
#include "Runtime/Math/Rectf.h"
#include "Runtime/Math/Vector2f.h"

class Font;
class Texture;
class TextMeshGenerator2;
class UTF16String;

// One appearance state of a style: a background texture (instance ID, 0 for none) and a text colour.
struct GUIStyleState
{
    int m_Background = 0;
    ColorRGBAf m_TextColor{0, 0, 0, 1};
};

// Four edge widths in pixels, in the order left, right, top, bottom.
struct GUIStyleEdges
{
    int left = 0, right = 0, top = 0, bottom = 0;
    Rectf Shrink(const Rectf& rect) const
    {
        return Rectf(rect.x + left, rect.y + top, rect.width - left - right, rect.height - top - bottom);
    }
};

// The native copy of a managed GUI style: draws a styled box (background by state, then text and image) in GUI
// pixels (origin top left, y down), measures content for layout and places text cursors. Filled by the managed
// style whenever one of its settings changes; owned by that style. Main thread only.
class GUIStyle
{
public:
    enum ImagePosition
    {
        kImageLeft = 0,
        kImageAbove = 1,
        kImageOnly = 2,
        kTextOnly = 3,
    };

    void Draw(const Rectf& rect, const UTF16String& text, Texture* image, bool isHover, bool isActive, bool on,
              bool hasKeyboardFocus) const;
    void DrawWithTextSelection(const Rectf& rect, const UTF16String& text, Texture* image, bool isHover, bool isActive,
                               bool on, bool hasKeyboardFocus, bool drawSelectionAsComposition, int first, int last,
                               const ColorRGBAf& cursorColor, const ColorRGBAf& selectionColor) const;
    void DrawCursor(const Rectf& rect, const UTF16String& text, Texture* image, int index,
                    const ColorRGBAf& color) const;
    Vector2f GetCursorPixelPosition(const Rectf& rect, const UTF16String& text, Texture* image, int index) const;
    int GetCursorStringIndex(const Rectf& rect, const UTF16String& text, Texture* image, const Vector2f& point) const;
    Vector2f CalcSize(const UTF16String& text, Texture* image) const;
    float CalcHeight(const UTF16String& text, Texture* image, float width) const;
    void CalcMinMaxWidth(const UTF16String& text, Texture* image, float& minWidth, float& maxWidth) const;
    float GetLineHeight() const;

    // The style's font, else the default GUI font, else the built-in "Arial.ttf" (null, reported, without any).
    Font* GetFont() const;
    // The state drawn for these flags: only states with a background count.
    const GUIStyleState& GetStyleState(bool isHover, bool isActive, bool on, bool hasKeyboardFocus) const;
    // The text layout for the rectangle, or null for an image-only wrapping style.
    TextMeshGenerator2* GetGenerator(const Rectf& rect, const UTF16String& text, Texture* image) const;

    GUIStyleState m_Normal, m_Hover, m_Active, m_Focused, m_OnNormal, m_OnHover, m_OnActive, m_OnFocused;
    GUIStyleEdges m_Border, m_Margin, m_Padding, m_Overflow;
    int m_Font = 0;
    int m_Alignment = 0;
    bool m_WordWrap = false;
    int m_Clipping = 0;
    int m_ImagePosition = kImageLeft;
    Vector2f m_ContentOffset{0, 0};
    Vector2f m_ClipOffset{0, 0};
    float m_FixedWidth = 0;
    float m_FixedHeight = 0;
    int m_FontSize = 0;
    int m_FontStyle = 0;

private:
    Rectf ApplyFixedSize(const Rectf& rect) const;
    bool HasOwnFont() const;
    void DrawBackground(const Rectf& rect, const GUIStyleState& state) const;
    void DrawContent(const Rectf& rect, const UTF16String& text, Texture* image, const GUIStyleState& state) const;
    void DrawTextMesh(const Rectf& rect, TextMeshGenerator2& generator, const ColorRGBAf& color) const;
    void DrawCursorOrSelection(const Rectf& rect, const UTF16String& text, Texture* image, int first, int last,
                               const ColorRGBAf& cursorColor, const ColorRGBAf& selectionColor) const;
    void DrawCompositionUnderline(const Rectf& rect, const UTF16String& text, Texture* image, int first, int last,
                                  const GUIStyleState& state) const;
    // The content rectangle clamped to the current clip rectangle and moved by the offsets (when clipping).
    Rectf BeginCaretClip(const Rectf& rect, Rectf& savedClip) const;
};

// Draws a texture in GUI pixels through the clip material, the colour clamped to bytes.
void DrawGUIImage(const Rectf& rect, Texture* texture, int left, int right, int top, int bottom,
                  const ColorRGBAf& color);
