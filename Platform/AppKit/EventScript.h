#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// One timed event of a script.
struct ScriptEvent
{
    enum Kind
    {
        kTouchBegan,
        kTouchMoved,
        kTouchEnded,
        kTouchCancelled,
        kTouchDrop, // the platform loses the touch without an end
        kAccelerate,
        kOrientation,
        kTypeText,
        kPressReturn,
        kFocusLost,
        kFocusGained,
        kScreenshot,
        kAnswerAlert,  // text: the title of the button to press
        kAnswerPrompt, // text: what to enter into the fields, joined by "|||"
        kQuit,
    };
    double time = 0.0; // seconds after the script started
    Kind kind = kQuit;
    int64_t pointer = 0;
    float x = 0.0F;
    float y = 0.0F;
    double acceleration[3] = {0.0, 0.0, 0.0};
    int orientation = 0;
    std::string text;
};

// A script of timed platform events that drives a run without a display (and the tests): touches in portrait
// window points, accelerometer samples, device orientation changes, typing, focus changes, screenshots, answers to
// the platform's modal views (each answers the next view that is up) and quitting.
// One event per line, "<seconds> <event> <arguments>"; '#' starts a comment:
//   0.5 touch 1 began 100 200        (also moved, ended, cancelled; the number names the finger)
//   0.6 touch 1 drop                 (the finger vanishes without an end)
//   0.5 accel 0 -1 0
//   1.0 orientation 3
//   1.2 type hello world             (the rest of the line goes to the on-screen keyboard)
//   1.3 return
//   2.0 focus lost                   (or gained)
//   2.5 screenshot shots/title.png   (asks for a screenshot, as a script would, named inside the documents folder)
//   2.6 alert OK                     (presses the button titled by the rest of the line)
//   2.7 prompt name|||secret         (enters the texts into the prompt's fields and presses its last button)
//   3.0 quit
class EventScript
{
public:
    // Replaces the events with those of the text. On a malformed line the error names the source and the line,
    // and the script stays empty.
    bool Parse(const std::string& text, const std::string& sourceName, std::string& error);
    // Reads a regular file of at most kMaxScriptBytes (a pipe or device is refused, never waited on).
    bool Load(const std::string& path, std::string& error);
    // Far more than hours of scripted play.
    static constexpr size_t kMaxScriptBytes = 16u << 20;

    // Moves the events due at time (in script order, stable for equal times) into due.
    void TakeDue(double time, std::vector<ScriptEvent>& due);
    bool IsFinished() const { return m_Next >= m_Events.size(); }
    // Whether an alert or prompt answer is still to come.
    bool HasAnswersAhead() const { return m_AnswersAhead > 0; }
    size_t GetCount() const { return m_Events.size(); }

private:
    std::vector<ScriptEvent> m_Events;
    size_t m_Next = 0;
    size_t m_AnswersAhead = 0;
};
