// The playing field's sounds, the aim marker's fade, the world-unlock notice, the game service and the progress
// kept when the player is killed.
#include "Tests/Shell/GrimblyHeadlessFixture.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <map>
#include <sstream>

#include "Platform/AppKit/UserDefaults.h"
#include "Tests/Shell/RecordedSound.h"

namespace
{
// How bright the aim marker's ring is drawn over what lies behind it, from 0 (not drawn) to 1 (opaque white):
// the red channel over the ring, against a picture of the same place without the marker.
double MarkerOpacity(const Picture& shot, const Picture& before, int centreX, int centreY)
{
    double drawn = 0.0, possible = 0.0;
    for (int y = centreY - 22; y <= centreY + 22; ++y)
        for (int x = centreX - 22; x <= centreX + 22; ++x)
        {
            const double radius = std::hypot(x - centreX, y - centreY);
            if (radius < 15.5 || radius > 19.5)
                continue;
            drawn += shot.At(x, y)[0] - before.At(x, y)[0];
            possible += 255 - before.At(x, y)[0];
        }
    return possible > 0.0 ? drawn / possible : 0.0;
}
} // namespace

// The first level played from its level list with the music off, by a player whose stars are one short of the
// second world: the recording holds the plain shot's launch and the launcher's reload, the hit and fall of the
// target, the shot's bounces, a bonus chime for each shot left over and the unlock jingle, in that order; the aim
// marker fades in while the finger holds still; the notice over the field says that a world is open. The player is
// killed as soon as the result panel shows: its preferences file already holds the win. Started again, the player
// signs in to the game service, whose leaderboard shows the score reported.
TEST_F(GrimblyHeadlessTest, AWonLevelSoundsShowsItsNoticeAndIsKeptWhenThePlayerIsKilledAtItsResult)
{
    const nlohmann::json literals = GameLiteralsFile();
    const nlohmann::json& keys = literals["preferences"];
    const std::string world = literals["worlds"][0], nextWorld = literals["worlds"][1];
    const fs::path preferencesPath = m_Folder / "home" / "Documents" / "PlayerPrefs";
    ASSERT_TRUE(SeedPreferences(
        m_Folder / "home",
        [&](UserDefaults& seed)
        {
            seed.SetInteger(literals["soundKeys"]["music"], 0);
            seed.SetInteger(keys["menuReturn"], 1); // the menu opens on the level list of the world played last
            seed.SetString(keys["worldName"], world);
            seed.SetInteger(keys["levelNumber"], 0);
            seed.SetInteger(keys["requiredStarsPrefix"].get<std::string>() + nextWorld, 20);
            seed.SetInteger(Md5Hex(keys["worldStarsPrefix"].get<std::string>() + world), 19 ^ kProtectedMask);
        }));
    nlohmann::json level = nlohmann::json::parse(
        ReadFile(fs::path(OXBEL_GAME_BUNDLE_DIR) / "ContentImages" / "Game" / "Levels" / "p1w1l01.json"));
    double targetX = 0.0, targetY = 0.0;
    for (const nlohmann::json& entry : level)
        if (entry["name"] == "Target")
            targetX = entry["x"], targetY = entry["y"];
    // As in the game's first session: a finger at the target plus (2, -1) aims straight at it. The finger first
    // holds still one unit left of and above that point while the marker fades in.
    const double fingerX = targetX + 2.0, fingerY = targetY - 1.0;
    const std::string point = TouchPoint(480.0 + 32.0 * fingerX, 320.0 + 32.0 * fingerY);
    const std::string start = TouchPoint(480.0 + 32.0 * (fingerX - 1.0), 320.0 + 32.0 * (fingerY + 1.0));
    // The script's clock runs from the launch: the first tap waits until the menu has surely started.
    std::string events = TapAt(3.0, -7.2, 5.1) + "7.5 screenshot aim-before.png\n7.6 touch 1 began " + start + "\n";
    const int fadeShotCount = 14;
    for (int i = 0; i < fadeShotCount; ++i)
        events += std::to_string(7.65 + 0.05 * i) + " screenshot aim-" + std::to_string(i) + ".png\n";
    events += "8.4 touch 1 moved " + point + "\n8.5 touch 1 moved " + point + "\n8.6 touch 1 ended " + point + "\n";
    // The bonus comes about 2 s after the win, the notice 1.5 s later and stays; the result panel 2 s after it.
    const int noticeShotCount = 12;
    for (int i = 0; i < noticeShotCount; ++i)
        events += std::to_string(11.9 + 0.3 * i) + " screenshot notice-" + std::to_string(i) + ".png\n";
    events += "40 quit\n";
    fs::path wav = m_Folder / "sound.wav";
    ProcessResult run =
        Start({"--bundle", OXBEL_GAME_BUNDLE_DIR, "--events", WriteEvents(events), "--audio-wav", wav.string()},
              "Result of level p1w1l01");
    ASSERT_EQ(run.signal, SIGKILL) << run.output;
    EXPECT_EQ(Find(run.output, "Exception"), std::string::npos) << run.output;
    ASSERT_NE(Find(run.output, "Menu: levels of Meadow, page 1 (1 open, 0 stars)"), std::string::npos) << run.output;
    ASSERT_NE(Find(run.output, "Level p1w1l01 won"), std::string::npos) << run.output;
    const std::string resultLine = LineFrom(run.output, "Result of level p1w1l01: new best");
    ASSERT_FALSE(resultLine.empty()) << run.output;
    const int stars = std::stoi(resultLine.substr(resultLine.rfind(' ') + 1));

    // The preferences file holds the win: the level's stars, the second level open, the world's stars and score.
    int worldScore = 0;
    {
        UserDefaults saved;
        ASSERT_TRUE(saved.Open(preferencesPath.string()));
        EXPECT_GE(stars, 1);
        EXPECT_EQ(ProtectedInt(saved, keys["starsPrefix"].get<std::string>() + "0"), stars);
        EXPECT_EQ(ProtectedInt(saved, keys["unlockedPrefix"].get<std::string>() + world), 1);
        EXPECT_EQ(ProtectedInt(saved, keys["worldStarsPrefix"].get<std::string>() + world), 19 + stars);
        worldScore = ProtectedInt(saved, keys["worldScorePrefix"].get<std::string>() + world);
        EXPECT_GT(worldScore, 0);
    }

    // What was heard, by the frame each sound started in.
    RecordedSound sound(GameClipFolder());
    ASSERT_TRUE(sound.Load(wav));
    std::map<std::string, std::vector<int>> starts;
    for (const char* clip : {"Fire", "FireSpread", "FireBomb", "FireSplit", "Reload", "TargetHit", "TargetDown",
                             "Bounce", "Bonus", "Unlock", "MenuMusic", "Explosion", "Switch"})
        starts[clip] = sound.StartsOf(clip);
    std::string heard;
    for (const auto& [clip, steps] : starts)
        heard += clip + " " + RecordedSound::Describe(steps) + "\n";
    for (const char* once : {"Fire", "Reload", "TargetDown", "Unlock"})
        ASSERT_EQ(starts[once].size(), 1u) << once << "\n" << heard;
    for (const char* never : {"FireSpread", "FireBomb", "FireSplit", "MenuMusic", "Explosion", "Switch"})
        EXPECT_TRUE(starts[never].empty()) << never << "\n" << heard;
    ASSERT_EQ(starts["Bonus"].size(), 2u) << heard;
    ASSERT_FALSE(starts["Bounce"].empty()) << heard;
    const int fire = starts["Fire"][0];
    EXPECT_EQ(starts["Reload"][0], fire) << "the reload's click is a quarter second into its clip\n" << heard;
    // The target's hit starts with its fall, often with a bounce of the shot: the three are told apart together.
    EXPECT_GT(starts["TargetDown"][0], fire) << heard;
    const std::vector<double> hit =
        sound.GainsOfClipsAt({"TargetHit", "TargetDown", "Bounce"}, starts["TargetDown"][0]);
    EXPECT_NEAR(hit[0], 1.0, 0.15) << "the target's hit\n" << heard;
    EXPECT_NEAR(hit[1], 1.0, 0.15) << "the target's fall\n" << heard;
    EXPECT_GT(starts["Bounce"][0], fire) << heard;
    EXPECT_GT(starts["Bonus"][0], starts["TargetDown"][0]) << heard;
    EXPECT_GT(starts["Unlock"][0], starts["Bonus"][1]) << heard;

    // The marker fades in over half a second: none of it before the press, then more of it from screenshot to
    // screenshot, part of the way at some point, and all of it in the end.
    Picture before;
    ASSERT_TRUE(ReadScreenshot("aim-before.png", before));
    const int markerX = static_cast<int>(std::lround(480.0 + 32.0 * (fingerX - 3.0)));
    const int markerY = static_cast<int>(std::lround(320.0 - 32.0 * (fingerY + 2.0)));
    std::vector<double> opacities;
    for (int i = 0; i < fadeShotCount; ++i)
        if (Picture shot; ReadScreenshot("aim-" + std::to_string(i) + ".png", shot))
            opacities.push_back(MarkerOpacity(shot, before, markerX, markerY));
    std::string fade;
    for (double opacity : opacities)
        fade += std::to_string(opacity) + " ";
    ASSERT_GE(opacities.size(), 3u) << fade;
    for (size_t i = 1; i < opacities.size(); ++i)
        EXPECT_GE(opacities[i], opacities[i - 1] - 0.05) << fade;
    EXPECT_GT(opacities.back(), 0.85) << fade;
    EXPECT_TRUE(std::any_of(opacities.begin(), opacities.end(), [](double o) { return o > 0.15 && o < 0.85; })) << fade;

    // The notice: a red banner at the top with its white text.
    auto red = [](int r, int g, int b) { return r > 150 && g < 90 && b < 90; };
    auto white = [](int r, int g, int b) { return r > 230 && g > 230 && b > 230; };
    int noticeText = 0;
    for (int i = 0; i < noticeShotCount; ++i)
        if (Picture shot;
            ReadScreenshot("notice-" + std::to_string(i) + ".png", shot) && shot.Count(310, 10, 650, 80, red) > 5000)
            noticeText = std::max(noticeText, shot.Count(310, 10, 650, 80, white));
    EXPECT_GT(noticeText, 400) << "the notice's text on its banner";

    // The bonus popups stand in two rows over the queue's icons, right of the launcher: none of them reaches the
    // launcher or the wall beside it.
    auto popup = [](int r, int g, int b) { return r > 200 && g > 170 && b < 120; };
    int overQueue = 0, overLauncher = 0;
    for (int i = 0; i < noticeShotCount; ++i)
        if (Picture shot; ReadScreenshot("notice-" + std::to_string(i) + ".png", shot))
        {
            overQueue = std::max(overQueue, shot.Count(176, 540, 300, 600, popup));
            overLauncher = std::max(overLauncher, shot.Count(0, 480, 176, 640, popup));
        }
    EXPECT_GT(overQueue, 100) << "the bonus popups over the queue";
    EXPECT_EQ(overLauncher, 0) << "bonus popups over the launcher or the wall";

    // Started again: the title signs in to the game service a second after it shows, and its leaderboards button
    // shows the world's board, titled with the world's name, with the score reported at the win (a press before
    // the sign-in would sign in).
    ProcessResult again = Start({"--bundle", OXBEL_GAME_BUNDLE_DIR, "--events",
                                 WriteEvents(TapAt(4.0, 6.5, -7.5) + TapAt(5.5, 6.5, -7.5) + "6.5 quit\n")});
    ASSERT_EQ(again.status, 0) << "signal " << again.signal << "\n" << again.output;
    EXPECT_EQ(Find(again.output, "Exception"), std::string::npos) << again.output;
    const std::string board = LineFrom(again.output, "[Leaderboard]");
    EXPECT_NE(board.find("\"" + world + "\": 1. "), std::string::npos) << again.output;
    EXPECT_EQ(board.substr(board.rfind(' ') + 1), std::to_string(worldScore)) << board;
}

// The playing-field scene plays the first generated level whose shots begin with a bomb and a spreading shot, and
// which has no barrel to blow up as well, both fired straight up: each sounds its own launch, and the bomb its blast
// when it explodes.
TEST_F(GrimblyHeadlessTest, ABombAndASpreadingShotSoundTheirLaunchesAndTheBlast)
{
    std::string levelName;
    for (int world = 1; world <= 4 && levelName.empty(); ++world)
        for (int index = 1; index <= 60 && levelName.empty(); ++index)
        {
            char name[16];
            std::snprintf(name, sizeof(name), "p1w%dl%02d", world, index);
            bool bombThenSpread = false, barrel = false;
            for (const nlohmann::json& entry : nlohmann::json::parse(ReadFile(
                     fs::path(OXBEL_BUNDLE_DIR) / "ContentImages" / "Game" / "Levels" / (std::string(name) + ".json"))))
            {
                bombThenSpread |= entry["name"] == "ShotList" && entry.value("shot0", "") == "Shots/Bomb" &&
                                  entry.value("shot1", "") == "Shots/Spread";
                barrel |= entry["name"] == "Barrel";
            }
            if (bombThenSpread && !barrel)
                levelName = name;
        }
    ASSERT_FALSE(levelName.empty()) << "no level without a barrel begins with a bomb and a spreading shot";
    fs::path bundle = MakeBundleOfFieldLevel(levelName);
    // A finger at the launcher's x plus 2 aims straight up (the aim point sits 2 units left of the finger). The
    // script's clock runs from the launch; the taps wait until the level's intro is surely over.
    fs::path wav = m_Folder / "sound.wav";
    ProcessResult run =
        Start({"--bundle", bundle.string(), "--events",
               WriteEvents(TapAt(3.5, -10, 0) + TapAt(4.1, -10, 0) + "8.5 quit\n"), "--audio-wav", wav.string()});
    ASSERT_EQ(run.status, 0) << "signal " << run.signal << "\n" << run.output;
    EXPECT_EQ(Find(run.output, "Exception"), std::string::npos) << run.output;
    RecordedSound sound(GameClipFolder());
    ASSERT_TRUE(sound.Load(wav));
    const std::vector<int> bomb = sound.StartsOf("FireBomb"), spread = sound.StartsOf("FireSpread"),
                           blast = sound.StartsOf("Explosion");
    ASSERT_EQ(bomb.size(), 1u) << RecordedSound::Describe(bomb) << "\n" << run.output;
    ASSERT_EQ(spread.size(), 1u) << RecordedSound::Describe(spread);
    EXPECT_GT(spread[0], bomb[0]);
    ASSERT_EQ(blast.size(), 1u) << RecordedSound::Describe(blast);
    EXPECT_GT(blast[0], bomb[0]);
    EXPECT_TRUE(sound.StartsOf("Fire").empty()) << "the plain shot's launch";
}

// The first level played from its level list, and the player killed as soon as the win is stored, once the bonus
// for the shots left over has been counted on the field (about 2 s and 0.6 s a shot after the last target fell,
// 2 s before the result panel): its preferences file already holds the win, the score of the field and the bonus of the
// two shots left over included. Before the shot, the queue's three icons stand in the wall under the floor, clear
// of the target's feet.
TEST_F(GrimblyHeadlessTest, AWinIsKeptOnceItsBonusIsCounted)
{
    const nlohmann::json literals = GameLiteralsFile();
    const nlohmann::json& keys = literals["preferences"];
    const std::string world = literals["worlds"][0];
    ASSERT_TRUE(SeedPreferences(m_Folder / "home",
                                [&](UserDefaults& seed)
                                {
                                    seed.SetInteger(keys["menuReturn"], 1);
                                    seed.SetString(keys["worldName"], world);
                                    seed.SetInteger(keys["levelNumber"], 0);
                                }));
    double targetX = 0.0, targetY = 0.0;
    for (const nlohmann::json& entry : GeneratedLevel("p1w1l01"))
        if (entry["name"] == "Target")
            targetX = entry["x"], targetY = entry["y"];
    // As in the game's first session: a finger at the target plus (2, -1) aims straight at it.
    const double fingerX = targetX + 2.0, fingerY = targetY - 1.0;
    const std::string events = TapAt(3.0, -7.2, 5.1) + "7.5 screenshot field.png\n" +
                               TouchAt(7.6, "began", fingerX, fingerY) + TouchAt(7.8, "ended", fingerX, fingerY) +
                               "40 quit\n";
    ProcessResult run =
        Start({"--bundle", OXBEL_GAME_BUNDLE_DIR, "--events", WriteEvents(events)}, "Level p1w1l01 stored");
    ASSERT_EQ(run.signal, SIGKILL) << run.output;
    EXPECT_EQ(Find(run.output, "Exception"), std::string::npos) << run.output;
    const std::string wonLine = LineFrom(run.output, "Level p1w1l01 won: score ");
    ASSERT_EQ(wonLine.substr(wonLine.rfind(' ') + 1), "1") << "one shot fired, two left over\n" << run.output;
    const int fieldScore = std::stoi(wonLine.substr(std::string("Level p1w1l01 won: score ").size()));
    EXPECT_GT(fieldScore, 0) << wonLine;
    EXPECT_NE(Find(run.output, "Level p1w1l01 stored: score " + std::to_string(fieldScore + 2 * 3000) + ", new best"),
              std::string::npos)
        << run.output;

    UserDefaults saved;
    ASSERT_TRUE(saved.Open((m_Folder / "home" / "Documents" / "PlayerPrefs").string()));
    EXPECT_GE(ProtectedInt(saved, keys["starsPrefix"].get<std::string>() + "0"), 1);
    EXPECT_EQ(ProtectedInt(saved, keys["unlockedPrefix"].get<std::string>() + world), 1);
    EXPECT_EQ(ProtectedInt(saved, keys["worldScorePrefix"].get<std::string>() + world), fieldScore + 2 * 3000);

    // The queue's icons (blue discs) stand in the wall's strip under the floor, which is at pixel row 608, from
    // the queue's anchor on: none of them is drawn over the floor line or the field above it.
    auto blue = [](int r, int g, int b) { return b > 180 && b > r + 80 && g > 100; };
    Picture field;
    ASSERT_TRUE(ReadScreenshot("field.png", field)) << run.output;
    EXPECT_GT(field.Count(190, 609, 280, 640, blue), 900) << "the queue's three icons";
    EXPECT_EQ(field.Count(176, 560, 600, 608, blue), 0) << "the queue over the floor";
}

// The first generated level with a target in a shell: a shot aimed straight at it breaks the shell with a crack,
// heard after the launch and before the target falls (the shot may pass it again and knock it out).
TEST_F(GrimblyHeadlessTest, AShelledTargetsFirstHitCracksItsShell)
{
    nlohmann::json shelled;
    const std::string levelName = FirstLevelWhere(
        [&](const nlohmann::json& level)
        {
            for (const nlohmann::json& entry : level)
                if (entry["name"] == "ShelledTarget")
                    shelled = entry;
            return !shelled.is_null();
        });
    ASSERT_FALSE(levelName.empty()) << "no level has a target in a shell";
    // As in the game's first session: a finger at the target plus (2, -1) aims straight at it.
    const double fingerX = shelled["x"].get<double>() + 2.0, fingerY = shelled["y"].get<double>() - 1.0;
    fs::path wav = m_Folder / "sound.wav";
    ProcessResult run = Start(
        {"--bundle", MakeBundleOfFieldLevel(levelName).string(), "--events",
         WriteEvents(TouchAt(3.5, "began", fingerX, fingerY) + TouchAt(3.6, "ended", fingerX, fingerY) + "6.5 quit\n"),
         "--audio-wav", wav.string()});
    ASSERT_EQ(run.status, 0) << "signal " << run.signal << "\n" << run.output;
    EXPECT_EQ(Find(run.output, "Exception"), std::string::npos) << run.output;
    RecordedSound sound(GameClipFolder());
    ASSERT_TRUE(sound.Load(wav));
    // Each kind of shot has its own launch.
    std::string launch;
    for (const nlohmann::json& entry : GeneratedLevel(levelName))
        if (entry["name"] == "ShotList")
            launch = entry["shot0"] == "Shots/Plain" ? "Fire" : "Fire" + entry["shot0"].get<std::string>().substr(6);
    const std::vector<int> fired = sound.StartsOf(launch), cracks = sound.StartsOf("Crack"),
                           falls = sound.StartsOf("TargetDown");
    ASSERT_EQ(fired.size(), 1u) << launch << " " << RecordedSound::Describe(fired) << " in " << levelName;
    ASSERT_FALSE(cracks.empty()) << "the shell breaks silently in " << levelName;
    EXPECT_GT(cracks[0], fired[0]) << RecordedSound::Describe(cracks);
    if (!falls.empty())
        EXPECT_LT(cracks[0], falls[0]) << RecordedSound::Describe(falls);
}
