// The engine demo's levels played headless: each scene draws, sounds and answers touches as it should.
#include "Tests/Shell/GrimblyHeadlessFixture.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <map>
#include <sstream>

#include "Platform/SoundKit/SoundDecoder.h"
#include "Tests/Shell/RecordedSound.h"

// The demo's director script moves on to the next level after two seconds; in the scripted-objects level the
// scripts turn and move their objects and a report script logs where they got to. Scripts also count the run
// in the player preferences and see touches through the input.
TEST_F(GrimblyHeadlessTest, DemoScriptsStepToTheNextLevelAndMoveObjects)
{
    std::string events = WriteEvents("0.5 touch 1 began 160 240\n"
                                     "0.6 touch 1 ended 160 240\n"
                                     "3.0 quit\n");
    ProcessResult run = Start({"--bundle", OXBEL_BUNDLE_DIR, "--events", events});
    ASSERT_EQ(run.status, 0) << "signal " << run.signal << "\n" << run.output;
    // The first run in a fresh home counts itself in the preferences; the touch reaches the scripts' input.
    EXPECT_NE(Find(run.output, "Demo run 1\n"), std::string::npos) << run.output;
    EXPECT_NE(Find(run.output, "Touch at ("), std::string::npos) << run.output;
    size_t first = Find(run.output, "Demo level 0: Demo\n");
    size_t second = Find(run.output, "Demo level 1: ScriptedObjects\n");
    ASSERT_NE(first, std::string::npos) << run.output;
    ASSERT_NE(second, std::string::npos) << run.output;
    EXPECT_LT(first, second);
    EXPECT_NE(Find(run.output, "Moon at (", second), std::string::npos) << run.output;
    EXPECT_NE(Find(run.output, "Blade at (", second), std::string::npos) << run.output;
    EXPECT_EQ(Find(run.output, "Exception"), std::string::npos) << run.output;
}

// The demo scene through its two cameras, on a screenshot an event script asks for: the main camera draws the
// skybox, the lit and fogged ground, a textured cube and a red sphere; the inset camera only clears its rectangle
// at the top right.
TEST_F(GrimblyHeadlessTest, TheDemoSceneIsLitFoggedAndTexturedUnderASkybox)
{
    std::string events = WriteEvents("0.3 screenshot demo.png\n0.6 quit\n");
    ProcessResult run = Start({"--bundle", OXBEL_BUNDLE_DIR, "--events", events});
    ASSERT_EQ(run.status, 0) << "signal " << run.signal << "\n" << run.output;
    Picture shot;
    ASSERT_TRUE(ReadScreenshot("demo.png", shot)) << run.output;
    // (x, y) from the top left; a rectangle's mean colour.
    auto mean = [&](int x0, int y0, int x1, int y1)
    {
        std::vector<int> sum(3, 0);
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x)
                for (size_t i = 0; i < 3; ++i)
                    sum[i] += shot.At(x, y)[i];
        for (int& channel : sum)
            channel /= (x1 - x0) * (y1 - y0);
        return sum;
    };
    auto pixel = [&](int x, int y) { return mean(x, y, x + 1, y + 1); };
    auto near = [](const std::vector<int>& colour, const std::vector<int>& expected, int tolerance)
    {
        for (size_t i = 0; i < 3; ++i)
            if (std::abs(colour[i] - expected[i]) > tolerance)
                return false;
        return true;
    };
    EXPECT_TRUE(near(pixel(700, 100), {237, 140, 46}, 8)) << "inset camera at the top right";
    EXPECT_TRUE(near(pixel(100, 60), {115, 154, 214}, 16)) << "sky";
    EXPECT_TRUE(near(pixel(940, 100), {123, 154, 214}, 16)) << "sky right of the inset";
    const std::vector<int> sphere = pixel(587, 315);
    EXPECT_TRUE(sphere[0] > 150 && sphere[0] > sphere[1] + 60 && sphere[0] > sphere[2] + 60) << "the lit red sphere";
    const std::vector<int> cube = pixel(370, 340);
    EXPECT_GT(cube[2], cube[0] + 40) << "a blue square of the cube's checker texture";
    const std::vector<int> nearGround = mean(0, 560, 960, 640);
    EXPECT_TRUE(near(nearGround, {79, 118, 102}, 15)) << "the green checker ground in front";
    const std::vector<int> farGround = mean(0, 275, 960, 285);
    EXPECT_TRUE(near(farGround, {184, 204, 230}, 30)) << "the far ground fades into the fog colour";
}

// One pass through every level of the demo, each shown for a quarter of a second: the log holds no error, warning,
// exception or missing piece of any of them.
TEST_F(GrimblyHeadlessTest, EveryDemoLevelPlaysWithoutAnError)
{
    nlohmann::json project = DemoProject();
    project["game"] = std::string(OXBEL_SOURCE_DIR) + "/Content/" + project["game"].get<std::string>();
    for (nlohmann::json& object : project["scenes"][0]["gameObjects"])
        for (nlohmann::json& component : object["components"])
            if (component.value("script", "") == "DemoDirector")
                component["fields"]["secondsPerLevel"] = 0.25;
    fs::path description = m_Folder / "project.json";
    std::ofstream(description) << project.dump();
    fs::path bundle = MakeBundle(false);
    ProcessResult built = Spawn({DATABUILDER_PATH, description.string(), (bundle / "Data").string()});
    ASSERT_EQ(built.status, 0) << built.output;
    // Paced frames last at least 1/30 s of game time, so a level takes at most about ten of them.
    ProcessResult run = Start({"--bundle", bundle.string(), "--frames", "320"});
    ASSERT_EQ(run.status, 0) << "signal " << run.signal << "\n" << run.output;
    const std::string last = "Demo level " + std::to_string(project["scenes"].size() - 1) + ":";
    ASSERT_NE(Find(run.output, last), std::string::npos) << run.output;
    std::string faults;
    std::istringstream lines(run.output);
    for (std::string line; std::getline(lines, line);)
    {
        if (line.rfind("GL_", 0) == 0) // the graphics driver's extension list
            continue;
        // Paths into the test's folder carry the test's name.
        for (size_t at = line.find(m_Folder.string()); at != std::string::npos; at = line.find(m_Folder.string()))
            line.erase(at, m_Folder.string().size());
        for (const char* fault : {"Exception", "rror", "arning", "issing", "annot ", "ould not", "ouldn't", "ailed",
                                  "ot found", "nvalid", "efused", "out of bounds"})
            if (line.find(fault) != std::string::npos)
            {
                faults += line + "\n";
                break;
            }
    }
    EXPECT_EQ(faults, "") << run.output;
}

// The audio scene, heard through the sound file (1600 samples at 48 kHz per frame): a 2D beep from the first
// sample, a 2D ping that a script plays 44100 samples (at 44.1 kHz) after its first frame, and a 3D hum on the
// listener's right that a script carries further away every frame.
TEST_F(GrimblyHeadlessTest, TheAudioSceneIsHeardInTheSoundFile)
{
    fs::path bundle = MakeBundleOfDemoScene("Assets/Scenes/Audio.scene");
    fs::path wav = m_Folder / "sound.wav";
    ProcessResult run = Start({"--bundle", bundle.string(), "--frames", "45", "--audio-wav", wav.string()});
    ASSERT_EQ(run.status, 0) << "signal " << run.signal << "\n" << run.output;
    EXPECT_EQ(Find(run.output, "Exception"), std::string::npos) << run.output;

    std::string bytes = ReadFile(wav);
    SoundSamples sound;
    ASSERT_EQ(DecodeSound(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(), 0, sound), kSoundOK);
    ASSERT_EQ(sound.channels, 2);
    ASSERT_EQ(sound.rate, 48000);
    ASSERT_EQ(sound.GetFrameCount(), 45 * 1600);
    auto left = [&](int64_t frame) { return sound.frames[static_cast<size_t>(frame) * 2]; };
    auto right = [&](int64_t frame) { return sound.frames[static_cast<size_t>(frame) * 2 + 1]; };

    // The left speaker hears only the 2D sounds: square waves at half volume, from their first sample on. (The
    // waves' edges fall between output samples, which get values in between.)
    auto expectSquare = [&](int64_t begin, int64_t end)
    {
        EXPECT_EQ(left(begin), 16384) << "first sample at " << begin;
        for (int64_t block = begin; block < end; block += 480)
        {
            int64_t loud = 0;
            for (int64_t frame = block; frame < block + 480; ++frame)
                loud += std::abs(left(frame)) == 16384;
            ASSERT_GE(loud, 460) << "block at " << block;
        }
    };
    auto expectSilence = [&](int64_t begin, int64_t end)
    {
        for (int64_t frame = begin; frame < end; ++frame)
            ASSERT_EQ(left(frame), 0) << "frame " << frame;
    };
    expectSquare(0, 24000); // the beep, 0.5 s, played on awake in the first frame
    expectSilence(24000, 48000);
    expectSquare(48000, 60000); // the ping, 0.25 s, delayed by 44100 samples at 44.1 kHz = 48000 here
    expectSilence(60000, 45 * 1600);

    // The right speaker also hears the hum, quieter frame after frame as it goes away (gain (21 - x) / 20, x
    // growing by 0.25 a frame). Between the beep and the ping it is alone there.
    auto loudness = [&](int firstFrame, int lastFrame)
    {
        double sum = 0.0;
        int64_t count = 0;
        for (int64_t frame = static_cast<int64_t>(firstFrame - 1) * 1600; frame < lastFrame * 1600; ++frame, ++count)
            sum += static_cast<double>(right(frame)) * right(frame);
        return std::sqrt(sum / static_cast<double>(count));
    };
    double early = loudness(17, 20), middle = loudness(23, 26), late = loudness(27, 30);
    EXPECT_GT(early, 1000.0);
    EXPECT_GT(early, middle);
    EXPECT_GT(middle, late);
    EXPECT_NEAR(late / early, (21.0 - 8.125) / (21.0 - 5.625), 0.06);
}

// The touch scene: a script builds a mesh in code; a touch in the middle of the view casts a ray from the main
// camera that finds the crate and pushes it away, a touch near the corner finds only the ground.
TEST_F(GrimblyHeadlessTest, TheTouchSceneBuildsAMeshAndPushesTheTouchedBody)
{
    fs::path bundle = MakeBundleOfDemoScene("Assets/Scenes/Touch.scene");
    std::string events = WriteEvents("0.3 touch 1 began 160 240\n0.4 touch 1 ended 160 240\n"
                                     "0.5 touch 2 began 40 40\n0.6 touch 2 ended 40 40\n2.2 quit\n");
    ProcessResult run = Start({"--bundle", bundle.string(), "--events", events});
    ASSERT_EQ(run.status, 0) << "signal " << run.signal << "\n" << run.output;
    EXPECT_EQ(Find(run.output, "Exception"), std::string::npos) << run.output;
    EXPECT_NE(Find(run.output, "Built Pyramid: 5 vertices, top at (0.0, 1.5, 0.0)"), std::string::npos) << run.output;
    size_t pushed = Find(run.output, "Touch pushed Crate at (");
    ASSERT_NE(pushed, std::string::npos) << run.output;
    EXPECT_EQ(Find(run.output, "Touch pushed", pushed + 1), std::string::npos) << run.output;
    EXPECT_NE(Find(run.output, "hit Ground, which does not move"), std::string::npos) << run.output;
    float x = 0, y = 0, z = 0;
    size_t report = Find(run.output, "\nCrate at (");
    ASSERT_NE(report, std::string::npos) << run.output;
    ASSERT_EQ(sscanf(run.output.c_str() + report, "\nCrate at (%f, %f, %f)", &x, &y, &z), 3) << run.output;
    EXPECT_GT(z, 1.0F) << "the crate, first at the origin, went away from the camera\n" << run.output;
}

// The GUI menu level: a touch on the middle of the screen presses the OnGUI menu's "Play" button once.
TEST_F(GrimblyHeadlessTest, TheGUIMenuSceneCountsAPressOfItsButton)
{
    fs::path bundle = MakeBundleOfDemoScene("Assets/Scenes/GUIMenu.scene");
    std::string events = WriteEvents("0.3 touch 1 began 160 240\n0.4 touch 1 ended 160 240\n1.0 quit\n");
    ProcessResult run = Start({"--bundle", bundle.string(), "--events", events});
    ASSERT_EQ(run.status, 0) << "signal " << run.signal << "\n" << run.output;
    EXPECT_EQ(Find(run.output, "Exception"), std::string::npos) << run.output;
    EXPECT_NE(Find(run.output, "Play pressed 1 time(s)"), std::string::npos) << run.output;
    EXPECT_EQ(Find(run.output, "Play pressed 2 time(s)"), std::string::npos) << run.output;
}

// The GUI layout level: touches pick the toolbar's second tab, press a level button that automatic layout placed
// in the scroll view, drag the options window by its title bar and page the scroll view down; the screenshot
// shows the window at its new place.
TEST_F(GrimblyHeadlessTest, TheGUILayoutSceneAnswersItsToolbarScrollViewAndDraggedWindow)
{
    fs::path bundle = MakeBundleOfDemoScene("Assets/Scenes/GUILayout.scene");
    // Touches are portrait points of the landscape screen: GUI (x, y) is touch ((640 - y) / 2, x / 2).
    std::string events = WriteEvents("0.3 touch 1 began 300 105\n0.4 touch 1 ended 300 105\n"
                                     "0.7 touch 1 began 254 60\n0.8 touch 1 ended 254 60\n"
                                     "1.1 touch 1 began 255 315\n1.2 touch 1 moved 237 332\n"
                                     "1.3 touch 1 moved 220 350\n1.4 touch 1 ended 220 350\n"
                                     "1.7 touch 1 began 170 137\n1.8 touch 1 ended 170 137\n"
                                     "2.1 screenshot layout.png\n2.4 quit\n");
    ProcessResult run = Start({"--bundle", bundle.string(), "--events", events});
    ASSERT_EQ(run.status, 0) << "signal " << run.signal << "\n" << run.output;
    EXPECT_EQ(Find(run.output, "Exception"), std::string::npos) << run.output;
    for (const char* line : {"Tab Options", "Level 2 chosen", "Window moved to 550,190", "Scrolled to 172"})
        EXPECT_NE(Find(run.output, line), std::string::npos) << line << "\n" << run.output;

    Picture shot;
    ASSERT_TRUE(ReadScreenshot("layout.png", shot)) << run.output;
    auto pixel = [&](int x, int y)
    {
        const uint8_t* p = shot.At(x, y);
        return std::vector<int>{p[0], p[1], p[2]};
    };
    const std::vector<int> background = pixel(490, 300), window = pixel(840, 400);
    EXPECT_NEAR(background[1], 89, 6) << "the window left (480, 120)";
    for (size_t i = 0; i < 3; ++i)
        EXPECT_LT(window[i] + 20, background[i]) << "the dark window panel now covers (840, 400)";
}

// The web image level downloads the data folder's checker image through a "file:" URL into a texture that its
// cube shows.
TEST_F(GrimblyHeadlessTest, TheWebImageSceneLoadsItsImageIntoATexture)
{
    fs::path bundle = MakeBundleOfDemoScene("Assets/Scenes/WebImage.scene");
    ASSERT_TRUE(fs::exists(bundle / "Data" / "Images" / "Checker.png"));
    ProcessResult run = Start({"--bundle", bundle.string(), "--frames", "5"});
    ASSERT_EQ(run.status, 0) << "signal " << run.signal << "\n" << run.output;
    EXPECT_NE(Find(run.output, "Web image Images/Checker.png: 64x64 texture, shown on Web Image"), std::string::npos)
        << run.output;
    EXPECT_EQ(Find(run.output, "Exception"), std::string::npos) << run.output;
}

// The panels scene: two panels slide in and out one after the other, the UI input is locked while they move, and
// a panel dismissed while the game is paused stands still until time runs again.
TEST_F(GrimblyHeadlessTest, ThePanelsSceneSlidesPanelsInAndOut)
{
    fs::path bundle = MakeBundleOfDemoScene("Assets/Scenes/Panels.scene");
    ProcessResult run = Start({"--bundle", bundle.string(), "--frames", "90"});
    ASSERT_EQ(run.status, 0) << "signal " << run.signal << "\n" << run.output;
    EXPECT_EQ(Find(run.output, "Exception"), std::string::npos) << run.output;
    const char* const kLines[] = {"Title Panel comes in from x -6.00\n",
                                  "UI input locked\n",
                                  "Title Panel Forward In done at x 0.00\n",
                                  "UI input unlocked\n",
                                  "Title Panel leaves from x 0.00\n",
                                  "Options Panel comes in from x -6.00\n",
                                  "UI input locked\n",
                                  "Options Panel Forward In done at x 0.00\n",
                                  "Title Panel Forward Out done at x 6.00\n",
                                  "UI input unlocked\n",
                                  "Game paused\n",
                                  "Options Panel leaves from x 0.00\n",
                                  "UI input locked\n",
                                  "Options Panel stood at x 0.00 for 10 frames of time scale 0; time runs again\n",
                                  "Options Panel Forward Out done at x 6.00\n",
                                  "UI input unlocked\n"};
    size_t at = 0;
    for (const char* line : kLines)
    {
        at = Find(run.output, line, at);
        ASSERT_NE(at, std::string::npos) << line << "\n" << run.output;
    }
}

// The tweens scene: a slider goes back and forth and kicks a block at every turn, while other objects pulse,
// change colour, spin and follow a path and the screen fades; two screenshots half a second apart differ where
// things moved.
TEST_F(GrimblyHeadlessTest, TheTweensSceneMovesObjectsAndCallsBack)
{
    fs::path bundle = MakeBundleOfDemoScene("Assets/Scenes/Tweens.scene");
    std::string events = WriteEvents("1.2 screenshot early.png\n1.7 screenshot late.png\n3.4 quit\n");
    ProcessResult run = Start({"--bundle", bundle.string(), "--events", events});
    ASSERT_EQ(run.status, 0) << "signal " << run.signal << "\n" << run.output;
    EXPECT_EQ(Find(run.output, "Exception"), std::string::npos) << run.output;
    size_t at = 0;
    for (const char* x : {"5.00", "-5.00", "5.00"})
    {
        at = Find(run.output, std::string("Tween demo: the slider turned at x = ") + x, at);
        ASSERT_NE(at, std::string::npos) << x << "\n" << run.output;
        ++at;
    }
    Picture earlyShot, lateShot;
    ASSERT_TRUE(ReadScreenshot("early.png", earlyShot, PNG_FORMAT_GRAY)) << run.output;
    ASSERT_TRUE(ReadScreenshot("late.png", lateShot, PNG_FORMAT_GRAY)) << run.output;
    const std::vector<uint8_t>& early = earlyShot.pixels;
    const std::vector<uint8_t>& late = lateShot.pixels;
    ASSERT_EQ(early.size(), late.size());
    size_t changed = 0;
    for (size_t i = 0; i < early.size(); ++i)
        changed += std::abs(early[i] - late[i]) > 24 ? 1 : 0;
    EXPECT_GT(changed, early.size() / 50) << "pixels that changed between the screenshots";

    // The tinted ball turns from white to deep blue and back over 2 s: by the late screenshot it is far from grey.
    // The screen fade, half dark from 1.5 s to 2 s, leaves the background darker than the camera's clear colour
    // (0.16, 0.2, 0.3).
    Picture faded;
    ASSERT_TRUE(ReadScreenshot("late.png", faded));
    auto blue = [](int r, int g, int b) { return b > r + 30 && b > g + 25; };
    EXPECT_GT(faded.Count(688, 249, 716, 277, blue), 450) << "the tinted ball around (702, 263)";
    const int clearColor[3] = {41, 51, 77};
    for (int channel = 0; channel < 3; ++channel)
        EXPECT_LT(faded.At(10, 10)[channel], clearColor[channel] * 3 / 4) << "channel " << channel << " of a corner";
}

// The buttons scene through the player's touch path (the screen is landscape, twice the window's points): a
// release within the drag threshold (1 pixel) taps, beyond it (6 pixels) releases; a press that slides onto
// another control ends outside the first and releases over the second; a sixth finger while five are down is
// left out; a tapped button brings its panel in (locking the UI input while it moves, so a press then takes the
// pointer from the button it tapped, which does not fire again); the next panel's button goes back. A pressed
// text field takes the keyboard focus and commits once on done, whether the text changed in that frame or before.
// A cancelled touch (an alert took the screen) releases the button it pressed without firing it.
TEST_F(GrimblyHeadlessTest, TheButtonsSceneAnswersTouchesAndSwitchesPanels)
{
    fs::path bundle = MakeBundleOfDemoScene("Assets/Scenes/Buttons.scene", true);
    std::string events = WriteEvents("0.2 screenshot menu.png\n0.3 touch 1 began 215 240\n0.4 touch 1 ended 215.5 240\n"
                                     "0.5 touch 1 began 215 240\n0.6 touch 1 moved 218 240\n0.7 touch 1 ended 218 240\n"
                                     "0.8 touch 1 began 215 240\n0.9 touch 1 moved 160 240\n1.0 touch 1 ended 160 240\n"
                                     "1.1 touch 1 began 10 10\n1.1 touch 2 began 30 10\n1.1 touch 3 began 50 10\n"
                                     "1.1 touch 4 began 70 10\n1.1 touch 5 began 90 10\n1.2 touch 6 began 215 240\n"
                                     "1.3 touch 1 ended 10 10\n1.3 touch 2 ended 30 10\n1.3 touch 3 ended 50 10\n"
                                     "1.3 touch 4 ended 70 10\n1.3 touch 5 ended 90 10\n1.3 touch 6 ended 215 240\n"
                                     "1.5 touch 1 began 160 240\n1.6 touch 1 ended 160 240\n"
                                     "1.7 touch 1 began 10 10\n1.8 touch 1 ended 10 10\n"
                                     "2.4 touch 1 began 160 240\n2.5 touch 1 ended 160 240\n"
                                     "3.1 touch 1 began 104 240\n3.2 touch 1 ended 104 240\n3.3 type Ann\n3.3 return\n"
                                     "3.5 touch 1 began 104 240\n3.6 touch 1 ended 104 240\n3.7 type Bo\n3.9 return\n"
                                     "4.1 touch 1 began 215 240\n4.2 touch 1 cancelled 215 240\n"
                                     "4.4 screenshot typed.png\n4.6 quit\n");
    ProcessResult run = Start({"--bundle", bundle.string(), "--events", events});
    ASSERT_EQ(run.status, 0) << "signal " << run.signal << "\n" << run.output;
    EXPECT_EQ(Find(run.output, "Exception"), std::string::npos) << run.output;
    const char* const kLines[] = {"Play Button: PRESS\n",
                                  "Play Button: TAP\n",
                                  "Play Button fires; current panel: Title Panel\n",
                                  "Play Button: PRESS\n",
                                  "Play Button: DRAG\n",
                                  "Play Button: RELEASE\n",
                                  "Play Button: PRESS\n",
                                  "Play Button: DRAG\n",
                                  "Play Button: RELEASE_OUTSIDE\n",
                                  "Options Button: RELEASE\n",
                                  "Options Button: PRESS\n",
                                  "Options Button: TAP\n",
                                  "Options Button fires; current panel: Options Panel\n",
                                  "UI input locked\n",
                                  "Options Button: RELEASE_OUTSIDE\n",
                                  "UI input unlocked\n",
                                  "Back Button: PRESS\n",
                                  "Back Button: TAP\n",
                                  "Back Button fires; current panel: Title Panel\n",
                                  "Name Field: PRESS\n",
                                  "Name Field text: Ann\n",
                                  "Name Field commits Ann\n",
                                  "Name Field loses the focus\n",
                                  "Name Field: PRESS\n",
                                  "Name Field text: AnnBo\n",
                                  "Name Field commits AnnBo\n",
                                  "Name Field loses the focus\n",
                                  "Play Button: PRESS\n",
                                  "Play Button: RELEASE\n"};
    size_t at = 0;
    for (const char* line : kLines)
    {
        at = Find(run.output, line, at);
        ASSERT_NE(at, std::string::npos) << line << "\n" << run.output;
    }
    // The sixth finger, put down on the play button while five were down elsewhere, had no room in the table.
    size_t sixthFingerFrom = Find(run.output, "Options Button: RELEASE\n");
    size_t sixthFingerTo = Find(run.output, "Options Button: PRESS\n");
    EXPECT_EQ(run.output.substr(sixthFingerFrom, sixthFingerTo - sixthFingerFrom).find("Play Button"),
              std::string::npos)
        << run.output;
    EXPECT_EQ(Find(run.output, "Options Button: TAP\n", Find(run.output, "Options Button: TAP\n") + 1),
              std::string::npos)
        << "a tap is handed out once, locked or not\n"
        << run.output;
    EXPECT_EQ(Find(run.output, "Play Button fires", Find(run.output, "Play Button fires") + 1), std::string::npos)
        << "the cancelled touch fires nothing\n"
        << run.output;
    EXPECT_EQ(Find(run.output, "Name Field commits AnnBo\n", Find(run.output, "Name Field commits AnnBo\n") + 1),
              std::string::npos)
        << "one commit for one done\n"
        << run.output;

    // The buttons are drawn: green atlas sprites with light labels, one above the other in the middle (the
    // perspective camera shows 55 pixels a unit at their distance), and below them the light name field with its
    // dark prompt, which shows the name typed into it.
    Picture menu, typed;
    ASSERT_TRUE(ReadScreenshot("menu.png", menu)) << run.output;
    ASSERT_TRUE(ReadScreenshot("typed.png", typed)) << run.output;
    auto white = [](int r, int g, int b) { return r > 220 && g > 220 && b > 220; };
    for (int y : {209, 320})
    {
        EXPECT_GT(menu.Count(400, y - 25, 560, y + 25, Green), 6000) << "button sprite at row " << y;
        EXPECT_GT(menu.Count(400, y - 25, 560, y + 25, white), 250) << "label at row " << y;
    }
    auto light = [](int r, int g, int b) { return r > 150 && g > 170 && b > 190; };
    auto dark = [](int r, int g, int b) { return r < 80 && g < 80 && b < 110; };
    EXPECT_GT(menu.Count(400, 405, 560, 457, light), 3500) << "name field";
    EXPECT_GT(menu.Count(400, 415, 480, 447, dark), 250) << "the name field's prompt";
    EXPECT_LT(menu.Count(480, 415, 560, 447, dark), 20) << "no name yet";
    EXPECT_GT(typed.Count(480, 415, 560, 447, dark), 250) << "the typed name";
}

// The sprites scene: atlas sprites with meshes of their own, placed on the screen (the title, a walker playing
// its named animation, a star in the lower right corner), five walkers sharing one batch, and a label wrapped
// over several lines with coloured words. Screenshots a little apart show the walkers' frames moving on.
TEST_F(GrimblyHeadlessTest, TheSpritesSceneDrawsAtlasSpritesABatchAndWrappedText)
{
    fs::path bundle = MakeBundleOfDemoScene("Assets/Scenes/Sprites.scene", true);
    std::string events = WriteEvents("0.5 screenshot early.png\n0.65 screenshot middle.png\n0.8 screenshot late.png\n"
                                     "1.1 quit\n");
    ProcessResult run = Start({"--bundle", bundle.string(), "--events", events});
    ASSERT_EQ(run.status, 0) << "signal " << run.signal << "\n" << run.output;
    EXPECT_EQ(Find(run.output, "Exception"), std::string::npos) << run.output;
    // A frame slower than the screenshots' spacing keeps only the later of two requests: at least two are taken.
    std::vector<Picture> shots;
    for (const char* name : {"early.png", "middle.png", "late.png"})
        if (Picture shot; ReadScreenshot(name, shot))
            shots.push_back(std::move(shot));
    ASSERT_GE(shots.size(), 2u) << run.output;
    const Picture& early = shots.front();
    // One world unit is 64 pixels; the origin is at the centre of the screen.
    auto orange = [](int r, int g, int b) { return r > 200 && g > 110 && b < 140; };
    EXPECT_GT(early.Count(288, 46, 672, 134, orange), 7000) << "title at the top";
    EXPECT_GT(early.Count(72, 263, 188, 397, Green), 5000) << "screen-placed walker";
    EXPECT_GT(early.Count(860, 540, 940, 620, orange), 1000) << "star in the lower right corner";
    for (int x : {250, 365, 480, 595, 710})
        EXPECT_GT(early.Count(x - 40, 460, x + 40, 564, Green), 3000) << "batched walker at x " << x;
    auto white = [](int r, int g, int b) { return r > 200 && g > 200 && b > 200; };
    auto yellow = [](int r, int g, int b) { return r > 200 && g > 170 && b < 120; };
    EXPECT_GT(early.Count(250, 186, 922, 240, white), 3800) << "first line of the label";
    EXPECT_GT(early.Count(250, 240, 922, 330, white), 4800) << "wrapped lines of the label";
    EXPECT_GT(early.Count(250, 186, 450, 240, yellow), 550) << "the label's first word in its tag's colour";
    auto background = [](int r, int g, int b) { return std::abs(r - 31) + std::abs(g - 41) + std::abs(b - 77) < 40; };
    EXPECT_EQ(early.Count(250, 340, 922, 450, background), 672 * 110) << "nothing between the label and the batch";
    // The walker's legs swing over four frames at 8 a second: of the screenshots 0.15 s or 0.3 s apart (on the
    // wall clock, as the sprites animate), two show different frames.
    auto changed = [](const Picture& a, const Picture& b)
    {
        int count = 0;
        for (int y = 263; y < 397; ++y)
            for (int x = 72; x < 188; ++x)
            {
                int difference = 0;
                for (int channel = 0; channel < 3; ++channel)
                    difference += std::abs(a.At(x, y)[channel] - b.At(x, y)[channel]);
                count += difference > 60 ? 1 : 0;
            }
        return count;
    };
    int mostChanged = 0;
    for (size_t first = 0; first < shots.size(); ++first)
        for (size_t second = first + 1; second < shots.size(); ++second)
            mostChanged = std::max(mostChanged, changed(shots[first], shots[second]));
    EXPECT_GT(mostChanged, 40) << "the walker's frames move on";
}

// Script fields that name components of objects stored after them (a child's panel, a grandchild's transform)
// get them when the scene loads, and nothing of the scene's scripts is left behind at exit (the leak checker
// runs on the player).
TEST_F(GrimblyHeadlessTest, ScriptFieldsReachComponentsOfObjectsStoredLater)
{
    fs::path bundle = MakeBundleOfScene(nlohmann::json::parse(R"({
        "name": "Assets/Scenes/Forward.scene",
        "gameObjects": [
            { "key": "fw.camera", "name": "Main Camera", "fields": { "m_Tag": 5 }, "components": [ { "class": "Camera" } ] },
            { "key": "fw.holder", "name": "Holder", "components": [
                { "script": "UIPanelNavigator", "fields": { "initialPanel": "@fw.child.panel" } },
                { "script": "SceneReport", "fields": {
                    "watched": ["@fw.child.Transform", "@fw.grandchild.Transform"], "framesBeforeReport": 2 } } ],
              "children": [ { "key": "fw.child", "name": "Child", "transform": { "m_LocalPosition": [1, 2, 3] },
                              "components": [ { "key": "fw.child.panel", "script": "UITransitionPanel" } ],
                              "children": [ { "key": "fw.grandchild", "name": "Grandchild" } ] } ] }
        ]
    })"));
    std::string events = WriteEvents("0.4 quit\n");
    ProcessResult run = Start({"--bundle", bundle.string(), "--events", events});
    ASSERT_EQ(run.status, 0) << "signal " << run.signal << "\n" << run.output;
    EXPECT_EQ(Find(run.output, "Exception"), std::string::npos) << run.output;
    EXPECT_NE(Find(run.output, "Child at (1.0, 2.0, 3.0)"), std::string::npos) << run.output;
    EXPECT_NE(Find(run.output, "Grandchild at (1.0, 2.0, 3.0)"), std::string::npos) << run.output;
}

// The lists scene: a tap picks the first of the twenty items, a drag up the list scrolls it on until it rests and
// picks nothing (its scroll bar standing where the list rests), a tap shows the popup and a second tap keeps it, a
// press on empty space dismisses it, the draggable panel follows a finger, and the name field takes typed text
// and commits it on return. The camera shows 32 pixels a unit around the origin.
TEST_F(GrimblyHeadlessTest, TheListsScenePicksScrollsPopsUpAndDrags)
{
    auto at = [](double x, double y) { return TouchPoint(480.0 + 32.0 * x, 320.0 + 32.0 * y); };
    fs::path bundle = MakeBundleOfDemoScene("Assets/Scenes/Lists.scene", true);
    std::string events = WriteEvents(
        "0.4 screenshot resting.png\n0.5 touch 1 began " + at(-9, 6.9) + "\n0.6 touch 1 ended " + at(-9, 6.9) + "\n" +
        "0.8 touch 1 began " + at(-9, -4) + "\n0.85 touch 1 moved " + at(-9, -2) + "\n0.9 touch 1 moved " + at(-9, 0) +
        "\n0.95 touch 1 moved " + at(-9, 2) + "\n1.0 touch 1 ended " + at(-9, 2) + "\n" + "2.3 touch 1 began " +
        at(4, 1) + "\n2.4 touch 1 ended " + at(4, 1) + "\n" + "2.8 touch 1 began " + at(4, 1) + "\n2.9 touch 1 ended " +
        at(4, 1) + "\n3.0 screenshot shown.png\n" + "3.3 touch 1 began " + at(3, -9) + "\n3.4 touch 1 ended " +
        at(3, -9) + "\n" + "3.8 touch 1 began " + at(11, -6) + "\n3.9 touch 1 moved " + at(9, -6) +
        "\n4.0 touch 1 moved " + at(7, -6) + "\n4.1 touch 1 ended " + at(7, -6) + "\n" + "4.3 touch 1 began " +
        at(4, 7.5) + "\n4.4 touch 1 ended " + at(4, 7.5) + "\n4.5 type Ann\n4.6 return\n" +
        "4.8 screenshot lists.png\n5.0 quit\n");
    ProcessResult run = Start({"--bundle", bundle.string(), "--events", events});
    ASSERT_EQ(run.status, 0) << "signal " << run.signal << "\n" << run.output;
    EXPECT_EQ(Find(run.output, "Exception"), std::string::npos) << run.output;
    // Where the glide ends among the popup's lines depends on the machine's pace: the rest is checked on its own.
    const char* const kLines[] = {"Lists demo: 20 items, popup DISMISSED\n",
                                  "List picked Item 1\n",
                                  "Popup SHOWN\n",
                                  "Popup DISMISSED\n",
                                  "Panel DRAGGING\n",
                                  "Panel at 7.0, -6.0\n",
                                  "Name Field text: Ann\n",
                                  "Name Field commits Ann\n"};
    size_t from = 0;
    for (const char* line : kLines)
    {
        from = Find(run.output, line, from);
        ASSERT_NE(from, std::string::npos) << line << "\n" << run.output;
    }
    // The second tap kept the popup shown; the drag scrolled the list towards its end and picked nothing.
    EXPECT_EQ(Find(run.output, "Popup SHOWN\n", Find(run.output, "Popup SHOWN\n") + 1), std::string::npos)
        << run.output;
    EXPECT_EQ(Find(run.output, "List picked", Find(run.output, "List picked Item 1\n") + 1), std::string::npos)
        << run.output;
    const size_t rests = Find(run.output, "List rests at ", Find(run.output, "List picked Item 1\n"));
    ASSERT_NE(rests, std::string::npos) << run.output;
    const double restsAt = std::stod(run.output.substr(rests + 14));
    EXPECT_GT(restsAt, 0.05) << run.output;
    const size_t bar = Find(run.output, ", its bar at ", rests);
    ASSERT_NE(bar, std::string::npos) << run.output;
    EXPECT_NEAR(std::stod(run.output.substr(bar + 13)), std::min(restsAt, 1.0), 0.0011) << run.output;
    auto light = [](int r, int g, int b) { return r > 200 && g > 200 && b > 200; };
    auto dark = [](int r, int g, int b) { return r < 80 && g < 80 && b < 110; };
    // Resting at its top, the list shows whole items only: none hangs out below its window (the bar's end).
    Picture resting;
    ASSERT_TRUE(ReadScreenshot("resting.png", resting)) << run.output;
    EXPECT_EQ(resting.Count(80, 565, 300, 640, light), 0) << "an item below the list's window";
    // The field shows the typed name and the items their labels, in the game's font (light and dark strokes).
    Picture shot;
    ASSERT_TRUE(ReadScreenshot("lists.png", shot)) << run.output;
    EXPECT_GT(shot.Count(470, 60, 750, 100, light), 20) << "the name field's text";
    EXPECT_GT(shot.Count(80, 80, 300, 560, dark), 200) << "the items' labels";
    EXPECT_EQ(Find(run.output, "has no default font"), std::string::npos) << run.output;
}

// The textures level shows a checker and a round badge as stored (RGBA32) and as PVRTC at 4 and 2 bits a pixel,
// which this GPU lacks and the engine decodes: each compressed copy looks like the original.
TEST_F(GrimblyHeadlessTest, TheTexturesSceneShowsPVRTCTexturesDecodedInSoftware)
{
    fs::path bundle = MakeBundleOfDemoScene("Assets/Scenes/Textures.scene");
    std::string events = WriteEvents("0.5 screenshot textures.png\n0.7 quit\n");
    ProcessResult run = Start({"--bundle", bundle.string(), "--events", events});
    ASSERT_EQ(run.status, 0) << "signal " << run.signal << "\n" << run.output;
    EXPECT_NE(Find(run.output, "WARNING: PVRTC texture format is not supported, decompressing texture"),
              std::string::npos);
    Picture shot;
    ASSERT_TRUE(ReadScreenshot("textures.png", shot)) << run.output;
    // Mean colours of the middle of each picture (64 pixels a unit; columns at x -4.2, 0, 4.2; rows at y 1.6 and
    // -2.4).
    auto mean = [&shot](int cx, int cy)
    {
        std::vector<double> sum(3, 0.0);
        for (int y = cy - 60; y < cy + 60; ++y)
            for (int x = cx - 60; x < cx + 60; ++x)
                for (int c = 0; c < 3; ++c)
                    sum[static_cast<size_t>(c)] += shot.At(x, y)[c] / (120.0 * 120.0);
        return sum;
    };
    for (int row : {218, 474})
    {
        const std::vector<double> original = mean(211, row);
        for (int column : {480, 749})
        {
            const std::vector<double> compressed = mean(column, row);
            for (int c = 0; c < 3; ++c)
                EXPECT_NEAR(compressed[static_cast<size_t>(c)], original[static_cast<size_t>(c)], 16.0)
                    << "row " << row << " column " << column << " channel " << c;
        }
    }
    EXPECT_GT(shot.At(749, 474)[0], 200) << "the badge's warm middle at 2 bits a pixel";
    EXPECT_LT(shot.At(749 + 92, 474 + 92)[0], 80) << "its transparent corner shows the background";
}

// The render-targets scene on a screenshot: the screen on the left shows the studio camera's texture (its orange
// background around the spinning cube), the glass pane on the right shows the red cube behind it through its grab
// pass, and the caption drawn with the demo font is a band of white strokes above them.
TEST_F(GrimblyHeadlessTest, TheRenderTargetsSceneShowsATexturedScreenGlassAndACaption)
{
    fs::path bundle = MakeBundleOfDemoScene("Assets/Scenes/RenderTargets.scene");
    std::string events = WriteEvents("0.5 screenshot targets.png\n0.7 quit\n");
    ProcessResult run = Start({"--bundle", bundle.string(), "--events", events});
    ASSERT_EQ(run.status, 0) << "signal " << run.signal << "\n" << run.output;
    EXPECT_EQ(Find(run.output, "Exception"), std::string::npos) << run.output;
    Picture shot;
    ASSERT_TRUE(ReadScreenshot("targets.png", shot)) << run.output;
    // (x, y) from the top left.
    auto pixel = [&](int x, int y)
    {
        const uint8_t* p = shot.At(x, y);
        return std::vector<int>{p[0], p[1], p[2]};
    };
    const std::vector<int> screen = pixel(250, 230);
    EXPECT_TRUE(screen[0] > 200 && screen[1] > 140 && screen[1] < 215 && screen[2] < 110)
        << "the studio's orange background on the screen: " << screen[0] << " " << screen[1] << " " << screen[2];
    const std::vector<int> glass = pixel(615, 320);
    EXPECT_TRUE(glass[0] > glass[1] + 40 && glass[0] > glass[2] + 40)
        << "the red cube through the glass: " << glass[0] << " " << glass[1] << " " << glass[2];
    auto whitePixels = [&](int y0, int y1)
    {
        int count = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = 0; x < shot.width; ++x)
            {
                const std::vector<int> p = pixel(x, y);
                count += p[0] > 200 && p[1] > 200 && p[2] > 200 ? 1 : 0;
            }
        return count;
    };
    EXPECT_GT(whitePixels(128, 162), 800) << "the caption's strokes";
    EXPECT_LT(whitePixels(172, 202), 20) << "nothing white below the caption";
}

// The settings scene through the player's touch path: the display tab slides its page in and turns the sound
// tab off; a quality radio button turns the selected one off; the sound tab brings the sound page back; a tap
// cycles the sound toggle; the volume knob dragged past the bar's end stops at 1 and the meter follows it.
TEST_F(GrimblyHeadlessTest, TheSettingsSceneAnswersTabsRadiosToggleAndSlider)
{
    fs::path bundle = MakeBundleOfDemoScene("Assets/Scenes/Settings.scene");
    std::string events = WriteEvents("0.8 touch 1 began 260 295\n0.9 touch 1 ended 260 295\n"
                                     "1.6 touch 1 began 160 323\n1.7 touch 1 ended 160 323\n"
                                     "2.2 touch 1 began 260 185\n2.3 touch 1 ended 260 185\n"
                                     "3.0 touch 1 began 202 240\n3.1 touch 1 ended 202 240\n"
                                     "3.5 touch 1 began 146 240\n3.6 touch 1 moved 146 300\n3.7 touch 1 moved 146 379\n"
                                     "3.8 touch 1 moved 146 420\n3.9 touch 1 ended 146 420\n4.4 quit\n");
    ProcessResult run = Start({"--bundle", bundle.string(), "--events", events});
    ASSERT_EQ(run.status, 0) << "signal " << run.signal << "\n" << run.output;
    EXPECT_EQ(Find(run.output, "Exception"), std::string::npos) << run.output;
    const char* const kLines[] = {
        "Sound Tab: off\n", "Display Tab: on\n",         "Medium: off\n", "High: on\n", "Display Tab: off\n",
        "Sound Tab: on\n",  "Sound Toggle: Sound Off\n", "Volume: 1.00\n"};
    size_t at = 0;
    for (const char* line : kLines)
    {
        at = Find(run.output, line, at);
        ASSERT_NE(at, std::string::npos) << line << "\n" << run.output;
    }
    EXPECT_NE(Find(run.output, "Volume: 0."), std::string::npos) << "the knob moves on the way\n" << run.output;
}

// The effects scene: a spark fountain on the left, a comet with a trail circling in the middle and a lamp's halo
// on the right, drawn over a dark background.
TEST_F(GrimblyHeadlessTest, TheEffectsSceneDrawsParticlesATrailAndAHalo)
{
    fs::path bundle = MakeBundleOfDemoScene("Assets/Scenes/Effects.scene");
    std::string events = WriteEvents("1.0 screenshot effects.png\n1.2 quit\n");
    ProcessResult run = Start({"--bundle", bundle.string(), "--events", events});
    ASSERT_EQ(run.status, 0) << "signal " << run.signal << "\n" << run.output;
    EXPECT_EQ(Find(run.output, "Exception"), std::string::npos) << run.output;
    Picture shot;
    ASSERT_TRUE(ReadScreenshot("effects.png", shot)) << run.output;
    auto spark = [](int r, int, int b) { return r > 150 && r > b + 60; };
    auto trail = [](int r, int, int b) { return b > 120 && b > r + 40; };
    auto halo = [](int r, int, int b) { return r > 90 && r > b + 30; };
    EXPECT_GT(shot.Count(230, 120, 450, 380, spark), 200) << "warm sparks above the fountain";
    EXPECT_GT(shot.Count(400, 180, 650, 340, trail), 100) << "the comet's blue trail";
    EXPECT_GT(shot.Count(620, 150, 740, 270, halo), 2000) << "the lamp's warm halo";
    EXPECT_EQ(shot.Count(0, 0, 960, 60, spark), 0) << "nothing warm at the top of the view";
}
