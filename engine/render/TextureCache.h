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
    void removeAllTextures();

private:
    TextureCache() = default;
    std::map<std::string, Texture2D*> textures_;
};

}  // namespace engine
