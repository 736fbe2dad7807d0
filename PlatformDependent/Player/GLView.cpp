// Keeps the player's single window, GL ES context and window surface as file-level globals.
// CreateWindowAndContext builds them together and DestroyGLView tears them down together.
// ContextLayer adapts the context to the SurfaceLayer interface, so the window surface renders
// into the context's screen framebuffer and presents through it. gHasSurface guards every use of
// gSurface: getting the surface, presenting and screenshots all do nothing until creation has
// fully succeeded. When headless, PrepareGLView can start the driver before creation, and
// AbandonGLViewPreparation releases that start if creation never comes.
#define OXBEL_LOG_FILE "PlatformDependent/Player/GLView"
#include "PlatformDependent/Player/GLView.h"

#include <cmath>
#include <cstdio>
#include <memory>

#include "Platform/AppKit/AppModal.h"
#include "Platform/AppKit/AppPaths.h"
#include "Platform/AppKit/AppScreen.h"
#include "Platform/AppKit/AppWindow.h"
#include "Platform/AppKit/Application.h"
#include "Platform/GLES/GLESContext.h"
#include "Platform/GLES/GLESFunctions.h"
#include "Platform/SoundKit/CodecLibraries.h"
#include "Platform/SoundKit/DeviceSoundOutput.h"
#include "Platform/SoundKit/SoundOutputChoice.h"
#include "PlatformDependent/Player/ScreenScale.h"
#include "PlatformDependent/Player/SurfaceLayer.h"
#include "PlatformDependent/Player/WindowSurface.h"
#include "Runtime/Utilities/LogAssert.h"

namespace
{
// Created last in CreateWindowAndContext and reset last in DestroyGLView, so code reached through
// the layer must check it for null.
std::unique_ptr<AppWindow> gWindow;
std::unique_ptr<GLESContext> gContext;

// The context's screen as the surface's layer.
class ContextLayer : public SurfaceLayer
{
public:
    explicit ContextLayer(GLESContext& context) : m_Context(context) {}
    int GetPixelWidth() const override { return m_Context.GetWidth(); }
    int GetPixelHeight() const override { return m_Context.GetHeight(); }
    unsigned int GetFramebuffer() const override { return m_Context.GetScreenFramebuffer(); }
    // Always true, because CreateWindowAndContext builds the surface with a 16-bit depth format.
    bool HasDepthBuffer() const override { return true; }
    bool Present() override
    {
        // The window shows the picture upright for the orientation the frame was drawn for, and maps the pointer
        // back through the same turn.
        int orientation = Application::Shared().GetInterfaceOrientation();
        m_Context.Present(orientation);
        // The window is created after the layer exists, so a present can run while there is no
        // window to turn.
        if (gWindow)
            gWindow->SetShownOrientation(orientation);
        return true;
    }

private:
    GLESContext& m_Context;
};

// Holds a reference to gContext, so it must be released before the context is; DestroyGLView keeps
// that order.
std::unique_ptr<ContextLayer> gLayer;
WindowSurface gSurface;
// Set only once the surface is fully built and cleared before anything is torn down; every reader
// of gSurface checks it first.
bool gHasSurface = false;
// When null, the target resolution counts as 0, which uses the screen scale.
int (*gTargetResolutionProvider)() = nullptr;

void SystemLog(const char* text)
{
    fprintf(stderr, "%s\n", text);
}
} // namespace

void SetTargetResolutionProvider(int (*provider)())
{
    gTargetResolutionProvider = provider;
}
WindowSurface* GetWindowSurface()
{
    return gHasSurface ? &gSurface : nullptr;
}
GLESContext* GetGLViewContext()
{
    return gContext.get();
}

void PrepareGLView()
{
    // A windowed context can only be made on the main thread inside CreateWindowAndContext, so
    // there is nothing to start early.
    if (!Application::Shared().IsHeadless())
        return;
    // While the main thread waits for the driver, it loads what the steps after the graphics device would load on
    // their way: SDL with its audio started for the sound device, and the codecs of the first level's sounds.
    bool startsSoundDevice = GetDefaultSoundOutput().outputType == kSoundOutputDevice;
    // The output choice is read here on the calling thread and captured by value, so the work
    // passed in does not read the settings again.
    GLESContext::BeginHeadless(
        [startsSoundDevice]
        {
            if (startsSoundDevice)
                DeviceSoundOutput::StartAudioAhead();
            LoadSoundCodecsAhead();
        });
}

void AbandonGLViewPreparation()
{
    GLESContext::AbandonHeadlessStart();
}

bool CreateWindowAndContext(AppWindow*& window, int& width, int& height, int& apiVersion)
{
    // Any view from an earlier call is released first, so a second call replaces the old view
    // instead of stacking a new one on top of it.
    DestroyGLView();
    AppRect bounds = AppScreen::Main().GetBounds();
    int targetResolution = gTargetResolutionProvider ? gTargetResolutionProvider() : 0;
    // Example: bounds 320×480 on a scale-2 screen give 640×960 pixels for target 0 or 2, and
    // 320×480 for target 1.
    float scale = targetResolution == 0 || targetResolution == 2 ? AppScreen::Main().GetScale() : 1.0F;
    // lround rounds halves away from zero, so 213.5 becomes 214 rather than being cut down to 213.
    int pixelWidth = static_cast<int>(std::lround(bounds.width * scale));
    int pixelHeight = static_cast<int>(std::lround(bounds.height * scale));

    // Only ES 1 contexts exist here; the version 2 attempt is never made.
    RETURN_IF(!IsGLESVersionSupported(1), false, "No OpenGL ES version the player can use is supported");
    std::string error;
    if (Application::Shared().IsHeadless())
        gContext = GLESContext::CreateHeadless(pixelWidth, pixelHeight, &error);
    else
        gContext = GLESContext::CreateWindowed("Grimbly", pixelWidth, pixelHeight, &error);
    RETURN_IF(!gContext, false, "The OpenGL ES context could not be created: %s", error.c_str());
    // Only the context exists at this point, so resetting it alone leaves nothing behind.
    if (!gContext->MakeCurrent())
    {
        gContext.reset();
        ErrorString("The OpenGL ES context could not be made current");
        return false;
    }
    // Recorded only after the context is current, so a failed start does not change the screen
    // scale.
    SetScreenScale(scale);
    gLayer = std::make_unique<ContextLayer>(*gContext);
    // The surface uses RGB565 colour, 16-bit depth and the MSAA sample count that
    // GetDesiredMSAASamples gives for 0.
    if (!CreateWindowSurface(gSurface, *gLayer, gl::RGB565_OES, gl::DEPTH_COMPONENT16_OES, GetDesiredMSAASamples(0)))
    {
        // gHasSurface is still false here, so DestroyGLView releases the layer and context without
        // trying to delete surface objects that were never made.
        DestroyGLView();
        return false;
    }
    gHasSurface = true;
    // Uses the surface's own size, which is also what the function returns, rather than the
    // computed pixel size.
    GetGLES().Viewport(0, 0, static_cast<GLsizei>(gSurface.width), static_cast<GLsizei>(gSurface.height));
    // The platform's screens come up over a paused player, which presents nothing: the window draws them itself.
    if (!gContext->IsHeadless())
        AppModal::Shared().SetViewChangeListener(
            []
            {
                // DestroyGLView clears this listener before releasing the context; the null check
                // also covers a call that comes in between.
                if (gContext)
                    gContext->Redraw();
            });
    // Made only after the context and surface have succeeded, so a failure earlier leaves no
    // window behind.
    gWindow = std::make_unique<AppWindow>(bounds);
    gWindow->SetNativeHandle(gContext->GetNativeWindow());
    // The game's bundle carries its icon beside its data folder.
    gWindow->ShowIcon(AppPaths::GetBundlePath() + "/Icon.png");
    gWindow->SetSurface(pixelWidth, pixelHeight, scale);
    gWindow->MakeKeyAndVisible();
    window = gWindow.get();
    width = static_cast<int>(gSurface.width);
    height = static_cast<int>(gSurface.height);
    apiVersion = gContext->GetAPIVersion();
    return true;
}

void DestroyGLView()
{
    // Cleared first, so no redraw request can reach a context that is being destroyed.
    AppModal::Shared().SetViewChangeListener(nullptr);
    // The surface's GL objects are deleted only while their context is current; if it cannot be
    // made current, they go away with the context.
    if (gHasSurface && gContext && gContext->MakeCurrent())
        DestroyWindowSurface(gSurface);
    gHasSurface = false;
    gLayer.reset();
    gContext.reset();
    gWindow.reset();
}

void PresentFrameToScreen()
{
    if (gHasSurface)
        PresentSurface(gSurface);
}

// Reads the whole surface from its origin; it needs a live context, which its callers check.
static bool ReadScreen(std::vector<uint8_t>& rgba, int& width, int& height)
{
    width = static_cast<int>(gSurface.width);
    height = static_cast<int>(gSurface.height);
    return gContext->ReadScreenPixels(0, 0, width, height, rgba);
}

bool SnapshotForScreenshot(std::vector<uint8_t>& rgba, int& width, int& height)
{
    if (!gHasSurface || !gContext)
        return false;
    // A sample count of 0 or 1 means no multisampling, so the screen can be read directly.
    if (gSurface.samples < 2)
    {
        SystemLog("---------- taking screenshot");
        return ReadScreen(rgba, width, height);
    }
    SystemLog("rendering to a non-MSAA buffer");
    // Example: with 4 samples, the buffers are rebuilt with 0, read, and then rebuilt with 4
    // again; the count is restored even when the read fails.
    uint32_t samples = gSurface.samples;
    gSurface.samples = 0;
    CreateSurfaceBuffers(gSurface);
    SystemLog("---------- taking screenshot");
    bool ok = ReadScreen(rgba, width, height);
    SystemLog("switching back to an MSAA enabled buffer");
    gSurface.samples = samples;
    CreateSurfaceBuffers(gSurface);
    return ok;
}
