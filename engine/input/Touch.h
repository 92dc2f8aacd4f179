// One touch: where it is now, where it began and where it was at the previous event, in world
// coordinates (device pixels, y upwards).
#pragma once

#include "engine/core/Geometry.h"
#include "engine/core/Ref.h"

namespace engine {

class Touch : public Ref {
public:
    Touch() = default;
    void setTouchInfo(int id, const Point2D& location);
    void setStartLocation(const Point2D& location) { start_ = location; }
    int getId() const { return id_; }
    Point2D getLocation() const { return location_; }
    Point2D getPreviousLocation() const { return previous_; }
    Point2D getStartLocation() const { return start_; }

private:
    int id_ = 0;
    Point2D location_, previous_, start_;
    bool hasLocation_ = false;
};

}  // namespace engine
