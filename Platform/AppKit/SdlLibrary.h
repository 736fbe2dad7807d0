/*
 * Declares a table of SDL function pointers filled at run time from the shared library rather than
 * bound by the linker. One list macro names each entry once, as a pair of table member and SDL
 * symbol. This header expands it into fields, and SdlLibrary.cpp expands the same list into symbol
 * lookups, so the two sides cannot drift apart. The table is filled once, by the first call to
 * TryOpen or Get, and is kept for the rest of the process. Callers then go through it, as in
 * SdlLibrary::Get().PollEvent(&event), instead of calling SDL_PollEvent directly; SDL.h is still
 * included for types, constants and the prototypes the fields take their types from.
 */
#pragma once
#include <SDL.h>

#include <string>

// The SDL entry points the player calls, opened on first use instead of linked. Linked, SDL and the window-system,
// sound-server and desktop-bus libraries it needs were loaded and relocated before main on every start, most of
// the process's start-up linking, though a headless run needs SDL only once its sound device starts.
#define OXBEL_SDL_FUNCTIONS(X)                                                                                         \
    X(InitSubSystem, SDL_InitSubSystem)                                                                                \
    X(QuitSubSystem, SDL_QuitSubSystem)                                                                                \
    X(WasInit, SDL_WasInit)                                                                                            \
    X(Quit, SDL_Quit)                                                                                                  \
    X(GetError, SDL_GetError)                                                                                          \
    X(GetCurrentVideoDriver, SDL_GetCurrentVideoDriver)                                                                \
    X(TLSCleanup, SDL_TLSCleanup)                                                                                      \
    X(SetHint, SDL_SetHint)                                                                                            \
    X(PollEvent, SDL_PollEvent)                                                                                        \
    X(PumpEvents, SDL_PumpEvents)                                                                                      \
    X(StartTextInput, SDL_StartTextInput)                                                                              \
    X(StopTextInput, SDL_StopTextInput)                                                                                \
    X(CreateWindow, SDL_CreateWindow)                                                                                  \
    X(DestroyWindow, SDL_DestroyWindow)                                                                                \
    X(ShowWindow, SDL_ShowWindow)                                                                                      \
    X(GetWindowFromID, SDL_GetWindowFromID)                                                                            \
    X(GetWindowSize, SDL_GetWindowSize)                                                                                \
    X(SetWindowSize, SDL_SetWindowSize)                                                                                \
    X(SetWindowPosition, SDL_SetWindowPosition)                                                                        \
    X(GetWindowFlags, SDL_GetWindowFlags)                                                                              \
    X(SetWindowFullscreen, SDL_SetWindowFullscreen)                                                                    \
    X(SetWindowIcon, SDL_SetWindowIcon)                                                                                \
    X(CreateRGBSurfaceWithFormatFrom, SDL_CreateRGBSurfaceWithFormatFrom)                                              \
    X(FreeSurface, SDL_FreeSurface)                                                                                    \
    X(GetWindowDisplayIndex, SDL_GetWindowDisplayIndex)                                                                \
    X(GetDisplayUsableBounds, SDL_GetDisplayUsableBounds)                                                              \
    X(GLGetDrawableSize, SDL_GL_GetDrawableSize)                                                                       \
    X(GLSetAttribute, SDL_GL_SetAttribute)                                                                             \
    X(GLCreateContext, SDL_GL_CreateContext)                                                                           \
    X(GLDeleteContext, SDL_GL_DeleteContext)                                                                           \
    X(GLMakeCurrent, SDL_GL_MakeCurrent)                                                                               \
    X(GLSwapWindow, SDL_GL_SwapWindow)                                                                                 \
    X(GetNumAudioDevices, SDL_GetNumAudioDevices)                                                                      \
    X(GetAudioDeviceName, SDL_GetAudioDeviceName)                                                                      \
    X(GetAudioDeviceFormat, SDL_GetAudioDeviceSpec)                                                                    \
    X(OpenAudioDevice, SDL_OpenAudioDevice)                                                                            \
    X(PauseAudioDevice, SDL_PauseAudioDevice)                                                                          \
    X(CloseAudioDevice, SDL_CloseAudioDevice)

// Most members are named after their SDL function without the SDL_ prefix, and GL ones also drop
// the inner underscore, so sdl.GLSwapWindow(window) stands for SDL_GL_SwapWindow(window). Both
// accessors hand out the same static instance rather than separate copies.
struct SdlLibrary
{
    // The library, loaded by the first call from any thread; it stays loaded until the process ends. Null when it
    // cannot be loaded, with the reason in error.
    static const SdlLibrary* TryOpen(std::string* error = nullptr);
    // Only once TryOpen succeeded (a subsystem of SDL was started).
    static const SdlLibrary& Get();

// For X(GetError, SDL_GetError) this declares a field GetError, initialised to null, whose type is
// a pointer to SDL_GetError exactly as SDL.h declares it. Because the type comes from the header,
// each call through the table is checked against SDL's own prototype at compile time.
#define OXBEL_SDL_DECLARE(member, symbol) decltype(&::symbol) member = nullptr;
    // Expanding the list here gives one field per X line. Adding an entry point means adding one
    // line to OXBEL_SDL_FUNCTIONS; that line also makes the filler in SdlLibrary.cpp look the
    // symbol up, and the filler returns false when the library lacks it.
    OXBEL_SDL_FUNCTIONS(OXBEL_SDL_DECLARE)
#undef OXBEL_SDL_DECLARE
};
