// The yardstick of bench/memory: a bare SDL window of the game's size with a software renderer, showing
// a streamed frame of that size for a while, and nothing else (no pictures, fonts, sound or store).
// Usage: bench_bare_window [--size WxH] [--frames N]
#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

int main(int argc, char** argv) {
    int width = 480, height = 800, frames = 300;
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string option = argv[i];
        if (option == "--size" && std::sscanf(argv[i + 1], "%dx%d", &width, &height) != 2) return 2;
        if (option == "--frames") frames = std::atoi(argv[i + 1]);
    }
    if (width <= 0 || height <= 0) return 2;
    // As the game's window does: the frame goes to the window through the display's shared memory, with
    // no GL context opened only to read the driver's vendor.
    SDL_SetHintWithPriority(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0", SDL_HINT_DEFAULT);
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        std::fprintf(stderr, "bench_bare_window: %s\n", SDL_GetError());
        return 1;
    }
    SDL_Window* window =
        SDL_CreateWindow("bare", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, width, height, 0);
    SDL_Renderer* renderer =
        window != nullptr ? SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE) : nullptr;
    SDL_Texture* shown = renderer != nullptr ? SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGBA32,
                                                                 SDL_TEXTUREACCESS_STREAMING, width, height)
                                             : nullptr;
    if (shown == nullptr) {
        std::fprintf(stderr, "bench_bare_window: %s\n", SDL_GetError());
        SDL_Quit();
        return 1;
    }
    std::vector<Uint32> frame(static_cast<size_t>(width) * height);
    for (int i = 0; i < frames; ++i) {
        SDL_Event event;
        while (SDL_PollEvent(&event)) {
        }
        for (size_t p = 0; p < frame.size(); ++p)
            frame[p] = static_cast<Uint32>(p * 2654435761u + i) | 0xFF000000u;
        SDL_UpdateTexture(shown, nullptr, frame.data(), width * 4);
        SDL_RenderClear(renderer);
        SDL_RenderCopy(renderer, shown, nullptr, nullptr);
        SDL_RenderPresent(renderer);
    }
    SDL_DestroyTexture(shown);
    SDL_DestroyRenderer(renderer);
    SDL_DestroyWindow(window);
    SDL_Quit();
    return 0;
}
