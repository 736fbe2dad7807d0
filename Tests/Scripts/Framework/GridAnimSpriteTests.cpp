#include <string>

#include <gtest/gtest.h>

#include "Tests/Runtime/Mono/ScriptComponents/ScriptTestHost.h"
#include "Tests/Scripts/Framework/FrameworkProbe.h"
#include "Tests/Support/LogCapture.h"

// Grid-animated sprites on a 257 x 129 texture: the texel rectangle they show, their animations stepped frame by
// frame, and copies. Rectangles read "(u,v,width,height)"; "Walk+" is the animation playing, "Walk-" one that
// stopped.
namespace
{
class GridAnimSpriteTest : public ScriptTest
{
protected:
    void TearDown() override
    {
        Probe("AnimationProbe", "Cleanup");
        ScriptTest::TearDown();
    }
};

TEST_F(GridAnimSpriteTest, TheShownRectangleFollowsTheTexelRectangle)
{
    // 32 x 16 texels at (64, 32); no size; 64 x 32 from the same corner; moved to (128, 0); configured anew.
    EXPECT_EQ(Probe("GridSpriteProbe", "TexelRectangle"),
              "(0.25,0.75,0.1245,0.124) empty (0.25,0.75,0,0) sized (0.25,0.75,0.249,0.2481) moved "
              "(0.5,1,0.249,0.2481) configured (0,0.5,0.1245,0.2481) 2x1 (32,32)");
}

TEST_F(GridAnimSpriteTest, AnimationsStepEndAndRefuseMissingOnes)
{
    LogCapture capture;
    // Names: any case for the state index, the exact one for FindAnim. Walk stops on its last frame, Blink goes
    // back to the still picture and forgets itself, a stop rewinds and shows the still picture. Asked for an
    // animation it does not have, the sprite reports it and plays on; one already playing is not restarted.
    EXPECT_EQ(Probe("GridSpriteProbe", "Playback"),
              "1 -1 True 1 | Walk+ (0,1,0.1245,0.2481) | Walk+ (0.1245,1,0.1245,0.2481) | "
              "Walk+ (0.1245,1,0.1245,0.2481) | Walk+ (0.1245,1,0.1245,0.2481) | Walk- (0.249,1,0.1245,0.2481) | "
              "Blink+ (0,1,0.1245,0.2481) | none- (0.25,0.75,0.1245,0.124) | Walk+ (0.249,1,0.1245,0.2481) | "
              "Walk- (0.25,0.75,0.1245,0.124) | 3 2");
    ASSERT_EQ(capture.Count(), 2u) << capture.Console();
    EXPECT_EQ(capture.Entries()[0].message, "Sprite \"grid\" has no grid animation 2; it has 2");
    EXPECT_EQ(capture.Entries()[1].message, "Sprite \"grid\" has no grid animation \"Run\"");
}

TEST_F(GridAnimSpriteTest, DestroyingEndTellsTheListenerOnceThenTheObjectGoes)
{
    EXPECT_EQ(Probe("GridSpriteProbe", "PlayToDestruction"), "Pop+ (0,1,0.1245,0.2481)");
    for (int frame = 0; frame < 4; ++frame)
        RunFrame(0.104F);
    EXPECT_EQ(DrainScriptLog(), "ended popping");
    EXPECT_EQ(Probe("GridSpriteProbe", "Exists", {ManagedString("popping")}), "False");
}

TEST_F(GridAnimSpriteTest, CopiesTakeTheRectangleAndTheirOwnAnimations)
{
    // The copy's texture is 513 x 257: its copied animation's cells are half the size in UV. From a sprite of
    // another kind only the settings of every sprite come (the colour here).
    EXPECT_EQ(Probe("GridSpriteProbe", "Copies"), "(64,32)(64,32) 3x2 1 True (0.0624,1,0.0624,0.1245) "
                                                  "(0.1245,1,0.1245,0.2481) | (64,32) 1 (1,0,0,1) | made(1,2,3)");
}
} // namespace
