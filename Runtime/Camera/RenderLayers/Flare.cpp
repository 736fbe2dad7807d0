/*
 * Serializes lens-flare assets and their elements, maps an image index to a cell of the flare
 * texture, and draws one flare. FlareManager calls Draw once per visible source, after it has
 * applied the flare pass, with a camera-space position and a faded brightness. Draw writes one
 * quad per element into the dynamic vertex buffer and draws them all in a single call. The
 * half-texel insets are cached per flare, cleared on load and worked out again at the next Draw.
 */
#include "Runtime/Camera/RenderLayers/Flare.h"

#include <cmath>

#include "Runtime/BaseClasses/ManagerContext.h"
#include "Runtime/Camera/RenderLayers/FlareManager.h"
#include "Runtime/Camera/RenderLayers/FlareReference.h"
#include "Runtime/Camera/RenderSettings.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/VBO.h"
#include "Runtime/GfxDevice/opengles/VBOGLES.h"
#include "Runtime/Graphics/Texture.h"
#include "Runtime/Math/ColorRGBA32.h"
#include "Runtime/Serialize/SerializeUtility.h"

OXBEL_IMPLEMENT_CLASS(Flare)
IMPLEMENT_OBJECT_SERIALIZE(Flare)

namespace
{
struct FlareVertex
{
    Vector3f position;
    ColorRGBA32 color;
    float u, v;
};
// The size check guards the stride the buffer is filled with: 12 bytes of position, 4 of packed
// colour and 8 of texture coordinates.
static_assert(sizeof(FlareVertex) == 24, "flare vertices are 24 bytes");
const uint32_t kFlareChannels = 13; // vertex, colour, texcoord
} // namespace

Flare* FlareReference::Resolve() const
{
    // An ID of 0 gives null without a lookup, and an object of another type also gives null
    // through the dynamic_cast.
    return instanceID ? dynamic_cast<Flare*>(InstanceIDToObject(instanceID)) : nullptr;
}

template <class TransferFunction> void FlareElement::Transfer(TransferFunction& transfer)
{
    transfer.Transfer(m_ImageIndex, "m_ImageIndex", 0x800);
    transfer.Transfer(m_Position, "m_Position", 0x800);
    transfer.Transfer(m_Size, "m_Size", 0x800);
    transfer.Transfer(m_Color, "m_Color", 0x800);
    transfer.Transfer(m_UseLightColor, "m_UseLightColor");
    transfer.Transfer(m_Rotate, "m_Rotate");
    transfer.Transfer(m_Zoom, "m_Zoom");
    transfer.Transfer(m_Fade, "m_Fade");
}

template <class TransferFunction> void Flare::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.Transfer(m_FlareTexture, "m_FlareTexture", 0x800);
    transfer.Transfer(m_TextureLayout, "m_TextureLayout", 0x800);
    transfer.Transfer(m_Elements, "m_Elements", 0x800);
    transfer.Transfer(m_UseFog, "m_UseFog");
}

void Flare::Reset()
{
    Super::Reset();
    // A reset flare has exactly one default element.
    m_Elements.assign(1, FlareElement());
    m_TextureLayout = 0;
    m_UseFog = true;
}

void Flare::DidLoad(int mode)
{
    Super::DidLoad(mode);
    // Marks the half-texel insets stale, because the texture may have changed with the load; the
    // next Draw reads its size again.
    m_HalfTexelX = m_HalfTexelY = -1.0F;
}

void Flare::CellOf(int layout, unsigned k, float hx, float hy, float& u0, float& u1, float& d0, float& d1)
{
    if (layout == 0)
    {
        if (k == 0)
        {
            u0 = hx, u1 = 1.0F - hx, d0 = hy, d1 = 0.5F - hy;
            return;
        }
        // Layout 0: cell 0 is the top half, and cells 1..4 are half-wide, quarter-high cells in
        // two rows below it, filled left to right. Example k = 3: c = 0, r = 1, giving u from hx
        // to 0.5 - hx and d from 0.75 + hy to 1 - hy.
        const float c = static_cast<float>((k - 1) % 2), r = static_cast<float>((k - 1) / 2);
        u0 = hx + 0.5F * c, u1 = 0.5F * (c + 1.0F) - hx;
        d0 = 0.5F + 0.25F * r + hy, d1 = 0.5F + 0.25F * (r + 1.0F) - hy;
        return;
    }
    if (layout == 1)
    {
        // Layout 1: cells 0..2 start at the left edge, with 0 the top half and 1 and 2 the left
        // halves of the next two quarter rows; cells from 3 on fill the quarter-wide, eighth-high
        // grid to their right, two per row.
        if (k <= 2)
        {
            u0 = 0.0F, u1 = (k == 0 ? 1.0F : 0.5F) - hx;
            d0 = k == 0 ? 0.0F : (k == 1 ? 0.5F : 0.75F);
            d1 = (k == 0 ? 0.5F : (k == 1 ? 0.75F : 1.0F)) - hy;
            return;
        }
        const float c = static_cast<float>((k - 3) % 2), r = static_cast<float>((k - 3) / 2);
        u0 = 0.5F + 0.25F * c + hx, u1 = 0.5F + 0.25F * (c + 1.0F) - hx;
        d0 = 0.5F + 0.125F * r + hy, d1 = 0.5F + 0.125F * (r + 1.0F) - hy;
        return;
    }
    // Any other layout L is a grid of L - 1 cells per side, filled row by row. Example L = 3, k =
    // 3: n = 2, t = 0.5, c = 1, r = 1, which is the bottom-right quarter.
    const unsigned n = static_cast<unsigned>(layout - 1);
    const float t = 1.0F / static_cast<float>(n);
    const float c = static_cast<float>(k % n), r = static_cast<float>(k / n);
    u0 = hx + c * t, u1 = (c + 1.0F) * t - hx;
    d0 = hy + r * t, d1 = (r + 1.0F) * t - hy;
}

void Flare::Draw(const Vector3f& p, float brightness, const FlareRecord& record, const ChannelAssigns& channels)
{
    // The insets move each cell edge half a texel inwards so that filtering does not pick up the
    // neighbouring cell; a missing or empty texture gives no inset.
    if (m_HalfTexelX == -1.0F)
    {
        const Texture* texture = m_FlareTexture.Get();
        m_HalfTexelX = texture && texture->GetDataWidth() > 0 ? 0.5F / texture->GetDataWidth() : 0.0F;
        m_HalfTexelY = texture && texture->GetDataHeight() > 0 ? 0.5F / texture->GetDataHeight() : 0.0F;
    }
    float dx = p.x, dy = p.y;
    const float length2 = dx * dx + dy * dy;
    // The unit direction from the view axis to the source steers rotated elements. A source on the
    // axis falls back to +x rather than dividing by nearly zero.
    if (length2 > 0.00001F)
    {
        const float length = std::sqrt(length2);
        dx /= length, dy /= length;
    }
    else
        dx = 1.0F, dy = 0.0F;
    float x = brightness;
    // x is the brightness after fog, so a source deep in fog dims, zoomed elements shrink and
    // faded elements fade.
    if (m_UseFog)
        if (const RenderSettings* settings = GetRenderSettingsPtr())
            x *= 1.0F - settings->CalcFogFactor(p.z);

    const int count = static_cast<int>(m_Elements.size());
    // This test comes after the inset caching, so the insets stay cached. A negative layout draws
    // nothing.
    if (count == 0 || m_TextureLayout < 0)
        return;
    DynamicVBO& vbo = GetGfxDevice().GetDynamicVBO();
    void* vertices = nullptr;
    void* indices = nullptr;
    // Four vertices per element and no indices, since the buffer draws quads. When there is no
    // room, the flare is skipped for this frame.
    if (!vbo.GetChunk(kFlareChannels, 4 * count, 0, kPrimitiveQuads, &vertices, &indices))
        return;
    FlareVertex* out = static_cast<FlareVertex*>(vertices);
    for (const FlareElement& e : m_Elements)
    {
        float u0, u1, d0, d1;
        CellOf(m_TextureLayout, e.m_ImageIndex, m_HalfTexelX, m_HalfTexelY, u0, u1, d0, d1);
        // Multiplying by the depth keeps the screen size constant under perspective. Example: size
        // 0.5, depth 10 and zoom off give a half-extent of 0.05.
        const float size = e.m_Size * p.z * (e.m_Zoom ? x * 0.01F : 0.01F);
        // The four corners below are (-a,-b) turned by 90 degrees each time, a square whose
        // half-diagonal is (a,b). Unrotated, a = b gives an axis-aligned square; rotated, a
        // diagonal of length 1.4 x size points along (dx,dy).
        const float a = e.m_Rotate ? 1.4F * size * dx : size;
        const float b = e.m_Rotate ? 1.4F * size * dy : size;
        // 0 at the source, 1 on the view axis at the same depth.
        const Vector3f centre = p + (Vector3f(0, 0, p.z) - p) * e.m_Position;
        ColorRGBAf color = e.m_Color;
        // An element using the light colour follows the brightness only when m_Fade is set; any
        // other element always follows it.
        if (e.m_UseLightColor)
        {
            color = ColorRGBAf(color.r * record.color.r, color.g * record.color.g, color.b * record.color.b,
                               color.a * record.color.a);
            if (e.m_Fade)
                color = ColorRGBAf(color.r * x, color.g * x, color.b * x, color.a * x);
        }
        else
            color = ColorRGBAf(color.r * x, color.g * x, color.b * x, color.a * x);
        const ColorRGBA32 packed(color);
        // v is 1 - d because CellOf measures d down from the top edge.
        out[0] = {Vector3f(centre.x - a, centre.y - b, centre.z), packed, u1, 1.0F - d0};
        out[1] = {Vector3f(centre.x + b, centre.y - a, centre.z), packed, u0, 1.0F - d0};
        out[2] = {Vector3f(centre.x + a, centre.y + b, centre.z), packed, u0, 1.0F - d1};
        out[3] = {Vector3f(centre.x - b, centre.y + a, centre.z), packed, u1, 1.0F - d1};
        out += 4;
    }
    // Every element wrote four vertices, so count quads are drawn, passed as 2 x count triangles.
    vbo.ReleaseChunk(4 * count, 0);
    vbo.DrawChunk(channels, 2 * count);
}
