#include "Shell/FrameRecorder.h"

#include <cstdio>
#include <filesystem>
#include <vector>

#include "PlatformDependent/Player/GLView.h"
#include "Runtime/GfxDevice/GfxDeviceHooks.h"
#include "Runtime/Misc/CaptureScreenshot.h"
#include "Shell/PngWriter.h"

FrameRecorder& FrameRecorder::Shared()
{
    static FrameRecorder recorder;
    return recorder;
}

bool FrameRecorder::SetPngFolder(const std::string& folder, int every, std::string& error)
{
    std::error_code failure;
    std::filesystem::create_directories(folder, failure);
    if (failure || !std::filesystem::is_directory(folder))
    {
        error = "cannot create the frame folder " + folder + (failure ? ": " + failure.message() : "");
        return false;
    }
    m_PngFolder = folder;
    m_PngEvery = every > 0 ? every : 1;
    return true;
}

void FrameRecorder::Install()
{
    if (m_IsInstalled)
        return;
    GfxDeviceHooks& hooks = GetGfxDeviceHooks();
    m_NextPresent = hooks.presentFrame;
    hooks.presentFrame = &PresentHook;
    m_IsInstalled = true;
}

void FrameRecorder::Uninstall()
{
    if (!m_IsInstalled)
        return;
    GfxDeviceHooks& hooks = GetGfxDeviceHooks();
    if (hooks.presentFrame == &PresentHook)
        hooks.presentFrame = m_NextPresent;
    m_NextPresent = nullptr;
    m_IsInstalled = false;
}

void FrameRecorder::PresentHook()
{
    FrameRecorder& recorder = Shared();
    recorder.FramePresenting();
    if (recorder.m_NextPresent)
        recorder.m_NextPresent();
}

void FrameRecorder::FramePresenting()
{
    ++m_PresentedCount;
    const double previous = m_LastPresentSeconds;
    m_LastPresentSeconds = std::chrono::duration<double>(Clock::now() - m_StartTime).count();
    if (m_AnnouncesEveryPresent && m_PresentedCount > 1)
        fprintf(stderr, "grimbly: frame %d after %.2f ms\n", m_PresentedCount,
                (m_LastPresentSeconds - previous) * 1000.0);
    if (m_PresentedCount == 1)
    {
        m_FirstPresentSeconds = m_LastPresentSeconds;
        if (m_AnnouncesFirstPresent)
            fputs("grimbly: first frame presented\n", stderr);
    }
    if (!m_PngFolder.empty() && !m_HasSaveFailed && (m_PresentedCount - 1) % m_PngEvery == 0)
        SaveFrame();
}

// The image is read before the present: a window's back buffer is undefined after the swap. The surface is
// never multisampled here (the ES 1 driver offers no multisample framebuffers), so the layer's framebuffer
// holds the finished image. It is saved the way the player holding the device sees it: a landscape game in
// landscape, as screenshots are.
void FrameRecorder::SaveFrame()
{
    if (!GetGLViewContext() || !GetWindowSurface())
        return;
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgb;
    std::string error;
    char name[32];
    snprintf(name, sizeof(name), "frame-%05d.png", m_PresentedCount);
    std::string path = (std::filesystem::path(m_PngFolder) / name).string();
    if (!ReadScreenPixelsUpright(rgb, width, height))
        error = "the screen could not be read back";
    else if (WritePixelsAsPng(path, rgb, width, height, 3, error))
    {
        ++m_SavedCount;
        return;
    }
    // One report; a full disk would otherwise print a line every frame.
    fprintf(stderr, "grimbly: frame %d not saved (%s); no further frames are saved\n", m_PresentedCount, error.c_str());
    m_HasSaveFailed = true;
}
