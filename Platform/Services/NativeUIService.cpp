// Holds the native UI package's state behind one lock and keeps the review prompt's bookkeeping in
// the user defaults. Each plain setter and getter takes the lock for its own fields.
// RecordReviewRequest and AnswerReviewAlert hold the lock only to store or copy the review URL and
// hours, then read and write the user defaults without it. AnswerReviewAlert uses the URL and
// hours left by the last RecordReviewRequest or SetReviewUrl, so one of those must come first.
// Times are seconds from the plugin host, stored as text.
#define OXBEL_LOG_FILE "Platform/Services/NativeUIService"
#include "Platform/Services/NativeUIService.h"

#include <charconv>
#include <cstdlib>

#include "Platform/AppKit/UserDefaults.h"
#include "Platform/Services/PluginHost.h"
#include "Runtime/Utilities/LogAssert.h"

namespace
{
// The review bookkeeping's keys in the user defaults.
const char kDontAskAgainKey[] = "RTADontAskAgain";
const char kLastReviewedVersionKey[] = "RTALastReviewedVersion";
const char kLaunchesSinceAskedKey[] = "RTATimesLaunchedSinceAsked";
const char kNextTimeToAskKey[] = "RTANextTimeToAsk";
// The user's preferred languages, comma separated.
const char kPreferredLanguagesKey[] = "AppleLanguages";
const char kDefaultLanguage[] = "en";

// False when the key is absent or its text does not begin with a number; from_chars reads a
// leading number, so "12abc" gives 12.
bool TryGetNumber(const char* key, double& value)
{
    std::string text;
    if (!UserDefaults::Standard().TryGetString(key, text))
        return false;
    // Locale-free both ways, so a stored time reads back the same under any language setting.
    return std::from_chars(text.data(), text.data() + text.size(), value).ec == std::errc();
}

// to_chars writes the shortest text that reads back as exactly the same double, which is well
// under 64 characters, so TryGetNumber gets the stored time unchanged.
void SetNumber(const char* key, double value)
{
    char text[64];
    std::to_chars_result end = std::to_chars(text, text + sizeof(text), value);
    UserDefaults::Standard().SetString(key, std::string(text, end.ptr));
}
} // namespace

// Made on first use; C++ initializes a function-local static once, even when several threads call
// at the same time.
NativeUIService& NativeUIService::Shared()
{
    static NativeUIService service;
    return service;
}

// 0xFF800000 gives r = 1, g = 128/255 ≈ 0.502, b = 0 and a = 0.
NativeUIService::Color NativeUIService::ColorFromRgba(uint32_t rgba)
{
    return Color{((rgba >> 24) & 0xFF) / 255.0F, ((rgba >> 16) & 0xFF) / 255.0F, ((rgba >> 8) & 0xFF) / 255.0F,
                 (rgba & 0xFF) / 255.0F};
}

void NativeUIService::SetPromptColors(uint32_t border, uint32_t gradientStopOne, uint32_t gradientStopTwo)
{
    std::lock_guard<std::mutex> lock(m_Lock);
    m_PromptColors[0] = ColorFromRgba(border);
    m_PromptColors[1] = ColorFromRgba(gradientStopOne);
    m_PromptColors[2] = ColorFromRgba(gradientStopTwo);
}

NativeUIService::Color NativeUIService::GetPromptBorderColor() const
{
    std::lock_guard<std::mutex> lock(m_Lock);
    return m_PromptColors[0];
}

NativeUIService::Color NativeUIService::GetPromptGradientColor(int stop) const
{
    std::lock_guard<std::mutex> lock(m_Lock);
    // Any stop other than 2 reads stop 1, so 0 or 3 also give the first gradient colour.
    return m_PromptColors[stop == 2 ? 2 : 1];
}

void NativeUIService::SetPushCredentials(const std::string& key, const std::string& secret)
{
    std::lock_guard<std::mutex> lock(m_Lock);
    m_PushKey = key;
    m_PushSecret = secret;
}

bool NativeUIService::HasPushCredentials() const
{
    std::lock_guard<std::mutex> lock(m_Lock);
    // Both parts must be non-empty, so a key without a secret counts as no credentials.
    return !m_PushKey.empty() && !m_PushSecret.empty();
}

void NativeUIService::SetPhotoScale(float scale)
{
    std::lock_guard<std::mutex> lock(m_Lock);
    m_PhotoScale = scale;
}

float NativeUIService::GetPhotoScale() const
{
    std::lock_guard<std::mutex> lock(m_Lock);
    return m_PhotoScale;
}

void NativeUIService::SetBadgeCount(int count)
{
    std::lock_guard<std::mutex> lock(m_Lock);
    m_BadgeCount = count;
}

int NativeUIService::GetBadgeCount() const
{
    std::lock_guard<std::mutex> lock(m_Lock);
    return m_BadgeCount;
}

void NativeUIService::SetActivity(Activity activity, const std::string& label)
{
    std::lock_guard<std::mutex> lock(m_Lock);
    m_Activity = activity;
    m_ActivityLabel = label;
}

NativeUIService::Activity NativeUIService::GetActivity() const
{
    std::lock_guard<std::mutex> lock(m_Lock);
    return m_Activity;
}

void NativeUIService::SetMailStandInEnabled(bool enabled)
{
    std::lock_guard<std::mutex> lock(m_Lock);
    m_IsMailStandInEnabled = enabled;
}

bool NativeUIService::IsMailStandInEnabled() const
{
    std::lock_guard<std::mutex> lock(m_Lock);
    return m_IsMailStandInEnabled;
}

// The checks run in order: don't-ask-again set, then this version already reviewed, then too few
// launches, then the time. The launch count is stored before its check, so refused calls still
// count, but the first two refusals do not. With launchCount 3, calls 1 and 2 return false. Call 3
// has no stored time yet, so it stores one and returns false. Later calls return true once that
// time has passed.
bool NativeUIService::RecordReviewRequest(int launchCount, int hoursBetweenPrompts, const std::string& reviewUrl)
{
    {
        std::lock_guard<std::mutex> lock(m_Lock);
        // Kept for AnswerReviewAlert, which runs when a button is chosen and must push the next
        // time by these hours.
        m_ReviewHours = hoursBetweenPrompts;
        m_ReviewUrl = reviewUrl;
    }
    UserDefaults& defaults = UserDefaults::Standard();
    std::string text;
    if (defaults.TryGetString(kDontAskAgainKey, text) && atoi(text.c_str()) != 0)
        return false;
    if (defaults.TryGetString(kLastReviewedVersionKey, text) && text == GetPluginHost().bundleVersion)
        return false;
    int launches = defaults.TryGetString(kLaunchesSinceAskedKey, text) ? atoi(text.c_str()) + 1 : 1;
    defaults.SetInteger(kLaunchesSinceAskedKey, launches);
    if (launches < launchCount)
        return false;
    double now = GetPluginHost().absoluteTime();
    double nextTime = 0.0;
    if (TryGetNumber(kNextTimeToAskKey, nextTime))
        return now > nextTime;
    // For example, 24 hours stores now + 86400 seconds.
    SetNumber(kNextTimeToAskKey, now + hoursBetweenPrompts * 3600.0);
    return false;
}

void NativeUIService::SetReviewUrl(const std::string& reviewUrl)
{
    std::lock_guard<std::mutex> lock(m_Lock);
    m_ReviewUrl = reviewUrl;
}

// The URL and hours are copied under the lock, which is released before the user defaults are
// written and the URL is opened. A button other than 0, 1 or 2 only resets the launch count.
void NativeUIService::AnswerReviewAlert(int button)
{
    std::string url;
    int hours = 0;
    {
        std::lock_guard<std::mutex> lock(m_Lock);
        url = m_ReviewUrl;
        hours = m_ReviewHours;
    }
    UserDefaults& defaults = UserDefaults::Standard();
    if (button == 0)
        SetNumber(kNextTimeToAskKey, GetPluginHost().absoluteTime() + hours * 3600.0);
    else if (button == 1)
    {
        defaults.SetString(kLastReviewedVersionKey, GetPluginHost().bundleVersion);
        GetPluginHost().openURL(url);
    }
    else if (button == 2)
        defaults.SetInteger(kDontAskAgainKey, 1);
    defaults.SetInteger(kLaunchesSinceAskedKey, 0);
}

std::string NativeUIService::GetCurrentLanguage()
{
    std::string languages;
    if (!UserDefaults::Standard().TryGetString(kPreferredLanguagesKey, languages))
        return kDefaultLanguage;
    // "fr-CA,en" gives "fr-CA" and a list without a comma gives the whole text. ",en" gives an
    // empty first entry, which falls back to "en".
    std::string first = languages.substr(0, languages.find(','));
    return first.empty() ? kDefaultLanguage : first;
}

// The review keys and language stay in the user defaults, so a test that needs a fresh review rule
// must clear those itself.
void NativeUIService::Reset()
{
    std::lock_guard<std::mutex> lock(m_Lock);
    for (Color& color : m_PromptColors)
        color = Color();
    m_PushKey.clear();
    m_PushSecret.clear();
    m_PhotoScale = 1.0F;
    m_BadgeCount = 0;
    m_Activity = Activity::kNone;
    m_ActivityLabel.clear();
    m_IsMailStandInEnabled = false;
    m_ReviewHours = 0;
    m_ReviewUrl.clear();
}
