#include "app/Game.h"

#include "app/DisplayRate.h"
#include "core/AtomicFile.h"
#include "core/GameMemory.h"
#include "core/Globals.h"
#include "core/XdgFolder.h"
#include "editor/EditorHint.h"
#include "editor/RecoveryCopy.h"
#include "screens/Letterbox.h"
#include "screens/LevelSelect.h"
#include "screens/Lives.h"
#include "screens/MainGame.h"
#include "screens/MainMenu.h"
#include "screens/OptionsMenu.h"
#include "world/MyLevels.h"
#include "world/Progress.h"
#include "world/World.h"

#include <SFML/Graphics/Texture.hpp>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <optional>
#include <set>
#include <utility>

namespace {

// A game killed while it saved left its temporary files beside the saves; each start clears those of games that no
// longer run from the folders the game writes in (the settings', the data, the state and the editor's).
void removeStaleSaves(const std::string& settingsPath) {
    const std::string data = XdgFolder::gameFolder(XdgFolder::kData);
    const std::string folders[] = {std::filesystem::path(settingsPath).parent_path().string(),
                                   XdgFolder::gameFolder(XdgFolder::kConfig),
                                   data,
                                   MyLevels::folder(data),
                                   XdgFolder::gameFolder(XdgFolder::kState),
                                   RecoveryCopy::defaultFolder()};
    for (const std::string& folder : folders) {
        if (!folder.empty()) {
            AtomicFile::removeStaleTemporaries(folder);
        }
    }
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
static_assert(KeyCode::Rewind >= sf::Keyboard::KeyCount && KeyCode::Rewind < Input::kKeyCount,
              "no key of the window library's sets the rewind action's slot");

// The D-pad and the stick steer whatever the bindings say: the way each leans, by action.
constexpr Gamepad::Direction kSteering[Bindings::kActionCount] = {
    Gamepad::Left,           Gamepad::Right,           Gamepad::Up,
    Gamepad::Down,           Gamepad::kDirectionCount, Gamepad::kDirectionCount,
    Gamepad::kDirectionCount};

bool isActionSlot(int code) {
    for (int action = 0; action < Bindings::kActionCount; ++action) {
        if (Bindings::slotOf(action) == code) {
            return true;
        }
    }
    return false;
}

}  // namespace

Game::Game(const CommandLine::Options& options, const Settings& settings, std::string settingsPath)
    : settingsPath(std::move(settingsPath)), startSettings(settings), levelToPlay(options.levelToPlay()) {
    removeStaleSaves(this->settingsPath);
    setFullscreen(options.fullscreen || settings.fullscreen);
    if (!options.editFile.empty()) {
        shown = Editing{std::make_unique<LevelEditor>(options.editFile, editorFolders(), std::cerr)};
        window.setTitle(editor()->title());
        return;
    }
    if (!options.worldFile.empty()) {
        shown = Carding{std::make_unique<WorldCard>(options.worldFile, XdgFolder::gameFolder(XdgFolder::kData))};
        window.setTitle(kTitle);
        return;
    }
    // A game played back is someone's old one: what it finishes is not the player's to keep, and a damaged progress
    // file is the player's own game's to set aside.
    shown = Playing{
        std::make_unique<Session>(&window, levelToPlay, settings, Session::Sound::On,
                                  options.replayFile.empty() ? Progress::Access::Keep : Progress::Access::ReadOnly)};
    hookOptions();
    keepsGame = options.replayFile.empty();
    keepPlayersGame();
}

void Game::keepPlayersGame() {
    if (!keepsGame) {
        return;
    }
    session()->keepForLater();
    mainMenu->continueOffered = readSavedGame().has_value();
}

std::optional<SavedGame> Game::readSavedGame() {
    // Every level the game can go to, by its hash: a saved game names the levels it went through, and one that
    // changed since plays differently. Hashed only when a saved game is there to be checked.
    std::set<std::string> known;
    bool hashed = false;
    const auto knownLevel = [&](const std::string& hash) {
        if (!hashed) {
            hashed = true;
            known.insert(Replay::hashFile(levelToPlay));
            for (const World& world : levelSelect->worlds) {
                for (const auto& level : world.levels) {
                    known.insert(Replay::hashFile(level.file));
                }
            }
        }
        return known.count(hash) != 0;
    };
    return SavedGame::load(SavedGame::defaultPath(), knownLevel, std::cerr);
}

void Game::saveAndQuit() {
    const std::optional<SavedGame> saved = session()->saveForLater();
    const std::string path = SavedGame::defaultPath();
    std::string error = path.empty() ? "no state folder (HOME is not set)" : "";
    if (saved && error.empty()) {
        std::error_code made;
        std::filesystem::create_directories(std::filesystem::path(path).parent_path(), made);
        AtomicFile writer;
        writer.write(path, saved->text(), error);
    } else if (!saved) {
        error = "this game cannot be kept";
    }
    if (!error.empty()) {
        std::cerr << "pellimor: the game was not saved: " << error << std::endl;
        return;
    }
    // Between two steps, as the step that chose it: what the screens change belongs to the game, in its memory.
    const Session::Inside inside(*session());
    mainGame->leaveAfterSave();
    mainMenu->continueOffered = true;
}

void Game::continueSavedGame() {
    std::optional<SavedGame> saved = readSavedGame();
    if (!saved) {
        mainMenu->continueOffered = false;
        return;
    }
    // The game before and the game continued share their pictures and levels: none is read again.
    const Session::KeepShared kept;
    const auto rebuild = [this] {
        shown = Playing{};
        shown = Playing{std::make_unique<Session>(&window, levelToPlay, startSettings, Session::Sound::On)};
        hookOptions();
        if (sessionRebuilt) {
            sessionRebuilt();
        }
        session()->keepForLater();
        window.setView(window.getDefaultView());
        unsimulated = 0.0;
    };
    startSettings = session()->settings;
    rebuild();
    const std::string problem = session()->catchUp(*saved);
    if (problem.empty()) {
        // Back at the very step: the file has done its work.
        std::error_code removed;
        std::filesystem::remove(SavedGame::defaultPath(), removed);
        // A game saved from the pause menu comes back paused, its menu on "resume": the player picks the game up
        // when ready, as after any pause.
        if (mainGame->paused) {
            const Session::Inside inside(*session());
            mainGame->pauseMenu.open(session()->input, mainGame->pauseMenu.offersSave, mainGame->pauseMenu.skipShown);
        }
        return;
    }
    SavedGame::setAside(SavedGame::defaultPath(), "it did not come back as saved: " + problem, std::cerr);
    rebuild();
}

Session* Game::session() const {
    if (const Playing* playing = std::get_if<Playing>(&shown)) {
        return playing->session.get();
    }
    if (const TestPlaying* testPlay = std::get_if<TestPlaying>(&shown)) {
        return testPlay->session.get();
    }
    return nullptr;
}

LevelEditor* Game::editor() const {
    if (const Editing* editing = std::get_if<Editing>(&shown)) {
        return editing->editor.get();
    }
    if (const TestPlaying* testPlay = std::get_if<TestPlaying>(&shown)) {
        return testPlay->editor.get();
    }
    return nullptr;
}

void Game::hookOptions() {
    // The hooks are the game's to keep; what they do is the process's (a new window, a file written), never a part
    // of the game's memory, though the options screen calls them in the middle of a step.
    const Session::Inside inside(*session());
    optionsMenu->isFullscreen = [this] { return fullscreen; };
    optionsMenu->setFullscreen = [this](bool on) {
        GameMemory::Outside outside;
        setFullscreen(on);
    };
    optionsMenu->save = [this] {
        GameMemory::Outside outside;
        saveSettings();
    };
}

LevelEditor::Folders Game::editorFolders() const {
    return {RecoveryCopy::defaultFolder(), EditorHint::defaultFolder(), XdgFolder::gameFolder(XdgFolder::kState)};
}

void Game::openEditorFromSelect(const PlayChoice& choice) {
    std::string file;
    if (choice.what == PlayChoice::What::NewLevel) {
        std::string error;
        file = MyLevels::addNew(XdgFolder::gameFolder(XdgFolder::kData), error);
        if (file.empty()) {
            std::cerr << "pellimor: cannot make a new level: " << error << std::endl;
            return;
        }
    } else {
        if (choice.world >= levelSelect->worlds.size() ||
            choice.level >= levelSelect->worlds[choice.world].levels.size()) {
            return;
        }
        file = levelSelect->worlds[choice.world].levels[choice.level].file;
    }
    // One session at a time: the editor's test play builds its own, and the select is built again afterwards.
    startSettings = session()->settings;
    shown = Playing{};
    window.setView(window.getDefaultView());
    shown = Editing{std::make_unique<LevelEditor>(file, editorFolders(), std::cerr), true};
}

void Game::openGetWorlds() {
    const Settings& settings = session()->settings;
    WorldCatalog::Setup setup;
    setup.indexes = settings.worldIndexes;
    setup.keys = settings.worldIndexKeys;
    setup.limits.caFile = settings.worldIndexAuthorities;
    setup.dataFolder = XdgFolder::gameFolder(XdgFolder::kData);
    const std::string shownPath = settingsPath.empty() ? Settings::defaultPath() : settingsPath;
    startSettings = settings;
    shown = Playing{};  // one screen at a time: the session is built again when this one closes
    shown = Getting{std::make_unique<GetWorldsScreen>(&window, setup, shownPath)};
}

void Game::handleGetWorldsEvent(const sf::Event& event) {
    GetWorldsScreen& screen = *std::get<Getting>(shown).screen;
    using Command = GetWorldsScreen::Command;
    switch (event.type) {
    case sf::Event::Closed:
        window.close();
        break;
    case sf::Event::KeyPressed:
        if (event.key.code == sf::Keyboard::Up) {
            screen.command(Command::Up);
        } else if (event.key.code == sf::Keyboard::Down) {
            screen.command(Command::Down);
        } else if (event.key.code == sf::Keyboard::Enter || event.key.code == sf::Keyboard::Space) {
            screen.command(Command::Choose);
        } else if (event.key.code == sf::Keyboard::Escape || event.key.code == sf::Keyboard::Backspace) {
            screen.command(Command::Back);
        }
        break;
    case sf::Event::KeyReleased:
        if (event.key.code == sf::Keyboard::F11) {
            setFullscreen(!fullscreen);
        }
        break;
    case sf::Event::MouseMoved:
        screen.pointAt(Letterbox::toPicture({event.mouseMove.x, event.mouseMove.y}, window.getSize()));
        break;
    case sf::Event::MouseButtonPressed:
        if (event.mouseButton.button == sf::Mouse::Left) {
            screen.click(Letterbox::toPicture({event.mouseButton.x, event.mouseButton.y}, window.getSize()));
        }
        break;
    case sf::Event::JoystickButtonPressed:
        if (event.joystickButton.button == Gamepad::kSouthButton ||
            event.joystickButton.button == Gamepad::kStartButton) {
            screen.command(Command::Choose);
        } else if (event.joystickButton.button == Gamepad::kEastButton) {
            screen.command(Command::Back);
        }
        break;
    case sf::Event::JoystickMoved: {
        // A lean past the dead zone moves the focus once; it must come back before it moves it again.
        Gamepad& pad = pads[event.joystickMove.joystickId];
        const bool wasUp = pad.leans(Gamepad::Up);
        const bool wasDown = pad.leans(Gamepad::Down);
        pad.moveAxis(event.joystickMove.axis, event.joystickMove.position);
        if (!wasUp && pad.leans(Gamepad::Up)) {
            screen.command(Command::Up);
        } else if (!wasDown && pad.leans(Gamepad::Down)) {
            screen.command(Command::Down);
        }
        break;
    }
    default:
        break;
    }
}

void Game::getWorldsFrame(float dt, bool draw) {
    GetWorldsScreen& screen = *std::get<Getting>(shown).screen;
    screen.update(std::clamp(dt, 0.f, kMaxFrameTime));
    if (draw) {
        screen.render();
        window.display();
    }
    if (screen.closed()) {
        backToSelect();
    }
}

void Game::leaveCard() {
    const std::string installed = std::get<Carding>(shown).card->installedFolder();
    shown = Playing{};
    window.setView(window.getDefaultView());
    shown = Playing{std::make_unique<Session>(&window, levelToPlay, startSettings, Session::Sound::On)};
    hookOptions();
    if (sessionRebuilt) {
        sessionRebuilt();
    }
    unsimulated = 0.0;
    // The world just installed is shown at once, its first level in focus.
    const Session::Inside inside(*session());
    for (std::size_t i = 0; !installed.empty() && i < levelSelect->worlds.size(); ++i) {
        std::error_code same;
        if (std::filesystem::equivalent(levelSelect->worlds[i].folder, installed, same)) {
            levelSelect->world = i;
            levelSelect->enter();
            currentLevel = levelSelect;
        }
    }
}

void Game::cardFrame(bool draw) {
    WorldCard& card = *std::get<Carding>(shown).card;
    card.update();
    if (draw) {
        window.setView(Letterbox::pictureView(window.getSize()));
        card.draw(window);
        window.display();
    }
    if (card.finished()) {
        leaveCard();
    }
}

void Game::startExport(const PlayChoice& choice) {
    if (choice.world >= levelSelect->worlds.size()) {
        return;
    }
    const std::string folder = levelSelect->worlds[choice.world].folder;
    Playing& playing = std::get<Playing>(shown);
    auto card = std::make_unique<ExportCard>(folder, WorldExport::defaultFolder());
    shown = Exporting{std::move(playing.session), std::move(card)};
}

void Game::exportFrame(bool draw) {
    Exporting& exporting = std::get<Exporting>(shown);
    exporting.card->update();
    if (draw) {
        window.setView(Letterbox::pictureView(window.getSize()));
        exporting.card->draw(window);
        window.display();
    }
    if (exporting.card->finished()) {
        std::unique_ptr<Session> kept = std::move(exporting.session);
        shown = Playing{std::move(kept)};
        window.setView(window.getDefaultView());
        unsimulated = 0.0;
        // The press that ended the card must not choose in the select as it comes back.
        const Session::Inside inside(*session());
        levelSelect->enter();
    }
}

void Game::backToSelect() {
    shown = Playing{};  // the editor goes before the game is built again
    shown = Playing{std::make_unique<Session>(&window, levelToPlay, startSettings, Session::Sound::On)};
    hookOptions();
    if (sessionRebuilt) {
        sessionRebuilt();
    }
    keepPlayersGame();
    {
        const Session::Inside inside(*session());
        levelSelect->world = levelSelect->ownWorld;
        levelSelect->enter();
        currentLevel = levelSelect;
    }
    window.setTitle(kTitle);
    shownTitle = kTitle;
    unsimulated = 0.0;
}

Game::~Game() {
    if (TestPlaying* testPlay = std::get_if<TestPlaying>(&shown)) {
        testPlay->session.reset();
    }
    shown = Playing{};
}

bool Game::handleTestPlayEvent(const sf::Event& event) {
    if (event.type == sf::Event::KeyPressed && event.key.code == sf::Keyboard::Escape) {
        endTestPlay();
        return true;
    }
    if (event.type == sf::Event::Closed) {
        // The close button means the editor's window: it asks about unsaved changes before it goes.
        endTestPlay();
        editor()->askToLeave();
        return true;
    }
    return false;
}

void Game::handleWindowEvent(const sf::Event& event) {
    if (event.type == sf::Event::Closed) {
        window.close();
    } else if (event.type == sf::Event::Resized) {
        const sf::FloatRect visible(0.f, 0.f, static_cast<float>(event.size.width),
                                    static_cast<float>(event.size.height));
        window.setView(sf::View(visible));
    }
}

void Game::handleCardEvent(const sf::Event& event) {
    // A card takes every event but the window's own.
    if (event.type == sf::Event::Closed || event.type == sf::Event::Resized) {
        handleWindowEvent(event);
    } else if (Carding* carding = std::get_if<Carding>(&shown)) {
        carding->card->handleEvent(event, window.getSize());
    } else {
        std::get<Exporting>(shown).card->handleEvent(event, window.getSize());
    }
}

void Game::handleEvent(const sf::Event& event) {
    if (testPlaying() && handleTestPlayEvent(event)) {
        return;
    }
    if (std::holds_alternative<Editing>(shown)) {
        handleEditorEvent(event);
        return;
    }
    if (std::holds_alternative<Getting>(shown)) {
        handleGetWorldsEvent(event);
        return;
    }
    if (std::holds_alternative<Carding>(shown) || std::holds_alternative<Exporting>(shown)) {
        handleCardEvent(event);
        return;
    }
    if (!liveInput && event.type != sf::Event::Closed && event.type != sf::Event::Resized) {
        return;
    }
    switch (event.type) {
    case sf::Event::Closed:
    case sf::Event::Resized:
        handleWindowEvent(event);
        break;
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
            session()->input.mouseLeft = true;
        } else if (event.mouseButton.button == sf::Mouse::Right) {
            session()->input.mouseRight = true;
        }
        break;
    case sf::Event::MouseButtonReleased:
        if (event.mouseButton.button == sf::Mouse::Left) {
            session()->input.mouseLeft = false;
        } else if (event.mouseButton.button == sf::Mouse::Right) {
            session()->input.mouseRight = false;
        }
        break;
    case sf::Event::MouseMoved:
        session()->input.mouseX = event.mouseMove.x;
        session()->input.mouseY = event.mouseMove.y;
        break;
    default:
        break;
    }
}

void Game::handleEditorEvent(sf::Event event) {
    const auto toPicture = [this](int& x, int& y) {
        const sf::Vector2f at = Letterbox::toPicture({x, y}, window.getSize());
        x = static_cast<int>(at.x);
        y = static_cast<int>(at.y);
    };
    switch (event.type) {
    case sf::Event::Resized:
        window.setView(sf::View(
            sf::FloatRect(0.f, 0.f, static_cast<float>(event.size.width), static_cast<float>(event.size.height))));
        return;
    case sf::Event::KeyReleased:
        // As in the game, F11 switches when it is let go.
        if (event.key.code == sf::Keyboard::F11) {
            setFullscreen(!fullscreen);
            return;
        }
        break;
    case sf::Event::MouseMoved:
        toPicture(event.mouseMove.x, event.mouseMove.y);
        break;
    case sf::Event::MouseButtonPressed:
    case sf::Event::MouseButtonReleased:
        toPicture(event.mouseButton.x, event.mouseButton.y);
        break;
    case sf::Event::MouseWheelScrolled:
        toPicture(event.mouseWheelScroll.x, event.mouseWheelScroll.y);
        break;
    default:
        break;
    }
    editor()->handleEvent(event);
}

void Game::editorFrame(float dt, bool draw) {
    LevelEditor& shownEditor = *editor();
    shownEditor.update(std::clamp(dt, 0.f, kMaxFrameTime));
    if (shownEditor.testPlayAsked) {
        const LevelEditor::TestPlay asked = *shownEditor.testPlayAsked;
        shownEditor.testPlayAsked.reset();
        startTestPlay(asked);
        return;
    }
    if (draw) {
        drawEditor();
        window.display();
    }
    if (shownEditor.finished()) {
        if (std::get<Editing>(shown).returnsToSelect) {
            backToSelect();
        } else {
            window.close();
        }
    }
}

void Game::startTestPlay(const LevelEditor::TestPlay& asked) {
    // The document as it stands, saved or not: the file on the disk may be older, or not there yet.
    const std::string folder = XdgFolder::gameFolder(XdgFolder::kState);
    std::error_code made;
    std::filesystem::create_directories(folder, made);
    const std::string file = (std::filesystem::path(folder) / kTestPlayFile).string();
    std::string error = folder.empty() ? "no state folder (HOME is not set)" : "";
    AtomicFile writer;
    Editing& editing = std::get<Editing>(shown);
    if (!error.empty() || !writer.write(file, editing.editor->document().text(), error)) {
        editing.editor->message = "No test play: cannot write " + file + ": " + error;
        return;
    }
    // A level being made is not one the player has finished, however its test play ends.
    auto testSession =
        std::make_unique<Session>(&window, file, startSettings, Session::Sound::On, Progress::Access::ReadOnly);
    shown = TestPlaying{std::move(editing.editor), std::move(testSession), editing.returnsToSelect};
    const Session::Inside inside(*session());
    optionsMenu->isFullscreen = [this] { return fullscreen; };
    optionsMenu->setFullscreen = [this](bool on) {
        GameMemory::Outside outside;
        setFullscreen(on);
    };
    // Straight into the level: the title and the lives screen are the game's, not the level maker's.
    mainGame->startTestPlay(asked.heroAt);
    unsimulated = 0.0;
    window.setTitle(kTitle);
    shownTitle = kTitle;
}

void Game::endTestPlay() {
    TestPlaying& testPlay = std::get<TestPlaying>(shown);
    testPlay.session.reset();
    shown = Editing{std::move(testPlay.editor), testPlay.returnsToSelect};
    window.setView(window.getDefaultView());
    unsimulated = 0.0;
    editor()->backFromTestPlay();
}

bool Game::testPlayOver() const {
    // A lost life passes through the lives screen and plays on, and the options come back to the pause; anything
    // else has left the level.
    return currentLevel != mainGame && currentLevel != lives && currentLevel != optionsMenu;
}

void Game::drawEditor() {
    const std::string title = editor()->title();
    if (title != shownTitle) {
        window.setTitle(title);
        shownTitle = title;
    }
    window.clear();
    editor()->draw(window, Letterbox::pictureView(window.getSize()));
}

void Game::handleKey(int code, bool pressed) {
    const bool wasHeld = session()->input.keyboardKeys[code];
    // A held key repeats its press: the menus and the options screen take only the first.
    if (pressed && !wasHeld) {
        pressMenuKey(code);
        session()->input.pressKey(code);
    }
    // Backspace gives a paused time attack up at every press, a held key's repeats included, as it always did.
    if (pressed && code == KeyCode::Backspace) {
        session()->input.press(Input::Backspace);
    }
    handleKeyboardActions(code, pressed);
    if (code != kKeyA && !isActionSlot(code)) {
        session()->input.keys[code] = pressed;
    }
    // F11 switches when it is let go: a held key repeats its press but not its release, and the new window would
    // never see the release of a press the old one took.
    if (code == KeyCode::F11 && !pressed && wasHeld) {
        setFullscreen(!fullscreen);
    }
}

void Game::pressMenuKey(int code) {
    Input& input = session()->input;
    switch (code) {
    case KeyCode::Up:
        input.press(Input::MenuUp);
        break;
    case KeyCode::Down:
        input.press(Input::MenuDown);
        break;
    case KeyCode::Left:
        input.press(Input::MenuLeft);
        break;
    case KeyCode::Right:
        input.press(Input::MenuRight);
        break;
    case KeyCode::Enter:
    case KeyCode::Space:
        input.press(Input::MenuChoose);
        break;
    case KeyCode::Escape:
        input.press(Input::MenuBack);
        break;
    default:
        break;
    }
}

void Game::handleKeyboardActions(int code, bool pressed) {
    session()->input.keyboardKeys[code] = pressed;
    const Bindings& bindings = session()->settings.bindings;
    for (int action = 0; action < Bindings::kActionCount; ++action) {
        if (!bindings.usesKey(action, code)) {
            continue;
        }
        // Every press sets the action's slot, as the window library's press of a key always did (a held key's
        // repeats included); a release lets go only when no other key of the action is held, and a slot the
        // gamepad still holds stays down.
        const int slot = Bindings::slotOf(action);
        session()->input.keys[slot] = pressed || keyboardHolds(action) || session()->input.padKeys[slot];
        if (pressed) {
            pressAction(action);
        }
    }
}

void Game::pressAction(int action) {
    // The two actions that act once per press; the others are read as held.
    if (action == Bindings::Pause) {
        session()->input.press(Input::Pause);
    } else if (action == Bindings::Restart) {
        session()->input.press(Input::Restart);
    }
}

bool Game::keyboardHolds(int action) const {
    bool held = false;
    for (const int key : session()->settings.bindings.actions[action].keys) {
        held = held || (validKey(key) && session()->input.keyboardKeys[key]);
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
            session()->input.pressButton(static_cast<int>(button));
            if (button == Gamepad::kSouthButton || button == Gamepad::kStartButton) {
                session()->input.press(Input::MenuChoose);
            }
            if (button == Gamepad::kEastButton) {
                session()->input.press(Input::MenuBack);
            }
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
    constexpr Input::Press kMenuDirections[Gamepad::kDirectionCount] = {Input::MenuLeft, Input::MenuRight,
                                                                        Input::MenuUp, Input::MenuDown};
    for (int direction = 0; direction < Gamepad::kDirectionCount; ++direction) {
        const auto way = static_cast<Gamepad::Direction>(direction);
        if (pad.leans(way) && !before.leans(way)) {
            session()->input.press(kMenuDirections[direction]);
        }
    }

    session()->input.padChoose = false;
    for (const Gamepad& each : pads) {
        session()->input.padChoose = session()->input.padChoose || each.choosing();
    }
    updatePadActions();
}

void Game::updatePadActions() {
    for (int action = 0; action < Bindings::kActionCount; ++action) {
        const int button = session()->settings.bindings.actions[action].button;
        bool held = false;
        for (const Gamepad& each : pads) {
            held = held || each.holdsButton(button) ||
                   (kSteering[action] != Gamepad::kDirectionCount && each.leans(kSteering[action]));
        }
        // Only a change is passed on, like a key's press or release: a stick that wobbles while held is not a press
        // again (the pause), and letting go keeps what the keyboard holds.
        const int slot = Bindings::slotOf(action);
        if (held != session()->input.padKeys[slot]) {
            session()->input.padKeys[slot] = held;
            session()->input.keys[slot] = held || keyboardHolds(action);
            if (held) {
                pressAction(action);
            }
        }
    }
}

void Game::saveSettings() {
    // A replay's visit to the options screen plays the player's old choices back; they are not the player's now.
    if (!liveInput || settingsPath.empty() || session() == nullptr) {
        return;
    }
    session()->settings.save(settingsPath, std::cerr);
}

void Game::setFullscreen(bool on) {
    if (on) {
        window.create(sf::VideoMode::getDesktopMode(), kTitle, sf::Style::Fullscreen);
    } else {
        window.create(sf::VideoMode(kWindowWidth, kWindowHeight, kBitsPerPixel), kTitle, sf::Style::Close);
    }
    fullscreen = on;
    shownTitle = kTitle;
    // A new window starts with the library's defaults: no sync, no limit.
    pacingPlan = FramePacing::Plan();
    if (paced) {
        applyPacing();
    }
}

void Game::setPaced(bool on) {
    paced = on;
    if (on) {
        applyPacing();
    } else {
        pacingPlan = FramePacing::Plan();
        window.setVerticalSyncEnabled(false);
        window.setFramerateLimit(0);
    }
}

const Settings& Game::shownSettings() const {
    const Session* const game = session();
    return game != nullptr ? game->settings : startSettings;
}

void Game::applyPacing() {
    pacedMode = shownSettings().framePacing;
    pacingPlan = FramePacing::plan(pacedMode, DisplayRate::of(window));
    window.setVerticalSyncEnabled(pacingPlan.verticalSync);
    window.setFramerateLimit(pacingPlan.frameLimit);
}

void Game::frame(float dt, bool draw) {
    // The options screen changed the pacing, or the settings shown changed with the editor or its test play.
    if (paced && shownSettings().framePacing != pacedMode) {
        applyPacing();
    }
    if (std::holds_alternative<Editing>(shown)) {
        editorFrame(dt, draw);
        return;
    }
    if (std::holds_alternative<Getting>(shown)) {
        getWorldsFrame(dt, draw);
        return;
    }
    if (std::holds_alternative<Carding>(shown)) {
        cardFrame(draw);
        return;
    }
    if (std::holds_alternative<Exporting>(shown)) {
        exportFrame(draw);
        return;
    }
    // A clock that went backwards or a value that is not a number adds nothing.
    if (!(dt > 0.f)) {
        dt = 0.f;
    }
    // At a slower game speed a second of the player's time holds fewer steps; each step is the same.
    const double speed = static_cast<double>(session()->settings.gameSpeed) / Settings::kFullGameSpeed;
    unsimulated += std::min(dt, kMaxFrameTime) * speed;
    // Frame times are floats: a frame of a 60 Hz display holds four steps give or take a rounding error, and that
    // error must not cost a step.
    constexpr double kRoundingSlack = 1e-6;
    // The level select's edit, new level, GET WORLDS or export: the first of them is taken up once the frame is drawn.
    std::optional<PlayChoice> toOpen;
    while (unsimulated + kRoundingSlack >= kStepSeconds &&
           (session()->stepHook == nullptr || session()->stepHook->wantsMoreSteps())) {
        unsimulated -= kStepSeconds;
        const PlayChoice chosen = session()->step();
        if (chosen.what == PlayChoice::What::SaveAndQuit) {
            saveAndQuit();
        } else if (chosen.what == PlayChoice::What::Continue) {
            continueSavedGame();
            break;  // the game is a new one, and its frames begin with the next
        } else if (chosen.what == PlayChoice::What::Quit) {
            // As the window's close button: the frame loop ends, and the game closes as it always does.
            window.close();
        } else if (!toOpen && opensAnotherScreen(chosen)) {
            toOpen = chosen;
        }
    }
    if (draw) {
        // What is left of the frame's time is how far the picture lies into the next step: the world is drawn that
        // far through the last one, so that it moves evenly whatever the display's rate.
        session()->render(static_cast<float>(std::clamp(unsimulated / kStepSeconds, 0.0, 1.0)));
    }
    if (testPlaying() && testPlayOver()) {
        endTestPlay();
        return;
    }
    if (std::holds_alternative<Playing>(shown) && toOpen) {
        openFromSelect(*toOpen);
    }
}

bool Game::opensAnotherScreen(const PlayChoice& chosen) {
    using What = PlayChoice::What;
    return chosen.what == What::Edit || chosen.what == What::NewLevel || chosen.what == What::GetWorlds ||
           chosen.what == What::Export;
}

void Game::openFromSelect(const PlayChoice& chosen) {
    switch (chosen.what) {
    case PlayChoice::What::Edit:
    case PlayChoice::What::NewLevel:
        openEditorFromSelect(chosen);
        break;
    case PlayChoice::What::GetWorlds:
        openGetWorlds();
        break;
    case PlayChoice::What::Export:
        startExport(chosen);
        break;
    default:
        break;
    }
}

sf::Image Game::picture() {
    if (const Getting* getting = std::get_if<Getting>(&shown)) {
        getting->screen->render();
    } else if (std::holds_alternative<Editing>(shown)) {
        drawEditor();
    } else if (Carding* carding = std::get_if<Carding>(&shown)) {
        window.setView(Letterbox::pictureView(window.getSize()));
        carding->card->draw(window);
    } else if (Exporting* exporting = std::get_if<Exporting>(&shown)) {
        window.setView(Letterbox::pictureView(window.getSize()));
        exporting->card->draw(window);
    } else {
        session()->drawFrame();
    }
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
