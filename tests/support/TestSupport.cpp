#include "support/TestSupport.h"

#include "audio/AudioManager.h"
#include "core/Globals.h"
#include "core/XdgFolder.h"
#include "screens/Level.h"
#include "screens/MainGame.h"
#include "support/TemporaryFolder.h"

#include <gtest/gtest.h>
#include <SFML/Graphics/Texture.hpp>
#include <SFML/Window/Context.hpp>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>

namespace testing_support {

namespace {

// Without an active graphics context every texture load makes a temporary one, which costs far more than the
// load itself. One context kept for the whole test run makes picture loads as cheap as in the game.
class GraphicsContextEnvironment : public ::testing::Environment {
public:
    void SetUp() override { context = std::make_unique<sf::Context>(); }
    void TearDown() override { context.reset(); }

private:
    std::unique_ptr<sf::Context> context;
};

const ::testing::Environment* const kGraphicsContext =
    ::testing::AddGlobalTestEnvironment(new GraphicsContextEnvironment);

// Every test's game keeps its settings, progress, bests and editor state (and a home folder) in folders of its own,
// made fresh for the test and removed after it: never the player's own, and nothing one test left is read by the next.
// A test that names a folder of its own (ScopedDataHome) puts this one back when it ends.
class OwnFoldersForEveryTest : public ::testing::EmptyTestEventListener {
public:
    void OnTestStart(const ::testing::TestInfo&) override {
        folder = std::make_unique<TemporaryFolder>("pellimor-test-home");
        for (std::size_t i = 0; i < kBases.size(); ++i) {
            const char* value = std::getenv(kBases[i].variable);
            before[i] = value != nullptr ? std::optional<std::string>(value) : std::nullopt;
            setenv(kBases[i].variable, (folder->path / kBases[i].belowHome).c_str(), 1);
        }
        // What the game writes for the player to find (an exported world) goes to the home folder.
        const char* home = std::getenv("HOME");
        homeBefore = home != nullptr ? std::optional<std::string>(home) : std::nullopt;
        setenv("HOME", folder->path.c_str(), 1);
    }
    void OnTestEnd(const ::testing::TestInfo&) override {
        for (std::size_t i = 0; i < kBases.size(); ++i) {
            if (before[i]) {
                setenv(kBases[i].variable, before[i]->c_str(), 1);
            } else {
                unsetenv(kBases[i].variable);
            }
        }
        if (homeBefore) {
            setenv("HOME", homeBefore->c_str(), 1);
        } else {
            unsetenv("HOME");
        }
        folder.reset();
    }

private:
    static constexpr std::array<XdgFolder::Base, 3> kBases = {XdgFolder::kConfig, XdgFolder::kData, XdgFolder::kState};
    std::unique_ptr<TemporaryFolder> folder;
    std::array<std::optional<std::string>, kBases.size()> before;
    std::optional<std::string> homeBefore;
};

const bool kOwnFolders = [] {
    ::testing::UnitTest::GetInstance()->listeners().Append(new OwnFoldersForEveryTest);
    return true;
}();

}  // namespace

ScopedGlobals::ScopedGlobals() {
    resetSharedValues();
}

ScopedGlobals::~ScopedGlobals() {
    resetSharedValues();
}

void holdEveryVoice() {
    // The audio library steps through a sound in 1/4096ths of a sample at the least; lower asks are mixed at that.
    constexpr float kHeldPitch = 0.001f;
    if (audioManager == nullptr) {
        return;
    }
    audioManager->blankSound.sound.setPitch(kHeldPitch);  // the voices registered later start as copies of it
    for (auto& entry : audioManager->sounds) {
        entry.sound.setPitch(kHeldPitch);
    }
    audioManager->music.setPitch(kHeldPitch);  // a voice of its own, which keeps its pitch from track to track
}

SoundBoard::SoundBoard(Pace pace) {
    delete audioManager;
    audioManager = new AudioManager();
    if (pace == Pace::Held) {
        holdEveryVoice();
    }
    Level::registerSoundTable();
}

SoundBoard::~SoundBoard() {
    delete audioManager;
    audioManager = nullptr;
}

bool isPlaying(const std::string& name) {
    if (audioManager == nullptr) {
        return false;
    }
    for (const auto& entry : audioManager->sounds) {
        if (entry.name == name) {
            return entry.sound.getStatus() == sf::SoundSource::Playing;
        }
    }
    return false;
}

void silence() {
    AudioManager::stopAllSounds();
    AudioManager::stopAllMusic();
}

bool musicPlaying() {
    return audioManager != nullptr && audioManager->music.getStatus() == sf::SoundSource::Playing;
}

bool musicLooping() {
    return audioManager != nullptr && audioManager->music.getLoop();
}

GameHarness::GameHarness(const CommandLine::Options& options, const Settings& settings, std::string settingsPath)
    : instance(std::make_unique<Game>(options, settings, std::move(settingsPath))) {
    holdEveryVoice();
    // The tests play the level by making the main game current, without the title's start that reads it. A game
    // set up so is not what a recording of its input plays: it keeps nothing for "save and quit".
    if (mainGame != nullptr) {
        const Session::Inside inside(*instance->session());  // the level is the game's, in its memory
        mainGame->readLevel();
        instance->session()->keepNothingForLater();
    }
}

GameHarness::~GameHarness() {
    instance.reset();
}

void GameHarness::frames(int count, float dt, int drawEvery) {
    for (int i = 0; i < count; ++i) {
        instance->frame(dt, i % drawEvery == 0);
    }
}

void GameHarness::hold(int key) {
    sf::Event event;
    event.type = sf::Event::KeyPressed;
    event.key = {static_cast<sf::Keyboard::Key>(key), false, false, false, false};
    instance->handleEvent(event);
}

void GameHarness::release(int key) {
    sf::Event event;
    event.type = sf::Event::KeyReleased;
    event.key = {static_cast<sf::Keyboard::Key>(key), false, false, false, false};
    instance->handleEvent(event);
}

void GameHarness::mouse(int x, int y, bool leftHeld) {
    sf::Event move;
    move.type = sf::Event::MouseMoved;
    move.mouseMove = {x, y};
    instance->handleEvent(move);
    sf::Event button;
    button.type = leftHeld ? sf::Event::MouseButtonPressed : sf::Event::MouseButtonReleased;
    button.mouseButton = {sf::Mouse::Left, x, y};
    instance->handleEvent(button);
}

sf::Image pictureOf(const std::function<void(sf::RenderWindow* window)>& draw, sf::Color background) {
    // Never destroyed: a window taken down among the library's own statics at exit can crash it.
    static sf::RenderWindow* const window =
        new sf::RenderWindow(sf::VideoMode(kDrawingWindowWidth, kDrawingWindowHeight), "pellimor test");
    window->setView(window->getDefaultView());
    window->clear(background);
    draw(window);
    sf::Texture copy;
    copy.create(kDrawingWindowWidth, kDrawingWindowHeight);
    copy.update(*window);
    return copy.copyToImage();
}

bool samePicture(const sf::Image& one, const sf::Image& other) {
    const sf::Vector2u size = one.getSize();
    if (size != other.getSize()) {
        return false;
    }
    const std::size_t bytes = static_cast<std::size_t>(size.x) * size.y * 4;  // RGBA
    return bytes == 0 || std::equal(one.getPixelsPtr(), one.getPixelsPtr() + bytes, other.getPixelsPtr());
}

}  // namespace testing_support
