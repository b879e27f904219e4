#include "app/Game.h"

#include "audio/AudioManager.h"
#include "core/Globals.h"
#include "enemies/EnemyManager.h"
#include "level/GameItemsManager.h"
#include "level/MapLoader.h"
#include "powerups/MoveablesManager.h"
#include "screens/GameOver.h"
#include "screens/HowToPlay.h"
#include "screens/Lives.h"
#include "screens/MainGame.h"
#include "screens/MainMenu.h"
#include "screens/TimeUp.h"
#include "screens/YouWin.h"

#include <cstring>

namespace {

template <class T>
void destroy(T*& global) {
    delete global;
    global = nullptr;
}

// The key code of a key event as a plain number. The platform may hand us any value, including ones the library's
// key enumeration cannot hold, so the field is read as the integer it is stored as, never as the enumeration.
int keyCodeOf(const sf::Event& event) {
    static_assert(sizeof(event.key.code) == sizeof(int), "key codes are stored as int");
    int code = 0;
    std::memcpy(&code, &event.key.code, sizeof(code));
    return code;
}

bool validKey(int code) {
    // The A key has code 0 and is never recorded; unknown keys come as negative codes.
    return code > 0 && code < Input::kKeyCount;
}

}  // namespace

Game::Game()
    : window(sf::VideoMode(kWindowWidth, kWindowHeight, kBitsPerPixel), kTitle, sf::Style::Close), input() {
    enemyManager = new EnemyManager();
    gameItems = new GameItemsManager();
    moveablesManager = new MoveablesManager();
    // The sound board comes before any screen: every screen registers the sounds, and the hero that every screen
    // holds already plays one while it is built.
    audioManager = new AudioManager();

    mainGame = new MainGame(&window, &input);
    mainMenu = new MainMenu(&window, &input);
    lives = new Lives(&window, &input);
    howToPlay = new HowToPlay(&window, &input);
    gameOver = new GameOver(&window, &input);
    timeUp = new TimeUp(&window, &input);
    youWin = new YouWin(&window, &input);

    dispatcher = std::make_unique<Level>(&window, &input);
    currentLevel = mainMenu;
}

Game::~Game() {
    currentLevel = nullptr;
    destroy(mainGame);
    destroy(mainMenu);
    destroy(lives);
    destroy(howToPlay);
    destroy(gameOver);
    destroy(timeUp);
    destroy(youWin);
    destroy(enemyManager);
    destroy(moveablesManager);
    destroy(gameItems);
    destroy(mapLoader);
    destroy(audioManager);
    dispatcher.reset();
    currentItem = nullptr;
}

void Game::handleEvent(const sf::Event& event) {
    switch (event.type) {
    case sf::Event::Closed:
        window.close();
        break;
    case sf::Event::Resized: {
        const sf::FloatRect visible(0.f, 0.f, static_cast<float>(event.size.width),
                                    static_cast<float>(event.size.height));
        window.setView(sf::View(visible));
        break;
    }
    case sf::Event::KeyPressed:
    case sf::Event::KeyReleased: {
        const int code = keyCodeOf(event);
        if (validKey(code)) {
            input.keys[code] = event.type == sf::Event::KeyPressed;
        }
        break;
    }
    case sf::Event::MouseButtonPressed:
        if (event.mouseButton.button == sf::Mouse::Left) {
            input.mouseLeft = true;
        } else if (event.mouseButton.button == sf::Mouse::Right) {
            input.mouseRight = true;
        }
        break;
    case sf::Event::MouseButtonReleased:
        if (event.mouseButton.button == sf::Mouse::Left) {
            input.mouseLeft = false;
        } else if (event.mouseButton.button == sf::Mouse::Right) {
            input.mouseRight = false;
        }
        break;
    case sf::Event::MouseMoved:
        input.mouseX = event.mouseMove.x;
        input.mouseY = event.mouseMove.y;
        break;
    default:
        break;
    }
}

void Game::frame(float dt) {
    // Read once, before the screen runs: a pause asked for in this frame's input takes effect from the next frame.
    const float t = (mainGame != nullptr && mainGame->paused) ? 0.f : dt;
    dispatcher->handleInput(t);
    dispatcher->update(t);
    dispatcher->render();
}
