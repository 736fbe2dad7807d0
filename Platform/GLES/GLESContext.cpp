#include "Platform/GLES/GLESContext.h"

#include <EGL/egl.h>
#include <EGL/eglext.h>
#include <SDL.h>
#include <condition_variable>
#include <cstdlib>
#include <dlfcn.h>
#include <link.h>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <utility>

#include "Platform/AppKit/SdlLibrary.h"
#include "Platform/GLES/ExtensionList.h"
#include "Platform/GLES/GLESFramebuffer.h"
#include "Platform/GLES/GLESFunctions.h"
#include "Platform/GLES/HeapWarmUp.h"
#include "Platform/GLES/WindowPresenter.h"
#include "Runtime/Utilities/Format.h"
#include "Runtime/Utilities/SystemInfo.h"

namespace
{
void FinishHeadlessStart();

// Headless, a present only hands the frame to the driver, which would queue frame after frame (each with its binned
// scene and copies of its vertices) while its threads rasterize: tens of megabytes when the player runs ahead.
// Each present waits for the frame before it, as a window's swap does, so at most two frames are in flight. A
// display without fences (EGL_KHR_fence_sync) only flushes.
class HeadlessFrameFence
{
public:
    void Load(EGLDisplay display)
    {
        const char* extensions = eglQueryString(display, EGL_EXTENSIONS);
        if (!IsNameInExtensionList(extensions, "EGL_KHR_fence_sync"))
            return;
        m_Display = display;
        m_Create = reinterpret_cast<PFNEGLCREATESYNCKHRPROC>(eglGetProcAddress("eglCreateSyncKHR"));
        m_Wait = reinterpret_cast<PFNEGLCLIENTWAITSYNCKHRPROC>(eglGetProcAddress("eglClientWaitSyncKHR"));
        m_Destroy = reinterpret_cast<PFNEGLDESTROYSYNCKHRPROC>(eglGetProcAddress("eglDestroySyncKHR"));
        if (!m_Create || !m_Wait || !m_Destroy)
            m_Create = nullptr;
    }

    // The context is current.
    void Present()
    {
        GetRealGLES().Flush();
        if (!m_Create)
            return;
        EGLSyncKHR frame = m_Create(m_Display, EGL_SYNC_FENCE_KHR, nullptr);
        if (m_Previous != EGL_NO_SYNC_KHR)
        {
            m_Wait(m_Display, m_Previous, 0, EGL_FOREVER_KHR);
            m_Destroy(m_Display, m_Previous);
        }
        m_Previous = frame;
    }

    void Release()
    {
        if (m_Previous != EGL_NO_SYNC_KHR)
            m_Destroy(m_Display, m_Previous);
        m_Previous = EGL_NO_SYNC_KHR;
    }

private:
    EGLDisplay m_Display = EGL_NO_DISPLAY;
    PFNEGLCREATESYNCKHRPROC m_Create = nullptr;
    PFNEGLCLIENTWAITSYNCKHRPROC m_Wait = nullptr;
    PFNEGLDESTROYSYNCKHRPROC m_Destroy = nullptr;
    EGLSyncKHR m_Previous = EGL_NO_SYNC_KHR;
};
} // namespace

struct GLESContext::Impl
{
    EGLDisplay display = EGL_NO_DISPLAY;
    EGLContext context = EGL_NO_CONTEXT;
    SDL_Window* window = nullptr;
    SDL_GLContext windowContext = nullptr;
    WindowPresenter presenter;
    HeadlessFrameFence frameFence;
    GLESFramebuffer framebuffer;
    int width = 0;
    int height = 0;
    // Presents until the heap's warmed pages the start left unused go back; none to give back at 0.
    int presentsUntilWarmedHeapReturns = 0;

    ~Impl()
    {
        if (context != EGL_NO_CONTEXT)
        {
            eglMakeCurrent(display, EGL_NO_SURFACE, EGL_NO_SURFACE, context);
            frameFence.Release();
            framebuffer.Destroy();
            eglMakeCurrent(display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
            eglDestroyContext(display, context);
            eglReleaseThread();
            FinishHeadlessStart();
        }
        if (windowContext)
        {
            SdlLibrary::Get().GLMakeCurrent(window, windowContext);
            presenter.Destroy();
            framebuffer.Destroy();
            // A context still current is only marked for deletion: what it holds would never be freed.
            SdlLibrary::Get().GLMakeCurrent(window, nullptr);
            SdlLibrary::Get().GLDeleteContext(windowContext);
        }
        if (window)
        {
            const SdlLibrary& sdl = SdlLibrary::Get();
            sdl.DestroyWindow(window);
            sdl.QuitSubSystem(SDL_INIT_VIDEO);
            // With no other SDL subsystem left (audio may still use SDL), shut SDL down fully so its
            // desktop-bus connection is released too.
            if (sdl.WasInit(SDL_INIT_EVERYTHING) == 0)
                sdl.Quit();
        }
    }
};

namespace
{
bool Fail(std::string* error, const std::string& message)
{
    if (error)
        *error = message;
    return false;
}

// Headless runs always use Mesa's software rasteriser, so results do not depend on the machine's GPU. Called on
// the main thread before any helper thread starts the driver: setenv is unsafe while another thread reads the
// environment.
void ChooseSoftwareRasteriser()
{
    setenv("GALLIUM_DRIVER", "llvmpipe", 0);
}

EGLDisplay OpenSurfacelessDisplay()
{
    auto getPlatformDisplay =
        reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(eglGetProcAddress("eglGetPlatformDisplayEXT"));
    if (!getPlatformDisplay)
        return EGL_NO_DISPLAY;
    return getPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
}

// eglChooseConfig treats sizes as minimums and sorts deeper formats first, so the RGB565 / depth 16 config the
// engine's framebuffer format expects has to be picked by exact match.
EGLConfig FindExact565Config(EGLDisplay display)
{
    const EGLint attributes[] = {EGL_RENDERABLE_TYPE, EGL_OPENGL_ES_BIT, EGL_SURFACE_TYPE, EGL_DONT_CARE, EGL_NONE};
    EGLint count = 0;
    if (!eglChooseConfig(display, attributes, nullptr, 0, &count) || count <= 0)
        return nullptr;
    std::vector<EGLConfig> configs(static_cast<size_t>(count));
    eglChooseConfig(display, attributes, configs.data(), count, &count);
    for (EGLint i = 0; i < count; ++i)
    {
        EGLint red = 0, green = 0, blue = 0, alpha = 0, depth = 0;
        eglGetConfigAttrib(display, configs[i], EGL_RED_SIZE, &red);
        eglGetConfigAttrib(display, configs[i], EGL_GREEN_SIZE, &green);
        eglGetConfigAttrib(display, configs[i], EGL_BLUE_SIZE, &blue);
        eglGetConfigAttrib(display, configs[i], EGL_ALPHA_SIZE, &alpha);
        eglGetConfigAttrib(display, configs[i], EGL_DEPTH_SIZE, &depth);
        if (red == 5 && green == 6 && blue == 5 && alpha == 0 && depth == 16)
            return configs[i];
    }
    return nullptr;
}

// What starting the driver makes for a headless context: the initialised display and an OpenGL ES 1 context
// that is current on no thread (any thread may make it current), or the reason it failed.
struct HeadlessDriver
{
    EGLDisplay display = EGL_NO_DISPLAY;
    EGLConfig config = nullptr;
    EGLContext context = EGL_NO_CONTEXT;
    std::string error;
    bool isHeapWarmed = false; // the main thread's heap was warmed while it started
};

// Loads and initialises the driver and creates the context: most of the time a headless context takes (the
// software driver loads and relocates its code generator here). Any thread; a warm-up of the calling thread's heap
// is finished just before the context, the driver's largest allocation, is made.
HeadlessDriver StartHeadlessDriver(HeapWarmUp* heapWarmUp = nullptr)
{
    HeadlessDriver driver;
    driver.display = OpenSurfacelessDisplay();
    if (driver.display == EGL_NO_DISPLAY)
    {
        driver.error = "no surfaceless EGL display (EGL_MESA_platform_surfaceless missing)";
        return driver;
    }
    EGLint major = 0, minor = 0;
    if (!eglInitialize(driver.display, &major, &minor))
    {
        driver.error = Format("eglInitialize failed: 0x%04x", eglGetError());
        return driver;
    }
    // The bound API belongs to the calling thread; the context keeps the API it was made with.
    if (!eglBindAPI(EGL_OPENGL_ES_API))
    {
        driver.error = "EGL has no OpenGL ES API";
        return driver;
    }
    driver.config = FindExact565Config(driver.display);
    if (!driver.config)
    {
        driver.error = "EGL offers no RGB565 config with a 16-bit depth buffer for OpenGL ES 1";
        return driver;
    }
    if (heapWarmUp)
        heapWarmUp->Finish();
    const EGLint contextAttributes[] = {EGL_CONTEXT_CLIENT_VERSION, 1, EGL_NONE};
    driver.context = eglCreateContext(driver.display, driver.config, EGL_NO_CONTEXT, contextAttributes);
    if (driver.context == EGL_NO_CONTEXT)
        driver.error = Format("eglCreateContext (OpenGL ES 1) failed: 0x%04x", eglGetError());
    return driver;
}

// About what the driver allocates on the main thread from taking the context to the first frame of a phone-sized
// screen: the screen's colour and depth buffers, the first frames' command bins and compiled code, a few thousand
// pages. On the virtual machines we run on, the first touch of a page costs 15 to 20 microseconds.
const size_t kDriverHeapBytes = size_t(12) << 20;
// About what creating the context allocates on the thread that creates it, a thousand pages.
const size_t kDriverContextHeapBytes = size_t(8) << 20;

// The driver's start begun on a helper thread by GLESContext::BeginHeadless. The thread hands the started
// driver over and ends; the next headless context takes the driver (running whileWaiting first, then waiting for
// the hand-over), and the thread is joined when that context goes, or by AbandonHeadlessStart. Meanwhile the main
// thread's heap is warmed for the driver's first allocations. Main thread only, apart from the hand-over under the
// lock.
struct PendingHeadlessStart
{
    std::thread thread;
    bool isBegun = false; // begun and not yet taken or abandoned
    std::mutex lock;
    std::condition_variable handedOver;
    bool isHandedOver = false; // under lock
    HeadlessDriver driver;     // under lock
    HeapWarmUp heapWarmUp{kDriverHeapBytes};
    std::function<void()> whileWaiting;

    // The driver once the thread handed it over (waiting for it).
    HeadlessDriver Take()
    {
        if (whileWaiting)
            std::exchange(whileWaiting, nullptr)();
        // The warmed pages go to the driver's allocations, not to whileWaiting's.
        bool isHeapWarmed = heapWarmUp.Finish();
        std::unique_lock<std::mutex> guard(lock);
        handedOver.wait(guard, [this] { return isHandedOver; });
        isBegun = false;
        driver.isHeapWarmed = isHeapWarmed;
        return std::exchange(driver, HeadlessDriver());
    }

    void Join()
    {
        if (thread.joinable())
            thread.join();
    }

    ~PendingHeadlessStart() { Join(); }
};

PendingHeadlessStart& GetPendingHeadlessStart()
{
    static PendingHeadlessStart pending;
    return pending;
}

void FinishHeadlessStart()
{
    GetPendingHeadlessStart().Join();
}

// The started driver: the one begun on the helper thread (waiting for it), or one started here.
HeadlessDriver TakeHeadlessDriver()
{
    PendingHeadlessStart& pending = GetPendingHeadlessStart();
    if (pending.isBegun)
        return pending.Take();
    ChooseSoftwareRasteriser();
    return StartHeadlessDriver();
}

bool CreateHeadlessContext(GLESContext::Impl& impl, std::string* error)
{
    HeadlessDriver driver = TakeHeadlessDriver();
    impl.display = driver.display;
    impl.context = driver.context;
    impl.presentsUntilWarmedHeapReturns = driver.isHeapWarmed ? 2 : 0;
    if (impl.context == EGL_NO_CONTEXT)
        return Fail(error, driver.error);
    if (!eglBindAPI(EGL_OPENGL_ES_API))
        return Fail(error, "EGL has no OpenGL ES API");
    if (!eglMakeCurrent(impl.display, EGL_NO_SURFACE, EGL_NO_SURFACE, impl.context))
        return Fail(error, Format("eglMakeCurrent without a surface failed: 0x%04x", eglGetError()));
    return true;
}

std::set<std::string> LoadedLibraries()
{
    std::set<std::string> names;
    dl_iterate_phdr(
        [](dl_phdr_info* info, size_t, void* data) -> int
        {
            if (info->dlpi_name && info->dlpi_name[0])
                static_cast<std::set<std::string>*>(data)->insert(info->dlpi_name);
            return 0;
        },
        &names);
    return names;
}

// Libraries the window context pulled in (the GL driver and what it needs) stay loaded until the process ends.
// Shutting SDL down unloads them otherwise, and memory the driver still pointed to from its own globals then
// looks leaked to the leak checker, with no module left to name in a suppression.
void KeepLibrariesLoadedSince(const std::set<std::string>& before)
{
    for (const std::string& name : LoadedLibraries())
    {
        if (before.count(name))
            continue;
        if (void* handle = dlopen(name.c_str(), RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE))
            dlclose(handle);
    }
}

bool CreateWindowContext(GLESContext::Impl& impl, const char* title, std::string* error)
{
    const std::set<std::string> librariesBefore = LoadedLibraries();
    // Ask SDL for EGL on X11 too, so the extension entry points come from the same loader as in headless runs.
    std::string loadError;
    const SdlLibrary* sdl = SdlLibrary::TryOpen(&loadError);
    if (!sdl)
        return Fail(error, loadError);
    sdl->SetHint(SDL_HINT_VIDEO_X11_FORCE_EGL, "1");
    if (sdl->InitSubSystem(SDL_INIT_VIDEO) != 0)
        return Fail(error, Format("SDL video start-up failed: %s", sdl->GetError()));
    sdl->GLSetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    sdl->GLSetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 1);
    sdl->GLSetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 1);
    sdl->GLSetAttribute(SDL_GL_RED_SIZE, 5);
    sdl->GLSetAttribute(SDL_GL_GREEN_SIZE, 6);
    sdl->GLSetAttribute(SDL_GL_BLUE_SIZE, 5);
    sdl->GLSetAttribute(SDL_GL_ALPHA_SIZE, 0);
    sdl->GLSetAttribute(SDL_GL_DEPTH_SIZE, 16);
    sdl->GLSetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    // Hidden until the first picture, which gives it its size (WindowPresenter).
    impl.window = sdl->CreateWindow(title ? title : "", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, impl.width,
                                    impl.height, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN | SDL_WINDOW_RESIZABLE);
    if (!impl.window)
        return Fail(error, Format("SDL window %dx%d failed: %s", impl.width, impl.height, sdl->GetError()));
    impl.windowContext = sdl->GLCreateContext(impl.window);
    if (!impl.windowContext)
        return Fail(error, Format("SDL OpenGL ES 1.1 context failed: %s", sdl->GetError()));
    KeepLibrariesLoadedSince(librariesBefore);
    return sdl->GLMakeCurrent(impl.window, impl.windowContext) == 0 ||
           Fail(error, Format("SDL could not make the context current: %s", sdl->GetError()));
}
} // namespace

GLESContext::GLESContext(std::unique_ptr<Impl> impl) : m_Impl(std::move(impl)) {}

void GLESContext::BeginHeadless(std::function<void()> whileWaiting)
{
    PendingHeadlessStart& pending = GetPendingHeadlessStart();
    if (pending.isBegun)
        return;
    // The previous start's thread ends on its own once it handed over; it is joined here at the latest.
    pending.Join();
    ChooseSoftwareRasteriser();
    pending.isBegun = true;
    pending.isHandedOver = false;
    pending.whileWaiting = std::move(whileWaiting);
    // Touching the pages pays only beside the start's other work: held to one processor, the process would do it
    // in turn with that work.
    const bool warmsHeaps = GetUsableProcessorCount() > 1;
    if (warmsHeaps)
        pending.heapWarmUp.Begin();
    pending.thread = std::thread(
        [&pending, warmsHeaps]
        {
            // The context's own buffers (its command bins and the like) come from this thread's heap.
            HeapWarmUp contextHeapWarmUp(kDriverContextHeapBytes);
            if (warmsHeaps)
                contextHeapWarmUp.Begin();
            HeadlessDriver driver = StartHeadlessDriver(&contextHeapWarmUp);
            {
                std::lock_guard<std::mutex> guard(pending.lock);
                pending.driver = std::move(driver);
                pending.isHandedOver = true;
            }
            pending.handedOver.notify_one();
            // The thread's own EGL state (its bound API) goes with it.
            eglReleaseThread();
        });
}

void GLESContext::AbandonHeadlessStart()
{
    PendingHeadlessStart& pending = GetPendingHeadlessStart();
    if (pending.isBegun)
    {
        pending.whileWaiting = nullptr;
        HeadlessDriver driver = pending.Take();
        if (driver.context != EGL_NO_CONTEXT)
            eglDestroyContext(driver.display, driver.context);
    }
    pending.Join();
}

GLESContext::~GLESContext() = default;

std::unique_ptr<GLESContext> GLESContext::CreateHeadless(int width, int height, std::string* error)
{
    auto impl = std::make_unique<Impl>();
    impl->width = width;
    impl->height = height;
    if (!CreateHeadlessContext(*impl, error))
        return nullptr;
    if (!LoadGLESExtensionFunctions())
    {
        Fail(error, "the driver lacks the OES framebuffer object entry points");
        return nullptr;
    }
    if (!impl->framebuffer.TryCreate(width, height, error))
        return nullptr;
    impl->frameFence.Load(impl->display);
    GetRealGLES().Viewport(0, 0, width, height);
    return std::unique_ptr<GLESContext>(new GLESContext(std::move(impl)));
}

std::unique_ptr<GLESContext> GLESContext::CreateWindowed(const char* title, int width, int height, std::string* error)
{
    auto impl = std::make_unique<Impl>();
    impl->width = width;
    impl->height = height;
    if (!CreateWindowContext(*impl, title, error))
        return nullptr;
    if (!LoadGLESExtensionFunctions())
    {
        Fail(error, "the driver lacks the OES framebuffer object entry points");
        return nullptr;
    }
    // The engine draws off screen, as headless; the presenter shows that screen in the window.
    if (!impl->framebuffer.TryCreate(width, height, error) ||
        !impl->presenter.TryCreate(impl->window, impl->windowContext, width, height, error))
        return nullptr;
    GetRealGLES().BindFramebufferOES(gl::FRAMEBUFFER_OES, impl->framebuffer.GetName());
    GetRealGLES().Viewport(0, 0, width, height);
    return std::unique_ptr<GLESContext>(new GLESContext(std::move(impl)));
}

bool GLESContext::MakeCurrent()
{
    if (m_Impl->window)
        return SdlLibrary::Get().GLMakeCurrent(m_Impl->window, m_Impl->windowContext) == 0;
    return eglMakeCurrent(m_Impl->display, EGL_NO_SURFACE, EGL_NO_SURFACE, m_Impl->context) == EGL_TRUE;
}

void GLESContext::Present(int orientation)
{
    if (m_Impl->window)
        m_Impl->presenter.Present(m_Impl->framebuffer.GetName(), orientation);
    else
        m_Impl->frameFence.Present();
    // By the first picture the start has taken what it needed of the warmed heap; the rest goes back with the
    // second, so that giving it back (a few milliseconds) does not hold up the first.
    if (m_Impl->presentsUntilWarmedHeapReturns > 0 && --m_Impl->presentsUntilWarmedHeapReturns == 0)
        HeapWarmUp::ReturnUnusedPages();
}

void GLESContext::Redraw()
{
    if (m_Impl->window)
        m_Impl->presenter.Redraw();
}

bool GLESContext::IsHeadless() const
{
    return m_Impl->window == nullptr;
}
void* GLESContext::GetNativeWindow() const
{
    return m_Impl->window;
}
int GLESContext::GetWidth() const
{
    return m_Impl->width;
}
int GLESContext::GetHeight() const
{
    return m_Impl->height;
}
int GLESContext::GetAPIVersion() const
{
    return 1;
}
unsigned int GLESContext::GetScreenFramebuffer() const
{
    return m_Impl->framebuffer.GetName();
}

bool GLESContext::ReadScreenPixels(int x, int y, int width, int height, std::vector<uint8_t>& rgba)
{
    if (x < 0 || y < 0 || width < 1 || height < 1 || x + width > m_Impl->width || y + height > m_Impl->height)
        return false;
    GLESFunctions& gl = GetRealGLES();
    // Errors left by earlier calls must not fail this read.
    for (int i = 0; i < 16 && gl.GetError() != gl::NO_ERROR; ++i)
    {
    }
    GLint previous = 0;
    gl.GetIntegerv(gl::FRAMEBUFFER_BINDING_OES, &previous);
    gl.BindFramebufferOES(gl::FRAMEBUFFER_OES, GetScreenFramebuffer());
    rgba.assign(static_cast<size_t>(width) * static_cast<size_t>(height) * 4, 0);
    gl.PixelStorei(gl::PACK_ALIGNMENT, 1);
    gl.ReadPixels(x, y, width, height, gl::RGBA, gl::UNSIGNED_BYTE, rgba.data());
    gl.BindFramebufferOES(gl::FRAMEBUFFER_OES, static_cast<GLuint>(previous));
    return gl.GetError() == gl::NO_ERROR;
}
