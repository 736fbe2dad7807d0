// Serializes bitmap fonts and answers the text code's questions about glyph widths, rectangles and
// line spacing. After loading, DidLoad builds two derived tables: a sorted kerning lookup, and
// glyph tables that split glyphs into a 256-entry direct table and a sorted table searched by
// binary search. Grid fonts take no glyph list: their rectangles come from the character's cell in
// a regular grid. Dynamic fonts only get an error and a cleared, zeroed texture, so they draw
// nothing.
#define OXBEL_LOG_FILE "Runtime/Filters/Misc/Font"
#include "Runtime/Filters/Misc/Font.h"

#include <algorithm>
#include <cmath>
#include <tuple>

#include "External/shaderkit/Library/ShaderPropertyName.h"
#include "Runtime/GUI/TextMeshGenerator2.h"
#include "Runtime/GfxDevice/TextureFormat.h"
#include "Runtime/Graphics/Texture2D.h"
#include "Runtime/Serialize/SerializeUtility.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Utilities/LogAssert.h"

OXBEL_IMPLEMENT_CLASS(Font)

namespace
{
// Glyphs with index 0..255 and no size or style override are looked up by direct indexing.
const int kDirectGlyphCount = 256;
// Largest allowed side of the dynamic texture; larger requests fail and are clamped.
const int kMaxDynamicTextureSize = 4096;

// Only ASCII letters change; every other value is returned as is.
int ToUpper(int character)
{
    return character >= 'a' && character <= 'z' ? character - 'a' + 'A' : character;
}
int ToLower(int character)
{
    return character >= 'A' && character <= 'Z' ? character - 'A' + 'a' : character;
}
} // namespace

// Size, style and flipped are not stored, so glyphs read from files keep their defaults of 0, 0
// and false.
template <class TransferFunction> void CharacterInfo::Transfer(TransferFunction& transfer)
{
    transfer.SetVersion(2);
    transfer.Transfer(index, "index");
    transfer.Transfer(uv, "uv");
    transfer.Transfer(vert, "vert");
    transfer.Transfer(width, "width");
}

// The index is compared as unsigned, so a negative index such as -1 (4294967295) sorts after all
// others. Size and style then break ties; flipped is not part of the key.
bool CharacterInfo::operator<(const CharacterInfo& other) const
{
    return std::make_tuple(static_cast<unsigned>(index), size, style) <
           std::make_tuple(static_cast<unsigned>(other.index), other.size, other.style);
}

// The direct table starts as 256 default entries: index -1, empty rectangles, width 0.
Font::Font(BaseAllocator* allocator, ObjectCreationMode mode)
    : NamedObject(allocator, mode), m_DirectGlyphs(kDirectGlyphCount)
{
}

void Font::Reset()
{
    Super::Reset();
    m_Kerning = 1.0F;
    m_LineSpacing = 0.1F;
    m_AsciiStartOffset = 0;
    m_FontCountX = 16;
    m_FontCountY = 16;
    m_ConvertCase = kConvertNone;
}

template <class TransferFunction> void Font::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.SetVersion(3);
    transfer.Transfer(m_AsciiStartOffset, "m_AsciiStartOffset");
    transfer.Transfer(m_FontCountX, "m_FontCountX");
    transfer.Transfer(m_FontCountY, "m_FontCountY");
    transfer.Transfer(m_Kerning, "m_Kerning");
    transfer.Transfer(m_LineSpacing, "m_LineSpacing");
    transfer.Transfer(m_PerCharacterKerning, "m_PerCharacterKerning");
    transfer.Transfer(m_ConvertCase, "m_ConvertCase");
    transfer.Transfer(m_DefaultMaterial, "m_DefaultMaterial");
    // A dynamic font keeps no glyphs in files.
    std::vector<CharacterInfo> noGlyphs;
    // m_ConvertCase is transferred above, so IsDynamic is already valid here; when a dynamic font
    // is read, its glyph list goes into the throwaway vector and is dropped.
    transfer.Transfer(IsDynamic() ? noGlyphs : m_CharacterRects, "m_CharacterRects", kHideInEditorMask);
    transfer.Transfer(m_Texture, "m_Texture", kHideInEditorMask);
    transfer.Transfer(m_KerningValues, "m_KerningValues", kHideInEditorMask);
    transfer.Transfer(m_GridFont, "m_GridFont", kHideInEditorMask);
    transfer.Align();
    transfer.Transfer(m_FontData, "m_FontData", kHideInEditorMask);
    transfer.Align();
    // The size is stored as a float. On reading it is truncated towards zero (12.7 gives 12); a
    // non-finite value, or one of 1e9 or more in magnitude, gives 0.
    float fontSize = static_cast<float>(m_FontSize);
    transfer.Transfer(fontSize, "m_FontSize", kHideInEditorMask);
    if constexpr (TransferFunction::IsReading())
        m_FontSize = std::isfinite(fontSize) && std::fabs(fontSize) < 1e9F ? static_cast<int>(fontSize) : 0;
    transfer.Transfer(m_Ascent, "m_Ascent", kHideInEditorMask);
    transfer.Transfer(m_DefaultStyle, "m_DefaultStyle", kHideInEditorMask);
    transfer.Transfer(m_FontNames, "m_FontNames", kHideInEditorMask);
}

IMPLEMENT_OBJECT_SERIALIZE(Font)

void Font::DidLoad(int mode)
{
    Super::DidLoad(mode);
    BuildKerningLookup();
    BuildGlyphTables();
    if (!IsDynamic())
        return;
    // A dynamic font without names falls back to Arial, after reporting the error.
    if (m_FontNames.empty())
    {
        ErrorString("Font does not contain font names!");
        m_FontNames.push_back("Arial");
    }
    ErrorString("Dynamic Font Rendering is not supported on this platform!");
    ResetCachedTexture();
}

// Keys are character codes minus the start offset, kept sorted. With offset 32, an entry for 'A'
// (65) becomes key 33. When a key repeats, the first factor wins.
void Font::BuildKerningLookup()
{
    m_KerningLookup.clear();
    for (const auto& [character, factor] : m_PerCharacterKerning)
    {
        const int index = character - m_AsciiStartOffset;
        auto place = std::lower_bound(m_KerningLookup.begin(), m_KerningLookup.end(), index,
                                      [](const std::pair<int, float>& entry, int key) { return entry.first < key; });
        if (place == m_KerningLookup.end() || place->first != index)
            m_KerningLookup.insert(place, {index, factor});
    }
}

// Writes each -1 index back into m_CharacterRects as the glyph's list position. In the direct
// table a later duplicate overwrites an earlier one; in the sorted table the first one is kept.
void Font::BuildGlyphTables()
{
    m_DirectGlyphs.assign(kDirectGlyphCount, CharacterInfo());
    m_SortedGlyphs.clear();
    for (size_t i = 0; i < m_CharacterRects.size(); ++i)
    {
        CharacterInfo& glyph = m_CharacterRects[i];
        if (glyph.index == -1)
            glyph.index = static_cast<int>(i);
        if (static_cast<unsigned>(glyph.index) < kDirectGlyphCount && glyph.size == 0 && glyph.style == 0)
        {
            m_DirectGlyphs[static_cast<size_t>(glyph.index)] = glyph;
            continue;
        }
        auto place = std::lower_bound(m_SortedGlyphs.begin(), m_SortedGlyphs.end(), glyph);
        if (place == m_SortedGlyphs.end() || glyph < *place)
            m_SortedGlyphs.insert(place, glyph);
    }
}

// With case conversion on, only the low byte is used, sign-extended, so bytes 128 to 255 become
// negative before the offset is subtracted.
int Font::ConvertChar(int character) const
{
    if (m_ConvertCase == kConvertUpperCase)
        character = ToUpper(static_cast<signed char>(character));
    else if (m_ConvertCase == kConvertLowerCase)
        character = ToLower(static_cast<signed char>(character));
    return character - m_AsciiStartOffset;
}

// A font without its own size scales nothing (the size would divide by zero).
float Font::GetLineSpacing(int size) const
{
    if (size == 0 || m_FontSize == 0)
        return m_LineSpacing;
    // Scales by the requested size over the font's own size: size 24, font size 12 and spacing 10
    // give 20.
    return static_cast<float>(size) * m_LineSpacing / static_cast<float>(m_FontSize);
}

const CharacterInfo* Font::FindGlyph(int character, int size, int style, int line) const
{
    // Asking for the font's own size is the same as asking for no override, which is how such
    // glyphs are stored.
    if (size == m_FontSize)
        size = 0;
    if (!IsDynamic() && (size != 0 || style != 0))
    {
        // Reports the caller's line, so the log points at the query that asked for the override.
        ReportLogMessageString("Font size and style overrides are only supported for dynamic fonts.", 0, OXBEL_LOG_FILE,
                               line, kLogModeError);
        size = style = 0;
    }
    CharacterInfo key;
    key.index = ConvertChar(character);
    // A direct hit is never null: a code with no glyph returns the default entry, whose width is
    // 0.
    if (static_cast<unsigned>(key.index) < kDirectGlyphCount && size == 0 && style == 0)
        return &m_DirectGlyphs[static_cast<size_t>(key.index)];
    key.size = size;
    key.style = style;
    auto place = std::lower_bound(m_SortedGlyphs.begin(), m_SortedGlyphs.end(), key);
    // lower_bound finds the first entry not below the key; !(key < *place) then confirms equality.
    return place != m_SortedGlyphs.end() && !(key < *place) ? &*place : nullptr;
}

float Font::GetCharacterWidth(int character, int size, int style) const
{
    // Rectangle fonts scale the glyph's width by m_Kerning, and a missing glyph gives 0. Grid
    // fonts use m_Kerning times the character's own factor when it has one, so factor 0.5 with
    // kerning 0.8 gives 0.4.
    if (!m_GridFont)
    {
        const CharacterInfo* glyph = FindGlyph(character, size, style, __LINE__);
        return glyph ? glyph->width * m_Kerning : 0.0F;
    }
    const int index = ConvertChar(character);
    auto place = std::lower_bound(m_KerningLookup.begin(), m_KerningLookup.end(), index,
                                  [](const std::pair<int, float>& entry, int key) { return entry.first < key; });
    if (place != m_KerningLookup.end() && place->first == index)
        return m_Kerning * place->second;
    return m_Kerning;
}

float Font::GetSpaceWidth() const
{
    return GetCharacterWidth(m_GridFont ? 9 : 32);
}

void Font::GetCharacterRenderInfo(int character, int size, int style, Rectf& vert, Rectf& uv, bool& flipped) const
{
    flipped = false;
    if (!m_GridFont)
    {
        const CharacterInfo* glyph = FindGlyph(character, size, style, __LINE__);
        vert = glyph ? glyph->vert : Rectf(0, 0, 0, 0);
        uv = glyph ? glyph->uv : Rectf(0, 0, 0, 0);
        flipped = glyph && glyph->flipped;
        return;
    }
    // Every grid glyph uses the same unit quad; its height of -1 points downwards.
    vert = Rectf(0, 0, 1, -1);
    // A grid without cells has no glyph to show.
    if (m_FontCountX <= 0 || m_FontCountY <= 0)
    {
        uv = Rectf(0, 0, 0, 0);
        return;
    }
    // A negative code wraps to a large unsigned value, which lands in a row beyond the grid.
    const unsigned index = static_cast<unsigned>(ConvertChar(character));
    const int column = static_cast<short>(index % static_cast<unsigned>(m_FontCountX));
    const int row = static_cast<short>(index / static_cast<unsigned>(m_FontCountX));
    const float cellWidth = 1.0F / static_cast<float>(m_FontCountX);
    const float cellHeight = 1.0F / static_cast<float>(m_FontCountY);
    const float u = static_cast<float>(column) * cellWidth;
    const float top = 1.0F - static_cast<float>(row) * cellHeight;
    // Row 0 is at the top of the texture. In a 16 x 16 grid, index 17 gives column 1 and row 1, so
    // the rectangle starts at (0.0625, 0.875) and spans one cell, 0.0625 by 0.0625.
    uv = Rectf(u, top - cellHeight, (cellWidth + u) - u, top - (top - cellHeight));
}

Texture* Font::GetTexture() const
{
    return m_Texture.Get();
}

void Font::SetTexture(Texture* texture)
{
    m_Texture = texture;
}

Material* Font::GetDefaultMaterial() const
{
    return m_DefaultMaterial.Get();
}

void Font::SetDefaultMaterial(Material* material)
{
    m_DefaultMaterial = material;
}

// Without its own texture the font uses the material's _MainTex. With a 512-pixel-wide texture and
// 16 columns, integer division gives cells of 32 pixels, so the scale is 1/32.
float Font::GetGridTexelScale() const
{
    if (!m_GridFont)
        return 1.0F;
    Texture* texture = m_Texture.Get();
    if (!texture)
    {
        Material* material = m_DefaultMaterial.Get();
        if (!material)
        {
            ErrorStringObject("Unable to find texture for font", this);
            return 1.0F;
        }
        texture = material->GetTexture(ShaderPropertyName::Init("_MainTex"));
        if (!texture)
        {
            ErrorStringObject("Unable to find texture for font", this);
            return 1.0F;
        }
    }
    // A cell narrower than a pixel (or no cells) has no scale to give.
    const int cellWidth = m_FontCountX > 0 ? texture->GetDataWidth() / m_FontCountX : 0;
    return cellWidth > 0 ? 1.0F / static_cast<float>(cellWidth) : 1.0F;
}

// The text, size and style are ignored; only whether a texture exists matters.
bool Font::CacheFontForText(const unsigned short*, int, int, int)
{
    if (!IsDynamic())
        return true;
    if (!m_Texture.Get())
        return ResetCachedTexture();
    return true;
}

// Flushes first, so that no cached mesh still points at glyphs being cleared. The rebuilt tables
// then hold only empty defaults.
bool Font::ResetCachedTexture()
{
    // Cached text meshes point into the glyph rectangles being dropped.
    TextMeshGenerator2::Flush();
    m_CharacterRects.clear();
    BuildGlyphTables();
    if (m_DynamicTextureWidth > kMaxDynamicTextureSize || m_DynamicTextureHeight > kMaxDynamicTextureSize)
    {
        ErrorString("Failed to generate dynamic font texture, because all the needed characters do not fit onto a "
                    "single texture. Try using less text or a smaller font size.");
        // After clamping to 4096, a later call passes this check and builds a 4096 x 4096 texture.
        m_DynamicTextureWidth = m_DynamicTextureHeight = kMaxDynamicTextureSize;
        return false;
    }
    Texture2D* texture = DynamicCastByClassID<Texture2D>(m_Texture.Get());
    // Fails when the texture is missing or is not a Texture2D.
    if (!texture)
        return false;
    // The texture is reallocated only when its size differs; otherwise the existing pixels are
    // reused and just cleared.
    if (texture->GetDataWidth() != m_DynamicTextureWidth || texture->GetDataHeight() != m_DynamicTextureHeight)
        texture->InitTexture(m_DynamicTextureWidth, m_DynamicTextureHeight, kTexFormatAlpha8, 0, 1);
    if (uint8_t* pixels = texture->GetRawImageData())
        std::fill(pixels, pixels + texture->GetCompleteImageSize(), 0);
    texture->UploadTexture(true);
    return true;
}
