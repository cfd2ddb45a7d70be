#pragma once

// SDL (the desktop window and the sound device) and the libraries it brings (X11, Wayland, the
// sound servers) are loaded when a window or the sound device is first opened, not when the
// program starts: a headless run never needs them. Callers use SDL through sdl().

#include <SDL.h>

#include <string>

namespace svc {

// Every SDL function the program calls.
#define QV_SDL_FUNCTIONS(X)                                                                                    \
    X(SDL_CreateRenderer)                                                                                      \
    X(SDL_CreateTexture) X(SDL_CreateWindow) X(SDL_DestroyRenderer) X(SDL_DestroyTexture) X(SDL_DestroyWindow) \
        X(SDL_GetCurrentVideoDriver) X(SDL_GetError) X(SDL_GetMouseState) X(SDL_Init) X(SDL_InitSubSystem)     \
            X(SDL_OpenAudioDevice) X(SDL_PauseAudioDevice) X(SDL_PollEvent) X(SDL_Quit) X(SDL_QuitSubSystem)   \
                X(SDL_RenderClear) X(SDL_RenderCopy) X(SDL_RenderPresent) X(SDL_RenderSetLogicalSize)          \
                    X(SDL_RenderWindowToLogical) X(SDL_SetHint) X(SDL_StartTextInput) X(SDL_UpdateTexture)

struct SdlLibrary {
#define QV_SDL_POINTER(name) decltype(&::name) name = nullptr;
    QV_SDL_FUNCTIONS(QV_SDL_POINTER)
#undef QV_SDL_POINTER
};

// Loads SDL the first time (any thread); false, with the reason, when it cannot be.
bool loadSdlLibrary(std::string& reason);
// SDL's functions; only after loadSdlLibrary() returned true.
const SdlLibrary& sdl();

}  // namespace svc
