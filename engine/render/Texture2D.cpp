// A renderer-held picture, released through the renderer that is current.
#include "engine/render/Texture2D.h"

#include "engine/render/Renderer.h"

namespace engine {

Texture2D::Texture2D(void* handle, int pixelsWide, int pixelsHigh, const std::string& path)
    : handle_(handle), pixelsWide_(pixelsWide), pixelsHigh_(pixelsHigh), path_(path) {}

Texture2D::~Texture2D() {
    Renderer* renderer = Renderer::current();
    if (handle_ != nullptr && renderer != nullptr) renderer->destroyTexture(handle_);
}

}  // namespace engine
