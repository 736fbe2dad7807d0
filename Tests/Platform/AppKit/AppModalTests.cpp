/*
 * Checks the shared modal presenter: queued views show one at a time, and Tick either holds the
 * current view or closes it with button 0. Scripted answers, keys and clicks also answer the
 * current view, and the application passes its script's answers through. Views are titled "View
 * 0", "View 1" and so on, and each answer is recorded as text, so one vector comparison checks
 * order, button index and fields.
 */
#include <gtest/gtest.h>

#include "Platform/AppKit/AppModal.h"
#include "Platform/AppKit/Application.h"
#include "Tests/Support/LogCapture.h"

namespace
{
// Presents views and records their answers as "button:field,field".
class AppModalTest : public testing::Test
{
protected:
    // The presenter is shared, so views and scripted answers left by one test would otherwise
    // reach the next.
    void TearDown() override { AppModal::Shared().Reset(); }

    void Present(std::vector<std::string> buttons, std::vector<std::string> fields = {})
    {
        AppModalView view;
        view.title = "View " + std::to_string(m_Presented++);
        view.buttons = std::move(buttons);
        view.fields = std::move(fields);
        AppModal::Shared().Present(view,
                                   [this](const AppModalAnswer& answer)
                                   {
                                       std::string text = std::to_string(answer.button) + ":";
                                       for (size_t i = 0; i < answer.fields.size(); ++i)
                                           text += (i ? "," : "") + answer.fields[i];
                                       m_Answers.push_back(text);
                                   });
    }

    std::vector<std::string> m_Answers;
    int m_Presented = 0;
};

TEST_F(AppModalTest, ViewsComeUpOneAtATimeAndCloseUnattendedWithTheirCancelButton)
{
    AppModal& modal = AppModal::Shared();
    Present({"Cancel", "OK"});
    Present({});
    EXPECT_EQ(modal.GetCurrentView()->title, "View 0");
    // Of the three argument pairs tried, only (true, false) closes the current view; it closes
    // with button 0, hence the two "0:" answers.
    modal.Tick(false, false);
    EXPECT_TRUE(modal.IsPresenting()) << "somebody watches: the view waits";
    modal.Tick(true, true);
    EXPECT_TRUE(modal.IsPresenting()) << "the script has an answer to come";
    modal.Tick(true, false);
    ASSERT_TRUE(modal.IsPresenting());
    EXPECT_EQ(modal.GetCurrentView()->title, "View 1");
    // A view presented with no buttons is shown with a single "OK".
    EXPECT_EQ(modal.GetCurrentView()->buttons, std::vector<std::string>({"OK"}));
    modal.Tick(true, false);
    EXPECT_FALSE(modal.IsPresenting());
    EXPECT_EQ(m_Answers, std::vector<std::string>({"0:", "0:"}));
}

TEST_F(AppModalTest, ScriptedAnswersWaitForTheNextViewAndAWrongOneIsReported)
{
    AppModal& modal = AppModal::Shared();
    modal.QueueScriptedAnswer(false, "OK");
    modal.QueueScriptedAnswer(true, "name|||secret");
    modal.QueueScriptedAnswer(false, "Nope");
    // No view is up yet, and the first answer stays queued for View 0 rather than being dropped.
    modal.Tick(true, true);
    Present({"Cancel", "OK"});
    Present({"Cancel", "OK"}, {"user", "password"});
    Present({"Cancel", "Go"});
    modal.Tick(true, true);
    modal.Tick(true, true);
    LogCapture capture;
    // The third answer names no button of View 2, so it is logged and the view stays up; the
    // capture starts just before this tick to see only that message.
    modal.Tick(true, true);
    EXPECT_TRUE(capture.Contains("event script: the view \"View 2\" has no button \"Nope\""));
    EXPECT_TRUE(modal.IsPresenting());
    EXPECT_EQ(m_Answers, std::vector<std::string>({"1:", "1:name,secret"}));
}

TEST_F(AppModalTest, TheWindowsKeysAndClicksAnswer)
{
    AppModal& modal = AppModal::Shared();
    Present({"Cancel", "OK"}, {"user", "password"});
    modal.TypeText("An");
    modal.TypeText("n\xC3\xA9");
    modal.PressKey(AppModal::kKeyBackspace); // the whole two-byte character
    modal.PressKey(AppModal::kKeyDigit1);    // a prompt takes digits as text, not as buttons
    modal.PressKey(AppModal::kKeyTab);
    modal.TypeText("pw");
    // Return answers with button 1 and both fields, giving "1:Ann,pw".
    modal.PressKey(AppModal::kKeyReturn);
    Present({"A", "B", "C"});
    // The key one past Digit1 picks the second button, index 1.
    modal.PressKey(AppModal::kKeyDigit1 + 1);
    Present({"A", "B"});
    // A click and, below, Escape each answer with button 0.
    modal.Click();
    Present({"A", "B"});
    modal.PressKey(AppModal::kKeyEscape);
    EXPECT_FALSE(modal.IsPresenting());
    EXPECT_EQ(m_Answers, std::vector<std::string>({"1:Ann,pw", "1:", "0:", "0:"}));
}

TEST_F(AppModalTest, TheApplicationPassesScriptAnswersToTheViews)
{
    Application& application = Application::Shared();
    application.Start(nullptr, true);
    EventScript script;
    std::string error;
    ASSERT_TRUE(script.Parse("0 alert Yes, rate it!\n0 prompt a|||b\n", "script", error)) << error;
    application.SetEventScript(std::move(script));
    Present({"Remind me later", "Yes, rate it!"});
    Present({"Cancel", "OK"}, {"one", "two"});
    // One pass per view: the alert answer names its button by text, index 1, and the prompt's
    // "a|||b" fills its two fields.
    application.RunOnce(0.0);
    application.RunOnce(0.0);
    EXPECT_EQ(m_Answers, std::vector<std::string>({"1:", "1:a,b"}));
    // Without answers to come, a headless run closes the next view at the next pass.
    Present({"Cancel", "OK"});
    application.RunOnce(0.0);
    EXPECT_EQ(m_Answers.back(), "0:");
    // The script is cleared so the shared application does not carry it into later tests.
    application.SetEventScript(EventScript());
}
} // namespace
