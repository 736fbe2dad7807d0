// Serializes a texture's sampling settings, clamps loaded filter and wrap values into range and
// hands them to the graphics device. Anisotropy requests are bounded by limits shared by every
// texture, which SetAnisoLimits replaces at once.
#define OXBEL_LOG_FILE "Runtime/Graphics/TextureSettings"
#include "Runtime/Graphics/TextureSettings.h"

#include <algorithm>

#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Serialize/SerializeUtility.h"
#include "Runtime/Utilities/LogAssert.h"

namespace
{
int gAnisoMinimum = 1;
int gAnisoMaximum = 16;
} // namespace

template <class TransferFunction> void TextureSettings::Transfer(TransferFunction& transfer)
{
    transfer.Transfer(m_FilterMode, "m_FilterMode");
    transfer.Transfer(m_Aniso, "m_Aniso");
    transfer.Transfer(m_MipBias, "m_MipBias");
    transfer.Transfer(m_WrapMode, "m_WrapMode");
}

// Explicit instantiations, so code in other files can link Transfer for these five transfer kinds.
template void TextureSettings::Transfer(TypeTreeTransfer&);
template void TextureSettings::Transfer(BinaryWriteTransfer&);
template void TextureSettings::Transfer(SwappedBinaryReadTransfer&);
template void TextureSettings::Transfer(BinaryReadTransfer&);
template void TextureSettings::Transfer(PPtrRemapTransfer&);

void TextureSettings::CheckConsistency()
{
    // Out-of-range values from a file become the nearest valid mode; for example, a filter of 5
    // becomes trilinear.
    m_FilterMode = std::clamp(m_FilterMode, static_cast<int>(kTexFilterNearest), static_cast<int>(kTexFilterTrilinear));
    m_WrapMode = std::clamp(m_WrapMode, static_cast<int>(kTexWrapRepeat), static_cast<int>(kTexWrapClamp));
}

int TextureSettings::GetAnisoLevel() const
{
    if (m_Aniso == 0 || m_FilterMode == kTexFilterNearest)
        return 1;
    // With limits 1..16, a request of 20 yields 16 and a request of -3 yields 1.
    return m_Aniso < gAnisoMinimum ? gAnisoMinimum : std::min(m_Aniso, gAnisoMaximum);
}

void TextureSettings::Apply(int textureID, int dimension, bool hasMipMaps) const
{
    // Nothing is sent without a device, or for a texture ID the device does not know.
    if (!IsGfxDevice() || !GetGfxDevice().IsTexture(textureID))
        return;
    GfxTextureParams params;
    params.wrapMode = m_WrapMode;
    params.anisoLevel = GetAnisoLevel();
    params.hasMipMaps = hasMipMaps;
    GetGfxDevice().SetTextureParams(textureID, dimension, m_FilterMode, params);
}

void TextureSettings::SetAnisoLimits(int minimum, int maximum)
{
    if (minimum < 1)
        ErrorString("gUserMinAniso < 1");
    if (maximum > 16)
        ErrorString("gUserMaxAniso > 16");
    // The limits are stored even after an error is reported.
    gAnisoMinimum = minimum;
    gAnisoMaximum = maximum;
}

int TextureSettings::GetAnisoMinimum()
{
    return gAnisoMinimum;
}
int TextureSettings::GetAnisoMaximum()
{
    return gAnisoMaximum;
}
