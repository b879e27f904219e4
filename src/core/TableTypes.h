#pragma once

#include <SFML/Graphics/Color.hpp>
#include <SFML/Graphics/Rect.hpp>
#include <SFML/System/Vector2.hpp>

// The plain value types the game's fixed tables are written in. They are literal types, so a table is constexpr
// data that the game, the tools, the benchmark and the tests read from the one header that holds it; the
// conversions to the library's types are inline, so a tool needs no part of the game to use them.

// A texture rectangle: left, top, width and height in texture pixels.
struct FrameRect {
    int left, top, width, height;
};

// A collision box: left and top offsets from the sprite's position, then width and height, in world pixels.
struct BoxRect {
    float left, top, width, height;
};

// The size of a sprite's shape, in world pixels.
struct ShapeSize {
    float width, height;
};

// A colour, red, green, blue and alpha from 0 to 255.
struct PixelColour {
    unsigned char r, g, b, a;
};

// A displacement in world pixels.
struct Offset {
    float x, y;
};

inline sf::IntRect toIntRect(const FrameRect& frame) {
    return {frame.left, frame.top, frame.width, frame.height};
}

inline sf::FloatRect toFloatRect(const BoxRect& box) {
    return {box.left, box.top, box.width, box.height};
}

inline sf::Color toColor(const PixelColour& colour) {
    return {colour.r, colour.g, colour.b, colour.a};
}

inline sf::Vector2f toVector(const ShapeSize& size) {
    return {size.width, size.height};
}

inline sf::Vector2f toVector(const Offset& offset) {
    return {offset.x, offset.y};
}
