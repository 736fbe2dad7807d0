#pragma once
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "Runtime/BaseClasses/NamedObject.h"
#include "Runtime/Math/Rectf.h"
#include "Runtime/Serialize/PPtr.h"

class Material;
class Texture;

// One glyph: its texture and vertex rectangles and its advance width.
struct CharacterInfo
{
    int index = -1; // character code minus the font's start offset; -1 in files: the position in the list
    Rectf uv{0, 0, 0, 0};
    Rectf vert{0, 0, 0, 0};
    float width = 0.0F;
    int size = 0;  // dynamic fonts only (0: the font's own size)
    int style = 0; // dynamic fonts only
    bool flipped = false;

    static const char* GetTypeString() { return "CharacterInfo"; }
    template <class TransferFunction> void Transfer(TransferFunction& transfer);
    // Key of the sorted table: (index as unsigned, size, style).
    bool operator<(const CharacterInfo& other) const;
};

// A bitmap font: a glyph texture with either a regular grid of cells or a list of glyph rectangles, spacing values
// and a default material. The GUI and text meshes ask it for widths and rectangles. Fonts rendered at run time
// from font data (dynamic fonts) are recognised but not supported here: they report an error and draw nothing.
// Owned by its asset file; main thread only.
class Font : public NamedObject
{
    OXBEL_DECLARE_CLASS(Font, NamedObject)
    DECLARE_OBJECT_SERIALIZE(Font)
    Font(BaseAllocator* allocator, ObjectCreationMode mode);

    enum
    {
        kConvertNone = 0,
        kConvertUpperCase = 1,
        kConvertLowerCase = 2,
        kDynamicFont = -2,
    };

    void Reset() override;
    // Rebuilds the glyph tables and the kerning lookup.
    void DidLoad(int mode) override;

    int ConvertChar(int character) const;
    float GetLineSpacing(int size = 0) const;
    float GetCharacterWidth(int character, int size = 0, int style = 0) const;
    float GetSpaceWidth() const;
    void GetCharacterRenderInfo(int character, int size, int style, Rectf& vert, Rectf& uv, bool& flipped) const;
    // One over a grid cell's width in whole pixels; 1 for rectangle fonts or without a texture (reported).
    float GetGridTexelScale() const;
    // Dynamic fonts reset their texture when they have none; true when the text can be drawn.
    bool CacheFontForText(const unsigned short* text, int length, int size = 0, int style = 0);

    bool IsDynamic() const { return m_ConvertCase == kDynamicFont; }
    Texture* GetTexture() const;
    void SetTexture(Texture* texture);
    Material* GetDefaultMaterial() const;
    void SetDefaultMaterial(Material* material);

    // The fields as files store them.
    std::map<std::pair<unsigned short, unsigned short>, float> m_KerningValues;
    std::vector<std::pair<int, float>> m_PerCharacterKerning;
    float m_Kerning = 1.0F;
    float m_LineSpacing = 0.1F;
    int m_AsciiStartOffset = 0;
    int m_FontCountX = 16;
    int m_FontCountY = 16;
    int m_FontSize = 0;
    int m_ConvertCase = kConvertNone;
    bool m_GridFont = true;
    std::vector<CharacterInfo> m_CharacterRects;
    std::vector<unsigned char> m_FontData;
    std::vector<std::string> m_FontNames;
    int m_DefaultStyle = 0;
    float m_Ascent = 0.0F;

private:
    void BuildKerningLookup();
    void BuildGlyphTables();
    // Null when the glyph is missing; reports a size or style override of a bitmap font.
    const CharacterInfo* FindGlyph(int character, int size, int style, int line) const;
    bool ResetCachedTexture();

    PPtr<Material> m_DefaultMaterial;
    PPtr<Texture> m_Texture;
    std::vector<std::pair<int, float>> m_KerningLookup; // sorted by index
    std::vector<CharacterInfo> m_SortedGlyphs;
    std::vector<CharacterInfo> m_DirectGlyphs; // 256 entries
    int m_DynamicTextureWidth = 256;
    int m_DynamicTextureHeight = 256;
};
