// Hand-written SDL drawing of recorded quads: the yardstick of the engine's renderer.
#include "RawDraw.h"

#include <SDL_image.h>

#include <algorithm>
#include <cmath>

namespace {

constexpr int kBytesPerPixel = 4;
constexpr uint8_t kOpaque = 255;
// The split SDL's software renderer turns into rectangle copies; rotated quads are triangles either way.
constexpr int kQuadIndices[] = {0, 1, 3, 1, 2, 3};

// Texture coordinates multiplied back to pixels carry float error, so 64.0004 counts as whole and
// 64.25 does not.
bool isWhole(float value) { return std::fabs(value - std::round(value)) < 1e-3f; }

// Rows are stepped by pitch, which may exceed width * 4 because of padding. The first alpha below
// 255 ends the scan.
bool opaquePixels(const uint8_t* rgba, int width, int height, int pitch) {
    for (int y = 0; y < height; ++y) {
        const uint8_t* row = rgba + static_cast<size_t>(y) * pitch;
        for (int x = 0; x < width; ++x) {
            if (row[x * kBytesPerPixel + 3] != kOpaque) return false;
        }
    }
    return true;
}

}  // namespace

// The textures must exist before the quads are added, because add() looks up both the texture and
// its opacity to choose each step.
RawDraw::RawDraw(const QuadRecorder& recorded, const std::vector<QuadRecorder::Quad>& frame, int width,
                 int height)
    : surface_(SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32)),
      renderer_(SDL_CreateSoftwareRenderer(surface_)) {
    for (const auto& [handle, source] : recorded.sources()) {
        bool opaque = false;
        SDL_Texture* texture = makeTexture(source, opaque);
        textures_[handle] = texture;
        opaque_[texture] = opaque;
    }
    for (const QuadRecorder::Quad& quad : frame) add(quad, height);
}

// Textures belong to the renderer and the renderer draws into the surface, so they are released in
// that order.
RawDraw::~RawDraw() {
    for (auto& entry : textures_) SDL_DestroyTexture(entry.second);
    SDL_DestroyRenderer(renderer_);
    SDL_FreeSurface(surface_);
}

SDL_Texture* RawDraw::makeTexture(const QuadRecorder::Source& source, bool& opaque) {
    SDL_Texture* texture = nullptr;
    if (!source.file.empty()) {
        SDL_Surface* loaded = IMG_Load(source.file.c_str());
        // Whatever the file's format, this puts the alpha in every fourth byte, where opaquePixels
        // reads it.
        SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
        opaque = opaquePixels(static_cast<const uint8_t*>(rgba->pixels), rgba->w, rgba->h, rgba->pitch);
        texture = SDL_CreateTextureFromSurface(renderer_, rgba);
        SDL_FreeSurface(rgba);
        SDL_FreeSurface(loaded);
    } else {
        texture = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, source.width,
                                    source.height);
        SDL_UpdateTexture(texture, nullptr, source.rgba.data(), source.width * kBytesPerPixel);
        opaque = opaquePixels(source.rgba.data(), source.width, source.height, source.width * kBytesPerPixel);
    }
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(texture, SDL_ScaleModeLinear);
    return texture;
}

// Turns one quad into a step of its own or appends it to the last triangle run. Recorded y grows
// upwards and SDL's downwards, hence the subtractions from height.
void RawDraw::add(const QuadRecorder::Quad& quad, int height) {
    ++quads_;
    const auto found = textures_.find(quad.texture);
    SDL_Texture* texture = found == textures_.end() ? nullptr : found->second;
    // A null handle is an untextured quad and carries on. A skipped quad has already been counted
    // in quads_.
    if (quad.texture != nullptr && texture == nullptr) return;  // a render target: not part of these frames
    const engine::Vertex* v = quad.vertices;  // bottom-left, bottom-right, top-right, top-left
    const auto sameColour = [](const engine::Vertex& a, const engine::Vertex& b) {
        return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a;
    };
    const bool uniform = sameColour(v[0], v[1]) && sameColour(v[0], v[2]) && sameColour(v[0], v[3]);
    // A rectangle copy can't express rotation or mirroring, so the corners must line up and u must
    // grow to the right. The top v must be the smaller one, as v runs down the picture.
    const bool upright = v[0].y == v[1].y && v[2].y == v[3].y && v[0].x == v[3].x && v[1].x == v[2].x &&
                         v[0].x < v[1].x && v[0].y < v[3].y && v[0].u == v[3].u && v[1].u == v[2].u &&
                         v[0].v == v[1].v && v[2].v == v[3].v && v[0].u < v[1].u && v[3].v < v[0].v;
    Step step{texture, false, false, {}, {}, {v[0].r, v[0].g, v[0].b, v[0].a}, {}, {}};
    if (uniform && upright) {
        int textureWidth = 0, textureHeight = 0;
        if (texture != nullptr) SDL_QueryTexture(texture, nullptr, nullptr, &textureWidth, &textureHeight);
        // Texture coordinates become pixel edges: u = 0.25 in a picture 128 wide is 32. Without a
        // texture the size is 0, so every edge is 0 and passes the test below.
        const float left = v[3].u * textureWidth, top = v[3].v * textureHeight;
        const float right = v[1].u * textureWidth, bottom = v[1].v * textureHeight;
        // SDL_Rect holds integers, so a source edge inside a pixel would shift; such quads go on
        // as triangles.
        if (isWhole(left) && isWhole(top) && isWhole(right) && isWhole(bottom)) {
            step.copy = true;
            // Blending can be skipped only if neither the picture nor the quad's alpha lets the
            // background through.
            step.opaque = texture != nullptr && opaque_[texture] && v[0].a == kOpaque;
            step.source = {static_cast<int>(std::lround(left)), static_cast<int>(std::lround(top)),
                           static_cast<int>(std::lround(right - left)),
                           static_cast<int>(std::lround(bottom - top))};
            // The target starts at its top edge: with height 800, a quad from y 100 to 150 gets y
            // 650 and height 50.
            step.target = {v[3].x, height - v[3].y, v[1].x - v[0].x, v[3].y - v[0].y};
            steps_.push_back(step);
            return;
        }
    }
    // Only the last step can be extended, which keeps the recorded drawing order where quads
    // overlap. Colours may differ within a run, since each vertex carries its own.
    if (steps_.empty() || steps_.back().copy || steps_.back().texture != texture) steps_.push_back(step);
    Step& run = steps_.back();
    // Indices count from the start of the run: its second quad has base 4 and adds 4, 5, 7, 5, 6,
    // 7.
    const int base = static_cast<int>(run.vertices.size());
    for (int i = 0; i < 4; ++i) {
        run.vertices.push_back(
            {{v[i].x, height - v[i].y}, {v[i].r, v[i].g, v[i].b, v[i].a}, {v[i].u, v[i].v}});
    }
    for (int index : kQuadIndices) run.indices.push_back(base + index);
}

void RawDraw::draw() {
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, kOpaque);
    SDL_RenderClear(renderer_);
    for (const Step& step : steps_) {
        if (!step.copy) {
            SDL_RenderGeometry(renderer_, step.texture, step.vertices.data(),
                               static_cast<int>(step.vertices.size()), step.indices.data(),
                               static_cast<int>(step.indices.size()));
        } else if (step.texture == nullptr) {
            // An untextured rectangle has no picture to modulate, so its colour goes in as the
            // draw colour.
            SDL_SetRenderDrawColor(renderer_, step.colour.r, step.colour.g, step.colour.b, step.colour.a);
            SDL_RenderFillRectF(renderer_, &step.target);
        } else {
            SDL_SetTextureColorMod(step.texture, step.colour.r, step.colour.g, step.colour.b);
            SDL_SetTextureAlphaMod(step.texture, step.colour.a);
            if (step.opaque) SDL_SetTextureBlendMode(step.texture, SDL_BLENDMODE_NONE);
            SDL_RenderCopyF(renderer_, step.texture, &step.source, &step.target);
            // These settings stay with the texture, so they are put back after each copy;
            // otherwise a later triangle run of the same picture would be drawn without blending.
            SDL_SetTextureBlendMode(step.texture, SDL_BLENDMODE_BLEND);
            SDL_SetTextureColorMod(step.texture, kOpaque, kOpaque, kOpaque);
            SDL_SetTextureAlphaMod(step.texture, kOpaque);
        }
    }
    // SDL may queue the calls above; flushing runs them now, so their cost falls within draw().
    SDL_RenderFlush(renderer_);
}

// Fills of untextured rectangles are counted too, as they also have copy set.
size_t RawDraw::rectangleCopies() const {
    return static_cast<size_t>(
        std::count_if(steps_.begin(), steps_.end(), [](const Step& s) { return s.copy; }));
}
