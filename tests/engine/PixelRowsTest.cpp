// The software renderer's row loops: the fast ones give the plain ones' results to the bit, blending
// keeps its promises, and scaling shows the right part of a picture.
#include <gtest/gtest.h>

#include <array>
#include <random>
#include <vector>

#include "engine/platform/sdl/PixelRows.h"

namespace {

using engine::pixels::pack;

// Index 0 is the low byte, the one pack fills from its first argument (red), and index 3 the high
// byte, its last (alpha). The shift works on the value and not on memory, so the machine's byte
// order plays no part.
unsigned channelOf(uint32_t pixel, int index) { return (pixel >> (8 * index)) & 0xFF; }

TEST(PixelRowsTest, TheFastBlendGivesThePlainOnesResultForEverySourceAndDestinationValue) {
    // Every source value at every alpha over every destination value, unmodulated.
    const uint8_t none[4] = {255, 255, 255, 255};
    // A row holds one pixel for each destination value, so a single call meets all 256 of them.
    std::vector<uint32_t> source(256), fast(256), plain(256);
    for (unsigned alpha = 0; alpha < 256; ++alpha) {
        for (unsigned value = 0; value < 256; ++value) {
            for (unsigned d = 0; d < 256; ++d) {
                // The colour channels get different values, so a loop that swaps two of them is
                // caught: value 200 gives 200, 55 and 100.
                source[d] = pack(static_cast<uint8_t>(value), static_cast<uint8_t>(255 - value),
                                 static_cast<uint8_t>(value / 2), static_cast<uint8_t>(alpha));
                // Both rows start from the same pixels, as the blends work in place. Over d from 0
                // to 255 each of the four channels takes all 256 values, the blue one in scrambled
                // order.
                fast[d] = plain[d] = pack(static_cast<uint8_t>(d), static_cast<uint8_t>(255 - d),
                                          static_cast<uint8_t>(d ^ 0x5A), static_cast<uint8_t>(d));
            }
            engine::pixels::blendRow(fast.data(), source.data(), 256, none);
            engine::pixels::blendRowPlain(plain.data(), source.data(), 256, none);
            // An assertion that stops at the first difference, since the loops come here 65536
            // times.
            ASSERT_EQ(fast, plain) << "alpha " << alpha << " value " << value;
        }
    }
}

TEST(PixelRowsTest, TheFastLoopsMatchThePlainOnesOnRowsOfEveryLengthAndModulation) {
    // The fixed seed repeats the same rows on the next run, so a failing length can be looked at
    // again.
    std::mt19937 random(7);
    std::uniform_int_distribution<unsigned> byte(0, 255);
    const auto pixel = [&] {
        // Runs of clear and opaque pixels too, which the fast loop skips or copies four at a time.
        const unsigned kind = byte(random) % 4;
        // Kinds 0 and 1 give the two alphas that have short cuts, 0 and 255; the other two kinds,
        // half of the pixels, take a random alpha and need the full arithmetic.
        const unsigned alpha = kind == 0 ? 0 : kind == 1 ? 255 : byte(random);
        return pack(static_cast<uint8_t>(byte(random)), static_cast<uint8_t>(byte(random)),
                    static_cast<uint8_t>(byte(random)), static_cast<uint8_t>(alpha));
    };
    // In turn: no change, a fade alone, a tint alone, everything to nothing, and a tint with a
    // fade, so that a short cut meant for the neutral modulation is caught if it is taken for the
    // others.
    const uint8_t modulations[][4] = {
        {255, 255, 255, 255}, {255, 255, 255, 128}, {200, 100, 50, 255}, {0, 0, 0, 0}, {12, 250, 99, 201}};
    // Lengths 0 to 39 pair each remainder after groups of four with none to nine full groups. At
    // length 0 the vectors are empty and their data may be null, so the loops must not touch it.
    for (int length = 0; length < 40; ++length) {
        for (const auto& modulation : modulations) {
            std::vector<uint32_t> source(static_cast<size_t>(length)), fast(source.size()),
                plain(source.size());
            for (size_t i = 0; i < source.size(); ++i) {
                source[i] = pixel();
                fast[i] = plain[i] = pixel();
            }
            engine::pixels::blendRow(fast.data(), source.data(), length, modulation);
            engine::pixels::blendRowPlain(plain.data(), source.data(), length, modulation);
            EXPECT_EQ(fast, plain) << "length " << length;
            // The colour goes over the rows just blended, so this check also starts from equal
            // rows as long as the one above held. It comes from the same generator and is
            // therefore fully clear or fully opaque about half the time.
            const uint32_t colour = pixel();
            engine::pixels::blendColourRow(fast.data(), length, colour);
            engine::pixels::blendColourRowPlain(plain.data(), length, colour);
            EXPECT_EQ(fast, plain) << "colour over a row of " << length;
        }
    }
}

TEST(PixelRowsTest, BlendingCoversLeavesAndMixesAsAlphaSays) {
    const uint32_t black = pack(0, 0, 0, 255);
    // Over opaque black a channel comes out as source times modulation times alpha, each as a part
    // of 255: white at alpha 150 gives 150, whether the 150 stands in the pixel or in the
    // modulation. The frame's own alpha stays 255, as 150 + 255 * 105 / 255 shows.
    const struct Case {
        const char* what;
        uint32_t source;
        uint8_t modulation[4];
        uint32_t expected;
    } cases[] = {
        {"opaque white covers", pack(255, 255, 255, 255), {255, 255, 255, 255}, pack(255, 255, 255, 255)},
        {"clear white leaves the black", pack(255, 255, 255, 0), {255, 255, 255, 255}, black},
        {"white at 150 lets the rest through",
         pack(255, 255, 255, 150),
         {255, 255, 255, 255},
         pack(150, 150, 150, 255)},
        {"a fade of 150 does the same",
         pack(255, 255, 255, 255),
         {255, 255, 255, 150},
         pack(150, 150, 150, 255)},
        {"a red tint keeps only red", pack(255, 255, 255, 255), {255, 0, 0, 255}, pack(255, 0, 0, 255)},
        {"a fade of nothing leaves the black", pack(255, 255, 255, 255), {255, 255, 255, 0}, black},
    };
    for (const Case& c : cases) {
        for (bool plain : {false, true}) {
            // Five pixels: four through the fast loop's body and one through its end.
            std::vector<uint32_t> source(5, c.source), frame(5, black);
            if (plain)
                engine::pixels::blendRowPlain(frame.data(), source.data(), 5, c.modulation);
            else
                engine::pixels::blendRow(frame.data(), source.data(), 5, c.modulation);
            for (uint32_t out : frame) EXPECT_EQ(out, c.expected) << c.what;
        }
    }
    // Over a clear frame (a render target), alpha adds up: 128 over 128 leaves a quarter through.
    std::vector<uint32_t> target(4, pack(0, 0, 0, 128));
    engine::pixels::blendColourRow(target.data(), 4, pack(255, 0, 0, 128));
    // In whole numbers 128 * 127 / 255 is 63, so the alpha becomes 191, which leaves 64 of 255
    // open.
    EXPECT_EQ(channelOf(target[0], 3), 128u + 128u * 127u / 255u);
}

// A picture whose red is its column and green its row.
std::vector<uint32_t> positions(int width, int height) {
    // Column and row are stored in one byte each, so neither side may pass 256 or positions would
    // repeat. Blue is a constant 7, small but not zero, which lets a tint on it be seen.
    std::vector<uint32_t> picture(static_cast<size_t>(width) * height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            picture[static_cast<size_t>(y) * width + x] =
                pack(static_cast<uint8_t>(x), static_cast<uint8_t>(y), 7, 255);
    return picture;
}

std::vector<uint32_t> scaled(const std::vector<uint32_t>& picture, int width, int height, int toWidth,
                             int toHeight, bool mirrorX = false, bool mirrorY = false,
                             std::array<uint8_t, 3> tint = {255, 255, 255}) {
    // The job is filled by position, so the order of the values matters. The last four are the
    // window within the scaled picture: left, top, width and height. Here it is the whole of it,
    // while the window test below asks for a part.
    engine::pixels::ScaleJob job{picture.data(),
                                 width,
                                 width,
                                 height,
                                 toWidth,
                                 toHeight,
                                 mirrorX,
                                 mirrorY,
                                 {tint[0], tint[1], tint[2]},
                                 0,
                                 0,
                                 toWidth,
                                 toHeight};
    std::vector<uint32_t> out(static_cast<size_t>(toWidth) * toHeight);
    engine::pixels::scale(job, out.data(), toWidth);
    return out;
}

TEST(PixelRowsTest, ScalingKeepsItsOwnSizeTheCornersTheMirrorAndTheTint) {
    const std::vector<uint32_t> picture = positions(40, 30);
    // No scaling means no mixing of neighbours: each pixel must come back unchanged.
    EXPECT_EQ(scaled(picture, 40, 30, 40, 30), picture) << "drawn at its own size";
    // Twice the size, half the size, and one that shrinks the width while it stretches the height
    // by no whole factor.
    for (const auto& size : {std::pair{80, 60}, std::pair{20, 15}, std::pair{33, 77}}) {
        const auto [w, h] = size;
        const std::vector<uint32_t> out = scaled(picture, 40, 30, w, h);
        EXPECT_EQ(out.front(), picture.front()) << w << "x" << h << ": top left";
        // Red tells the source column. The last one is 39, so more would mean reading past the
        // row, and less than 37 would mean the right edge was cut off.
        EXPECT_LE(channelOf(out[static_cast<size_t>(w) - 1], 0), 39u);
        EXPECT_GE(channelOf(out[static_cast<size_t>(w) - 1], 0), 37u) << w << "x" << h << ": right edge";
        EXPECT_GE(channelOf(out.back(), 1), 27u) << w << "x" << h << ": bottom edge";
        // Mirroring both ways is a half turn: at 80 x 60 the pixel at 0,0 must equal the
        // unmirrored one at 79,59. The match is exact, so the mirrored path has to round as the
        // plain one does.
        const std::vector<uint32_t> mirrored = scaled(picture, 40, 30, w, h, true, true);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                ASSERT_EQ(mirrored[static_cast<size_t>(y) * w + x],
                          out[static_cast<size_t>(h - 1 - y) * w + (w - 1 - x)])
                    << "mirrored both ways at " << x << "," << y;
    }
    const std::vector<uint32_t> tinted = scaled(picture, 40, 30, 40, 30, false, false, {255, 0, 128});
    // Index 41 in rows of 40 is column 1 of row 1, so the pixel was (1, 1, 7). Red is kept, green
    // is multiplied by 0, and blue becomes 896 / 255, cut down to 3.
    EXPECT_EQ(tinted[41], pack(1, 0, 7 * 128 / 255, 255));
}

TEST(PixelRowsTest, AWindowOfAScaledPictureIsThatPartOfTheWholeScaledPicture) {
    const std::vector<uint32_t> picture = positions(50, 40);
    // Mirrored, tinted and scaled by no whole factor, so a window that counted its offset before
    // the mirroring, or restarted its steps at its own edge, would show other pixels.
    const std::vector<uint32_t> whole = scaled(picture, 50, 40, 123, 97, true, false, {200, 255, 90});
    // The window starts at 17,29 and is 60 x 41, which ends at 77,70 and so lies inside the 123 x
    // 97 picture. The output row is 60 pixels long, the window's width and not the picture's.
    engine::pixels::ScaleJob job{picture.data(), 50, 50, 40, 123, 97, true, false,
                                 {200, 255, 90}, 17, 29, 60, 41};
    std::vector<uint32_t> part(60 * 41);
    engine::pixels::scale(job, part.data(), 60);
    for (int y = 0; y < 41; ++y)
        for (int x = 0; x < 60; ++x)
            ASSERT_EQ(part[static_cast<size_t>(y) * 60 + x],
                      whole[static_cast<size_t>(y + 29) * 123 + x + 17])
                << x << "," << y;
}

TEST(PixelRowsTest, OpacityIsSeenInEveryRowWithinTheWidth) {
    std::vector<uint32_t> pixels(12, pack(1, 2, 3, 255));
    EXPECT_TRUE(engine::pixels::allOpaque(pixels.data(), 3, 4, 3));
    // Index 11 is the last pixel of the last of four rows of three, and 254 is the alpha nearest
    // to opaque, so neither an early stop nor a rough comparison gets by.
    pixels[11] = pack(1, 2, 3, 254);
    EXPECT_FALSE(engine::pixels::allOpaque(pixels.data(), 3, 4, 3));
    // Past the width (the rest of a wider picture's row) does not count.
    EXPECT_TRUE(engine::pixels::allOpaque(pixels.data(), 2, 4, 3));
}

}  // namespace
