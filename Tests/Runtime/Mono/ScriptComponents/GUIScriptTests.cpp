#include <string>

#include "Runtime/GUI/GUIManager.h"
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
    void Send(int type, float x, float y, int character = 0, int modifiers = 0)
    {
        InputEvent event;
        event.type = type;
        event.mousePositionX = x;
        event.mousePositionY = y;
        event.character = static_cast<uint16_t>(character);
        event.modifiers = modifiers;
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
    Tap(50, 55);
    EXPECT_EQ(DrainScriptLog(), "Start clicked");
    Send(InputEvent::kMouseDown, 50, 55);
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
    GetGUIManager().QueueEvent(move);
    EXPECT_EQ(GetGUIManager().GetQueuedEventCount(), 0);
    EXPECT_FLOAT_EQ(GetGUIManager().GetLastEvent().mousePositionX, 7.0F) << "the next repaint carries it";
    Tap(400, 400);
    EXPECT_EQ(DrainScriptLog(), "");
}

TEST_F(GUIScriptTest, ControlIDsStayWhenAControlIsAddedAfterThem)
{
    MonoBehaviour* recorder = AddScript(MakeGameObject("IDs"), "GUIIDRecorder");
    Tap(1, 1);
    const std::string first = DrainScriptLog();
    ASSERT_EQ(first.substr(0, 4), "ids ");
    CallScript(*recorder, "Insert");
    Tap(1, 1);
    const std::string second = DrainScriptLog();
    EXPECT_EQ(second.substr(0, second.find('|')), first.substr(0, first.find('|')));
}

// A, B and C are focusable, the keyboard on B (set by the layout pass of the Tab event itself): Tab gives C,
// back-Tab A. The next key event's layout pass reports where the focus went.
TEST_F(GUIScriptTest, TabMovesTheKeyboardFocusForwardAndBack)
{
    MonoBehaviour* chain = AddScript(MakeGameObject("Chain"), "GUIFocusChain");
    CallScript(*chain, "FocusB");
    Send(InputEvent::kKeyDown, 1, 1, '\t');
    Send(InputEvent::kKeyDown, 1, 1, 'x');
    std::string log = DrainScriptLog();
    EXPECT_EQ(log.substr(log.rfind('|') + 1), "focus C") << log;
    CallScript(*chain, "FocusB");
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
