// Plain value types of the engine: points, sizes, rectangles, colours and 2-D affine transforms.
#pragma once

#include <cstdint>

namespace engine {

// The engine's 2-D float vector; positions, sizes and touch locations travel in it.
struct Point2D {
    float x = 0.0f;
    float y = 0.0f;

    Point2D() = default;
    Point2D(float px, float py) : x(px), y(py) {}

    Point2D operator+(const Point2D& o) const { return {x + o.x, y + o.y}; }
    Point2D operator-(const Point2D& o) const { return {x - o.x, y - o.y}; }
    Point2D operator*(float k) const { return {x * k, y * k}; }
    Point2D operator/(float k) const { return {x / k, y / k}; }
    Point2D& operator+=(const Point2D& o) {
        x += o.x;
        y += o.y;
        return *this;
    }
    Point2D& operator-=(const Point2D& o) {
        x -= o.x;
        y -= o.y;
        return *this;
    }
    bool operator==(const Point2D& o) const { return x == o.x && y == o.y; }
    bool operator!=(const Point2D& o) const { return !(*this == o); }
    float length() const;
    float lengthSquared() const { return x * x + y * y; }
    float distance(const Point2D& o) const { return (*this - o).length(); }

    // The anchor at the middle of a node, where sprites and labels are held.
    static const Point2D ANCHOR_MIDDLE;
};

struct Size {
    float width = 0.0f;
    float height = 0.0f;

    Size() = default;
    Size(float w, float h) : width(w), height(h) {}
    bool operator==(const Size& o) const { return width == o.width && height == o.height; }
    bool operator!=(const Size& o) const { return !(*this == o); }
    static const Size ZERO;
};

struct Rect {
    Point2D origin;
    Size size;

    Rect() = default;
    Rect(float x, float y, float w, float h) : origin(x, y), size(w, h) {}
    float getMinX() const { return origin.x; }
    float getMaxX() const { return origin.x + size.width; }
    float getMinY() const { return origin.y; }
    float getMaxY() const { return origin.y + size.height; }
    float getMidX() const { return origin.x + size.width / 2; }
    float getMidY() const { return origin.y + size.height / 2; }
    // Edges count as inside, so a touch on a button's border presses it. A box without area (a sprite whose
    // picture is missing) holds no point, so an unseen button never takes a touch from the one under it.
    bool containsPoint(const Point2D& p) const {
        return size.width > 0 && size.height > 0 && p.x >= getMinX() && p.x <= getMaxX() &&
               p.y >= getMinY() && p.y <= getMaxY();
    }
};

struct Color3B {
    uint8_t r = 255, g = 255, b = 255;
    Color3B() = default;
    Color3B(uint8_t rr, uint8_t gg, uint8_t bb) : r(rr), g(gg), b(bb) {}
    bool operator==(const Color3B& o) const { return r == o.r && g == o.g && b == o.b; }
    static const Color3B WHITE;
    static const Color3B BLACK;
};

struct Color4B {
    uint8_t r = 255, g = 255, b = 255, a = 255;
    Color4B() = default;
    Color4B(uint8_t rr, uint8_t gg, uint8_t bb, uint8_t aa) : r(rr), g(gg), b(bb), a(aa) {}
    bool operator==(const Color4B& o) const { return r == o.r && g == o.g && b == o.b && a == o.a; }
    static const Color4B WHITE;
    static const Color4B BLACK;
};

struct Color4F {
    float r = 1.0f, g = 1.0f, b = 1.0f, a = 1.0f;
    Color4F() = default;
    Color4F(float rr, float gg, float bb, float aa) : r(rr), g(gg), b(bb), a(aa) {}
    bool operator==(const Color4F& o) const { return r == o.r && g == o.g && b == o.b && a == o.a; }
    // Channels clamped to 0..1 and rounded to bytes.
    Color4B toBytes() const;
};

// x' = a*x + c*y + tx, y' = b*x + d*y + ty
struct AffineTransform {
    float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;

    static AffineTransform identity() { return {}; }
    // this applied after other: result(p) = this(other(p))
    AffineTransform concat(const AffineTransform& other) const;
    AffineTransform inverse() const;
    Point2D apply(const Point2D& p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
    // The axis-aligned box around the transformed rectangle.
    Rect apply(const Rect& r) const;
};

}  // namespace engine
