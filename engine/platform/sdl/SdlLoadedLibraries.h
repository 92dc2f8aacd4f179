// SDL_mixer and SDL_image, opened when first needed rather than at the program's start: they bring
// dozens of codec and sound-server libraries with them, and a scripted run never plays a sound and
// decodes pictures only for shots.
#pragma once

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_mixer.h>

#include <string>

namespace engine {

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
