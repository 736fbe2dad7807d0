// Queues modal views and shows only the front one, printing it on the console and enabling text
// input while a prompt is up. Present appends a view. Close pops the front view, resets the
// typed-field state, shows the next view and only then runs the finished view's completion.
// Scripted answers (through Tick and Apply), window keys and clicks all end in PressButton,
// PressButtonTitled or SubmitFields.
#define OXBEL_LOG_FILE "Platform/AppKit/AppModal"
#include "Platform/AppKit/AppModal.h"

#include <utility>

#include "Platform/AppKit/Application.h"
#include "Runtime/Utilities/LogAssert.h"

static const char kFieldSeparator[] = "|||";

AppModal& AppModal::Shared()
{
    static AppModal modal;
    return modal;
}

void AppModal::Present(AppModalView view, Completion done)
{
    if (view.buttons.empty())
        view.buttons.push_back("OK");
    m_Views.push_back(Pending{std::move(view), std::move(done)});
    // Only a view that arrives at an empty queue comes up at once; the others come up as the views
    // ahead of them close.
    if (m_Views.size() == 1)
        Show(m_Views.front().view);
}

const AppModalView* AppModal::GetCurrentView() const
{
    return m_Views.empty() ? nullptr : &m_Views.front().view;
}

// The console is the view's face: a run without a window shows it there, and a window's user reads there which
// keys answer it.
void AppModal::Show(const AppModalView& view)
{
    ++m_ShownCount;
    std::string buttons;
    for (size_t i = 0; i < view.buttons.size(); ++i)
        buttons += (i ? ", " : "") + std::to_string(i + 1) + " \"" + view.buttons[i] + "\"";
    PrintConsole("[%s] %s\n", view.title.c_str(), view.message.c_str());
    for (const std::string& field : view.fields)
        PrintConsole("  field: %s\n", field.c_str());
    PrintConsole("  buttons: %s\n", buttons.c_str());
    if (!view.fields.empty())
        Application::Shared().SetTextInputEnabled(true);
    if (m_ViewChanged)
        m_ViewChanged();
}

void AppModal::Close(AppModalAnswer answer)
{
    // The pending entry is moved out before it is popped, so its view and completion survive until
    // the end of the method.
    Pending closing = std::move(m_Views.front());
    m_Views.pop_front();
    m_Typed.clear();
    m_Field = 0;
    // Pads or trims the texts to one per field of the view, so a completion can index them by
    // field.
    answer.fields.resize(closing.view.fields.size());
    PrintConsole("[%s] closed with \"%s\"\n", closing.view.title.c_str(),
                 closing.view.buttons[static_cast<size_t>(answer.button)].c_str());
    if (!closing.view.fields.empty())
        Application::Shared().SetTextInputEnabled(false);
    if (!m_Views.empty())
        Show(m_Views.front().view);
    else if (m_ViewChanged)
        m_ViewChanged();
    // Last: the completion may present the next view.
    if (closing.done)
        closing.done(answer);
}

bool AppModal::PressButton(int index)
{
    if (m_Views.empty() || index < 0 || index >= static_cast<int>(m_Views.front().view.buttons.size()))
        return false;
    AppModalAnswer answer;
    answer.button = index;
    answer.fields = m_Typed;
    Close(std::move(answer));
    return true;
}

bool AppModal::PressButtonTitled(const std::string& title)
{
    if (m_Views.empty())
        return false;
    const std::vector<std::string>& buttons = m_Views.front().view.buttons;
    for (size_t i = 0; i < buttons.size(); ++i)
        if (buttons[i] == title)
            return PressButton(static_cast<int>(i));
    return false;
}

bool AppModal::SubmitFields(const std::vector<std::string>& texts)
{
    if (m_Views.empty() || m_Views.front().view.fields.empty())
        return false;
    AppModalAnswer answer;
    // The last button is the accepting one: for the buttons Cancel and OK the answer is index 1.
    answer.button = static_cast<int>(m_Views.front().view.buttons.size()) - 1;
    answer.fields = texts;
    Close(std::move(answer));
    return true;
}

void AppModal::QueueScriptedAnswer(bool isPrompt, const std::string& text)
{
    m_ScriptedAnswers.push_back(ScriptedAnswer{isPrompt, text});
}

static std::vector<std::string> SplitFields(const std::string& text)
{
    std::vector<std::string> parts;
    size_t start = 0;
    // Each match ends one part, and the search resumes past the three separator characters:
    // "a|||b" gives "a" and "b", "a|||" gives "a" and an empty text, and an empty string gives one
    // empty text.
    for (size_t found; (found = text.find(kFieldSeparator, start)) != std::string::npos;
         start = found + sizeof(kFieldSeparator) - 1)
        parts.push_back(text.substr(start, found - start));
    parts.push_back(text.substr(start));
    return parts;
}

bool AppModal::Apply(const ScriptedAnswer& answer)
{
    if (answer.isPrompt ? SubmitFields(SplitFields(answer.text)) : PressButtonTitled(answer.text))
        return true;
    // A failed answer leaves the view up, and Tick calls this only while a view is up, so front()
    // is still valid.
    const AppModalView& view = m_Views.front().view;
    WarningString(answer.isPrompt ? Format("event script: the view \"%s\" has no text fields to enter \"%s\" into",
                                           view.title.c_str(), answer.text.c_str())
                                  : Format("event script: the view \"%s\" has no button \"%s\"", view.title.c_str(),
                                           answer.text.c_str()));
    return false;
}

void AppModal::Tick(bool isUnattended, bool scriptHasAnswersAhead)
{
    if (m_Views.empty())
        return;
    // The view that is up consumes the queued scripted answer even when the answer does not fit
    // it; in that case only a warning results.
    if (!m_ScriptedAnswers.empty())
    {
        ScriptedAnswer answer = std::move(m_ScriptedAnswers.front());
        m_ScriptedAnswers.pop_front();
        Apply(answer);
        return;
    }
    if (isUnattended && !scriptHasAnswersAhead)
        PressButton(0);
}

void AppModal::TypeText(const std::string& text)
{
    if (m_Views.empty() || m_Views.front().view.fields.empty())
        return;
    m_Typed.resize(m_Views.front().view.fields.size());
    m_Typed[m_Field] += text;
}

// Removes the last UTF-8 character: its continuation bytes and its lead byte.
static void RemoveLastCharacter(std::string& text)
{
    // Bytes of the form 10xxxxxx continue a UTF-8 character: for a two-byte character this loop
    // removes the second byte and the lead byte goes after it.
    while (!text.empty() && (static_cast<unsigned char>(text.back()) & 0xC0) == 0x80)
        text.pop_back();
    if (!text.empty())
        text.pop_back();
}

void AppModal::PressKey(int key)
{
    if (m_Views.empty())
        return;
    const AppModalView& view = m_Views.front().view;
    // Resized so that PressButton hands over one text per field even when nothing was typed.
    m_Typed.resize(view.fields.size());
    if (key == kKeyReturn)
        PressButton(static_cast<int>(view.buttons.size()) - 1);
    else if (key == kKeyEscape)
        PressButton(0);
    else if (key == kKeyTab && !view.fields.empty())
        m_Field = (m_Field + 1) % view.fields.size();
    else if (key == kKeyBackspace && !view.fields.empty())
        RemoveLastCharacter(m_Typed[m_Field]);
    else if (key >= kKeyDigit1 && view.fields.empty())
        PressButton(key - kKeyDigit1);
}

void AppModal::Click()
{
    PressButton(0);
}

void AppModal::Reset()
{
    m_ScriptedAnswers.clear();
    // Each cancel pops the front view; views presented by the completions are closed as well
    // before the loop ends.
    while (!m_Views.empty())
        PressButton(0);
}
