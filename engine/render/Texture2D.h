// A picture held by the renderer: its pixel size and the renderer's handle for it.
#pragma once

#include <string>

#include "engine/core/Ref.h"

namespace engine {

class Texture2D : public Ref {
public:
    // handle belongs to the renderer that made it and is released through it.
    Texture2D(void* handle, int pixelsWide, int pixelsHigh, const std::string& path);
    ~Texture2D() override;

    void* getHandle() const { return handle_; }
    int getPixelsWide() const { return pixelsWide_; }
    int getPixelsHigh() const { return pixelsHigh_; }
    const std::string& getPath() const { return path_; }

private:
    void* handle_;
    int pixelsWide_;
    int pixelsHigh_;
    std::string path_;
};

}  // namespace engine
