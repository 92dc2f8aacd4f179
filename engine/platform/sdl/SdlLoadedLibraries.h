// SDL with SDL_ttf, SDL_mixer and SDL_image, opened when first needed rather than at the program's
// start: they bring dozens of display, sound-server and codec libraries with them, and a scripted run
// opens no window, never plays a sound, and draws (and so needs SDL at all) only for its shots.
#pragma once

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_mixer.h>
#include <SDL_ttf.h>

#include <string>

namespace engine {

// The calls of SDL and SDL_ttf the desktop back end makes, each under its own name.
// clang-format off
#define GS_SDL_CALLS(X) \
    X(SDL_ConvertSurfaceFormat) \
    X(SDL_CreateRenderer) \
    X(SDL_CreateRGBSurfaceWithFormatFrom) \
    X(SDL_CreateSoftwareRenderer) \
    X(SDL_CreateTexture) \
    X(SDL_CreateThread) \
    X(SDL_CreateWindow) \
    X(SDL_Delay) \
    X(SDL_DestroyRenderer) \
    X(SDL_DestroyTexture) \
    X(SDL_DestroyWindow) \
    X(SDL_FreeSurface) \
    X(SDL_GetCurrentVideoDriver) \
    X(SDL_GetDisplayUsableBounds) \
    X(SDL_GetError) \
    X(SDL_GetPerformanceCounter) \
    X(SDL_GetPerformanceFrequency) \
    X(SDL_getenv) \
    X(SDL_InitSubSystem) \
    X(SDL_LockSurface) \
    X(SDL_PollEvent) \
    X(SDL_QuitSubSystem) \
    X(SDL_RenderClear) \
    X(SDL_RenderCopy) \
    X(SDL_RenderFlush) \
    X(SDL_RenderGeometry) \
    X(SDL_RenderPresent) \
    X(SDL_RenderSetLogicalSize) \
    X(SDL_RWFromFile) \
    X(SDL_SetHintWithPriority) \
    X(SDL_SetRenderDrawBlendMode) \
    X(SDL_SetRenderDrawColor) \
    X(SDL_SetTextureBlendMode) \
    X(SDL_SetTextureScaleMode) \
    X(SDL_SetWindowTitle) \
    X(SDL_UnlockSurface) \
    X(SDL_UpdateTexture) \
    X(SDL_WaitThread)
#define GS_TTF_CALLS(X) \
    X(TTF_CloseFont) \
    X(TTF_Init) \
    X(TTF_OpenFont) \
    X(TTF_RenderUTF8_Blended) \
    X(TTF_RenderUTF8_Blended_Wrapped) \
    X(TTF_SetFontSize) \
    X(TTF_SetFontWrappedAlign) \
    X(TTF_WasInit)
// clang-format on

struct SdlCalls {
#define GS_SDL_MEMBER(name) decltype(&::name) name;
    GS_SDL_CALLS(GS_SDL_MEMBER)
    GS_TTF_CALLS(GS_SDL_MEMBER)
#undef GS_SDL_MEMBER
};

// SDL's and SDL_ttf's calls, loading both libraries on the first call (from any thread); none when
// they cannot be loaded, and why then says so.
const SdlCalls* sdlLibrary(std::string& why);

// Starts loading SDL and SDL_ttf on a thread of their own, so that a window about to open finds them
// loaded (the first sdlLibrary() call waits for that thread); the run waits for it before it ends.
void loadSdlAhead();

// The calls once sdlLibrary() has given them: only code that runs after a successful load (on
// something it made) uses this.
const SdlCalls& sdl();

// The SDL_mixer calls the sound back end makes.
struct MixerLibrary {
    decltype(&::Mix_Init) init;
    decltype(&::Mix_Quit) quit;
    decltype(&::Mix_OpenAudio) openAudio;
    decltype(&::Mix_CloseAudio) closeAudio;
    decltype(&::Mix_AllocateChannels) allocateChannels;
    decltype(&::Mix_LoadWAV_RW) loadWavRw;
    decltype(&::Mix_FreeChunk) freeChunk;
    decltype(&::Mix_VolumeChunk) volumeChunk;
    decltype(&::Mix_PlayChannelTimed) playChannelTimed;
    decltype(&::Mix_HaltChannel) haltChannel;
};

// SDL_mixer's calls, loading the library on the first call (from any thread); none when it cannot be
// loaded, and why then says so.
const MixerLibrary* mixerLibrary(std::string& why);

// IMG_Load through SDL_image, loaded on the first call; none when the library cannot be loaded or the
// file not decoded.
SDL_Surface* loadPictureFile(const char* path);

}  // namespace engine
