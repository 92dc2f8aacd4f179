// The recorded quads of one frame drawn straight through SDL the fastest way it offers: axis-aligned,
// one-coloured quads as rectangle copies or fills, the others as triangles in one call per picture, on a
// software renderer of its own.
#pragma once

#include <SDL.h>

#include <map>
#include <vector>

#include "QuadRecorder.h"

class RawDraw {
public:
    RawDraw(const QuadRecorder& recorded, const std::vector<QuadRecorder::Quad>& frame, int width,
            int height);
    ~RawDraw();
    RawDraw(const RawDraw&) = delete;
    RawDraw& operator=(const RawDraw&) = delete;

    // Clears and draws the frame, and waits until SDL has drawn it.
    void draw();
    size_t quads() const { return quads_; }
    size_t rectangleCopies() const;

private:
    struct Step {
        SDL_Texture* texture;
        bool copy;         // a rectangle copy or fill, else triangles
        bool opaque;       // the picture has no transparent pixel and the quad no alpha
        SDL_Rect source;   // of a copy
        SDL_FRect target;  // of a copy
        SDL_Color colour;  // of a copy
        std::vector<SDL_Vertex> vertices;
        std::vector<int> indices;
    };

    SDL_Texture* makeTexture(const QuadRecorder::Source& source, bool& opaque);
    void add(const QuadRecorder::Quad& quad, int height);

    SDL_Surface* surface_;
    SDL_Renderer* renderer_;
    std::map<void*, SDL_Texture*> textures_;
    std::map<SDL_Texture*, bool> opaque_;
    std::vector<Step> steps_;
    size_t quads_ = 0;
};
