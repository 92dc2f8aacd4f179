// A picture on the stage: content size is the picture's size; tint and opacity multiply it.
#pragma once

#include <string>

#include "engine/nodes/Node.h"

namespace engine {

class Texture2D;

class Sprite : public Node {
public:
    // A missing or unreadable file gives a sprite of size 0 that draws nothing, never a failure.
    static Sprite* create(const std::string& file);
    static Sprite* create();
    bool init() override;
    virtual bool initWithFile(const std::string& file);
    // Shows another picture, keeping position, scale and everything else.
    void setTexture(const std::string& file);
    Texture2D* getTexture() const { return texture_; }
    // The asset path the current picture came from.
    const std::string& getPictureFile() const { return pictureFile_; }

    void draw(Renderer& renderer, const AffineTransform& nodeToWorld) override;

protected:
    Sprite();
    ~Sprite() override;

private:
    Texture2D* texture_ = nullptr;
    std::string pictureFile_;
};

}  // namespace engine
