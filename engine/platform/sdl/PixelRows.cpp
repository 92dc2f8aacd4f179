// Row blending in SSE2 where the target has it, in plain C++ everywhere; bilinear scaling in plain C++
// (scaled copies are made once and kept while their size holds).
#include "engine/platform/sdl/PixelRows.h"

#include <cstring>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
// Blends rows of pixels and scales pictures in integer arithmetic, keeping no state between calls.
// With SSE2, blendRow and blendColourRow send four pixels at a time through blendFour and blendTwo
// and leave the last zero to three to the plain loops, which use blendPixel; otherwise the plain
// loops take the whole row. Both ways round the same products down separately, so the seam between
// them does not show. scale first works out a Tap for each column and row, then mixes four source
// pixels into each drawn one.
#define GS_PIXELS_SSE2 1
#endif

namespace engine::pixels {

namespace {

constexpr unsigned kFull = 255;

// x / 255 rounded down, for x up to 255 * 255.
inline unsigned div255(unsigned x) { return x / kFull; }

inline unsigned channel(uint32_t pixel, int index) { return (pixel >> (8 * index)) & 0xFF; }

// Source 200 with alpha 128 over an opaque 100, unmodulated: 200 * 128 / 255 = 100 and 100 * 127 /
// 255 = 49, so 149. The two shares are at most a and 255 - a, so a sum stays within 255 and cannot
// carry into the next channel.
inline uint32_t blendPixel(uint32_t source, uint32_t dest, const unsigned modulation[4]) {
    unsigned s[4];
    for (int c = 0; c < 4; ++c) s[c] = div255(channel(source, c) * modulation[c]);
    const unsigned a = s[3];
    const unsigned keep = kFull - a;
    uint32_t out = 0;
    for (int c = 0; c < 3; ++c) out |= (div255(s[c] * a) + div255(channel(dest, c) * keep)) << (8 * c);
    out |= (a + div255(channel(dest, 3) * keep)) << 24;
    return out;
}

#if GS_PIXELS_SSE2
// x / 255 rounded down in each 16-bit lane, for x up to 255 * 255: the high half of x * 0x8081, over 128.
inline __m128i div255x8(__m128i x) { return _mm_srli_epi16(_mm_mulhi_epu16(x, _mm_set1_epi16(-32639)), 7); }

// Two pixels, widened to 16 bits a channel, source already modulated.
inline __m128i blendTwo(__m128i s, __m128i d) {
    // Copies each pixel's alpha, the fourth lane of its half, into all four of its lanes.
    const __m128i alpha = _mm_shufflehi_epi16(_mm_shufflelo_epi16(s, 0xFF), 0xFF);
    const __m128i colourLanes = _mm_set_epi16(0, -1, -1, -1, 0, -1, -1, -1);
    const __m128i alphaLanes = _mm_set_epi16(255, 0, 0, 0, 255, 0, 0, 0);
    // Colour is weighted by alpha; alpha itself by 255, which leaves it as it is.
    const __m128i weight = _mm_or_si128(_mm_and_si128(alpha, colourLanes), alphaLanes);
    const __m128i keep = _mm_sub_epi16(_mm_set1_epi16(255), alpha);
    // The products reach 255 * 255 = 65025, which fits an unsigned 16-bit lane, so the low half of
    // the multiplication is the whole product.
    return _mm_add_epi16(div255x8(_mm_mullo_epi16(s, weight)), div255x8(_mm_mullo_epi16(d, keep)));
}

inline __m128i blendFour(__m128i source, __m128i dest, __m128i modulation, bool modulate) {
    const __m128i zero = _mm_setzero_si128();
    __m128i sLow = _mm_unpacklo_epi8(source, zero), sHigh = _mm_unpackhi_epi8(source, zero);
    if (modulate) {
        sLow = div255x8(_mm_mullo_epi16(sLow, modulation));
        sHigh = div255x8(_mm_mullo_epi16(sHigh, modulation));
    }
    const __m128i low = blendTwo(sLow, _mm_unpacklo_epi8(dest, zero));
    const __m128i high = blendTwo(sHigh, _mm_unpackhi_epi8(dest, zero));
    // The lanes hold at most 255, so the saturating pack changes no value.
    return _mm_packus_epi16(low, high);
}
#endif

}  // namespace

uint32_t pack(uint8_t r, uint8_t g, uint8_t b, uint8_t a) {
    return uint32_t{r} | (uint32_t{g} << 8) | (uint32_t{b} << 16) | (uint32_t{a} << 24);
}

void blendRowPlain(uint32_t* dest, const uint32_t* source, int count, const uint8_t modulation[4]) {
    const unsigned m[4] = {modulation[0], modulation[1], modulation[2], modulation[3]};
    for (int i = 0; i < count; ++i) dest[i] = blendPixel(source[i], dest[i], m);
}

void blendColourRowPlain(uint32_t* dest, int count, uint32_t colour) {
    const unsigned none[4] = {kFull, kFull, kFull, kFull};
    for (int i = 0; i < count; ++i) dest[i] = blendPixel(colour, dest[i], none);
}

void blendRow(uint32_t* dest, const uint32_t* source, int count, const uint8_t modulation[4]) {
#if GS_PIXELS_SSE2
    // The AND of the four bytes is 255 only if each of them is 255.
    const bool modulate = (modulation[0] & modulation[1] & modulation[2] & modulation[3]) != kFull;
    const __m128i m = _mm_set_epi16(modulation[3], modulation[2], modulation[1], modulation[0], modulation[3],
                                    modulation[2], modulation[1], modulation[0]);
    const __m128i alphaBytes = _mm_set1_epi32(static_cast<int>(0xFF000000u));
    int i = 0;
    for (; i + 4 <= count; i += 4) {
        const __m128i s = _mm_loadu_si128(reinterpret_cast<const __m128i*>(source + i));
        // Testing the alpha before modulation is enough for clear pixels: 0 stays 0 under any
        // modulation, and dest * 255 / 255 gives dest back exactly.
        const __m128i alpha = _mm_and_si128(s, alphaBytes);
        // Four clear pixels leave the frame as it is; four opaque ones, unmodulated, cover it.
        if (_mm_movemask_epi8(_mm_cmpeq_epi32(alpha, _mm_setzero_si128())) == 0xFFFF) continue;
        __m128i* d = reinterpret_cast<__m128i*>(dest + i);
        if (!modulate && _mm_movemask_epi8(_mm_cmpeq_epi32(alpha, alphaBytes)) == 0xFFFF) {
            _mm_storeu_si128(d, s);
            continue;
        }
        _mm_storeu_si128(d, blendFour(s, _mm_loadu_si128(d), m, modulate));
    }
    // A row of 10 does two groups of four above and its last 2 pixels here, so nothing past count
    // is read or written.
    if (i < count) blendRowPlain(dest + i, source + i, count - i, modulation);
#else
    blendRowPlain(dest, source, count, modulation);
#endif
}

void blendColourRow(uint32_t* dest, int count, uint32_t colour) {
#if GS_PIXELS_SSE2
    const __m128i s = _mm_set1_epi32(static_cast<int>(colour));
    const __m128i none = _mm_set1_epi16(255);
    int i = 0;
    for (; i + 4 <= count; i += 4) {
        __m128i* d = reinterpret_cast<__m128i*>(dest + i);
        // With modulate false the vector of 255s is not used; the colour goes in as it is.
        _mm_storeu_si128(d, blendFour(s, _mm_loadu_si128(d), none, false));
    }
    if (i < count) blendColourRowPlain(dest + i, count - i, colour);
#else
    blendColourRowPlain(dest, count, colour);
#endif
}

bool allOpaque(const uint32_t* pixels, int width, int height, int pitch) {
    for (int y = 0; y < height; ++y) {
        const uint32_t* row = pixels + static_cast<size_t>(y) * pitch;
        // ANDing a whole row keeps the alpha byte at 255 only if every pixel has it, so one test
        // per row is enough. A picture with no pixels counts as opaque.
        uint32_t all = 0xFF000000u;
        for (int x = 0; x < width; ++x) all &= row[x];
        if ((all & 0xFF000000u) != 0xFF000000u) return false;
    }
    return true;
}

namespace {

constexpr int kFixedBits = 16;
constexpr int64_t kFixedOne = int64_t{1} << kFixedBits;
// Seven bits keep a weighted channel to 255 * 128 = 32640, so mix can hold two channels in one
// 32-bit number without a carry between them.
constexpr int kWeightBits = 7;
constexpr unsigned kWeightOne = 1u << kWeightBits;

// Where each drawn pixel of a line of drawn pixels takes its two source pixels and the second one's
// weight: centres matched, clamped to the first and last source pixel.
struct Tap {
    int first, second;
    unsigned weight;
};

// Positions are 16.16 fixed point: (drawn + 1/2) * source / drawnSize - 1/2. Each comes from the
// pixel's place in the whole drawing, so a window gets the same taps as the full picture. For 2
// source pixels drawn as 4, step is 32768 and start -16384, giving taps {0,0,0}, {0,1,32},
// {0,1,96} and {1,1,0}. drawnSize must not be 0.
void tapsFor(int sourceSize, int drawnSize, bool mirror, int from, int count, std::vector<Tap>& taps) {
    taps.resize(static_cast<size_t>(count));
    const int64_t step = (int64_t{sourceSize} << kFixedBits) / drawnSize;
    const int64_t start = (kFixedOne / 2) * sourceSize / drawnSize - kFixedOne / 2;
    for (int i = 0; i < count; ++i) {
        // Mirroring counts from the far end of the whole drawing, not of the window: with
        // drawnSize 4, pixel 0 takes the place of pixel 3.
        const int drawn = mirror ? drawnSize - 1 - (from + i) : from + i;
        const int64_t at = start + step * drawn;
        Tap& tap = taps[static_cast<size_t>(i)];
        if (at <= 0) {
            tap = {0, 0, 0};
            continue;
        }
        const int index = static_cast<int>(at >> kFixedBits);
        // Also keeps index + 1 inside the source, and covers a source one pixel wide.
        if (index >= sourceSize - 1) {
            tap = {sourceSize - 1, sourceSize - 1, 0};
            continue;
        }
        // The top 7 of the 16 fraction bits become the weight: 16384 >> 9 = 32, a quarter of 128.
        tap = {index, index + 1, static_cast<unsigned>((at & (kFixedOne - 1)) >> (kFixedBits - kWeightBits))};
    }
}

// The weights add up to 128, so weight 0 returns a unchanged. Channels 100 and 200 at weight 32
// give (9600 + 6400) >> 7 = 125. The mask after the shift drops the fraction bits that slide down
// from the upper channel into the lower one's space.
inline uint32_t mix(uint32_t a, uint32_t b, unsigned weight) {
    const unsigned keep = kWeightOne - weight;
    // Red and blue, then green and alpha, two channels at a time in 32 bits.
    const uint32_t rb =
        (((a & 0x00FF00FFu) * keep + (b & 0x00FF00FFu) * weight) >> kWeightBits) & 0x00FF00FFu;
    const uint32_t ga =
        ((((a >> 8) & 0x00FF00FFu) * keep + ((b >> 8) & 0x00FF00FFu) * weight) >> kWeightBits) & 0x00FF00FFu;
    return rb | (ga << 8);
}

}  // namespace

// Writes rows * columns pixels into out, whose lines lie outPitch pixels apart. The column taps
// are worked out once and used again for every row.
void scale(const ScaleJob& job, uint32_t* out, int outPitch) {
    std::vector<Tap> columns, rows;
    tapsFor(job.sourceWidth, job.width, job.mirrorX, job.left, job.columns, columns);
    tapsFor(job.sourceHeight, job.height, job.mirrorY, job.top, job.rows, rows);
    const bool tinted = (job.tint[0] & job.tint[1] & job.tint[2]) != kFull;
    for (int y = 0; y < job.rows; ++y) {
        const Tap& row = rows[static_cast<size_t>(y)];
        const uint32_t* upper = job.source + static_cast<size_t>(row.first) * job.sourcePitch;
        const uint32_t* lower = job.source + static_cast<size_t>(row.second) * job.sourcePitch;
        uint32_t* line = out + static_cast<size_t>(y) * outPitch;
        for (int x = 0; x < job.columns; ++x) {
            const Tap& column = columns[static_cast<size_t>(x)];
            // Mixes along x in both source rows first, then between the two results along y.
            const uint32_t top = mix(upper[column.first], upper[column.second], column.weight);
            const uint32_t bottom = mix(lower[column.first], lower[column.second], column.weight);
            uint32_t pixel = mix(top, bottom, row.weight);
            if (tinted) {
                // Tints after the interpolation and leaves alpha as it was.
                pixel = pack(static_cast<uint8_t>(div255(channel(pixel, 0) * job.tint[0])),
                             static_cast<uint8_t>(div255(channel(pixel, 1) * job.tint[1])),
                             static_cast<uint8_t>(div255(channel(pixel, 2) * job.tint[2])),
                             static_cast<uint8_t>(channel(pixel, 3)));
            }
            line[x] = pixel;
        }
    }
}

}  // namespace engine::pixels
