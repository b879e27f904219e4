/*
 * Scales the fixed-size picture to the window and centres it. Drawing and pointer positions share
 * one whole-pixel rectangle, so they agree on where the picture lies. Views get it as window
 * fractions; toPicture runs it backwards.
 */
#include "screens/Letterbox.h"

#include <algorithm>
#include <cmath>

namespace {

// The picture's place in the window, in whole pixels, so that its edges fall on pixel borders.
sf::IntRect pictureRect(sf::Vector2u windowSize) {
    // The smaller ratio wins, so neither side overflows: 1920 x 1080 gives min(1.875, 1.40625) =
    // 1.40625, a 1440 x 1080 picture starting at x = 240.
    const float scale = std::min(static_cast<float>(windowSize.x) / Letterbox::kPictureWidth,
                                 static_cast<float>(windowSize.y) / Letterbox::kPictureHeight);
    const int width = static_cast<int>(std::lround(Letterbox::kPictureWidth * scale));
    const int height = static_cast<int>(std::lround(Letterbox::kPictureHeight * scale));
    return {(static_cast<int>(windowSize.x) - width) / 2, (static_cast<int>(windowSize.y) - height) / 2, width, height};
}

}  // namespace

sf::FloatRect Letterbox::viewport(sf::Vector2u windowSize) {
    // A window without area would put a zero under the divisions below.
    if (windowSize.x == 0 || windowSize.y == 0) {
        return {0.f, 0.f, 1.f, 1.f};
    }
    const sf::IntRect rect = pictureRect(windowSize);
    const float w = static_cast<float>(windowSize.x);
    const float h = static_cast<float>(windowSize.y);
    return {static_cast<float>(rect.left) / w, static_cast<float>(rect.top) / h, static_cast<float>(rect.width) / w,
            static_cast<float>(rect.height) / h};
}

sf::View Letterbox::pictureView(sf::Vector2u windowSize) {
    return fitted(sf::View(sf::FloatRect(0.f, 0.f, kPictureWidth, kPictureHeight)), windowSize);
}

sf::View Letterbox::fitted(sf::View camera, sf::Vector2u windowSize) {
    // The camera came by value, so the caller's own view keeps its viewport.
    camera.setViewport(viewport(windowSize));
    return camera;
}

sf::Vector2f Letterbox::toPicture(sf::Vector2i pixel, sf::Vector2u windowSize) {
    if (windowSize.x == 0 || windowSize.y == 0) {
        return {static_cast<float>(pixel.x), static_cast<float>(pixel.y)};
    }
    // The bar comes off before the scale: at 1920 x 1080, pixel x 960 becomes (960 - 240) * 1024 /
    // 1440 = 512.
    const sf::IntRect rect = pictureRect(windowSize);
    return {static_cast<float>(pixel.x - rect.left) * kPictureWidth / static_cast<float>(rect.width),
            static_cast<float>(pixel.y - rect.top) * kPictureHeight / static_cast<float>(rect.height)};
}
