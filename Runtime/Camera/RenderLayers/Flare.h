#pragma once
#include <vector>

#include "Runtime/BaseClasses/NamedObject.h"
#include "Runtime/Math/ColorRGBAf.h"
#include "Runtime/Math/Vector3f.h"
#include "Runtime/Serialize/PPtr.h"
#include "Runtime/Serialize/SerializeDeclare.h"

class Texture;
struct ChannelAssigns;
struct FlareRecord;

// Flares and lens flares keep their class IDs but are not in the class registry: no flare asset can be made
// from or read out of a file. Registering them is all it takes to let flares through.
constexpr int kClassIDFlare = 121;
constexpr int kClassIDLensFlare = 123;

// One quad of a flare, cut from a cell of the flare's texture.
struct FlareElement
{
    unsigned int m_ImageIndex = 0;
    float m_Position = 0.0F; // 0 at the source, 1 on the view centre, beyond 1 past it
    float m_Size = 0.5F;     // half-extent is 0.01 x size x the source's depth: constant on screen
    ColorRGBAf m_Color{1, 1, 1, 0};
    bool m_UseLightColor = true;
    bool m_Rotate = false; // a diagonal points along the line to the view centre
    bool m_Zoom = true;    // the size follows the brightness
    bool m_Fade = true;    // a source-coloured element follows the brightness

    static const char* GetTypeString() { return "FlareElement"; }
    template <class TransferFunction> void Transfer(TransferFunction& transfer);
};

// A lens-flare asset: quads drawn along the line from a bright point through the view centre.
class Flare : public NamedObject
{
    OXBEL_DECLARE_CLASS(Flare, NamedObject)
    DECLARE_OBJECT_SERIALIZE(Flare)
    Flare(BaseAllocator* allocator, ObjectCreationMode mode) : NamedObject(allocator, mode) {}

    // One element, layout 0, fog on.
    void Reset() override;
    void DidLoad(int mode) override;

    // The layouts of image cells: 0 one large and four small, 1 one large, two medium and eight small, L >= 2 a
    // grid of (L - 1) x (L - 1). u0 .. u1 across, d0 .. d1 measured down from the top edge.
    static void CellOf(int layout, unsigned index, float hx, float hy, float& u0, float& u1, float& d0, float& d1);

    // Writes and draws the quads for a camera-space source position p at brightness x.
    void Draw(const Vector3f& p, float brightness, const FlareRecord& record, const ChannelAssigns& channels);

    std::vector<FlareElement> m_Elements;
    PPtr<Texture> m_FlareTexture;
    int m_TextureLayout = 0;
    bool m_UseFog = true;

private:
    float m_HalfTexelX = -1.0F; // -1: computed at the next draw
    float m_HalfTexelY = -1.0F;
};
