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
#include "screens/OptionsMenu.h"
#include "screens/TimeAttackResults.h"
#include "screens/TimeUp.h"
#include "screens/YouWin.h"
#include "sprites/TextureCache.h"

#include <SFML/Graphics/Texture.hpp>

#include <algorithm>
#include <cstring>
#include <iostream>
#include <utility>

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
    // Unknown keys come as negative codes.
    return code >= 0 && code < Input::kKeyCount;
}

// The A key has code 0: it can be bound to an action, but is never recorded under its own code.
constexpr int kKeyA = 0;

static_assert(KeyCode::Escape == sf::Keyboard::Escape && KeyCode::Left == sf::Keyboard::Left &&
                  KeyCode::Right == sf::Keyboard::Right && KeyCode::Up == sf::Keyboard::Up &&
                  KeyCode::Down == sf::Keyboard::Down && KeyCode::F5 == sf::Keyboard::F5 &&
                  KeyCode::F11 == sf::Keyboard::F11,
              "the game's key codes are the window library's");

// The D-pad and the stick steer whatever the bindings say: the way each leans, by action.
constexpr Gamepad::Direction kSteering[Bindings::kActionCount] = {
    Gamepad::Left, Gamepad::Right, Gamepad::Up, Gamepad::Down, Gamepad::kDirectionCount, Gamepad::kDirectionCount};

bool isActionSlot(int code) {
    for (int action = 0; action < Bindings::kActionCount; ++action) {
        if (Bindings::slotOf(action) == code) {
            return true;
        }
    }
    return false;
}

// The names a replay's end line gives the screens.
const char* screenName(const Level* screen) {
    const struct {
        const Level* screen;
        const char* name;
    } names[] = {{mainMenu, "main-menu"}, {howToPlay, "how-to-play"}, {lives, "lives"},
                 {mainGame, "main-game"}, {gameOver, "game-over"},    {timeUp, "time-up"},
                 {youWin, "you-win"},     {optionsMenu, "options"},   {timeAttackResults, "time-attack"}};
    for (const auto& entry : names) {
        if (entry.screen != nullptr && entry.screen == screen) {
            return entry.name;
        }
    }
    return "none";
}

}  // namespace

Game::Game(const CommandLine::Options& options, const Settings& settings, std::string settingsPath, Display display)
    : input(),
      settings(settings),
      settingsPath(std::move(settingsPath)),
      levelHash(Replay::hashFile(options.levelToPlay())) {
    if (display == Display::Window) {
        setFullscreen(options.fullscreen || settings.fullscreen);
    }
    enemyManager = new EnemyManager();
    gameItems = new GameItemsManager();
    moveablesManager = new MoveablesManager();
    // The sound board comes before any screen: every screen registers the sounds, and the hero that every screen
    // holds already plays one while it is built. Without a window the game is silent too; no rule listens.
    if (display == Display::Window) {
        audioManager = new AudioManager();
        AudioManager::setMusicVolume(settings.musicVolume);
        AudioManager::setEffectsVolume(settings.effectsVolume);
    }

    mainGame = new MainGame(&window, &input, options.levelToPlay());
    mainMenu = new MainMenu(&window, &input);
    lives = new Lives(&window, &input);
    howToPlay = new HowToPlay(&window, &input);
    howToPlay->bindings = &this->settings.bindings;
    gameOver = new GameOver(&window, &input);
    timeUp = new TimeUp(&window, &input);
    youWin = new YouWin(&window, &input);
    optionsMenu = new OptionsMenu(&window, &input, &this->settings, mainMenu->font);
    optionsMenu->isFullscreen = [this] { return fullscreen; };
    optionsMenu->setFullscreen = [this](bool on) { setFullscreen(on); };
    optionsMenu->save = [this] { saveSettings(); };
    timeAttackResults = new TimeAttackResults(&window, &input, mainMenu->font);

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
    destroy(optionsMenu);
    destroy(timeAttackResults);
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
    // A held key repeats its press: the menus and the options screen take only the first.
    if (pressed && !wasHeld) {
        pressMenuKey(code);
        input.pressedKey = code;
    }
    handleKeyboardActions(code, pressed);
    if (code != kKeyA && !isActionSlot(code)) {
        input.keys[code] = pressed;
    }
    // F11 switches when it is let go: a held key repeats its press but not its release, and the new window would
    // never see the release of a press the old one took.
    if (code == KeyCode::F11 && !pressed && wasHeld) {
        setFullscreen(!fullscreen);
    }
}

void Game::pressMenuKey(int code) {
    Input::MenuPresses& menu = input.menu;
    switch (code) {
    case KeyCode::Up:
        menu.up = true;
        break;
    case KeyCode::Down:
        menu.down = true;
        break;
    case KeyCode::Left:
        menu.left = true;
        break;
    case KeyCode::Right:
        menu.right = true;
        break;
    case KeyCode::Enter:
    case KeyCode::Space:
        menu.choose = true;
        break;
    case KeyCode::Escape:
        menu.back = true;
        break;
    default:
        break;
    }
}

void Game::handleKeyboardActions(int code, bool pressed) {
    input.keyboardKeys[code] = pressed;
    const Bindings& bindings = settings.bindings;
    for (int action = 0; action < Bindings::kActionCount; ++action) {
        if (!bindings.usesKey(action, code)) {
            continue;
        }
        // Every press sets the action's slot, as the window library's press of a key always did (a held key's
        // repeats included); a release lets go only when no other key of the action is held, and a slot the
        // gamepad still holds stays down.
        const int slot = Bindings::slotOf(action);
        input.keys[slot] = pressed || keyboardHolds(action) || input.padKeys[slot];
    }
}

bool Game::keyboardHolds(int action) const {
    bool held = false;
    for (const int key : settings.bindings.actions[action].keys) {
        held = held || (validKey(key) && input.keyboardKeys[key]);
    }
    return held;
}

void Game::handleGamepad(const sf::Event& event) {
    // Every joystick event starts with the joystick's number.
    const unsigned id = event.joystickConnect.joystickId;
    if (id >= sf::Joystick::Count) {
        return;
    }
    Gamepad& pad = pads[id];
    const Gamepad before = pad;
    switch (event.type) {
    case sf::Event::JoystickButtonPressed: {
        const unsigned button = event.joystickButton.button;
        pad.pressButton(button);
        if (!before.holdsButton(static_cast<int>(button))) {
            input.pressedButton = static_cast<int>(button);
            input.menu.choose = input.menu.choose || button == Gamepad::kSouthButton || button == Gamepad::kStartButton;
            input.menu.back = input.menu.back || button == Gamepad::kEastButton;
        }
        break;
    }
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

    // A lean past the dead zone is one press for the menus; the stick must come back before it counts again.
    bool* const menuDirections[Gamepad::kDirectionCount] = {&input.menu.left, &input.menu.right, &input.menu.up,
                                                            &input.menu.down};
    for (int direction = 0; direction < Gamepad::kDirectionCount; ++direction) {
        const auto way = static_cast<Gamepad::Direction>(direction);
        if (pad.leans(way) && !before.leans(way)) {
            *menuDirections[direction] = true;
        }
    }

    input.padChoose = false;
    for (const Gamepad& each : pads) {
        input.padChoose = input.padChoose || each.choosing();
    }
    updatePadActions();
}

void Game::updatePadActions() {
    for (int action = 0; action < Bindings::kActionCount; ++action) {
        const int button = settings.bindings.actions[action].button;
        bool held = false;
        for (const Gamepad& each : pads) {
            held = held || each.holdsButton(button) ||
                   (kSteering[action] != Gamepad::kDirectionCount && each.leans(kSteering[action]));
        }
        // Only a change is passed on, like a key's press or release: a stick that wobbles while held must not set
        // again a slot that a reader has consumed (the pause), and letting go keeps what the keyboard holds.
        const int slot = Bindings::slotOf(action);
        if (held != input.padKeys[slot]) {
            input.padKeys[slot] = held;
            input.keys[slot] = held || keyboardHolds(action);
        }
    }
}

void Game::dropUntakenPresses() {
    input.menu = Input::MenuPresses();
    input.pressedKey = -1;
    input.pressedButton = -1;
}

void Game::saveSettings() {
    // A replay's visit to the options screen plays the player's old choices back; they are not the player's now.
    if (!liveInput || settingsPath.empty()) {
        return;
    }
    settings.save(settingsPath, std::cerr);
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
    // A gamepad's choose taken up is a menu's choose press, whoever set it: the pad itself, or a replay recorded
    // before the menus read presses, which starts the game from the title this way.
    if (input.padChoose && !padChoseBefore) {
        input.menu.choose = true;
    }
    padChoseBefore = input.padChoose;
    if (attempt) {
        attempt->beforeStep(attemptStep(), input);
    }
    mainGame->showGhost = settings.ghost;
    const float t = mainGame->paused ? 0.f : kStep;
    dispatcher->handleInput(t);
    dispatcher->update(t);
    dropUntakenPresses();
    if (stepHook != nullptr) {
        stepHook->afterStep(stepsRun, input);
    }
    if (attempt) {
        attempt->afterStep(attemptStep(), input);
    }
    followTimeAttack();
    ++stepsRun;
}

std::uint64_t Game::attemptStep() const {
    static const std::uint64_t openingSteps = timeAttackOpening().size();
    return openingSteps + (stepsRun - attemptFirstStep);
}

void Game::followTimeAttack() {
    if (mainGame->runEnded) {
        mainGame->runEnded = false;
        if (attempt) {
            Replay run = attempt->finish(outcome());
            const std::vector<Replay::Step> opening = timeAttackOpening();
            run.steps.insert(run.steps.begin(), opening.begin(), opening.end());
            const std::uint64_t runSteps = mainGame->run.runSteps;
            timeAttackResults->newBest = keepRun && keepRun(runSteps, run);
            if (timeAttackResults->newBest) {
                mainGame->run.setBest(runSteps, mainGame->run.path);
            }
        }
        attempt.reset();
    }
    if (mainGame->attemptStarted) {
        mainGame->attemptStarted = false;
        // Recorded from the next step, the attempt's first, against the input as the opening leaves it: clear.
        attempt.emplace(levelHash);
        attemptFirstStep = stepsRun + 1;
    }
    if (!mainGame->timeAttack) {
        attempt.reset();
    }
}

std::vector<Replay::Step> Game::timeAttackOpening() {
    // From the title's first button down to the time attack's, then choose it: the attempt starts in that step.
    std::vector<Replay::Step> opening;
    std::uint64_t step = 0;
    for (; step < MainMenu::TimeAttack; ++step) {
        opening.push_back({step, {{Replay::Field::MenuDown, 1, 0}}});
    }
    opening.push_back({step, {{Replay::Field::MenuChoose, 1, 0}}});
    return opening;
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
