// The asset files the games load, and the SDL-based readers the asset tests check them with.
#include "AssetCatalogue.h"

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_mixer.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>

namespace assets_test {

namespace {

// audioReady asks the mixer for this rate and buffer size, but loadSound reads the real rate back
// from the device instead of relying on the constant.
constexpr int kMixRateHz = 44100;
constexpr int kMixChunkSamples = 1024;
constexpr int kProbeFontSize = 24;

// Builds the names in a loop because the numbering has a gap: there is no num10, so 9 is followed
// by 11 and 12. allPictures appends these to its written-out list.
std::vector<std::string> keypadPictures() {
    std::vector<std::string> paths;
    for (int number : {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 11, 12}) {
        paths.push_back("game2/nvalue/num" + std::to_string(number) + ".png");
    }
    return paths;
}

// Decodes code points from UTF-8; malformed bytes come back as U+FFFD.
std::vector<uint32_t> codePoints(const std::string& text) {
    std::vector<uint32_t> out;
    for (size_t i = 0; i < text.size();) {
        const auto byte = static_cast<unsigned char>(text[i]);
        // The lead byte's top bits give the number of continuation bytes. A byte that can't start
        // a sequence, such as a stray 0x80, gives -1.
        int extra = byte < 0x80           ? 0
                    : (byte >> 5) == 0x6  ? 1
                    : (byte >> 4) == 0xE  ? 2
                    : (byte >> 3) == 0x1E ? 3
                                          : -1;
        // Catches a sequence cut off by the end of the text before the loop below reads past it.
        // Only one byte is skipped, so decoding resumes at the very next one.
        if (extra < 0 || i + extra >= text.size()) {
            out.push_back(0xFFFD);
            ++i;
            continue;
        }
        // The mask keeps the payload bits of the lead byte: 0x1F, 0x0F or 0x07 for one, two or
        // three continuation bytes. For E2 82 AC, extra is 2 and cp starts as 2, then becomes 0x82
        // and finally 0x20AC.
        uint32_t cp = extra == 0 ? byte : byte & (0x3F >> extra);
        for (int k = 1; k <= extra; ++k) {
            cp = (cp << 6) | (static_cast<unsigned char>(text[i + k]) & 0x3F);
        }
        out.push_back(cp);
        i += extra + 1;
    }
    return out;
}

bool audioReady() {
    // The static makes the setup run once per process, on first use. A failure is remembered too,
    // so later calls return false without trying again.
    static const bool ready = [] {
        // The last argument 0 keeps a driver already set in the environment; otherwise the dummy
        // driver lets the mixer open without sound hardware. It must be set before the audio
        // subsystem starts, which is when SDL reads it.
        setenv("SDL_AUDIODRIVER", "dummy", 0);
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
            return false;
        }
        Mix_Init(MIX_INIT_MP3);
        // Mix_LoadWAV converts what it loads to the opened device's format, so the device has to
        // be open first. Asking for 32-bit floats here is what allows loadSound to read the chunk
        // as floats.
        return Mix_OpenAudio(kMixRateHz, AUDIO_F32SYS, 1, kMixChunkSamples) == 0;
    }();
    return ready;
}

}  // namespace

// Has no trailing slash, so a caller joining a catalogue path to it must add one.
std::string assetsRoot() { return std::string(GS_SOURCE_DIR) + "/assets"; }

std::string englishRoot() { return assetsRoot() + "/lang/en"; }

const std::vector<std::string>& allPictures() {
    // Built on the first call and kept for the whole run, so the returned reference stays valid.
    static const std::vector<std::string> pictures = [] {
        std::vector<std::string> p = {
            // Star game: board, effects, menu, play screen, overlays.
            "glimmo/background.png", "glimmo/block_red.png", "glimmo/block_blue.png",
            "glimmo/block_yellow.png", "glimmo/block_green.png", "glimmo/block_purple.png",
            "glimmo/block_select.png", "glimmo/particle.png", "glimmo/title_glimmo.png",
            "glimmo/menu_start.png", "glimmo/menu_restore_game.png", "glimmo/menu_restore_game_black.png",
            "glimmo/menu_quit.png", "glimmo/zinq.png", "glimmo/zinq2.png", "glimmo/option_button.png",
            "glimmo/button_music.png", "glimmo/button_music_disabled.png", "glimmo/combo_good.png",
            "glimmo/combo_awesome.png", "glimmo/combo_cool.png", "glimmo/combo_fantastic.png",
            "glimmo/cancel_game.png", "glimmo/continue_game.png", "glimmo/restart_game.png",
            // Number-path game: board, header, toast, menu, overlays.
            "game2/background_top.png", "game2/background_bottom.png", "game2/game/cheng2.png",
            "game2/game/chengn.png", "game2/game/chu2.png", "game2/game/gx.png", "game2/game/jia2.png",
            "game2/game/jian2.png", "game2/game/xden.png", "game2/game/xde2.png", "game2/game/start.png",
            "game2/game/end.png", "game2/game/normaltile.png", "game2/game/start_tip.png",
            "game2/game/end_tip.png", "game2/top/top_menu.png", "game2/toast_bg.png", "game2/close_x.png",
            "game2/menu/menu_logo.png", "game2/menu/menu_start.png", "game2/menu/menu_start_pressed.png",
            "game2/menu/menu_quit.png", "game2/menu/menu_quit_pressed.png", "game2/menu/glimmo.png",
            "game2/nvalue/n_value_selector_title.png", "game2/nvalue/value.png", "game2/result/win.png",
            "game2/result/gameover.png", "game2/result/goback.png", "game2/result/next.png",
            "game2/result/replay.png", "game2/result/game_finished.png", "game2/pause/continue.png",
            "game2/pause/goback.png", "game2/pause/replay.png", "game2/chance_use_up/chance_use_up_title.png",
            "game2/chance_use_up/confirm.png",
            // 2048: board and header boxes at the asset root.
            "background.png", "item.png", "2048bg.png", "scorebg.png", "menubg.png"};
        for (const auto& key : keypadPictures()) {
            p.push_back(key);
        }
        return p;
    }();
    return pictures;
}

const std::vector<std::string>& allFonts() {
    static const std::vector<std::string> fonts = {"glimmo/minijz.ttf", "game2/fonts/minijz.ttf",
                                                   "fonts/minijz.ttf", "fonts/ClearSans-Bold.ttf"};
    return fonts;
}

const std::vector<std::string>& allSounds() {
    static const std::vector<std::string> sounds = {"glimmo/audio/select.mp3", "glimmo/audio/broken.mp3",
                                                    "glimmo/audio/gameover.mp3"};
    return sounds;
}

const std::vector<std::string>& allStringTables() {
    static const std::vector<std::string> tables = {"glimmo/chinese/chinesestring.xml",
                                                    "game2/chinese/chinesestring.xml"};
    return tables;
}

Picture loadPicture(const std::string& fullPath) {
    Picture picture;
    SDL_Surface* loaded = IMG_Load(fullPath.c_str());
    if (loaded == nullptr) {
        return picture;
    }
    // RGBA32 means the bytes lie in the order R, G, B, A on any endianness, whatever format the
    // file decoded to.
    SDL_Surface* converted = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    if (converted == nullptr) {
        return picture;
    }
    picture.width = converted->w;
    picture.height = converted->h;
    // The cast comes first so that the product is computed in size_t rather than int.
    picture.rgba.resize(static_cast<size_t>(converted->w) * converted->h * 4);
    SDL_LockSurface(converted);
    for (int y = 0; y < converted->h; ++y) {
        // Rows are found by pitch, which may be larger than width * 4, and packed without padding.
        // At width 3, each row takes 12 bytes and row 2 starts at byte 24 of rgba.
        const auto* row =
            static_cast<const uint8_t*>(converted->pixels) + static_cast<size_t>(y) * converted->pitch;
        std::copy(row, row + converted->w * 4,
                  picture.rgba.begin() + static_cast<size_t>(y) * converted->w * 4);
    }
    SDL_UnlockSurface(converted);
    SDL_FreeSurface(converted);
    return picture;
}

Sound loadSound(const std::string& fullPath) {
    Sound sound;
    if (!audioReady()) {
        return sound;
    }
    Mix_Chunk* chunk = Mix_LoadWAV(fullPath.c_str());
    if (chunk == nullptr) {
        return sound;
    }
    int rate = 0;
    Uint16 format = 0;
    int channels = 0;
    // The device may have opened with another rate or channel count than requested, so the actual
    // values are used from here on.
    Mix_QuerySpec(&rate, &format, &channels);
    const auto* samples = reinterpret_cast<const float*>(chunk->abuf);
    // alen counts bytes. In mono, 352800 bytes are 88200 samples, or 2 seconds at 44100 Hz; in
    // stereo they are 44100 frames.
    const size_t count = chunk->alen / sizeof(float) / std::max(1, channels);
    sound.rate = rate;
    sound.samples.reserve(count);
    for (size_t i = 0; i < count; ++i) {
        // Samples are interleaved by channel, so this step keeps the first channel of each frame
        // and skips the others.
        sound.samples.push_back(samples[i * channels]);
    }
    Mix_FreeChunk(chunk);
    return sound;
}

bool fontOpens(const std::string& fullPath) { return fontCovers(fullPath, ""); }

bool fontCovers(const std::string& fullPath, const std::string& utf8Text, std::string* missing) {
    // The font library is started on first need and left running, so later calls skip this.
    if (TTF_WasInit() == 0 && TTF_Init() != 0) {
        return false;
    }
    TTF_Font* font = TTF_OpenFont(fullPath.c_str(), kProbeFontSize);
    // Returns without touching missing, unlike a failure caused by absent glyphs.
    if (font == nullptr) {
        return false;
    }
    bool covered = true;
    // Goes on after the first gap so that missing collects each one. It is appended to, never
    // cleared, and a code point repeated in the text is listed again. U+FFFD from malformed text
    // is looked up like any other character.
    for (uint32_t cp : codePoints(utf8Text)) {
        if (TTF_GlyphIsProvided32(font, cp) == 0) {
            covered = false;
            if (missing != nullptr) {
                *missing += "U+" + std::to_string(cp) + " ";
            }
        }
    }
    TTF_CloseFont(font);
    return covered;
}

std::vector<std::string> filesBelow(const std::string& root) {
    std::vector<std::string> files;
    std::error_code error;
    // The error_code forms report failure to open or advance through error instead of throwing. A
    // root that can't be opened gives an empty list; an error midway ends the walk with the files
    // found so far.
    for (std::filesystem::recursive_directory_iterator it(root, error), end; !error && it != end;
         it.increment(error)) {
        if (it->is_regular_file()) {
            // generic_string uses forward slashes on every platform, the same form as the
            // catalogue's paths.
            files.push_back(std::filesystem::relative(it->path(), root).generic_string());
        }
    }
    // Directory iteration order is unspecified, so sorting makes the result repeatable.
    std::sort(files.begin(), files.end());
    return files;
}

}  // namespace assets_test
