#pragma once
#include <cstdint>
#include <mutex>
#include <string>

// What the native UI package keeps between calls: prompt colours, push-service credentials (in memory only:
// they are never stored, logged or sent), the scale of picked photos, the badge number, the activity indicator,
// whether the mail stand-in is on, and the review prompt's rule over the user defaults. Any thread (one lock).
class NativeUIService
{
public:
    static NativeUIService& Shared();

    struct Color
    {
        float r = 0.0F, g = 0.0F, b = 0.0F, a = 0.0F;
    };
    // 0xRRGGBBAA, each channel over 255.
    static Color ColorFromRgba(uint32_t rgba);
    void SetPromptColors(uint32_t border, uint32_t gradientStopOne, uint32_t gradientStopTwo);
    Color GetPromptBorderColor() const;
    Color GetPromptGradientColor(int stop) const; // stop 1 or 2

    void SetPushCredentials(const std::string& key, const std::string& secret);
    bool HasPushCredentials() const;

    void SetPhotoScale(float scale);
    float GetPhotoScale() const;
    void SetBadgeCount(int count);
    int GetBadgeCount() const;

    enum class Activity
    {
        kNone,
        kFullScreen,
        kBezelWithLabel,
        kBezelWithImage,
    };
    void SetActivity(Activity activity, const std::string& label);
    Activity GetActivity() const;

    // Off until a test turns it on: with it, the mail composer "sends" by writing an .eml file into the
    // documents folder.
    void SetMailStandInEnabled(bool enabled);
    bool IsMailStandInEnabled() const;

    // The review prompt's rule. Counts this call as a launch and tells whether the review alert may show now;
    // the first time it only stores when to ask (hours ahead). Keys live in the user defaults.
    bool RecordReviewRequest(int launchCount, int hoursBetweenPrompts, const std::string& reviewUrl);
    // The URL the review alert's second button opens (AskForReviewImmediately sets it without the rule).
    void SetReviewUrl(const std::string& reviewUrl);
    // A review alert's button: 0 asks again later, 1 remembers this version as reviewed and opens the review
    // URL, 2 never asks again. Every button restarts the launch count.
    void AnswerReviewAlert(int button);

    // The first of the preferred languages in the user defaults ("fr,en" gives "fr"), else "en".
    static std::string GetCurrentLanguage();

    // Forgets everything but the user defaults (tests).
    void Reset();

private:
    mutable std::mutex m_Lock;
    Color m_PromptColors[3];
    std::string m_PushKey;
    std::string m_PushSecret;
    float m_PhotoScale = 1.0F;
    int m_BadgeCount = 0;
    Activity m_Activity = Activity::kNone;
    std::string m_ActivityLabel;
    bool m_IsMailStandInEnabled = false;
    int m_ReviewHours = 0;
    std::string m_ReviewUrl;
};
