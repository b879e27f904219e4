#pragma once

#include "items/Coin.h"
#include "player/Pemble.h"
#include "sprites/Cursor.h"
#include "sprites/MySprite.h"
#include "sprites/TextureCache.h"

#include <SFML/Graphics/Font.hpp>
#include <SFML/Graphics/RenderWindow.hpp>
#include <SFML/Graphics/Text.hpp>
#include <SFML/Graphics/Texture.hpp>
#include <SFML/Graphics/View.hpp>

class Presses;
struct Input;

// Base of every screen, and, as a plain Level, the frame loop's dispatcher: the base operations forward to the
// current screen. Every construction takes the game's font (or, with no game being built, loads its own) and
// registers the whole sound table with the sound board.
class Level {
public:
    static constexpr const char* kFontFile = "Assets/Font/zub.ttf";

    Level(sf::RenderWindow* window, const Input* input);
    virtual ~Level() = default;

    // The dispatcher's versions forward to `currentLevel`; every screen overrides all three.
    virtual void handleInput(float dt);
    virtual void update(float dt);
    virtual void render();
    // The dispatcher's frame without showing it: clears the window and draws the current screen into it, so that
    // the picture can be read back before it is shown. The dispatcher's render() is this, then display().
    void drawFrame();

    SharedTexture playerTexture;  // hero sprite sheet, loaded by the main game
    Pemble player;
    bool paused = false;  // main game only; read by the frame loop every frame
    sf::RenderWindow* window = nullptr;
    const Input* input = nullptr;  // read only: the held keys, the mouse, and through `presses` the presses
    Presses* presses = nullptr;    // the session's: a press one screen took is taken for every screen

private:
    sf::Font loadedHere;  // the font of a screen built without a game around it (a test's own); else empty

public:
    // The game's font (GameFont), shared by every screen and kept outside the game's memory; `loadedHere` for a
    // screen built on its own.
    const sf::Font& font;
    Cursor cursor;
    sf::View view;  // the main game's camera
    sf::Text playerLabel;
    sf::Text scoreText;
    sf::Text coinsText;
    sf::Text worldLabel;
    sf::Text worldText;
    sf::Text timeLabel;
    sf::Text timeText;
    sf::Text pausedText;
    Coin hudCoin;
    SharedTexture backgroundTexture;
    MySprite background;
    bool musicStarted = false;

    // Registers every effect and music track of the game with the sound board, in the table's order.
    static void registerSoundTable();

protected:
    // For the screens built after the first seven (the options, the time attack's results): it shares a font that
    // another screen has loaded and registers no sounds, so the start-up keeps its eight loads of the font and its
    // eight copies of the sound table.
    Level(sf::RenderWindow* window, const Input* input, const sf::Font& loadedFont);

    // Loads `backgroundTexture` (through the texture cache) and stretches it over the whole window.
    void loadBackground(const char* fileName);
};
