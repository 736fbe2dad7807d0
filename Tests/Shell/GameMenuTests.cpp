// The game's menus as a new player meets them on the smallest screen: what they say and how they answer taps.
#include "Tests/Shell/GrimblyHeadlessFixture.h"
#include "Tests/Shell/RecordedSound.h"

#include <cmath>

// On a 480 x 320 screen: every world is named on its button (with its pack), its stars and "to open" labels are
// outlined and large enough to read on the light sky, the level list is titled with its world, a tap on a locked
// world or level clicks as every button does and says what opens it, and the sound toggle shows its pressed face
// while held and clicks when it is turned back on.
TEST_F(GrimblyHeadlessTest, TheMenusReadOnTheSmallestScreenAndAnswerEveryTap)
{
    const std::string events = TapAt(1.0, 0, -1.5) + "2.5 screenshot worlds.png\n" + TapAt(3.0, -3.5, 2.6) +
                               "3.5 screenshot locked-world.png\n" + TapAt(5.0, -10.5, 2.6) +
                               "6.5 screenshot levels.png\n" + TapAt(7.0, -3.6, 5.1) +
                               "7.5 screenshot locked-level.png\n" + TouchAt(10.0, "began", -12.5, -7.5) +
                               "10.2 screenshot sound-pressed.png\n" + TouchAt(10.3, "ended", -12.5, -7.5) +
                               TapAt(11.5, -12.5, -7.5) + "13.0 quit\n";
    const fs::path wav = m_Folder / "menus.wav";
    ProcessResult run = Start({"--bundle", OXBEL_GAME_BUNDLE_DIR, "--screen", "480x320@1", "--audio-wav", wav.string(),
                               "--events", WriteEvents(events)});
    ASSERT_EQ(run.status, 0) << "signal " << run.signal << "\n" << run.output;
    EXPECT_EQ(Find(run.output, "Exception"), std::string::npos) << run.output;
    EXPECT_EQ(LineFrom(run.output, "Menu: notice"), "Menu: notice Harbor opens at 20 stars: you have 0") << run.output;
    EXPECT_NE(Find(run.output, "Menu: notice Win level 1 to open level 2"), std::string::npos) << run.output;

    // World units to the pixels of the 480 x 320 screenshots (16 a unit, from the top left).
    Picture shot;
    auto read = [&](const char* name)
    { return ReadPicture(m_Folder / "home" / "Documents" / name, shot) && shot.width == 480 && shot.height == 320; };
    auto inBox = [&](double x, double y, double width, double height, auto test)
    {
        return shot.Count(static_cast<int>(std::lround(240 + (x - width / 2) * 16)),
                          static_cast<int>(std::lround(160 - (y + height / 2) * 16)),
                          static_cast<int>(std::lround(240 + (x + width / 2) * 16)),
                          static_cast<int>(std::lround(160 - (y - height / 2) * 16)), test);
    };
    auto light = [](int r, int g, int b) { return r > 220 && g > 210 && b > 170; };
    auto outline = [](int r, int g, int b) { return r < 70 && g < 70 && b < 70; };

    ASSERT_TRUE(read("worlds.png")) << run.output;
    for (double y : {2.6, -3.0})
        for (double x : {-10.5, -3.5, 3.5, 10.5})
        {
            SCOPED_TRACE(testing::Message() << "the world at " << x << ", " << y);
            EXPECT_GT(inBox(x, y - 0.85, 5, 0.8, light), 40) << "its name";
            EXPECT_GT(inBox(x, y - 0.85, 5, 0.8, outline), 40) << "its name's outline";
            EXPECT_GT(inBox(x, y - 2.7, 5, 0.9, light), 50) << "its stars or what opens it";
            EXPECT_GT(inBox(x, y - 2.7, 5, 0.9, outline), 60) << "their outline";
        }
    ASSERT_TRUE(read("locked-world.png")) << run.output;
    EXPECT_GT(inBox(0, -7.3, 20, 1, light), 150) << "the locked world's notice";
    ASSERT_TRUE(read("levels.png")) << run.output;
    EXPECT_GT(inBox(0, 8.3, 8, 1.4, light), 150) << "the level list's title";
    EXPECT_GT(inBox(0, 8.3, 8, 1.4, outline), 100) << "the level list's title's outline";
    double buttonLight = inBox(-12.5, -7.5, 2, 2, light);
    ASSERT_TRUE(read("locked-level.png")) << run.output;
    EXPECT_GT(inBox(0, -7.3, 20, 1, light), 150) << "the locked level's notice";
    ASSERT_TRUE(read("sound-pressed.png")) << run.output;
    EXPECT_LT(inBox(-12.5, -7.5, 2, 2, light), buttonLight * 0.5) << "the sound toggle's pressed face";

    // Clicks: Play, the locked world, the first world, the locked level and the sound turned back on; none when it
    // was turned off. Each starts within half a second of its tap (30 steps a second of script).
    RecordedSound sound(GameClipFolder());
    ASSERT_TRUE(sound.Load(wav));
    const std::vector<int> clicks = sound.StartsOf("Click");
    ASSERT_EQ(clicks.size(), 5u) << RecordedSound::Describe(clicks);
    const double tapSeconds[] = {1.0, 3.0, 5.0, 7.0, 11.5};
    for (size_t i = 0; i < clicks.size(); ++i)
        EXPECT_NEAR(clicks[i], tapSeconds[i] * 30, 15) << RecordedSound::Describe(clicks);
}
