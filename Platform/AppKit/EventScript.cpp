/*
 * Turns event-script text into ScriptEvents ordered by time and hands them out as the script clock
 * passes them. Parse is all or nothing: any malformed line leaves the script empty. It also counts
 * the alert and prompt answers. TakeDue moves a cursor forward and lowers that count as answers
 * leave.
 */
#include "Platform/AppKit/EventScript.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <sstream>

#include "Platform/AppKit/LocalFiles.h"

// The pointer comes first, then the phase. "drop" takes no position; the other phases need two
// finite coordinates.
static bool ParseTouch(std::istringstream& in, ScriptEvent& event)
{
    std::string phase;
    if (!(in >> event.pointer >> phase))
        return false;
    if (phase == "drop")
    {
        event.kind = ScriptEvent::kTouchDrop;
        return true;
    }
    static const struct
    {
        const char* name;
        ScriptEvent::Kind kind;
    } kPhases[] = {{"began", ScriptEvent::kTouchBegan},
                   {"moved", ScriptEvent::kTouchMoved},
                   {"ended", ScriptEvent::kTouchEnded},
                   {"cancelled", ScriptEvent::kTouchCancelled}};
    for (const auto& entry : kPhases)
        if (phase == entry.name)
        {
            event.kind = entry.kind;
            return static_cast<bool>(in >> event.x >> event.y) && std::isfinite(event.x) && std::isfinite(event.y);
        }
    return false;
}

static bool IsAnswer(const ScriptEvent& event)
{
    return event.kind == ScriptEvent::kAnswerAlert || event.kind == ScriptEvent::kAnswerPrompt;
}

static bool TakesRestOfLine(ScriptEvent::Kind kind)
{
    return kind == ScriptEvent::kTypeText || kind == ScriptEvent::kAnswerAlert || kind == ScriptEvent::kAnswerPrompt;
}

// Parses what follows the time on one line; false for anything malformed.
static bool ParseEvent(std::istringstream& in, ScriptEvent& event)
{
    std::string name;
    if (!(in >> name))
        return false;
    if (name == "touch")
        return ParseTouch(in, event);
    if (name == "accel")
    {
        event.kind = ScriptEvent::kAccelerate;
        return static_cast<bool>(in >> event.acceleration[0] >> event.acceleration[1] >> event.acceleration[2]);
    }
    if (name == "orientation")
    {
        event.kind = ScriptEvent::kOrientation;
        // Only device orientations 0 to 6 are accepted.
        return static_cast<bool>(in >> event.orientation) && event.orientation >= 0 && event.orientation <= 6;
    }
    if (name == "type" || name == "alert" || name == "prompt")
    {
        event.kind = name == "type" ? ScriptEvent::kTypeText
                                    : (name == "alert" ? ScriptEvent::kAnswerAlert : ScriptEvent::kAnswerPrompt);
        // Exactly one character is skipped, so extra leading spaces stay in the text: "1.2 type
        // hi" gives " hi". With nothing after the word the text stays empty. A '#' here is part of
        // the text.
        in.get(); // the one space after the word
        std::getline(in, event.text);
        return true;
    }
    if (name == "screenshot")
    {
        event.kind = ScriptEvent::kScreenshot;
        // A screenshot name is one word; a second word fails the trailing check in Parse.
        return static_cast<bool>(in >> event.text);
    }
    if (name == "focus")
    {
        std::string state;
        in >> state;
        // The kind is set before the state is checked; any state other than "lost" or "gained"
        // makes the line fail.
        event.kind = state == "lost" ? ScriptEvent::kFocusLost : ScriptEvent::kFocusGained;
        return state == "lost" || state == "gained";
    }
    if (name == "return")
        event.kind = ScriptEvent::kPressReturn;
    else if (name == "quit")
        event.kind = ScriptEvent::kQuit;
    else
        return false;
    return true;
}

// A line as an error quotes it: its first bytes only (a line may be megabytes long), each byte outside printable
// ASCII (and the backslash) written as \xNN, and "..." where it was cut.
static std::string QuoteLine(const std::string& line)
{
    const size_t kQuotedBytes = 80;
    std::string quoted;
    for (size_t i = 0; i < line.size() && i < kQuotedBytes; ++i)
    {
        unsigned char byte = static_cast<unsigned char>(line[i]);
        if (byte >= 0x20 && byte < 0x7F && byte != '\\')
            quoted += static_cast<char>(byte);
        else
        {
            char escaped[5];
            // Five bytes fit "\xNN" and the terminator.
            snprintf(escaped, sizeof(escaped), "\\x%02X", byte);
            quoted += escaped;
        }
    }
    return line.size() > kQuotedBytes ? quoted + "..." : quoted;
}

bool EventScript::Parse(const std::string& text, const std::string& sourceName, std::string& error)
{
    m_Events.clear();
    m_Next = 0;
    m_AnswersAhead = 0;
    std::vector<ScriptEvent> events;
    std::istringstream lines(text);
    std::string line;
    for (int number = 1; std::getline(lines, line); ++number)
    {
        // Blank lines and lines whose first non-blank character is '#' are skipped but still
        // counted, so error line numbers match the file.
        size_t first = line.find_first_not_of(" \t\r");
        if (first == std::string::npos || line[first] == '#')
            continue;
        // A trailing CR from CRLF text is dropped so it never ends up inside rest-of-line text.
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        std::istringstream in(line);
        ScriptEvent event;
        // The time must be finite and not negative.
        bool ok = static_cast<bool>(in >> event.time) && std::isfinite(event.time) && event.time >= 0.0 &&
                  ParseEvent(in, event);
        std::string rest;
        // Leftover words fail the line unless they start a comment. "1.3 return # done" is read;
        // "1.3 return now" is not.
        if (ok && !TakesRestOfLine(event.kind) && (in >> rest) && rest[0] != '#')
            ok = false;
        if (!ok)
        {
            error = sourceName + ":" + std::to_string(number) + ": cannot read event '" + QuoteLine(line) + "'";
            return false;
        }
        events.push_back(event);
    }
    // The stable sort keeps lines with equal times in the order written, so a began and an ended
    // at 1.0 stay in that order.
    std::stable_sort(events.begin(), events.end(),
                     [](const ScriptEvent& a, const ScriptEvent& b) { return a.time < b.time; });
    // The events are stored only once the whole text is read; the clearing at the top keeps a
    // failed parse empty.
    m_Events = std::move(events);
    m_AnswersAhead = static_cast<size_t>(std::count_if(m_Events.begin(), m_Events.end(), IsAnswer));
    return true;
}

bool EventScript::Load(const std::string& path, std::string& error)
{
    std::string text;
    LocalFileRead result = ReadLocalFile(path, kMaxScriptBytes, text);
    if (result != LocalFileRead::Read)
    {
        error = path + ": cannot read the event script (" + DescribeLocalFileFault(result, kMaxScriptBytes) + ")";
        return false;
    }
    return Parse(text, path, error);
}

void EventScript::TakeDue(double time, std::vector<ScriptEvent>& due)
{
    while (m_Next < m_Events.size() && m_Events[m_Next].time <= time)
    {
        // The count drops as answers are taken, so HasAnswersAhead reports only those still to
        // come.
        if (IsAnswer(m_Events[m_Next]))
            --m_AnswersAhead;
        due.push_back(m_Events[m_Next++]);
    }
}
