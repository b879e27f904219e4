/*
 * Passes input, update and drawing on to whichever screen the global currentLevel points at, and
 * loads the font and registers the sounds on construction. With no current screen, input and
 * update do nothing, while render still shows a black frame.
 */
#include "app/Level.h"

#include "audio/AudioManager.h"
#include "audio/SoundTable.h"
#include "core/Globals.h"
#include "core/ViewGeometry.h"

#include <iostream>
#include <string>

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
    if (currentLevel != nullptr) {
        currentLevel->render();
    }
    window->display();
}

void Level::loadBackground(const char* fileName) {
    backgroundTexture.loadFromFile(fileName);
    // The shape keeps only a pointer, so backgroundTexture must outlive its use; false leaves a
    // texture rectangle set by an earlier call as it was.
    background.setTexture(&backgroundTexture, false);
    background.setSize({ViewGeometry::kViewWidth, ViewGeometry::kViewHeight});
}

void Level::registerSoundTable() {
    for (const SoundTable::Entry& entry : SoundTable::kEntries) {
        // No separator is added between folder and file name.
        const std::string file = std::string(SoundTable::kFolder) + entry.fileName;
        if (entry.music) {
            AudioManager::addMusic(file, entry.name);
        } else {
            AudioManager::addSound(file, entry.name);
        }
    }
}
