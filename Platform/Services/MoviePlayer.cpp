/*
 * Simulates a movie player with callbacks posted through DelayedWork. Construction posts a preload
 * notice, which carries an error only when the URL names an absolute local path that stat cannot
 * find. Play posts a playback-finished notice after the length stored for the URL by
 * SetMovieLength, and Stop or Pause cancels it. Notifications go to a copy of the observer list,
 * guarded against removal and deletion during delivery.
 */
#include "Platform/Services/MoviePlayer.h"

#include <sys/stat.h>

#include <algorithm>
#include <map>

#include "Platform/Services/DelayedWork.h"

namespace
{
// The function-local static makes the shared length table exist at first use; a URL with no entry
// plays for 0 seconds.
std::map<std::string, double>& MovieLengths()
{
    static std::map<std::string, double> lengths;
    return lengths;
}

bool IsMissingLocalFile(const std::string& url)
{
    const std::string scheme = "file://";
    std::string path = url.compare(0, scheme.size(), scheme) == 0 ? url.substr(scheme.size()) : url;
    if (path.empty() || path[0] != '/')
        return false;
    struct stat status;
    return stat(path.c_str(), &status) != 0;
}
} // namespace

MoviePlayer::MoviePlayer(const std::string& url) : m_URL(url), m_Recognizers(1)
{
    m_Recognizers[0].isPinch = true;
    std::string error = IsMissingLocalFile(url) ? "The movie file could not be found." : std::string();
    m_Preload = DelayedWork::Post(0.0, [this, error] { Notify(kPreloadDidFinish, error); });
}

MoviePlayer::~MoviePlayer()
{
    // Both pending callbacks capture this, so they are cancelled before the player goes away.
    m_Preload->Cancel();
    if (m_Playback)
        m_Playback->Cancel();
}

void MoviePlayer::AddObserver(Observer* observer)
{
    m_Observers.push_back(observer);
}

void MoviePlayer::RemoveObserver(Observer* observer)
{
    m_Observers.erase(std::remove(m_Observers.begin(), m_Observers.end(), observer), m_Observers.end());
}

void MoviePlayer::SetBackgroundColor(const float rgba[4])
{
    std::copy(rgba, rgba + 4, m_BackgroundColor);
}

void MoviePlayer::Play()
{
    if (m_IsPlaying)
        return;
    m_IsPlaying = true;
    // While already playing the call does nothing. Otherwise it posts a new callback and replaces
    // m_Playback, so playing again after a finish or a stop restarts the full length.
    auto length = MovieLengths().find(m_URL);
    double seconds = length == MovieLengths().end() ? 0.0 : length->second;
    m_Playback = DelayedWork::Post(seconds,
                                   [this]
                                   {
                                       m_IsPlaying = false;
                                       Notify(kPlaybackDidFinish, std::string());
                                   });
}

void MoviePlayer::Pause()
{
    Stop();
}

void MoviePlayer::Stop()
{
    m_IsPlaying = false;
    if (m_Playback)
        m_Playback->Cancel();
}

void MoviePlayer::Notify(Notification notification, const std::string& error)
{
    // An observer may remove itself or others, or delete the player, while it is told.
    std::weak_ptr<int> alive = m_Alive;
    // Iterates a copy and checks each observer is still registered, so one removed by an earlier
    // observer is skipped. m_Alive is destroyed with the player, so its weak copy expires and ends
    // the loop.
    std::vector<Observer*> observers = m_Observers;
    for (Observer* observer : observers)
    {
        if (alive.expired())
            return;
        if (std::find(m_Observers.begin(), m_Observers.end(), observer) != m_Observers.end())
            observer->MovieNotification(*this, notification, error);
    }
}

void MoviePlayer::SetMovieLength(const std::string& url, double seconds)
{
    MovieLengths()[url] = seconds;
}
