// The view object and the context attributes asked for at launch.
#include "engine/render/GLView.h"

#include <new>

namespace engine {

namespace {

GLContextAttrs& contextAttrs() {
    static GLContextAttrs attrs;
    return attrs;
}

}  // namespace

GLView* GLView::create(const std::string& title) {
    GLView* view = new (std::nothrow) GLView(title);
    if (view != nullptr) view->autorelease();
    return view;
}

void GLView::setGLContextAttrs(const GLContextAttrs& attrs) { contextAttrs() = attrs; }

const GLContextAttrs& GLView::getGLContextAttrs() { return contextAttrs(); }

}  // namespace engine
