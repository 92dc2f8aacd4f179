// One touch's locations.
#include "engine/input/Touch.h"

namespace engine {

void Touch::setTouchInfo(int id, const Point2D& location) {
    id_ = id;
    previous_ = hasLocation_ ? location_ : location;
    location_ = location;
    hasLocation_ = true;
}

}  // namespace engine
