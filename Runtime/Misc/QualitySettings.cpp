/*
 * Holds six quality levels, fills them in Reset, keeps their fields in range in CheckConsistency,
 * and serializes them under the level names. Reading the data makes the stored mobile default the
 * current level; DidLoad then lets the player preference replace it and applies the result to the
 * textures.
 */
#include "Runtime/Misc/QualitySettings.h"

#include <algorithm>

#include "Runtime/Graphics/Texture.h"
#include "Runtime/Misc/PlayerPrefs.h"
#include "Runtime/Serialize/SerializeUtility.h"

OXBEL_IMPLEMENT_CLASS(QualitySettings)

namespace
{
const int kQualityMetaFlags = 0x800;
// The keys the six levels are serialized under, in enum order.
const char* const kLevelNames[QualitySettings::kLevelCount] = {"Fastest", "Fast",      "Simple",
                                                               "Good",    "Beautiful", "Fantastic"};

// Only 1, 2 and 4 are meaningful counts (cascades, bone weights); 3 rounds down.
int ClampToOneTwoOrFour(int value)
{
    // For example, 0 becomes 1 and 7 becomes 4.
    value = std::clamp(value, 1, 4);
    return value == 3 ? 2 : value;
}

// Arguments follow the field order of QualitySetting up to antiAliasing; soft particles are on
// exactly when antiAliasing is above 0, and soft sets both soft vegetation and sync to vertical
// blank.
QualitySetting MakeLevel(int pixelLights, int shadows, int shadowResolution, int cascades, float distance, int weights,
                         int textureQuality, int anisotropic, int antiAliasing, bool soft)
{
    QualitySetting level;
    level.pixelLightCount = pixelLights;
    level.shadows = shadows;
    level.shadowResolution = shadowResolution;
    level.shadowCascades = cascades;
    level.shadowDistance = distance;
    level.blendWeights = weights;
    level.textureQuality = textureQuality;
    level.anisotropicTextures = anisotropic;
    level.antiAliasing = antiAliasing;
    level.softParticles = antiAliasing > 0;
    level.softVegetation = soft;
    level.syncToVBL = soft;
    return level;
}
} // namespace

template <class TransferFunction> void QualitySetting::Transfer(TransferFunction& transfer)
{
    // Field names and order set the serialized layout of a level; every field carries the same
    // meta flags, and softVegetation adds one more flag to them.
    transfer.Transfer(pixelLightCount, "pixelLightCount", kQualityMetaFlags);
    transfer.Transfer(shadows, "shadows", kQualityMetaFlags);
    transfer.Transfer(shadowResolution, "shadowResolution", kQualityMetaFlags);
    transfer.Transfer(shadowCascades, "shadowCascades", kQualityMetaFlags);
    transfer.Transfer(shadowDistance, "shadowDistance", kQualityMetaFlags);
    transfer.Transfer(blendWeights, "blendWeights", kQualityMetaFlags);
    transfer.Transfer(textureQuality, "textureQuality", kQualityMetaFlags);
    transfer.Transfer(anisotropicTextures, "anisotropicTextures", kQualityMetaFlags);
    transfer.Transfer(antiAliasing, "antiAliasing", kQualityMetaFlags);
    transfer.Transfer(softParticles, "softParticles", kQualityMetaFlags);
    transfer.Transfer(softVegetation, "softVegetation", kQualityMetaFlags | 0x1);
    transfer.Transfer(syncToVBL, "syncToVBL", kQualityMetaFlags);
    transfer.Align();
}

QualitySettings::QualitySettings(BaseAllocator* allocator, ObjectCreationMode mode) : GlobalGameManager(allocator, mode)
{
    // A freshly produced manager starts with the default table before any data is read over it.
    Reset();
}

void QualitySettings::Reset()
{
    m_DefaultStandaloneQuality = kGood;
    m_DefaultWebPlayerQuality = kGood;
    m_DefaultMobileQuality = kGood;
    m_EditorQuality = kGood;
    // For example, Good has 2 pixel lights, shadow type 2 at resolution 1, 2 cascades to a
    // distance of 100, 2 bone weights, and soft vegetation with sync on.
    m_Levels[kFastest] = MakeLevel(0, 0, 0, 1, 30.0f, 1, 1, 0, 0, false);
    m_Levels[kFast] = MakeLevel(0, 0, 0, 1, 30.0f, 2, 0, 0, 0, false);
    m_Levels[kSimple] = MakeLevel(1, 1, 0, 1, 30.0f, 2, 0, 1, 0, false);
    m_Levels[kGood] = MakeLevel(2, 2, 1, 2, 100.0f, 2, 0, 1, 0, true);
    m_Levels[kBeautiful] = MakeLevel(3, 2, 2, 2, 150.0f, 4, 0, 2, 2, true);
    m_Levels[kFantastic] = MakeLevel(4, 2, 2, 4, 300.0f, 4, 0, 2, 2, true);
}

void QualitySettings::SetCurrentIndex(int level)
{
    // Example: -1 gives 0 (Fastest), 9 gives 5 (Fantastic).
    m_EditorQuality = std::clamp(level, 0, kLevelCount - 1);
}

void QualitySettings::DidLoad(int)
{
    // The current level is the default, so without a preference the level read from data (the
    // mobile default) stays.
    SetCurrentIndex(PlayerPrefsGetInt("OxbelGraphicsQuality", m_EditorQuality));
    ApplySettings();
}

void QualitySettings::CheckConsistency()
{
    // Each range is forced, not rejected: shadows and shadowResolution go to 0..2, texture quality
    // and anisotropic filtering to 0..3, and negative light counts and distances to 0.
    for (QualitySetting& level : m_Levels)
    {
        level.pixelLightCount = std::max(level.pixelLightCount, 0);
        level.shadowDistance = std::max(level.shadowDistance, 0.0f);
        level.shadows = std::clamp(level.shadows, 0, 2);
        level.shadowResolution = std::clamp(level.shadowResolution, 0, 2);
        level.shadowCascades = ClampToOneTwoOrFour(level.shadowCascades);
        level.blendWeights = ClampToOneTwoOrFour(level.blendWeights);
        level.textureQuality = std::clamp(level.textureQuality, 0, 3);
        level.anisotropicTextures = std::clamp(level.anisotropicTextures, 0, 3);
    }
    // Re-clamps the current level so GetCurrent stays inside the table.
    SetCurrentIndex(m_EditorQuality);
}

void QualitySettings::ApplySettings()
{
    const QualitySetting& current = GetCurrent();
    // Anisotropic filtering is set first, then the texture quality is passed as the mip skip.
    Texture::SetGlobalAnisotropicFiltering(current.anisotropicTextures);
    SetTextureQualityMipSkip(current.textureQuality);
}

int QualitySettings::GetDesiredMSAASamples() const
{
    // Clamped but not snapped: 8 gives 4, and 3 stays 3.
    return std::clamp(GetCurrent().antiAliasing, 0, 4);
}

template <class TransferFunction> void QualitySettings::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.SetVersion(2);
    transfer.Transfer(m_DefaultStandaloneQuality, "m_DefaultStandaloneQuality", kQualityMetaFlags);
    transfer.Transfer(m_DefaultWebPlayerQuality, "m_DefaultWebPlayerQuality", kQualityMetaFlags);
    transfer.Transfer(m_DefaultMobileQuality, "m_DefaultMobileQuality", kQualityMetaFlags);
    // At run time this field holds the current level: it is written as such, and a read starts from the
    // mobile default.
    transfer.Transfer(m_EditorQuality, "m_EditorQuality", kQualityMetaFlags);
    // (Clamped at once: the level indexes the table, and the stored default comes from outside.)
    if (transfer.IsReading())
        m_EditorQuality = std::clamp(m_DefaultMobileQuality, 0, kLevelCount - 1);
    // Each level is transferred as a nested QualitySetting under its name, Fastest first.
    for (int i = 0; i < kLevelCount; ++i)
        transfer.Transfer(m_Levels[i], kLevelNames[i], kQualityMetaFlags);
}

IMPLEMENT_OBJECT_SERIALIZE(QualitySettings)
