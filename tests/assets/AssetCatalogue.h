// The asset files the games load, and small readers (pictures as RGBA pixels, fonts, sounds) for checking
// them.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace assets_test {

// The committed asset root and its English override root.
std::string assetsRoot();
std::string englishRoot();

// Every picture the game code loads, by its asset path.
const std::vector<std::string>& allPictures();
// The fonts and sounds the game code loads.
const std::vector<std::string>& allFonts();
const std::vector<std::string>& allSounds();
// The two string tables.
const std::vector<std::string>& allStringTables();

// A decoded picture: straight RGBA, rows from the top. Empty (0 x 0) when the file does not decode.
struct Picture {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgba;

    bool empty() const { return width == 0 || height == 0; }
    const uint8_t* pixel(int x, int y) const { return &rgba[(static_cast<size_t>(y) * width + x) * 4]; }
};
Picture loadPicture(const std::string& fullPath);

// A decoded sound: mono samples in [-1, 1] at the given rate. No samples when it does not decode.
struct Sound {
    int rate = 0;
    std::vector<float> samples;

    double seconds() const { return rate > 0 ? static_cast<double>(samples.size()) / rate : 0.0; }
};
Sound loadSound(const std::string& fullPath);

// Whether a TrueType file opens and provides a glyph for every code point of a UTF-8 text.
bool fontCovers(const std::string& fullPath, const std::string& utf8Text, std::string* missing = nullptr);
bool fontOpens(const std::string& fullPath);

// Every file below a directory, as paths relative to it, sorted.
std::vector<std::string> filesBelow(const std::string& root);

}  // namespace assets_test
