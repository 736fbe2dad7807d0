#define OXBEL_LOG_FILE "Platform/AppKit/SdlDriver"
#include "Platform/AppKit/SdlDriver.h"

#include <SDL.h>
#include <X11/Xlib.h>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dlfcn.h>
#include <string>

#include "Platform/AppKit/AppKeyboard.h"
#include "Platform/AppKit/AppModal.h"
#include "Platform/AppKit/AppWindow.h"
#include "Platform/AppKit/Application.h"
#include "Platform/AppKit/SdlLibrary.h"
#include "Runtime/Utilities/LogAssert.h"

static bool gIsStarted = false;

// Xlib ends the process when its connection to the display breaks (the X server stopped, the session ended) or
// when a request fails that SDL did not guard (another program destroyed the window), from inside whatever call
// found out, possibly in the middle of a frame. Its handlers say why and keep the player's preferences first
// (Application::EndForLostDisplay); nothing else can safely run there.
static int EndForBrokenConnection(Display*)
{
    Application::Shared().EndForLostDisplay("the connection to the X display broke");
}

static int EndForFailedRequest(Display*, XErrorEvent* error)
{
    char reason[96];
    snprintf(reason, sizeof(reason), "the X display refused request %d: error %d", error->request_code,
             error->error_code);
    Application::Shared().EndForLostDisplay(reason);
}

static void WatchForLostDisplay(const SdlLibrary& sdl)
{
    const char* driver = sdl.GetCurrentVideoDriver();
    if (!driver || strcmp(driver, "x11") != 0)
        return;
    // SDL loaded the X library for its video driver; the player does not link it.
    void* library = dlopen("libX11.so.6", RTLD_NOW | RTLD_NOLOAD);
    if (!library)
        return;
    auto setConnectionHandler =
        reinterpret_cast<XIOErrorHandler (*)(XIOErrorHandler)>(dlsym(library, "XSetIOErrorHandler"));
    auto setRequestHandler = reinterpret_cast<XErrorHandler (*)(XErrorHandler)>(dlsym(library, "XSetErrorHandler"));
    if (setConnectionHandler)
        setConnectionHandler(&EndForBrokenConnection);
    if (setRequestHandler)
        setRequestHandler(&EndForFailedRequest);
    dlclose(library);
}

bool SdlDriver::TryStart()
{
    if (gIsStarted)
        return true;
    const char* display = getenv("DISPLAY");
    const char* wayland = getenv("WAYLAND_DISPLAY");
    const bool hasX = display && display[0], hasWayland = wayland && wayland[0];
    if (!hasX && !hasWayland)
        return false;
    std::string error;
    const SdlLibrary* sdl = SdlLibrary::TryOpen(&error);
    if (!sdl)
    {
        WarningString(error + "; running without a window");
        return false;
    }
    // Touch and mouse stay separate: fingers are reported once, as fingers.
    sdl->SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    sdl->SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    // Only the drivers of the displays named, X first as SDL orders them: left to itself SDL would fall back to
    // its offscreen driver, a window nobody sees, and its Wayland probe prints an error of its own.
    sdl->SetHint(SDL_HINT_VIDEODRIVER, hasX && hasWayland ? "x11,wayland" : hasX ? "x11" : "wayland");
    if (sdl->InitSubSystem(SDL_INIT_VIDEO) != 0)
    {
        const std::string where = hasX && hasWayland ? std::string(display) + " or " + wayland
                                  : hasX             ? display
                                                     : wayland;
        fprintf(stderr, "No display at %s (%s): running headless.\n", where.c_str(), sdl->GetError());
        return false;
    }
    WatchForLostDisplay(*sdl);
    sdl->StopTextInput();
    gIsStarted = true;
    return true;
}

void SdlDriver::Shutdown()
{
    if (!gIsStarted)
        return;
    // All of SDL: the GL layer's window is gone by now, and a full quit also releases SDL's session-bus link.
    SdlLibrary::Get().Quit();
    gIsStarted = false;
}

void SdlDriver::SetTextInput(bool enabled)
{
    if (!gIsStarted)
        return;
    if (enabled)
        SdlLibrary::Get().StartTextInput();
    else
        SdlLibrary::Get().StopTextInput();
}

// Mouse buttons become fingers with negative pointer numbers; SDL fingers keep their (non-negative) ids.
void SdlDriver::SetWindowIcon(void* window, const unsigned char* argb, int width, int height)
{
    const SdlLibrary* sdl = SdlLibrary::TryOpen();
    if (!sdl || !window)
        return;
    // The window system takes a copy of the pixels, so the surface only wraps them for the call.
    SDL_Surface* icon = sdl->CreateRGBSurfaceWithFormatFrom(const_cast<unsigned char*>(argb), width, height, 32,
                                                            width * 4, SDL_PIXELFORMAT_ARGB32);
    if (!icon)
        return;
    sdl->SetWindowIcon(static_cast<SDL_Window*>(window), icon);
    sdl->FreeSurface(icon);
}

static int64_t MousePointer(int button)
{
    return -static_cast<int64_t>(button);
}

// The window point drawn under a position of the window with that id (in the window's units, which SDL makes its
// drawable's pixels: no high-density scaling is asked for). False when the position is on the bars beside the
// picture (unless clampsToPicture: a pointer that is already down follows the picture's edge), or the window is not
// the one showing the game.
static bool ToWindowPoint(Uint32 windowID, float nativeX, float nativeY, bool clampsToPicture, float& x, float& y)
{
    const SdlLibrary& sdl = SdlLibrary::Get();
    SDL_Window* native = sdl.GetWindowFromID(windowID);
    const AppWindow* window = Application::Shared().GetKeyWindow();
    if (!native || !window || window->GetNativeHandle() != native)
        return false;
    int width = 0, height = 0;
    sdl.GetWindowSize(native, &width, &height);
    return window->NativeToWindowPoint(nativeX, nativeY, width, height, clampsToPicture, x, y);
}

static void HandleMouse(Application& application, const SDL_Event& event)
{
    float x = 0.0F, y = 0.0F;
    // SDL reports the pixel under the pointer; its centre is what is drawn there.
    if (event.type == SDL_MOUSEMOTION)
    {
        if (!ToWindowPoint(event.motion.windowID, static_cast<float>(event.motion.x) + 0.5F,
                           static_cast<float>(event.motion.y) + 0.5F, true, x, y))
            return;
        for (int button = SDL_BUTTON_LEFT; button <= SDL_BUTTON_RIGHT; ++button)
            if (event.motion.state & SDL_BUTTON(button))
                application.PointerMove(MousePointer(button), x, y);
        return;
    }
    if (event.button.button > SDL_BUTTON_RIGHT)
        return;
    bool isDown = event.type == SDL_MOUSEBUTTONDOWN;
    // A press on the bars does nothing; a release there ends the press at the picture's edge.
    if (!ToWindowPoint(event.button.windowID, static_cast<float>(event.button.x) + 0.5F,
                       static_cast<float>(event.button.y) + 0.5F, !isDown, x, y))
        return;
    if (isDown)
        application.PointerDown(MousePointer(event.button.button), x, y);
    else
        application.PointerUp(MousePointer(event.button.button), x, y, false);
}

static void HandleFinger(Application& application, const SDL_Event& event)
{
    SDL_Window* window = SdlLibrary::Get().GetWindowFromID(event.tfinger.windowID);
    int width = 0, height = 0;
    if (window)
        SdlLibrary::Get().GetWindowSize(window, &width, &height);
    bool isDown = event.type == SDL_FINGERDOWN;
    float x = 0.0F, y = 0.0F;
    if (!ToWindowPoint(event.tfinger.windowID, event.tfinger.x * static_cast<float>(width),
                       event.tfinger.y * static_cast<float>(height), !isDown, x, y))
        return;
    int64_t pointer = static_cast<int64_t>(event.tfinger.fingerId & 0x7FFFFFFFFFFFFFFF);
    if (isDown)
        application.PointerDown(pointer, x, y);
    else if (event.type == SDL_FINGERMOTION)
        application.PointerMove(pointer, x, y);
    else
        application.PointerUp(pointer, x, y, false);
}

// F11 and Alt+Enter switch the window between full screen (at the display's size) and its own size.
static bool IsFullscreenToggle(const SDL_Event& event)
{
    if (event.type != SDL_KEYDOWN || event.key.repeat)
        return false;
    SDL_Keycode key = event.key.keysym.sym;
    bool isEnter = key == SDLK_RETURN || key == SDLK_KP_ENTER;
    return key == SDLK_F11 || (isEnter && (event.key.keysym.mod & KMOD_ALT) != 0);
}

static void ToggleFullscreen(Uint32 windowID)
{
    const SdlLibrary& sdl = SdlLibrary::Get();
    SDL_Window* window = sdl.GetWindowFromID(windowID);
    if (!window)
        return;
    bool isFullscreen = (sdl.GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN) != 0;
    if (sdl.SetWindowFullscreen(window, isFullscreen ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP) != 0)
        WarningString(std::string("The window cannot switch full screen: ") + sdl.GetError());
}

// While a modal view is up the game sees no input: keys, text and clicks answer the view.
static void HandleModalInput(const SDL_Event& event)
{
    AppModal& modal = AppModal::Shared();
    if (event.type == SDL_TEXTINPUT)
        modal.TypeText(event.text.text);
    else if (event.type == SDL_MOUSEBUTTONDOWN || event.type == SDL_FINGERDOWN)
        modal.Click();
    else if (event.type == SDL_KEYDOWN)
    {
        SDL_Keycode key = event.key.keysym.sym;
        if (key == SDLK_RETURN || key == SDLK_KP_ENTER)
            modal.PressKey(AppModal::kKeyReturn);
        else if (key == SDLK_ESCAPE)
            modal.PressKey(AppModal::kKeyEscape);
        else if (key == SDLK_TAB)
            modal.PressKey(AppModal::kKeyTab);
        else if (key == SDLK_BACKSPACE)
            modal.PressKey(AppModal::kKeyBackspace);
        else if (key >= SDLK_1 && key <= SDLK_9)
            modal.PressKey(AppModal::kKeyDigit1 + (key - SDLK_1));
    }
}

static bool IsUserInput(Uint32 type)
{
    return type == SDL_MOUSEMOTION || type == SDL_MOUSEBUTTONDOWN || type == SDL_MOUSEBUTTONUP ||
           type == SDL_FINGERDOWN || type == SDL_FINGERMOTION || type == SDL_FINGERUP || type == SDL_TEXTINPUT ||
           type == SDL_KEYDOWN;
}

void SdlDriver::PumpEvents(Application& application)
{
    if (!gIsStarted)
        return;
    SDL_Event event;
    while (SdlLibrary::Get().PollEvent(&event))
    {
        if (IsFullscreenToggle(event))
        {
            ToggleFullscreen(event.key.windowID);
            continue;
        }
        if (AppModal::Shared().IsPresenting() && IsUserInput(event.type))
        {
            HandleModalInput(event);
            continue;
        }
        switch (event.type)
        {
        case SDL_QUIT:
            application.RequestTermination();
            break;
        case SDL_MOUSEMOTION:
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            HandleMouse(application, event);
            break;
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP:
            HandleFinger(application, event);
            break;
        case SDL_TEXTINPUT:
            AppKeyboard::Shared().TypeText(event.text.text);
            break;
        case SDL_KEYDOWN:
            if (event.key.keysym.sym == SDLK_RETURN)
                AppKeyboard::Shared().PressReturn();
            else if (event.key.keysym.sym == SDLK_BACKSPACE)
                AppKeyboard::Shared().Backspace();
            break;
        case SDL_WINDOWEVENT:
            if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST)
                application.SetActive(false);
            else if (event.window.event == SDL_WINDOWEVENT_FOCUS_GAINED)
                application.SetActive(true);
            break;
        default:
            break;
        }
    }
}
