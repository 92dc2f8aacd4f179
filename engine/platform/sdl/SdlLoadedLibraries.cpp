// Each library is opened once, on the first call, and stays open for the rest of the run.
#include "engine/platform/sdl/SdlLoadedLibraries.h"

#include <dlfcn.h>

#include <cstdlib>
#include <system_error>
#include <thread>

#include "engine/core/ErrorLines.h"

namespace engine {

namespace {

// Opens the SDL libraries at run time and hands out their functions as tables of pointers. Each
// loader fills a function-local static with the table, a success flag and a reason, and the public
// functions return the table or pass the reason on. loadSdlAhead() runs the SDL loader early on
// another thread; a later sdlLibrary() or sdl() call shares that result, waiting if it is still
// being made. SDL_image has no table, just one cached pointer.
constexpr const char* kSdlFile = "libSDL2-2.0.so.0";
constexpr const char* kTtfFile = "libSDL2_ttf-2.0.so.0";
constexpr const char* kMixerFile = "libSDL2_mixer-2.0.so.0";
constexpr const char* kImageFile = "libSDL2_image-2.0.so.0";

// Points `to` at the named call of the library; false when it has none.
template <typename Call>
bool find(void* library, const char* name, Call& to) {
    void* found = ::dlsym(library, name);
    // A missing name leaves `to` null, which loadPictureFile() relies on when it ignores the
    // result.
    to = reinterpret_cast<Call>(found);
    return found != nullptr;
}

std::string lastLoadError(const char* file) {
    // dlerror() clears its message as it returns it, so this must run right after the failed
    // dlopen, before another dl call replaces the text.
    const char* why = ::dlerror();
    return why != nullptr ? std::string(why) : std::string("cannot load ") + file;
}

struct LoadedMixer {
    MixerLibrary calls{};
    bool loaded = false;
    std::string why;
};

const LoadedMixer& loadedMixer() {
    // The language runs this initialiser once even when threads race, and the others wait for it.
    // A failure is kept as well, so a later call does not try again.
    static const LoadedMixer mixer = [] {
        LoadedMixer result;
        void* library = ::dlopen(kMixerFile, RTLD_NOW | RTLD_LOCAL);
        if (library == nullptr) {
            result.why = lastLoadError(kMixerFile);
            return result;
        }
        MixerLibrary& c = result.calls;
        // The chain stops at the first missing call and leaves the later pointers null, so the
        // table may be used only when loaded is true.
        result.loaded =
            find(library, "Mix_Init", c.init) && find(library, "Mix_Quit", c.quit) &&
            find(library, "Mix_OpenAudio", c.openAudio) && find(library, "Mix_CloseAudio", c.closeAudio) &&
            find(library, "Mix_AllocateChannels", c.allocateChannels) &&
            find(library, "Mix_LoadWAV_RW", c.loadWavRw) && find(library, "Mix_FreeChunk", c.freeChunk) &&
            find(library, "Mix_VolumeChunk", c.volumeChunk) &&
            find(library, "Mix_PlayChannelTimed", c.playChannelTimed) &&
            find(library, "Mix_HaltChannel", c.haltChannel);
        if (!result.loaded) result.why = std::string(kMixerFile) + " lacks a call the game makes";
        return result;
    }();
    return mixer;
}

struct LoadedSdl {
    SdlCalls calls{};
    bool loaded = false;
    std::string why;
};

const LoadedSdl& loadedSdl() {
    static const LoadedSdl loaded = [] {
        LoadedSdl result;
        void* core = ::dlopen(kSdlFile, RTLD_NOW | RTLD_LOCAL);
        if (core == nullptr) {
            result.why = lastLoadError(kSdlFile);
            return result;
        }
        void* ttf = ::dlopen(kTtfFile, RTLD_NOW | RTLD_LOCAL);
        if (ttf == nullptr) {
            result.why = lastLoadError(kTtfFile);
            return result;
        }
        SdlCalls& c = result.calls;
        std::string missing;
// The macro argument serves as both the symbol's text and the member's name. The search goes on
// after a miss, so with SDL_Delay and TTF_Init both absent, the reason names TTF_Init.
#define GS_SDL_FIND(name) \
    if (!find(core, #name, c.name)) missing = #name;
        GS_SDL_CALLS(GS_SDL_FIND)
#undef GS_SDL_FIND
#define GS_TTF_FIND(name) \
    if (!find(ttf, #name, c.name)) missing = #name;
        GS_TTF_CALLS(GS_TTF_FIND)
#undef GS_TTF_FIND
        result.loaded = missing.empty();
        if (!result.loaded) result.why = "SDL lacks " + missing + ", a call the game makes";
        return result;
    }();
    return loaded;
}

}  // namespace

const SdlCalls* sdlLibrary(std::string& why) {
    const LoadedSdl& loaded = loadedSdl();
    if (loaded.loaded) return &loaded.calls;
    why = loaded.why;
    return nullptr;
}

void loadSdlAhead() {
    static struct Ahead {
        std::thread loading;
        ~Ahead() {
            // Destroying a std::thread that is still joinable ends the program through
            // std::terminate, so it is joined at exit.
            if (loading.joinable()) loading.join();
        }
    } ahead;
    if (ahead.loading.joinable()) return;
    try {
        // The result can be ignored here: the static keeps it, including any failure, for
        // sdlLibrary() to report.
        ahead.loading = std::thread([] { loadedSdl(); });
    } catch (const std::system_error&) {
        // No thread to spare: SDL loads when first needed.
    }
}

const SdlCalls& sdl() {
    const LoadedSdl& loaded = loadedSdl();
    if (!loaded.loaded) {
        // Only reachable through a fault of our own: every user checks the load first.
        writeErrorLine("glimmospecial: SDL was used without being loaded (" + loaded.why + ")");
        std::abort();
    }
    return loaded.calls;
}

const MixerLibrary* mixerLibrary(std::string& why) {
    const LoadedMixer& mixer = loadedMixer();
    if (mixer.loaded) return &mixer.calls;
    why = mixer.why;
    return nullptr;
}

SDL_Surface* loadPictureFile(const char* path) {
    static const decltype(&::IMG_Load) load = [] {
        decltype(&::IMG_Load) call = nullptr;
        void* library = ::dlopen(kImageFile, RTLD_NOW | RTLD_LOCAL);
        if (library != nullptr) find(library, "IMG_Load", call);
        return call;
    }();
    // Null covers a missing library, a missing symbol and a failed decode alike; a returned
    // surface is the caller's to free.
    return load != nullptr ? load(path) : nullptr;
}

}  // namespace engine
