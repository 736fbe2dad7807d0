/*
 * Draws a tinted texture in screen space. GetScreenRect derives the rectangle from the normalized
 * placement, the transform's local scale and the pixel inset, in top-down pixels. RenderGUIElement
 * hands that rectangle, the four borders and the colour to DrawGUITexture, and draws nothing while
 * no texture is set. CleanupClass releases the material that this drawing shares.
 */
#include "Runtime/Camera/RenderLayers/GUITexture.h"

#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/Camera/RenderLayers/DrawGUITexture.h"
#include "Runtime/Graphics/Texture.h"
#include "Runtime/Graphics/Transform.h"
#include "Runtime/Math/ColorRGBA32.h"
#include "Runtime/Math/Vector3f.h"
#include "Runtime/Serialize/SerializeUtility.h"

OXBEL_IMPLEMENT_CLASS(GUITexture)
IMPLEMENT_OBJECT_SERIALIZE(GUITexture)

GUITexture::GUITexture(BaseAllocator* allocator, ObjectCreationMode mode) : GUIElement(allocator, mode) {}

void GUITexture::Reset()
{
    Super::Reset();
    m_Color = ColorRGBAf(0.5F, 0.5F, 0.5F, 0.5F);
    m_LeftBorder = m_RightBorder = m_TopBorder = m_BottomBorder = 0;
    m_PixelInset = Rectf(0, 0, 0, 0);
}

template <class TransferFunction> void GUITexture::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.Transfer(m_Texture, "m_Texture", 0x800);
    transfer.Transfer(m_Color, "m_Color", 0x800);
    transfer.Transfer(m_PixelInset, "m_PixelInset");
    transfer.Transfer(m_LeftBorder, "m_LeftBorder");
    transfer.Transfer(m_RightBorder, "m_RightBorder");
    transfer.Transfer(m_TopBorder, "m_TopBorder");
    transfer.Transfer(m_BottomBorder, "m_BottomBorder");
}

void GUITexture::CleanupClass()
{
    ForgetGUITextureMaterial();
}

void GUITexture::SetTexture(Texture* texture)
{
    m_Texture = texture;
}

Texture* GUITexture::GetTexture() const
{
    return m_Texture.Get();
}

Rectf GUITexture::GetScreenRect(float screenWidth, float screenHeight) const
{
    const Vector3f position = GetScreenPlacement();
    // Scale starts at zero, so without a game object or transform the rectangle is only the pixel
    // inset.
    Vector3f scale(0, 0, 0);
    if (GameObject* gameObject = GetGameObjectPtr())
        if (Transform* transform = FindComponentOfClass<Transform>(*gameObject))
            scale = transform->GetLocalScale();
    const float width = scale.x * screenWidth + m_PixelInset.width;
    const float height = scale.y * screenHeight + m_PixelInset.height;
    // Example: on an 800×600 screen with position (0.5, 0.5), scale (0.25, 0.25) and no inset,
    // width = 200, height = 150, left = 400 − 100 = 300 and bottom = 300 − 75 = 225.
    const float left = position.x * screenWidth - scale.x * screenWidth * 0.5F + m_PixelInset.x;
    const float bottom = position.y * screenHeight - scale.y * screenHeight * 0.5F + m_PixelInset.y;
    // This converts bottom-up y to a top-down top edge: 600 − 225 − 150 = 225 in the example.
    return Rectf(left, screenHeight - bottom - height, width, height);
}

void GUITexture::RenderGUIElement(float screenWidth, float screenHeight)
{
    // The float colour is converted to 8-bit channels, and a null material is passed to the draw.
    if (Texture* texture = m_Texture.Get())
        DrawGUITexture(GetScreenRect(screenWidth, screenHeight), texture, m_LeftBorder, m_RightBorder, m_TopBorder,
                       m_BottomBorder, ColorRGBA32(m_Color), nullptr);
}
