// Pictures loaded once per asset path.
#include "engine/render/TextureCache.h"

#include <new>

#include "engine/files/DamagedFiles.h"
#include "engine/files/FileUtils.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture2D.h"

namespace engine {

// The cache is never deleted, so it outlives static destruction; it drops its references only in
// the two remove methods.
TextureCache& TextureCache::getInstance() {
    static TextureCache* cache = new TextureCache();
    return *cache;
}

Texture2D* TextureCache::addImage(const std::string& path) {
    const unsigned long ask = asks_++;
    auto found = textures_.find(path);
    // A remembered failure is a hit too: its entry holds null, which is returned without another
    // lookup or report.
    if (found != textures_.end()) {
        found->second.asked = ask;
        return found->second.texture;
    }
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
    // The reference that came with new stays with the cache; callers get a plain pointer and must
    // retain it to keep it past a removal.
    textures_[path] = Entry{texture, ask};
    return texture;
}

void TextureCache::removeUnusedTextures(unsigned long askedBefore) {
    for (auto it = textures_.begin(); it != textures_.end();) {
        Texture2D* texture = it->second.texture;
        // A count of 1 is the cache's own reference. After three asks, stamped 0 to 2, the mark is
        // 3: those may go, while a picture asked for next is stamped 3 and stays.
        if (texture != nullptr && texture->getReferenceCount() == 1 && it->second.asked < askedBefore) {
            it = textures_.erase(it);
            texture->release();
        } else {
            ++it;
        }
    }
}

void TextureCache::removeAllTextures() {
    // Emptying the map first means no entry points at a released texture; remembered failures go
    // too, so those paths are tried again.
    std::map<std::string, Entry> old;
    old.swap(textures_);
    for (auto& entry : old) {
        if (entry.second.texture != nullptr) entry.second.texture->release();
    }
}

}  // namespace engine
