// Plays full-screen movies while the player is suspended: each context pauses the player when it
// starts. Every ending path goes through Finish and then MarkFinished, which resumes the player,
// records the finish time and clears the shared playing flag. The basic context delays a start
// that comes sooner than kMinimumGap after the previous finish, and it plays only once preloading
// is done. The OS_3_2 variant starts at once inside a view controller and takes the keyboard view
// out of the window for the movie's duration. An optional cancel view over the window stops the
// movie on touch after a short guard time.
#define OXBEL_LOG_FILE "PlatformDependent/Player/MoviePlayerContext"
#include "PlatformDependent/Player/MoviePlayerContext.h"

#include "Platform/AppKit/AppWindow.h"
#include "Platform/Services/DelayedWork.h"
#include "PlatformDependent/Player/DeviceServices.h"
#include "PlatformDependent/Player/Keyboard.h"
#include "Runtime/Input/TimeSource.h"
#include "Runtime/Misc/Player.h"
#include "Runtime/Utilities/LogAssert.h"

namespace
{
// Seconds that must pass between one movie's finish and the next movie's start.
const double kMinimumGap = 0.75;
const double kExtraDelay = 0.1;
const float kCancelGuardSeconds = 0.5F;

// Shared by both context types; only MarkFinished clears it.
bool gIsPlaying = false;
double gLastFinishTime = 0.0;

AppRect MainWindowFrame()
{
    AppWindow* window = GetMainWindow();
    return window ? window->GetFrame() : AppRect();
}
} // namespace

void CancelMovieView::TouchesEnded()
{
    // Example: a movie started at 10.0 ignores a touch ending at 10.3 and accepts one at 10.6.
    if (static_cast<float>(GetTimeSinceStartup()) - m_MovieStartTime < kCancelGuardSeconds)
        return;
    PrintConsole("-> moviePlayBackCancelled()\n");
    // Taken out of the window before Stop, because Stop reaches Finish, which destroys this view.
    RemoveFromSuperview();
    // Finishing drops this view: nothing of it is touched after the call.
    m_Context.Stop();
}

std::unique_ptr<MoviePlayerContext> MoviePlayerContext::InitAndPlay(const std::string& url, const Settings& settings)
{
    std::unique_ptr<MoviePlayerContext> context(new MoviePlayerContext(settings));
    context->Start(url);
    return context;
}

MoviePlayerContext::~MoviePlayerContext()
{
    // The posted work captures this, so it must not run after the context is gone.
    if (m_DelayedStart)
        m_DelayedStart->Cancel();
    if (m_MoviePlayer)
        MoviePlayerContext::Finish();
}

bool MoviePlayerContext::IsPlaying()
{
    return gIsPlaying;
}

double MoviePlayerContext::StartDelay(double now, double lastFinish)
{
    double sinceFinish = now - lastFinish;
    // Example: a start 0.3 s after a finish waits (0.75 − 0.3) + 0.1 = 0.55 s; a start 0.75 s or
    // more after a finish waits 0.
    return sinceFinish < kMinimumGap ? (kMinimumGap - sinceFinish) + kExtraDelay : 0.0;
}

void MoviePlayerContext::Start(const std::string& url)
{
    gIsPlaying = true;
    SetPlayerPause(kPlayerSuspended);
    m_ScheduledStartDelay = StartDelay(static_cast<float>(GetTimeSinceStartup()), gLastFinishTime);
    if (m_ScheduledStartDelay > 0.0)
        m_DelayedStart = DelayedWork::Post(m_ScheduledStartDelay, [this, url] { ActuallyStartTheMovie(url); });
    else
        ActuallyStartTheMovie(url);
}

void MoviePlayerContext::ApplySettings(MoviePlayer& player)
{
    player.SetBackgroundColor(m_Settings.backgroundColor);
    player.SetControlStyle(m_Settings.movieControlMode);
    player.SetScalingMode(m_Settings.scalingMode);
}

void MoviePlayerContext::ActuallyStartTheMovie(const std::string& url)
{
    m_OwnedPlayer = std::make_unique<MoviePlayer>(url);
    m_MoviePlayer = m_OwnedPlayer.get();
    ApplySettings(*m_MoviePlayer);
    // Playback then continues in PreloadDidFinish when the preload notification arrives.
    m_MoviePlayer->AddObserver(this);
}

void MoviePlayerContext::AddCancelView()
{
    if (!m_Settings.cancelOnTouch)
        return;
    m_CancelView =
        std::make_unique<CancelMovieView>(MainWindowFrame(), *this, static_cast<float>(GetTimeSinceStartup()));
    if (AppWindow* window = GetMainWindow())
        window->AddSubview(m_CancelView.get());
}

void MoviePlayerContext::MovieNotification(MoviePlayer&, MoviePlayer::Notification notification,
                                           const std::string& error)
{
    if (notification == MoviePlayer::kPreloadDidFinish)
        return PreloadDidFinish(error);
    if (notification == MoviePlayer::kPlaybackDidFinish)
    {
        PrintConsole("-> moviePlayBackDidFinish()\n");
        Finish();
    }
}

void MoviePlayerContext::PreloadDidFinish(const std::string& error)
{
    PrintConsole("-> moviePreloadDidFinish()\n");
    // A failed load never plays; Finish still resumes the player and records the finish time.
    if (!error.empty())
    {
        ErrorString(error);
        return Finish();
    }
    // The cancel view is added only after playing starts, so its guard counts from playback.
    m_MoviePlayer->Play();
    AddCancelView();
}

void MoviePlayerContext::Stop()
{
    if (m_MoviePlayer)
        m_MoviePlayer->Stop();
    Finish();
}

void MoviePlayerContext::Finish()
{
    if (m_MoviePlayer)
    {
        // Unregistering before stopping keeps later notifications from this player away from a
        // context that is tearing it down.
        m_MoviePlayer->RemoveObserver(this);
        m_MoviePlayer->Stop();
    }
    // A null player marks the context as finished; the destructor tests this.
    m_MoviePlayer = nullptr;
    m_OwnedPlayer.reset();
    // The cover view goes with the movie it stops.
    m_CancelView.reset();
    if (AppWindow* window = GetMainWindow())
        window->MakeKeyAndVisible();
    MarkFinished();
}

void MoviePlayerContext::MarkFinished()
{
    SetPlayerPause(kPlayerRunning);
    gLastFinishTime = GetTimeSinceStartup();
    gIsPlaying = false;
}

void MoviePlayerViewController::TouchesBegan()
{
    // Turns off every enabled pinch recognizer on the movie player when a touch begins.
    for (MoviePlayer::GestureRecognizer& recognizer : m_MoviePlayer.GetGestureRecognizers())
        if (recognizer.isPinch && recognizer.isEnabled)
            recognizer.isEnabled = false;
}

std::unique_ptr<MoviePlayerContext_OS_3_2> MoviePlayerContext_OS_3_2::InitAndPlay(const std::string& url,
                                                                                  const Settings& settings)
{
    std::unique_ptr<MoviePlayerContext_OS_3_2> context(new MoviePlayerContext_OS_3_2(settings));
    context->Start(url);
    return context;
}

MoviePlayerContext_OS_3_2::~MoviePlayerContext_OS_3_2()
{
    if (m_MovieController)
        Finish();
}

void MoviePlayerContext_OS_3_2::Start(const std::string& url)
{
    // Reattached at the end of Finish.
    DetachKeyboardView();
    gIsPlaying = true;
    SetPlayerPause(kPlayerSuspended);
    // Unlike the base context, this variant has no start delay.
    ActuallyStartTheMovie(url);
}

void MoviePlayerContext_OS_3_2::ActuallyStartTheMovie(const std::string& url)
{
    m_MovieController = std::make_unique<MoviePlayerViewController>(url);
    m_MoviePlayer = &m_MovieController->GetMoviePlayer();
    m_MoviePlayer->SetBackgroundColor(m_Settings.backgroundColor);
    // ApplySettings below sets the control style again from the settings, so the settings' mode is
    // the one that stays.
    m_MoviePlayer->SetControlStyle(1);
    ApplySettings(*m_MoviePlayer);
    m_MoviePlayer->AddObserver(this);
    if (AppWindow* window = GetMainWindow())
        window->AddSubview(&m_MovieController->GetView());
    // Added when the movie starts, so the touch guard counts from here rather than from the end of
    // preloading.
    AddCancelView();
}

void MoviePlayerContext_OS_3_2::MovieNotification(MoviePlayer& player, MoviePlayer::Notification notification,
                                                  const std::string& error)
{
    // The view controller plays by itself once loaded; a load error ends the movie.
    if (notification == MoviePlayer::kPreloadDidFinish)
    {
        if (!error.empty())
        {
            ErrorString(error);
            Finish();
        }
        else
            player.Play();
        return;
    }
    // Any other notification, including playback finishing, ends the movie.
    Finish();
}

void MoviePlayerContext_OS_3_2::Finish()
{
    m_CancelView.reset();
    if (m_MoviePlayer)
    {
        m_MoviePlayer->Pause();
        m_MoviePlayer->Stop();
        m_MoviePlayer->RemoveObserver(this);
    }
    m_MoviePlayer = nullptr;
    // The controller's view leaves the window before the controller is released.
    if (m_MovieController)
        m_MovieController->GetView().RemoveFromSuperview();
    m_MovieController.reset();
    MarkFinished();
    // Runs after the player resumes, which brings the keyboard view back for the running game.
    AttachKeyboardView();
}
