// The game's performance benchmark. Every cost is set against a floor measured in the same run, since absolute
// times drift on shared machines, and every time is the CPU time of the main thread alone (ThreadClock):
//   start-up to the first displayed frame  vs  a bare window showing one frame + the first-reset floor + each sound
//   level reset (after the first)          vs  parsing the level's source and building what it marks, every picture
//                                              decoded and no folder asked for (see ResetFloor)
//   rendered frame at the busiest stretch  vs  drawing only the on-screen sprites, same pictures, same order
//   frame logic at 60 Hz (four steps of    heap allocations per frame, beyond the passes' item-list copies; and the
//   the main game's input and update)      step on the 8-times level against on the shipped one, in instructions
//   peak resident memory of start-up and   vs  the same window with every picture, font and sound the game shows
//   ten resets, and its growth                 decoded once, each in a fresh process (see MemoryProbe)
//   a best run's check and ghost path      vs  the same steps played in a game already built, as --fast plays them
//   a time-attack frame with the ghost     vs  the same frame with the ghost hidden
//   start-up with a world of 20 levels     vs  start-up with the shipped world alone, each in a data folder of its own
//   installed
//   going on to the next level of the      vs  parsing and building the same levels (see ResetFloor); and 10 ms
//   world (a reset reading a new level)
//   the level editor's frame, whole width  vs  the rendered frame at the busiest stretch
//   and at 1:1 on the busiest stretch
//   one block placed in the editor         vs  a level reset, and one 60 Hz frame
//   a snapshot of the whole game and its   vs  50 µs, on the shipped level after some steps of play
//   restore
//   the world's search in one process      vs  the search that forked, an earlier commit's tool in the same run
// and the rebuild and frame logic again on levels with 2, 4 and 8 times the items (see RepeatedLevel). Writes a
// Markdown report, keeping the earlier figures that the old report carried.

#include "AllocationCounter.h"
#include "FileLog.h"
#include "InstructionCounter.h"
#include "MemoryProbe.h"
#include "RepeatedLevel.h"
#include "ReportRows.h"
#include "ResetFloor.h"
#include "ThreadClock.h"
#include "WorldSearchTable.h"

#include "app/Game.h"
#include "core/Globals.h"
#include "core/Input.h"
#include "core/ViewGeometry.h"
#include "core/XdgFolder.h"
#include "editor/LevelEditor.h"
#include "enemies/EnemyManager.h"
#include "level/GameItemsManager.h"
#include "level/LevelMarkers.h"
#include "levelsource/LevelSource.h"
#include "powerups/MoveablesManager.h"
#include "replay/ReplayPlayer.h"
#include "screens/Letterbox.h"
#include "screens/LevelSelect.h"
#include "screens/MainGame.h"
#include "screens/MainMenu.h"
#include "session/BestRunCheck.h"
#include "session/GameSnapshot.h"
#include "session/RewindHistory.h"
#include "session/SavedGame.h"
#include "session/Session.h"
#include "solver/LevelSolver.h"
#include "sprites/TextureCache.h"
#include "sprites/TypeCode.h"
#include "world/LevelFile.h"
#include "world/World.h"

#include <benchmark/benchmark.h>
#include <SFML/Audio/SoundBuffer.hpp>
#include <SFML/Config.hpp>
#include <SFML/OpenGL.hpp>

#include <sched.h>
#include <sys/utsname.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iomanip>
#include <iostream>
#include <iterator>
#include <map>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace fs = std::filesystem;

namespace {

constexpr float kFrame = 1.f / 60.f;
constexpr int kFactors[] = {1, 2, 4, 8};
constexpr double kRatioTarget = 1.5;
// A reset after the first against parsing and building the level, and the peak memory in a level against a window
// that holds what the game shows.
constexpr double kResetParseBuildTarget = 1.2;
constexpr double kMemoryTarget = 1.3;
// The shipped level is a picture; its source, the same level as text, is what its parse-and-build floor reads.
constexpr const char* kShippedLevelSource = "tools/level/1-1.level";
// A 60 Hz frame runs four simulation steps.
constexpr int kStepsPerFrame = 4;
// Headless speed: steps per second on the shipped level, and how much dearer a step is on the 8-times level.
constexpr double kStepsPerSecondTarget = 250000.0;
constexpr double kLongLevelStepRatioTarget = 1.2;
constexpr double kAllocationTolerance = 1e-9;  // the counts are whole numbers; only rounding is forgiven
constexpr int kStartUpRuns = 5;
constexpr int kResetRunsAtOneTimes = 40;  // a reset after the first costs milliseconds: many runs steady it
constexpr int kResetRunsAtLeast = 5;
constexpr int kDecodingRunsAtOneTimes = 6;  // the floor that decodes everything costs half a second a run
constexpr int kFrameLogicFrames = 1200;
constexpr int kSettleFrames = 30;
constexpr int kRenderFrames = 300;
constexpr float kViewWidth = ViewGeometry::kViewWidth;
constexpr float kViewHeight = ViewGeometry::kViewHeight;
constexpr float kStretchStep = 55.f;
constexpr float kGroundSearchStep = 55.f;
constexpr int kGroundSearchTries = 20;
constexpr double kNanosPerMilli = 1e6;
constexpr double kNanosPerMicro = 1e3;
constexpr double kNanosPerSecond = 1e9;
// Time attack: a run of the whole shipped level from the title to the results screen, reaching the pole in
// kTimeAttackRunSteps steps, and the same run started 60 steps later (played live against the first one's ghost).
constexpr const char* kTimeAttackRun = "tests/playthrough/replays/1-1-time-attack.replay";
// The shipped level's solution, played with lives: the rewind goes back over its first half minute.
constexpr const char* kSolvedRun = "tests/playthrough/replays/1-1-solved.replay";
// Played this far into the level, and then the rewind held until the oldest step kept.
constexpr std::uint64_t kRewindPlayedSteps = RewindHistory::kKeptSteps + 240;
constexpr double kRewindStepMillisTarget = 1000.0 / 60.0 / 10.0;  // a tenth of a 60 Hz frame
constexpr const char* kTimeAttackSlowRun = "tests/playthrough/replays/1-1-time-attack-slow.replay";
constexpr std::uint64_t kTimeAttackRunSteps = 11809;
constexpr double kGhostPathTarget = 1.5;
constexpr double kGhostFrameTarget = 1.1;
constexpr int kGhostPathRuns = 5;
constexpr int kGhostFrames = 600;  // of each side: twenty seconds of the run at 60 Hz, the ghost in view throughout

// A game as a value: a snapshot of the whole game and its restore, taken this many steps into the shipped level.
constexpr double kSnapshotMicrosTarget = 50.0;
constexpr std::uint64_t kSnapshotPlaySteps = 600;
constexpr int kSnapshotRuns = 2000;
// "continue": at most 100 ms from the title to the saved step, timed on a game saved at the shipped level's last
// clock second, its worst case.
constexpr double kContinueMillisTarget = 100.0;
constexpr int kContinueRuns = 10;
constexpr int kLastClockSecond = 1;
// The world's search in one process against the search that forked at every branch, in sum over its levels.
constexpr double kWorldSearchSpeedTarget = 10.0;
constexpr int kWorldSearchRuns = 5;  // of each level, by the search's own clock; the median is its figure
// A level three times as long searched against the shipped level.
constexpr double kLongerSearchTarget = 3.5;
constexpr int kLongerFactor = 3;
// Smooth motion: the busiest stretch drawn halfway through the last step against drawn as the step ended.
constexpr double kSmoothFrameTarget = 1.05;
constexpr int kSmoothFrames = 300;  // of each side
constexpr float kHalfwayThroughAStep = 0.5f;
// A level maker waits for `pellimor-level solve` after every edit that might close the way: a minute at most.
constexpr double kSolveSecondsTarget = 60.0;
constexpr int kSolveExitFinishable = 0;
// The world: start-up with a world pack of this many level sources installed in the data folder, against start-up
// with the shipped world alone; the pack is read at start-up, its levels only when the level select shows them.
constexpr std::size_t kInstalledWorldLevels = 20;
constexpr double kWorldStartUpTarget = 1.1;
constexpr int kWorldStartUpRuns = 5;  // of each side
// Going on to the next level: every level of the shipped world in turn, this many times round, each within this.
constexpr double kNextLevelMillisTarget = 10.0;
constexpr int kNextLevelRounds = 2;
// The level editor on the shipped level's source: its frame against the game's rendered frame at the busiest
// stretch, and one placed block against a 60 Hz frame (the edit must show in the frame it was made in).
constexpr const char* kEditorLevel = "tools/level/1-1.level";
constexpr double kEditorWholeFrameTarget = 2.0;
constexpr double kEditorFullFrameTarget = 1.2;
constexpr double kPlacedBlockFrameTarget = 1.0;  // below one frame
constexpr double kFrameNanos = kNanosPerSecond / 60.0;
constexpr int kEditorFrames = 300;
// Placements, each undone outside the time: fewer than the recovery copy's 30 seconds of 60 Hz frames (two a
// placement), so the copy the editor writes after a pause never falls inside the time.
constexpr int kPlacements = 200;
// An empty cell of the sky above the meadow, in the view the editor opens with.
constexpr int kPlaceColumn = 3;
constexpr int kPlaceRow = 5;

fs::path repository;
fs::path scratch;
std::unique_ptr<Game> sharedGame;
std::set<std::string> resetPictures;    // distinct picture files the first reset of a run decodes
std::set<std::string> startUpPictures;  // distinct picture files start-up decodes, the level image left out
std::set<std::string> startUpSounds;    // distinct sound files start-up decodes
std::set<std::string> startUpFonts;     // distinct font files start-up reads
std::map<std::string, double> memory;   // the memory probes' figures
std::map<int, std::size_t> itemCounts;
float busiestLeft = -1.f;
std::string solveReport;  // what the level tool's search on the shipped level printed, given by bench.sh
// bench.sh's table of the search on every level of the shipped world, one line a level, tab-separated: name, exit
// status, search seconds, seconds to the pole, moves searched, peak memory in MB, and whether the replay found is
// the committed proof ("same" or "differs"); "-" where the search said nothing of it.
std::string worldSolveReport;
// The commit whose level tool, the search that forked at every branch, bench.sh ran beside today's on each level.
std::string againstCommit;
std::vector<std::string> worldLevels;  // the shipped world's level files, in play order
// The source text of each of them (the shipped level's, a picture, from kShippedLevelSource), held in memory for
// the floors that parse and build a level.
std::map<std::string, std::string> levelSources;
std::string shippedSourceText;
fs::path shippedWorldData;  // a data folder with no world of the player's
fs::path twentyLevelData;   // a data folder with one world of kInstalledWorldLevels sources installed
// The main thread's instructions, made on it; without a counter from the kernel the step rows compare CPU time.
std::unique_ptr<InstructionCounter> instructions;

bool endsWith(const std::string& text, const std::string& tail) {
    return text.size() >= tail.size() && text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
}

Game& game() {
    if (!sharedGame) {
        fs::current_path(repository);
        resetSharedValues();
        sharedGame = std::make_unique<Game>();
    }
    return *sharedGame;
}

void dropGame() {
    sharedGame.reset();
    resetSharedValues();
}

// Resets the shipped level, repeated `factor` times (RepeatedLevel), and makes the main game the current screen.
void freshLevel(int factor) {
    game();
    fs::current_path(repository);
    currentLevel = mainGame;
    mainGame->paused = false;
    {
        // As a step does: what the reset builds belongs to the game, in its memory.
        const Session::Inside inside(*game().session());
        mainGame->resetLevel();
        if (factor > 1) {
            RepeatedLevel::rebuild(factor);
        }
    }
    itemCounts[factor] = gameItems->items.size();
}

sf::FloatRect viewRect(const sf::View& view) {
    const sf::Vector2f size = view.getSize();
    const sf::Vector2f centre = view.getCenter();
    return {centre.x - size.x / 2.f, centre.y - size.y / 2.f, size.x, size.y};
}

// The screenful of the shipped level with the most items and enemy start points, in normal play: screens with the
// pole, where the level ends, are left out.
float findBusiestStretch() {
    float best = 0.f;
    std::size_t bestCount = 0;
    for (float left = 0.f; left + kViewWidth <= mainGame->levelInfo.width; left += kStretchStep) {
        const sf::FloatRect screen(left, 0.f, kViewWidth, kViewHeight);
        const auto levelEnd = [&screen](const std::unique_ptr<GameItems>& item) {
            return item->typeCode == TypeCode::Pole && item->getGlobalBounds().intersects(screen);
        };
        if (std::any_of(gameItems->items.begin(), gameItems->items.end(), levelEnd)) {
            continue;
        }
        std::size_t count = 0;
        for (const auto& item : gameItems->items) {
            count += item->alive && item->getGlobalBounds().intersects(screen) ? 1 : 0;
        }
        for (const auto& spawn : enemyManager->spawns) {
            count += screen.contains(spawn->position) ? 1 : 0;
        }
        if (count > bestCount) {
            bestCount = count;
            best = left;
        }
    }
    return best;
}

// Puts the hero, standing, in the middle of the busiest stretch, scrolls the camera there (one frame of walking
// right, as the game scrolls only then) and lets the nearby enemies appear.
void goToBusiestStretch() {
    Pemble& hero = mainGame->player;
    const sf::Vector2f heroSize = hero.getSize();
    float x = busiestLeft + kViewWidth / 2.f;
    float groundY = -1.f;
    for (int attempt = 0; attempt < kGroundSearchTries && groundY < 0.f; ++attempt, x += kGroundSearchStep) {
        for (const auto& item : gameItems->items) {
            const sf::FloatRect box = item->getGlobalBounds();
            const bool ground = item->collidable && item->typeCode == TypeCode::Block;
            if (ground && box.left < x + heroSize.x && box.left + box.width > x &&
                (groundY < 0.f || box.top < groundY)) {
                groundY = box.top;
            }
        }
    }
    x -= kGroundSearchStep;
    hero.setPosition(x, groundY - heroSize.y);
    hero.velocity = {0.f, 0.f};
    Input& input = game().session()->input;
    input.keys[KeyCode::Right] = true;
    mainGame->handleInput(kFrame);
    mainGame->update(kFrame);
    input.keys[KeyCode::Right] = false;
    for (int i = 0; i < kSettleFrames; ++i) {
        mainGame->handleInput(kFrame);
        mainGame->update(kFrame);
    }
    if (std::getenv("BENCH_DEBUG") != nullptr) {
        std::cerr << "busiest stretch from x " << busiestLeft << ": hero at " << hero.getPosition().x << ", "
                  << hero.getPosition().y << ", " << enemyManager->enemies.size() << " enemies\n";
    }
}

void setUpScene(int factor, bool busiest) {
    freshLevel(factor);
    if (busiest) {
        goToBusiestStretch();
    } else {
        for (int i = 0; i < kSettleFrames; ++i) {
            mainGame->handleInput(kFrame);
            mainGame->update(kFrame);
        }
    }
}

// ---------------------------------------------------------------------------------------------------------------

void startUp(benchmark::State& state) {
    dropGame();
    fs::current_path(repository);
    for (auto _ : state) {
        auto fresh = std::make_unique<Game>();
        fresh->frame(kFrame);
        glFinish();
        state.PauseTiming();
        fresh.reset();
        resetSharedValues();
        state.ResumeTiming();
    }
}

void startUpFloor(benchmark::State& state) {
    dropGame();
    fs::current_path(repository);
    for (auto _ : state) {
        auto window = std::make_unique<sf::RenderWindow>(
            sf::VideoMode(Game::kWindowWidth, Game::kWindowHeight, Game::kBitsPerPixel), Game::kTitle,
            sf::Style::Close);
        std::vector<std::unique_ptr<sf::SoundBuffer>> sounds;
        for (const std::string& file : startUpSounds) {
            sounds.push_back(std::make_unique<sf::SoundBuffer>());
            sounds.back()->loadFromFile(file);
        }
        auto floor = std::make_unique<ResetFloor>();
        floor->run(resetPictures, MainGame::kLevelFile);
        window->clear(sf::Color::Black);
        window->display();
        glFinish();
        state.PauseTiming();
        floor.reset();
        sounds.clear();
        window.reset();
        state.ResumeTiming();
    }
}

// Every reset after the first of the shipped level: the pictures and the level's markers are kept.
void reset(benchmark::State& state) {
    freshLevel(1);
    FileLog::start();
    const Session::Inside inside(*game().session());
    for (auto _ : state) {
        mainGame->resetLevel();
    }
    FileLog::stop();
    state.counters["items"] = static_cast<double>(gameItems->items.size());
    state.counters["opens"] = static_cast<double>(FileLog::opens()) / static_cast<double>(state.iterations());
}

// The shipped level repeated `factor` times, destroyed and built again from its markers, as a reset rebuilds a level
// (the level of a file the game could read, at the shipped length, is Reset's).
void rebuild(benchmark::State& state) {
    const int factor = static_cast<int>(state.range(0));
    freshLevel(factor);
    FileLog::start();
    for (auto _ : state) {
        RepeatedLevel::rebuild(factor);
    }
    FileLog::stop();
    state.counters["items"] = static_cast<double>(gameItems->items.size());
    state.counters["opens"] = static_cast<double>(FileLog::opens()) / static_cast<double>(state.iterations());
}

// Times `build` on a fresh floor at every iteration; what it built is counted and destroyed outside the time.
template <class Build>
void timeFloor(benchmark::State& state, Build build) {
    int opens = 0;
    std::size_t items = 0;
    for (auto _ : state) {
        ResetFloor floor;
        build(floor);
        state.PauseTiming();
        opens = floor.constructionOpens();
        items = floor.itemCount();
        floor.clear();
        state.ResumeTiming();
    }
    state.counters["items"] = static_cast<double>(items);
    state.counters["opens_building"] = opens;
    fs::current_path(repository);
}

// Builds every item and enemy start point from the level image decoded beforehand, every picture already decoded.
void resetFloor(benchmark::State& state) {
    freshLevel(1);
    sf::Image image;
    image.loadFromFile(MainGame::kLevelFile);
    timeFloor(state, [&image](ResetFloor& floor) { floor.buildFrom(image); });
}

// The reset's floor: the shipped level's source, held in memory, parsed, and every item and start point built, every
// picture already decoded and no folder asked for.
void resetParseBuildFloor(benchmark::State& state) {
    freshLevel(1);
    long lookUps = 0;
    timeFloor(state, [&lookUps](ResetFloor& floor) {
        floor.parseAndBuild(shippedSourceText);
        lookUps = floor.folderLookUps();
    });
    state.counters["folder_look_ups"] = static_cast<double>(lookUps);
}

// Construction alone, at marker pixels found beforehand: what is left of a reset that neither decodes nor scans.
void resetFloorBuildOnly(benchmark::State& state) {
    freshLevel(1);
    ResetFloor floor;
    {
        sf::Image image;
        image.loadFromFile(MainGame::kLevelFile);
        floor.buildFrom(image);
        floor.clear();
    }
    for (auto _ : state) {
        floor.buildFromFound();
        state.PauseTiming();
        floor.clear();
        state.ResumeTiming();
    }
    state.counters["opens_building"] = floor.constructionOpens();
    fs::current_path(repository);
}

// The floor of a reset that keeps nothing (the reset's floor before pictures and markers were kept, and still the
// floor of a run's first reset): decode every picture and the level image, then build.
void resetFloorDecoding(benchmark::State& state) {
    game();
    fs::current_path(repository);
    timeFloor(state, [](ResetFloor& floor) { floor.run(resetPictures, MainGame::kLevelFile); });
}

void frameLogic(benchmark::State& state) {
    const int factor = static_cast<int>(state.range(0));
    const bool busiest = state.range(1) != 0;
    setUpScene(factor, busiest);
    std::uint64_t allocations = 0;
    std::uint64_t frames = 0;
    int rebuilds = 0;
    std::uint64_t hudChanges = 0;
    std::uint64_t instructionsRun = 0;
    for (auto _ : state) {
        const Pemble& hero = mainGame->player;
        const int shownBefore[] = {hero.score, hero.coins, static_cast<int>(levelTime)};
        const std::uint64_t before = AllocationCounter::count();
        const std::uint64_t instructionsBefore = instructions->read();
        game().frame(kFrame, false);  // the whole frame step, all but the drawing
        instructionsRun += instructions->read() - instructionsBefore;
        allocations += AllocationCounter::count() - before;
        ++frames;
        // A HUD number that changed is handed to its text once, which allocates: that is not a per-frame cost.
        const int shownAfter[] = {hero.score, hero.coins, static_cast<int>(levelTime)};
        for (std::size_t i = 0; i < std::size(shownAfter); ++i) {
            hudChanges += shownBefore[i] != shownAfter[i] ? 1 : 0;
        }
        // Steady play only: a hero caught by an enemy would start the death wait and, later, a level reset.
        if (!mainGame->player.alive || currentLevel != mainGame) {
            state.PauseTiming();
            setUpScene(factor, busiest);
            ++rebuilds;
            state.ResumeTiming();
        }
    }
    const double perFrame = static_cast<double>(allocations) / static_cast<double>(frames);
    state.counters["allocs_per_frame"] = perFrame;
    state.counters["hud_changes_per_frame"] = static_cast<double>(hudChanges) / static_cast<double>(frames);
    state.counters["extra_allocs_per_frame"] = perFrame - static_cast<double>(hudChanges) / static_cast<double>(frames);
    state.counters["items"] = static_cast<double>(gameItems->items.size());
    state.counters["enemies"] = static_cast<double>(enemyManager->enemies.size());
    state.counters["rebuilds"] = rebuilds;
    state.counters["instructions_per_frame"] = static_cast<double>(instructionsRun) / static_cast<double>(frames);
}

void renderFrame(benchmark::State& state) {
    setUpScene(1, true);
    for (auto _ : state) {
        game().session()->render();
        glFinish();
    }
}

// The same screen drawn from a list of only the sprites that touch the view, in the game's drawing order.
void renderFloor(benchmark::State& state) {
    setUpScene(1, true);
    const sf::FloatRect screen = viewRect(mainGame->view);
    auto onScreen = [&screen](const sf::Shape& shape) { return shape.getGlobalBounds().intersects(screen); };
    std::vector<const sf::Drawable*> list{&mainGame->background};
    for (const auto& item : gameItems->items) {
        if (item->alive && onScreen(*item)) {
            list.push_back(item.get());
        }
    }
    for (const auto& enemy : enemyManager->enemies) {
        if ((enemy->alive || enemy->dying) && onScreen(*enemy)) {
            list.push_back(enemy.get());
        }
    }
    for (const auto& moveable : moveablesManager->moveables) {
        if (moveable->alive && onScreen(*moveable)) {
            list.push_back(moveable.get());
        }
    }
    for (const sf::Drawable* hud :
         std::initializer_list<const sf::Drawable*>{&mainGame->playerLabel, &mainGame->scoreText, &mainGame->coinsText,
                                                    &mainGame->hudCoin, &mainGame->worldLabel, &mainGame->worldText,
                                                    &mainGame->timeLabel, &mainGame->timeText, &mainGame->player}) {
        list.push_back(hud);
    }
    sf::RenderWindow& window = game().window;
    for (auto _ : state) {
        window.clear(sf::Color::Black);
        window.setView(mainGame->view);
        for (const sf::Drawable* drawable : list) {
            window.draw(*drawable);
        }
        window.display();
        glFinish();
    }
    state.counters["sprites_drawn"] = static_cast<double>(list.size());
    state.counters["items"] = static_cast<double>(gameItems->items.size());
}

// The level editor in the shared game's window, on the shipped level's source, as `pellimor --edit` opens it;
// its recovery copies and first-open mark go to the scratch folder.
std::unique_ptr<LevelEditor> openEditor() {
    game();
    fs::current_path(repository);
    static std::ostream quiet(nullptr);
    LevelEditor::Folders folders;
    folders.recovery = (scratch / "editor-recovery").string();
    folders.hint = (scratch / "editor-hint").string();  // no proof folder: the bench asks for no proof
    return std::make_unique<LevelEditor>((repository / kEditorLevel).string(), folders, quiet);
}

// One editor frame's picture, as the game draws it: clear, the editor, show.
void drawEditorFrame(LevelEditor& editor) {
    sf::RenderWindow& window = game().window;
    window.clear();
    editor.draw(window, Letterbox::pictureView(window.getSize()));
    window.display();
    glFinish();
}

// The editor's frame at the widest zoom (range 1) or at 1:1 with the busiest stretch of the game at its left edge
// (range 0), in every other frame; the rest are the game's rendered frame at its busiest stretch, as RenderFrame
// draws it, so both sides share whatever else the machine was doing.
void editorFrame(benchmark::State& state) {
    const bool whole = state.range(0) != 0;
    setUpScene(1, true);
    std::unique_ptr<LevelEditor> editor = openEditor();
    if (whole) {
        editor->view.setZoom(EditorView::Zoom::Whole, {0.f, 0.f});
    } else {
        editor->view.scrollBy({busiestLeft - editor->view.topLeft.x, 0.f});
    }
    double nanos[2] = {0.0, 0.0};  // the game's frames, the editor's
    std::uint64_t frames[2] = {0, 0};
    bool editing = false;
    for (auto _ : state) {
        editing = !editing;
        const double before = ThreadClock::nanos();
        if (editing) {
            drawEditorFrame(*editor);
        } else {
            game().session()->render();
            glFinish();
        }
        nanos[editing] += ThreadClock::nanos() - before;
        ++frames[editing];
    }
    state.counters["editor_ns"] = nanos[1] / static_cast<double>(frames[1]);
    state.counters["game_ns"] = nanos[0] / static_cast<double>(frames[0]);
    state.counters["markers"] = static_cast<double>(editor->drawnMarkers());
    state.counters["left"] = editor->view.topLeft.x;
    state.counters["scale"] = editor->view.scale();
}

sf::Event mouseButton(sf::Event::EventType type, sf::Vector2f at) {
    sf::Event event{};
    event.type = type;
    event.mouseButton.button = sf::Mouse::Left;
    event.mouseButton.x = static_cast<int>(at.x);
    event.mouseButton.y = static_cast<int>(at.y);
    return event;
}

// One block placed with the mouse: the edit through the edit stack, the scene's new sprites, and the level check
// that the frame's update runs after an edit. Each is undone (Ctrl Z and its frame) outside the time.
void editorPlace(benchmark::State& state) {
    std::unique_ptr<LevelEditor> editor = openEditor();
    editor->palette.choose(MarkerKind::Brick);
    const float half = static_cast<float>(LevelSource::kCellSize) / 2.f;
    const sf::Vector2f cellMiddle(static_cast<float>(LevelSource::columnX(kPlaceColumn)) + half,
                                  static_cast<float>(LevelSource::rowY(kPlaceRow)) + half);
    const sf::Vector2f at = editor->view.pictureAt(cellMiddle);
    sf::Event undo{};
    undo.type = sf::Event::KeyPressed;
    undo.key.code = sf::Keyboard::Z;
    undo.key.control = true;
    const std::size_t before = editor->document().markers().size();
    std::size_t placed = 0;
    for (auto _ : state) {
        editor->handleEvent(mouseButton(sf::Event::MouseButtonPressed, at));
        editor->handleEvent(mouseButton(sf::Event::MouseButtonReleased, at));
        editor->update(kFrame);
        state.PauseTiming();
        placed += editor->document().markers().size() - before;
        editor->handleEvent(undo);
        editor->update(kFrame);
        state.ResumeTiming();
    }
    if (placed != static_cast<std::size_t>(state.iterations())) {
        std::cerr << "the editor placed " << placed << " blocks in " << state.iterations() << " clicks\n";
        std::exit(1);
    }
    state.counters["markers"] = static_cast<double>(before);
    state.counters["problems"] = static_cast<double>(editor->problems().size());
}

Replay loadReplay(const char* file) {
    Replay::ReadResult read = Replay::load((repository / file).string(), MainGame::kLevelFile);
    if (!read.replay) {
        std::cerr << read.error << "\n";
        std::exit(1);
    }
    return *read.replay;
}

// What a best run costs at start-up: its replay played through the rules in a game without window or sound, to the
// pole, keeping the hero's path for the ghost.
void ghostPath(benchmark::State& state) {
    dropGame();
    fs::current_path(repository);
    const Replay run = loadReplay(kTimeAttackRun);
    std::uint64_t steps = 0;
    for (auto _ : state) {
        const BestRunCheck::Result checked = BestRunCheck::check(MainGame::kLevelFile, kTimeAttackRunSteps, run);
        steps = checked.path.steps();
        if (!checked.problem.empty()) {
            state.SkipWithError(checked.problem.c_str());
        }
    }
    state.counters["path_steps"] = static_cast<double>(steps);
}

// Its floor: the same steps, up to the pole, played on a level already built: the game without window or sound is
// made outside the time (its building is the game's own work, which the check may learn to leave out), then the
// replay played through it with whole steps and no drawing, as `pellimor --replay FILE --fast` plays one.
void ghostPathFloor(benchmark::State& state) {
    dropGame();
    fs::current_path(repository);
    const Replay run = loadReplay(kTimeAttackRun);
    std::uint64_t steps = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto played = std::make_unique<Session>(nullptr, MainGame::kLevelFile);
        ReplayPlayer player(run);
        state.ResumeTiming();
        steps = played->playBack(player, [] { return mainGame->timeAttack && mainGame->run.reachedPole(); });
        state.PauseTiming();
        played.reset();
        state.ResumeTiming();
    }
    state.counters["steps"] = static_cast<double>(steps);
}

// Whole frames of a time attack (their four steps and the drawing), the best run's ghost shown in every other frame
// and hidden in the rest, so both sides share whatever else the machine was doing: the slower run played against
// the faster one's ghost, which keeps a few steps ahead of the hero, in view.
void ghostFrame(benchmark::State& state) {
    dropGame();
    fs::current_path(repository);
    const BestRunCheck::Result best =
        BestRunCheck::check(MainGame::kLevelFile, kTimeAttackRunSteps, loadReplay(kTimeAttackRun));
    const Replay live = loadReplay(kTimeAttackSlowRun);
    Game& playing = game();
    mainGame->run.setBest(kTimeAttackRunSteps, best.path);
    ReplayPlayer player(live);
    playing.session()->stepHook = &player;
    playing.liveInput = false;
    while (!mainGame->timeAttack) {
        playing.frame(Game::kStep, false);
    }
    double nanos[2] = {0.0, 0.0};
    std::uint64_t frames[2] = {0, 0};
    std::uint64_t ghostDrawn = 0;
    bool shown = false;
    for (auto _ : state) {
        shown = !shown;
        playing.session()->settings.ghost = shown;  // the frame's steps hand it on to the main game
        const double before = ThreadClock::nanos();
        playing.frame(kFrame, true);
        glFinish();
        nanos[shown] += ThreadClock::nanos() - before;
        ++frames[shown];
        const GhostPath::Frame* ghost = mainGame->run.ghostNow();
        ghostDrawn += shown && ghost != nullptr && ghost->visible ? 1 : 0;
    }
    state.counters["shown_ns"] = nanos[1] / static_cast<double>(frames[1]);
    state.counters["hidden_ns"] = nanos[0] / static_cast<double>(frames[0]);
    state.counters["ghost_drawn"] = static_cast<double>(ghostDrawn) / static_cast<double>(frames[1]);
    playing.session()->stepHook = nullptr;
    dropGame();
}

// A snapshot of the whole game in the shipped level and its restore: a game without window or sound, its best run
// played kSnapshotPlaySteps steps into the level, copied into the same GameSnapshot each time (its buffers reused).
// Between the two, outside the time, one step with nothing pressed moves the game on, so each restore puts back a
// game that has changed; the game stays at the same step throughout.
void snapshotRestore(benchmark::State& state) {
    dropGame();
    fs::current_path(repository);
    const Replay run = loadReplay(kTimeAttackRun);
    auto played = std::make_unique<Session>(nullptr, MainGame::kLevelFile);
    if (!played->canSnapshot()) {
        state.SkipWithError("a game without window or sound cannot take a snapshot");
        return;
    }
    ReplayPlayer player(run);
    std::uint64_t inLevel = 0;
    float heroFirst = 0.f;  // where the hero stood at his first step of the run
    played->playBack(player, [&inLevel, &heroFirst] {
        const bool playing = currentLevel == mainGame && mainGame->timeAttack && !mainGame->paused;
        heroFirst = playing && inLevel == 0 ? mainGame->player.getPosition().x : heroFirst;
        inLevel += playing ? 1 : 0;
        return inLevel >= kSnapshotPlaySteps;
    });
    played->stepHook = nullptr;
    if (inLevel < kSnapshotPlaySteps) {
        state.SkipWithError("the best run ended before its steps in the level");
        return;
    }
    const std::uint64_t stepAt = played->stepsRun;
    const float heroAt = mainGame->player.getPosition().x;
    GameSnapshot snapshot;
    double taking = 0.0;
    double restoring = 0.0;
    std::uint64_t moved = 0;  // restores that put back a game the step had changed
    for (auto _ : state) {
        double before = ThreadClock::nanos();
        played->snapshot(snapshot);
        taking += ThreadClock::nanos() - before;
        state.PauseTiming();
        played->input.keys[KeyCode::Right] = true;
        played->step();
        played->input.keys[KeyCode::Right] = false;
        moved += played->stepsRun != stepAt ? 1 : 0;
        state.ResumeTiming();
        before = ThreadClock::nanos();
        played->restore(snapshot);
        restoring += ThreadClock::nanos() - before;
    }
    if (played->stepsRun != stepAt || mainGame->player.getPosition().x != heroAt) {
        state.SkipWithError("the restored game is not the one the snapshot took");
    }
    const auto iterations = static_cast<double>(state.iterations());
    state.counters["snapshot_ns"] = taking / iterations;
    state.counters["restore_ns"] = restoring / iterations;
    state.counters["bytes"] = static_cast<double>(snapshot.size());
    state.counters["step"] = static_cast<double>(stepAt);
    state.counters["moved"] = static_cast<double>(moved) / iterations;
    state.counters["hero_walked"] = static_cast<double>(heroAt - heroFirst);
    played.reset();
}

// The worst saved game of the shipped level: from start-up through the title and the lives screen into the level,
// where the hero stands (invincible, so that the Glumpets pass him by) until the clock shows its last second; then
// the pause, and the game kept for later as "save and quit" keeps it. Played without a window, as fast as it goes.
std::string lastClockSecondSave(std::uint64_t& steps) {
    auto played = std::make_unique<Session>(nullptr, MainGame::kLevelFile);
    gameState.assists.invincible = true;
    played->keepForLater();
    played->input.press(Input::MenuChoose);
    while (currentLevel != mainGame || static_cast<int>(levelTime) > kLastClockSecond) {
        played->step();
    }
    played->input.press(Input::Pause);
    played->step();
    played->step();
    steps = played->stepsRun;
    const std::string text = mainGame->paused ? played->saveForLater()->text() : std::string();
    played.reset();
    resetSharedValues();
    return text;
}

// "continue" as the player meets it: a game in its window on the title, the saved game in its state folder and the
// focus on "continue"; timed, the frame whose step chooses it, in which the game reads the file, builds itself anew
// and plays the saved steps undrawn and unheard, then draws the game back at the saved step.
void continueSaved(benchmark::State& state) {
    dropGame();
    fs::current_path(repository);
    std::uint64_t steps = 0;
    const std::string text = lastClockSecondSave(steps);
    if (text.empty()) {
        state.SkipWithError("the game saved at the last clock second was not paused");
        return;
    }
    const fs::path folder = fs::temp_directory_path() / ("pellimor-bench-state-" + std::to_string(getpid()));
    setenv(XdgFolder::kState.variable, folder.c_str(), 1);
    fs::create_directories(fs::path(SavedGame::defaultPath()).parent_path());
    std::uint64_t back = 0;
    for (auto _ : state) {
        state.PauseTiming();
        std::ofstream(SavedGame::defaultPath(), std::ios::trunc) << text;
        auto fresh = std::make_unique<Game>();
        fresh->frame(kFrame);
        mainMenu->continueFocused = mainMenu->continueOffered;
        fresh->session()->input.press(Input::MenuChoose);
        state.ResumeTiming();
        fresh->frame(static_cast<float>(Game::kStepSeconds));
        glFinish();
        state.PauseTiming();
        back += currentLevel == mainGame && mainGame->paused && static_cast<int>(levelTime) == kLastClockSecond &&
                        !fs::exists(SavedGame::defaultPath())
                    ? 1
                    : 0;
        fresh.reset();
        resetSharedValues();
        state.ResumeTiming();
    }
    fs::remove_all(folder);
    unsetenv(XdgFolder::kState.variable);
    state.counters["steps"] = static_cast<double>(steps);
    state.counters["bytes"] = static_cast<double>(text.size());
    state.counters["back"] = static_cast<double>(back) / static_cast<double>(state.iterations());
}

// Rewinding 30 s at full speed: a game without window or sound plays the shipped level's solution until it has been
// kRewindPlayedSteps steps in the level, then holds the rewind action down to the oldest step its history keeps; each
// step back is timed on its own in the main thread's CPU time, and each run of four (a 60 Hz frame's) in sum.
void rewindSteps(benchmark::State& state) {
    constexpr auto kFrameSteps = static_cast<std::size_t>(kStepsPerFrame);
    dropGame();
    fs::current_path(repository);
    const Replay run = loadReplay(kSolvedRun);
    auto played = std::make_unique<Session>(nullptr, MainGame::kLevelFile);
    ReplayPlayer player(run);
    const auto inLevel = [&played] { return played->history() != nullptr ? played->history()->position() : 0; };
    played->playBack(player, [&inLevel] { return inLevel() >= kRewindPlayedSteps; });
    played->stepHook = nullptr;
    if (inLevel() < kRewindPlayedSteps) {
        state.SkipWithError("the solution left the level before its steps in it");
        return;
    }
    const std::size_t bytes = played->history()->bytes();
    played->input = Input();
    played->input.keys[KeyCode::Rewind] = true;
    std::vector<double> costs;
    for (auto _ : state) {
        costs.clear();
        while (played->history()->position() > played->history()->oldest()) {
            const double before = ThreadClock::nanos();
            played->step();
            costs.push_back(ThreadClock::nanos() - before);
        }
    }
    double worst = 0.0;
    double sum = 0.0;
    double worstFrame = 0.0;
    for (std::size_t step = 0; step < costs.size(); ++step) {
        worst = std::max(worst, costs[step]);
        sum += costs[step];
        if (step % kFrameSteps == kFrameSteps - 1) {
            double frame = 0.0;
            for (std::size_t back = 0; back < kFrameSteps; ++back) {
                frame += costs[step - back];
            }
            worstFrame = std::max(worstFrame, frame);
        }
    }
    state.counters["steps_back"] = static_cast<double>(costs.size());
    state.counters["worst_ns"] = worst;
    state.counters["mean_ns"] = costs.empty() ? 0.0 : sum / static_cast<double>(costs.size());
    state.counters["worst_frame_ns"] = worstFrame;
    state.counters["history_bytes"] = static_cast<double>(bytes);
    state.counters["keyframes"] = static_cast<double>(played->history()->keyframeCount());
    played.reset();
}

// The world's search in one process, by the search's own clock to the nanosecond (the level tool prints tenths of a
// second): each level of the shipped world searched as `pellimor-level solve` searches it, on every core this run
// may use, kWorldSearchRuns times; the median of each level is its figure.
void worldSearch(benchmark::State& state) {
    dropGame();
    fs::current_path(repository);
    for (auto _ : state) {
        for (const std::string& file : worldLevels) {
            std::vector<double> seconds;
            for (int run = 0; run < kWorldSearchRuns; ++run) {
                const LevelSolver::Result result = LevelSolver::solve(file, LevelSolver::kDefaultBudgetSeconds);
                if (!result.found) {
                    state.SkipWithError(("no way found on " + file).c_str());
                    return;
                }
                seconds.push_back(result.seconds);
                state.counters["workers"] = static_cast<double>(result.workers);
            }
            std::sort(seconds.begin(), seconds.end());
            state.counters["search:" + fs::path(file).stem().string()] = seconds[seconds.size() / 2];
        }
    }
}

// Rendered frames of the busiest stretch, in every other frame drawn halfway through the last step (smooth motion)
// and in the rest as the step ended, so both sides share whatever else the machine was doing. One step runs first
// with the hero walking, so that he, the camera, the enemies and the items near him are drawn between two places.
void smoothFrame(benchmark::State& state) {
    setUpScene(1, true);
    Session& session = *game().session();
    session.input.keys[KeyCode::Right] = true;
    session.step();
    double nanos[2] = {0.0, 0.0};
    std::uint64_t frames[2] = {0, 0};
    bool smooth = false;
    for (auto _ : state) {
        smooth = !smooth;
        const double before = ThreadClock::nanos();
        session.render(smooth ? kHalfwayThroughAStep : 1.f);
        glFinish();
        nanos[smooth] += ThreadClock::nanos() - before;
        ++frames[smooth];
    }
    state.counters["smooth_ns"] = nanos[1] / static_cast<double>(frames[1]);
    state.counters["whole_step_ns"] = nanos[0] / static_cast<double>(frames[0]);
    const Pemble& hero = mainGame->player;
    state.counters["hero_moved"] = hero.drawnPosition(kHalfwayThroughAStep) != hero.getPosition() ? 1.0 : 0.0;
}

// Start-up (the game built and its first frame shown, as StartUp) with the data folder holding a world of 20 level
// sources, in every other run, and holding none in the rest, so both sides share whatever else the machine was doing.
void worldStartUp(benchmark::State& state) {
    dropGame();
    fs::current_path(repository);
    const char* before = std::getenv(XdgFolder::kData.variable);
    const std::string kept = before != nullptr ? before : "";
    double nanos[2] = {0.0, 0.0};
    std::uint64_t runs[2] = {0, 0};
    std::size_t levelsSeen[2] = {0, 0};
    bool twenty = false;
    for (auto _ : state) {
        twenty = !twenty;
        setenv(XdgFolder::kData.variable, (twenty ? twentyLevelData : shippedWorldData).c_str(), 1);
        const double start = ThreadClock::nanos();
        auto fresh = std::make_unique<Game>();
        fresh->frame(kFrame);
        glFinish();
        nanos[twenty] += ThreadClock::nanos() - start;
        ++runs[twenty];
        state.PauseTiming();
        levelsSeen[twenty] = 0;
        for (const World& world : levelSelect->worlds) {
            levelsSeen[twenty] += world.levels.size();
        }
        fresh.reset();
        resetSharedValues();
        state.ResumeTiming();
    }
    if (before != nullptr) {
        setenv(XdgFolder::kData.variable, kept.c_str(), 1);
    } else {
        unsetenv(XdgFolder::kData.variable);
    }
    state.counters["twenty_ns"] = nanos[1] / static_cast<double>(runs[1]);
    state.counters["shipped_ns"] = nanos[0] / static_cast<double>(runs[0]);
    state.counters["levels_with_twenty"] = static_cast<double>(levelsSeen[1]);
    state.counters["levels_shipped"] = static_cast<double>(levelsSeen[0]);
}

// Going on to the next level, as a world run does at a level's end: the main game's playLevel with the next level's
// file, a reset that reads a level it has not read (the game keeps only the last level it read). The levels of the
// shipped world in order, the last followed by the first. After each, outside the time, a reset of the same level
// (as after a death), counting the files it opens.
void nextLevel(benchmark::State& state) {
    game();
    fs::current_path(repository);
    currentLevel = mainGame;
    mainGame->paused = false;
    // Once round beforehand, so that every picture a level of the world shows is decoded, as the first levels of a
    // game have left them; the levels read stay the files' own.
    for (const std::string& file : worldLevels) {
        const Session::Inside inside(*game().session());
        mainGame->playLevel(file);
    }
    std::size_t next = 0;
    int opensGoingOn = 0;
    int opensResetting = 0;
    std::size_t levelsRead = 0;
    std::uint64_t decodes = 0;
    for (auto _ : state) {
        state.PauseTiming();
        // What the game kept of the levels it read is forgotten, so that every step reads and decodes its file.
        LevelFile::forget();
        const std::uint64_t decodesBefore = LevelFile::decodes();
        FileLog::start();
        state.ResumeTiming();
        {
            const Session::Inside inside(*game().session());
            mainGame->playLevel(worldLevels[next]);
        }
        state.PauseTiming();
        opensGoingOn += FileLog::opens();
        decodes += LevelFile::decodes() - decodesBefore;
        levelsRead += mainGame->levelFile == worldLevels[next] && !gameItems->items.empty() ? 1 : 0;
        FileLog::start();
        {
            const Session::Inside inside(*game().session());
            mainGame->resetLevel();
        }
        FileLog::stop();
        opensResetting += FileLog::opens();
        next = (next + 1) % worldLevels.size();
        state.ResumeTiming();
    }
    const auto iterations = static_cast<double>(state.iterations());
    state.counters["opens_going_on"] = static_cast<double>(opensGoingOn) / iterations;
    state.counters["opens_resetting"] = static_cast<double>(opensResetting) / iterations;
    state.counters["levels_built"] = static_cast<double>(levelsRead) / iterations;
    state.counters["decodes_going_on"] = static_cast<double>(decodes) / iterations;
    dropGame();  // the benchmarks after it play the shipped level
}

// Its floor: the same levels in the same order, each parsed from its source text held in memory and built, every
// picture already decoded and no folder asked for (the shipped level, a picture, from its source).
void nextLevelFloor(benchmark::State& state) {
    game();
    fs::current_path(repository);
    currentLevel = mainGame;
    for (const std::string& file : worldLevels) {
        mainGame->playLevel(file);  // every picture of the world decoded, as the game has them
    }
    std::size_t next = 0;
    timeFloor(state, [&next](ResetFloor& floor) {
        floor.parseAndBuild(levelSources.at(worldLevels[next]));
        next = (next + 1) % worldLevels.size();
    });
    dropGame();  // the benchmarks after it play the shipped level
}

// A tighter floor, shown beside it: the level read (an image decoded, a source parsed and drawn), scanned and built,
// every picture already decoded.
void nextLevelReadingFloor(benchmark::State& state) {
    game();
    fs::current_path(repository);
    currentLevel = mainGame;
    for (const std::string& file : worldLevels) {
        mainGame->playLevel(file);  // every picture of the world decoded, as the game has them
    }
    std::size_t next = 0;
    timeFloor(state, [&next](ResetFloor& floor) {
        floor.buildFrom(ResetFloor::readLevel(worldLevels[next]));
        next = (next + 1) % worldLevels.size();
    });
    dropGame();  // the benchmarks after it play the shipped level
}

std::string readText(const std::string& file) {
    std::ifstream in(file);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The shipped world's levels and their sources, and the two data folders of the world start-up: one without a world
// of the player's, one with a world of kInstalledWorldLevels sources, copies of the shipped sources under other names.
void prepareWorlds() {
    fs::current_path(repository);
    std::ostream quiet(nullptr);
    std::vector<std::string> sources;
    shippedSourceText = readText(kShippedLevelSource);
    for (const World::Entry& level : World::shipped(quiet).levels) {
        worldLevels.push_back(level.file);
        if (LevelFile::isSource(level.file)) {
            sources.push_back(level.file);
            levelSources[level.file] = readText(level.file);
        } else if (level.file == MainGame::kLevelFile) {
            levelSources[level.file] = shippedSourceText;
        } else {
            std::cerr << "no source for the world's level " << level.file << "\n";
            std::exit(1);
        }
    }
    shippedWorldData = scratch / "data-shipped";
    twentyLevelData = scratch / "data-twenty";
    fs::create_directories(shippedWorldData / XdgFolder::kGameFolder);
    const fs::path pack = twentyLevelData / XdgFolder::kGameFolder / World::kWorldsFolder / "twenty";
    fs::create_directories(pack);
    std::ofstream list(pack / World::kPackFile);
    list << "name = Twenty\n";
    for (std::size_t i = 0; i < kInstalledWorldLevels && !sources.empty(); ++i) {
        const std::string name = "level-" + std::to_string(i + 1) + LevelFile::kSourceExtension;
        fs::copy_file(sources[i % sources.size()], pack / name);
        list << "level = " << name << "\n";
    }
}

// ---------------------------------------------------------------------------------------------------------------

// Records which files a start-up and a run's first reset really read, and where the busiest stretch is.
void survey() {
    fs::current_path(repository);
    FileLog::start();
    game();
    for (const std::string& file : FileLog::stop()) {
        if (endsWith(file, ".ogg") || endsWith(file, ".wav") || endsWith(file, ".flac")) {
            startUpSounds.insert(file);
        } else if (endsWith(file, ".ttf") || endsWith(file, ".otf")) {
            startUpFonts.insert(file);
        } else if (endsWith(file, ".png") && !endsWith(file, MainGame::kLevelFile)) {
            startUpPictures.insert(file);
        }
    }
    currentLevel = mainGame;
    // Start-up has built the level once; with nothing kept, the next reset reads what a first reset reads.
    TextureCache::clear();
    LevelMarkers::forget();
    FileLog::start();
    {
        const Session::Inside inside(*game().session());
        mainGame->resetLevel();
    }
    for (const std::string& file : FileLog::stop()) {
        if (endsWith(file, ".png") && !endsWith(file, MainGame::kLevelFile)) {
            resetPictures.insert(file);
        }
    }
    busiestLeft = findBusiestStretch();
}

struct Result {
    double nanos = 0.0;  // CPU time of the main thread per iteration (of the process, for the rows that ask)
    std::map<std::string, double> counters;
};

class Collector : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs) {
            Result& result = results[run.run_name.function_name];
            result.nanos = run.GetAdjustedCPUTime() / benchmark::GetTimeUnitMultiplier(run.time_unit) * kNanosPerSecond;
            for (const auto& [name, counter] : run.counters) {
                result.counters[name] = counter.value;
            }
        }
        ConsoleReporter::ReportRuns(runs);
    }

    std::map<std::string, Result> results;
};

std::string fixed(double value, int digits) {
    std::ostringstream out;
    out << std::fixed << std::setprecision(digits) << value;
    return out.str();
}

std::string firstLineOf(const std::string& file, const std::string& key) {
    std::ifstream in(file);
    std::string line;
    while (std::getline(in, line)) {
        if (line.rfind(key, 0) == 0) {
            const auto colon = line.find(':');
            if (colon == std::string::npos) {
                return line;
            }
            const auto value = line.find_first_not_of(" \t", colon + 1);
            return value == std::string::npos ? std::string() : line.substr(value);
        }
    }
    return "unknown";
}

std::string machine() {
    utsname name{};
    uname(&name);
    std::ostringstream out;
    cpu_set_t affinity;
    CPU_ZERO(&affinity);
    const int usable = sched_getaffinity(0, sizeof affinity, &affinity) == 0 ? CPU_COUNT(&affinity) : -1;
    out << firstLineOf("/proc/cpuinfo", "model name") << ", " << sysconf(_SC_NPROCESSORS_ONLN) << " cores online, "
        << usable << " in this run's affinity, " << firstLineOf("/proc/meminfo", "MemTotal") << " memory; "
        << name.sysname << " " << name.release << "; g++ " << __VERSION__ << ", -O3 Release; SFML "
        << SFML_VERSION_MAJOR << "." << SFML_VERSION_MINOR << "." << SFML_VERSION_PATCH
        << "; Xvfb (software OpenGL), OpenAL null driver";
    return out.str();
}

std::string verdict(bool pass) {
    return pass ? "pass" : "**FAIL**";
}

// The measured figures, by benchmark name.
struct Figures {
    const std::map<std::string, Result>& results;

    double time(const std::string& name) const { return results.at(name).nanos; }
    double counter(const std::string& name, const std::string& key) const { return results.at(name).counters.at(key); }
};

std::string today() {
    const std::time_t now = std::time(nullptr);
    std::tm utc{};
    gmtime_r(&now, &utc);
    std::ostringstream out;
    out << std::put_time(&utc, "%Y-%m-%d %H:%M UTC");
    return out.str();
}

// The machine, the commit, the date and how the figures were taken.
void writeHeading(std::ostream& out) {
    const char* commit = std::getenv("PELLIMOR_COMMIT");
    out << "# Benchmark results\n\n"
        << "Machine: " << machine() << ".\n\n"
        << "Commit: " << (commit != nullptr ? commit : "unknown") << ".\n\n"
        << "Date: " << today() << ".\n\n"
        << "Reproduce with `./bench.sh` from the repository root (builds Release into `build-bench/`, runs under a "
           "virtual display with `ALSOFT_DRIVERS=null`, rewrites this file; on a shared machine, under `taskset -c` "
           "on a few cores). Times are the CPU time of the benchmark's main thread alone (`CLOCK_THREAD_CPUTIME_ID`): "
           "the game's other threads, the music's decoding above all, do their work at moments of their own and "
           "would add it to whichever figure they fall in, and wall-clock times on a shared machine mostly measure "
           "the other programs. The software renderer draws on the main thread too (`LP_NUM_THREADS=0`), so a "
           "frame's drawing is inside its time. "
        << (instructions->available()
                ? std::string("Instructions are the main thread's, in user space, from the processor's counter.")
                : "The kernel gives no instruction counter here (" + instructions->whyNot() +
                      "): the rows that would compare instructions compare the main thread's CPU time, and say so.")
        << " Each floor is measured in the same run, right before what it bounds.\n\n";
}

// The three costs against the floors that bound them.
void writeFloorCosts(const Figures& figures, std::ostream& out, bool& allPass) {
    out << "## Costs against their floors\n\n"
        << "| Cost | Measured | Floor | Ratio | Target | Result |\n|---|---:|---:|---:|---:|---|\n";
    auto row = [&](const std::string& label, const std::string& name, const std::string& floorName, double unit,
                   const char* unitName, double target) {
        const double ratio = figures.time(name) / figures.time(floorName);
        const bool pass = ratio <= target;
        allPass = allPass && pass;
        out << "| " << label << " | " << fixed(figures.time(name) / unit, 2) << " " << unitName << " | "
            << fixed(figures.time(floorName) / unit, 2) << " " << unitName << " | " << fixed(ratio, 2) << " | ≤ "
            << fixed(target, 1) << " | " << verdict(pass) << " |\n";
    };
    row(ReportRows::kStartUp, "StartUp", "StartUpFloor", kNanosPerMilli, "ms", kRatioTarget);
    row(ReportRows::kReset, "Reset/x1", "ResetParseBuildFloor/x1", kNanosPerMilli, "ms", kResetParseBuildTarget);
    row(ReportRows::kRenderedFrame, "RenderFrame/busiest", "RenderFloor/busiest", kNanosPerMicro, "µs", kRatioTarget);
}

// Files a reset opens, and the reset against the floors of a reset that keeps nothing and of construction alone.
void writeLevelReset(const Figures& figures, std::ostream& out, bool& allPass) {
    const double opensPerReset = figures.counter("Reset/x1", "opens");
    const bool noOpens = opensPerReset == 0.0;
    allPass = allPass && noOpens;
    out << "\n## Level reset\n\n"
        << "A level reset after the first builds from the pictures and the level markers kept since then. Its floor "
           "in the first table parses the shipped level's source (`"
        << kShippedLevelSource
        << "`, the same level as text, held in memory) and builds every item and start point it marks, with the "
           "game's own item classes and loader, every picture already decoded, and every question for the working "
           "folder answered from memory ("
        << static_cast<long>(figures.counter("ResetParseBuildFloor/x1", "folder_look_ups"))
        << " of them in one build; the texture cache asks at every picture an item names); it built "
        << static_cast<long>(figures.counter("ResetParseBuildFloor/x1", "items")) << " items, the reset "
        << static_cast<long>(figures.counter("Reset/x1", "items"))
        << ". Against the older floor that scans the decoded level picture and builds (the game's own scan and "
           "build, the folder asked as the game asks): "
        << fixed(figures.time("ResetFloor/x1") / kNanosPerMilli, 2) << " ms, ratio "
        << fixed(figures.time("Reset/x1") / figures.time("ResetFloor/x1"), 2)
        << " (shown, not judged). Files it "
           "opened: "
        << fixed(opensPerReset, 1) << " per reset (target none: " << verdict(noOpens) << "). Against the floor of a "
        << "reset that keeps nothing (decode every picture and the level image, then build; the reset's floor before "
           "the game kept them, and still the floor of a run's first reset, which start-up makes): "
        << fixed(figures.time("Reset/x1") / kNanosPerMilli, 2) << " ms against "
        << fixed(figures.time("ResetFloorDecoding/x1") / kNanosPerMilli, 2) << " ms, ratio "
        << fixed(figures.time("Reset/x1") / figures.time("ResetFloorDecoding/x1"), 3)
        << ". The reset does not scan the image again either: it keeps the marker pixels it found, so it is also "
           "set against construction alone (every item and start point built at marker pixels found beforehand, "
           "no scan, no file): "
        << fixed(figures.time("ResetFloorBuildOnly/x1") / kNanosPerMilli, 2) << " ms, ratio "
        << fixed(figures.time("Reset/x1") / figures.time("ResetFloorBuildOnly/x1"), 2)
        << " (shown, not judged; the reset also destroys the level it replaces).\n";
}

// Start-up with a world of 20 levels installed, and going on to the next level of the world.
void writeWorld(const Figures& figures, std::ostream& out, bool& allPass) {
    const double twenty = figures.counter("WorldStartUp", "twenty_ns");
    const double shipped = figures.counter("WorldStartUp", "shipped_ns");
    const bool startUpPass = twenty / shipped <= kWorldStartUpTarget;
    const double goingOn = figures.time("NextLevel");
    const double floor = figures.time("NextLevelFloor");
    const bool nextPass = goingOn / kNanosPerMilli <= kNextLevelMillisTarget;
    const double opensResetting = figures.counter("NextLevel", "opens_resetting");
    const bool noOpens = opensResetting == 0.0;
    const bool built =
        figures.counter("NextLevel", "levels_built") == 1.0 && figures.counter("NextLevel", "decodes_going_on") == 1.0;
    allPass = allPass && startUpPass && nextPass && noOpens && built;
    out << "\n## The world\n\n"
        << "| Cost | Measured | Floor | Ratio | Target | Result |\n|---|---:|---:|---:|---:|---|\n"
        << "| " << ReportRows::kWorldStartUp << " | " << fixed(twenty / kNanosPerMilli, 2) << " ms | "
        << fixed(shipped / kNanosPerMilli, 2) << " ms | " << fixed(twenty / shipped, 2) << " | ≤ "
        << fixed(kWorldStartUpTarget, 1) << " | " << verdict(startUpPass) << " |\n"
        << "| " << ReportRows::kNextLevel << " | " << fixed(goingOn / kNanosPerMilli, 2) << " ms | "
        << fixed(floor / kNanosPerMilli, 2) << " ms | " << fixed(goingOn / floor, 2) << " | ≤ "
        << fixed(kNextLevelMillisTarget, 0) << " ms (the ratio shown) | " << verdict(nextPass) << " |\n"
        << "\nStart-up is the game built and its first frame shown, as above, with `XDG_DATA_HOME` pointed at a data "
           "folder of its own: in every other run one that holds `pellimor/worlds/twenty/world.pack` and its "
        << kInstalledWorldLevels
        << " level sources (copies of the shipped sources under other names), in the rest one that holds no world "
           "(the level select then had "
        << static_cast<long>(figures.counter("WorldStartUp", "levels_with_twenty")) << " and "
        << static_cast<long>(figures.counter("WorldStartUp", "levels_shipped"))
        << " levels in its worlds); each run timed on its own, " << kWorldStartUpRuns
        << " of each. Going on to the next level is the main game's `playLevel` with the next file, each level of "
           "the shipped world in turn ("
        << worldLevels.size() << " levels, " << kNextLevelRounds
        << " times round, the last followed by the first), every picture already decoded as a game that has "
           "played on has them; what the game kept of the levels it read is forgotten before each "
           "(`LevelFile::forget()`, outside the time), "
           "so each one is read and decoded anew ("
        << fixed(figures.counter("NextLevel", "opens_going_on"), 1) << " files opened and "
        << fixed(figures.counter("NextLevel", "decodes_going_on"), 1)
        << " level files decoded per level: its own). A reset of the same level after each (as after a death) opened "
        << fixed(opensResetting, 1) << " files (target none: " << verdict(noOpens && built)
        << "). Its target is the time itself; its floor parses each level's source text, held in memory (the "
           "shipped level's from `"
        << kShippedLevelSource
        << "`), and builds what it marks, every picture already decoded and no folder asked for, as the reset's "
           "floor does. Against the floor that reads the level as the game reads it today (an image decoded, a "
           "source parsed and drawn into a picture), scans and builds it: "
        << fixed(figures.time("NextLevelReadingFloor") / kNanosPerMilli, 2) << " ms, ratio "
        << fixed(goingOn / figures.time("NextLevelReadingFloor"), 2) << " (shown, not judged).\n";
}

// Peak memory against its floor, and growth over the resets.
void writeMemory(std::ostream& out, bool& allPass) {
    out << "\n## Memory\n\n";
    if (memory.count("game_last_reset_peak_kb") == 0 || memory.count("floor_held_peak_kb") == 0) {
        allPass = false;
        out << "**The memory probes did not run.**\n";
    } else {
        const auto megabytes = [](double kb) { return fixed(kb / 1024.0, 1) + " MB"; };
        const double gamePeak = memory.at("game_last_reset_peak_kb");
        const double floorPeak = memory.at("floor_held_peak_kb");
        const double ratio = gamePeak / floorPeak;
        const bool peakPass = ratio <= kMemoryTarget;
        out << "Peak resident memory of a fresh process (the kernel's high-water mark), each side in its own "
               "process.\n\n"
            << "| Window | Game | Floor | Ratio | Target | Result |\n|---|---:|---:|---:|---:|---|\n"
            << "| " << ReportRows::kPeakMemory << " | " << megabytes(gamePeak) << " | " << megabytes(floorPeak) << " | "
            << fixed(ratio, 2) << " | ≤ " << fixed(kMemoryTarget, 1) << " | " << verdict(peakPass) << " |\n\n"
            << "Growth over the " << MemoryProbe::kResets << " resets (after the first of them against after the "
            << "last; after start-up for reference):\n\n"
            << "| Figure | After start-up | After the first reset | After the last reset | Growth | Target | "
               "Result |\n|---|---:|---:|---:|---:|---:|---|\n";
        bool growthPass = true;
        const auto growthRow = [&](const char* label, const std::string& key, double unit, const char* unitName,
                                   bool judged) {
            const double first = memory.at("game_first_reset_" + key);
            const double last = memory.at("game_last_reset_" + key);
            const double growth = last - first;
            const bool pass = growth <= 0.0;
            growthPass = growthPass && (pass || !judged);
            out << "| " << label << " | " << fixed(memory.at("game_startup_" + key) / unit, 1) << " " << unitName
                << " | " << fixed(first / unit, 1) << " " << unitName << " | " << fixed(last / unit, 1) << " "
                << unitName << " | " << (growth > 0.0 ? "+" : "") << fixed(growth / unit, 1) << " " << unitName << " | "
                << (judged ? "none" : "—") << " | " << (judged ? verdict(pass) : "see below") << " |\n";
        };
        growthRow(ReportRows::kResident, "resident_kb", 1.0, "kB", true);
        growthRow(ReportRows::kPeakResident, "peak_kb", 1.0, "kB", true);
        growthRow(ReportRows::kHeap, "heap_bytes", 1.0, "bytes", false);
        out << "\nThe heap in use after each of the " << MemoryProbe::kResets << " resets lies between "
            << static_cast<long>(memory.at("game_resets_heap_low_bytes")) << " and "
            << static_cast<long>(memory.at("game_resets_heap_high_bytes"))
            << " bytes (every thread's heap, the sound and display libraries' included); it is shown, not judged. "
               "Both processes run with glibc's per-thread cache of freed blocks turned off "
               "(`GLIBC_TUNABLES=glibc.malloc.tcache_count=0`): the allocator counts the blocks in that cache as in "
               "use, and it fills during the first resets.\n";
        allPass = allPass && peakPass && growthPass;
    }
}

// Time and heap allocations of a 60 Hz frame's logic.
void writeFrameLogic(const Figures& figures, std::ostream& out, bool& allPass) {
    out << "\n## Frame logic at 60 Hz (four steps of the main game's input and update) and its heap allocations\n\n"
        << "| Where | Level | Time per frame | Allocations per frame | Beyond the HUD numbers that changed | "
           "HUD numbers changed per frame | Result |\n"
        << "|---|---|---:|---:|---:|---:|---|\n";
    for (const auto& [where, label] :
         {std::pair{"start", ReportRows::kFrameAtStart}, std::pair{"busiest", ReportRows::kFrameAtBusiest}}) {
        const std::string name = std::string("FrameLogic/") + where + "/x1";
        const double extra = figures.counter(name, "extra_allocs_per_frame");
        const bool pass = extra <= kAllocationTolerance;
        allPass = allPass && pass;
        out << "| " << label << " | shipped | " << fixed(figures.time(name) / kNanosPerMicro, 2) << " µs | "
            << fixed(figures.counter(name, "allocs_per_frame"), 3) << " | " << fixed(extra, 3) << " | "
            << fixed(figures.counter(name, "hud_changes_per_frame"), 3) << " | " << verdict(pass) << " |\n";
    }
}

// Headless steps per second, and whether a step costs what is near rather than the level's length.
void writeStepSpeed(const Figures& figures, std::ostream& out, bool& allPass) {
    out << "\n## Headless simulation speed (steps per second, no drawing)\n\n"
        << "From the frame logic above: a frame is " << kStepsPerFrame
        << " steps. A step looks only at what is near "
           "the hero, the enemies and the power-ups, so its cost should not grow with the level's length: the "
           "8-times level is the shipped one repeated side by side in memory (no level file may be that large), "
           "built by the game's own loader into the running game. The step on it is set against the step on the "
        << (instructions->available() ? "shipped level in the main thread's instructions"
                                      : "shipped level in the main thread's CPU time, as the kernel gives no "
                                        "instruction counter here (" +
                                            instructions->whyNot() + ")")
        << "; the steps a second are from the time.\n\n"
        << "| Where | Shipped level | 8-times level | Step on 8-times / shipped | Measured in | Targets | Result |\n"
        << "|---|---:|---:|---:|---|---|---|\n";
    for (const auto& [where, label] :
         {std::pair{"start", ReportRows::kStepAtStart}, std::pair{"busiest", ReportRows::kStepAtBusiest}}) {
        const std::string name = std::string("FrameLogic/") + where;
        const double shipped = kStepsPerFrame * kNanosPerSecond / figures.time(name + "/x1");
        const double longLevel = kStepsPerFrame * kNanosPerSecond / figures.time(name + "/x8");
        const bool counted = instructions->available();
        const double ratio = counted ? figures.counter(name + "/x8", "instructions_per_frame") /
                                           figures.counter(name + "/x1", "instructions_per_frame")
                                     : shipped / longLevel;
        const bool pass = shipped >= kStepsPerSecondTarget && ratio <= kLongLevelStepRatioTarget;
        allPass = allPass && pass;
        out << "| " << label << " | " << static_cast<long>(shipped) << " steps/s | " << static_cast<long>(longLevel)
            << " steps/s | " << fixed(ratio, 2) << " | "
            << (counted ? "instructions" : "CPU time (no instruction counter)") << " | ≥ "
            << static_cast<long>(kStepsPerSecondTarget) << " steps/s; ≤ " << fixed(kLongLevelStepRatioTarget, 1)
            << " | " << verdict(pass) << " |\n";
    }
    if (!solveReport.empty()) {
        out << "\n## Proof that the shipped level can be finished\n\n"
            << "`pellimor-level solve` on the shipped level (its own time and its peak memory: the one process's "
               "resident memory at its peak, every worker thread's game and its copies with it):\n\n```\n"
            << solveReport << "```\n";
    }
}

// Every level of the shipped world in play order: the search found a way to its pole, within the time a level maker
// waits for it.
void writeWorldSolves(std::ostream& out, bool& allPass) {
    if (worldSolveReport.empty()) {
        return;
    }
    out << "\n## Every level of the shipped world can be finished\n\n"
        << "`pellimor-level solve` on each level of `Assets/Sprites/Tile Maps/world.pack`, in play order; the proof "
           "column says whether the replay found is the level's committed proof under `tests/playthrough/replays/`."
        << "\n\n| Level | Way found | Search | To the pole | Moves searched | Peak memory | Proof | Target | Result |\n"
        << "|---|---|---:|---:|---:|---:|---|---|---|\n";
    std::istringstream lines(worldSolveReport);
    std::string line;
    double searchSum = 0.0;
    int levelsSearched = 0;
    bool everyOneMeasured = true;
    while (std::getline(lines, line)) {
        std::istringstream fields(line);
        std::string name, status, search, pole, moves, peak, proof;
        std::getline(fields, name, '\t');
        std::getline(fields, status, '\t');
        std::getline(fields, search, '\t');
        std::getline(fields, pole, '\t');
        std::getline(fields, moves, '\t');
        std::getline(fields, peak, '\t');
        std::getline(fields, proof, '\t');
        if (name.empty()) {
            continue;
        }
        char* searchEnd = nullptr;
        const double searchSeconds = std::strtod(search.c_str(), &searchEnd);
        const bool measured = searchEnd != search.c_str();
        const bool found = status == std::to_string(kSolveExitFinishable);
        const bool pass = found && measured && searchSeconds <= kSolveSecondsTarget;
        allPass = allPass && pass;
        searchSum += measured ? searchSeconds : 0.0;
        everyOneMeasured = everyOneMeasured && measured;
        ++levelsSearched;
        // bench.sh writes "-" for a figure the search did not print (no way found has no time to the pole).
        auto figure = [](const std::string& value, const char* unit) {
            return value == "-" ? std::string("—") : value + unit;
        };
        out << "| " << name << " | " << (found ? "yes" : "no (exit status " + status + ")") << " | "
            << figure(search, " s") << " | " << figure(pole, " s") << " | " << figure(moves, "") << " | "
            << figure(peak, " MB") << " | " << proof << " | found; search ≤ " << fixed(kSolveSecondsTarget, 0)
            << " s | " << verdict(pass) << " |\n";
    }
    if (everyOneMeasured && levelsSearched > 0) {
        out << "\nThe search of the " << levelsSearched << " levels took " << fixed(searchSum, 1)
            << " s in sum, by the search's own clock: the figure a faster search of the world is set against.\n";
    }
}

// The best run's check and ghost path against playing its replay, and a time-attack frame with the ghost against
// without.
void writeTimeAttack(const Figures& figures, std::ostream& out, bool& allPass) {
    out << "\n## Time attack: the best run's ghost\n\n"
        << "| Cost | Measured | Floor | Ratio | Target | Result |\n|---|---:|---:|---:|---:|---|\n";
    auto row = [&](const std::string& label, const std::string& name, const std::string& floorName, double unit,
                   const char* unitName, double target) {
        const double ratio = figures.time(name) / figures.time(floorName);
        const bool pass = ratio <= target;
        allPass = allPass && pass;
        out << "| " << label << " | " << fixed(figures.time(name) / unit, 2) << " " << unitName << " | "
            << fixed(figures.time(floorName) / unit, 2) << " " << unitName << " | " << fixed(ratio, 2) << " | ≤ "
            << fixed(target, 1) << " | " << verdict(pass) << " |\n";
    };
    row(ReportRows::kGhostPath, "GhostPath", "GhostPathFloor", kNanosPerMilli, "ms", kGhostPathTarget);
    const double shown = figures.counter("GhostFrame", "shown_ns");
    const double hidden = figures.counter("GhostFrame", "hidden_ns");
    const bool framePass = shown / hidden <= kGhostFrameTarget;
    allPass = allPass && framePass;
    out << "| " << ReportRows::kGhostFrame << " | " << fixed(shown / kNanosPerMicro, 2) << " µs | "
        << fixed(hidden / kNanosPerMicro, 2) << " µs | " << fixed(shown / hidden, 2) << " | ≤ "
        << fixed(kGhostFrameTarget, 1) << " | " << verdict(framePass) << " |\n";
    out << "\nThe best is `" << kTimeAttackRun << "`, which reaches the pole in " << kTimeAttackRunSteps
        << " steps. The check builds a game without window or sound, plays the replay through the rules to the pole "
           "and keeps the hero's path ("
        << static_cast<long>(figures.counter("GhostPath", "path_steps"))
        << " steps of it); its floor is the steps alone: the same windowless game built outside the time, then the "
           "same replay played through it to the pole, "
        << static_cast<long>(figures.counter("GhostPathFloor", "steps"))
        << " whole steps without drawing, as `pellimor --replay FILE --fast` plays them. The frames are the first "
        << 2 * kGhostFrames << " of `" << kTimeAttackSlowRun
        << "` (the same run 60 steps later) in the windowed game at 60 Hz against the best's ghost, each frame "
           "timed on its own (the main thread's CPU time, up to `glFinish`): every other frame with the ghost shown ("
        << kGhostFrames << " frames; it was drawn in " << fixed(figures.counter("GhostFrame", "ghost_drawn") * 100.0, 0)
        << " % of them), the rest with it hidden (`Settings::ghost` off), so both sides share the machine's load. "
           "Most of the check is building its game (the level and its pictures), once per stored best at start-up; "
           "the floor leaves that out.\n";
}

// How reset and frame logic grow with the item count.
void writeScaling(const Figures& figures, std::ostream& out) {
    out << "\n## Scaling with the item count (the shipped level repeated side by side)\n\n"
        << "The longer levels are the shipped one repeated side by side in memory (see the simulation speed above). "
           "A rebuild destroys the level and builds it again from its markers, as a reset does, without the sky, "
           "the HUD and the hero. Each column is divided by the shipped level's value; linear growth keeps "
           "`time ratio / item ratio` at or below 1.\n\n"
        << "| Level | Items | Rebuild | Rebuild ratio to x1 | Frame logic, start | Ratio to x1 | "
           "Frame logic, busiest | Ratio to x1 | Worst time ratio / item ratio |\n"
        << "|---|---:|---:|---:|---:|---:|---:|---:|---:|\n";
    const double baseItems = figures.counter("Rebuild/x1", "items");
    for (int factor : kFactors) {
        const std::string x = "/x" + std::to_string(factor);
        const double items = figures.counter("Rebuild" + x, "items");
        const double itemRatio = items / baseItems;
        const double resetRatio = figures.time("Rebuild" + x) / figures.time("Rebuild/x1");
        const double startRatio = figures.time("FrameLogic/start" + x) / figures.time("FrameLogic/start/x1");
        const double busyRatio = figures.time("FrameLogic/busiest" + x) / figures.time("FrameLogic/busiest/x1");
        const double worst = std::max({resetRatio, startRatio, busyRatio}) / itemRatio;
        out << "| x" << factor << " | " << static_cast<long>(items) << " | "
            << fixed(figures.time("Rebuild" + x) / kNanosPerMilli, 2) << " ms | " << fixed(resetRatio, 2) << " | "
            << fixed(figures.time("FrameLogic/start" + x) / kNanosPerMicro, 2) << " µs | " << fixed(startRatio, 2)
            << " | " << fixed(figures.time("FrameLogic/busiest" + x) / kNanosPerMicro, 2) << " µs | "
            << fixed(busyRatio, 2) << " | " << fixed(worst, 2) << " |\n";
    }
}

// What each floor does.
void writeFloorContents(const Figures& figures, std::ostream& out) {
    out << "\n## What the floors contain\n\n"
        << "- Level reset floor: the shipped level's source text, already in memory, parsed into its markers (each "
           "marker's row of the game's colour table, no picture drawn or scanned) and every item and enemy start "
           "point constructed at them by the game's loader, every picture already decoded, every question for the "
           "working folder answered from memory; building them opened "
        << static_cast<long>(figures.counter("ResetParseBuildFloor/x1", "opens_building")) << " files.\n"
        << "- Going on to the next level: the same, on each level of the shipped world.\n"
        << "- The older level reset floor (shown): with the level image already decoded (outside the time) and every "
           "picture already decoded, scan its pixels and construct every item and enemy start point with the "
           "game's own scan and build; building them opened "
        << static_cast<long>(figures.counter("ResetFloor/x1", "opens_building")) << " files.\n"
        << "- First-reset floor (the level reset floor before the game kept its pictures and markers): decode each "
           "of the "
        << resetPictures.size()
        << " distinct picture files that a run's first reset reads (recorded from a real one), decode the level "
           "image once, then as the level reset floor; building the items opened "
        << static_cast<long>(figures.counter("ResetFloorDecoding/x1", "opens_building")) << " files.\n"
        << "- Start-up floor: open the same window (1024 x 768, 32 bits, close button only), decode each of the "
        << startUpSounds.size()
        << " distinct sound files that start-up reads once, the first-reset floor, and clear and show one frame.\n"
        << "- Memory floor: in a fresh process, open the same window, decode each of the "
        << static_cast<long>(memory.count("floor_pictures") != 0 ? memory.at("floor_pictures") : 0)
        << " distinct picture files that start-up and a reset read into a texture (the level picture left out: "
           "a level is its markers), load each of the "
        << static_cast<long>(memory.count("floor_fonts") != 0 ? memory.at("floor_fonts") : 0)
        << " fonts and decode each of the "
        << static_cast<long>(memory.count("floor_sounds") != 0 ? memory.at("floor_sounds") : 0)
        << " sound files once, hold them all, and clear and show one frame.\n"
        << "- Rendered frame floor: clear, set the camera, draw the sky and only the items, enemies and power-ups "
           "that touch the view, the HUD and the hero, in the game's order, show; "
        << static_cast<long>(figures.counter("RenderFloor/busiest", "sprites_drawn")) << " drawables of "
        << static_cast<long>(figures.counter("RenderFloor/busiest", "items")) << " level items.\n"
        << "- Both frame paths end with `glFinish`, so the software renderer's work is inside the time.\n\n";
}

// A game as a value: a snapshot of a whole game taken and restored in memory (at most 50 µs on the shipped level),
// and the search of the shipped world in one process against the search that forked at every branch, the tool of an
// earlier commit that bench.sh builds and runs on each level beside today's, in the same run (the six levels at
// least 10 times faster in sum); and a level three times as long, which no level file may be.
void writeGameAsValue(const Figures& figures, std::ostream& out, bool& allPass) {
    const double taking = figures.counter("SnapshotRestore", "snapshot_ns");
    const double restoring = figures.counter("SnapshotRestore", "restore_ns");
    const double both = taking + restoring;
    const bool snapshotPass =
        both / kNanosPerMicro <= kSnapshotMicrosTarget && figures.counter("SnapshotRestore", "moved") == 1.0;
    allPass = allPass && snapshotPass;
    const double bytes = figures.counter("SnapshotRestore", "bytes");
    out << "\n## A game as a value\n\n"
        << "| Cost | Measured | Snapshot | Restore | Bytes held | Target | Result "
           "|\n|---|---:|---:|---:|---:|---:|---|\n"
        << "| " << ReportRows::kSnapshot << " | " << fixed(both / kNanosPerMicro, 2) << " µs | "
        << fixed(taking / kNanosPerMicro, 2) << " µs | " << fixed(restoring / kNanosPerMicro, 2) << " µs | "
        << static_cast<long>(bytes) << " (" << fixed(bytes / 1024.0, 1) << " kB) | ≤ "
        << fixed(kSnapshotMicrosTarget, 0) << " µs | " << verdict(snapshotPass) << " |\n"
        << "\nA game without window or sound (`Session`, in a game memory of its own) plays `" << kTimeAttackRun
        << "` from start-up until it has been " << kSnapshotPlaySteps << " steps in the shipped level (step "
        << static_cast<long>(figures.counter("SnapshotRestore", "step")) << " of the game; the hero "
        << static_cast<long>(figures.counter("SnapshotRestore", "hero_walked")) << " pixels on from his start); then, "
        << kSnapshotRuns
        << " times, the whole game is copied into the same `GameSnapshot` (its buffers reused) and put back, each "
           "timed on its own in the main thread's CPU time. Between the two, outside the time, one step with the "
           "hero running right moves the game on, so that every restore puts back a game that has changed (it did "
           "in "
        << fixed(100.0 * figures.counter("SnapshotRestore", "moved"), 0)
        << " % of them); the game stood at the same step and place after the last.\n";

    // "continue" at the worst saved game of the shipped level.
    const double continueMillis = figures.time("Continue") / kNanosPerMilli;
    const bool continuePass = continueMillis <= kContinueMillisTarget && figures.counter("Continue", "back") == 1.0;
    allPass = allPass && continuePass;
    out << "\n| Cost | Measured | Steps played | File | Target | Result |\n|---|---:|---:|---:|---:|---|\n"
        << "| " << ReportRows::kContinue << " | " << fixed(continueMillis, 2) << " ms | "
        << static_cast<long>(figures.counter("Continue", "steps")) << " | "
        << fixed(figures.counter("Continue", "bytes") / 1024.0, 1) << " kB | ≤ " << fixed(kContinueMillisTarget, 0)
        << " ms | " << verdict(continuePass) << " |\n"
        << "\nThe saved game is the shipped level played from start-up, through the title and the lives screen, to "
           "its last clock second (the hero invincible and standing still), then paused and kept as \"save and "
           "quit\" keeps it. Timed, in the main thread's CPU time, "
        << kContinueRuns
        << " times: the frame whose step chooses \"continue\" on the title of a game in its window, in which the "
           "game reads the file, builds itself anew, plays the saved steps undrawn and unheard and draws the game "
           "back, paused at the saved step (it was, in "
        << fixed(100.0 * figures.counter("Continue", "back"), 0) << " % of them).\n";

    // The world's search, today's tool against the one that forked, level by level in the same run.
    const WorldSearchTable search(worldSolveReport);
    const bool againstGiven = !againstCommit.empty();
    const auto preciseSearch = [&figures](const std::string& name) {
        const auto& counters = figures.results.at("WorldSearch").counters;
        const auto at = counters.find("search:" + name);
        return at == counters.end() ? -1.0 : at->second;
    };
    out << "\n| " << ReportRows::kWorldSearch << " | Forking (" << (againstGiven ? againstCommit : "—")
        << "): search | In one process: search | In one process, in the bench | Ratio of the searches | Forking: "
           "whole run | In one process: whole run | Ratio of the runs | Target | Result |\n"
           "|---|---:|---:|---:|---:|---:|---:|---:|---|---|\n";
    const auto secondsCell = [](double value, int decimals) {
        return value < 0.0 ? std::string("—") : fixed(value, decimals) + " s";
    };
    double preciseSum = 0.0;
    bool everyPrecise = true;
    for (const WorldSearchTable::Level& level : search.levels()) {
        const double precise = preciseSearch(level.name);
        everyPrecise = everyPrecise && precise > 0.0;
        preciseSum += std::max(precise, 0.0);
        out << "| " << level.name << " | " << secondsCell(level.forking, 1) << " | " << secondsCell(level.today, 1)
            << " | " << secondsCell(precise, 3) << " | "
            << (precise > 0.0 && level.forking >= 0.0 ? fixed(level.forking / precise, 1) : std::string("—")) << " | "
            << secondsCell(level.forkingRun, 3) << " | " << secondsCell(level.todayRun, 3) << " | "
            << (level.measured() ? fixed(level.forkingRun / level.todayRun, 1) : std::string("—"))
            << " | — | shown |\n";
    }
    const bool everyOne = againstGiven && search.everyOneMeasured() && everyPrecise;
    const double searchRatio = everyOne ? search.forkingSum() / preciseSum : 0.0;
    const bool sumPass = everyOne && searchRatio >= kWorldSearchSpeedTarget;
    allPass = allPass && sumPass;
    const auto sumCell = [everyOne](double value, int decimals) {
        return everyOne ? fixed(value, decimals) + " s" : std::string("—");
    };
    out << "| The " << search.levels().size() << " levels in sum | " << sumCell(search.forkingSum(), 1) << " | "
        << sumCell(search.todaySum(), 1) << " | " << sumCell(preciseSum, 3) << " | "
        << (everyOne ? fixed(searchRatio, 1) : std::string("—")) << " | " << sumCell(search.forkingRunSum(), 3) << " | "
        << sumCell(search.todayRunSum(), 3) << " | " << (everyOne ? fixed(search.speedUp(), 1) : std::string("—"))
        << " | searches ≥ " << fixed(kWorldSearchSpeedTarget, 0) << " | " << verdict(sumPass) << " |\n";

    // A level three times as long: the search reads its level from a file, and no level file may be that large.
    std::uint64_t width = 0;
    std::uint64_t height = 0;
    const auto sizeAt = shippedSourceText.find("\nsize ");
    if (sizeAt != std::string::npos) {
        std::istringstream(shippedSourceText.substr(sizeAt + 6)) >> width >> height;
    }
    const std::uint64_t longerPixels = kLongerFactor * width * height;
    out << "| " << ReportRows::kLongerSearch
        << " | not measured | not measured | not measured | — | not measured | not measured | — | ≤ "
        << fixed(kLongerSearchTarget, 1) << " | not measured |\n"
        << "\nEach level of `Assets/Sprites/Tile Maps/world.pack` is searched by both tools in the same run, one "
           "after the other (the forking one first on odd levels, today's first on even ones), on the same level "
           "file. A search is the time the tool prints, by its own clock (wall time), in tenths of a second, which "
           "cannot tell today's searches apart (most print 0.1 s); so the search in one process is also timed by "
           "the same clock to the nanosecond in the benchmark program, after the tools' runs: `LevelSolver::solve` "
           "on each level as the tool calls it, on the "
        << static_cast<long>(figures.counter("WorldSearch", "workers")) << " workers this run's cores give, "
        << kWorldSearchRuns
        << " times a level, the median; the ratio judged is the forking searches' sum against the sum of those. A "
           "whole run, shown, is each tool's process from its start to its exit in wall time (reading the level, "
           "the search, and playing the way found through the game to confirm it), timed inside the virtual "
           "display, whose own start is left out. The forking tool is the level tool of commit "
        << (againstCommit.empty() ? std::string("(none given)") : againstCommit)
        << ", built in Release from a worktree of its own under `build-bench/` and run there, with its own copy of "
           "the assets. The level "
        << kLongerFactor << " times as long is not measured: the shipped level is " << width << " x " << height
        << " pixels, so it is " << kLongerFactor * width << " x " << height << " = " << longerPixels
        << " pixels, more than a level may be (" << LevelSource::kMaxPixels
        << " pixels in all), and the search takes its level only from a file (`LevelSolver::solve` reads a path), so "
           "it cannot be handed one built in memory without a change to the game's bounds or to the search.\n";
}

// Each figure the game's state in one place was to bring down, beside today's: the figures of the commit before it
// (kept under "Earlier figures", commit kTodayCommit, in the whole process's CPU time and against the older floors),
// or measured in this run where the bench has today's tool. Shown, each judged in its own section above.
constexpr const char* kTodayCommit = "48819bd";
constexpr double kTodayStartUpMillis = 123.69;
constexpr double kTodayResetMillis = 1.85;
constexpr double kTodayRenderedFrameMicros = 5534.67;
constexpr double kTodayNextLevelMillis = 50.90;
constexpr double kTodayPeakMegabytes = 150.7;
constexpr double kTodayGhostPathMillis = 88.40;
constexpr double kRenderedFrameAgainstTodayTarget = 0.8;

// Rewinding 30 s at full speed (rewindSteps): each step back at most a tenth of a 60 Hz frame.
void writeRewind(const Figures& figures, std::ostream& out, bool& allPass) {
    const double worst = figures.counter("RewindSteps", "worst_ns");
    const double mean = figures.counter("RewindSteps", "mean_ns");
    const double frame = figures.counter("RewindSteps", "worst_frame_ns");
    const double steps = figures.counter("RewindSteps", "steps_back");
    const bool pass = worst / kNanosPerMilli <= kRewindStepMillisTarget && steps >= RewindHistory::kKeptSteps;
    allPass = allPass && pass;
    const double bytes = figures.counter("RewindSteps", "history_bytes");
    out << "\n## Rewind\n\n"
        << "| Cost | Worst | Mean | Worst four (a 60 Hz frame) | Steps back | History held | Target | Result "
           "|\n|---|---:|---:|---:|---:|---:|---:|---|\n"
        << "| " << ReportRows::kRewindStep << " | " << fixed(worst / kNanosPerMilli, 3) << " ms | "
        << fixed(mean / kNanosPerMilli, 3) << " ms | " << fixed(frame / kNanosPerMilli, 3) << " ms | "
        << static_cast<long>(steps) << " | " << fixed(bytes / (1024.0 * 1024.0), 1) << " MB ("
        << static_cast<long>(figures.counter("RewindSteps", "keyframes")) << " copies) | ≤ "
        << fixed(kRewindStepMillisTarget, 2) << " ms each | " << verdict(pass) << " |\n"
        << "\nA game without window or sound plays `" << kSolvedRun << "` until it has been " << kRewindPlayedSteps
        << " steps in the shipped level, then holds the rewind action until it stands at the oldest step its "
           "history keeps (30 s back); each step back (the copy of the game before it put back and the steps "
           "from there played again) is timed on its own in the main thread's CPU time.\n";
}

void writeBesideToday(const Figures& figures, std::ostream& out, bool& allPass) {
    out << "\n## Beside today's figures\n\n"
        << "Today's are commit " << kTodayCommit
        << "'s, from \"Earlier figures\" below (the whole process's CPU time; the floors of then), except the "
           "world's search, whose today is the forking tool run in this run.\n\n"
        << "| Figure | Today (" << kTodayCommit << ") | Now | Target | Result |\n|---|---:|---:|---|---|\n";
    const auto ms = [](double nanos) { return fixed(nanos / kNanosPerMilli, 2) + " ms"; };
    const double snapshot =
        figures.counter("SnapshotRestore", "snapshot_ns") + figures.counter("SnapshotRestore", "restore_ns");
    out << "| " << ReportRows::kSnapshot << " | — (a game could not be copied) | "
        << fixed(snapshot / kNanosPerMicro, 2) << " µs | ≤ " << fixed(kSnapshotMicrosTarget, 0)
        << " µs | see \"A game as a value\" |\n";
    out << "| The world's search in sum | the forking tool, in this run | see \"A game as a value\" | ≥ "
        << fixed(kWorldSearchSpeedTarget, 0) << " times faster | see \"A game as a value\" |\n";
    const double nextLevel = figures.time("NextLevel");
    out << "| Going on to the next level | " << fixed(kTodayNextLevelMillis, 2) << " ms | " << ms(nextLevel) << " | ≤ "
        << fixed(kNextLevelMillisTarget, 0) << " ms | " << verdict(nextLevel / kNanosPerMilli <= kNextLevelMillisTarget)
        << " |\n";
    const double reset = figures.time("Reset/x1");
    const double parseBuild = figures.time("ResetParseBuildFloor/x1");
    out << "| Level reset after the first | " << fixed(kTodayResetMillis, 2) << " ms | " << ms(reset) << " ("
        << fixed(reset / parseBuild, 2) << " of parse and build) | ≤ " << fixed(kResetParseBuildTarget, 1)
        << " of parse and build | " << verdict(reset / parseBuild <= kResetParseBuildTarget) << " |\n";
    if (memory.count("game_last_reset_peak_kb") != 0 && memory.count("floor_held_peak_kb") != 0) {
        const double ratio = memory.at("game_last_reset_peak_kb") / memory.at("floor_held_peak_kb");
        out << "| Peak memory in a level | " << fixed(kTodayPeakMegabytes, 1) << " MB | "
            << fixed(memory.at("game_last_reset_peak_kb") / 1024.0, 1) << " MB (" << fixed(ratio, 2)
            << " of the window with the pictures and sounds) | ≤ " << fixed(kMemoryTarget, 1) << " of it | "
            << verdict(ratio <= kMemoryTarget) << " |\n";
    }
    for (const char* where : {"start", "busiest"}) {
        const std::string name = std::string("FrameLogic/") + where;
        const bool counted = instructions->available();
        const double ratio = counted ? figures.counter(name + "/x8", "instructions_per_frame") /
                                           figures.counter(name + "/x1", "instructions_per_frame")
                                     : figures.time(name + "/x8") / figures.time(name + "/x1");
        out << "| Step on the 8-times level against the shipped, " << where
            << " | not comparable (an empty level then) | " << fixed(ratio, 2)
            << (counted ? " (instructions)" : " (CPU time: no instruction counter)") << " | ≤ "
            << fixed(kLongLevelStepRatioTarget, 1) << " | " << verdict(ratio <= kLongLevelStepRatioTarget) << " |\n";
    }
    const double frame = figures.time("RenderFrame/busiest");
    const bool framePass = frame / kNanosPerMicro <= kRenderedFrameAgainstTodayTarget * kTodayRenderedFrameMicros;
    allPass = allPass && framePass;
    out << "| " << ReportRows::kFrameAgainstToday << " | " << fixed(kTodayRenderedFrameMicros, 2) << " µs | "
        << fixed(frame / kNanosPerMicro, 2) << " µs (" << fixed(frame / kNanosPerMicro / kTodayRenderedFrameMicros, 2)
        << " of today's) | ≤ " << fixed(kRenderedFrameAgainstTodayTarget, 1) << " of today's | " << verdict(framePass)
        << " |\n";
    const double ghost = figures.time("GhostPath");
    out << "| Checking the best run and building its ghost | " << fixed(kTodayGhostPathMillis, 2) << " ms | "
        << ms(ghost) << " (" << fixed(ghost / figures.time("GhostPathFloor"), 2) << " of its steps alone) | ≤ "
        << fixed(kGhostPathTarget, 1) << " of its steps | "
        << verdict(ghost / figures.time("GhostPathFloor") <= kGhostPathTarget) << " |\n";
    const double startUp = figures.time("StartUp");
    out << "| Start-up to the first displayed frame | " << fixed(kTodayStartUpMillis, 2) << " ms | " << ms(startUp)
        << " (" << fixed(startUp / figures.time("StartUpFloor"), 2) << " of its floor) | ≤ " << fixed(kRatioTarget, 1)
        << " of its floor | " << verdict(startUp / figures.time("StartUpFloor") <= kRatioTarget) << " |\n";
}

// A rendered frame drawn between steps against one drawn as the step ended.
void writeSmoothMotion(const Figures& figures, std::ostream& out, bool& allPass) {
    const double smooth = figures.counter("SmoothFrame", "smooth_ns");
    const double whole = figures.counter("SmoothFrame", "whole_step_ns");
    const bool pass = smooth / whole <= kSmoothFrameTarget;
    allPass = allPass && pass;
    out << "\n## Smooth motion\n\n"
        << "| Cost | Measured | Without | Ratio | Target | Result |\n|---|---:|---:|---:|---:|---|\n"
        << "| " << ReportRows::kSmoothFrame << " | " << fixed(smooth / kNanosPerMicro, 2) << " µs | "
        << fixed(whole / kNanosPerMicro, 2) << " µs | " << fixed(smooth / whole, 2) << " | ≤ "
        << fixed(kSmoothFrameTarget, 2) << " | " << verdict(pass) << " |\n"
        << "\n"
        << 2 * kSmoothFrames << " frames, every other one drawn halfway through the last step (the hero "
        << (figures.counter("SmoothFrame", "hero_moved") > 0.0 ? "walking, drawn between two places" : "standing")
        << "), the rest as the step ended; each timed on its own up to `glFinish`.\n";
}

// The level editor's frames against the game's rendered frame, and a placed block against a frame and a reset.
void writeEditor(const Figures& figures, std::ostream& out, bool& allPass) {
    out << "\n## Level editor\n\n"
        << "| Cost | Measured | Against | Ratio | Target | Result |\n|---|---:|---:|---:|---:|---|\n";
    auto frameRow = [&](const std::string& label, const std::string& name, double target) {
        const double editor = figures.counter(name, "editor_ns");
        const double gameFrame = figures.counter(name, "game_ns");
        const double ratio = editor / gameFrame;
        const bool pass = ratio <= target;
        allPass = allPass && pass;
        out << "| " << label << " | " << fixed(editor / kNanosPerMicro, 2) << " µs | "
            << fixed(gameFrame / kNanosPerMicro, 2) << " µs (rendered frame, busiest stretch) | " << fixed(ratio, 2)
            << " | ≤ " << fixed(target, 1) << " | " << verdict(pass) << " |\n";
    };
    frameRow(ReportRows::kEditorWhole, "EditorFrame/whole", kEditorWholeFrameTarget);
    frameRow(ReportRows::kEditorBusiest, "EditorFrame/busiest", kEditorFullFrameTarget);
    const double placed = figures.time("EditorPlace");
    const bool placePass = placed / kFrameNanos < kPlacedBlockFrameTarget;
    allPass = allPass && placePass;
    out << "| " << ReportRows::kPlacedBlock << " | " << fixed(placed / kNanosPerMilli, 3) << " ms | "
        << fixed(kFrameNanos / kNanosPerMilli, 1) << " ms (one 60 Hz frame) | " << fixed(placed / kFrameNanos, 3)
        << " | < " << fixed(kPlacedBlockFrameTarget, 0) << " | " << verdict(placePass) << " |\n"
        << "| " << ReportRows::kPlacedBlockAgainstReset << " | " << fixed(placed / kNanosPerMilli, 3) << " ms | "
        << fixed(figures.time("Reset/x1") / kNanosPerMilli, 2) << " ms | "
        << fixed(placed / figures.time("Reset/x1"), 3) << " | — | shown |\n"
        << "\nThe editor opens `" << kEditorLevel << "` ("
        << static_cast<long>(figures.counter("EditorPlace", "markers"))
        << " markers) in the game's window, as `pellimor --edit` does. A frame is what the game's editor frame "
           "draws: clear, the level's sprites, the grid, the marks, the palette and the status line, show, up to "
           "`glFinish`; "
        << kEditorFrames << " of them at the widest zoom (" << fixed(figures.counter("EditorFrame/whole", "scale"), 3)
        << " picture pixels per level pixel) and at 1:1 with the game's busiest stretch at the left edge (x "
        << static_cast<long>(figures.counter("EditorFrame/busiest", "left"))
        << "), each timed on its own in the main thread's CPU time, with the game's rendered frame at its busiest "
           "stretch (as in the first table) in every other frame, so both sides share the machine's load. A placed "
           "block is a left click on an empty cell with the brick chosen, then the frame's update, "
           "which checks the whole level after an edit; each is undone outside the time ("
        << kPlacements << " of them).\n";
}

std::string report(const std::map<std::string, Result>& results) {
    const Figures figures{results};
    std::ostringstream out;
    bool allPass = true;
    writeHeading(out);
    writeFloorCosts(figures, out, allPass);
    writeLevelReset(figures, out, allPass);
    writeWorld(figures, out, allPass);
    writeMemory(out, allPass);
    writeFrameLogic(figures, out, allPass);
    writeStepSpeed(figures, out, allPass);
    writeWorldSolves(out, allPass);
    writeTimeAttack(figures, out, allPass);
    writeSmoothMotion(figures, out, allPass);
    writeEditor(figures, out, allPass);
    writeGameAsValue(figures, out, allPass);
    writeRewind(figures, out, allPass);
    writeBesideToday(figures, out, allPass);
    writeScaling(figures, out);
    writeFloorContents(figures, out);
    out << "Overall: " << (allPass ? "every target met" : "**some target missed**") << ".\n";
    return out.str();
}

// The sections of a run that left some benchmarks out (--benchmark_filter) whose figures all ran; for reading only.
std::string partialReport(const std::map<std::string, Result>& results) {
    const Figures figures{results};
    using Section = void (*)(const Figures&, std::ostream&, bool&);
    std::ostringstream out;
    bool allPass = true;
    for (Section section : {writeFloorCosts, writeLevelReset, writeWorld, writeFrameLogic, writeStepSpeed,
                            writeTimeAttack, writeSmoothMotion, writeEditor, writeGameAsValue, writeRewind}) {
        std::ostringstream text;
        try {
            section(figures, text, allPass);
            out << text.str();
        } catch (const std::out_of_range&) {
            // Some figure of this section did not run.
        }
    }
    return out.str();
}

// The section of figures from before, which every report carries over unchanged from the one it replaces.
std::string earlierFigures(const std::string& resultsFile) {
    static const std::string kHeading = "## Earlier figures";
    std::ifstream in(resultsFile);
    const std::string old((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // bench.sh adds the real game at rest after the whole report, each run anew: that section of the old report is
    // its run's, not an earlier figure, and carried over it would pile up one copy a run.
    static const std::string kAtRest = "\n## The real game at rest";
    const auto at = old.find(kHeading);
    if (at == std::string::npos) {
        return std::string();
    }
    const auto rest = old.find(kAtRest, at);
    return "\n" + old.substr(at, rest == std::string::npos ? std::string::npos : rest - at + 1);
}

// Every benchmark runs a fixed count of iterations, measured in the CPU time of the thread that runs it (the
// library's own measure, the main thread's), so a figure and its floor count the same work however busy the machine
// is, and none of the game's other threads' work.
benchmark::internal::Benchmark* registerRuns(const std::string& name, void (*run)(benchmark::State&), int iterations,
                                             benchmark::TimeUnit unit) {
    return benchmark::RegisterBenchmark(name.c_str(), run)->Iterations(iterations)->Unit(unit);
}

void registerStartUp() {
    registerRuns("StartUpFloor", startUpFloor, kStartUpRuns, benchmark::kMillisecond);
    registerRuns("StartUp", startUp, kStartUpRuns, benchmark::kMillisecond);
}

// A reset of the shipped level against its floors, then a rebuild of the level at each length.
void registerResets() {
    registerRuns("ResetFloorDecoding/x1", resetFloorDecoding, kDecodingRunsAtOneTimes, benchmark::kMillisecond);
    registerRuns("ResetFloorBuildOnly/x1", resetFloorBuildOnly, kResetRunsAtOneTimes, benchmark::kMillisecond);
    registerRuns("ResetFloor/x1", resetFloor, kResetRunsAtOneTimes, benchmark::kMillisecond);
    registerRuns("ResetParseBuildFloor/x1", resetParseBuildFloor, kResetRunsAtOneTimes, benchmark::kMillisecond);
    registerRuns("Reset/x1", reset, kResetRunsAtOneTimes, benchmark::kMillisecond);
    for (int factor : kFactors) {
        const int rebuilds = std::max(kResetRunsAtLeast, kResetRunsAtOneTimes / factor);
        registerRuns("Rebuild/x" + std::to_string(factor), rebuild, rebuilds, benchmark::kMillisecond)->Arg(factor);
    }
}

// The frame's logic at each length, with the hero at the start and where the level is busiest.
void registerFrameLogic() {
    for (int factor : kFactors) {
        const std::string x = "/x" + std::to_string(factor);
        registerRuns("FrameLogic/start" + x, frameLogic, kFrameLogicFrames, benchmark::kMicrosecond)->Args({factor, 0});
        registerRuns("FrameLogic/busiest" + x, frameLogic, kFrameLogicFrames, benchmark::kMicrosecond)
            ->Args({factor, 1});
    }
}

// Start-up with and without a world installed, then going on to the next level against its floors.
void registerWorld() {
    registerRuns("WorldStartUp", worldStartUp, 2 * kWorldStartUpRuns, benchmark::kMillisecond);
    const int transitions = static_cast<int>(worldLevels.size()) * kNextLevelRounds;
    registerRuns("NextLevelFloor", nextLevelFloor, transitions, benchmark::kMillisecond);
    registerRuns("NextLevelReadingFloor", nextLevelReadingFloor, transitions, benchmark::kMillisecond);
    registerRuns("NextLevel", nextLevel, transitions, benchmark::kMillisecond);
}

void registerGhost() {
    // The check plays its game on a thread of its own: both rows count the CPU of every thread of the process, which
    // holds no other (no window, no sound).
    registerRuns("GhostPathFloor", ghostPathFloor, kGhostPathRuns, benchmark::kMillisecond)->MeasureProcessCPUTime();
    registerRuns("GhostPath", ghostPath, kGhostPathRuns, benchmark::kMillisecond)->MeasureProcessCPUTime();
    registerRuns("GhostFrame", ghostFrame, 2 * kGhostFrames, benchmark::kMicrosecond);
}

void registerRendering() {
    registerRuns("RenderFloor/busiest", renderFloor, kRenderFrames, benchmark::kMicrosecond);
    registerRuns("RenderFrame/busiest", renderFrame, kRenderFrames, benchmark::kMicrosecond);
}

// A game as a value (writeGameAsValue): the snapshot and its restore are registered here once the game can take one.
void registerGameAsValue() {
    registerRuns("SnapshotRestore", snapshotRestore, kSnapshotRuns, benchmark::kMicrosecond);
    registerRuns("Continue", continueSaved, kContinueRuns, benchmark::kMillisecond);
    registerRuns("WorldSearch", worldSearch, 1, benchmark::kMillisecond);
    registerRuns("RewindSteps", rewindSteps, 1, benchmark::kMicrosecond);
}

void registerEditor() {
    registerRuns("EditorFrame/whole", editorFrame, 2 * kEditorFrames, benchmark::kMicrosecond)->Arg(1);
    registerRuns("EditorFrame/busiest", editorFrame, 2 * kEditorFrames, benchmark::kMicrosecond)->Arg(0);
    registerRuns("EditorPlace", editorPlace, kPlacements, benchmark::kMicrosecond);
}

// In the order of the report: start-up, resets, the world, frame logic, the ghost, rendering, the editor.
void registerAll() {
    registerStartUp();
    registerResets();
    registerWorld();
    registerFrameLogic();
    registerGhost();
    registerRendering();
    registerEditor();
    registerGameAsValue();
}

void registerSmoothMotion() {
    benchmark::RegisterBenchmark("SmoothFrame", smoothFrame)
        ->Iterations(2 * kSmoothFrames)
        ->Unit(benchmark::kMicrosecond);
}

}  // namespace

int main(int argc, char** argv) {
    // The software renderer draws on the thread that asks it to, not on helpers of its own, so that a frame's
    // drawing is in the main thread's time; set before any window, and handed on to the memory probes.
    setenv("LP_NUM_THREADS", "0", 1);
    if (argc == 2 && std::string(argv[1]).rfind(MemoryProbe::kArgument, 0) == 0) {
        return MemoryProbe::runChild(std::string(argv[1]).substr(std::string(MemoryProbe::kArgument).size()));
    }
    std::string resultsFile;
    std::vector<char*> passOn{argv[0]};
    for (int i = 1; i < argc; ++i) {
        const std::string argument = argv[i];
        if (argument.rfind("--results=", 0) == 0) {
            resultsFile = argument.substr(std::string("--results=").size());
        } else if (argument.rfind("--solve-report=", 0) == 0) {
            std::ifstream in(argument.substr(std::string("--solve-report=").size()));
            solveReport.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        } else if (argument.rfind("--against=", 0) == 0) {
            againstCommit = argument.substr(std::string("--against=").size());
        } else if (argument.rfind("--world-solve-report=", 0) == 0) {
            std::ifstream in(argument.substr(std::string("--world-solve-report=").size()));
            worldSolveReport.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        } else {
            passOn.push_back(argv[i]);
        }
    }
    int count = static_cast<int>(passOn.size());
    benchmark::Initialize(&count, passOn.data());

    repository = fs::current_path();
    scratch = fs::temp_directory_path() / ("pellimor-bench-" + std::to_string(getpid()));
    fs::create_directories(scratch);
    instructions = std::make_unique<InstructionCounter>();
    prepareWorlds();
    survey();
    std::cerr << "Measuring memory in fresh processes...\n";
    fs::current_path(repository);
    std::set<std::string> shownPictures = startUpPictures;
    shownPictures.insert(resetPictures.begin(), resetPictures.end());
    memory = MemoryProbe::measure(shownPictures, startUpFonts, startUpSounds, (scratch / "memory-floor.list").string());

    registerAll();
    registerSmoothMotion();
    Collector collector;
    benchmark::RunSpecifiedBenchmarks(&collector);
    dropGame();
    fs::current_path(repository);
    fs::remove_all(scratch);

    std::string text;
    try {
        text = report(collector.results);
    } catch (const std::out_of_range&) {
        std::cerr << "Not every benchmark ran (filtered?); no report written. The sections whose figures all ran:\n";
        std::cout << partialReport(collector.results);
        return 0;
    }
    if (!resultsFile.empty()) {
        text += earlierFigures(resultsFile);
        std::ofstream(resultsFile) << text;
    }
    std::cout << "\n" << text;
    benchmark::Shutdown();
    return 0;
}
