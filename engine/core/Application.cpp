// The view slot shared by the application and the runners.
#include "engine/core/Application.h"

#include "engine/render/GLView.h"

namespace engine {

namespace {

GLView*& installedView() {
    static GLView* view = nullptr;
    return view;
}

}  // namespace

GLView* Application::getOpenGLView() { return installedView(); }

void Application::setOpenGLView(GLView* view) {
    GLView*& slot = installedView();
    if (slot == view) return;
    if (view != nullptr) view->retain();
    if (slot != nullptr) slot->release();
    slot = view;
}

}  // namespace engine
