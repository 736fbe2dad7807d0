/*
 * Drives OnGUI scripts by queuing input events into the GUI manager and handling each one at once.
 * Send builds one event of a given type, position, character and modifiers; Wheel builds a scroll
 * event; Tap sends a press and a release at the same point. Each script logs what its controls
 * answered, and the tests drain that log after the events and compare it, often taking numbers
 * from the log instead of guessing IDs. TearDown flushes the text layouts cached by repaints
 * before the base teardown removes the scripts.
 */
#include <chrono>
#include <cstdio>
#include <string>
#include <thread>

#include "Runtime/GUI/GUIManager.h"
#include "Runtime/GUI/TextMeshGenerator2.h"
#include "Runtime/Input/InputEvent.h"
#include "Runtime/Mono/MonoBehaviour.h"
#include "Tests/Runtime/Mono/ScriptComponents/ScriptTestHost.h"
#include "Tests/Support/LogCapture.h"

namespace
{
// Drives OnGUI scripts with the events the touch emulation queues: a finger down and up become mouse events.
class GUIScriptTest : public ScriptTest
{
protected:
    // The event type value used for the events that Wheel builds.
    static constexpr int kScrollWheel = 6;

    // Repaints lay texts out; their cached layouts go with the test.
    void TearDown() override
    {
        // The flush comes before the base teardown.
        TextMeshGenerator2::Flush();
        ScriptTest::TearDown();
    }
    void Send(int type, float x, float y, int character = 0, int modifiers = 0)
    {
        // Fields not set here keep their default values; the character is cut to 16 bits.
        InputEvent event;
        event.type = type;
        event.mousePositionX = x;
        event.mousePositionY = y;
        event.character = static_cast<uint16_t>(character);
        event.modifiers = modifiers;
        GetGUIManager().QueueEvent(event);
        // Each event is handled before Send returns, so its log entries are ready to drain.
        GetGUIManager().ProcessInputEvents();
    }
    void Wheel(float x, float y, float deltaY)
    {
        InputEvent event;
        event.type = kScrollWheel;
        event.mousePositionX = x;
        event.mousePositionY = y;
        event.deltaY = deltaY;
        GetGUIManager().QueueEvent(event);
        GetGUIManager().ProcessInputEvents();
    }
    void Tap(float x, float y)
    {
        Send(InputEvent::kMouseDown, x, y);
        Send(InputEvent::kMouseUp, x, y);
    }
};
} // namespace

TEST_F(GUIScriptTest, AButtonClicksOnAReleaseInsideAndATogglesFlipsWithChanged)
{
    AddScript(MakeGameObject("Menu"), "GUIMenuPanel");
    // At (50, 55) the press and release fall on the Start button; at (50, 95) they fall on the
    // sound toggle.
    Tap(50, 55);
    EXPECT_EQ(DrainScriptLog(), "Start clicked");
    Send(InputEvent::kMouseDown, 50, 55);
    // The release at (300, 300) is outside the button, so no click is reported.
    Send(InputEvent::kMouseUp, 300, 300);
    EXPECT_EQ(DrainScriptLog(), "") << "released outside: no click";
    Tap(50, 95);
    EXPECT_EQ(DrainScriptLog(), "sound True changed True");
    Tap(50, 95);
    EXPECT_EQ(DrainScriptLog(), "sound False changed True");
    EXPECT_TRUE(GetGUIManager().m_MouseUsed) << "a used click marks the mouse used";
}

TEST_F(GUIScriptTest, MouseMovesAreNotQueuedAndUnusedPressesClearTheKeyboardControl)
{
    AddScript(MakeGameObject("Menu"), "GUIMenuPanel");
    InputEvent move;
    move.type = InputEvent::kMouseMove;
    move.mousePositionX = 7;
    // A move is not queued but is kept as the last event.
    GetGUIManager().QueueEvent(move);
    EXPECT_EQ(GetGUIManager().GetQueuedEventCount(), 0);
    EXPECT_FLOAT_EQ(GetGUIManager().GetLastEvent().mousePositionX, 7.0F) << "the next repaint carries it";
    // A tap at (400, 400) hits no control, so no control logs anything.
    Tap(400, 400);
    EXPECT_EQ(DrainScriptLog(), "");
}

TEST_F(GUIScriptTest, ControlIDsStayWhenAControlIsAddedAfterThem)
{
    MonoBehaviour* recorder = AddScript(MakeGameObject("IDs"), "GUIIDRecorder");
    // The tap only drives a GUI pass; the script logs the IDs its controls got.
    Tap(1, 1);
    const std::string first = DrainScriptLog();
    ASSERT_EQ(first.substr(0, 4), "ids ");
    CallScript(*recorder, "Insert");
    Tap(1, 1);
    const std::string second = DrainScriptLog();
    // Only the part up to the first '|', the IDs of the controls already there before Insert, has
    // to stay the same.
    EXPECT_EQ(second.substr(0, second.find('|')), first.substr(0, first.find('|')));
}

// A, B and C are focusable, the keyboard on B (set by the layout pass of the Tab event itself): Tab gives C,
// back-Tab A. The next key event's layout pass reports where the focus went.
TEST_F(GUIScriptTest, TabMovesTheKeyboardFocusForwardAndBack)
{
    MonoBehaviour* chain = AddScript(MakeGameObject("Chain"), "GUIFocusChain");
    CallScript(*chain, "FocusB");
    // The Tab moves the focus, and the 'x' that follows triggers the layout pass whose last log
    // entry reports the focus.
    Send(InputEvent::kKeyDown, 1, 1, '\t');
    Send(InputEvent::kKeyDown, 1, 1, 'x');
    std::string log = DrainScriptLog();
    EXPECT_EQ(log.substr(log.rfind('|') + 1), "focus C") << log;
    CallScript(*chain, "FocusB");
    // Tab with Shift moves the focus back.
    Send(InputEvent::kKeyDown, 1, 1, '\t', InputEvent::kShift);
    Send(InputEvent::kKeyDown, 1, 1, 'x');
    log = DrainScriptLog();
    EXPECT_EQ(log.substr(log.rfind('|') + 1), "focus A") << log;
}

TEST_F(GUIScriptTest, ExitGUIEndsTheCallQuietlyAlsoAsInnerException)
{
    MonoBehaviour* leaver = AddScript(MakeGameObject("Leaver"), "GUILeaver");
    LogCapture log;
    Tap(1, 1);
    CallScript(*leaver, "Wrap");
    Tap(1, 1);
    // ExitGUI produces no log messages, whether it is thrown directly or through Wrap.
    EXPECT_EQ(log.Count(), 0u);
    EXPECT_NE(DrainScriptLog().find("leaving"), std::string::npos);
}

TEST_F(GUIScriptTest, ManagedGUITypesBehaveOutsideAPass)
{
    MonoBehaviour* checks = AddScript(MakeGameObject("Checks"), "GUITypeChecks");
    CallScript(*checks, "KeyEvents");
    EXPECT_EQ(DrainScriptLog(), "^a 2 97 0|#tab 1 9|up 64 273");
    CallScript(*checks, "Edges");
    EXPECT_EQ(DrainScriptLog(), "add 9 7 23 27|remove 10 10 20 20");
    CallScript(*checks, "Editor");
    EXPECT_EQ(DrainScriptLog(),
              "next 3 previous 3|backspace False|right 6 clamped 5|cut False buffer kept|pasted ab cdab|key True 0-7");
    CallScript(*checks, "Styles");
    EXPECT_EQ(DrainScriptLog(), "find True True|flash 2");
}

TEST_F(GUIScriptTest, LayoutSharesARowByStretchKeepsTheLargerMarginAndMeasuresWidthsBeforeHeights)
{
    AddScript(MakeGameObject("Layout"), "GUILayoutChecks");
    // One repaint event gives the layout script a full pass whose measurements it logs.
    Send(InputEvent::kRepaint, 0, 0);
    EXPECT_EQ(DrainScriptLog(), "row 0 200 250|gap 6|options 50 50 0|wrap True True");
}

TEST_F(GUIScriptTest, LayoutControlsAnswerInTheRectanglesTheLayoutGaveThem)
{
    AddScript(MakeGameObject("Layout"), "GUILayoutMenu");
    struct Case
    {
        float x, y;
        const char* clicked;
    };
    // (150, 90) lies between Left and Right and (25, 50) above them, so neither tap clicks
    // anything.
    const Case kCases[] = {{5, 5, "First"}, {25, 90, "Left"}, {275, 90, "Right"}, {150, 90, ""}, {25, 50, ""}};
    for (const Case& c : kCases)
    {
        Tap(c.x, c.y);
        EXPECT_EQ(DrainScriptLog(), c.clicked) << c.x << ", " << c.y;
    }
}

TEST_F(GUIScriptTest, SlidersTakePressesNearAThinThumbAndScrollBarsStayInTheirRange)
{
    AddScript(MakeGameObject("Sliders"), "GUISliderChecks");
    Send(InputEvent::kRepaint, 0, 0);
    EXPECT_EQ(DrainScriptLog(), "clamp 90 0 90 0") << "a thumb of 10 keeps 0..100 and 100..0 in [0, 90]";
    Send(InputEvent::kMouseDown, 97, 105);
    EXPECT_EQ(DrainScriptLog(), "") << "3 pixels left of the 4-pixel thumb is inside its 12-pixel band: a drag starts";
    // The drag moves the thumb 20 pixels, from x = 97 to 117, before the release.
    Send(InputEvent::kMouseDrag, 117, 105);
    Send(InputEvent::kMouseUp, 117, 105);
    EXPECT_EQ(DrainScriptLog(), "slider 60") << "20 pixels at 2 pixels per unit";
    Send(InputEvent::kMouseDown, 30, 105);
    Send(InputEvent::kMouseUp, 30, 105);
    EXPECT_EQ(DrainScriptLog(), "slider 14") << "outside the band the thumb centres under the press";
}

TEST_F(GUIScriptTest, AHeldScrollBarArrowStepsAtOnceThenAfter250MillisecondsThenEvery30)
{
    AddScript(MakeGameObject("Bar"), "GUIScrollbarChecks");
    // The press lands on the scroll bar's arrow, and its repaint steps the value to 60 at once.
    Send(InputEvent::kMouseDown, 118, 6);
    Send(InputEvent::kRepaint, 118, 6);
    EXPECT_EQ(DrainScriptLog(), "step 60");
    // An immediate second repaint takes no step; after 300 ms one step comes, and 40 ms later
    // another.
    Send(InputEvent::kRepaint, 118, 6);
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    Send(InputEvent::kRepaint, 118, 6);
    std::this_thread::sleep_for(std::chrono::milliseconds(40));
    Send(InputEvent::kRepaint, 118, 6);
    Send(InputEvent::kMouseUp, 118, 6);
    const std::string log = DrainScriptLog();
    int second = 0, third = 0;
    // The script logs how many milliseconds each step came after the one before, and both counts
    // must be read.
    ASSERT_EQ(std::sscanf(log.c_str(), "step 70 after %d|step 80 after %d", &second, &third), 2) << log;
    EXPECT_GE(second, 250) << log;
    EXPECT_GE(third, 30) << log;
    Send(InputEvent::kMouseDown, 118, 6);
    Send(InputEvent::kRepaint, 118, 6);
    Send(InputEvent::kMouseUp, 118, 6);
    // Releasing resets the repeat timing, so a new press steps from 80 to 90 right away.
    EXPECT_EQ(DrainScriptLog().substr(0, 8), "step 90 ") << "a new press steps at once";
}

TEST_F(GUIScriptTest, ScrollViewsWithoutBarsShowTheOriginAndTheWheelAndScrollToMoveTheNextPass)
{
    MonoBehaviour* views = AddScript(MakeGameObject("Views"), "GUIScrollViewChecks");
    Send(InputEvent::kRepaint, 50, 50);
    std::string log = DrainScriptLog();
    // The ID part is cut from the log's end, so the comparison holds for any ID value.
    const std::string id = log.substr(log.rfind(" id "));
    EXPECT_EQ(log, "Layout 0 5,5" + id + "|Repaint 0 0,0" + id) << "the bars' IDs are taken on every event";
    CallScript(*views, "ScrollToBottom");
    Send(InputEvent::kRepaint, 50, 50);
    log = DrainScriptLog();
    EXPECT_NE(log.find("Repaint 223 "), std::string::npos) << "300..310 shown at the bottom of 87 visible pixels\n"
                                                           << log;
    // A wheel step inside the view moves it by 20 pixels, from 223 to 243, in the next pass.
    Wheel(50, 50, 1);
    Send(InputEvent::kRepaint, 50, 50);
    log = DrainScriptLog();
    EXPECT_NE(log.find("Repaint 243 "), std::string::npos) << "one wheel step is 20 pixels\n" << log;
    // At (250, 250) the wheel is outside the view and the offset stays at 243.
    Wheel(250, 250, 1);
    Send(InputEvent::kRepaint, 50, 50);
    log = DrainScriptLog();
    EXPECT_NE(log.find("Repaint 243 "), std::string::npos) << "a wheel outside leaves it\n" << log;
}

TEST_F(GUIScriptTest, GridsSelectTheNearestCellAndNothingFarAway)
{
    MonoBehaviour* grid = AddScript(MakeGameObject("Grid"), "GUIGridChecks");
    Tap(150, 15);
    EXPECT_EQ(DrainScriptLog(), "selected 1");
    Tap(99, 15);
    // x = 99 lies between the first two cells and nearer the first, which is selected.
    EXPECT_EQ(DrainScriptLog(), "selected 0") << "between the first two cells, nearer the first";
    Send(InputEvent::kMouseDown, 250, 15);
    // The release thousands of pixels away selects no cell, so the script logs -1.
    Send(InputEvent::kMouseUp, 5000, 5000);
    EXPECT_EQ(DrainScriptLog(), "selected -1") << "released thousands of pixels from every cell";
    CallScript(*grid, "Geometry");
    EXPECT_EQ(DrainScriptLog(), "gaps 8 17|nearest 1 -1 1 -1");
    CallScript(*grid, "NoCellsPerRow");
    // With no cells per row, a tap where cell 1 was selected before now logs nothing.
    Tap(150, 15);
    EXPECT_EQ(DrainScriptLog(), "") << "no cells per row: nothing selected, nothing divided by zero";
}

TEST_F(GUIScriptTest, WindowsTakePressesByDepthDrawTheFrontLastFollowDragsAndGoWhenNotCalled)
{
    MonoBehaviour* windows = AddScript(MakeGameObject("Windows"), "GUIWindowChecks");
    Send(InputEvent::kRepaint, 0, 0);
    // The first window is drawn last, so it is in front.
    EXPECT_EQ(DrainScriptLog(), "draw 2|draw 1") << "the first window is in front";
    Tap(80, 80);
    EXPECT_EQ(DrainScriptLog(), "down in 1") << "where they overlap the front window gets the press";
    Tap(150, 150);
    EXPECT_EQ(DrainScriptLog(), "down in 2");
    Tap(80, 80);
    // The earlier press on window 2 brought it forward, so the overlap now goes to it.
    EXPECT_EQ(DrainScriptLog(), "down in 2") << "the pressed window came to the front";
    Send(InputEvent::kRepaint, 0, 0);
    EXPECT_EQ(DrainScriptLog(), "draw 1|draw 2");
    Send(InputEvent::kMouseDown, 30, 30);
    Send(InputEvent::kMouseDrag, 60, 50);
    // The drag moves window 1 by (30, 20), which puts it at 40,30, as the next repaint logs.
    Send(InputEvent::kMouseUp, 60, 50);
    EXPECT_EQ(DrainScriptLog(), "down in 1");
    Send(InputEvent::kRepaint, 0, 0);
    EXPECT_EQ(DrainScriptLog(), "at 40,30|draw 2|draw 1");
    CallScript(*windows, "DropSecond");
    Send(InputEvent::kRepaint, 0, 0);
    // Once DropSecond stops calling window 2, only window 1 is logged.
    EXPECT_EQ(DrainScriptLog(), "at 40,30|draw 1") << "a window not called is gone after the next layout event";
}
