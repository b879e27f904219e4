#include "app/AssetLocator.h"
#include "app/CommandLine.h"
#include "app/Game.h"

#include <SFML/System/Clock.hpp>

#include <cstdlib>
#include <iostream>

int main(int argc, char** argv) {
    // Read first: a relative level path means the folder the player started the game from.
    const CommandLine::Result command = CommandLine::parse(argc, argv);
    if (!command.play) {
        (command.status == CommandLine::kExitOk ? std::cout : std::cerr) << command.text;
        return command.status;
    }

    // Without a display the window library aborts; say why instead.
    const char* display = std::getenv("DISPLAY");
    if (display == nullptr || *display == '\0') {
        std::cerr << "Pellimor needs a graphical display, but DISPLAY is not set." << std::endl;
        return 1;
    }

    if (!AssetLocator::enterAssetFolder(std::cerr)) {
        return 1;
    }
    Game game(command.options);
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
