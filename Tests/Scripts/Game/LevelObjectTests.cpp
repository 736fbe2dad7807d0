// Level objects read their placement and settings from level-file entries and write them back; sliders and
// platforms move once the level is built.
#include "Runtime/BaseClasses/GameObject.h"
#include "Tests/Scripts/Game/GameScriptTest.h"
#include "Tests/Support/LogCapture.h"

namespace
{
class LevelObjectTest : public GameScriptTest
{
protected:
    std::string Level(const char* method, std::vector<MonoObject*> arguments = {})
    {
        return Probe("LevelObjectProbe", method, std::move(arguments));
    }
    MonoObject* Make(const char* method) { return ProbeObject("LevelObjectProbe", method); }
};
} // namespace

TEST_F(LevelObjectTest, EntriesReadNumbersAndNumericTextsAlike)
{
    LogCapture capture;
    EXPECT_EQ(Level("ReadsNumbersAndNumericTexts"), "1.5,-2.25,0|90|4.5,1,2|0,0.5,0|Block:1.5:4.5:0.5|FormatException|"
                                                    "Level file entry \"Block\": \"sy\" is missing")
        << capture.Console();
}

// A slider goes to its target and back for ever; a platform goes where its switch sends it, from wherever it
// is, and leaves its anchor behind. Their tweens show in each frame the progress reached by the frame before:
// the first frame shows the start, and the frame after a turn shows the turning point once more.
TEST_F(LevelObjectTest, SlidersAndPlatformsMove)
{
    MonoObject* slider = Make("MakeSlider");
    MonoObject* platform = Make("MakePlatform");
    EXPECT_EQ(DrainScriptLog(), "slider 4 2|platform 1,5 anchor -3 time 1|anchor parent True");
    std::string slid;
    for (int frame = 0; frame < 6; ++frame)
    {
        RunFrame(1.0F);
        slid += Level("Position", {slider}) + " ";
    }
    EXPECT_EQ(slid, "0,0,0 2,0,0 4,0,0 4,0,0 2,0,0 0,0,0 ");
    Level("SetPlatform", {platform, BoxBool(true)});
    RunFrame(0.5F);
    RunFrame(0.5F);
    EXPECT_EQ(Level("Position", {platform}), "1,3,0");
    Level("SetPlatform", {platform, BoxBool(false)});
    RunFrame(0.5F);
    RunFrame(0.5F);
    EXPECT_EQ(Level("Position", {platform}), "1,2,0");
    RunFrame(1.0F);
    EXPECT_EQ(Level("Position", {platform}), "1,1,0");
}
