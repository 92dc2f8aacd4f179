// Pictures loaded once per path and shared by every sprite and particle system that shows them.
#pragma once

#include <map>
#include <string>

namespace engine {

class Texture2D;

class TextureCache {
public:
    static TextureCache& getInstance();

    // The texture of an asset path (resolved through the file search path), or none when the file is
    // missing or cannot be decoded. Failures are remembered, so a missing file is looked up once.
    Texture2D* addImage(const std::string& path);
    // Counts the addImage calls so far: a mark to pass to removeUnusedTextures.
    unsigned long asks() const { return asks_; }
    // Lets go of every picture nothing but the cache holds (no sprite or particle system shows it any
    // more) and that was last asked for before the mark: a picture asked for since (a screen being made
    // ready, not yet made) stays. A later addImage loads it again. Failures stay remembered.
    void removeUnusedTextures(unsigned long askedBefore);
    void removeAllTextures();

private:
    TextureCache() = default;
    struct Entry {
        Texture2D* texture;
        unsigned long asked;  // the addImage call that last asked for it
    };
    std::map<std::string, Entry> textures_;
    unsigned long asks_ = 0;
};

}  // namespace engine
