/*
 * Checks that the shared keyboard comes up only for a text input inside a window and reports its
 * frame to observers. It also checks that typed text, backspace and return go into the focused
 * input, and that the keyboard goes away when focus is resigned or the focused input is destroyed.
 * Observers and delegates are pointers to stack objects, so each test removes its recorder from
 * the shared keyboard before it ends.
 */
#include <gtest/gtest.h>

#include "Platform/AppKit/AppKeyboard.h"
#include "Platform/AppKit/AppTextInput.h"
#include "Platform/AppKit/AppToolbar.h"
#include "Platform/AppKit/AppWindow.h"
#include "Platform/AppKit/Application.h"

namespace
{
// Counts the show, hide and return callbacks and keeps the last show notification so the
// keyboard's frame can be checked.
struct Recorder : KeyboardObserver, TextInputDelegate
{
    int shown = 0;
    int hidden = 0;
    int returns = 0;
    KeyboardNotification last;
    void KeyboardDidShow(const KeyboardNotification& n) override
    {
        ++shown;
        last = n;
    }
    void KeyboardWillHide(const KeyboardNotification&) override { ++hidden; }
    bool TextInputShouldReturn(AppTextInput*) override
    {
        ++returns;
        return true;
    }
};
} // namespace

TEST(AppKeyboard, ShowsForAControlInAWindowAndTypesIntoIt)
{
    Application::Shared().Start(nullptr, true);
    AppWindow window(AppRect{0, 0, 320, 480});
    AppTextInput field(AppRect{0, 0, 480, 30}, false);
    Recorder recorder;
    AppKeyboard::Shared().AddObserver(&recorder);
    field.SetDelegate(&recorder);

    EXPECT_FALSE(field.BecomeFirstResponder()); // not in a window yet
    EXPECT_EQ(recorder.shown, 0);
    window.AddSubview(&field);
    ASSERT_TRUE(field.BecomeFirstResponder());
    EXPECT_EQ(recorder.shown, 1);
    // With a 480-high window and a 216-high keyboard, the center sits half the keyboard's height
    // above the bottom: 480 - 216 / 2 = 372.
    EXPECT_FLOAT_EQ(recorder.last.centerY, 372.0F);
    EXPECT_FLOAT_EQ(recorder.last.height, 216.0F);

    // This types "h", the two UTF-8 bytes of é, then "y"; the first backspace below takes the "y".
    AppKeyboard::Shared().TypeText("h\xC3\xA9");
    AppKeyboard::Shared().TypeText("y");
    AppKeyboard::Shared().Backspace();
    AppKeyboard::Shared().Backspace(); // removes the two-byte character whole
    EXPECT_EQ(field.GetText(), "h");
    AppKeyboard::Shared().PressReturn();
    EXPECT_EQ(recorder.returns, 1);
    // With false as its second constructor argument, this input passes return to the delegate but
    // gains no newline; the input built with true below gets "\n".
    EXPECT_EQ(field.GetText(), "h");

    field.ResignFirstResponder();
    EXPECT_EQ(recorder.hidden, 1);
    AppKeyboard::Shared().TypeText("lost");
    EXPECT_EQ(field.GetText(), "h");
    AppKeyboard::Shared().RemoveObserver(&recorder);
}

TEST(AppKeyboard, DestroyingTheFocusedControlHidesTheKeyboard)
{
    Application::Shared().Start(nullptr, true);
    AppWindow window(AppRect{0, 0, 320, 480});
    Recorder recorder;
    AppKeyboard::Shared().AddObserver(&recorder);
    {
        AppTextInput view(AppRect{0, 0, 320, 100}, true);
        window.AddSubview(&view);
        view.BecomeFirstResponder();
        AppKeyboard::Shared().TypeText("a");
        AppKeyboard::Shared().PressReturn();
        EXPECT_EQ(view.GetText(), "a\n");
    }
    EXPECT_EQ(AppKeyboard::Shared().GetFirstResponder(), nullptr);
    EXPECT_EQ(recorder.hidden, 1);
    EXPECT_TRUE(window.GetSubviews().empty());
    AppKeyboard::Shared().RemoveObserver(&recorder);
}

TEST(AppToolbar, PressDoneRunsTheFirstDoneButton)
{
    AppToolbar bar(AppRect{0, 0, 320, 64});
    AppView custom;
    int presses = 0;
    // The custom view item comes first, so PressDone has to pass over it to reach the done
    // button's callback.
    bar.SetItems({AppBarItem{AppBarItem::kCustomView, &custom, nullptr},
                  AppBarItem{AppBarItem::kDoneButton, nullptr, [&] { ++presses; }}});
    EXPECT_TRUE(bar.PressDone());
    EXPECT_EQ(presses, 1);
    bar.SetItems({});
    EXPECT_FALSE(bar.PressDone());
}
