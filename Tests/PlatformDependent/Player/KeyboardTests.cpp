/*
 * Tests the on-screen keyboard layer. KeyboardOpen fills a KeyboardRecord and shows either a
 * single-line text field or a multi-line text view, configured from its arguments. A shared
 * delegate then tracks visibility, text and the done state, while typing and Done/Return presses
 * on the platform keyboard flow back into GetKeyboardText. The fixture starts the headless
 * application, fixes the keyboard at 320 x 216, installs a 320 x 480 main window and calls
 * KeyboardInit before any open; TearDown undoes this in reverse. Other tests cover control
 * placement, replacing an open keyboard, dropping unconfirmed typing, the autorotation table and
 * detaching the view.
 */
#include <gtest/gtest.h>

#include "Platform/AppKit/AppKeyboard.h"
#include "Platform/AppKit/AppWindow.h"
#include "Platform/AppKit/Application.h"
#include "PlatformDependent/Player/DeviceServices.h"
#include "PlatformDependent/Player/Keyboard.h"
#include "PlatformDependent/Player/KeyboardDelegate.h"
#include "PlatformDependent/Player/KeyboardRecord.h"
#include "PlatformDependent/Player/KeyboardViewController.h"

namespace
{
class KeyboardTest : public testing::Test
{
protected:
    void SetUp() override
    {
        Application::Shared().Start(nullptr, true);
        AppKeyboard::Shared().SetSize(320, 216);
        SetMainWindow(&m_Window);
        KeyboardInit();
    }
    void TearDown() override
    {
        KeyboardCleanup();
        SetMainWindow(nullptr);
    }
    // Owned by the fixture; SetMainWindow stores its address, so TearDown clears that pointer
    // before the member is destroyed.
    AppWindow m_Window{AppRect{0, 0, 320, 480}};
};
} // namespace

TEST_F(KeyboardTest, SingleLineKeyboardReturnsInitialThenTypedText)
{
    KeyboardRecord record;
    // Initial text "Ada", keyboard type 7, four flags, then the placeholder; the later tests show
    // the second flag selects the multi-line text view.
    KeyboardOpen(record, "Ada", 7, false, false, true, true, "Your name");
    EXPECT_EQ(record.keyboardType, 7);
    EXPECT_EQ(record.placeholder, "Your name");
    EXPECT_TRUE(IsKeyboardActive());
    EXPECT_FALSE(IsKeyboardDone());
    KeyboardDelegate& delegate = *GetKeyboardDelegate();
    EXPECT_TRUE(delegate.visible);
    const AppTextInput::Traits& traits = delegate.textField->GetTraits();
    EXPECT_EQ(traits.keyboardType, 7);
    EXPECT_EQ(traits.autocorrectionType, 1);
    EXPECT_TRUE(traits.isSecure);
    EXPECT_EQ(traits.keyboardAppearance, 1);
    EXPECT_EQ(delegate.textField->GetPlaceholder(), "Your name");
    // Before any typing, the record reports the initial text.
    EXPECT_EQ(GetKeyboardText(record), "Ada");

    AppKeyboard::Shared().TypeText(" Lovelace");
    // Done confirms the typed suffix. It also marks the keyboard done and inactive, hides the
    // delegate and clears the first responder.
    ASSERT_TRUE(delegate.fieldToolbar->PressDone());
    EXPECT_EQ(GetKeyboardText(record), "Ada Lovelace");
    EXPECT_TRUE(IsKeyboardDone());
    EXPECT_FALSE(IsKeyboardActive());
    EXPECT_FALSE(delegate.visible);
    EXPECT_EQ(AppKeyboard::Shared().GetFirstResponder(), nullptr);
}

TEST_F(KeyboardTest, ReturnKeyConfirmsTheSingleLineText)
{
    KeyboardRecord record;
    KeyboardOpen(record, "", 0, true, false, false, false, "");
    AppKeyboard::Shared().TypeText("42");
    // In a single-line field, Return confirms just as Done does.
    AppKeyboard::Shared().PressReturn();
    EXPECT_TRUE(IsKeyboardDone());
    EXPECT_EQ(GetKeyboardDelegate()->text, "42");
}

TEST_F(KeyboardTest, ControlsArePlacedAboveTheKeyboard)
{
    KeyboardRecord record;
    KeyboardOpen(record, "notes", 0, true, true, false, false, "");
    KeyboardDelegate& delegate = *GetKeyboardDelegate();
    // Keyboard 320 x 216 centred at y 372: its top is at 264.
    EXPECT_EQ(delegate.toolbar->GetFrame(), (AppRect{0, 216, 320, 48}));
    // The text view is stacked directly above the 48-high toolbar, whose top is 264 − 48 = 216, so
    // it starts at 216 − 100 = 116.
    EXPECT_EQ(delegate.textView->GetFrame(), (AppRect{0, 116, 320, 100}));
    EXPECT_FALSE(delegate.textView->IsHidden());
    EXPECT_FALSE(GetKeyboardViewController()->GetView().IsHidden());
    AppKeyboard::Shared().PressReturn(); // a new line in a text view
    AppKeyboard::Shared().TypeText("more");
    // Return inserted a line break between the initial text and the typed word.
    EXPECT_EQ(GetKeyboardText(record), "notes\nmore");
    KeyboardHide();

    KeyboardRecord single;
    KeyboardOpen(single, "", 0, true, false, false, false, "");
    // The single-line field is 30 high and 320 − 36 − 50 = 234 wide. The delegate reference taken
    // earlier is still used, so the same delegate serves each open.
    EXPECT_EQ(delegate.textField->GetFrame(), (AppRect{0, 0, 320 - 36 - 50, 30}));
    // In single-line mode the toolbar in use is the field's own toolbar.
    EXPECT_EQ(delegate.toolbar, delegate.fieldToolbar.get());
}

TEST_F(KeyboardTest, OpeningASecondKeyboardClosesTheFirst)
{
    // Records the done flag at the moment the platform keyboard is told to go away.
    struct Watch : KeyboardObserver
    {
        // One entry per time the platform keyboard is hidden while the observer is registered.
        std::vector<bool> doneAtHide;
        void KeyboardDidShow(const KeyboardNotification&) override {}
        void KeyboardWillHide(const KeyboardNotification&) override
        {
            doneAtHide.push_back(GetKeyboardDelegate()->done);
        }
    } watch;
    KeyboardRecord first, second;
    KeyboardOpen(first, "one", 0, true, false, false, false, "");
    // The observer is added after the first open, so it only sees the hide caused by the second
    // open.
    AppKeyboard::Shared().AddObserver(&watch);
    KeyboardOpen(second, "two", 0, true, true, false, false, "");
    AppKeyboard::Shared().RemoveObserver(&watch);
    EXPECT_FALSE(watch.doneAtHide.empty()); // the first keyboard was closed
    KeyboardDelegate& delegate = *GetKeyboardDelegate();
    EXPECT_TRUE(IsKeyboardActive());
    // The second call asked for multi-line, and the delegate now follows it.
    EXPECT_TRUE(delegate.multiline);
    EXPECT_EQ(GetKeyboardText(second), "two");
    EXPECT_EQ(delegate.fieldToolbar->GetSuperview(), nullptr); // the first keyboard's bar is gone
}

TEST_F(KeyboardTest, DeactivatingLosesUnconfirmedTyping)
{
    KeyboardRecord record;
    KeyboardOpen(record, "start", 0, true, false, false, false, "");
    AppKeyboard::Shared().TypeText("-typed");
    // Deactivating counts as done, but the typed text is not kept.
    SetKeyboardActive(record, false);
    EXPECT_TRUE(IsKeyboardDone());
    SetKeyboardActive(record, true);
    // Reactivating shows the initial text again and clears done.
    EXPECT_EQ(GetKeyboardDelegate()->textField->GetText(), "start");
    EXPECT_FALSE(IsKeyboardDone());
}

TEST_F(KeyboardTest, SetTextShowsInTheControlAndWithoutWindowNothingOpens)
{
    KeyboardRecord record;
    record.multiline = true;
    // Even with no keyboard open, setting text on a multi-line record reaches the delegate's text
    // view.
    SetKeyboardText(record, "preset");
    EXPECT_EQ(GetKeyboardDelegate()->textView->GetText(), "preset");
    EXPECT_EQ(GetKeyboardText(record), "preset");

    // With the keyboard layer cleaned up and no main window, an open shows nothing, but the record
    // still keeps its initial text.
    KeyboardCleanup();
    SetMainWindow(nullptr);
    KeyboardRecord lonely;
    KeyboardOpen(lonely, "x", 0, true, false, false, false, "");
    EXPECT_FALSE(IsKeyboardActive());
    EXPECT_EQ(GetKeyboardText(lonely), "x");
    // Hiding when nothing is open still marks the keyboard done.
    HideKeyboardIfOpen();
    EXPECT_TRUE(IsKeyboardDone());
}

TEST_F(KeyboardTest, AutorotationFollowsTheTable)
{
    KeyboardViewController& controller = *GetKeyboardViewController();
    // By default every orientation from 0 to 6 may autorotate.
    for (int orientation = 0; orientation <= 6; ++orientation)
        EXPECT_TRUE(controller.ShouldAutorotateToInterfaceOrientation(orientation)) << orientation;
    SetKeyboardAutorotation(2, false);
    SetKeyboardAutorotation(7, false); // outside the table: ignored
    EXPECT_FALSE(controller.ShouldAutorotateToInterfaceOrientation(2));
    EXPECT_TRUE(controller.ShouldAutorotateToInterfaceOrientation(3));
    // Orientations outside the table, such as 9, are answered with true.
    EXPECT_TRUE(controller.ShouldAutorotateToInterfaceOrientation(9));
    // The controller is shared, so its table entry is restored for later tests.
    SetKeyboardAutorotation(2, true);
}

TEST_F(KeyboardTest, ViewCanBeDetachedAndAttachedAroundMovies)
{
    KeyboardViewController& controller = *GetKeyboardViewController();
    // KeyboardInit places the controller's view on the main window.
    EXPECT_EQ(controller.GetView().GetSuperview(), &m_Window);
    DetachKeyboardView();
    EXPECT_EQ(controller.GetView().GetSuperview(), nullptr);
    AttachKeyboardView();
    EXPECT_EQ(controller.GetView().GetSuperview(), &m_Window);
}
