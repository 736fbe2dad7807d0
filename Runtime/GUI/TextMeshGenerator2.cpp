// Lays out UTF-16 text with a font into a mesh of one quad per character and a list of cursor
// positions, and keeps those layouts in a process-wide cache keyed on text, font, alignment, wrap
// width, tab size, size and style. Get finds a matching generator or builds one and runs Generate
// on it once. Get and Render stamp the current frame on a generator; GarbageCollect frees the ones
// unused for more than kMaxUnusedFrames frames, and Flush frees all of them. GetTextOffset anchors
// a finished layout inside a rectangle, and both cursor queries add that offset to the stored
// positions.
#define OXBEL_LOG_FILE "Runtime/GUI/TextMeshGenerator2"
#include "Runtime/GUI/TextMeshGenerator2.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <tuple>

#include "Runtime/BaseClasses/BaseObject.h"
#include "Runtime/BaseClasses/ManagerContext.h"
#include "Runtime/Filters/Mesh/Mesh.h"
#include "Runtime/Filters/Mesh/MeshRenderer.h"
#include "Runtime/Filters/Misc/Font.h"
#include "Runtime/Input/TimeManager.h"
#include "Runtime/Math/FloatConversion.h"
#include "Runtime/Math/Vector3f.h"
#include "Runtime/Misc/BuiltinResourceManager.h"
#include "Runtime/Utilities/LogAssert.h"

namespace
{
// Frames a generator may go unused before the clean-up frees it.
const int kMaxUnusedFrames = 5;

// A function-local static, so the cache exists on first use. It owns its raw pointers, which are
// deleted in GarbageCollect and Flush.
std::vector<TextMeshGenerator2*>& Cache()
{
    static std::vector<TextMeshGenerator2*> cache;
    return cache;
}

// With no time manager every stamp and every check reads frame 0, so nothing ages out.
int CurrentFrame()
{
    TimeManager* time = GetTimeManagerPtr();
    return time ? time->GetFrameCount() : 0;
}

// The font's kerning pairs keyed by the low bytes of both characters as signed bytes: pairs match on those
// bytes only.
class KerningTable
{
public:
    explicit KerningTable(const Font& font)
    {
        for (const auto& [pair, amount] : font.m_KerningValues)
            m_Pairs.push_back(
                {static_cast<signed char>(pair.first & 0xFF), static_cast<signed char>(pair.second & 0xFF), amount});
        // The sort is stable, so when two pairs collapse to the same byte key, lower_bound in Find
        // returns the one the font listed first.
        std::stable_sort(m_Pairs.begin(), m_Pairs.end(),
                         [](const Pair& a, const Pair& b)
                         { return std::tie(a.first, a.second) < std::tie(b.first, b.second); });
    }
    bool IsEmpty() const { return m_Pairs.empty(); }
    // The amount for the pair, 0 when it has none.
    float Find(uint16_t first, uint16_t second) const
    {
        // The amount in the key is ignored. The search must use the same ordering as the sort in
        // the constructor.
        const Pair key{static_cast<signed char>(first & 0xFF), static_cast<signed char>(second & 0xFF), 0};
        auto found = std::lower_bound(m_Pairs.begin(), m_Pairs.end(), key,
                                      [](const Pair& a, const Pair& b)
                                      { return std::tie(a.first, a.second) < std::tie(b.first, b.second); });
        return found != m_Pairs.end() && found->first == key.first && found->second == key.second ? found->amount : 0;
    }

private:
    struct Pair
    {
        // As signed bytes, 0x80 to 0xFF sort before 0x00 to 0x7F. This is harmless because the
        // sort and the search agree.
        signed char first, second;
        float amount;
    };
    std::vector<Pair> m_Pairs;
};

// The layout state of one Generate call: the arrays being filled and the pen.
struct Layout
{
    // These are references into Generate's vectors, so a Layout must not outlive that call.
    // Character i owns vertices 4i to 4i+3 and cursor i.
    std::vector<Vector3f>& vertices;
    std::vector<Vector2f>& cursors;
    int horizontal; // 0 left, 1 centre, 2 right

    // Collapses a character's quad to a single point, so newline, space, tab and the end of the
    // text draw nothing while keeping vertex index equal to 4 times the character index.
    void Degenerate(int index, float x, float y)
    {
        for (int k = 0; k < 4; ++k)
            vertices[static_cast<size_t>(4 * index + k)] = Vector3f(x, y, 0);
    }
    // The range is inclusive. Cursors move with their vertices, so cursor queries follow wrapped
    // and aligned text.
    void Move(int from, int to, float dx, float dy)
    {
        for (int i = from; i <= to; ++i)
        {
            for (int k = 0; k < 4; ++k)
            {
                Vector3f& vertex = vertices[static_cast<size_t>(4 * i + k)];
                vertex.x += dx;
                vertex.y += dy;
            }
            cursors[static_cast<size_t>(i)] += Vector2f(dx, dy);
        }
    }
    // Shifts the characters of one finished line by its alignment offset for its width.
    void AlignLine(int from, int to, float width)
    {
        // Centring rounds the shift down: a width of 11 gives floor(-5) = -5, and a width of 10
        // gives floor(-4.5) = -5. Right alignment shifts by -width, so each line ends at x = 0.
        if (horizontal == 1)
            Move(from, to, std::floor(0.5F - width * 0.5F), 0);
        else if (horizontal == 2)
            Move(from, to, -width, 0);
    }
};
} // namespace

Font* GetBuiltinDefaultFont()
{
    static PPtr<Font> font;
    // When the stored reference resolves to nothing, the resource lookup runs again on this call.
    if (Font* known = font.Get())
        return known;
    Font* found = DynamicCastByClassID<Font>(GetBuiltinResourceManager().GetResource(ClassID(Font), "Arial.ttf"));
    font = found;
    return found;
}

// Empty text is stored as a default-constructed string rather than one built from its buffer.
TextMeshGenerator2::TextMeshGenerator2(const UTF16String& text, int fontID, int alignment, float wordWrapWidth,
                                       float tabSize, int fontSize, int fontStyle)
    : m_WordWrapWidth(wordWrapWidth), m_Alignment(alignment), m_TabSize(tabSize), m_FontID(fontID),
      m_FontSize(fontSize), m_FontStyle(fontStyle),
      m_Text(text.IsEmpty() ? UTF16String() : UTF16String(text.GetText(), text.GetLength()))
{
}

TextMeshGenerator2::~TextMeshGenerator2()
{
    if (m_Mesh)
        DestroySingleObject(m_Mesh);
}

// A null font means the built-in font. For a non-dynamic font, size and style are forced to 0
// before the lookup, so requests that differ only in those overrides share one layout.
TextMeshGenerator2& TextMeshGenerator2::Get(const UTF16String& text, Font* font, int alignment, float wordWrapWidth,
                                            float tabSize, int fontSize, int fontStyle)
{
    if (!font)
        font = GetBuiltinDefaultFont();
    bool overridesRequested = false;
    if (font && !font->IsDynamic())
    {
        overridesRequested = fontSize != 0 || fontStyle != 0;
        fontSize = fontStyle = 0;
    }
    const int fontID = font ? font->GetInstanceID() : 0;
    for (TextMeshGenerator2* generator : Cache())
        if (generator->Matches(text, fontID, alignment, wordWrapWidth, tabSize, fontSize, fontStyle))
        {
            generator->m_LastUsedFrame = CurrentFrame();
            return *generator;
        }
    // The warning is reported only when a new layout is built, not on every cache hit.
    if (overridesRequested)
        ReportLogMessage("Font size and style overrides are only supported for dynamic fonts.", 0, OXBEL_LOG_FILE, 65,
                         kLogModeScriptWarning);
    // kAnyAlignment matches any cached alignment. A new layout built for it uses alignment 0,
    // which is left and top.
    if (alignment == kAnyAlignment)
        alignment = 0;
    // A new layout counts as used in frame 0 until it is asked for again or drawn: one that is only measured
    // goes at the next clean-up.
    auto* generator = new TextMeshGenerator2(text, fontID, alignment, wordWrapWidth, tabSize, fontSize, fontStyle);
    generator->Generate();
    Cache().push_back(generator);
    return *generator;
}

// The length is compared before the bytes, and memcmp is skipped for empty text. Wrap width and
// tab size are compared exactly, so 100 and 100.0001 make separate entries.
bool TextMeshGenerator2::Matches(const UTF16String& text, int fontID, int alignment, float wordWrapWidth, float tabSize,
                                 int fontSize, int fontStyle) const
{
    return m_FontID == fontID && (alignment == kAnyAlignment || alignment == m_Alignment) &&
           m_WordWrapWidth == wordWrapWidth && m_TabSize == tabSize && m_Text.GetLength() == text.GetLength() &&
           (text.IsEmpty() || memcmp(m_Text.GetText(), text.GetText(), sizeof(uint16_t) * text.GetLength()) == 0) &&
           m_FontSize == fontSize && m_FontStyle == fontStyle;
}

void TextMeshGenerator2::GarbageCollect()
{
    const int frame = CurrentFrame();
    std::vector<TextMeshGenerator2*>& cache = Cache();
    // Kept entries move to the front in their existing order. At frame 20, a layout last used in
    // frame 15 (5 frames ago) is kept, and one used in frame 14 (6 frames ago) is freed. A
    // reference from Get must not be held past a clean-up that frees it.
    auto kept = std::stable_partition(cache.begin(), cache.end(),
                                      [frame](TextMeshGenerator2* generator)
                                      { return frame - generator->m_LastUsedFrame <= kMaxUnusedFrames; });
    for (auto it = kept; it != cache.end(); ++it)
        delete *it;
    cache.erase(kept, cache.end());
}

void TextMeshGenerator2::Flush()
{
    std::vector<TextMeshGenerator2*> cache;
    // The cache is swapped out first, so the static cache is already empty while the destructors
    // run.
    cache.swap(Cache());
    for (TextMeshGenerator2* generator : cache)
        delete generator;
}

int TextMeshGenerator2::GetCacheSize()
{
    return static_cast<int>(Cache().size());
}

Font* TextMeshGenerator2::GetFont() const
{
    // The font is resolved by instance ID each time. If that font is gone, the built-in font is
    // used, which may differ from the font the layout was generated with.
    if (Font* font = DynamicCastByClassID<Font>(InstanceIDToObject(m_FontID)))
        return font;
    return GetBuiltinDefaultFont();
}

float TextMeshGenerator2::LineHeight(const Font& font) const
{
    // Line spacing is rounded to whole pixels, for example 13.5 becomes 14.
    return RoundHalfUp(font.GetLineSpacing(m_FontSize));
}

void TextMeshGenerator2::Generate()
{
    Font* font = GetFont();
    // Text beyond kMaxCharacters is not laid out. There is one more cursor than characters, for
    // the end of the text.
    const int count = std::min(m_Text.GetLength(), kMaxCharacters);
    m_CursorPositions.assign(static_cast<size_t>(count) + 1, Vector2f(0, 0));
    if (!font)
    {
        // Without a font there is no mesh, every cursor is at the origin and the layout measures
        // zero.
        m_Rect = Rectf(0, 0, 0, 0);
        return;
    }
    // The glyphs for this text, size and style are cached before their render info is read below.
    font->CacheFontForText(m_Text.GetText(), m_Text.GetLength(), m_FontSize, m_FontStyle);
    if (!m_Mesh)
    {
        // The mesh is created on the first Generate and cleared on later calls.
        m_Mesh = static_cast<Mesh*>(Produce(ClassID(Mesh), 0, nullptr, kCreateObjectDefault));
        m_Mesh->Reset();
        m_Mesh->DidLoad(kDidLoadCreated);
        m_Mesh->SetHideFlags(kHiddenEngineInternal);
    }
    else
        m_Mesh->Clear();

    // The extra quad belongs to the end of the text, which is handled as a newline and
    // degenerated.
    std::vector<Vector3f> vertices(4 * (static_cast<size_t>(count) + 1), Vector3f(0, 0, 0));
    std::vector<Vector2f> uvs(vertices.size(), Vector2f(0, 0));
    // Sized to what the glyphs can write: six per laid-out character, never for the end of the text.
    static std::vector<uint16_t> indices;
    indices.clear();
    indices.reserve(6 * static_cast<size_t>(count));

    const KerningTable kerning(*font);
    const float lineHeight = LineHeight(*font);
    // A wrap width of 0 turns wrapping off.
    const bool wraps = m_WordWrapWidth != 0.0F;
    Layout layout{vertices, m_CursorPositions, m_Alignment % 3};
    // x and y are the pen. lineWidth is the current line's width without trailing blanks.
    // pendingBlank holds the blanks since the last glyph and is added only when another glyph
    // follows. wordStart and wordStartX mark where the current word begins, and wordEndX is the
    // line's width if the line breaks before that word.
    float x = 0, y = 0, lineWidth = 0, pendingBlank = 0, wordWidth = 0, wordEndX = 0, wordStartX = 0, maxWidth = 0;
    int lineStart = 0, wordStart = 0;
    // Index count is handled as a newline, which aligns and measures the last line.
    for (int i = 0; i <= count; ++i)
    {
        // Cursor i is recorded before kerning moves the pen, so it marks the unkerned left edge of
        // character i.
        m_CursorPositions[static_cast<size_t>(i)] = Vector2f(x, y);
        const int c = i < count ? m_Text[i] : '\n';
        if (c == '\n')
        {
            layout.Degenerate(i, x, y);
            layout.AlignLine(lineStart, i, lineWidth);
            y += lineHeight;
            x = 0;
            wordStart = lineStart = i + 1;
            // Each newline, including the final one, adds one line height, so y ends as the number
            // of lines times the line height.
            maxWidth = std::max(maxWidth, lineWidth);
            lineWidth = pendingBlank = 0;
        }
        else if (c == ' ')
        {
            layout.Degenerate(i, x, y);
            // Unlike glyph advances, the space width is not rounded.
            const float width = font->GetCharacterWidth(' ', m_FontSize, m_FontStyle);
            // Only the first blank of a run records where the word ended.
            if (pendingBlank == 0)
                wordEndX = x;
            wordStart = i + 1;
            x += width;
            pendingBlank += width;
            wordStartX = x;
            wordWidth = 0;
        }
        else if (c == '\t')
        {
            if (pendingBlank == 0)
                wordEndX = x;
            // A tab size of 0 (or less) has no stops: the tab stays where it is instead of dividing by zero.
            float stop = x;
            // The next stop lies strictly to the right. With a tab size of 50, x = 30 gives 50 and
            // x = 50 gives 100.
            if (m_TabSize > 0)
            {
                float quotient = x / m_TabSize;
                // Truncation toward zero is turned into floor for negative positions, so a
                // quotient of -0.5 becomes -1 and the stop is 0.
                if (quotient < 0)
                    quotient -= 0.99999994F;
                stop = m_TabSize * static_cast<float>(static_cast<int>(quotient) + 1);
            }
            // A stop past the wrap width ends the line before the tab, and the tab takes the first
            // stop of the new line.
            if (wraps && stop > m_WordWrapWidth)
            {
                layout.AlignLine(lineStart, i - 1, lineWidth);
                maxWidth = std::max(maxWidth, lineWidth);
                y += lineHeight;
                // The max with 0 keeps a negative tab size from moving the pen left.
                x = lineWidth = std::max(m_TabSize, 0.0F);
                wordStart = lineStart = i + 1;
                layout.Degenerate(i, x, y);
            }
            else
            {
                // The tab ends the word, and its stop counts fully in the line width, including
                // any blanks before it.
                x = lineWidth = wordStartX = stop;
                wordStart = i + 1;
                layout.Degenerate(i, stop, y);
            }
            pendingBlank = wordWidth = 0;
        }
        else
        {
            Rectf vert, uv;
            bool flipped = false;
            font->GetCharacterRenderInfo(c, m_FontSize, m_FontStyle, vert, uv, flipped);
            const float advance = RoundHalfUp(font->GetCharacterWidth(c, m_FontSize, m_FontStyle));
            // Metrics are rounded to whole pixels, and vertical offsets are subtracted from the
            // pen's y.
            vert = Rectf(RoundHalfUp(vert.x), RoundHalfUp(vert.y), RoundHalfUp(vert.width), RoundHalfUp(vert.height));
            // Kerning is looked up against the previous text character even when that character is
            // a space or a newline.
            if (!kerning.IsEmpty() && i > 0)
                x += kerning.Find(m_Text[i - 1], static_cast<uint16_t>(c));
            Vector3f* quad = &vertices[4 * static_cast<size_t>(i)];
            quad[0] = Vector3f(x + vert.x, y - vert.y, 0);
            quad[1] = Vector3f(x + vert.x + vert.width, y - vert.y, 0);
            quad[2] = Vector3f(x + vert.x + vert.width, y - (vert.y + vert.height), 0);
            quad[3] = Vector3f(x + vert.x, y - (vert.y + vert.height), 0);
            Vector2f* quadUV = &uvs[4 * static_cast<size_t>(i)];
            if (!flipped)
            {
                quadUV[0] = Vector2f(uv.x, uv.y + uv.height);
                quadUV[1] = Vector2f(uv.x + uv.width, uv.y + uv.height);
                quadUV[2] = Vector2f(uv.x + uv.width, uv.y);
                quadUV[3] = Vector2f(uv.x, uv.y);
            }
            else
            {
                quadUV[0] = Vector2f(uv.x + uv.width, uv.y);
                quadUV[1] = Vector2f(uv.x + uv.width, uv.y + uv.height);
                quadUV[2] = Vector2f(uv.x, uv.y + uv.height);
                quadUV[3] = Vector2f(uv.x, uv.y);
            }
            // Each quad is drawn as two triangles, corners (1, 2, 0) and (2, 3, 0).
            const uint16_t base = static_cast<uint16_t>(4 * i);
            const uint16_t quadIndices[6] = {static_cast<uint16_t>(base + 1), static_cast<uint16_t>(base + 2), base,
                                             static_cast<uint16_t>(base + 2), static_cast<uint16_t>(base + 3), base};
            indices.insert(indices.end(), quadIndices, quadIndices + 6);
            if (wraps && x + advance > m_WordWrapWidth)
            {
                // When the word fills the whole line, the break falls inside the word, before
                // character i, and the line's width is the pen position.
                if (wordStart == lineStart)
                {
                    wordStart = i;
                    wordEndX = wordStartX = x;
                    wordWidth = 0;
                }
                layout.AlignLine(lineStart, wordStart - 1, wordEndX);
                layout.Move(wordStart, i, -wordStartX, lineHeight);
                y += lineHeight;
                x -= wordStartX;
                maxWidth = std::max(maxWidth, lineWidth);
                lineStart = wordStart;
                lineWidth = wordWidth;
                pendingBlank = 0;
                wordStartX = 0;
            }
            x += advance;
            wordWidth += advance;
            lineWidth += pendingBlank + advance;
            pendingBlank = 0;
        }
    }

    m_Mesh->SetVertices(vertices.data(), static_cast<int>(vertices.size()));
    m_Mesh->SetUV(uvs.data(), static_cast<int>(uvs.size()));
    m_Mesh->SetSubMeshCount(1);
    // Only glyphs have indices, so the degenerate quads are never drawn.
    m_Mesh->SetIndices(indices.data(), static_cast<int>(indices.size()), 0, Mesh::kIndices16Bit);
    m_Mesh->SetChannelsDirty(true, true);

    const float width = RoundHalfUp(maxWidth);
    const int horizontal = m_Alignment % 3;
    // The rectangle is placed relative to the alignment anchor: a centred layout 101 wide starts
    // at -51, and a right-aligned one at -101.
    const float left = horizontal == 0 ? 0.0F : horizontal == 1 ? -RoundHalfUp(maxWidth * 0.5F) : -width;
    m_Rect = Rectf(left, 0, width, y);
}

Vector2f TextMeshGenerator2::GetTextOffset(const Rectf& rect) const
{
    Vector2f offset;
    // The horizontal alignment is the remainder by 3 and the vertical alignment is the quotient,
    // so the anchor is the left edge, centre or right edge of the rectangle.
    switch (m_Alignment % 3)
    {
    case 0:
        offset.x = RoundHalfUp(rect.x);
        break;
    case 1:
        offset.x = RoundHalfUp(rect.x + rect.width * 0.5F);
        break;
    default:
        offset.x = RoundHalfUp(rect.x + rect.width);
        break;
    }
    switch (m_Alignment / 3)
    {
    case 0:
        offset.y = RoundHalfUp(rect.y);
        break;
    case 1:
        // For y = 10, height 40 and text height 14, the middle anchor is (10 + 50 - 14) / 2 = 23.
        offset.y = RoundHalfUp((rect.y + (rect.y + rect.height) - m_Rect.height) * 0.5F);
        break;
    default:
        offset.y = RoundHalfUp(rect.y + rect.height - m_Rect.height);
        break;
    }
    return offset;
}

Vector2f TextMeshGenerator2::GetCursorPosition(const Rectf& rect, int index) const
{
    // The positions end with the end of the laid-out text, which can be shorter than the text itself.
    const int last = static_cast<int>(m_CursorPositions.size()) - 1;
    // A negative or overlong index lands on the first cursor or the end cursor.
    const Vector2f position = m_CursorPositions[static_cast<size_t>(std::clamp(index, 0, last))];
    const Vector2f offset = GetTextOffset(rect);
    return Vector2f(position.x + offset.x, position.y + offset.y);
}

int TextMeshGenerator2::GetCursorIndexAtPosition(const Rectf& rect, const Vector2f& point) const
{
    const Vector2f offset = GetTextOffset(rect);
    const Vector2f local(point.x - offset.x, point.y - offset.y);
    Font* font = GetFont();
    // With no font the line height is 0, so any point at or below a cursor's y counts as later
    // than that cursor.
    const float lineHeight = font ? LineHeight(*font) : 0.0F;
    const int last = static_cast<int>(m_CursorPositions.size()) - 1;
    // Cursors are ordered by line and then by x. A cursor's line covers cursor.y up to one line
    // height below it.
    int low = 0, high = last;
    while (low <= high)
    {
        const int mid = (low + high) / 2;
        const Vector2f& cursor = m_CursorPositions[static_cast<size_t>(mid)];
        int order = 0; // -1 the point is earlier, 1 later, 0 a hit
        if (local.y - lineHeight >= cursor.y)
            order = 1;
        else if (local.y < cursor.y)
            order = -1;
        else
        {
            float nextX = cursor.x, previousX = cursor.x;
            if (mid < last)
            {
                const Vector2f& next = m_CursorPositions[static_cast<size_t>(mid + 1)];
                // A neighbour on another line is treated as 10000 pixels away, so the cursor owns
                // everything on that side. With cursors at x 0, 20 and 40, a point at x 25 lies
                // between the midpoints 10 and 30 and hits the cursor at 20.
                nextX = next.y == cursor.y ? next.x : 10000.0F;
            }
            if (mid > 0)
            {
                const Vector2f& previous = m_CursorPositions[static_cast<size_t>(mid - 1)];
                previousX = previous.y == cursor.y ? previous.x : -10000.0F;
            }
            if (local.x > (cursor.x + nextX) * 0.5F)
                order = 1;
            else if (local.x < (cursor.x + previousX) * 0.5F)
                order = -1;
        }
        if (order == 0)
            return mid;
        if (order < 0)
            high = mid - 1;
        else
            low = mid + 1;
    }
    // On a miss, high is the last cursor before the point, and it is at least 0.
    return std::max(high, 0);
}

void TextMeshGenerator2::Render(const VertexChannelMap& channels)
{
    // Drawing keeps the layout alive through the next clean-ups. Only submesh 0 is drawn.
    m_LastUsedFrame = CurrentFrame();
    if (m_Mesh)
        DrawMeshSubset(channels, *m_Mesh, 0);
}
