// Geometry helpers: vector length, the shared constants and the affine transform arithmetic.
#include "engine/core/Geometry.h"

#include <algorithm>
#include <cmath>

namespace engine {

const Size Size::ZERO{0.0f, 0.0f};
const Color3B Color3B::WHITE{255, 255, 255};
const Color3B Color3B::BLACK{0, 0, 0};
const Color4B Color4B::WHITE{255, 255, 255, 255};
const Color4B Color4B::BLACK{0, 0, 0, 255};

const Point2D Point2D::ANCHOR_MIDDLE{0.5f, 0.5f};

namespace {

constexpr float kMaxChannel = 255.0f;

uint8_t channelByte(float channel) {
    // Clamping before the cast keeps the value within 0 to 255, so it cannot wrap; rounding goes
    // to the nearest byte, so 0.5 becomes 128 and 1.2 becomes 255.
    return static_cast<uint8_t>(std::lround(std::clamp(channel, 0.0f, 1.0f) * kMaxChannel));
}

}  // namespace

Color4B Color4F::toBytes() const {
    return Color4B(channelByte(r), channelByte(g), channelByte(b), channelByte(a));
}

float Point2D::length() const { return std::sqrt(x * x + y * y); }

// The result applies o first and this transform second, so swapping the two changes it. With a
// scale of 2 and tx 10 here and a plain shift of 5 in o, tx becomes 2 * 5 + 10 = 20.
AffineTransform AffineTransform::concat(const AffineTransform& o) const {
    AffineTransform r;
    r.a = a * o.a + c * o.b;
    r.b = b * o.a + d * o.b;
    r.c = a * o.c + c * o.d;
    r.d = b * o.c + d * o.d;
    r.tx = a * o.tx + c * o.ty + tx;
    r.ty = b * o.tx + d * o.ty + ty;
    return r;
}

AffineTransform AffineTransform::inverse() const {
    const float det = a * d - b * c;
    // A collapsed transform (scale 0) has no inverse; the identity keeps callers finite.
    if (det == 0.0f) return identity();
    AffineTransform r;
    r.a = d / det;
    r.b = -b / det;
    r.c = -c / det;
    r.d = a / det;
    // The shift is undone through the inverted scale and rotation: for scale 2 and tx 10, a is 0.5
    // and tx is -20 / 4 = -5, which takes 20 back to 5.
    r.tx = (c * ty - d * tx) / det;
    r.ty = (b * tx - a * ty) / det;
    return r;
}

Rect AffineTransform::apply(const Rect& r) const {
    // Rotation or a negative scale can make any corner the outermost, so all four are mapped.
    const Point2D corners[4] = {
        apply(Point2D(r.getMinX(), r.getMinY())), apply(Point2D(r.getMaxX(), r.getMinY())),
        apply(Point2D(r.getMaxX(), r.getMaxY())), apply(Point2D(r.getMinX(), r.getMaxY()))};
    // Starting from a real corner instead of zero keeps the origin out of the box.
    float minX = corners[0].x, maxX = corners[0].x, minY = corners[0].y, maxY = corners[0].y;
    for (const Point2D& p : corners) {
        minX = std::min(minX, p.x);
        maxX = std::max(maxX, p.x);
        minY = std::min(minY, p.y);
        maxY = std::max(maxY, p.y);
    }
    return Rect(minX, minY, maxX - minX, maxY - minY);
}

}  // namespace engine
