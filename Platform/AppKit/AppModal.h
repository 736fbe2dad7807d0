#pragma once
#include <cstdint>
#include <deque>
#include <functional>
#include <string>
#include <vector>

// A view the platform shows over the game until it is answered: an alert with buttons, a prompt with text
// fields, or a screen (leaderboard, composer, web page) with its closing buttons.
struct AppModalView
{
    std::string title;
    std::string message;
    // The first button is the cancel button: a view that closes unanswered closes with it.
    std::vector<std::string> buttons;
    // A prompt's text fields, by their placeholder texts (none for an alert or a screen).
    std::vector<std::string> fields;
    // The last field hides what is typed into it (a password).
    bool isLastFieldSecure = false;
    // What a window shows of a screen over the game while it is up: RGBA, top row first (none when empty).
    std::vector<uint8_t> picture;
    int pictureWidth = 0;
    int pictureHeight = 0;
};

struct AppModalAnswer
{
    int button = 0;                  // index into the view's buttons
    std::vector<std::string> fields; // one text per field of the view
};

// Shows modal views one at a time (a view presented while another is up waits for it) and closes each with
// the first answer it gets: a test's call, a line of the event script ("alert <button title>",
// "prompt <text>"), a key or click in the window, or, in a run nobody watches, its cancel button at the
// next pass of the main loop. The view is printed on the console when it comes up. Main thread.
class AppModal
{
public:
    typedef std::function<void(const AppModalAnswer& answer)> Completion;

    static AppModal& Shared();

    // Shows the view; done runs on the main thread when it closes. A view without buttons gets "OK".
    void Present(AppModalView view, Completion done);
    bool IsPresenting() const { return !m_Views.empty(); }
    // The view that is up, or null.
    const AppModalView* GetCurrentView() const;
    // Counts the views that came up: a new view is up when it changes.
    int GetShownCount() const { return m_ShownCount; }
    // Called when a view comes up or closes, so that a window draws what is up now even while the player it
    // paused draws nothing.
    void SetViewChangeListener(std::function<void()> listener) { m_ViewChanged = std::move(listener); }

    // Answers of the view that is up; false (nothing happens) when no view is up or the answer does not fit it.
    bool PressButton(int index);
    bool PressButtonTitled(const std::string& title);
    // A prompt: the texts of its fields (missing ones empty), then its last button.
    bool SubmitFields(const std::vector<std::string>& texts);

    // Answers from the event script, kept in order until a view is up to take them: the title of the button to
    // press, or (isPrompt) the fields' texts joined by "|||".
    void QueueScriptedAnswer(bool isPrompt, const std::string& text);
    // One pass of the main loop: a view that is up takes the next scripted answer; without one, in a run
    // nobody watches (unattended) where the script has no answers to come, it closes with its cancel button.
    void Tick(bool isUnattended, bool scriptHasAnswersAhead);

    // The desktop window's keyboard and mouse while a view is up: typed text goes into the current field, Tab
    // moves to the next, Backspace deletes, Return presses the last button, Escape or a click the first, and
    // the digits 1 to 9 press that button of an alert.
    void TypeText(const std::string& text);
    void PressKey(int key);
    void Click();
    enum Key
    {
        kKeyReturn = 1,
        kKeyEscape,
        kKeyTab,
        kKeyBackspace,
        kKeyDigit1, // kKeyDigit1 + n - 1 for the digit n
    };

    // Closes every view with its cancel button and drops the scripted answers (tests, shutdown).
    void Reset();

private:
    struct Pending
    {
        AppModalView view;
        Completion done;
    };
    struct ScriptedAnswer
    {
        bool isPrompt = false;
        std::string text;
    };

    void Show(const AppModalView& view);
    void Close(AppModalAnswer answer);
    bool Apply(const ScriptedAnswer& answer);

    std::deque<Pending> m_Views; // the front one is up
    std::deque<ScriptedAnswer> m_ScriptedAnswers;
    std::vector<std::string> m_Typed; // what the window's keyboard typed into the fields of the view that is up
    size_t m_Field = 0;
    int m_ShownCount = 0;
    std::function<void()> m_ViewChanged;
};
