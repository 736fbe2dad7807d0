#pragma once
#include <memory>
#include <string>
#include <vector>

#include "Platform/AppKit/AppView.h"

class DelayedWork;

// The platform's movie player, as a stand-in: it decodes nothing, but behaves as a player of a movie of known
// length would. Creating it preloads the movie; the observer hears "preload finished" at the run loop's next
// pass (with an error when a local movie file is missing). Playing lasts the movie's length (SetMovieLength,
// 0 by default), then "playback finished" is sent. Its view carries the pinch recognizer of a real player.
// Main thread.
class MoviePlayer
{
public:
    enum Notification
    {
        kPreloadDidFinish,
        kPlaybackDidFinish,
        kDidExitFullscreen,
    };
    class Observer
    {
    public:
        virtual ~Observer() = default;
        // error: the localized description of a failure, empty when there is none.
        virtual void MovieNotification(MoviePlayer& player, Notification notification, const std::string& error) = 0;
    };
    struct GestureRecognizer
    {
        bool isPinch = false;
        bool isEnabled = true;
    };

    explicit MoviePlayer(const std::string& url);
    ~MoviePlayer();
    MoviePlayer(const MoviePlayer&) = delete;
    MoviePlayer& operator=(const MoviePlayer&) = delete;

    // Observers are told in the order they were added; removing one stops its notifications at once.
    void AddObserver(Observer* observer);
    void RemoveObserver(Observer* observer);

    void SetBackgroundColor(const float rgba[4]);
    const float* GetBackgroundColor() const { return m_BackgroundColor; }
    void SetControlStyle(int style) { m_ControlStyle = style; }
    int GetControlStyle() const { return m_ControlStyle; }
    void SetScalingMode(int mode) { m_ScalingMode = mode; }
    int GetScalingMode() const { return m_ScalingMode; }

    void Play();
    void Pause();
    void Stop();
    bool IsPlaying() const { return m_IsPlaying; }
    const std::string& GetURL() const { return m_URL; }

    AppView& GetView() { return m_View; }
    std::vector<GestureRecognizer>& GetGestureRecognizers() { return m_Recognizers; }

    // The length the stand-in plays a movie of this URL for.
    static void SetMovieLength(const std::string& url, double seconds);

private:
    void Notify(Notification notification, const std::string& error);

    std::string m_URL;
    std::vector<Observer*> m_Observers;
    float m_BackgroundColor[4] = {0.0F, 0.0F, 0.0F, 1.0F};
    int m_ControlStyle = 0;
    int m_ScalingMode = 0;
    bool m_IsPlaying = false;
    AppView m_View;
    std::vector<GestureRecognizer> m_Recognizers;
    std::shared_ptr<DelayedWork> m_Preload;
    std::shared_ptr<DelayedWork> m_Playback;
    std::shared_ptr<int> m_Alive = std::make_shared<int>(0);
};
