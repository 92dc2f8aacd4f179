// A picture on the stage.
#include "engine/nodes/Sprite.h"

#include <new>

#include "engine/render/Renderer.h"
#include "engine/render/Texture2D.h"
#include "engine/render/TextureCache.h"

namespace engine {

// Shows one texture as a rectangle of the node's content size, anchored at its centre.
// setTexture() takes the picture from the shared cache, keeps a reference to it and resets the
// content size to its pixels; draw() then stretches it over whatever size is set.
Sprite::Sprite() { setAnchorPoint(Point2D::ANCHOR_MIDDLE); }

Sprite::~Sprite() {
    if (texture_ != nullptr) texture_->release();
}

Sprite* Sprite::create(const std::string& file) {
    Sprite* sprite = new (std::nothrow) Sprite();
    return finishCreate(sprite, sprite != nullptr && sprite->initWithFile(file));
}

Sprite* Sprite::create() {
    Sprite* sprite = new (std::nothrow) Sprite();
    return finishCreate(sprite, sprite != nullptr && sprite->init());
}

bool Sprite::init() { return Node::init(); }

bool Sprite::initWithFile(const std::string& file) {
    if (!init()) return false;
    // The result is not checked, so a null texture still leaves a usable sprite of size zero that
    // draws nothing.
    setTexture(file);
    return true;
}

void Sprite::setTexture(const std::string& file) {
    pictureFile_ = file;
    Texture2D* texture = TextureCache::getInstance().addImage(file);
    // Retained before the old one is released, in case both are the same texture.
    if (texture != nullptr) texture->retain();
    if (texture_ != nullptr) texture_->release();
    texture_ = texture;
    // Replaces any size set earlier, so a custom size must be set after the texture.
    setContentSize(texture != nullptr ? Size(static_cast<float>(texture->getPixelsWide()),
                                             static_cast<float>(texture->getPixelsHigh()))
                                      : Size::ZERO);
}

void Sprite::draw(Renderer& renderer, const AffineTransform& nodeToWorld) {
    if (texture_ == nullptr) return;
    const Color3B& tint = getColor();
    const Size& size = getContentSize();
    renderer.drawRect(texture_->getHandle(), nodeToWorld, Rect(0, 0, size.width, size.height),
                      Renderer::kFullTexture, Color4B(tint.r, tint.g, tint.b, getOpacity()));
}

}  // namespace engine
