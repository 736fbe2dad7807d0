#pragma once
#include "Runtime/BaseClasses/GlobalGameManager.h"
#include "Runtime/Serialize/SerializeDeclare.h"

// One graphics quality level.
struct QualitySetting
{
    int pixelLightCount = 0;
    int shadows = 0;
    int shadowResolution = 0;
    int shadowCascades = 1;
    float shadowDistance = 30.0f;
    int blendWeights = 1;
    int textureQuality = 0;
    int anisotropicTextures = 0;
    int antiAliasing = 0;
    bool syncToVBL = false;
    bool softParticles = false;
    bool softVegetation = false;

    static const char* GetTypeString() { return "QualitySetting"; }
    template <class TransferFunction> void Transfer(TransferFunction& transfer);
};

// The six graphics quality levels ("Fastest" ... "Fantastic") and the current one. A global settings manager in
// slot 13 of the manager table, read from "mainData"; the player preference "OxbelGraphicsQuality" overrides the
// stored mobile default.
class QualitySettings : public GlobalGameManager
{
    OXBEL_DECLARE_CLASS(QualitySettings, GlobalGameManager)
    DECLARE_OBJECT_SERIALIZE(QualitySettings)
    QualitySettings(BaseAllocator* allocator, ObjectCreationMode mode);

    enum
    {
        kFastest = 0,
        kFast,
        kSimple,
        kGood,
        kBeautiful,
        kFantastic,
        kLevelCount
    };

    // Takes the level from the preference (default: the current level), clamped to 0..5, then applies it.
    void DidLoad(int mode) override;
    void CheckConsistency() override;
    void Reset() override;

    // Hands the current level's anisotropic filtering, then its texture quality, to the textures.
    void ApplySettings();

    int GetCurrentIndex() const { return m_EditorQuality; }
    // Clamped to 0..5; does not apply.
    void SetCurrentIndex(int level);
    const QualitySetting& GetCurrent() const { return m_Levels[m_EditorQuality]; }
    const QualitySetting& GetLevel(int level) const { return m_Levels[level]; }
    QualitySetting& GetLevelForEditing(int level) { return m_Levels[level]; }
    int GetDefaultMobileQuality() const { return m_DefaultMobileQuality; }
    void SetDefaultMobileQuality(int level) { m_DefaultMobileQuality = level; }
    // The screen's multisample count, 0..4.
    int GetDesiredMSAASamples() const;

private:
    int m_DefaultStandaloneQuality;
    int m_DefaultWebPlayerQuality;
    int m_DefaultMobileQuality;
    // Stored as the editor's default; at run time the current level.
    int m_EditorQuality;
    QualitySetting m_Levels[kLevelCount];
};
