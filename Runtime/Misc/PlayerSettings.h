#pragma once
#include <string>

#include "Runtime/BaseClasses/GlobalGameManager.h"
#include "Runtime/Serialize/SerializeDeclare.h"

// The player's start-up options: orientation and resolution choices, names, the default rendering path,
// background running and audio behaviour. A global settings manager in slot 0 of the manager table, read from
// "mainData".
class PlayerSettings : public GlobalGameManager
{
    OXBEL_DECLARE_CLASS(PlayerSettings, GlobalGameManager)
    DECLARE_OBJECT_SERIALIZE(PlayerSettings)
    PlayerSettings(BaseAllocator* allocator, ObjectCreationMode mode);

    // Keeps the rendering path within 0..2.
    void CheckConsistency() override;

    // The supported aspect ratios, stored in this order.
    struct AspectRatios
    {
        bool m_4_3 = true;
        bool m_5_4 = true;
        bool m_16_10 = true;
        bool m_16_9 = true;
        bool m_Others = true;

        static const char* GetTypeString() { return "AspectRatios"; }
        template <class TransferFunction> void Transfer(TransferFunction& transfer);
    };

    // 0 portrait, 1 portrait upside down, 2 landscape left, 3 landscape right.
    int GetDefaultScreenOrientation() const { return defaultScreenOrientation; }
    void SetDefaultScreenOrientation(int orientation) { defaultScreenOrientation = orientation; }
    int GetTargetResolution() const { return targetResolution; }
    // Default path of cameras whose own path is -1; 0..2.
    int GetRenderingPath() const { return m_RenderingPath; }
    void SetRenderingPath(int path) { m_RenderingPath = path; }
    bool GetRunInBackground() const { return runInBackground; }
    // Stores the value; turning it on (from off) sets a paused player running again.
    void SetRunInBackground(bool run);
    bool GetOverrideIPodMusic() const { return overrideIPodMusic; }
    void SetOverrideIPodMusic(bool silencesOthers) { overrideIPodMusic = silencesOthers; }
    bool GetUsePlayerLog() const { return usePlayerLog; }
    const std::string& GetCompanyName() const { return companyName; }
    const std::string& GetProductName() const { return productName; }
    int GetDefaultScreenWidth() const { return defaultScreenWidth; }
    int GetDefaultScreenHeight() const { return defaultScreenHeight; }
    int GetDefaultWebScreenWidth() const { return defaultScreenWidthWeb; }
    int GetDefaultWebScreenHeight() const { return defaultScreenHeightWeb; }
    const AspectRatios& GetSupportedAspectRatios() const { return m_SupportedAspectRatios; }
    // Never set in this player: both are empty.
    const std::string& GetAbsoluteURL() const { return m_AbsoluteURL; }
    const std::string& GetSrcValue() const { return m_SrcValue; }

private:
    // Member names follow the stored field names.
    bool AndroidProfiler;
    int defaultScreenOrientation;
    int targetDevice;
    int targetPlatform;
    int targetResolution;
    std::string companyName;
    std::string productName;
    int defaultScreenWidth;
    int defaultScreenHeight;
    int defaultScreenWidthWeb;
    int defaultScreenHeightWeb;
    int m_RenderingPath;
    int displayResolutionDialog;
    bool defaultIsFullScreen;
    bool useAlphaInDashboard;
    bool runInBackground;
    bool captureSingleScreen;
    bool overrideIPodMusic;
    bool usePlayerLog;
    AspectRatios m_SupportedAspectRatios;
    std::string m_AbsoluteURL;
    std::string m_SrcValue;
};
