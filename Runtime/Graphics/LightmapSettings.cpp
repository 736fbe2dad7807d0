// Holds a level's serialized lightmap list and a parallel list of resolved device texture IDs, and
// binds one object's lightmap textures, scale-offset and texture matrix into the built-in shader
// parameters. The ID list is rebuilt after load, after SetLightmaps and after AppendLightmaps, so
// GetLightmapTextures and SetupObjectLightmaps see the current textures. The stored list is cut to
// kMaxLightmaps on consistency checks. The file also sets an object's world matrix and normal mode
// and reads the soft-vegetation pass mask.
#define OXBEL_LOG_FILE "Runtime/Graphics/LightmapSettings"
#include "Runtime/Graphics/LightmapSettings.h"

#include <algorithm>

#include "External/shaderkit/Library/BuiltinShaderParams.h"
#include "External/shaderkit/Library/ShaderKeyword.h"
#include "External/shaderkit/Library/ShaderKitState.h"
#include "Runtime/BaseClasses/ManagerContext.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GfxDeviceTypes.h"
#include "Runtime/Graphics/DefaultTextures.h"
#include "Runtime/Graphics/Texture2D.h"
#include "Runtime/Misc/QualitySettings.h"
#include "Runtime/Serialize/SerializeUtility.h"
#include "Runtime/Utilities/LogAssert.h"

OXBEL_IMPLEMENT_CLASS(LightmapSettings)
IMPLEMENT_OBJECT_SERIALIZE(LightmapSettings)

namespace
{
int TextureID(const PPtr<Texture2D>& texture)
{
    Texture2D* resolved = texture.Get();
    // An unset or unresolvable texture gives 0, which SetupObjectLightmaps reads as no lightmap.
    return resolved ? resolved->GetTextureID() : 0;
}

// The built-in value index of a name of one of the built-in tables; -1 when it is not there.
template <bool (*Find)(std::string_view, int*)> int BuiltinIndex(const char* name)
{
    // The index stays -1 when Find does not set it.
    int index = -1;
    return Find(name, &index) ? index : -1;
}

void BindBuiltinTexture(int index, int textureID)
{
    // A name missing from the built-in table gave -1, so nothing is bound for it.
    if (index >= 0)
        GetBuiltinShaderParams().textures[index].AssignTexture(textureID, kTexDim2D);
}
} // namespace

template <class TransferFunction> void LightmapData::Transfer(TransferFunction& transfer)
{
    transfer.Transfer(m_Lightmap, "m_Lightmap");
    transfer.Transfer(m_IndirectLightmap, "m_IndirectLightmap");
}

template <class TransferFunction> void LightmapSettings::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    // The field order and names define the stored layout; Align pads after the trailing bool.
    transfer.Transfer(m_Lightmaps, "m_Lightmaps");
    transfer.Transfer(m_LightmapsMode, "m_LightmapsMode");
    transfer.Transfer(m_UseDualLightmapsInForward, "m_UseDualLightmapsInForward");
    transfer.Align();
}

void LightmapSettings::CheckConsistency()
{
    Super::CheckConsistency();
    // For example, a stored list of 300 lightmaps is cut to the first 254.
    if (static_cast<int>(m_Lightmaps.size()) <= kMaxLightmaps)
        return;
    WarningStringObject(Format("The level lists %d lightmaps; only the first %d are used",
                               static_cast<int>(m_Lightmaps.size()), kMaxLightmaps),
                        this);
    m_Lightmaps.resize(kMaxLightmaps);
}

void LightmapSettings::DidLoad(int mode)
{
    Super::DidLoad(mode);
    // Texture IDs are not serialized, so they are resolved from the loaded list.
    RebuildTextureIDs();
}

void LightmapSettings::RebuildTextureIDs()
{
    // Entry i holds the IDs of m_Lightmaps[i], which keeps the two lists' indices parallel.
    m_TextureIDs.clear();
    for (const LightmapData& data : m_Lightmaps)
        m_TextureIDs.push_back({TextureID(data.m_Lightmap), TextureID(data.m_IndirectLightmap)});
}

LightmapSettings::TextureIDs LightmapSettings::GetLightmapTextures(int index) const
{
    // Negative indices and indices past the list, such as 254 and 255, give (0, 0).
    return index >= 0 && index < static_cast<int>(m_TextureIDs.size()) ? m_TextureIDs[static_cast<size_t>(index)]
                                                                       : TextureIDs();
}

void LightmapSettings::SetLightmaps(const std::vector<LightmapData>& lightmaps)
{
    m_Lightmaps = lightmaps;
    // The list is cut before resolving, so the ID list matches the lightmaps that were kept.
    CheckConsistency();
    RebuildTextureIDs();
}

void LightmapSettings::AppendLightmaps(const std::vector<LightmapData>& lightmaps)
{
    const int existing = static_cast<int>(m_Lightmaps.size());
    const int added = static_cast<int>(lightmaps.size());
    // Clamping at 0 keeps the copy count from going negative when the list is already full. For
    // example, with 250 existing and 10 added, room is 4: the error is reported, the list grows to
    // 260, 4 entries are copied and 6 stay empty with IDs of 0.
    const int room = std::max(kMaxLightmaps - existing, 0);
    if (existing + added > kMaxLightmaps)
        ErrorString(Format("Can't append %i lightmaps, since that would exceed the %i lightmaps limit. Appending only "
                           "%i lightmaps. Objects that use lightmaps past that limit won't get proper lightmaps.",
                           added, kMaxLightmaps, room));
    m_Lightmaps.resize(static_cast<size_t>(existing + added));
    std::copy_n(lightmaps.begin(), std::min(added, room), m_Lightmaps.begin() + existing);
    RebuildTextureIDs();
}

bool SetupObjectLightmaps(const LightmapSettings* settings, int lightmapIndex, const Vector4f& tilingOffset,
                          bool setMatrix)
{
    // Keyword IDs are created on the first call and reused afterwards.
    static const int lightmapOn = ShaderKeyword::Create("LIGHTMAP_ON");
    static const int lightmapOff = ShaderKeyword::Create("LIGHTMAP_OFF");
    const LightmapSettings::TextureIDs textures =
        settings ? settings->GetLightmapTextures(lightmapIndex) : LightmapSettings::TextureIDs();
    // A missing lightmap texture, null settings or an out-of-range index all end here.
    if (textures.lightmap == 0)
    {
        ShaderKeyword::Enable(lightmapOff);
        ShaderKeyword::Disable(lightmapOn);
        return false;
    }
    ShaderKeyword::Enable(lightmapOn);
    ShaderKeyword::Disable(lightmapOff);
    // Built-in indices are looked up only once; -1 means the name is unknown, and the binding is
    // then skipped.
    static const int lightmapTexture = BuiltinIndex<&BuiltinShaderParams::FindTexture>("oxbel_Lightmap");
    static const int indirectTexture = BuiltinIndex<&BuiltinShaderParams::FindTexture>("oxbel_LightmapInd");
    BindBuiltinTexture(lightmapTexture, textures.lightmap);
    // Without an indirect part the black texture is bound, so the indirect slot is reassigned on
    // every call with a lightmap.
    BindBuiltinTexture(indirectTexture, textures.indirect ? textures.indirect : GetBlackTextureID());
    BuiltinShaderParams& params = GetBuiltinShaderParams();
    static const int scaleOffset = BuiltinIndex<&BuiltinShaderParams::FindVector>("oxbel_LightmapST");
    // The scale-offset vector is set whether or not setMatrix is set.
    if (scaleOffset >= 0)
        params.vectors[scaleOffset] = tilingOffset;
    static const int matrix = BuiltinIndex<&BuiltinShaderParams::FindMatrix>("oxbel_LightmapMatrix");
    if (setMatrix && matrix >= 0)
    {
        Matrix4x4f& m = params.matrices[matrix];
        // Scale on the diagonal and offset in the translation column map uv to uv * (x, y) + (z,
        // w); for example, (0.5, 0.5, 0.25, 0) maps (1, 1) to (0.75, 0.5).
        m.SetIdentity();
        m.Get(0, 0) = tilingOffset.x;
        m.Get(1, 1) = tilingOffset.y;
        m.Get(0, 3) = tilingOffset.z;
        m.Get(1, 3) = tilingOffset.w;
    }
    return true;
}

void SetupObjectMatrix(const Matrix4x4f& matrix, int transformFlags)
{
    GfxDevice& device = GetGfxDevice();
    device.SetWorldMatrix(matrix);
    // 0x4 wins over 0x2, so flags 0x6 give full normalisation.
    const int normalMode = (transformFlags & 0x4)   ? kNormalizationFull
                           : (transformFlags & 0x2) ? kNormalizationScale
                                                    : kNormalizationDisabled;
    device.SetNormalizeAndWinding(normalMode, (transformFlags & 0x8) != 0);
}

unsigned char GetCurrentQualityPassMask()
{
    QualitySettings* quality = GetQualitySettingsPtr();
    // Without quality settings the mask is 0.
    return quality && quality->GetCurrent().softVegetation ? 1 : 0;
}
