// The software renderer's pixel work: blending a row of pictures or a colour into the frame, and scaling
// a picture to the size it is drawn at. Pixels are R, G, B, A bytes in memory with straight (not
// premultiplied) alpha, and a blend computes, per channel with divisions by 255 rounded down,
//   source' = source * modulation / 255,  a = alpha',  out = source' * a / 255 + dest * (255 - a) / 255,
//   out alpha = a + dest alpha * (255 - a) / 255.
// On x86_64 the rows go through SSE2 (always there); other targets use the plain loops, with the same
// results to the bit.
#pragma once

#include <cstdint>

namespace engine::pixels {

// The four bytes of a pixel as they lie in memory, R first.
uint32_t pack(uint8_t r, uint8_t g, uint8_t b, uint8_t a);

// Blends count pixels of source, each modulated by modulation (R, G, B, A, 255 for none), over dest.
void blendRow(uint32_t* dest, const uint32_t* source, int count, const uint8_t modulation[4]);
// Blends one colour over count pixels of dest.
void blendColourRow(uint32_t* dest, int count, uint32_t colour);
// The plain loops, whatever the target (the tests hold the fast ones to them).
void blendRowPlain(uint32_t* dest, const uint32_t* source, int count, const uint8_t modulation[4]);
void blendColourRowPlain(uint32_t* dest, int count, uint32_t colour);

// True when every pixel's alpha is 255.
bool allOpaque(const uint32_t* pixels, int width, int height, int pitch);

// Part of a picture scaled to width x height by bilinear interpolation (pixel centres matched, edges
// clamped, weights in steps of 1/128), mirrored as asked, with each pixel's R, G and B multiplied by
// tint / 255. Only the window [left, left + columns) x [top, top + rows) of the scaled
// picture is written, into out (pitch in pixels).
struct ScaleJob {
    const uint32_t* source;  // the part's first pixel
    int sourcePitch;         // in pixels
    int sourceWidth, sourceHeight;
    int width, height;  // the size drawn
    bool mirrorX, mirrorY;
    uint8_t tint[3];
    int left, top, columns, rows;
};
void scale(const ScaleJob& job, uint32_t* out, int outPitch);

}  // namespace engine::pixels
