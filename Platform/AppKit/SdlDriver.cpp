#define OXBEL_LOG_FILE "Platform/AppKit/SdlDriver"
#include "Platform/AppKit/SdlDriver.h"

#include <SDL.h>
#include <cstdlib>
#include <string>

#include "Platform/AppKit/AppKeyboard.h"
#include "Platform/AppKit/AppModal.h"
#include "Platform/AppKit/AppScreen.h"
#include "Platform/AppKit/Application.h"
#include "Platform/AppKit/SdlLibrary.h"
#include "Runtime/Utilities/LogAssert.h"

static bool gIsStarted = false;

bool SdlDriver::TryStart()
{
    if (gIsStarted)
        return true;
    const char* display = getenv("DISPLAY");
    const char* wayland = getenv("WAYLAND_DISPLAY");
    if ((!display || !display[0]) && (!wayland || !wayland[0]))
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
    if (sdl->InitSubSystem(SDL_INIT_VIDEO) != 0)
        return false;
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

void SdlDriver::ShowNativeWindow(void* window)
{
    if (window)
        SdlLibrary::Get().ShowWindow(static_cast<SDL_Window*>(window));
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
static int64_t MousePointer(int button)
{
    return -static_cast<int64_t>(button);
}

// The window shows the portrait surface pixel for pixel: a pixel position over the scale is the window point.
static void ToWindowPoint(float pixelX, float pixelY, float& x, float& y)
{
    float scale = AppScreen::Main().GetScale();
    x = pixelX / scale;
    y = pixelY / scale;
}

static void HandleMouse(Application& application, const SDL_Event& event)
{
    float x = 0.0F, y = 0.0F;
    if (event.type == SDL_MOUSEMOTION)
    {
        ToWindowPoint(static_cast<float>(event.motion.x), static_cast<float>(event.motion.y), x, y);
        for (int button = SDL_BUTTON_LEFT; button <= SDL_BUTTON_RIGHT; ++button)
            if (event.motion.state & SDL_BUTTON(button))
                application.PointerMove(MousePointer(button), x, y);
        return;
    }
    if (event.button.button > SDL_BUTTON_RIGHT)
        return;
    ToWindowPoint(static_cast<float>(event.button.x), static_cast<float>(event.button.y), x, y);
    if (event.type == SDL_MOUSEBUTTONDOWN)
        application.PointerDown(MousePointer(event.button.button), x, y);
    else
        application.PointerUp(MousePointer(event.button.button), x, y, false);
}

static void HandleFinger(Application& application, const SDL_Event& event)
{
    const SdlLibrary& sdl = SdlLibrary::Get();
    SDL_Window* window = sdl.GetWindowFromID(event.tfinger.windowID);
    int width = 0, height = 0;
    if (window)
        sdl.GetWindowSize(window, &width, &height);
    float x = 0.0F, y = 0.0F;
    ToWindowPoint(event.tfinger.x * static_cast<float>(width), event.tfinger.y * static_cast<float>(height), x, y);
    int64_t pointer = static_cast<int64_t>(event.tfinger.fingerId & 0x7FFFFFFFFFFFFFFF);
    if (event.type == SDL_FINGERDOWN)
        application.PointerDown(pointer, x, y);
    else if (event.type == SDL_FINGERMOTION)
        application.PointerMove(pointer, x, y);
    else
        application.PointerUp(pointer, x, y, false);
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
