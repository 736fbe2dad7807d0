/*
 * Holds the one process-wide PluginHost and the helpers the packages build on it. Answers are
 * posted to the ServiceWorker, and its task reads gHost.queueAnswers only when it runs. A host
 * installed later therefore still receives answers posted before it but not yet run. Modal views
 * go through setPause, which is always called with false when a view closes, whether or not it
 * paused.
 */
#include "Platform/Services/PluginHost.h"

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <utility>

#include "Platform/AppKit/AppModal.h"
#include "Platform/AppKit/Application.h"
#include "Platform/Services/ServiceWorker.h"
#include "Runtime/Misc/PluginMessageQueue.h"

namespace
{
void QueueInPlayer(const std::vector<PluginAnswer>& answers)
{
    // One message per answer, in order. They are handed over in a single PostAll so they form one
    // delivery.
    std::vector<PluginMessage> messages(answers.size());
    for (size_t i = 0; i < answers.size(); ++i)
    {
        messages[i].objectName = answers[i].receiver;
        messages[i].methodName = answers[i].method;
        messages[i].value = PluginValue::FromText(answers[i].text.c_str());
    }
    GetPluginMessageQueue().PostAll(std::move(messages));
}

double SystemAbsoluteTime()
{
    // Unix seconds minus the 1970-to-2001 offset. PluginUnixTime adds the offset back to whatever
    // clock the host holds.
    double unix = std::chrono::duration<double>(std::chrono::system_clock::now().time_since_epoch()).count();
    return unix - kAbsoluteTimeEpochOffset;
}

PluginHost MakeDefaultHost()
{
    PluginHost host;
    host.queueAnswers = &QueueInPlayer;
    host.setPause = [](bool) {};
    host.takeSnapshot = [](ViewSnapshot&) { return false; };
    host.openURL = [](const std::string& url) { return Application::Shared().OpenURL(url); };
    host.absoluteTime = &SystemAbsoluteTime;
    return host;
}

// ResetPluginHost rebuilds this same default host, replacing every call and the version text set
// since.
PluginHost gHost = MakeDefaultHost();
} // namespace

PluginHost& GetPluginHost()
{
    return gHost;
}

void ResetPluginHost()
{
    gHost = MakeDefaultHost();
}

double PluginUnixTime()
{
    return gHost.absoluteTime() + kAbsoluteTimeEpochOffset;
}

void PostAnswers(std::vector<PluginAnswer> answers)
{
    // The answers move into the task. Which queueAnswers receives them is decided when the worker
    // runs it, not at posting.
    ServiceWorker::Shared().Post([answers = std::move(answers)] { gHost.queueAnswers(answers); });
}

void PostAnswer(const char* receiver, const char* method, const std::string& text)
{
    PostAnswers({PluginAnswer{receiver, method, text}});
}

void AnswerFromWorker(std::function<std::vector<PluginAnswer>()> operation)
{
    // The operation runs on the worker thread, so it must not use main-thread calls such as
    // setPause or takeSnapshot.
    ServiceWorker::Shared().Post([operation = std::move(operation)] { gHost.queueAnswers(operation()); });
}

void PresentPackageView(AppModalView view, bool pausesPlayer, std::function<void(const AppModalAnswer&)> done)
{
    if (pausesPlayer)
        gHost.setPause(true);
    AppModal::Shared().Present(std::move(view),
                               [done = std::move(done)](const AppModalAnswer& answer)
                               {
                                   if (done)
                                       done(answer);
                                   // Runs after done, even for a view that did not pause, so
                                   // setPause(false) may come with no earlier setPause(true).
                                   gHost.setPause(false);
                               });
}

std::vector<std::string> SplitJoinedIds(const std::string& joined)
{
    std::vector<std::string> parts;
    size_t start = 0;
    // Example: "a,,b" finds commas at 1 and 2, giving "a", "" and then "b" after the loop. An
    // empty input gives one empty part.
    for (size_t comma; (comma = joined.find(',', start)) != std::string::npos; start = comma + 1)
        parts.push_back(joined.substr(start, comma - start));
    parts.push_back(joined.substr(start));
    return parts;
}

char* CopyResultText(const std::string& text)
{
    // The size plus one copies the terminating null. A failed malloc returns null.
    char* copy = static_cast<char*>(malloc(text.size() + 1));
    if (copy)
        memcpy(copy, text.c_str(), text.size() + 1);
    return copy;
}

std::string ArgumentText(const char* text)
{
    return text ? text : "";
}
