#pragma once
#include "Runtime/Camera/RenderLayers/GUIElement.h"
#include "Runtime/Math/ColorRGBAf.h"
#include "Runtime/Math/Rectf.h"
#include "Runtime/Serialize/PPtr.h"
#include "Runtime/Serialize/SerializeDeclare.h"

class Texture;

// A screen-space image: a texture with a tint, a pixel inset and four borders that nine-slice drawing keeps
// unstretched. Owned by its game object; main thread only.
class GUITexture : public GUIElement
{
    OXBEL_DECLARE_CLASS(GUITexture, GUIElement)
    DECLARE_OBJECT_SERIALIZE(GUITexture)
    GUITexture(BaseAllocator* allocator, ObjectCreationMode mode);

    // Colour, borders and inset; the texture stays.
    void Reset() override;
    void RenderGUIElement(float screenWidth, float screenHeight) override;
    // Where the element draws in GUI pixels: the transform's scale of the screen centred on its position, moved
    // and grown by the pixel inset.
    Rectf GetScreenRect(float screenWidth, float screenHeight) const;
    // Forgets the shared GUI texture material.
    static void CleanupClass();

    void SetColor(const ColorRGBAf& color) { m_Color = color; }
    const ColorRGBAf& GetColor() const { return m_Color; }
    void SetTexture(Texture* texture);
    Texture* GetTexture() const;

    PPtr<Texture> m_Texture;
    ColorRGBAf m_Color{0.5F, 0.5F, 0.5F, 0.5F};
    Rectf m_PixelInset{0, 0, 0, 0};
    int m_LeftBorder = 0;
    int m_RightBorder = 0;
    int m_TopBorder = 0;
    int m_BottomBorder = 0;
};
