// The view the game draws into: its title, its frame size in device pixels and the context it asks for.
#pragma once

#include <string>

#include "engine/core/Geometry.h"
#include "engine/core/Ref.h"

namespace engine {

struct GLContextAttrs {
    int redBits = 8, greenBits = 8, blueBits = 8, alphaBits = 8, depthBits = 24, stencilBits = 8;
};

class GLView : public Ref {
public:
    static GLView* create(const std::string& title);
    const std::string& getTitle() const { return title_; }
    const Size& getFrameSize() const { return frameSize_; }
    void setFrameSize(const Size& size) { frameSize_ = size; }

    // What the application entry asks of a GL context before launch. The back ends make their surfaces
    // before the game launches (a software renderer, a WebGL context), so none of them reads it yet.
    static void setGLContextAttrs(const GLContextAttrs& attrs);
    static const GLContextAttrs& getGLContextAttrs();

private:
    explicit GLView(const std::string& title) : title_(title) {}
    std::string title_;
    Size frameSize_;
};

}  // namespace engine
