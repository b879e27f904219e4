#include "app/Game.h"

#include "audio/AudioManager.h"
#include "core/Globals.h"
#include "enemies/EnemyManager.h"
#include "level/GameItemsManager.h"
#include "level/LevelMarkers.h"
#include "level/MapLoader.h"
#include "powerups/MoveablesManager.h"
#include "screens/GameOver.h"
#include "screens/HowToPlay.h"
#include "screens/Lives.h"
#include "screens/MainGame.h"
#include "screens/MainMenu.h"
#include "screens/TimeUp.h"
#include "screens/YouWin.h"
#include "sprites/TextureCache.h"

#include <SFML/Graphics/Texture.hpp>

#include <algorithm>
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

static_assert(KeyCode::Escape == sf::Keyboard::Escape && KeyCode::Left == sf::Keyboard::Left &&
                  KeyCode::Right == sf::Keyboard::Right && KeyCode::Up == sf::Keyboard::Up &&
                  KeyCode::Down == sf::Keyboard::Down && KeyCode::F5 == sf::Keyboard::F5 &&
                  KeyCode::F11 == sf::Keyboard::F11,
              "the game's key codes are the window library's");

// The keys a gamepad can hold.
constexpr int kPadKeys[] = {KeyCode::Left, KeyCode::Right, KeyCode::Up, KeyCode::Down, KeyCode::Escape};

// The names a replay's end line gives the screens.
const char* screenName(const Level* screen) {
    const struct {
        const Level* screen;
        const char* name;
    } names[] = {{mainMenu, "main-menu"}, {howToPlay, "how-to-play"}, {lives, "lives"},   {mainGame, "main-game"},
                 {gameOver, "game-over"}, {timeUp, "time-up"},        {youWin, "you-win"}};
    for (const auto& entry : names) {
        if (entry.screen != nullptr && entry.screen == screen) {
            return entry.name;
        }
    }
    return "none";
}

}  // namespace

Game::Game(const CommandLine::Options& options) : input() {
    setFullscreen(options.fullscreen);
    enemyManager = new EnemyManager();
    gameItems = new GameItemsManager();
    moveablesManager = new MoveablesManager();
    // The sound board comes before any screen: every screen registers the sounds, and the hero that every screen
    // holds already plays one while it is built.
    audioManager = new AudioManager();

    mainGame = new MainGame(&window, &input, options.levelToPlay());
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
    // The pictures and the level's markers are kept for the run, which ends here; the window's graphics context
    // is still there to free the textures.
    TextureCache::clear();
    LevelMarkers::forget();
}

void Game::handleEvent(const sf::Event& event) {
    if (!liveInput && event.type != sf::Event::Closed && event.type != sf::Event::Resized) {
        return;
    }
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
            handleKey(code, event.type == sf::Event::KeyPressed);
        }
        break;
    }
    case sf::Event::JoystickButtonPressed:
    case sf::Event::JoystickButtonReleased:
    case sf::Event::JoystickMoved:
    case sf::Event::JoystickDisconnected:
        handleGamepad(event);
        break;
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

void Game::handleKey(int code, bool pressed) {
    const bool wasHeld = input.keyboardKeys[code];
    input.keyboardKeys[code] = pressed;
    // A key the gamepad still holds stays down when the keyboard lets go of it.
    input.keys[code] = pressed || input.padKeys[code];
    // F11 switches when it is let go: a held key repeats its press but not its release, and the new window would
    // never see the release of a press the old one took.
    if (code == KeyCode::F11 && !pressed && wasHeld) {
        setFullscreen(!fullscreen);
    }
}

void Game::handleGamepad(const sf::Event& event) {
    // Every joystick event starts with the joystick's number.
    const unsigned id = event.joystickConnect.joystickId;
    if (id >= sf::Joystick::Count) {
        return;
    }
    Gamepad& pad = pads[id];
    switch (event.type) {
    case sf::Event::JoystickButtonPressed:
        pad.pressButton(event.joystickButton.button);
        break;
    case sf::Event::JoystickButtonReleased:
        pad.releaseButton(event.joystickButton.button);
        break;
    case sf::Event::JoystickMoved:
        pad.moveAxis(event.joystickMove.axis, event.joystickMove.position);
        break;
    default:
        pad.clear();
        break;  // unplugged: whatever it held is let go
    }

    input.padChoose = false;
    for (const Gamepad& each : pads) {
        input.padChoose = input.padChoose || each.choosing();
    }
    for (const int code : kPadKeys) {
        bool held = false;
        for (const Gamepad& each : pads) {
            held = held || each.holds(code);
        }
        // Only a change is passed on, like a key's press or release: a stick that wobbles while held must not set
        // again a key that a reader has consumed (the pause), and letting go keeps what the keyboard holds.
        if (held != input.padKeys[code]) {
            input.padKeys[code] = held;
            input.keys[code] = held || input.keyboardKeys[code];
        }
    }
}

void Game::setFullscreen(bool on) {
    if (on) {
        window.create(sf::VideoMode::getDesktopMode(), kTitle, sf::Style::Fullscreen);
    } else {
        window.create(sf::VideoMode(kWindowWidth, kWindowHeight, kBitsPerPixel), kTitle, sf::Style::Close);
    }
    fullscreen = on;
}

void Game::frame(float dt, bool draw) {
    // A clock that went backwards or a value that is not a number adds nothing.
    if (!(dt > 0.f)) {
        dt = 0.f;
    }
    unsimulated += std::min(dt, kMaxFrameTime);
    // Frame times are floats: a frame of a 60 Hz display holds four steps give or take a rounding error, and that
    // error must not cost a step.
    constexpr double kRoundingSlack = 1e-6;
    while (unsimulated + kRoundingSlack >= kStepSeconds && (stepHook == nullptr || stepHook->wantsMoreSteps())) {
        unsimulated -= kStepSeconds;
        step();
    }
    if (draw) {
        dispatcher->render();
    }
}

sf::Image Game::picture() {
    dispatcher->drawFrame();
    // Read from the drawn buffer before it is shown: after display() its content is undefined.
    sf::Texture copy;
    sf::Image image;
    if (copy.create(window.getSize().x, window.getSize().y)) {
        copy.update(window);
        image = copy.copyToImage();
    }
    window.display();
    return image;
}

void Game::step() {
    // Read before every step: a pause asked for in one step's input takes effect from the next step.
    if (stepHook != nullptr) {
        stepHook->beforeStep(stepsRun, input);
    }
    const float t = (mainGame != nullptr && mainGame->paused) ? 0.f : kStep;
    dispatcher->handleInput(t);
    dispatcher->update(t);
    if (stepHook != nullptr) {
        stepHook->afterStep(stepsRun, input);
    }
    ++stepsRun;
}

Replay::Outcome Game::outcome() {
    Replay::Outcome outcome;
    outcome.screen = screenName(currentLevel);
    if (mainGame != nullptr) {
        outcome.score = mainGame->player.score;
        outcome.coins = mainGame->player.coins;
        outcome.lives = mainGame->player.lifeCount;
    }
    outcome.clock = levelTime;
    return outcome;
}
