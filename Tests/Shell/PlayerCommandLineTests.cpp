// The player from its command line: options, event scripts, saved frames, and the data it refuses to start on.
#include "Tests/Shell/GrimblyHeadlessFixture.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <map>
#include <sstream>

TEST_F(GrimblyHeadlessTest, TouchThenQuitFromTheEventScriptEndsWithStatusZeroAndSavedFrames)
{
    std::string events = WriteEvents("0.1 touch 1 began 160 240\n"
                                     "0.2 touch 1 moved 170 250\n"
                                     "0.3 touch 1 ended 170 250\n"
                                     "0.7 quit\n");
    fs::path frames = m_Folder / "frames";
    ProcessResult run = Start({"--bundle", OXBEL_BUNDLE_DIR, "--events", events, "--png-dir", frames.string()});
    ASSERT_EQ(run.status, 0) << "signal " << run.signal << "\n" << run.output;
    // The shell's lines, in launch order.
    size_t registered = Find(run.output, "-> registered mono modules\n");
    size_t launched = Find(run.output, "-> applicationDidFinishLaunching()\n");
    size_t terminated = Find(run.output, "-> applicationWillTerminate()\n");
    ASSERT_NE(registered, std::string::npos) << run.output;
    ASSERT_NE(launched, std::string::npos) << run.output;
    ASSERT_NE(terminated, std::string::npos) << run.output;
    EXPECT_LT(registered, launched);
    EXPECT_LT(launched, terminated);
    EXPECT_NE(Find(run.output, "-> force accelerometer registration\n"), std::string::npos) << run.output;
    EXPECT_EQ(Find(run.output, "intialization failed"), std::string::npos) << run.output;
    EXPECT_EQ(Find(run.output, "OpenGLES error"), std::string::npos) << run.output;

    // The first presented frame is saved at the surface's pixel size (the default screen: 320 x 480 points
    // at scale 2), turned upright for the demo's landscape orientation.
    int width = 0, height = 0;
    ASSERT_TRUE(PngSize(frames / "frame-00001.png", width, height)) << run.output;
    EXPECT_EQ(width, 960);
    EXPECT_EQ(height, 640);
}

TEST_F(GrimblyHeadlessTest, FrameLimitSavesEveryKthPresentedFrame)
{
    fs::path frames = m_Folder / "frames";
    ProcessResult run = Start({"--bundle", OXBEL_BUNDLE_DIR, "--frames", "5", "--png-dir", frames.string(),
                               "--png-every", "2", "--report-timing", "--screen", "160x240@1"});
    ASSERT_EQ(run.status, 0) << "signal " << run.signal << "\n" << run.output;
    // Each frame's image is presented at the start of the next frame, the last one's before the run ends: five
    // frames present five images, of which 1, 3 and 5 are saved.
    EXPECT_NE(Find(run.output, "grimbly: 5 frames run, 5 presented"), std::string::npos) << run.output;
    std::vector<std::string> saved;
    for (const fs::directory_entry& entry : fs::directory_iterator(frames))
        saved.push_back(entry.path().filename().string());
    std::sort(saved.begin(), saved.end());
    EXPECT_EQ(saved, (std::vector<std::string>{"frame-00001.png", "frame-00003.png", "frame-00005.png"}));
    int width = 0, height = 0;
    ASSERT_TRUE(PngSize(frames / "frame-00005.png", width, height));
    EXPECT_EQ(width, 240);
    EXPECT_EQ(height, 160);
}

// A screen given landscape-shaped is the same device held sideways: the landscape demo fills the whole frame
// (the surface keeps its portrait layout, which the orientation turn fills), as it does given portrait-shaped.
TEST_F(GrimblyHeadlessTest, ALandscapeShapedScreenSizeGivesFramesFilledAcrossTheirWidth)
{
    for (const char* screen : {"480x320@1", "320x480@1"})
    {
        fs::path frames = m_Folder / (std::string("frames-") + screen);
        ProcessResult run = Start({"--bundle", OXBEL_BUNDLE_DIR, "--frames", "4", "--png-dir", frames.string(),
                                   "--png-every", "3", "--screen", screen});
        ASSERT_EQ(run.status, 0) << screen << " signal " << run.signal << "\n" << run.output;
        Picture frame;
        ASSERT_TRUE(ReadPicture(frames / "frame-00001.png", frame)) << screen << "\n" << run.output;
        ASSERT_EQ(frame.width, 480) << screen;
        ASSERT_EQ(frame.height, 320) << screen;
        // Sky above, ground below, in every band of 40 columns: nowhere is the frame left black.
        auto black = [](int r, int g, int b) { return r + g + b < 30; };
        for (int x = 0; x < frame.width; x += 40)
            EXPECT_LT(frame.Count(x, 0, x + 40, frame.height, black), 40 * frame.height / 20)
                << screen << " columns " << x << " to " << x + 40;
    }
}

TEST_F(GrimblyHeadlessTest, MissingMainDataEndsStartUpWithStatusOneBeforeAnyFrame)
{
    fs::path bundle = MakeBundle(false);
    fs::path frames = m_Folder / "frames";
    ProcessResult run = Start({"--bundle", bundle.string(), "--frames", "3", "--png-dir", frames.string()});
    EXPECT_EQ(run.status, 1) << "signal " << run.signal << "\n" << run.output;
    EXPECT_NE(Find(run.output, "-> applicationDidFinishLaunching()\n"), std::string::npos) << run.output;
    // The player's own line names the file it looked for, before the engine's lines. No player settings exist
    // yet: those still reach standard error.
    size_t named = Find(run.output, "grimbly: no mainData file at " + (bundle / "Data" / "mainData").string() + "\n");
    EXPECT_NE(named, std::string::npos) << run.output;
    EXPECT_LT(named, Find(run.output, "No mainData file was found")) << run.output;
    EXPECT_NE(Find(run.output, "   engine intialization failed"), std::string::npos) << run.output;
    EXPECT_EQ(Find(run.output, "-> applicationWillTerminate()"), std::string::npos) << run.output;
    EXPECT_TRUE(fs::is_empty(frames));

    // A folder or a looping link in its place is no file either.
    fs::path mainData = bundle / "Data" / "mainData";
    fs::create_directory(mainData);
    run = Start({"--bundle", bundle.string(), "--frames", "3"});
    EXPECT_EQ(run.status, 1) << run.output;
    EXPECT_NE(Find(run.output, "No mainData file was found"), std::string::npos) << run.output;
    fs::remove(mainData);
    fs::create_symlink(mainData, mainData);
    run = Start({"--bundle", bundle.string(), "--frames", "3"});
    EXPECT_EQ(run.status, 1) << run.output;
    EXPECT_NE(Find(run.output, "No mainData file was found"), std::string::npos) << run.output;

    // A bundle without a data folder: the player says where it looked and what to do, and nothing more, since
    // neither the scripting runtime nor the engine starts.
    run = Start({"--bundle", (m_Folder / "frames").string(), "--frames", "3"});
    EXPECT_EQ(run.status, 1) << "signal " << run.signal << "\n" << run.output;
    EXPECT_EQ(run.output,
              "grimbly: no game data in " + (m_Folder / "frames").string() + "; use --bundle <game folder>\n");
}

// Run from the build tree without --bundle, the player plays the game the build wrote beside it; a relative home
// folder holds the screenshots and the preferences alike.
TEST_F(GrimblyHeadlessTest, WithoutABundleTheBuildsGameIsPlayedAndARelativeHomeHoldsItsFiles)
{
    fs::path home = fs::relative(m_Folder / "relative-home");
    ASSERT_TRUE(home.is_relative()) << home;
    std::string events = WriteEvents("0.5 screenshot shot.png\n1.0 quit\n");
    ProcessResult run = Spawn({GRIMBLY_PATH, "--headless", "--no-pacing", "--home", home.string(), "--events", events});
    ASSERT_EQ(run.status, 0) << "signal " << run.signal << "\n" << run.output;
    EXPECT_NE(Find(run.output, "Menu: title"), std::string::npos) << run.output;
    int width = 0, height = 0;
    EXPECT_TRUE(PngSize(m_Folder / "relative-home" / "Documents" / "shot.png", width, height)) << run.output;
    EXPECT_TRUE(fs::is_regular_file(m_Folder / "relative-home" / "Documents" / "PlayerPrefs")) << run.output;
}

TEST_F(GrimblyHeadlessTest, PlaysTheDataFolderFromItsWebStream)
{
    // A bundle without the asset files: they come from the stream the build wrote beside the data folder.
    fs::path bundle = MakeBundle(false);
    fs::copy_file(fs::path(OXBEL_DATA_DIR) / "oxbel default resources", bundle / "Data" / "oxbel default resources");
    fs::path streamFrames = m_Folder / "stream-frames";
    ProcessResult streamed = Start({"--bundle", bundle.string(), "--stream", std::string(OXBEL_DATA_DIR) + ".oxbelweb",
                                    "--frames", "120", "--png-dir", streamFrames.string()});
    ASSERT_EQ(streamed.status, 0) << "signal " << streamed.signal << "\n" << streamed.output;
    for (const char* fault : {"intialization failed", "corrupted", "failed!", "does not match", "couldn't be loaded"})
        EXPECT_EQ(Find(streamed.output, fault), std::string::npos) << fault << "\n" << streamed.output;
    // The same levels, in the same order, and the same first image as the run from the data folder.
    fs::path folderFrames = m_Folder / "folder-frames";
    ProcessResult folder = Start({"--bundle", OXBEL_BUNDLE_DIR, "--frames", "120", "--png-dir", folderFrames.string()});
    ASSERT_EQ(folder.status, 0) << folder.output;
    EXPECT_NE(DemoLevelLines(folder.output).find("Demo level 1"), std::string::npos) << folder.output;
    // A streamed level loads once its part of the stream is decompressed, so one run may step further: the
    // levels it passed through must be the same ones in the same order.
    std::string streamedLevels = DemoLevelLines(streamed.output), folderLevels = DemoLevelLines(folder.output);
    size_t common = std::min(streamedLevels.size(), folderLevels.size());
    EXPECT_NE(streamedLevels.find("Demo level 1"), std::string::npos) << streamed.output;
    EXPECT_EQ(streamedLevels.substr(0, common), folderLevels.substr(0, common));
    std::string streamedImage = ReadFile(streamFrames / "frame-00001.png");
    EXPECT_FALSE(streamedImage.empty());
    EXPECT_EQ(streamedImage, ReadFile(folderFrames / "frame-00001.png"));

    // A cut stream never publishes the first level: start-up fails as without "mainData".
    std::string bytes = ReadFile(std::string(OXBEL_DATA_DIR) + ".oxbelweb");
    fs::path cut = m_Folder / "cut.oxbelweb";
    std::ofstream(cut, std::ios::binary) << bytes.substr(0, bytes.size() / 2);
    ProcessResult broken = Start({"--bundle", bundle.string(), "--stream", cut.string(), "--frames", "3"});
    EXPECT_EQ(broken.status, 1) << "signal " << broken.signal << "\n" << broken.output;
}

TEST_F(GrimblyHeadlessTest, DamagedMainDataEndsStartUpWithStatusOne)
{
    struct Case
    {
        const char* name;
        size_t offset;  // where the damage starts
        bool truncates; // cut the file there, or overwrite 8 bytes with 0xff
    };
    const Case kCases[] = {
        {"empty", 0, true},
        {"truncated header", 10, true},
        {"header sizes overwritten", 0, false},
    };
    for (const Case& c : kCases)
    {
        fs::remove_all(m_Folder / "bundle");
        fs::path bundle = MakeBundle(true);
        fs::path mainData = bundle / "Data" / "mainData";
        std::string bytes = ReadFile(mainData);
        ASSERT_GT(bytes.size(), c.offset + 8);
        if (c.truncates)
            bytes.resize(c.offset);
        else
            bytes.replace(c.offset, 8, 8, '\xff');
        std::ofstream(mainData, std::ios::binary | std::ios::trunc) << bytes;
        ProcessResult run = Start({"--bundle", bundle.string(), "--frames", "3"});
        EXPECT_EQ(run.status, 1) << c.name << ": signal " << run.signal << "\n" << run.output;
        // The reason names the file and the failed step.
        EXPECT_NE(Find(run.output, "mainData\" is damaged"), std::string::npos) << c.name << "\n" << run.output;
        EXPECT_NE(Find(run.output, "   engine intialization failed"), std::string::npos) << c.name << "\n"
                                                                                         << run.output;
    }
}

TEST_F(GrimblyHeadlessTest, TheCommandLineExplainsItselfAndABadOneEndsWithStatusTwo)
{
    ProcessResult run = Start({"--frames", "none"});
    EXPECT_EQ(run.status, 2) << run.output;
    EXPECT_NE(Find(run.output, "grimbly: bad value 'none' for --frames: expected a whole number"), std::string::npos)
        << run.output;
    EXPECT_NE(Find(run.output, "grimbly --help"), std::string::npos) << run.output;
    // Nothing started.
    EXPECT_EQ(Find(run.output, "-> registered mono modules"), std::string::npos) << run.output;
    run = Start({"--windowed"});
    EXPECT_EQ(run.status, 2) << run.output;
    EXPECT_NE(Find(run.output, "grimbly: unknown option '--windowed'"), std::string::npos) << run.output;

    run = Start({"--help"});
    EXPECT_EQ(run.status, 0) << run.output;
    EXPECT_EQ(run.output.rfind("usage: grimbly", 0), 0u) << run.output;
    EXPECT_NE(Find(run.output, "\n  --version "), std::string::npos) << run.output;
    run = Start({"--version"});
    EXPECT_EQ(run.status, 0) << run.output;
    EXPECT_EQ(run.output, "grimbly on the Oxbel engine 3.3.0f4\n");

    // A frame folder that cannot be made (its parent is a file) stops the run before it starts, too.
    std::ofstream(m_Folder / "file") << "x";
    run = Start({"--bundle", OXBEL_BUNDLE_DIR, "--png-dir", (m_Folder / "file" / "frames").string()});
    EXPECT_EQ(run.status, 2) << run.output;
    EXPECT_NE(Find(run.output, "cannot create the frame folder"), std::string::npos) << run.output;
    EXPECT_EQ(Find(run.output, "-> registered mono modules"), std::string::npos) << run.output;

    // And so does a sound file that cannot be written.
    run = Start({"--bundle", OXBEL_BUNDLE_DIR, "--audio-wav", (m_Folder / "file" / "sound.wav").string()});
    EXPECT_EQ(run.status, 2) << run.output;
    EXPECT_NE(Find(run.output, "cannot write the sound file"), std::string::npos) << run.output;

    // And inputs that could not be played: a device as the event script (it was read until memory ran out), a
    // folder or a device as the web stream, a screen larger than any framebuffer.
    struct Case
    {
        std::vector<std::string> arguments;
        std::string message;
    };
    const Case kCases[] = {
        {{"--events", "/dev/zero"}, "/dev/zero: cannot read the event script (it is not a regular file)"},
        {{"--stream", m_Folder.string()}, "grimbly: the web stream " + m_Folder.string() + " is a folder, not a file"},
        {{"--stream", "/dev/zero"}, "grimbly: the web stream /dev/zero is not a regular file"},
        {{"--screen", "20000x20000"}, "grimbly: bad value '20000x20000' for --screen"},
    };
    for (const Case& c : kCases)
    {
        std::vector<std::string> arguments = {"--bundle", OXBEL_BUNDLE_DIR};
        arguments.insert(arguments.end(), c.arguments.begin(), c.arguments.end());
        run = Start(arguments);
        EXPECT_EQ(run.status, 2) << run.output;
        EXPECT_NE(Find(run.output, c.message), std::string::npos) << run.output;
        EXPECT_EQ(Find(run.output, "-> registered mono modules"), std::string::npos) << run.output;
    }
}
