#include <string>

#include <gtest/gtest.h>

#include "Platform/AppKit/Application.h"
#include "Runtime/Mono/MonoIncludes.h"
#include "Tests/Runtime/Mono/ScriptComponents/ScriptTestHost.h"
#include "Tests/Scripts/Framework/FrameworkProbe.h"
#include "Tests/Support/LogCapture.h"

// The control variants (cycle, radio and tab, navigation, ray-trigger and load-level buttons, the object button,
// fill bar and slider), driven by probe scripts between frames; results name each control's state and the
// transition it started last.
namespace
{
class ControlVariantTest : public ScriptTest
{
protected:
    void TearDown() override
    {
        Probe("NavigatorProbe", "Cleanup");
        ScriptTest::TearDown();
    }

    // Controls that make sprites of their own at start stop there when an engine call they make throws.
    static bool SpritePartsFailed(const LogCapture& capture)
    {
        return capture.Console().find("Exception") != std::string::npos;
    }

    static std::string Cycle(const char* call, const char* argument = "")
    {
        return Probe("VariantProbe", "Cycle", {ManagedString(call), ManagedString(argument)});
    }

    static void MakeCycle(const char* kind, const char* names)
    {
        Probe("VariantProbe", "MakeCycle", {ManagedString(kind), ManagedString(names)});
        RunFrame();
        DrainScriptLog();
    }
};

TEST_F(ControlVariantTest, CycleButtonsCycleBelowTheDisabledState)
{
    for (const char* kind : {"object", "sprite"})
    {
        SCOPED_TRACE(kind);
        MakeCycle(kind, "A,B,Disabled");
        EXPECT_EQ(Cycle("send", "TAP"), "1 Into B");
        EXPECT_EQ(Cycle("send", "TAP"), "0 Into A");
        EXPECT_EQ(Cycle("send", "TAP"), "1 Into B");
        // Disabling shows the last state and keeps the current one for later.
        EXPECT_EQ(Cycle("enable", "False"), "1 Into Disabled");
        EXPECT_EQ(Cycle("send", "TAP"), "1 Into Disabled");
        EXPECT_EQ(Cycle("enable", "True"), "1 Into B");
        // Indices wrap over the states below the disabled one, negative ones from the end.
        const struct
        {
            const char* index;
            const char* shown;
        } kCases[] = {{"5", "1 Into B"}, {"-1", "1 Into B"}, {"-2", "0 Into A"}, {"2", "0 Into A"}};
        for (const auto& c : kCases)
            EXPECT_EQ(Cycle("set", c.index), c.shown) << "index " << c.index;
        EXPECT_EQ(Cycle("setName", "nobody"), "0 Into A");
        EXPECT_EQ(Cycle("setName", "B"), "1 Into B");
        RunFrame();
        EXPECT_EQ(DrainScriptLog(), "clicked|clicked|clicked");
        Probe("NavigatorProbe", "Cleanup");
    }
}

TEST_F(ControlVariantTest, CycleButtonWithDefaultOrOneStateAlwaysShowsStateZero)
{
    for (const char* kind : {"object", "sprite"})
    {
        for (const char* names : {"", "Only"})
        {
            SCOPED_TRACE(std::string(kind) + " [" + names + "]");
            MakeCycle(kind, names);
            const std::string first = std::string("0 Into ") + (*names ? "Only" : "State");
            EXPECT_EQ(Cycle("send", "TAP"), first);
            EXPECT_EQ(Cycle("send", "TAP"), first);
            Probe("NavigatorProbe", "Cleanup");
        }
    }
}

TEST_F(ControlVariantTest, CycleButtonAdvancesOnTapAndCallsTheReceiverOnInvokeOn)
{
    for (const char* kind : {"object", "sprite"})
    {
        SCOPED_TRACE(kind);
        MakeCycle(kind, "A,B,Disabled");
        Cycle("invokeOn", "PRESS");
        // Started, the sprite button shows its state; the object button plays nothing until it changes.
        const std::string shown = std::string(kind) == "sprite" ? "0 Into A" : "0 none";
        EXPECT_EQ(Cycle("send", "PRESS"), shown) << "the press only calls the receiver";
        RunFrame();
        EXPECT_EQ(DrainScriptLog(), "clicked");
        EXPECT_EQ(Cycle("send", "TAP"), "1 Into B");
        RunFrame();
        EXPECT_EQ(DrainScriptLog(), "");
        Probe("NavigatorProbe", "Cleanup");
    }
}

class RadioTest : public ControlVariantTest
{
protected:
    static void MakeRadios(const char* kind)
    {
        Probe("VariantProbe", "MakeRadios", {ManagedString(kind)});
        RunFrame();
        DrainScriptLog();
    }

    static std::string Radio(const char* name, const char* kind)
    {
        return Probe("VariantProbe", "Radio", {ManagedString(name), ManagedString(kind)});
    }
};

// r0..r2 share a parent, r3 has its own; o0 shares r0's parent but is of the other radio class.
TEST_F(RadioTest, SelectingOneTurnsTheRestOfItsGroupOff)
{
    for (const char* kind : {"object", "sprite"})
    {
        SCOPED_TRACE(kind);
        MakeRadios(kind);
        EXPECT_EQ(Radio("r1", "TAP"), "r0 OFF From On|r1 ON From Off|r2 OFF From On|r3 OFF From On|o0 ON From Off");
        // Only invokeOn selects.
        EXPECT_EQ(Radio("r2", "PRESS"), "r0 OFF From On|r1 ON From Off|r2 OFF From On|r3 OFF From On|o0 ON From Off");
        EXPECT_EQ(Radio("r3", "TAP"), "r0 OFF From On|r1 ON From Off|r2 OFF From On|r3 ON From Off|o0 ON From Off");
        // Disabled, a button ignores taps; enabled again it leaves DISABLED by that state's own transition.
        EXPECT_EQ(Radio("r1", "disable"),
                  "r0 OFF From On|r1 DISABLED From On|r2 OFF From On|r3 ON From Off|o0 ON From Off");
        EXPECT_EQ(Radio("r1", "TAP"),
                  "r0 OFF From On|r1 DISABLED From On|r2 OFF From On|r3 ON From Off|o0 ON From Off");
        EXPECT_EQ(Radio("r1", "enable"),
                  "r0 OFF From On|r1 ON From Disabled|r2 OFF From On|r3 ON From Off|o0 ON From Off");
        Probe("NavigatorProbe", "Cleanup");
    }
}

TEST_F(RadioTest, GroupsOfDestroyedParentsAreDroppedAndRootButtonsStayApart)
{
    const std::string result = Probe("VariantProbe", "StaleGroup");
    const std::string before = result.substr(0, result.find(' '));
    EXPECT_EQ(result, before + " " + before + " False");
}

TEST_F(RadioTest, TabTappedTwiceShowsThenDismissesItsPanelAndEndsOff)
{
    Probe("VariantProbe", "MakeTab");
    RunFrame();
    DrainScriptLog();
    EXPECT_EQ(Probe("VariantProbe", "TapTab"), "ON True");
    EXPECT_EQ(DrainScriptLog(), "tab panel 0");
    EXPECT_EQ(Probe("VariantProbe", "TapTab"), "OFF False");
    EXPECT_EQ(DrainScriptLog(), "tab panel 2");
}

TEST_F(ControlVariantTest, NavButtonShowsOrClosesItsPanel)
{
    Probe("NavigatorProbe", "Make", {BoxInt(3), BoxBool(false), BoxBool(false)});
    Probe("VariantProbe", "MakeNavButton", {ManagedString("SHOW_OR_CLOSE"), ManagedString("P1")});
    RunFrame();
    DrainScriptLog();
    EXPECT_EQ(Probe("VariantProbe", "TapNavButton"), "p1");
    EXPECT_EQ(DrainScriptLog(), "p1 0");
    EXPECT_EQ(Probe("VariantProbe", "TapNavButton"), "none");
    EXPECT_EQ(DrainScriptLog(), "p1 2");
    EXPECT_EQ(Probe("VariantProbe", "TapNavButton"), "p1");
    DrainScriptLog();
}

TEST_F(ControlVariantTest, NavButtonClosesOnlyItsOwnPanel)
{
    Probe("NavigatorProbe", "Make", {BoxInt(3), BoxBool(false), BoxBool(false)});
    Probe("VariantProbe", "MakeNavButton", {ManagedString("CLOSE_IF_CURRENT"), ManagedString("p2")});
    RunFrame();
    Probe("NavigatorProbe", "Call", {ManagedString("BringIn"), ManagedString("1")});
    DrainScriptLog();
    EXPECT_EQ(Probe("VariantProbe", "TapNavButton"), "p1");
    EXPECT_EQ(DrainScriptLog(), "");
}

TEST_F(ControlVariantTest, ObjectButtonPlaysItsStatesAndFires)
{
    Probe("VariantProbe", "MakeObjectButton");
    RunFrame();
    auto call = [](const char* what, const char* argument) {
        return Probe("VariantProbe", "ObjectButton", {ManagedString(what), ManagedString(argument)});
    };
    EXPECT_EQ(call("send", "PRESS"), "PRESSED From Normal");
    EXPECT_EQ(call("send", "TAP"), "NORMAL From Active");
    RunFrame();
    EXPECT_EQ(DrainScriptLog(), "clicked");
    EXPECT_EQ(call("enable", "False"), "DISABLED From Normal");
    EXPECT_EQ(call("send", "TAP"), "DISABLED From Normal");
    EXPECT_EQ(call("enable", "True"), "NORMAL From Disabled");
    RunFrame();
    EXPECT_EQ(DrainScriptLog(), "");
}

TEST_F(ControlVariantTest, RayTriggerHoldsFromTheSecondRecordOfAPress)
{
    // Repeating: PRESS, DRAG, DRAG, TAP; then firing once on a tap.
    EXPECT_EQ(Probe("VariantProbe", "RayTrigger"), "0222 01");
}

TEST_F(ControlVariantTest, LoadLevelButtonWithoutANavigatorWarnsAndLoadsNothing)
{
    LogCapture capture;
    Probe("VariantProbe", "LoadWithoutNavigator");
    RunFrame();
    EXPECT_NE(capture.Console().find("the loading panel \"loading panel\" has no panel navigator"), std::string::npos)
        << capture.Console();
    EXPECT_EQ(DrainScriptLog(), "");
}

// The network reachability the scripts see, set by the web-link test before any script asks for it.
int& TestReachability()
{
    static int reachability = 0;
    return reachability;
}

int iPhoneSettings_get_internetReachability_ForTests()
{
    return TestReachability();
}

// A web-link button opens its address after its delay, only when it fires (the tap) while enabled and shown, and
// only when the device reaches a network.
TEST_F(ControlVariantTest, WebLinkOpensItsAddressAfterTheDelayWhenANetworkIsReached)
{
    mono_add_internal_call("OxbelEngine.iPhoneSettings::get_internetReachability",
                           reinterpret_cast<const void*>(&iPhoneSettings_get_internetReachability_ForTests));
    Probe("VariantProbe", "MakeWebLink");
    RunFrame();
    const struct
    {
        const char* kind;
        bool enabled;
        bool hidden;
        int reachability;
        bool opened;
    } kCases[] = {{"TAP", true, false, 2, true},   {"TAP", true, false, 1, true}, {"PRESS", true, false, 2, false},
                  {"TAP", false, false, 2, false}, {"TAP", true, true, 2, false}, {"TAP", true, false, 0, false}};
    for (const auto& c : kCases)
    {
        SCOPED_TRACE(std::string(c.kind) + (c.enabled ? " enabled" : " disabled") + (c.hidden ? " hidden" : "") +
                     " reachability " + std::to_string(c.reachability));
        TestReachability() = c.reachability;
        const size_t before = Application::Shared().GetOpenedURLs().size();
        ASSERT_EQ(
            Probe("VariantProbe", "SendToWebLink", {ManagedString(c.kind), BoxBool(c.enabled), BoxBool(c.hidden)}),
            std::to_string(c.reachability))
            << "a script read the reachability before this test replaced it";
        RunFrame(0.25F);
        EXPECT_EQ(Application::Shared().GetOpenedURLs().size(), before) << "the delay has not passed yet";
        RunFrame(0.3F);
        ASSERT_EQ(Application::Shared().GetOpenedURLs().size(), before + (c.opened ? 1 : 0));
        if (c.opened)
            EXPECT_EQ(Application::Shared().GetOpenedURLs().back(), "https://example.invalid/news");
    }
    EXPECT_EQ(Probe("VariantProbe", "CopyWebLinks"), "https://example.invalid/a True kept link whole(1,2,3)");
}

TEST_F(ControlVariantTest, FillBarKeepsItsValueWithinZeroAndOne)
{
    // Set before the bar started, the value is shown when it starts.
    LogCapture capture;
    Probe("VariantProbe", "MakeFillBar", {BoxFloat(0.25F)});
    RunFrame();
    ASSERT_FALSE(SpritePartsFailed(capture)) << capture.Console();
    auto fill = [](float value, bool set) { return Probe("VariantProbe", "Fill", {BoxFloat(value), BoxBool(set)}); };
    EXPECT_EQ(fill(0, false), "0.25 1 3");
    const struct
    {
        float value;
        const char* shown;
    } kCases[] = {{1.5F, "1 4 0"}, {0, "0 0 4"}, {-2, "0 0 4"}, {0.5F, "0.5 2 2"}};
    for (const auto& c : kCases)
        EXPECT_EQ(fill(c.value, true), c.shown) << "value " << c.value;
}

class SliderTest : public ControlVariantTest
{
protected:
    // A started slider of that width with the knob inset from each end; false when its parts could not be made.
    static bool MakeSlider(float width, float inset)
    {
        LogCapture capture;
        Probe("VariantProbe", "MakeSlider", {BoxFloat(width), BoxFloat(inset)});
        RunFrame();
        return !SpritePartsFailed(capture);
    }

    static std::string Slider(const char* call, float argument = 0)
    {
        return Probe("VariantProbe", "Slider", {ManagedString(call), BoxFloat(argument)});
    }
};

// A 10-wide bar with the knob 1 inside each end: the knob runs from x 1 to 9, and the fill ends under it.
TEST_F(SliderTest, CodeMovesKnobAndFillWithoutTellingTheListener)
{
    ASSERT_TRUE(MakeSlider(10, 1)) << "the knob and the empty bar were not made";
    EXPECT_EQ(Slider("value", 0), "0 0 1 1");
    EXPECT_EQ(Slider("value", 0.5F), "0.5 0.5 5 5");
    EXPECT_EQ(Slider("value", 1.5F), "1 1 9 9");
    EXPECT_EQ(DrainScriptLog(), "");
    // The knob's own value is not kept on the track.
    EXPECT_EQ(Slider("knob", 2), "1 2 17 9");
}

TEST_F(SliderTest, DraggedKnobStopsAtEitherEndAndWaitsForTheFingerToComeBack)
{
    ASSERT_TRUE(MakeSlider(10, 1)) << "the knob and the empty bar were not made";
    Slider("value", 0.5F);
    Slider("grab");
    EXPECT_EQ(Slider("finger", 12), "1 1 9 9");
    // The finger is held to the end plus the margin (half the 1-wide knob): coming back to 10 moves nothing.
    EXPECT_EQ(Slider("finger", 10), "1 1 9 9");
    EXPECT_EQ(Slider("finger", 9), "0.9375 0.9375 8.5 8.5");
    EXPECT_EQ(Slider("finger", -20), "0 0 1 1");
    EXPECT_EQ(DrainScriptLog(), "slider 1|slider 1|slider 0.9375|slider 0");
}

TEST_F(SliderTest, ZeroWidthBarAndLoneKnobGiveNumbers)
{
    ASSERT_TRUE(MakeSlider(0, 1)) << "the knob and the empty bar were not made";
    EXPECT_EQ(Slider("value", 0.5F), "0.5 0 1 0");
    // No owner to tell and no track to divide by.
    EXPECT_EQ(Probe("VariantProbe", "LoneKnob"), "0 1");
}
} // namespace
