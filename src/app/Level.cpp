#include "app/Level.h"

#include "app/Globals.h"
#include "app/Letterbox.h"
#include "audio/AudioManager.h"

#include <iostream>

namespace {

constexpr float kWindowWidth = 1024.f;
constexpr float kWindowHeight = 768.f;

struct SoundTableEntry {
    const char* name;
    const char* file;
    bool music;
};

// Every name the game plays. Registered by every screen; the board plays the first registration.
constexpr SoundTableEntry kSoundTable[] = {
    {"1UP", "Assets/Audio/1UP.ogg", false},
    {"Jump", "Assets/Audio/Jump.ogg", false},
    {"BlockBreak", "Assets/Audio/BlockBreak.ogg", false},
    {"CollectCoin", "Assets/Audio/CollectCoin.ogg", false},
    {"Death", "Assets/Audio/Death.ogg", false},
    {"FlagMove", "Assets/Audio/FlagMove.ogg", false},
    {"GameOver", "Assets/Audio/GameOver.ogg", false},
    {"Kick", "Assets/Audio/Kick.ogg", false},
    {"LevelComplete", "Assets/Audio/LevelComplete.ogg", true},
    {"LevelTheme", "Assets/Audio/LevelTheme.ogg", true},
    {"PowerDown", "Assets/Audio/LosePowerUp.ogg", false},
    {"Pause", "Assets/Audio/Pause.ogg", false},
    {"PowerUp", "Assets/Audio/PowerUp.ogg", false},
    {"ReleaseItem", "Assets/Audio/ReleaseItem.ogg", false},
    {"ScoreBeep", "Assets/Audio/ScoreBeep.ogg", false},
    {"Collide", "Assets/Audio/Collide.ogg", false},
    {"Squish", "Assets/Audio/SquishEnemy.ogg", false},
    {"Victory", "Assets/Audio/Victory.ogg", true},
};

}  // namespace

Level::Level(sf::RenderWindow* window, Input* input) : window(window), input(input) {
    if (!font.loadFromFile(kFontFile)) {
        std::cout << "Error loading ZUB Font!" << std::endl;
    }
    registerSoundTable();
}

void Level::handleInput(float dt) {
    if (currentLevel != nullptr) {
        currentLevel->handleInput(dt);
    }
}

void Level::update(float dt) {
    if (currentLevel != nullptr) {
        currentLevel->update(dt);
    }
}

void Level::render() {
    window->clear(sf::Color::Black);
    // Every screen draws the same 1024 x 768 picture; in a bigger window (fullscreen) it is scaled to fit, with
    // black bars. The main game sets its own camera over this.
    window->setView(Letterbox::pictureView(window->getSize()));
    if (currentLevel != nullptr) {
        currentLevel->render();
    }
    window->display();
}

void Level::loadBackground(const char* fileName) {
    backgroundTexture = TextureCache::load(fileName);
    background.setTexture(backgroundTexture.get(), false);
    background.setSize({kWindowWidth, kWindowHeight});
}

void Level::registerSoundTable() {
    for (const SoundTableEntry& entry : kSoundTable) {
        if (entry.music) {
            AudioManager::addMusic(entry.file, entry.name);
        } else {
            AudioManager::addSound(entry.file, entry.name);
        }
    }
}
