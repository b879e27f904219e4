#pragma once

#include "screens/FocusList.h"
#include "screens/Level.h"
#include "settings/Settings.h"

#include <SFML/Graphics/Color.hpp>

#include <functional>
#include <string>
#include <vector>

// The options screen, from the title's third button: the two volumes (heard at once), fullscreen, the time
// attack's ghost, smooth motion, the game speed, the frame pacing, the rewind, and the controls, each action rebound to
// a key, a second key and a gamepad button by pressing the new one. Closing it (Back, Escape, a gamepad's east button)
// keeps the settings and returns to the title. Its second page, the assists (from "assists" beside "back", or from the
// pause menu), holds the help a player may choose, each worded for what it does: invincible, lives that never run out,
// jump forgiveness and the game speed again; its Back returns to where it was opened from.
class OptionsMenu final : public Level {
public:
    enum Row {
        MusicRow,
        EffectsRow,
        FullscreenRow,
        GhostRow,
        SmoothMotionRow,
        GameSpeedRow,
        FramePacingRow,
        RewindRow,
        FirstActionRow
    };
    static constexpr int kResetRow = FirstActionRow + Bindings::kActionCount;
    static constexpr int kBackRow = kResetRow + 1;
    enum class Page { Options, Assists };
    // The assists page's rows, from the top.
    enum AssistRow { InvincibleRow, EndlessLivesRow, JumpGraceRow, AssistSpeedRow, AssistsBackRow, kAssistRowCount };
    // The jump forgiveness a player chooses from, in steps of grace (240 a second): the hero's own choices.
    static constexpr auto kGraceChoices = Assists::kGraceChoices;
    enum Column { KeyColumn, SecondKeyColumn, ButtonColumn, kColumnCount };
    // "assists", the last place, beside "back".
    static constexpr int kAssistsPlace = FirstActionRow + Bindings::kActionCount * kColumnCount + 2;
    static constexpr const char* kBackgroundFile = "Assets/Sprites/Levels/Options/background.png";
    // The effect played at each change of the effects' volume, so that the player hears the new level.
    static constexpr const char* kSampleEffect = "CollectCoin";
    // The frame pacing's modes as the screen shows them, by Settings::FramePacing.
    static constexpr const char* kPacingTexts[] = {"VERTICAL SYNC", "FRAME LIMIT", "OFF"};

    // `settings` is the game's, changed in place; it must outlive the screen. The font is the title's.
    OptionsMenu(sf::RenderWindow* window, Input* input, Settings* settings, const sf::Font& loadedFont);
    // Called by the screen that switches here, just before: the focus on the top row, nothing waiting for a key,
    // and a mouse button still held from there must be let go before it chooses here. Closing returns to
    // `from` (the paused game), or to the title.
    void enter(Level* from = nullptr, Page page = Page::Options);
    void handleInput(float dt) override;
    void update(float dt) override;
    void render() override;

    // The focus list's place of a row (and a column, on the controls' rows).
    static int placeOf(int row, int column = 0);
    // Where the text of a row's place (and column's, on the controls' rows) is written: its top-left corner.
    static sf::Vector2f textAt(int row, int column = 0);
    // The two lines under the table: the keys the screen takes now.
    std::vector<std::string> footer() const;
    // The assists page: where a row's value is written, and what a row's value reads and says it does.
    static sf::Vector2f assistTextAt(int row);
    std::string assistValue(int row) const;
    static const char* assistMeaning(int row);

    // What the screen asks of the program around it; set by the game. Without them fullscreen stays as it is and
    // nothing is written.
    std::function<bool()> isFullscreen;
    std::function<void(bool)> setFullscreen;  // as F11
    std::function<void()> save;               // keeps the settings; called as the screen closes

    Settings* settings;
    FocusList focus;
    FocusList assistFocus;  // the assists page's places, one a row
    Page page = Page::Options;
    int capturing = -1;   // the place waiting for "press the new key" (or button), or -1
    std::string message;  // the line under the table: what to press, or a clash

private:
    void choose(int place);
    void adjust(int row, int step);
    void handleAssistsInput();
    void chooseAssist(int row);
    void adjustAssist(int row, int step);
    void closeAssists();
    void renderAssists();
    // Takes the key or button pressed while a place waits for one; true while it still waits.
    bool takeCapture();
    void bind(int action, int column, int code);
    void close();
    void drawText(const std::string& text, float x, float y, const sf::Color& colour);
    std::string cellText(int action, int column) const;
    bool cellClashes(int action, int column) const;

    Level* returnTo = nullptr;  // where closing goes; null: the title
    bool assistsOnly = false;   // the assists page was opened by itself (the pause menu's): its Back closes
};
