#include <string>

#include <gtest/gtest.h>

#include "Tests/Runtime/Mono/ScriptComponents/ScriptTestHost.h"
#include "Tests/Scripts/Framework/FrameworkProbe.h"
#include "Tests/Support/LogCapture.h"

// Pointer dispatch needs cameras and ray casts: the player's headless tests drive it through the touch path
// (GrimblyHeadlessTest.TheButtonsSceneAnswersTouchesAndSwitchesPanels). Here: the panel navigator and the
// buttons, driven by probe scripts between frames.
namespace
{
class NavigatorTest : public ScriptTest
{
protected:
    void TearDown() override
    {
        Probe("NavigatorProbe", "Cleanup");
        ScriptTest::TearDown();
    }

    // Panels p0 .. p(count-1) below a navigator, which collects them at its start (the next frame).
    static void MakeNavigator(int count, bool wrap = false, bool allowNone = false)
    {
        Probe("NavigatorProbe", "Make", {BoxInt(count), BoxBool(wrap), BoxBool(allowNone)});
        RunFrame();
        DrainScriptLog();
    }

    static std::string Call(const char* call, const char* argument = "")
    {
        return Probe("NavigatorProbe", "Call", {ManagedString(call), ManagedString(argument)});
    }
};

TEST_F(NavigatorTest, BringInChoosesTheDirectionByIndex)
{
    MakeNavigator(3);
    // The inner panel belongs to p0, not to the navigator.
    EXPECT_EQ(Probe("NavigatorProbe", "Counts"), "panels 3 history 0 instance True");
    EXPECT_EQ(Call("BringIn", "2"), "p2 0 -> p2");
    EXPECT_EQ(Call("BringIn", "2"), " -> p2");
    EXPECT_EQ(Call("BringIn", "0"), "p2 3|p0 1 -> p0");
    EXPECT_EQ(Call("BringInByName", "P1"), "p0 2|p1 0 -> p1");
    EXPECT_EQ(Call("BringInByName", "nobody"), " -> p1");
    LogCapture capture;
    EXPECT_EQ(Call("BringIn", "7"), " -> p1");
    EXPECT_NE(capture.Console().find("no panel has the index 7"), std::string::npos) << capture.Console();
}

TEST_F(NavigatorTest, DismissedPanelComesBackThroughTheHistory)
{
    MakeNavigator(3);
    Call("BringIn", "0");
    Call("BringIn", "1");
    EXPECT_EQ(Call("DismissCurrent"), "p1 3 -> none");
    EXPECT_EQ(Call("MoveBack"), "p1 1 -> p1 True");
    EXPECT_EQ(Call("MoveBack"), "p1 3|p0 1 -> p0 False");
    EXPECT_EQ(Call("MoveBack"), " -> p0 False");
}

TEST_F(NavigatorTest, MovingPastTheEndsWrapsOrLeavesNone)
{
    MakeNavigator(2, true, false);
    EXPECT_EQ(Call("MoveForward"), "p0 0 -> p0 True");
    EXPECT_EQ(Call("MoveForward"), "p0 2|p1 0 -> p1 True");
    EXPECT_EQ(Call("MoveForward"), "p1 2|p0 0 -> p0 True");
    // Wrapping goes back by order.
    EXPECT_EQ(Call("MoveBack"), "p0 3|p1 1 -> p1 True");
    Probe("NavigatorProbe", "Cleanup");

    MakeNavigator(2, false, true);
    Call("BringIn", "1");
    EXPECT_EQ(Call("MoveForward"), "p1 2 -> none False");
    EXPECT_EQ(Call("MoveForward"), "p0 0 -> p0 True");
    EXPECT_EQ(Call("MoveForward"), "p0 2|p1 0 -> p1 False");
    Probe("NavigatorProbe", "Cleanup");

    MakeNavigator(2);
    Call("BringIn", "1");
    EXPECT_EQ(Call("MoveForward"), " -> p1 False");
}

TEST_F(NavigatorTest, HistoryStaysBounded)
{
    MakeNavigator(2);
    for (int i = 0; i < 40; ++i)
        Call("BringIn", i % 2 == 0 ? "0" : "1");
    EXPECT_EQ(Probe("NavigatorProbe", "Counts"), "panels 2 history 32 instance True");
    // Going back through the history never shows the same panel twice in a row.
    EXPECT_EQ(Call("MoveBack"), "p1 3|p0 1 -> p0 True");
}

class ButtonTest : public ScriptTest
{
protected:
    void TearDown() override
    {
        Probe("NavigatorProbe", "Cleanup");
        ScriptTest::TearDown();
    }

    // A started 2 x 1 button whose receiver logs "clicked".
    static void MakeButton(bool repeatWhilePressed = false)
    {
        Probe("ButtonProbe", "Make", {BoxBool(repeatWhilePressed)});
        RunFrame();
        DrainScriptLog();
    }

    static std::string Send(const char* kind, bool touch = true)
    {
        return Probe("ButtonProbe", "Send", {ManagedString(kind), BoxBool(touch)});
    }
};

TEST_F(ButtonTest, TouchTapPressesReleasesAndFiresOnce)
{
    MakeButton();
    EXPECT_EQ(Probe("ButtonProbe", "State"), "NORMAL none");
    EXPECT_EQ(Send("PRESS"), "PRESSED From Normal");
    EXPECT_EQ(Send("DRAG"), "PRESSED From Normal");
    EXPECT_EQ(Send("TAP"), "NORMAL From Active");
    // The receiver is called by name at the next round of delayed calls.
    EXPECT_EQ(DrainScriptLog(), "");
    RunFrame();
    EXPECT_EQ(DrainScriptLog(), "clicked");
    // A release outside or a release after a drag does not fire.
    Send("PRESS");
    EXPECT_EQ(Send("RELEASE_OUTSIDE"), "NORMAL From Active");
    Send("PRESS");
    Send("RELEASE");
    RunFrame();
    EXPECT_EQ(DrainScriptLog(), "");
    // A mouse hovering over the button.
    EXPECT_EQ(Send("HOVER_MOVE", false), "HOVER From Normal");
    EXPECT_EQ(Send("HOVER_LEAVE", false), "NORMAL From Over");
}

TEST_F(ButtonTest, DisabledButtonIgnoresPointersAndComesBackNormal)
{
    MakeButton();
    Send("PRESS");
    EXPECT_EQ(Probe("ButtonProbe", "Enable", {BoxBool(false)}), "DISABLED From Active");
    EXPECT_EQ(Send("PRESS"), "DISABLED From Active");
    EXPECT_EQ(Send("TAP"), "DISABLED From Active");
    EXPECT_EQ(Probe("ButtonProbe", "Enable", {BoxBool(true)}), "NORMAL From Disabled");
    RunFrame();
    EXPECT_EQ(DrainScriptLog(), "");
    EXPECT_EQ(Probe("ButtonProbe", "NoListPastTheStates"), "True 3");
}

TEST_F(ButtonTest, RepeatWhilePressedFiresForEveryRecordWhilePressed)
{
    MakeButton(true);
    Send("PRESS");
    Send("NONE");
    Send("TAP");
    RunFrame();
    EXPECT_EQ(DrainScriptLog(), "clicked|clicked");
}

// While a scene is edited, the button's mirror re-applies an edited label depth (before the sprite's own
// settings, left to the next check) and an edited text.
TEST_F(ButtonTest, SettingsMirrorReappliesEditedLabelSettings)
{
    MakeButton();
    LogCapture capture;
    EXPECT_EQ(Probe("ButtonProbe", "Mirror"), "same False depth True -0.5 3 text True Go again False")
        << capture.Console();
}

TEST_F(ButtonTest, HidingTwiceAndShowingOnceRestoresTheCollider)
{
    MakeButton();
    LogCapture capture;
    EXPECT_EQ(Probe("ButtonProbe", "HideTwiceShowOnce"), "(2,1,0) (0,0,0) (2,1,0)") << capture.Console();
}

class ObjectControlTest : public ScriptTest
{
protected:
    void TearDown() override
    {
        Probe("NavigatorProbe", "Cleanup");
        ScriptTest::TearDown();
    }
};

TEST_F(ObjectControlTest, BoxesRecordsAndCopies)
{
    Probe("ObjectControlProbe", "Make");
    // An added box becomes a trigger; the authored one stays as it was, text or not.
    EXPECT_EQ(Probe("ObjectControlProbe", "Boxes"), "plain (1,1,1) True authored (3,3,3) False");
    // Without a container a record goes nowhere; with one, the container gets it marked as passed on.
    EXPECT_EQ(Probe("ObjectControlProbe", "PassUp"), "True");
    EXPECT_EQ(DrainScriptLog(), "group got PRESS forwarded True");
    // The state flag copies container and enabling; the appearance flag the box.
    EXPECT_EQ(Probe("ObjectControlProbe", "CopyFromPlain", {BoxInt(0x40)}), "False True (3,3,3)");
    EXPECT_EQ(Probe("ObjectControlProbe", "CopyFromPlain", {BoxInt(0x10)}), "True False (3,3,3)");
    EXPECT_EQ(Probe("ObjectControlProbe", "CopyFromPlain", {BoxInt(0x01)}), "True False (1,1,1)");
}

// While a scene is edited, the label snapshot of a control without a sprite re-applies an edited text and hands
// an edited depth to the label.
TEST_F(ObjectControlTest, TextSnapshotReappliesEditedLabelSettings)
{
    Probe("ObjectControlProbe", "Make");
    LogCapture capture;
    EXPECT_EQ(Probe("ObjectControlProbe", "Snapshot"), "same False text True Go depth True -0.5 again False")
        << capture.Console();
}
} // namespace
