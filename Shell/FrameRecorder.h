#pragma once
#include <chrono>
#include <string>

// Watches the frames the graphics device presents: counts them, times the first and the last against the
// process start, and saves every k-th one as a PNG file. Installed over the device's present hook once the
// device exists. Main thread; one per process (the hook is a plain function).
class FrameRecorder
{
public:
    using Clock = std::chrono::steady_clock;

    static FrameRecorder& Shared();

    // Presented frames go to folder/frame-NNNNN.png (N counting presents from 1), every k-th one. The folder is
    // created. False with the reason when it cannot be.
    bool SetPngFolder(const std::string& folder, int every, std::string& error);
    void SetStartTime(Clock::time_point start) { m_StartTime = start; }
    // At the first present, says so on standard error at once (start-up measurements watch for the line).
    void SetAnnouncesFirstPresent(bool announces) { m_AnnouncesFirstPresent = announces; }
    // At every present, prints "grimbly: frame N after M ms" on standard error at once, M the time since the
    // previous present (frame-time measurements watch for the lines).
    void SetAnnouncesEveryPresent(bool announces) { m_AnnouncesEveryPresent = announces; }

    // Puts the recorder in front of the present hook of the graphics device; Uninstall restores the hook.
    void Install();
    void Uninstall();

    int GetPresentedCount() const { return m_PresentedCount; }
    int GetSavedCount() const { return m_SavedCount; }
    // Seconds from the start time to the first and to the latest present; 0 before any.
    double GetFirstPresentSeconds() const { return m_FirstPresentSeconds; }
    double GetLastPresentSeconds() const { return m_LastPresentSeconds; }

    // The work of one present, before the image is handed to the screen.
    void FramePresenting();

private:
    static void PresentHook();
    void SaveFrame();

    void (*m_NextPresent)() = nullptr;
    bool m_IsInstalled = false;
    std::string m_PngFolder;
    int m_PngEvery = 1;
    bool m_HasSaveFailed = false;
    bool m_AnnouncesFirstPresent = false;
    bool m_AnnouncesEveryPresent = false;
    int m_PresentedCount = 0;
    int m_SavedCount = 0;
    Clock::time_point m_StartTime = Clock::now();
    double m_FirstPresentSeconds = 0.0;
    double m_LastPresentSeconds = 0.0;
};
