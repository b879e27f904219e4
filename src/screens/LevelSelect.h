#pragma once

#include "screens/FocusList.h"
#include "screens/Level.h"
#include "screens/LevelThumbnail.h"
#include "world/World.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

class Progress;

// The level select, from the title's fifth button: one world at a time, its name at the top between two arrows
// (Left and Right, the gamepad's shoulder buttons or a click switch worlds), and its levels in a list that scrolls
// with the focus, each with a small picture, its name, a tick once finished and the time attack's best. A level
// opens when the playable level before it is finished; choosing an open one asks "play" or "time attack", and the
// answer waits in `chosen` for the session, which starts the level. Escape or the east button goes back to the
// title.
class LevelSelect final : public Level {
public:
    struct Choice {
        std::size_t world;  // index into `worlds`
        std::size_t level;  // index into that world's levels
        // Edit opens the editor on a level of the player's own; NewLevel (`level` past the last) makes one first.
        // Export makes the whole world (`level` unused) into a world file, which the game does above the screens.
        // GetWorlds opens the "get worlds" screen (`world` and `level` are then the select's place, unused).
        enum class Mode { Lives, TimeAttack, Edit, NewLevel, Export, GetWorlds } mode;
    };
    // Whether a level can be chosen: the first playable level of a world and every one after a finished playable
    // level are open; a level whose file the game cannot play is never chosen, and is passed over by the rule.
    enum class Access { Open, Locked, Unplayable };
    // What the list shows of one level; read when its world is first shown and again by refresh().
    struct Shown {
        std::string hash;  // Replay::hashFile of the level's file; empty when it cannot be read
        bool finished = false;
        bool assisted = false;  // finished, but only ever with an assist on: said in words beside the tick
        std::optional<std::uint64_t> bestSteps;  // the time attack's best, in simulation steps
        Access access = Access::Unplayable;
        // An installed world file's levels carry a mark: whether the game played the level's proof to its pole
        // as it installed the world (see ProofMarks). Other worlds' levels carry none.
        enum class Proof { NoMark, Proven, NotProven } proof = Proof::NoMark;
    };

    static constexpr int kVisibleRows = 4;
    // The gamepad's shoulder buttons, numbered as the Linux joystick driver gives them for the common pad layout.
    static constexpr int kPreviousWorldButton = 4;
    static constexpr int kNextWorldButton = 5;
    static constexpr int kExportButton = 3;  // the gamepad's north button: the shown world to a world file
    static constexpr int kExportKey = 23;    // X, by the window library's key numbering
    static constexpr const char* kBackgroundFile = "Assets/Sprites/Levels/Level Select/background.png";
    // The pointer's places beside the list: the arrows beside the world's name, the back, export and get worlds
    // buttons.
    enum PointerPlace { PreviousWorldArrow, NextWorldArrow, BackPlace, ExportPlace, GetWorldsPlace };
    // GET WORLDS, at the right end of BACK's line: the G key, or the gamepad's west button.
    static constexpr int kGetWorldsKey = 6;  // sf::Keyboard::G
    static constexpr int kGetWorldsButton = 2;
    // The buttons of the panel that asks how to play a chosen level, from the top.
    // In the player's own world the panel also has EDIT, drawn above BACK.
    enum PanelButton { PlayButton, TimeAttackButton, PanelBackButton, EditButton };

    // `progress` is the session's and must outlive the screen; `dataFolder` holds the time attack's best runs. The
    // worlds are kept as given: nothing of their levels is read until a world is shown. The font is the title's.
    LevelSelect(sf::RenderWindow* window, Input* input, const sf::Font& loadedFont, std::vector<World> worlds,
                Progress* progress, std::string dataFolder);
    // Called by the title just before it switches here: the panel closed, no choice waiting, the shown world read,
    // and a mouse button still held from the title must be let go before it chooses here.
    void enter();
    // Reads the progress and the best runs again, for every world already shown: after a level is played.
    void refresh();
    void handleInput(float dt) override;
    void update(float dt) override;
    void render() override;

    // Which levels of `world` are open, given which of them are finished (same order and length as its levels).
    static std::vector<Access> access(const World& world, const std::vector<bool>& finished);
    // The words beside a finished level's tick: an assisted finish is said so, never by a colour alone.
    static const char* finishedText(const Shown& shown);
    // Where things are drawn, in picture pixels: a row of the list (0 at the top of the view), a pointer place and a
    // button of the panel. The focus list's places are these boxes.
    static sf::FloatRect rowBox(int visibleRow);
    static sf::FloatRect pointerBox(int place);
    static sf::FloatRect panelButtonBox(int button, bool withEdit = false);
    // `text` cut to `letters` letters, its end shown cut ("...") when it was longer.
    static std::string fitted(const std::string& text, std::size_t letters);

    // The shown world's levels as the list shows them (empty until the world is shown).
    const std::vector<Shown>& shownLevels() const;
    // Pictures made so far for world `index`, and one of them (made or not); the world must have been shown.
    std::size_t picturesMade(std::size_t index) const;
    const LevelThumbnail& picture(std::size_t index, std::size_t level) const { return views[index].pictures[level]; }
    // The lines under the list: what the level in focus needs, then the keys.
    std::vector<std::string> footer() const;

    std::vector<World> worlds;  // the shipped world first, then the player's own
    Progress* progress;
    std::size_t world = 0;  // the world shown
    int firstShownRow = 0;  // the level at the top of the list's view
    FocusList focus;        // one place per level of the shown world, each a row of its own
    FocusList pointer;      // the arrows and the back button, for the mouse alone (keys have Left, Right, Escape)
    FocusList panel;        // the panel's three buttons
    bool asking = false;    // the panel is up, for the level in focus
    std::optional<Choice> chosen;  // set by the panel; read and cleared by the session after the step
    // The player's own levels ("MY LEVELS", see MyLevels): its list ends in a NEW LEVEL row, its levels are all open
    // and its panel has EDIT. worlds.size() when there is none.
    std::size_t ownWorld = 0;

private:
    struct WorldView {
        bool read = false;
        std::vector<Shown> levels;
        std::vector<LevelThumbnail> pictures;
    };

    void showWorld();
    void readWorld(std::size_t index);
    void switchWorld(int step);
    void focusNextToPlay();
    void placeRows();
    void keepFocusInView();
    void chooseLevel(int level);
    void answer(int button);
    void closePanel();
    // The player's own world is shown, and its panel's buttons in their order on the screen.
    bool showingOwnWorld() const { return world == ownWorld; }
    int panelButtonAt(int place) const;
    void drawNewLevelRow(int visibleRow);
    void backToTitle();
    // Asks the game to make the shown world into a world file (a world without levels has nothing to export).
    void exportWorld();
    // Asks the game for the "get worlds" screen, through `chosen` as a level's choice is.
    void getWorlds();
    // Makes the next picture the shown world lacks, the visible ones first: at most one per frame.
    void makeNextPicture();

    void drawText(const std::string& text, float x, float y, const sf::Color& colour);
    void drawRow(int visibleRow, std::size_t level);
    void drawPanel();

    std::string dataFolder;
    std::vector<WorldView> views;  // one per world
};
