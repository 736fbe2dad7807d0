/*
 * Exercises scrolling lists, list entries, text fields and popup and draggable panels through
 * probe scripts, checking the single string each probe builds from the object's state. Each
 * fixture derives from ScriptTest and calls the navigator probe's Cleanup before the base
 * teardown, so nothing one test builds reaches the next. A test that builds a second object in the
 * same run calls Cleanup itself first. Several makers are followed by RunFrame before the first
 * read, and a click reaches the script log only after a later RunFrame, read with DrainScriptLog.
 */
#include <string>

#include <gtest/gtest.h>

#include "Tests/Runtime/Mono/ScriptComponents/ScriptTestHost.h"
#include "Tests/Scripts/Framework/FrameworkProbe.h"

// Scrolling lists and their items, text fields and the popup and draggable panels, driven by probe scripts that
// hand them pointer records and keyboard text directly (the player's headless test of the lists scene covers the
// road through the input manager's ray casts).
namespace
{
class ListTest : public ScriptTest
{
protected:
    // Cleanup runs before the base teardown so the probe still has a live host to destroy its
    // objects in.
    void TearDown() override
    {
        Probe("NavigatorProbe", "Cleanup");
        ScriptTest::TearDown();
    }

    // A list with a 10 x 4 window and count items 2 long: horizontal (0) or vertical (1).
    static void MakeList(int orientation, float gap, int count)
    {
        Probe("ListProbe", "Make", {BoxInt(orientation), BoxFloat(gap), BoxInt(count)});
    }

    // Only the first axis is dragged; the second is always 0, which fits the horizontal lists
    // these tests build.
    static std::string Drag(float dx) { return Probe("ListProbe", "Drag", {BoxFloat(dx), BoxFloat(0)}); }

    // Fixed 0.033 s steps make the spring-back and glide in the tests below advance the same way
    // on every run.
    static void Frames(int count)
    {
        for (int i = 0; i < count; ++i)
            RunFrame(0.033F);
    }

    // Exact returns the raw position as text; std::stof reads it for range checks where an exact
    // string match would be too strict.
    static float Position() { return std::stof(Probe("ListProbe", "Exact")); }
};

TEST_F(ListTest, FirstItemSitsAGapInsideTheWindowAndAppendingMovesNoOther)
{
    // Items of 2 with a gap of 0.5 in a window from -5 to 5: the first one's left edge is at -4.5.
    MakeList(0, 0.5F, 3);
    // Centres step by 2.5, an item of 2 plus a gap of 0.5. The extent is 3 items of 2 plus a
    // leading gap and two gaps between: 6 + 0.5 + 1 = 7.5.
    EXPECT_EQ(Probe("ListProbe", "Positions"), "-3.5#0 -1#1 1.5#2 extent 7.5");
    // Each added item adds 2.5 to the extent: 7.5 becomes 10, then 12.5 after Insert.
    EXPECT_EQ(Probe("ListProbe", "Append"), "-3.5#0 -1#1 1.5#2 4#3 extent 10");
    // Inserting at index 1 leaves every existing centre where it was.
    EXPECT_EQ(Probe("ListProbe", "Insert", {BoxInt(1)}), "-3.5#0 -1#1 1.5#2 4#3 6.5#4 extent 12.5");
    Probe("NavigatorProbe", "Cleanup");
    // Vertically the top edge of the first item is 0.5 below the window's top at 2.
    MakeList(1, 0.5F, 2);
    // Vertically the centres step by 1.5 rather than 2.5.
    EXPECT_EQ(Probe("ListProbe", "Positions"), "1#0 -0.5#1 extent 3");
}

TEST_F(ListTest, OnlyTheItemsInsideTheWindowShowAndTheEdgeOnesAreClipped)
{
    MakeList(0, 0.5F, 10);
    // The probe builds this pattern itself; the test only checks that it reverses when the list is
    // scrolled to its end.
    EXPECT_EQ(Probe("ListProbe", "Shown"), "1c111c000000");
    Probe("ListProbe", "ScrollTo", {BoxFloat(1)});
    EXPECT_EQ(Probe("ListProbe", "Shown"), "0000001c111");
}

TEST_F(ListTest, DraggingPastAnEndIsHeldToHalfAWindowAndSpringsBack)
{
    // Content 25 + gap 0.5 in a window of 10: 15.5 to scroll; half a window is 5 / 15.5 of it.
    MakeList(0, 0.5F, 10);
    const float halfWindow = 5.0F / 15.5F;
    // A pull of one unit against 15.5 units of scroll moves the position by 1 / 15.5 ≈ 0.0645.
    EXPECT_EQ(Drag(-1), "0.0645 (-1,0,0) True");
    Probe("ListProbe", "ScrollTo", {BoxFloat(0)});
    // Two hundred unit pulls would pass the start by far more than half a window, so the bounds on
    // least show the hold: it never goes beyond half a window but reaches at least three quarters
    // of it.
    std::string pulled = Probe("ListProbe", "DragMany", {BoxFloat(1), BoxInt(200)});
    const float least = std::stof(pulled);
    EXPECT_GE(least, -halfWindow) << pulled;
    EXPECT_LT(least, -0.75F * halfWindow) << pulled;
    Probe("ListProbe", "Release");
    Frames(300);
    // After release, 300 frames of 0.033 s bring the position back to exactly 0, and the last
    // field of State reports False.
    EXPECT_EQ(Probe("ListProbe", "Exact"), "0");
    EXPECT_EQ(Probe("ListProbe", "State"), "0 (0,0,0) False");

    Probe("ListProbe", "ScrollTo", {BoxFloat(1)});
    pulled = Probe("ListProbe", "DragMany", {BoxFloat(-1), BoxInt(200)});
    // The far-end value is the second space-separated field of the DragMany result, while least
    // above came from the first.
    const float most = std::stof(pulled.substr(pulled.find(' ') + 1));
    EXPECT_LE(most, 1.0F + halfWindow) << pulled;
    EXPECT_GT(most, 1.0F + 0.75F * halfWindow) << pulled;
    Probe("ListProbe", "Release");
    Frames(300);
    // At the far end the spring settles within 0.001 of 1 instead of hitting it exactly, hence the
    // range check.
    EXPECT_GE(Position(), 1.0F);
    EXPECT_LE(Position(), 1.001F);
    // State is probed twice here: once for the string and once for its length, which finds the
    // last field.
    EXPECT_EQ(Probe("ListProbe", "State").substr(Probe("ListProbe", "State").rfind(' ') + 1), "False");
}

TEST_F(ListTest, ReleasedListGlidesOnAndComesToRest)
{
    MakeList(0, 0.5F, 10);
    Probe("ListProbe", "ScrollTo", {BoxFloat(0.2F)});
    for (int i = 0; i < 5; ++i)
    {
        // Five pulls of 0.5 with a frame between each give the list a velocity to keep after
        // release; starting at 0.2, they leave it well short of the end at 1.
        Drag(-0.5F);
        RunFrame(0.033F);
    }
    Probe("ListProbe", "Release");
    const float released = Position();
    Frames(3);
    const float gliding = Position();
    EXPECT_GT(gliding, released);
    Frames(300);
    EXPECT_GT(Position(), gliding);
    EXPECT_LT(Position(), 1.0F);
    EXPECT_NE(Probe("ListProbe", "State").find("False"), std::string::npos);
}

// Two items give an extent of 5.5, inside the window of 10, so there is nothing to scroll.
TEST_F(ListTest, ListThatFitsItsWindowDoesNotScrollButKeepsItsPosition)
{
    MakeList(0, 0.5F, 2);
    EXPECT_EQ(Drag(-1), "0 (0,0,0) False");
    // The position set while the list fits is kept, not clamped to 0.
    EXPECT_EQ(Probe("ListProbe", "ScrollTo", {BoxFloat(0.5F)}), "0.5 (0,0,0) False");
    // A third item brings the extent to 7.5, still under 10, so the stored 0.5 survives the
    // append.
    EXPECT_EQ(Probe("ListProbe", "Append"), "-3.5#0 -1#1 1.5#2 extent 7.5");
    EXPECT_EQ(Probe("ListProbe", "State"), "0.5 (0,0,0) False");
}

TEST_F(ListTest, LinkedSliderFollowsThePositionAndItsKnobScrollsTheList)
{
    // Ten items: 15.5 to scroll, so a position p puts the mover at -15.5 p.
    Probe("ListProbe", "MakeWithSlider", {BoxInt(10)});
    RunFrame();
    EXPECT_EQ(Probe("ListProbe", "SliderValue"), "0");
    Probe("ListProbe", "ScrollTo", {BoxFloat(0.25F)});
    EXPECT_EQ(Probe("ListProbe", "SliderValue"), "0.25");
    // Pulled past the start the list leaves the range, the slider stays at its end.
    Probe("ListProbe", "ScrollTo", {BoxFloat(0)});
    Drag(1);
    EXPECT_LT(Position(), 0.0F);
    EXPECT_EQ(Probe("ListProbe", "SliderValue"), "0");
    Probe("ListProbe", "ScrollTo", {BoxFloat(0)});
    // The knob's value maps straight to the position: 0.5 puts the mover at -15.5 × 0.5 = -7.75.
    EXPECT_EQ(Probe("ListProbe", "DragKnob", {BoxFloat(5)}), "0.5 0.5 (-7.75,0,0)");
    // Dragging the knob past its track stops at 1 and -15.5.
    EXPECT_EQ(Probe("ListProbe", "DragKnob", {BoxFloat(12)}), "1 1 (-15.5,0,0)");
}

TEST_F(ListTest, LongDragIsNoTapAndATapSelectsAndFires)
{
    Probe("ListEntryProbe", "Make", {BoxInt(3)});
    RunFrame();
    // The second argument is the drag distance: 10 is too long for a tap, so nothing is selected
    // and no click follows.
    EXPECT_EQ(Probe("ListEntryProbe", "Tap", {BoxInt(1), BoxFloat(10)}), "none NORMAL");
    RunFrame();
    EXPECT_EQ(DrainScriptLog(), "");
    EXPECT_EQ(Probe("ListEntryProbe", "Tap", {BoxInt(1), BoxFloat(2)}), "selected 1 PRESSED");
    RunFrame();
    EXPECT_EQ(DrainScriptLog(), "clicked");
    // A tap with no movement selects another item.
    EXPECT_EQ(Probe("ListEntryProbe", "Tap", {BoxInt(2), BoxFloat(0)}), "selected 2 PRESSED");
}

// A command button fires the list's selection events on a tap but never becomes the selection, and shows normal
// again when the touch ends.
TEST_F(ListTest, ACommandTapFiresWithoutBecomingTheSelection)
{
    Probe("ListEntryProbe", "MakeCommands", {BoxInt(3)});
    RunFrame();
    // A tap with distance 2, which selects an ordinary entry, fires the click here while the
    // selection stays none.
    EXPECT_EQ(Probe("ListEntryProbe", "Tap", {BoxInt(1), BoxFloat(2)}), "none NORMAL");
    RunFrame();
    EXPECT_EQ(DrainScriptLog(), "clicked");
    EXPECT_EQ(Probe("ListEntryProbe", "Tap", {BoxInt(1), BoxFloat(10)}), "none NORMAL");
    RunFrame();
    EXPECT_EQ(DrainScriptLog(), "");
}

TEST_F(ListTest, RemovingOrClearingDropsTheSelection)
{
    Probe("ListEntryProbe", "Make", {BoxInt(3)});
    RunFrame();
    EXPECT_EQ(Probe("ListEntryProbe", "RemoveSelected"), "none False -4.5 -4");
    Probe("NavigatorProbe", "Cleanup");
    Probe("ListEntryProbe", "Make", {BoxInt(3)});
    RunFrame();
    // Clearing empties the list, so the selected index 1 goes with it.
    EXPECT_EQ(Probe("ListEntryProbe", "ClearSelected"), "selected 1 -> none count 0");
    RunFrame();
}

TEST_F(ListTest, GroupMeasuresFromItsOriginAndContainsItsControls)
{
    EXPECT_EQ(Probe("ListEntryProbe", "GroupExtents"), "(0,0.5)(4,-0.5) True True True");
}

class EntryTest : public ScriptTest
{
protected:
    void TearDown() override
    {
        Probe("NavigatorProbe", "Cleanup");
        ScriptTest::TearDown();
    }

    // A 4 x 1 field (without label or caret: see ProbeTextEntry).
    static void MakeField(int maxLength, bool multiline)
    {
        Probe("EntryProbe", "Make", {BoxInt(maxLength), BoxBool(multiline)});
        RunFrame();
        DrainScriptLog();
    }

    static std::string Type(const char* typed) { return Probe("EntryProbe", "Type", {ManagedString(typed)}); }
};

TEST_F(EntryTest, TextPastMaxLengthIsCutAndRejectedWithoutTellingTheListener)
{
    MakeField(3, false);
    EXPECT_EQ(Probe("EntryProbe", "Focus"), "focus True field True caret False");
    // With a maximum of 3, the fourth character is cut, and only the reject sound is logged; the
    // listener gets no change.
    EXPECT_EQ(Type("abcb"), "[abc] at 3 focus True field True caret False");
    EXPECT_EQ(DrainScriptLog(), "sound reject");
    EXPECT_EQ(Type("ab"), "[ab] at 2 focus True field True caret False");
    // Text within the limit plays the typing sound and then reports the change.
    EXPECT_EQ(DrainScriptLog(), "sound typing|changed ab");
}

TEST_F(EntryTest, SingleLineFieldEndsEditingAndCommitsOnceOnALineBreak)
{
    // A maximum of 0 sets no cut for any text these tests type.
    MakeField(0, false);
    Probe("EntryProbe", "Focus");
    // The position 3 counts the line feed, which is not kept in the text, and focus ends together
    // with the commit.
    EXPECT_EQ(Type("ab\n"), "[ab] at 3 focus False field False caret False");
    EXPECT_EQ(DrainScriptLog(), "sound typing|changed ab|committed ab");
    RunFrame();
    EXPECT_EQ(DrainScriptLog(), "");
    // Only the first line feed goes.
    Probe("EntryProbe", "Focus");
    EXPECT_EQ(Type("a\nb\n"), "[ab\\n] at 4 focus False field False caret False");
    // The commit is logged in the same call as the change; the frame after logs nothing more.
    EXPECT_EQ(DrainScriptLog(), "sound typing|changed ab\n|committed ab\n");
}

TEST_F(EntryTest, MultiLineFieldKeepsLineBreaksAndAsksForASingleLineKeyboard)
{
    MakeField(0, true);
    Probe("EntryProbe", "Focus");
    EXPECT_EQ(Type("a\nb"), "[a\\nb] at 3 focus True field True caret False");
    EXPECT_EQ(DrainScriptLog(), "sound typing|changed a\nb");
    EXPECT_EQ(Probe("EntryProbe", "Keyboard"), "3 False 3");
}

TEST_F(EntryTest, TextAreaIsTheQuadInsetByTheMargins)
{
    MakeField(0, false);
    // With no margins the area is the 4 × 1 quad itself, from -2 to 2 and 0.5 to -0.5.
    EXPECT_EQ(Probe("EntryProbe", "Area", {BoxFloat(0), BoxFloat(0)}), "(-2,0.5)(2,-0.5)");
    // Margins of 0.25 and 0.1 come off each side: -2 + 0.25 = -1.75 and 0.5 - 0.1 = 0.4.
    EXPECT_EQ(Probe("EntryProbe", "Area", {BoxFloat(0.25F), BoxFloat(0.1F)}), "(-1.75,0.4)(1.75,-0.4)");
}

class PopupTest : public ScriptTest
{
protected:
    void TearDown() override
    {
        Probe("NavigatorProbe", "Cleanup");
        ScriptTest::TearDown();
    }

    // forwarded marks a record passed up from a child; newPress set to false sends a tap with no
    // press before it.
    static std::string Send(const char* kind, bool forwarded = false, bool newPress = true)
    {
        return Probe("PopupProbe", "Send", {ManagedString(kind), BoxBool(forwarded), BoxBool(newPress)});
    }

    static std::string PressOn(const char* owner) { return Probe("PopupProbe", "PressOn", {ManagedString(owner)}); }
};

TEST_F(PopupTest, TapShowsASecondTapKeepsAndAPressOnNothingDismisses)
{
    // The listener count tracks the outside-press listener, held only while the popup is shown.
    EXPECT_EQ(Probe("PopupProbe", "Make", {BoxBool(true), BoxBool(false)}), "DISMISSED listeners 0");
    EXPECT_EQ(Send("TAP"), "SHOWN listeners 1");
    EXPECT_EQ(Send("TAP"), "SHOWN listeners 1");
    // A press on a control does not dismiss it unless presses outside are set to.
    EXPECT_EQ(PressOn("outside"), "SHOWN listeners 1");
    // A press that lands on no control dismisses the popup and drops the listener.
    EXPECT_EQ(PressOn(""), "DISMISSED listeners 0");
    // A press before its tap acts once, and only the tap counts by default.
    EXPECT_EQ(Send("PRESS"), "DISMISSED listeners 0");
    EXPECT_EQ(Send("TAP", false, false), "SHOWN listeners 1");
    EXPECT_EQ(Send("TAP", false, false), "SHOWN listeners 1");
}

TEST_F(PopupTest, TapsToggleWithoutShowOnOwnTapAndChildrenShowIt)
{
    Probe("PopupProbe", "Make", {BoxBool(false), BoxBool(false)});
    EXPECT_EQ(Send("TAP"), "SHOWN listeners 1");
    EXPECT_EQ(Send("TAP"), "DISMISSED listeners 0");
    EXPECT_EQ(Send("TAP", true), "SHOWN listeners 1");
    // A child's tap does not dismiss it by default.
    EXPECT_EQ(Send("TAP", true), "SHOWN listeners 1");
}

TEST_F(PopupTest, PressOutsideDismissesAndInsideKeeps)
{
    Probe("PopupProbe", "Make", {BoxBool(true), BoxBool(true)});
    Send("TAP");
    EXPECT_EQ(PressOn("inside"), "SHOWN listeners 1");
    EXPECT_EQ(PressOn("outside"), "DISMISSED listeners 0");
}

TEST_F(PopupTest, OutsidePressListenerGoesWithDisabledOrDestroyedPopup)
{
    Probe("PopupProbe", "Make", {BoxBool(true), BoxBool(false)});
    Send("TAP");
    // Disabling drops the listener even though the popup stays shown; the second half of the
    // result has it back at 1.
    EXPECT_EQ(Probe("PopupProbe", "Disable"), "SHOWN listeners 0 | SHOWN listeners 1");
    EXPECT_EQ(Probe("PopupProbe", "Destroy"), "listeners 0");
}

TEST_F(PopupTest, DraggablePanelMovesOnlyForItsOwnDragsWithMovement)
{
    EXPECT_EQ(Probe("PopupProbe", "MakeDraggable", {BoxBool(true)}), "(0,0,0) IDLE");
    auto drag = [](bool moved, bool forwarded) {
        return Probe("PopupProbe", "Drag", {BoxFloat(1), BoxFloat(2), BoxBool(moved), BoxBool(forwarded)});
    };
    // A drag with no movement changes nothing.
    EXPECT_EQ(drag(false, false), "(0,0,0) IDLE");
    // A forwarded drag leaves the panel where it is, even with movement.
    EXPECT_EQ(drag(true, true), "(0,0,0) IDLE");
    // Each drag of its own with movement adds (1,2) to the position: (1,2), then (2,4).
    EXPECT_EQ(drag(true, false), "(1,2,0) DRAGGING");
    EXPECT_EQ(drag(true, false), "(2,4,0) DRAGGING");
    EXPECT_EQ(Probe("PopupProbe", "Hover", {ManagedString("HOVER_MOVE")}), "(2,4,0) OVER");
    // Hovering never moves the panel, and the leave still reports OVER.
    EXPECT_EQ(Probe("PopupProbe", "Hover", {ManagedString("HOVER_LEAVE")}), "(2,4,0) OVER");
}
} // namespace
