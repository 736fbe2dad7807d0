#pragma once
#include <memory>
#include <string>

#include "Platform/AppKit/AppView.h"
#include "Platform/Services/MoviePlayer.h"

class DelayedWork;
class MoviePlayerContext;

// Covers the window while a movie plays and stops it on a touch that ends at least 0.5 s after the movie
// started. Owned by its context.
class CancelMovieView : public AppView
{
public:
    // movieStartTime: seconds on the engine's start-up clock.
    CancelMovieView(const AppRect& frame, MoviePlayerContext& context, float movieStartTime)
        : AppView(frame), m_Context(context), m_MovieStartTime(movieStartTime)
    {
    }
    // May delete this view (stopping the movie finishes its context).
    void TouchesEnded();

private:
    MoviePlayerContext& m_Context;
    float m_MovieStartTime;
};

// Plays a movie full screen through the platform's movie player, with the player suspended for the duration:
// created with the movie's URL, a background colour, a control mode, a scaling mode and whether a touch cancels
// it; restores the engine when the movie ends, is stopped, fails to load, or the context is dropped. A movie
// never starts less than 0.75 s after the previous one finished. Nothing in the game plays a movie; this serves
// a caller that does. Main thread.
class MoviePlayerContext : public MoviePlayer::Observer
{
public:
    struct Settings
    {
        float backgroundColor[4] = {0.0F, 0.0F, 0.0F, 1.0F};
        int movieControlMode = 0;
        int scalingMode = 0;
        bool cancelOnTouch = false;
    };

    static std::unique_ptr<MoviePlayerContext> InitAndPlay(const std::string& url, const Settings& settings);
    // A context that still has a player finishes first.
    ~MoviePlayerContext() override;

    // Stops the movie; the context finishes as at a normal end.
    void Stop();
    virtual void Finish();
    static bool IsPlaying();
    // The wait before the platform player starts when the previous movie finished at lastFinish (seconds on
    // the same clock as now).
    static double StartDelay(double now, double lastFinish);

    MoviePlayer* GetMoviePlayer() { return m_MoviePlayer; }
    CancelMovieView* GetCancelView() { return m_CancelView.get(); }
    double GetScheduledStartDelay() const { return m_ScheduledStartDelay; }

protected:
    explicit MoviePlayerContext(const Settings& settings) : m_Settings(settings) {}
    virtual void Start(const std::string& url);
    virtual void ActuallyStartTheMovie(const std::string& url);
    void MovieNotification(MoviePlayer& player, MoviePlayer::Notification notification,
                           const std::string& error) override;
    void ApplySettings(MoviePlayer& player);
    void AddCancelView();
    // What every finish does last: the engine runs again and the finish time is kept.
    static void MarkFinished();

    // The player in use (null when none); this class owns it, the newer one's view controller owns its own.
    MoviePlayer* m_MoviePlayer = nullptr;
    std::unique_ptr<MoviePlayer> m_OwnedPlayer;
    Settings m_Settings;
    std::unique_ptr<CancelMovieView> m_CancelView;

private:
    void PreloadDidFinish(const std::string& error);

    std::shared_ptr<DelayedWork> m_DelayedStart;
    double m_ScheduledStartDelay = 0.0;
};

// The platform's full-screen movie view controller: turns to every orientation, and keeps the user from
// pinch-zooming the movie. Owns its movie player.
class MoviePlayerViewController
{
public:
    explicit MoviePlayerViewController(const std::string& url) : m_MoviePlayer(url) {}
    bool ShouldAutorotateToInterfaceOrientation(int) const { return true; }
    // Disables every enabled pinch recognizer of the touched view.
    void TouchesBegan();
    MoviePlayer& GetMoviePlayer() { return m_MoviePlayer; }
    AppView& GetView() { return m_MoviePlayer.GetView(); }

private:
    MoviePlayer m_MoviePlayer;
};

// The context of newer systems: the movie plays in a player view controller laid in the main window, starting at
// once; the keyboard's view leaves the window for the duration.
class MoviePlayerContext_OS_3_2 : public MoviePlayerContext
{
public:
    static std::unique_ptr<MoviePlayerContext_OS_3_2> InitAndPlay(const std::string& url, const Settings& settings);
    ~MoviePlayerContext_OS_3_2() override;

    void Finish() override;
    MoviePlayerViewController* GetMovieController() { return m_MovieController.get(); }

protected:
    explicit MoviePlayerContext_OS_3_2(const Settings& settings) : MoviePlayerContext(settings) {}
    void Start(const std::string& url) override;
    void ActuallyStartTheMovie(const std::string& url) override;
    void MovieNotification(MoviePlayer& player, MoviePlayer::Notification notification,
                           const std::string& error) override;

private:
    std::unique_ptr<MoviePlayerViewController> m_MovieController;
};
