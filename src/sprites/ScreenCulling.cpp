#include "sprites/ScreenCulling.h"

bool ScreenCulling::whollyOffScreen(const sf::RenderTarget& target, const sf::Shape& shape) {
    const sf::View& view = target.getView();
    const sf::Vector2f half = view.getSize() / 2.f;
    // A turned or mirrored view does not show an upright rectangle around its centre.
    if (view.getRotation() != 0.f || half.x <= 0.f || half.y <= 0.f) {
        return false;
    }
    const sf::Vector2f centre = view.getCenter();
    const sf::FloatRect bounds = shape.getGlobalBounds();
    return bounds.left + bounds.width < centre.x - half.x || bounds.left > centre.x + half.x ||
           bounds.top + bounds.height < centre.y - half.y || bounds.top > centre.y + half.y;
}
