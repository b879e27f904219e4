#pragma once

#include "share/WorldCatalog.h"

#include <SFML/Graphics/Font.hpp>
#include <SFML/Graphics/Rect.hpp>
#include <SFML/Graphics/RenderWindow.hpp>

#include <string>

// The "get worlds" screen, from the level select's GET WORLDS (G, or the gamepad's west button): the worlds of the
// player's indexes, each with its picture, its card (name, version, author, licence, description) and whether it
// is installed or a newer version is offered; choosing one fetches, checks and installs it under a progress bar.
// With no index in the settings it says how to add one. Up and Down (the D-pad, the stick, the mouse) move the
// focus, Enter (the south button, a click) gets the world, Escape (the east button, BACK) cancels what is under
// way or closes the screen; closing cancels every fetch. The window's picture is drawn in the game's font.
class GetWorldsScreen {
public:
    enum class Command { Up, Down, Choose, Back };
    static constexpr int kVisibleRows = 4;
    static constexpr const char* kTitle = "GET WORLDS";

    // `window` must outlive the screen; `settingsPath` is named when no index is set.
    GetWorldsScreen(sf::RenderWindow* window, const WorldCatalog::Setup& setup, std::string settingsPath);

    void command(Command command);
    // The pointer at `at`, in picture pixels: the focus follows it onto a row.
    void pointAt(sf::Vector2f at);
    // A click at `at`: a row gets its world, BACK goes back.
    void click(sf::Vector2f at);
    void update(float dt);
    // Draws the screen into the window's letterboxed picture; the caller shows the frame.
    void render();
    bool closed() const { return closed_; }

    const WorldCatalog& catalog() const { return catalog_; }
    int focus() const { return focus_; }

    // Where a row of the list and the back button lie, in picture pixels.
    static sf::FloatRect rowBox(int visibleRow);
    static sf::FloatRect backBox();

private:
    void drawRow(int visibleRow, std::size_t listing);
    void drawText(const std::string& text, float x, float y, const sf::Color& colour, unsigned size);
    void drawNoAddress();
    void drawFooter();
    void keepFocusInView();

    sf::RenderWindow* window;
    sf::Font font;
    WorldCatalog catalog_;
    std::string settingsPath;
    int focus_ = 0;
    int firstShownRow = 0;
    bool closed_ = false;
    std::size_t messagesLogged = 0;  // of the catalog's messages, written to standard error
};
