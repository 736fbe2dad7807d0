#pragma once
#include <string>

#include "Runtime/Camera/RenderLayers/GUIElement.h"
#include "Runtime/Math/Vector2f.h"
#include "Runtime/Serialize/PPtr.h"
#include "Runtime/Serialize/SerializeDeclare.h"

class Font;
class Material;

// Screen-space text: a string with its placement settings, a font and a material (either may be left to the
// built-in default font). Owned by its game object; main thread only.
class GUIText : public GUIElement
{
    OXBEL_DECLARE_CLASS(GUIText, GUIElement)
    DECLARE_OBJECT_SERIALIZE(GUIText)
    GUIText(BaseAllocator* allocator, ObjectCreationMode mode);

    // Placement settings only; the text, the references and the size and style overrides stay.
    void Reset() override;
    void RenderGUIElement(float screenWidth, float screenHeight) override;

    // The font, or the built-in default font.
    Font* GetFont() const;
    // The font and material to draw with: the own ones, the font's default material, or the default font's;
    // both null (reported once) when the default font or its material cannot be loaded.
    void GetFontAndMaterial(Font*& font, Material*& material) const;
    Material* GetMaterial() const;
    void SetMaterial(Material* material);

    const std::string& GetText() const { return m_Text; }
    void SetText(const std::string& text) { m_Text = text; }

    std::string m_Text;
    short m_Anchor = 0;    // text anchor 0..8: which point of the block sits at the position
    short m_Alignment = 0; // line alignment: 0 left, 1 centre, 2 right
    Vector2f m_PixelOffset{0, 0};
    float m_LineSpacing = 1.0F;
    float m_TabSize = 4.0F; // in widths of the font's blank
    PPtr<Font> m_Font;
    PPtr<Material> m_Material;
    int m_FontSize = 0;
    int m_FontStyle = 0;
    bool m_PixelCorrect = true;
};
