#include "app/AssetLocator.h"
#include "app/Game.h"

#include <SFML/System/Clock.hpp>

#include <cstdlib>
#include <iostream>

int main() {
    // Without a display the window library aborts; say why instead.
    const char* display = std::getenv("DISPLAY");
    if (display == nullptr || *display == '\0') {
        std::cerr << "Pellimor needs a graphical display, but DISPLAY is not set." << std::endl;
        return 1;
    }

    if (!AssetLocator::enterAssetFolder(std::cerr)) {
        return 1;
    }
    Game game;
    sf::Clock clock;
    while (game.window.isOpen()) {
        sf::Event event;
        while (game.window.pollEvent(event)) {
            game.handleEvent(event);
        }
        game.frame(clock.restart().asSeconds());
    }
    return 0;
}
