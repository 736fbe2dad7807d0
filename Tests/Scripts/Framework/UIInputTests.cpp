#include <string>

#include <gtest/gtest.h>

#include "Tests/Runtime/Mono/ScriptComponents/ScriptTestHost.h"
#include "Tests/Scripts/Framework/FrameworkProbe.h"
#include "Tests/Support/LogCapture.h"

// Pointer dispatch needs cameras and ray casts: the player's headless tests drive it through the touch path
// (GrimblyHeadlessTest.TheButtonsSceneAnswersTouchesAndSwitchesPanels). Here: the panel navigator, the
// listener lists and the keyboard focus, driven by probe scripts between frames.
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
} // namespace
