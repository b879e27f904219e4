/*
 * Sets up what screens share (the font, the sound table, a stretched background) and runs the
 * frame for whichever screen `currentLevel` points to. A plain Level passes input, update and
 * render on to that screen. For a frame, drawFrame clears the window and sets the fitted view
 * before the screen draws, and render then shows the result.
 */
#include "screens/Level.h"

#include "audio/AudioManager.h"
#include "audio/SoundTable.h"
#include "core/Globals.h"
#include "core/ViewGeometry.h"
#include "screens/GameFont.h"
#include "screens/Letterbox.h"

#include <iostream>
#include <string>

// `loadedHere` is declared before `font`, so it already exists when the reference binds to it; the
// file is read afterwards, in the body.
Level::Level(sf::RenderWindow* window, const Input* input)
    : window(window), input(input), font(GameFont::ofThisThread() != nullptr ? *GameFont::ofThisThread() : loadedHere) {
    if (GameFont::ofThisThread() == nullptr && !loadedHere.loadFromFile(kFontFile)) {
        std::cout << "Error loading ZUB Font!" << std::endl;
    }
    registerSoundTable();
}

Level::Level(sf::RenderWindow* window, const Input* input, const sf::Font& loadedFont)
    : window(window), input(input), font(loadedFont) {}

// A screen that did not override this would call itself without end while it is current.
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
    drawFrame();
    window->display();
}

void Level::drawFrame() {
    window->clear(sf::Color::Black);
    // Every screen draws the same 1024 x 768 picture; in a bigger window (fullscreen) it is scaled to fit, with
    // black bars. The main game sets its own camera over this.
    window->setView(Letterbox::pictureView(window->getSize()));
    if (currentLevel != nullptr) {
        currentLevel->render();
    }
}

void Level::loadBackground(const char* fileName) {
    backgroundTexture = TextureCache::load(fileName);
    background.setTexture(backgroundTexture.get(), false);
    background.setSize({ViewGeometry::kViewWidth, ViewGeometry::kViewHeight});
}

void Level::registerSoundTable() {
    for (const SoundTable::Entry& entry : SoundTable::kEntries) {
        const std::string file = std::string(SoundTable::kFolder) + entry.fileName;
        if (entry.music) {
            AudioManager::addMusic(file, entry.name);
        } else {
            AudioManager::addSound(file, entry.name);
        }
    }
}
