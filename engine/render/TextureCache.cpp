// Pictures loaded once per asset path.
#include "engine/render/TextureCache.h"

#include <new>

#include "engine/files/DamagedFiles.h"
#include "engine/files/FileUtils.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture2D.h"

namespace engine {

TextureCache& TextureCache::getInstance() {
    static TextureCache* cache = new TextureCache();
    return *cache;
}

Texture2D* TextureCache::addImage(const std::string& path) {
    auto found = textures_.find(path);
    if (found != textures_.end()) return found->second;
    Renderer* renderer = Renderer::current();
    // Without a renderer nothing can be loaded yet; the lookup is not remembered as a failure.
    if (renderer == nullptr) return nullptr;
    Texture2D* texture = nullptr;
    const std::string fullPath = FileUtils::getInstance()->fullPathForFilename(path);
    if (fullPath.empty()) {
        DamagedFiles::reportMissing(path);
    } else {
        int width = 0, height = 0;
        void* handle = renderer->loadTexture(fullPath, width, height);
        if (handle != nullptr) {
            texture = new (std::nothrow) Texture2D(handle, width, height, path);
        } else {
            DamagedFiles::report(fullPath, "not a picture that can be read (cut short or damaged)");
        }
    }
    textures_[path] = texture;
    return texture;
}

void TextureCache::removeAllTextures() {
    std::map<std::string, Texture2D*> old;
    old.swap(textures_);
    for (auto& entry : old) {
        if (entry.second != nullptr) entry.second->release();
    }
}

}  // namespace engine
