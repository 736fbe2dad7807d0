// The game's playing field on its own: a generated level played to a win, and a switch that moves its platform.
#include "Tests/Shell/GrimblyHeadlessFixture.h"
#include "Tests/Shell/RecordedSound.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <map>
#include <sstream>

// The playing-field scene plays the first generated level: a finger presses on the aim plane, drags and lets go
// so that the aim point lies on the line from the launcher to the level's only target; the shot brings the target
// down and the level is won with its score.
TEST_F(GrimblyHeadlessTest, TheFieldScenePlaysAGeneratedLevelToAWin)
{
    nlohmann::json level = nlohmann::json::parse(
        ReadFile(fs::path(OXBEL_BUNDLE_DIR) / "ContentImages" / "Game" / "Levels" / "p1w1l01.json"));
    std::vector<nlohmann::json> targets;
    for (const nlohmann::json& entry : level)
    {
        ASSERT_NE(entry["name"], "Block") << "the straight shot below needs a level without blocks";
        if (entry["name"] == "Target")
            targets.push_back(entry);
    }
    ASSERT_EQ(targets.size(), 1u);
    // The camera shows 32 pixels a unit around the origin; the aim point lies 2 units left of and 1 above the
    // finger, and the launcher's barrel stands at (-12, -7): a finger at the target plus (2, -1) aims straight at it.
    const double fingerX = targets[0]["x"].get<double>() + 2.0, fingerY = targets[0]["y"].get<double>() - 1.0;
    const std::string point = TouchPoint(480.0 + 32.0 * fingerX, 320.0 + 32.0 * fingerY);
    const std::string start = TouchPoint(480.0 + 32.0 * (fingerX - 1.0), 320.0 + 32.0 * (fingerY + 1.0));
    fs::path bundle = MakeBundleOfDemoScene("Assets/Scenes/Field.scene", true);
    // The launcher takes aim once the level's intro is over, 1.5 s after the start.
    std::string events = WriteEvents("2.0 touch 1 began " + start + "\n2.1 touch 1 moved " + point +
                                     "\n2.2 touch 1 moved " + point + "\n2.3 touch 1 ended " + point + "\n6.0 quit\n");
    ProcessResult run = Start({"--bundle", bundle.string(), "--events", events});
    ASSERT_EQ(run.status, 0) << "signal " << run.signal << "\n" << run.output;
    EXPECT_EQ(Find(run.output, "Exception"), std::string::npos) << run.output;
    EXPECT_NE(Find(run.output, "Level p1w1l01 won: score 1000, shots 1"), std::string::npos) << run.output;
    EXPECT_EQ(Find(run.output, "lost"), std::string::npos) << run.output;
}

// The playing-field scene plays the first generated level with a moving platform: a shot aimed straight at the
// platform's switch flips the switch (its knob goes from red on the left to green on the right) and, while it is
// on, the platform heads for its other end. The shots bounce on and may pass the switch again later, so the
// screenshots follow the first pass.
TEST_F(GrimblyHeadlessTest, AShotThroughASwitchMovesItsPlatform)
{
    std::string levelName;
    nlohmann::json platform;
    for (int index = 1; index <= 60 && levelName.empty(); ++index)
    {
        char name[16];
        std::snprintf(name, sizeof(name), "p1w2l%02d", index);
        nlohmann::json level = nlohmann::json::parse(
            ReadFile(fs::path(OXBEL_BUNDLE_DIR) / "ContentImages" / "Game" / "Levels" / (std::string(name) + ".json")));
        for (const nlohmann::json& entry : level)
            if (entry["name"] == "Platform")
                levelName = name, platform = entry;
    }
    ASSERT_FALSE(levelName.empty()) << "no level of the second world has a platform";
    const double switchX = platform["ax"].get<double>(), switchY = platform["ay"].get<double>();
    const double fromX = platform["x"].get<double>(), y = platform["y"].get<double>();
    // As in the test above: a finger at the switch plus (2, -1) aims the launcher straight at it.
    const std::string point = TouchPoint(480.0 + 32.0 * (switchX + 2.0), 320.0 + 32.0 * (switchY - 1.0));
    const std::string start = TouchPoint(480.0 + 32.0 * (switchX + 1.0), 320.0 + 32.0 * switchY);
    fs::path bundle = MakeBundleOfFieldLevel(levelName);
    const int shotCount = 16;
    std::string afterShots;
    for (int i = 0; i < shotCount; ++i)
        afterShots += std::to_string(2.5 + 0.25 * i) + " screenshot after-" + std::to_string(i) + ".png\n";
    std::string events =
        WriteEvents("1.9 screenshot before.png\n2.0 touch 1 began " + start + "\n2.1 touch 1 moved " + point +
                    "\n2.2 touch 1 moved " + point + "\n2.3 touch 1 ended " + point + "\n" + afterShots + "6.8 quit\n");
    fs::path wav = m_Folder / "sound.wav";
    ProcessResult run = Start({"--bundle", bundle.string(), "--events", events, "--audio-wav", wav.string()});
    ASSERT_EQ(run.status, 0) << "signal " << run.signal << "\n" << run.output;
    EXPECT_EQ(Find(run.output, "Exception"), std::string::npos) << run.output;
    EXPECT_EQ(Find(run.output, "has no animation"), std::string::npos) << run.output;
    auto pixelX = [](double x) { return static_cast<int>(std::lround(480.0 + 32.0 * x)); };
    auto pixelY = [](double y) { return static_cast<int>(std::lround(320.0 - 32.0 * y)); };
    auto red = [](int r, int g, int b) { return r > 150 && g < 110 && b < 110; };
    auto green = [](int r, int g, int b) { return g > 140 && r < 150 && b < 120 && g > r + 40; };
    auto amber = [](int r, int g, int b) { return r > 180 && g > 120 && b < 120 && r > g + 20; };
    auto count = [&](const Picture& picture, double x0, double y0, double x1, double y1, auto test)
    { return picture.Count(pixelX(x0), pixelY(y1), pixelX(x1), pixelY(y0), test); };
    // The knob over the switch's square; the platform's tile (amber) at its start's left end and just beyond its
    // start's right end, where it shows once it has moved a unit toward its end.
    struct Look
    {
        int red, green, startLeft, beyondRight;
    };
    auto look = [&](const Picture& picture)
    {
        return Look{count(picture, switchX - 0.5, switchY - 0.5, switchX + 0.5, switchY + 0.5, red),
                    count(picture, switchX - 0.5, switchY - 0.5, switchX + 0.5, switchY + 0.5, green),
                    count(picture, fromX - 1.5, y - 0.3, fromX - 0.5, y + 0.3, amber),
                    count(picture, fromX + 1.5, y - 0.3, fromX + 2.5, y + 0.3, amber)};
    };
    Picture picture;
    ASSERT_TRUE(ReadScreenshot("before.png", picture));
    const Look before = look(picture);
    EXPECT_GT(before.red, 30) << "the switch's knob is red before the shot";
    EXPECT_GT(before.startLeft, 200) << "the platform stands at its start";
    int firstOn = -1;
    bool movedWhileOn = false;
    for (int i = 0; i < shotCount; ++i)
    {
        ASSERT_TRUE(ReadScreenshot("after-" + std::to_string(i) + ".png", picture));
        const Look after = look(picture);
        const bool on = after.green > before.green + 30 && after.red + 30 < before.red;
        if (firstOn < 0 && on)
            firstOn = i;
        if (firstOn >= 0 && !on)
            break;
        movedWhileOn = movedWhileOn ||
                       (on && before.startLeft > after.startLeft + 200 && after.beyondRight > before.beyondRight + 200);
    }
    ASSERT_GE(firstOn, 0) << "no screenshot shows the switch's knob green after the shot";
    EXPECT_TRUE(movedWhileOn) << "the platform left its start toward its end while the switch was on";
    // The shot's launch (each kind has its own), then the switch's click as the shot passes and its bounces.
    std::string launch;
    for (const nlohmann::json& entry : nlohmann::json::parse(
             ReadFile(fs::path(OXBEL_BUNDLE_DIR) / "ContentImages" / "Game" / "Levels" / (levelName + ".json"))))
        if (entry["name"] == "ShotList")
            launch = entry["shot0"] == "Shots/Plain" ? "Fire" : "Fire" + entry["shot0"].get<std::string>().substr(6);
    RecordedSound sound(GameClipFolder());
    ASSERT_TRUE(sound.Load(wav));
    const std::vector<int> fired = sound.StartsOf(launch), clicked = sound.StartsOf("Switch"),
                           bounced = sound.StartsOf("Bounce");
    ASSERT_EQ(fired.size(), 1u) << launch << " " << RecordedSound::Describe(fired);
    ASSERT_FALSE(clicked.empty());
    ASSERT_FALSE(bounced.empty());
    EXPECT_GT(clicked[0], fired[0]) << RecordedSound::Describe(clicked);
    EXPECT_GT(bounced[0], fired[0]) << RecordedSound::Describe(bounced);
}

// The first generated level whose first four shots are one of each kind fires them one by one up and to the
// right, at 45 degrees: in screenshots taken in flight each kind shows, in its own colour, on the line from the
// launcher toward the aim point, with its trail behind it. Meanwhile the standing targets sound now and then.
TEST_F(GrimblyHeadlessTest, EveryKindOfShotIsSeenInFlight)
{
    struct Kind
    {
        const char* prefab;
        bool (*colour)(int r, int g, int b);
    };
    const Kind kinds[] = {
        {"Shots/Plain", [](int r, int g, int b) { return b > 170 && b > r + 50 && b > g + 10; }},
        {"Shots/Spread", [](int r, int g, int b) { return g > 120 && g > r + 40 && g > b + 40; }},
        {"Shots/Bomb", [](int r, int g, int b) { return r < 90 && g < 90 && b < 90; }},
        {"Shots/Split", [](int r, int g, int b) { return r > 170 && b > 90 && r > g + 70; }},
    };
    const std::string levelName = FirstLevelWhere(
        [&](const nlohmann::json& level)
        {
            for (const nlohmann::json& entry : level)
                if (entry["name"] == "ShotList")
                {
                    std::vector<std::string> first;
                    for (int i = 0; i < 4 && i < entry["count"].get<int>(); ++i)
                        first.push_back(entry["shot" + std::to_string(i)]);
                    std::sort(first.begin(), first.end());
                    return first ==
                           std::vector<std::string>{"Shots/Bomb", "Shots/Plain", "Shots/Split", "Shots/Spread"};
                }
            return false;
        });
    ASSERT_FALSE(levelName.empty()) << "no level begins with one shot of each kind";
    std::vector<std::string> order;
    for (const nlohmann::json& entry : GeneratedLevel(levelName))
        if (entry["name"] == "ShotList")
            for (int i = 0; i < 4; ++i)
                order.push_back(entry["shot" + std::to_string(i)]);

    // The launcher's barrel stands at (-12, -7) and the aim point 2 units left of and 1 above the finger.
    const double aimX = -8, aimY = -3, fingerX = aimX + 2, fingerY = aimY - 1;
    const int flightShots = 3;
    std::string events;
    for (int i = 0; i < 4; ++i)
    {
        const double release = 3.6 + 1.5 * i;
        events += std::to_string(release - 0.2) + " screenshot before-" + std::to_string(i) + ".png\n" +
                  TouchAt(release - 0.1, "began", fingerX, fingerY) + TouchAt(release, "ended", fingerX, fingerY);
        for (int j = 0; j < flightShots; ++j)
            events += std::to_string(release + 0.1 + 0.1 * j) + " screenshot flight-" + std::to_string(i) + "-" +
                      std::to_string(j) + ".png\n";
    }
    // The targets' ambient sounds come every 5 to 10 seconds while targets stand. One falling among the shots'
    // sounds may not be told apart, so the run goes on quietly for ten seconds after them, which hold one.
    events += "23.0 quit\n";
    fs::path wav = m_Folder / "sound.wav";
    ProcessResult run = Start({"--bundle", MakeBundleOfFieldLevel(levelName).string(), "--events", WriteEvents(events),
                               "--audio-wav", wav.string()});
    ASSERT_EQ(run.status, 0) << "signal " << run.signal << "\n" << run.output;
    EXPECT_EQ(Find(run.output, "Exception"), std::string::npos) << run.output;
    EXPECT_EQ(Find(run.output, " won"), std::string::npos) << "four shots into the open leave targets standing";
    RecordedSound sound(GameClipFolder());
    ASSERT_TRUE(sound.Load(wav));
    const std::vector<int> giggles = sound.StartsOf("Giggle"), mumbles = sound.StartsOf("Mumble");
    EXPECT_FALSE(giggles.empty() && mumbles.empty()) << "no ambient sound: giggles " << RecordedSound::Describe(giggles)
                                                     << ", mumbles " << RecordedSound::Describe(mumbles);

    // Measured in units along and across the line from the barrel through the aim point: the shot is the pixels of
    // its kind's colour new since the screenshot before the release, within a unit of the line and 3 to 12 units
    // out; its trail the pixels changed on the line over the 3 units behind the shot's head.
    auto along = [](int x, int y) { return ((x - 480.0) / 32.0 + 12 + (320.0 - y) / 32.0 + 7) * std::sqrt(0.5); };
    auto across = [](int x, int y) { return ((x - 480.0) / 32.0 + 12 - (320.0 - y) / 32.0 - 7) * std::sqrt(0.5); };
    auto changed = [](const uint8_t* now, const uint8_t* then, int by)
    { return std::abs(now[0] - then[0]) + std::abs(now[1] - then[1]) + std::abs(now[2] - then[2]) >= by; };
    for (int i = 0; i < 4; ++i)
    {
        const Kind* kind = nullptr;
        for (const Kind& candidate : kinds)
            if (order[i] == candidate.prefab)
                kind = &candidate;
        ASSERT_NE(kind, nullptr) << order[i];
        Picture before;
        ASSERT_TRUE(ReadScreenshot("before-" + std::to_string(i) + ".png", before));
        int seen = 0;
        std::string measured;
        for (int j = 0; j < flightShots; ++j)
        {
            Picture flight;
            ASSERT_TRUE(ReadScreenshot("flight-" + std::to_string(i) + "-" + std::to_string(j) + ".png", flight));
            int shot = 0, trail = 0;
            double head = 0;
            for (int pass = 0; pass < 2; ++pass)
                for (int y = 0; y < flight.height; ++y)
                    for (int x = 0; x < flight.width; ++x)
                    {
                        const uint8_t *now = flight.At(x, y), *then = before.At(x, y);
                        const double out = along(x, y), off = std::abs(across(x, y));
                        if (pass == 0 && out >= 3 && out <= 12 && off <= 1 && changed(now, then, 60) &&
                            kind->colour(now[0], now[1], now[2]))
                            ++shot, head = std::max(head, out);
                        if (pass == 1 && out < head - 0.8 && out > head - 3.8 && off <= 0.3 && changed(now, then, 24))
                            ++trail;
                    }
            seen += shot > 80 && trail > 60 ? 1 : 0;
            measured += " (" + std::to_string(shot) + " shot, " + std::to_string(trail) + " trail pixels, head " +
                        std::to_string(head) + " units out)";
        }
        EXPECT_GT(seen, 0) << kind->prefab << " is seen with its trail in no screenshot of its flight:" << measured;
    }
}
