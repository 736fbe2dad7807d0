/*
 * Tests native UI helpers: the review prompt's launch-and-hours rule kept in user defaults, colour
 * unpacking, the language read from AppleLanguages, push credentials, mail text and numbered mail
 * files, and in-place PNG resizing. The review prompt is driven through its C entry and answered
 * by pressing a button on the shared AppModal. The sandbox clock and the recorded pause and URL
 * calls show its effects.
 */
#include <fstream>

#include "Platform/AppKit/AppModal.h"
#include "Platform/AppKit/UserDefaults.h"
#include "Platform/ImageKit/ImageCodecs.h"
#include "Platform/Services/ImageFiles.h"
#include "Platform/Services/MailMessage.h"
#include "Platform/Services/NativeUIService.h"
#include "Tests/Platform/Services/ServicesTestSupport.h"
#include "Tests/Support/LogCapture.h"

// This is the C entry that asks for a review.
extern "C" void _nativeUIHelperAskForReview(int launchCount, int hoursBetweenPrompts, const char* title,
                                            const char* message, const char* reviewUrl);

namespace
{
class NativeUIServiceTest : public ServicesTest
{
protected:
    // Reads a user default as text, or "-" when the key is absent.
    static std::string Defaults(const char* key)
    {
        std::string value;
        return UserDefaults::Standard().TryGetString(key, value) ? value : "-";
    }

    // Asks through the package's entry; true when the review alert came up (it is then answered).
    bool AskForReview(int launchCount, int hours, const char* answer = "Remind me later")
    {
        _nativeUIHelperAskForReview(launchCount, hours, "Rate", "Like it?", "https://example.invalid/rate");
        // Returns false when no alert is presenting, so no button is pressed.
        if (!AppModal::Shared().IsPresenting())
            return false;
        AppModal::Shared().PressButtonTitled(answer);
        return true;
    }
};

TEST_F(NativeUIServiceTest, TheReviewRuleCountsLaunchesThenWaitsTheHours)
{
    // Launches 1 and 2 of 3 are only counted. The third sets the next ask time to now plus one
    // hour, 1000 + 3600 = 4600, without asking yet.
    m_Now = 1000.0;
    EXPECT_FALSE(AskForReview(3, 1));
    EXPECT_FALSE(AskForReview(3, 1));
    EXPECT_EQ(Defaults("RTANextTimeToAsk"), "-") << "fewer launches than asked for";
    EXPECT_FALSE(AskForReview(3, 1));
    EXPECT_EQ(Defaults("RTATimesLaunchedSinceAsked"), "3");
    EXPECT_EQ(Defaults("RTANextTimeToAsk"), "4600");
    // Past 4600 the alert shows; Remind me later moves the ask time to 4601 + 3600 = 8201 and
    // zeroes the count.
    m_Now = 4601.0;
    EXPECT_TRUE(AskForReview(3, 1, "Remind me later"));
    EXPECT_EQ(Defaults("RTANextTimeToAsk"), "8201");
    EXPECT_EQ(Defaults("RTATimesLaunchedSinceAsked"), "0");
    m_Now = 9000.0;
    EXPECT_FALSE(AskForReview(3, 1)) << "the launch count starts again";
    EXPECT_FALSE(AskForReview(3, 1));
    // The third launch after the reminder asks again, since 9000 is past 8201; Don't ask again
    // stores 1.
    EXPECT_TRUE(AskForReview(3, 1, "Don't ask again"));
    EXPECT_EQ(Defaults("RTADontAskAgain"), "1");
    // Once asking is turned off, no alert comes, even with no launches or hours required.
    m_Now = 1e9;
    for (int i = 0; i < 5; ++i)
        EXPECT_FALSE(AskForReview(0, 0));
    // None of these answers opened the review URL.
    EXPECT_TRUE(m_OpenedURLs.empty());
    EXPECT_TRUE(m_Pauses == std::vector<bool>({false, false})) << "the alerts pause nothing and resume";
}

TEST_F(NativeUIServiceTest, ColoursLanguagesAndSecretsStayInTheirPlaces)
{
    // The packed value is read as red, green, blue and alpha from the high byte down, each divided
    // by 255.
    NativeUIService::Color red = NativeUIService::ColorFromRgba(0xFF0000FFu);
    EXPECT_EQ(red.r, 1.0F);
    EXPECT_EQ(red.g + red.b, 0.0F);
    EXPECT_EQ(red.a, 1.0F);
    // 0x80 in the third byte gives blue 128/255.
    EXPECT_FLOAT_EQ(NativeUIService::ColorFromRgba(0x00008000u).b, 128.0F / 255.0F);

    // With no AppleLanguages default the language is en. Otherwise the first entry is used, and an
    // empty first entry falls back to en instead of taking de.
    EXPECT_EQ(NativeUIService::GetCurrentLanguage(), "en");
    UserDefaults::Standard().SetString("AppleLanguages", "fr,en");
    EXPECT_EQ(NativeUIService::GetCurrentLanguage(), "fr");
    UserDefaults::Standard().SetString("AppleLanguages", ",de");
    EXPECT_EQ(NativeUIService::GetCurrentLanguage(), "en");

    // The service keeps the credentials itself, not as a user default under their key.
    NativeUIService::Shared().SetPushCredentials("key", "secret");
    EXPECT_TRUE(NativeUIService::Shared().HasPushCredentials());
    EXPECT_FALSE(UserDefaults::Standard().HasKey("key"));
}

TEST_F(NativeUIServiceTest, MailHeadersStayOnTheirLinesAndFilesAreNumbered)
{
    MailMessage message;
    // Line breaks in the address or subject would start new headers, so the text must hold none of
    // them.
    message.to = "a@example.invalid\r\nBcc: everyone@example.invalid";
    message.subject = "Caf\xC3\xA9\nX-Injected: 1";
    message.body = "Hello";
    message.attachments.push_back({"we\"ird\r\n.png", "image/png\r\nX: y", "PNG"});
    std::string text = message.ToText();
    EXPECT_EQ(text.find("\r\nBcc:"), std::string::npos);
    EXPECT_EQ(text.find("\nX-Injected"), std::string::npos);
    // The subject's newline becomes a space, and the whole subject is sent as Base64 in a UTF-8
    // encoded word.
    EXPECT_NE(text.find("Subject: =?UTF-8?B?" + EncodeBase64("Caf\xC3\xA9 X-Injected: 1") + "?="), std::string::npos);
    // The attachment name loses its quote, and its CR and LF each become a space. A content type
    // holding a line break is replaced by application/octet-stream.
    EXPECT_NE(text.find("Content-Type: application/octet-stream; name=\"weird  .png\""), std::string::npos);
    // Two bytes pad with one "=", while three need none.
    EXPECT_EQ(EncodeBase64("ab"), "YWI=");
    EXPECT_EQ(EncodeBase64("abc"), "YWJj");
    std::string first, second;
    // Each file in the same folder takes the next number, Mail-1 then Mail-2.
    ASSERT_TRUE(WriteMailFile(message, (m_Home / "Mail").string(), first));
    ASSERT_TRUE(WriteMailFile(message, (m_Home / "Mail").string(), second));
    EXPECT_EQ(std::filesystem::path(first).filename(), "Mail-1.eml");
    EXPECT_EQ(std::filesystem::path(second).filename(), "Mail-2.eml");
}

TEST_F(NativeUIServiceTest, ImagesAreResizedInPlace)
{
    // A 4 x 2 image, bottom row first: the bottom row red, the top row blue.
    std::vector<uint8_t> pixels;
    for (int i = 0; i < 8; ++i)
        pixels.insert(pixels.end(), {uint8_t(i < 4 ? 255 : 0), 0, uint8_t(i < 4 ? 0 : 255), 255});
    std::vector<uint8_t> png;
    ASSERT_TRUE(EncodePNG(pixels.data(), 4, 2, 16, true, png));
    std::filesystem::create_directories(m_Home);
    std::string path = (m_Home / "picture.png").string();
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(png.data()), std::streamsize(png.size()));
    // The image becomes 2 wide and 4 high and is written back over the same file.
    EXPECT_TRUE(ResizeImageFile(path, 2.0F, 4.0F));
    std::string resized = ReadText(path);
    int width = 0, height = 0;
    std::vector<uint8_t> decoded;
    ASSERT_TRUE(DecodePNG(reinterpret_cast<const uint8_t*>(resized.data()), resized.size(),
                          [&](int w, int h)
                          {
                              width = w;
                              height = h;
                              decoded.resize(size_t(w) * size_t(h) * 4);
                              return decoded.data();
                          }));
    EXPECT_EQ(width, 2);
    EXPECT_EQ(height, 4);
    EXPECT_EQ(decoded[1], 255) << "the bottom row stays red";

    LogCapture capture;
    // A zero size fails, as does a file that is not a PNG; each failure logs one line.
    EXPECT_FALSE(ResizeImageFile(path, 0.0F, 4.0F));
    std::ofstream(m_Home / "text.png") << "not an image";
    EXPECT_FALSE(ResizeImageFile((m_Home / "text.png").string(), 2.0F, 2.0F));
    EXPECT_EQ(capture.Count(), 2u);
}
} // namespace
