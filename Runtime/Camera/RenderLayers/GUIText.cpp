// Draws a string in screen space and resolves which font and material to draw it with.
// GetFontAndMaterial is the one resolution path that GetMaterial and RenderGUIElement both use: it
// tries the element's own font and material, then the font's default material, then the built-in
// default font. Rendering asks the text mesh generator for a laid-out mesh, shifts it by the
// anchor and pixel offset, and draws it with each pass of the material. gDefaultFont is shared by
// every GUIText in the process.
#define OXBEL_LOG_FILE "Runtime/Camera/RenderLayers/GUIText"
#include "Runtime/Camera/RenderLayers/GUIText.h"

#include <cmath>

#include "Runtime/Filters/Misc/Font.h"
#include "Runtime/GUI/TextMeshGenerator2.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Math/Matrix4x4f.h"
#include "Runtime/Math/Vector3f.h"
#include "Runtime/Serialize/SerializeUtility.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Utilities/LogAssert.h"

OXBEL_IMPLEMENT_CLASS(GUIText)
IMPLEMENT_OBJECT_SERIALIZE(GUIText)

namespace
{
// The default font and its material, fetched once: a failure is reported on that call only.
struct DefaultFontState
{
    // This is set by the first call that reaches the default-font path, whether the load succeeded
    // or not. From then on the two load checks are skipped, and the fallbacks at the end simply
    // leave null in place when the default font or its material is missing.
    bool fetched = false;
};
DefaultFontState gDefaultFont;
} // namespace

GUIText::GUIText(BaseAllocator* allocator, ObjectCreationMode mode) : GUIElement(allocator, mode) {}

void GUIText::Reset()
{
    Super::Reset();
    // Anchor 0 adds no shift, so the block's left and top edges sit at the position.
    m_Anchor = 0;
    m_Alignment = 0;
    m_LineSpacing = 1.0F;
    m_TabSize = 4.0F;
    m_PixelCorrect = true;
    m_PixelOffset = Vector2f(0, 0);
}

template <class TransferFunction> void GUIText::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.SetVersion(3);
    transfer.Transfer(m_Text, "m_Text", 0x800);
    // The stream is realigned after the variable-length text, before the two shorts that follow.
    transfer.Align();
    transfer.Transfer(m_Anchor, "m_Anchor", 0x800);
    transfer.Transfer(m_Alignment, "m_Alignment", 0x800);
    transfer.Transfer(m_PixelOffset, "m_PixelOffset");
    transfer.Transfer(m_LineSpacing, "m_LineSpacing");
    transfer.Transfer(m_TabSize, "m_TabSize");
    // Fields are transferred in a fixed sequence, so this order is the serialized layout.
    transfer.Transfer(m_Font, "m_Font");
    transfer.Transfer(m_Material, "m_Material");
    transfer.Transfer(m_FontSize, "m_FontSize");
    transfer.Transfer(m_FontStyle, "m_FontStyle");
    transfer.Transfer(m_PixelCorrect, "m_PixelCorrect");
}

Font* GUIText::GetFont() const
{
    // No logging happens here, unlike GetFontAndMaterial. A missing default font just gives null.
    if (Font* font = m_Font.Get())
        return font;
    return GetBuiltinDefaultFont();
}

void GUIText::GetFontAndMaterial(Font*& font, Material*& material) const
{
    font = m_Font.Get();
    material = m_Material.Get();
    if (font && !material)
        material = font->GetDefaultMaterial();
    // When the element has its own font and a usable material, the default font is never loaded.
    if (font && material)
        return;
    // Example: an own material but no font gives the default font paired with the own material.
    Font* defaultFont = GetBuiltinDefaultFont();
    if (!gDefaultFont.fetched)
    {
        gDefaultFont.fetched = true;
        if (!defaultFont)
        {
            ReportLogMessage("Couldn't load default font!", 0, OXBEL_LOG_FILE, __LINE__, kLogModeLog);
            font = nullptr;
            material = nullptr;
            return;
        }
        if (!defaultFont->GetDefaultMaterial())
        {
            ReportLogMessage("Couldn't load default font material!", 0, OXBEL_LOG_FILE, __LINE__, kLogModeLog);
            font = nullptr;
            material = nullptr;
            return;
        }
    }
    if (!font)
        font = defaultFont;
    // An own font with no material of either kind is paired with the default font's material.
    if (!material && defaultFont)
        material = defaultFont->GetDefaultMaterial();
}

Material* GUIText::GetMaterial() const
{
    Font* font = nullptr;
    Material* material = nullptr;
    GetFontAndMaterial(font, material);
    return material;
}

void GUIText::SetMaterial(Material* material)
{
    m_Material = material;
}

// The block is laid out with the line alignment and placed so that its anchor point sits at the position.
void GUIText::RenderGUIElement(float screenWidth, float screenHeight)
{
    Font* font = nullptr;
    Material* material = nullptr;
    GetFontAndMaterial(font, material);
    if (!font || !material || m_Text.empty())
        return;
    // The tab width in pixels is m_TabSize times the blank's width at this size and style: 4 × 7
    // px = 28 px. The generator call on the next line takes the alignment modulo 3, which keeps it
    // in 0..2.
    const float tabSize = m_TabSize * font->GetCharacterWidth(' ', m_FontSize, m_FontStyle);
    TextMeshGenerator2& text =
        TextMeshGenerator2::Get(UTF16String(m_Text), font, m_Alignment % 3, 0, tabSize, m_FontSize, m_FontStyle);
    const Rectf& block = text.GetRect();
    const Vector3f placement = GetScreenPlacement();
    // The placement is normalized, and its y grows upward. anchorY turns it into top-down pixels:
    // with height 600, y 0.25 and an offset of 10, anchorY = 600 − 160 = 440.
    const float anchorX = placement.x * screenWidth + m_PixelOffset.x;
    const float anchorY = screenHeight - (placement.y * screenHeight + m_PixelOffset.y);
    // Column m_Anchor % 3 and row m_Anchor / 3 each shift the block by 0, ½ or 1 of its size.
    // Anchor 4 with a 200×40 block gives left = anchorX − 100 and top = anchorY − 20.
    const float left = anchorX - static_cast<float>(m_Anchor % 3) * 0.5F * block.width;
    const float top = anchorY - static_cast<float>(m_Anchor / 3) * 0.5F * block.height;
    Matrix4x4f world;
    // block.x is the layout's own left offset that alignment produces, so subtracting it puts the
    // block's edge at left. floor(v + 0.5) rounds to whole pixels: 99.6 becomes 100.
    world.SetTranslate(Vector3f(std::floor(left - block.x + 0.5F), std::floor(top + 0.5F), 0));
    GfxDevice& device = GetGfxDevice();
    device.SetWorldMatrix(world);
    // A pass whose SetPass returns null is skipped, and the remaining passes still draw.
    for (int pass = 0; pass < material->GetPassCount(); ++pass)
        if (const VertexChannelMap* channels = material->SetPass(pass))
            text.Render(*channels);
    // This restores identity so that later drawing does not inherit the text's translation.
    device.SetWorldMatrix(Matrix4x4f::identity);
}
