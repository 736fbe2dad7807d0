// The game as a player goes through it: the title, the menus, a level won and one lost, on every screen shape.
#include "Tests/Shell/GrimblyHeadlessFixture.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <map>
#include <sstream>

#include "Platform/AppKit/UserDefaults.h"
#include "Tests/Shell/RecordedSound.h"

// The game from its title: play, the first world, its first level; the shot wins the level, the result panel
// shows its stars, its next button takes the first tap to the second level, whose pause menu leads back to the
// level list. A second run on the same home folder finds the stars and the second level open. Screenshots on the
// way show the buttons' pressed faces while a finger is down, the screens' texts and icons: the worlds' progress
// and requirements, the intro's level number and best score, the queue of shots to come, the score at the top
// right, the panels' titles, the page dots and the stars of the level list and the result, the intro's burst,
// the launcher's muzzle flash and the bonus flashes; and the sound toggle on the level list, on the first visit
// as after a level. A tap where the pause button was leaves the result panel where it is.
TEST_F(GrimblyHeadlessTest, TheGameIsPlayedFromTheTitleToAWinAndKeepsTheProgress)
{
    nlohmann::json level = nlohmann::json::parse(
        ReadFile(fs::path(OXBEL_GAME_BUNDLE_DIR) / "ContentImages" / "Game" / "Levels" / "p1w1l01.json"));
    std::vector<nlohmann::json> targets;
    for (const nlohmann::json& entry : level)
        if (entry["name"] == "Target")
            targets.push_back(entry);
    ASSERT_EQ(targets.size(), 1u);
    // As on the playing-field level: a finger at the target plus (2, -1) aims straight at it.
    const double fingerX = targets[0]["x"].get<double>() + 2.0, fingerY = targets[0]["y"].get<double>() - 1.0;
    const std::string point = TouchPoint(480.0 + 32.0 * fingerX, 320.0 + 32.0 * fingerY);
    const std::string start = TouchPoint(480.0 + 32.0 * (fingerX - 1.0), 320.0 + 32.0 * (fingerY + 1.0));
    // Events run on the wall clock; the waits leave room for slow frames and scene loads of sanitizer builds.
    // The intro shows for less than 2 s once the level's scene has loaded: screenshots every 0.4 s catch it.
    std::string introShots;
    const int introShotCount = 11;
    for (int i = 0; i < introShotCount; ++i)
        introShots += std::to_string(4.4 + 0.4 * i) + " screenshot intro-" + std::to_string(i) + ".png\n";
    // The bonus for the shots left over comes about 2 s after the win, one flash every 0.6 s.
    std::string bonusShots;
    const int bonusShotCount = 14;
    for (int i = 0; i < bonusShotCount; ++i)
        bonusShots += std::to_string(10.8 + 0.3 * i) + " screenshot bonus-" + std::to_string(i) + ".png\n";
    const std::string events =
        "0.8 screenshot title.png\n" + TouchAt(1.0, "began", 0, -1.5) +
        "1.3 screenshot pressed.png\n" +                                                          // title: play, held
        TouchAt(1.5, "ended", 0, -1.5) + "2.3 screenshot worlds.png\n" + TapAt(2.5, -10.5, 2.6) + // the first world
        "3.5 screenshot levels.png\n" + TapAt(4.0, -7.2, 5.1) +                                   // its first level
        introShots + "9.0 touch 1 began " + start + "\n9.1 touch 1 moved " + point + "\n9.2 touch 1 moved " + point +
        "\n9.3 touch 1 ended " + point + "\n9.3 screenshot fire.png\n" + "10.5 screenshot field.png\n" + bonusShots +
        "17.5 screenshot result.png\n" + TapAt(18.0, -13.6, 8.6) +   // where the pause button was
        "18.6 screenshot result-tapped.png\n" + TapAt(19.0, 4, -3) + // the result panel's next button, once
        TapAt(26.5, -13.6, 8.6) +                                    // the second level's pause button
        "27.3 screenshot paused.png\n" + TapAt(28.0, 3.5, -2.8) +    // the pause panel's menu button
        "35.0 screenshot menu.png\n" + TapAt(35.5, -12.5, -7.5) +    // the sound toggle, on the level list
        "36.2 screenshot sound-off.png\n36.5 quit\n";
    fs::path frames = m_Folder / "frames", wav = m_Folder / "sound.wav";
    ProcessResult run = Start({"--bundle", OXBEL_GAME_BUNDLE_DIR, "--events", WriteEvents(events), "--png-dir",
                               frames.string(), "--png-every", "60", "--audio-wav", wav.string()});
    ASSERT_EQ(run.status, 0) << "signal " << run.signal << "\n" << run.output;
    EXPECT_EQ(Find(run.output, "Exception"), std::string::npos) << run.output;
    EXPECT_EQ(Find(run.output, "has no animation"), std::string::npos) << run.output;
    size_t title = Find(run.output, "Menu: title");
    size_t worlds = Find(run.output, "Menu: worlds", title);
    size_t opened = Find(run.output, "Menu: levels of Meadow, page 1 (1 open, 0 stars)", worlds);
    size_t chosen = Find(run.output, "Menu: level 0 (p1w1l01)", opened);
    size_t won = Find(run.output, "Level p1w1l01 won: score", chosen);
    size_t result = Find(run.output, "Result of level p1w1l01: new best", won);
    size_t next = Find(run.output, "Level p1w1l02 starts", result);
    for (size_t step : {title, worlds, opened, chosen, won, result, next})
        ASSERT_NE(step, std::string::npos) << run.output;
    EXPECT_EQ(Find(run.output, "lost"), std::string::npos) << run.output;
    const std::string resultLine = LineFrom(run.output, "Result of level p1w1l01");
    const std::string stars = resultLine.substr(resultLine.rfind(' ') + 1);
    EXPECT_NE(stars, "0") << resultLine;
    // Back in the menu, its scripts run again: the level list of the world just played, with the win counted.
    EXPECT_NE(Find(run.output, "Menu: levels of Meadow, page 1 (2 open, " + stars + " stars)", result),
              std::string::npos)
        << run.output;
    EXPECT_FALSE(fs::is_empty(frames));
    // The numbers are sprite texts in dark brown on the light faces: the score under the result's stars, and the
    // numbers of the two open levels (the first two buttons of the list's top row).
    auto brown = [](int r, int g, int b) { return r >= 70 && r <= 170 && g <= r - 25 && b <= 70; };
    Picture resultShot, menuShot;
    ASSERT_TRUE(ReadScreenshot("result.png", resultShot)) << run.output;
    ASSERT_TRUE(ReadScreenshot("menu.png", menuShot)) << run.output;
    EXPECT_GT(resultShot.Count(400, 280, 560, 330, brown), 500) << "the score on the result panel";
    EXPECT_GT(menuShot.Count(232, 130, 268, 180, brown), 40) << "the number of the first level";
    EXPECT_GT(menuShot.Count(347, 130, 383, 180, brown), 40) << "the number of the second level";
    // The level's backdrop shows in its painted colours: over a patch of sky and one of hills, the screenshot's
    // mean colour matches the generated picture's (its 40 x 20 field units span the picture, 32 screen pixels a unit).
    Picture fieldShot, backdrop;
    ASSERT_TRUE(ReadScreenshot("field.png", fieldShot)) << run.output;
    ASSERT_TRUE(
        ReadPicture(fs::path(OXBEL_BUNDLE_DIR) / "ContentImages" / "Game" / "Backdrops" / "Meadow.png", backdrop));
    const int patches[2][4] = {{560, 120, 720, 200}, {600, 470, 760, 540}};
    for (const auto& patch : patches)
    {
        double screen[3] = {0, 0, 0}, painted[3] = {0, 0, 0};
        int count = 0;
        for (int y = patch[1]; y < patch[3]; ++y)
            for (int x = patch[0]; x < patch[2]; ++x, ++count)
            {
                const double u = ((x - 480) / 32.0 + 20) * backdrop.width / 40.0,
                             v = ((y - 320) / 32.0 + 10) * backdrop.height / 20.0;
                for (int c = 0; c < 3; ++c)
                {
                    screen[c] += fieldShot.At(x, y)[c];
                    painted[c] += backdrop.At(static_cast<int>(u), static_cast<int>(v))[c];
                }
            }
        for (int c = 0; c < 3; ++c)
            EXPECT_NEAR(screen[c] / count, painted[c] / count, 12)
                << "channel " << c << " of the patch at " << patch[0] << ", " << patch[1];
    }

    // The world list before any win: the first world open, with its score (0) and, beside the star icon, its
    // stars; the second still needs 20 stars, the icon beside that number and "to open" under it. The texts are
    // light, the icon a yellow star, on the dark background under the buttons (rows 285-310 and 311-333).
    auto light = [](int r, int g, int b) { return r > 220 && g > 210 && b > 180; };
    auto star = [](int r, int g, int b) { return r > 200 && g > 110 && b < 90; };
    Picture worldsShot;
    ASSERT_TRUE(ReadScreenshot("worlds.png", worldsShot)) << run.output;
    const int firstWorldScore = worldsShot.Count(96, 284, 192, 311, light);
    EXPECT_GT(firstWorldScore, 40) << "the first world's score";
    EXPECT_GT(worldsShot.Count(96, 311, 192, 333, light), 120) << "the first world's stars";
    EXPECT_GT(worldsShot.Count(80, 311, 130, 333, star), 40) << "the star icon beside the first world's stars";
    EXPECT_EQ(worldsShot.Count(80, 284, 130, 311, star), 0) << "no icon beside the first world's score";
    EXPECT_GT(worldsShot.Count(340, 284, 400, 311, light), 80) << "the stars the second world needs";
    EXPECT_GT(worldsShot.Count(320, 311, 416, 333, light), 120) << "the second world's \"to open\"";
    EXPECT_GT(worldsShot.Count(325, 284, 360, 311, star), 40) << "the star icon beside the second world's need";
    EXPECT_EQ(worldsShot.Count(325, 311, 360, 333, star), 0) << "no icon beside \"to open\"";

    // The intro: "Level 1" in white on the banner, the best score in yellow under it, the score at the top right
    // (dark brown on its light panel), and an icon for each of the three shots at the bottom left.
    auto white = [](int r, int g, int b) { return r > 230 && g > 230 && b > 230; };
    auto yellow = [](int r, int g, int b) { return r > 200 && g > 170 && b < 140; };
    auto blue = [](int r, int g, int b) { return b > 180 && b > r + 80 && g > 100; };
    Picture introShot;
    bool introFound = false;
    for (int i = 0; i < introShotCount && !introFound; ++i)
        introFound = ReadScreenshot("intro-" + std::to_string(i) + ".png", introShot) &&
                     introShot.Count(384, 90, 576, 130, white) > 400;
    ASSERT_TRUE(introFound) << "no screenshot shows the level's number on the intro's banner\n" << run.output;
    EXPECT_GT(introShot.Count(384, 160, 576, 200, yellow), 300) << "the best score under the banner";
    EXPECT_GT(introShot.Count(860, 45, 915, 85, brown), 120) << "the score at the top right";
    // The icons (three quarters of a unit apart, in the wall under the floor) start at the queue's anchor, right of
    // the launcher; a shot fired takes the first away and moves the others up.
    for (int x : {208, 232, 256})
        EXPECT_GT(introShot.Count(x - 10, 612, x + 10, 636, blue), 250) << "the queue's icon at x " << x;
    for (int x : {208, 232})
        EXPECT_GT(fieldShot.Count(x - 10, 612, x + 10, 636, blue), 250) << "the queue's icon at x " << x;
    EXPECT_EQ(fieldShot.Count(248, 612, 268, 636, blue), 0) << "the last place of the queue, free after a shot";

    // The result: its title above the stars, and the score, counted up to the result's, at the top right (dark
    // under the panels' dimming overlay).
    auto dark = [](int r, int g, int b) { return r < 110 && g < 80 && b < 60 && r > g && g >= b; };
    EXPECT_GT(resultShot.Count(320, 140, 640, 182, brown), 500) << "the result panel's title";
    EXPECT_GT(resultShot.Count(800, 45, 915, 85, dark), 700) << "the level's score at the top right";

    // The animated sprites and effects. The level list opens on its first page: the first of the three page dots
    // lit (white and larger), the others dim; the first level's three stars are off before the win. After it, as
    // many of them as the level earned are on (yellow), the second level's are off, and the result panel's stars
    // that were earned played their animation to a yellow star while the others stay dim.
    const int starCount = std::stoi(stars);
    auto grey = [](int r, int, int b) { return r > 60 && b > 60 && r < 200; };
    Picture levelsShot;
    ASSERT_TRUE(ReadScreenshot("levels.png", levelsShot)) << run.output;
    EXPECT_GT(levelsShot.Count(441, 579, 461, 599, white), 100) << "the first page's dot, lit";
    for (int x : {480, 509})
    {
        EXPECT_EQ(levelsShot.Count(x - 10, 579, x + 10, 599, white), 0) << "the page dot at x " << x;
        EXPECT_GT(levelsShot.Count(x - 10, 579, x + 10, 599, grey), 50) << "the dim page dot at x " << x;
    }
    EXPECT_EQ(levelsShot.Count(212, 191, 288, 219, star), 0) << "the first level's stars before the win";
    for (int i = 0; i < 3; ++i)
    {
        const int first = menuShot.Count(214 + 24 * i, 193, 238 + 24 * i, 217, star);
        const int second = menuShot.Count(329 + 24 * i, 193, 353 + 24 * i, 217, star);
        const int onResult =
            resultShot.Count(354 + 96 * i, (i == 1 ? 194 : 210), 414 + 96 * i, (i == 1 ? 254 : 270), star);
        if (i < starCount)
        {
            EXPECT_GT(first, 80) << "the first level's star " << i << " of " << stars;
            EXPECT_GT(onResult, 600) << "the result's star " << i << " of " << stars;
        }
        else
        {
            EXPECT_EQ(first, 0) << "the first level's star " << i << " of " << stars;
            EXPECT_EQ(onResult, 0) << "the result's star " << i << " of " << stars;
        }
        EXPECT_EQ(second, 0) << "the second level's star " << i;
    }
    // The intro's burst at the level controller (the middle of the screen, where nothing else is drawn then), the
    // launcher's muzzle flash in the frame of the release, and a bonus flash in the middle for a shot left over.
    auto bright = [](int r, int g, int) { return r > 200 && g > 180; };
    auto flash = [](int r, int g, int b) { return r > 230 && g > 150 && b < 150; };
    auto gold = [](int r, int g, int b) { return r > 200 && g > 150 && b < 140; };
    int burst = 0;
    for (int i = 0; i < introShotCount; ++i)
        if (Picture shot; ReadScreenshot("intro-" + std::to_string(i) + ".png", shot))
            burst = std::max(burst, shot.Count(400, 240, 560, 400, bright));
    EXPECT_GT(burst, 500) << "the intro's burst in the middle of the screen";
    Picture fireShot;
    ASSERT_TRUE(ReadScreenshot("fire.png", fireShot)) << run.output;
    EXPECT_GT(fireShot.Count(40, 440, 260, 600, flash), 100) << "the launcher's muzzle flash";
    EXPECT_EQ(introShot.Count(40, 440, 260, 600, flash), 0) << "no muzzle flash before the shot";
    int bonus = 0;
    for (int i = 0; i < bonusShotCount; ++i)
        if (Picture shot; ReadScreenshot("bonus-" + std::to_string(i) + ".png", shot))
            bonus = std::max(bonus, shot.Count(430, 280, 530, 360, gold));
    EXPECT_GT(bonus, 300) << "a bonus flash for a shot left over";

    // The controls: the title's play button held down shows its pressed face (lower, darker: no bright orange
    // left); a tap where the pause button was leaves the result panel with its stars (the pause button went with
    // the panel); the second level's pause panel has its title; the sound toggle is on the level list on the first
    // visit as after a level, and a tap turns it to sound off (a red cross).
    auto orange = [](int r, int g, int b) { return r > 235 && g > 140 && b < 110; };
    auto roundBlue = [](int r, int g, int b) { return b > 180 && b > r + 80 && g > 100; };
    auto cross = [](int r, int g, int b) { return r > 200 && g < 130 && b < 130; };
    Picture titleShot, pressedShot, tappedShot, pausedShot, soundOffShot;
    ASSERT_TRUE(ReadScreenshot("title.png", titleShot)) << run.output;
    ASSERT_TRUE(ReadScreenshot("pressed.png", pressedShot)) << run.output;
    EXPECT_GT(titleShot.Count(400, 280, 560, 440, orange), 3000) << "the play button";
    EXPECT_EQ(pressedShot.Count(400, 280, 560, 440, orange), 0) << "the play button held down";
    EXPECT_GT(pressedShot.Count(400, 280, 560, 440, [](int r, int g, int b) { return r > 150 && g > 80 && b < 80; }),
              3000)
        << "the play button's pressed face";
    ASSERT_TRUE(ReadScreenshot("result-tapped.png", tappedShot)) << run.output;
    for (int i = 0; i < starCount; ++i)
        EXPECT_GT(tappedShot.Count(354 + 96 * i, (i == 1 ? 194 : 210), 414 + 96 * i, (i == 1 ? 254 : 270), star), 600)
            << "the result's star " << i << " after a tap where the pause button was";
    ASSERT_TRUE(ReadScreenshot("paused.png", pausedShot)) << run.output;
    EXPECT_GT(pausedShot.Count(384, 150, 576, 200, brown), 500) << "the pause panel's title";
    ASSERT_TRUE(ReadScreenshot("sound-off.png", soundOffShot)) << run.output;
    for (const Picture* shot : {&levelsShot, &menuShot, &soundOffShot})
        EXPECT_GT(shot->Count(50, 530, 110, 590, roundBlue), 1000) << "the sound toggle on the level list";
    EXPECT_EQ(menuShot.Count(80, 540, 110, 580, cross), 0) << "the sound toggle, on";
    EXPECT_GT(soundOffShot.Count(80, 540, 110, 580, cross), 30) << "the sound toggle, off";

    // The menu's music plays from the title on, through the opening of the world (the title's play button and the
    // world's button click), until the level is chosen 1.5 s later: at every step from its start to two thirds of
    // a second after the world's click (a run late on its frames hears a second of script in two thirds of a
    // second) the recording holds it, and it is gone while the player aims in the level.
    RecordedSound sound(GameClipFolder());
    ASSERT_TRUE(sound.Load(wav));
    const std::vector<int> music = sound.StartsOf("MenuMusic"), clicks = sound.StartsOf("Click"),
                           fired = sound.StartsOf("Fire");
    ASSERT_FALSE(music.empty());
    ASSERT_GE(clicks.size(), 2u) << RecordedSound::Describe(clicks);
    ASSERT_EQ(fired.size(), 1u);
    for (int step = music[0]; step <= clicks[1] + 20; step += 5)
        EXPECT_NEAR(sound.GainAt("MenuMusic", music[0], step), 1.0, 0.1)
            << "the music at step " << step << ", the world's click at " << clicks[1];
    EXPECT_NEAR(sound.GainAt("MenuMusic", music[0], fired[0] - 10), 0.0, 0.05) << "the music while aiming";

    // The player starts again on the same home folder: the first world's level list shows the stars and the
    // second level open. The world list shows the first world's score, now a number of four digits, and the
    // sound toggle still off.
    ProcessResult again = Start(
        {"--bundle", OXBEL_GAME_BUNDLE_DIR, "--events",
         WriteEvents(TapAt(1.0, 0, -1.5) + "2.3 screenshot worlds.png\n" + TapAt(2.5, -10.5, 2.6) + "4.0 quit\n")});
    ASSERT_EQ(again.status, 0) << "signal " << again.signal << "\n" << again.output;
    EXPECT_EQ(LineFrom(again.output, "Menu: levels of Meadow"),
              "Menu: levels of Meadow, page 1 (2 open, " + stars + " stars)")
        << again.output;
    ASSERT_TRUE(ReadScreenshot("worlds.png", worldsShot)) << again.output;
    EXPECT_GT(worldsShot.Count(96, 284, 192, 311, light), 2 * firstWorldScore) << "the first world's score";
    EXPECT_GT(worldsShot.Count(80, 311, 130, 333, star), 40) << "the star icon beside the first world's stars";
    EXPECT_GT(worldsShot.Count(80, 540, 110, 580, cross), 30) << "the sound toggle, still off";
}

// The first level lost: three shots fired straight up from the launcher miss the target, and once they are spent
// the failure panel comes with its title, its retry button (an arrow in a ring) and without the skip button, since
// the level was never won. A tap where the pause button was leaves the panel where it is.
TEST_F(GrimblyHeadlessTest, TheGameShowsTheFailurePanelWhenTheShotsRunOut)
{
    // A finger at the launcher's x plus 2 aims straight up (the aim point sits 2 units left of the finger).
    std::string events = TapAt(1.0, 0, -1.5) + TapAt(2.5, -10.5, 2.6) + TapAt(4.0, -7.2, 5.1);
    for (double seconds : {9.0, 9.6, 10.2})
        events += TapAt(seconds, -10, 0);
    // The shots bounce for several seconds, and the panel comes 5 s after the last one is spent (about 24 s in).
    events += "34 screenshot failed.png\n" + TapAt(34.3, -13.6, 8.6) + "35.0 screenshot failed-tapped.png\n35.3 quit\n";
    // The player has switched the sound off: nothing of the menu, the shots, their bounces or the lost level is
    // heard.
    const nlohmann::json soundKeys = GameLiteralsFile()["soundKeys"];
    ASSERT_TRUE(SeedPreferences(m_Folder / "home",
                                [&](UserDefaults& seed)
                                {
                                    seed.SetInteger(soundKeys["effects"], 0);
                                    seed.SetInteger(soundKeys["music"], 0);
                                }));
    fs::path wav = m_Folder / "sound.wav";
    ProcessResult run =
        Start({"--bundle", OXBEL_GAME_BUNDLE_DIR, "--events", WriteEvents(events), "--audio-wav", wav.string()});
    ASSERT_EQ(run.status, 0) << "signal " << run.signal << "\n" << run.output;
    EXPECT_EQ(Find(run.output, "Exception"), std::string::npos) << run.output;
    EXPECT_EQ(Find(run.output, "has no animation"), std::string::npos) << run.output;
    ASSERT_NE(Find(run.output, "Level p1w1l01 lost: score 0"), std::string::npos) << run.output;
    EXPECT_EQ(Find(run.output, "Level p1w1l01 won"), std::string::npos) << run.output;
    auto brown = [](int r, int g, int b) { return r >= 70 && r <= 170 && g <= r - 25 && b <= 70; };
    auto blue = [](int r, int g, int b) { return b > 180 && b > r + 80 && g > 100; };
    auto white = [](int r, int g, int b) { return r > 230 && g > 230 && b > 230; };
    Picture failed, tapped;
    ASSERT_TRUE(ReadScreenshot("failed.png", failed)) << run.output;
    EXPECT_GT(failed.Count(320, 190, 640, 240, brown), 800) << "the failure panel's title";
    EXPECT_GT(failed.Count(320, 355, 384, 415, blue), 500) << "the menu button";
    EXPECT_EQ(failed.Count(576, 355, 640, 415, blue), 0) << "no skip button on a level never won";
    EXPECT_GT(failed.Count(420, 324, 540, 444, white), 300) << "the retry button's arrow";
    EXPECT_EQ(failed.Count(474, 377, 486, 389, white), 0) << "the retry button's middle, inside the arrow's ring";
    ASSERT_TRUE(ReadScreenshot("failed-tapped.png", tapped)) << run.output;
    EXPECT_GT(tapped.Count(320, 190, 640, 240, brown), 800)
        << "the failure panel's title after a tap on the pause button's place";
    RecordedSound sound(GameClipFolder());
    ASSERT_TRUE(sound.Load(wav));
    EXPECT_TRUE(sound.IsSilent());
}

namespace
{
struct ControlBox
{
    std::string name;
    double left, bottom, right, top;
};

// The boxes of the UI controls of a scene description, where its screens and panels show them: a panel stands where
// its bringing-in transition ends.
void CollectControlBoxes(const nlohmann::json& object, double x, double y, std::vector<ControlBox>& boxes)
{
    const nlohmann::json position =
        object.value("transform", nlohmann::json::object()).value("m_LocalPosition", nlohmann::json::array({0, 0, 0}));
    x += position[0].get<double>();
    y += position[1].get<double>();
    const nlohmann::json components = object.value("components", nlohmann::json::array());
    bool control = false;
    for (const nlohmann::json& component : components)
    {
        const std::string script = component.value("script", std::string());
        control = control || script == "UIButton" || script == "UICycleButton" || script == "UIObjectButton";
        if (script == "UITransitionPanel")
        {
            const nlohmann::json& shown =
                component["fields"]["transitions"]["transitions"][0]["elementParams"][0]["endVector"];
            x += shown[0].get<double>() - position[0].get<double>();
            y += shown[1].get<double>() - position[1].get<double>();
        }
    }
    for (const nlohmann::json& component : components)
        if (control && component.value("class", std::string()) == "BoxCollider")
        {
            const nlohmann::json& size = component["fields"]["m_Size"];
            const double halfWidth = size[0].get<double>() / 2, halfHeight = size[1].get<double>() / 2;
            boxes.push_back(
                {object.value("name", std::string()), x - halfWidth, y - halfHeight, x + halfWidth, y + halfHeight});
        }
    for (const nlohmann::json& child : object.value("children", nlohmann::json::array()))
        CollectControlBoxes(child, x, y, boxes);
}
} // namespace

// Every control of the menu's screens and of the game scenes' panels lies inside the picture on 3:2, 4:3 and 16:9
// screens and the small one: the cameras show 10 units above and below the middle, 11.25 on a 4:3 screen, so that
// a 4:3 screen sees as much width as a 3:2 one.
TEST(GrimblyLayout, EveryControlLiesInsideTheScreen)
{
    std::ifstream input(std::string(OXBEL_SOURCE_DIR) + "/Content/Project.json");
    const nlohmann::json project = nlohmann::json::parse(input, nullptr, true, true);
    std::vector<ControlBox> boxes;
    for (const nlohmann::json& scene : project["gameScenes"])
        for (const nlohmann::json& object : scene["gameObjects"])
            CollectControlBoxes(object, 0, 0, boxes);
    ASSERT_GT(boxes.size(), 100u);
    struct Screen
    {
        int width, height;
        double halfHeight;
    };
    for (const Screen& screen :
         {Screen{960, 640, 10}, Screen{1024, 768, 11.25}, Screen{1136, 640, 10}, Screen{480, 320, 10}})
    {
        const double halfWidth = screen.halfHeight * screen.width / screen.height;
        for (const ControlBox& box : boxes)
            EXPECT_TRUE(box.left >= -halfWidth && box.right <= halfWidth && box.bottom >= -screen.halfHeight &&
                        box.top <= screen.halfHeight)
                << box.name << " at " << screen.width << " x " << screen.height << ": [" << box.left << ", "
                << box.right << "] x [" << box.bottom << ", " << box.top << "]";
    }
}

// The menu on a 4:3 screen (1024 x 768): the title's border is background only and its side buttons, the outer
// world buttons and the level list's arrows stand where the 4:3 camera puts them, whole. Two fingers on two
// buttons of the world list at once (a world and the back button) act once: one screen follows, never both.
TEST_F(GrimblyHeadlessTest, TheMenuFitsA4To3ScreenAndTwoFingersActOnce)
{
    // World units to pixels (from the top left) and to touch points (one a pixel, on the portrait device).
    const double pixelsPerUnit = 384.0 / 11.25;
    auto pixelX = [&](double x) { return static_cast<int>(std::lround(512 + x * pixelsPerUnit)); };
    auto pixelY = [&](double y) { return static_cast<int>(std::lround(384 - y * pixelsPerUnit)); };
    auto touch = [&](double seconds, int finger, const char* phase, double x, double y)
    {
        return std::to_string(seconds) + " touch " + std::to_string(finger) + " " + phase + " " +
               std::to_string(768 - pixelY(y)) + " " + std::to_string(pixelX(x)) + "\n";
    };
    auto tap = [&](double seconds, double x, double y)
    { return touch(seconds, 1, "began", x, y) + touch(seconds + 0.1, 1, "ended", x, y); };
    const std::string events = "1.0 screenshot title.png\n" + tap(1.2, 0, -1.5) + "2.8 screenshot worlds.png\n" +
                               tap(3.0, -10.5, 2.6) + "4.5 screenshot levels.png\n" + tap(5.0, -12.5, 7.5) +
                               touch(6.5, 1, "began", -10.5, 2.6) + touch(6.5, 2, "began", -12.5, 7.5) +
                               touch(6.6, 1, "ended", -10.5, 2.6) + touch(6.6, 2, "ended", -12.5, 7.5) + "8.0 quit\n";
    ProcessResult run =
        Start({"--bundle", OXBEL_GAME_BUNDLE_DIR, "--screen", "1024x768@1", "--events", WriteEvents(events)});
    ASSERT_EQ(run.status, 0) << "signal " << run.signal << "\n" << run.output;
    EXPECT_EQ(Find(run.output, "Exception"), std::string::npos) << run.output;
    size_t worlds = Find(run.output, "Menu: worlds", Find(run.output, "Menu: levels of Meadow"));
    ASSERT_NE(worlds, std::string::npos) << run.output;
    const bool levels = Find(run.output, "Menu: levels of", worlds) != std::string::npos;
    const bool title = Find(run.output, "Menu: title", worlds) != std::string::npos;
    EXPECT_NE(levels, title) << "two fingers at once: one screen follows\n" << run.output;

    Picture shot;
    auto read = [&](const char* name)
    { return ReadPicture(m_Folder / "home" / "Documents" / name, shot) && shot.width == 1024 && shot.height == 768; };
    auto blue = [](int r, int g, int b) { return b > 180 && b > r + 80 && g > 100; };
    auto light = [](int r, int g, int b) { return r > 170 && g > 170 && b > 170; };
    // Counts the pixels that pass in a box of the world (middle and size in units).
    auto inBox = [&](double x, double y, double width, double height, auto test)
    {
        const double halfWidth = width / 2, halfHeight = height / 2;
        return shot.Count(pixelX(x - halfWidth), pixelY(y + halfHeight), pixelX(x + halfWidth), pixelY(y - halfHeight),
                          test);
    };
    ASSERT_TRUE(read("title.png")) << run.output;
    const uint8_t* background = shot.At(512, 700);
    auto notBackground = [&](int r, int g, int b)
    { return std::abs(r - background[0]) + std::abs(g - background[1]) + std::abs(b - background[2]) > 12; };
    EXPECT_EQ(shot.Count(0, 0, 1024, 4, notBackground) + shot.Count(0, 764, 1024, 768, notBackground) +
                  shot.Count(0, 0, 4, 768, notBackground) + shot.Count(1020, 0, 1024, 768, notBackground),
              0)
        << "the title's border";
    for (double x : {-12.5, 12.5})
        EXPECT_GT(inBox(x, -7.5, 2.25, 2.25, blue), 1500) << "the title's button at x " << x;
    ASSERT_TRUE(read("worlds.png")) << run.output;
    for (double x : {-10.5, 10.5})
        EXPECT_GT(inBox(x, 2.6, 6.5, 2.75, light), 2000) << "the world button at x " << x;
    ASSERT_TRUE(read("levels.png")) << run.output;
    EXPECT_GT(inBox(-12.5, 7.5, 2.25, 2.25, blue), 1500) << "the level list's back button";
    EXPECT_GT(inBox(12.5, 0, 2, 2, [](int r, int g, int b) { return r > 230 && g > 230 && b > 230; }), 60)
        << "the next page's arrow";
}
