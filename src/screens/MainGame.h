#pragma once

#include "core/ViewGeometry.h"
#include "play/Turn.h"
#include "play/WayOfPlaying.h"
#include "screens/Level.h"
#include "screens/LevelClock.h"
#include "screens/PauseMenu.h"
#include "sprites/StepStart.h"
#include "timeattack/TimeAttackRun.h"
#include "world/LevelInfo.h"
#include "world/WorldRun.h"

#include <cstddef>
#include <memory>
#include <optional>
#include <string>

// The screen on which the level is played: the level clock, the HUD, the camera, pause, the hero and the three
// sprite collections, and the exits to the lives, game-over, time-up and you-win screens.
class MainGame final : public Level {
public:
    static constexpr const char* kLevelFile = "Assets/Sprites/Tile Maps/1-1.png";
    static constexpr const char* kSkyFile = "Assets/Sprites/skyBackground.png";
    static constexpr const char* kDuskSkyFile = "Assets/Sprites/skyDusk.png";
    static constexpr const char* kNightSkyFile = "Assets/Sprites/skyNight.png";
    static constexpr const char* kHeroSheetFile = "Assets/Sprites/PembleSprites.png";
    static constexpr float kLevelTimeAtStart = LevelInfo::kDefaultClock;  // the shipped level's clock
    static constexpr float kDeathWait = 4.f;
    static constexpr float kCountDownStep = 0.02f;
    static constexpr float kFinalWait = 3.f;
    static constexpr int kPointsPerTimeUnit = 50;
    static constexpr float kHalfViewWidth = ViewGeometry::kHalfViewWidth;
    static constexpr float kViewWidth = ViewGeometry::kViewWidth;
    static constexpr float kViewHeight = ViewGeometry::kViewHeight;
    static constexpr float kSkyWidth = ViewGeometry::kWorldWidth;  // the shipped level's; a level's own is its width
    static constexpr float kHeroStartX = Pemble::kStartX;
    static constexpr float kHeroStartY = Pemble::kStartY;

    // `levelFile` is the level every reset reads (an image or a source): the shipped one, or one the player chose.
    MainGame(sf::RenderWindow* window, Input* input, std::string levelFile = kLevelFile);

    // Rebuilds the level and resets the hero, the HUD, the camera and the clock. Lives, coins and score stay. The
    // level's own info (name, clock, look, width, pole) is read with it and set where the game uses it.
    void resetLevel();
    // The reset of the constructor builds nothing: the title does not show the level, and a game that never plays
    // it never reads its file. This reads and builds it when no reset has yet (startGame and playLevel call it).
    void readLevel();
    void handleInput(float dt) override;
    void update(float dt) override;
    // Draws the world `intoLastStep` through the last step: the hero, the camera and the moving sprites part of the
    // way from where the step found them, the HUD where the camera is drawn.
    void render() override;
    // As a step begins: where the hero and the camera stand (the managers note their own sprites in their passes).
    void noteStepStart();
    std::string scoreString() const;
    // Runs the clock unless it is stopped; the clock's whole value.
    int updateLevelTime(float dt);
    // The world that "start game" plays level after level (the session's; null when one level is played alone, as
    // the designed game plays it).
    WorldRun* titleWorld = nullptr;
    // The level the session was started with: the title's time attack plays it.
    std::string homeLevelFile;

    // "start game": the title's world from its first level, or the one level; then its lives screen.
    void startGame();
    // A level chosen in the level select, played with lives (`run` is the select's, started at the level) and then
    // back to the select.
    void startFromSelect(WorldRun& run);
    // The editor's test play: the level at once, every life of the hero starting at `heroAt` (the level's start
    // when none).
    void startTestPlay(std::optional<sf::Vector2f> heroAt);
    // Plays `file` from now on, rebuilt at once when it is not the level already built.
    void playLevel(const std::string& file);
    // Where a game ends or is left for: the level select when the level was chosen there, else the title.
    Level* menuToReturnTo() const;

    // A level other than the shipped one is played alone (or in a test play); F5 then restarts it from its file,
    // read anew.
    bool customLevel() const;
    // The F5 restart: the level rebuilt from its file, the hero at the start, unpaused, the clock full. A file that
    // can no longer be read leaves the level as it is, with one line on standard output.
    void restartLevel();

    std::string levelFile;
    // Where every life of the hero starts (his position, as kHeroStartX and kHeroStartY are) in a test play from
    // the editor's cursor, the camera on him; none in the game, whose hero always starts at the level's start.
    std::optional<sf::Vector2f> heroStart;
    // The level as the last reset read it; an unreadable level is an empty one named after its file.
    LevelInfo levelInfo;
    // Where the hero's walk into the castle ends in the level played: its pole's x plus the door's offset, or the
    // shipped door's x for a level without a pole.
    float castleDoorX() const;
    // The colour the scenery, the ground and the stair blocks are tinted with in a look; white by day.
    static sf::Color lookTint(LevelLook look);

    // Time attack, from the title (the session's own level) or from the level select (`fromSelect`, the select's
    // run started at the level): the level from its start with the normal rules and one life. A death, the clock
    // running out or the restart action start the attempt again at once; the hero's touch of the pole ends the
    // run, and after his walk into the castle the results screen shows its time. The designed game is untouched.
    // It is started between steps, once the step that chose it has run: the attempt's first step is the next one.
    void startTimeAttack(WorldRun* fromSelect = nullptr);
    // A new attempt: everything that plays a part in the rules starts as at start-up (a new hero, the shared
    // values, the level), so that an attempt plays the same step for step whatever came before it. The step in
    // which it starts runs nothing more; the attempt's first step is the next one.
    void startAttempt();
    // Back to where the time attack was chosen; lives, coins and score as after a game.
    void endTimeAttack();

    bool timeAttack = false;  // the way of playing is a time attack
    bool showGhost = true;    // the player's choice; the ghost never touches the game
    // How far through the last step the next frame is drawn: 1 draws the world as the step left it (a whole step's
    // picture, or smooth motion off); set by the session before it draws.
    float intoLastStep = 1.f;
    // The game is going back (the rewind action): a sign on the screen says so, over the HUD. Set by the session
    // before it draws.
    bool rewindSign = false;
    sf::Vector2f heroDrawnAt;  // where the last frame drew the hero, which the rules never see
    TimeAttackRun run;         // its events tell the session's recorder of attempts what happened in a step

    // The hero has touched the pole: its first touch starts the flag's slide, and his level end comes at its foot.
    bool heroTouchedPole() const;

    // The time attack's run timer as last drawn, for the tests that read the HUD's pixels.
    const sf::Text& runTimerText() const { return runText; }

    PauseMenu pauseMenu;  // under "GAME PAUSED" while the game is paused
    // The session keeps this game for later: the pause menu offers "save and quit" (never in a time attack).
    bool offersSave = false;
    // "save and quit" was chosen in this step, for the session's step to give; nothing else of the game changed.
    bool saveAsked = false;
    // The game has been kept for later: back to the title (or the select) as the pause menu's quit goes there.
    void leaveAfterSave();

    // The pause menu offers to skip the level from this many of the hero's losses in it on.
    static constexpr int kLossesBeforeSkip = 3;
    int lossesHere = 0;         // lives lost in the level played since the game came to it
    bool assistedHere = false;  // an assist (game speed aside) was on at some step of play in this level
    // The pause menu offers "skip this level" now.
    bool skipOffered() const;

private:
    // What a pause takes away and the unpause gives back: the game goes on as the pause found it.
    struct BeforePause {
        bool timeStopped = false;
        bool controlsEnabled = true;
        bool themePlaying = false;  // normal play with the clock running: the theme starts again after the pause
    };

    void pause();
    void unpause();
    // The pause menu's choices, and the restart action while paused.
    void readPauseMenu();
    void restartFromPause();
    void quitFromPause();
    // Goes on past the level as finishing it does, without counting it finished.
    void skipFromPause();
    // The game has come to a level (another one, or a new game): nothing of the last one's losses or assists
    // carries over.
    void cameToLevel();

    // The steps of a level reset, in its order.
    void rebuildLevel();
    void tintForLook();
    void setUpSky();
    void setUpHud();
    void resetCamera();
    void resetHero();

    void updateDeathWait(float dt);
    void updateLevelEnd(float dt);
    // Goes on as the way of playing said: to its screen, with its tally and its level.
    void take(const Turn& turn);
    // A new game's lives, coins and score.
    void freshTally();
    void playAs(std::unique_ptr<WayOfPlaying> way);
    void updatePlaying(float dt);
    void followHero();
    // The camera and the HUD with the view's middle at `middleX`.
    void placeCamera(float middleX);
    void leaveFor(Level* next);
    void setUpText(sf::Text& text, const char* string, sf::Vector2f position);
    // The pole's x in the level as built, for the splits.
    float poleX() const;
    // The camera as the frame draws it, `intoLastStep` through the last step.
    sf::View drawnCamera() const;
    void drawGhost();
    void drawRunTimer();
    // Two arrows pointing back, in blocks of the pictures' pixels and outlined, and the word under them.
    void drawRewindSign();

    // How the level is being played: what a death, the level's end, a restart and a quit lead to. One level alone
    // until a game is started.
    std::unique_ptr<WayOfPlaying> playing;
    WorldRun* selectRun = nullptr;  // the select's run of the level played from there; null for the title's
    BeforePause beforePause;
    LevelClock clock;           // runs `levelTime`
    StepStart cameraStart;      // the camera's middle as the last step began
    bool freshAttempt = false;  // an attempt started in this step: the rest of the step runs nothing
    sf::Text runText;           // the run timer, under the score
    sf::Text gapText;           // the last split's gap, beside it
    sf::RectangleShape ghost;
    // A dusk or night sky, repeated along the level at the scale of the screens' pictures so its stars stay round;
    // the shared picture is left as every other user has it.
    SharedTexture tiledSky;
    std::optional<LevelLook> tiledSkyLook;  // the look `tiledSky` holds
    bool readLater = false;                 // the reset under way leaves the level unread and empty (the constructor's)
    bool levelRead = false;                 // some reset since the construction has read the level file
};
