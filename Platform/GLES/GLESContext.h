#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

// An OpenGL ES 1.1 context with the screen surface the engine draws into; owned by the player's GL view.
//
// Headless (tests, CI, machines without a display): `GLESContext::CreateHeadless(320, 480, &error)` makes a
// surfaceless EGL context on Mesa (llvmpipe) and an off-screen OES framebuffer with an RGB565 colour buffer and a
// 16-bit depth buffer. Windowed: `GLESContext::CreateWindowed("Oxbel", 320, 480, &error)` opens an SDL2 window with
// an ES 1.1 context, and the same off-screen framebuffer, which the window shows upright for the interface
// orientation, fitted into whatever size the window has (WindowPresenter). Either way:
//   - the context is current after creation and GetGLES() reaches its GL entry points;
//   - bind GetScreenFramebuffer() (GL_FRAMEBUFFER_OES) to draw to the screen (it starts bound);
//   - call Present() once a frame is drawn (shows it in the window; headless it hands the frame to the driver and
//     waits for the frame before it, so that at most two frames are in flight);
//   - ReadScreenPixels() reads the screen back as RGBA bytes, bottom row first.
// Main thread only. Create at most one context at a time.
//
// Starting the headless driver takes most of a headless context's creation (the software driver loads and
// initialises its code generator). `GLESContext::BeginHeadless()` starts it on a helper thread so that it overlaps
// other start-up work; the next CreateHeadless waits for it and makes its context current on the calling thread.
// Before it waits, that thread runs whileWaiting (other slow start-up work, done while the driver is still on its
// way rather than after it). A start-up that fails before then calls AbandonHeadlessStart() before the process
// exits, which skips whileWaiting.
class GLESContext
{
public:
    static void BeginHeadless(std::function<void()> whileWaiting = {});
    static void AbandonHeadlessStart();
    static std::unique_ptr<GLESContext> CreateHeadless(int width, int height, std::string* error);
    static std::unique_ptr<GLESContext> CreateWindowed(const char* title, int width, int height, std::string* error);
    ~GLESContext();
    GLESContext(const GLESContext&) = delete;
    GLESContext& operator=(const GLESContext&) = delete;

    bool MakeCurrent();
    // orientation: the interface orientation (1 to 4) the screen was drawn for; a window shows it upright.
    void Present(int orientation = 1);
    // A window shows its last screen again (WindowPresenter::Redraw); headless, nothing.
    void Redraw();
    // The SDL window, or null when headless.
    void* GetNativeWindow() const;
    bool IsHeadless() const;
    int GetWidth() const;
    int GetHeight() const;
    // The major OpenGL ES version of the context (1 for every context this class makes).
    int GetAPIVersion() const;
    unsigned int GetScreenFramebuffer() const;
    // Reads a rectangle of the screen as RGBA bytes (4 per pixel, bottom row first); false when it lies outside.
    bool ReadScreenPixels(int x, int y, int width, int height, std::vector<uint8_t>& rgba);

    struct Impl;

private:
    explicit GLESContext(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> m_Impl;
};
