#pragma once
#include <vector>

#include "Runtime/Math/Rectf.h"
#include "Runtime/Math/Vector2f.h"
#include "Runtime/Utilities/UTF16String.h"

class Font;
class Mesh;
struct VertexChannelMap;

// The laid-out mesh of one text in one font with one set of layout settings: one quad per character (pixels, y
// down, origin at the anchor's horizontal position on the first line's top), the pen position before every
// character and the extents of the block. Generators live in one process-wide cache that the player loop ages
// once a frame; a pointer from Get is valid until the next GarbageCollect or Flush. Main thread only.
class TextMeshGenerator2
{
public:
    // Characters laid out at most, so that 4 vertices for each and for the end of the text fit 16-bit indices.
    static constexpr int kMaxCharacters = 16382;
    // Asking with this alignment accepts a cached generator of any alignment.
    static constexpr int kAnyAlignment = 9;

    // The cached generator for these settings, made and laid out on a miss; never null. A null font is the
    // built-in default font. Size and style overrides of a font that is not dynamic are dropped with a warning.
    static TextMeshGenerator2& Get(const UTF16String& text, Font* font, int alignment, float wordWrapWidth,
                                   float tabSize, int fontSize, int fontStyle);
    // Frees the generators not asked for in the last 6 frames, keeping the order of the others.
    static void GarbageCollect();
    // Frees every cached generator (level change, shutdown, a font rebuilding its characters).
    static void Flush();
    static int GetCacheSize();

    TextMeshGenerator2(const TextMeshGenerator2&) = delete;
    TextMeshGenerator2& operator=(const TextMeshGenerator2&) = delete;
    ~TextMeshGenerator2();

    // Where the generator's origin goes when the text is placed in rect by its own anchor (whole pixels).
    Vector2f GetTextOffset(const Rectf& rect) const;
    // The cursor before character index (clamped to the laid-out range) when the text is placed in rect.
    Vector2f GetCursorPosition(const Rectf& rect, int index) const;
    // The index of the cursor position nearest to point when the text is placed in rect.
    int GetCursorIndexAtPosition(const Rectf& rect, const Vector2f& point) const;
    // Draws the mesh with the current pass's channels; the caller has set the pass and the matrices.
    void Render(const VertexChannelMap& channels);

    const Rectf& GetRect() const { return m_Rect; }
    Mesh* GetMesh() const { return m_Mesh; }
    Font* GetFont() const;
    const std::vector<Vector2f>& GetCursorPositions() const { return m_CursorPositions; }
    int GetAlignment() const { return m_Alignment; }
    int GetLastUsedFrame() const { return m_LastUsedFrame; }

private:
    TextMeshGenerator2(const UTF16String& text, int fontID, int alignment, float wordWrapWidth, float tabSize,
                       int fontSize, int fontStyle);
    bool Matches(const UTF16String& text, int fontID, int alignment, float wordWrapWidth, float tabSize, int fontSize,
                 int fontStyle) const;
    void Generate();
    float LineHeight(const Font& font) const;

    float m_WordWrapWidth;
    int m_Alignment;
    float m_TabSize;
    int m_FontID;
    int m_FontSize;
    int m_FontStyle;
    Rectf m_Rect;
    UTF16String m_Text;
    Mesh* m_Mesh = nullptr;
    std::vector<Vector2f> m_CursorPositions;
    int m_LastUsedFrame = 0;
};

// The built-in font "Arial.ttf", fetched on first need and remembered; null when the resources lack it.
Font* GetBuiltinDefaultFont();
