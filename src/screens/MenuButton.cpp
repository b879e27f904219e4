/*
 * Gives the menus' buttons and their focus boxes the same rectangle from one Placement, so the
 * picture, the clickable area and the focus agree.
 */
#include "screens/MenuButton.h"

#include "core/Input.h"
#include "screens/Letterbox.h"

void MenuButton::setUp(MySprite& button, sf::Texture& texture, const char* fileName, const Placement& placement) {
    texture.loadFromFile(fileName);
    // Loading comes first: the shape, having no texture rectangle yet, takes the whole picture's
    // size here.
    button.setTexture(&texture, false);
    button.setPosition(placement.x, placement.y);
    button.setSize({placement.width, placement.height});
    button.collisionBox = {0.f, 0.f, placement.width, placement.height};
}

void MenuButton::followMouse(MySprite& cursor, const Input& input, sf::Vector2u windowSize) {
    cursor.setPosition(Letterbox::toPicture({input.mouseX, input.mouseY}, windowSize));
}

sf::FloatRect MenuButton::box(const Placement& placement) {
    return {placement.x, placement.y, placement.width, placement.height};
}
