#include "solver/LevelSolver.h"

#include "core/Globals.h"
#include "core/Input.h"
#include "core/ProcessMemory.h"
#include "enemies/EnemyManager.h"
#include "replay/ReplayPlayer.h"
#include "replay/ReplayRecorder.h"
#include "screens/MainGame.h"
#include "screens/YouWin.h"
#include "session/GameSnapshot.h"
#include "session/Session.h"

#include <sched.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <cstdlib>
#include <memory>
#include <mutex>
#include <thread>
#include <unordered_set>
#include <utility>
#include <vector>

namespace {

// The keys a move holds; Up only for its first kJumpKeySteps steps.
struct MoveKeys {
    bool left;
    bool right;
    bool jump;
};
// In the order they are tried: forwards first, then waiting, then back.
constexpr MoveKeys kMoves[] = {
    {false, true, false}, {false, true, true},  {false, false, false},
    {false, false, true}, {true, false, false}, {true, false, true},
};
constexpr int kMoveCount = static_cast<int>(std::size(kMoves));

// A way that goes back further than this behind the furthest point it reached is not followed.
constexpr float kMaxWayBack = 220.f;  // pixels, a few moves' walk
// A search deeper than this many moves (the level clock runs out well before) is not followed further.
constexpr std::size_t kMaxMoves = 2048;
// Places one search of the tree's top keeps; past this every place counts as reached, so the table bounds the
// search and its memory (a few tens of MB).
constexpr std::size_t kMaxPlaces = std::size_t{1} << 20;

// The coarse cells a place is told apart by.
constexpr float kHeroCell = 32.f;        // pixels
constexpr float kFallSpeedCell = 400.f;  // pixels per second
constexpr float kEnemyCell = 32.f;       // pixels
constexpr float kEnemyNear = 600.f;      // enemies further from the hero than this do not tell places apart

// After the pole, the recording goes on until the end screen, at most this long.
constexpr std::uint64_t kMaxStepsToEndScreen = std::uint64_t{SimulationStep::kStepsPerSecond} * 400;
// From start-up to the level: the menu's start and the lives screen's wait, at most this long.
constexpr std::uint64_t kMaxStepsToLevel = std::uint64_t{SimulationStep::kStepsPerSecond} * 30;

using Clock = std::chrono::steady_clock;

// The game of `levelPath`, with no window and no sound: neither changes a rule.
std::unique_ptr<Session> quietGame(const std::string& levelPath) {
    auto game = std::make_unique<Session>(nullptr, levelPath);
    game->keepsHistory = false;  // the search copies the game itself: a history of its tries would only cost
    return game;
}

bool inLevel() {
    return currentLevel == mainGame && mainGame != nullptr;
}

// Nothing stands below the screen, so a hero wholly below it only falls on to his end.
bool fallenBelowTheScreen() {
    const Pemble& hero = mainGame->player;
    return hero.getPosition().y > MainGame::kViewHeight && hero.velocity.y > 0.f;
}

void holdKeys(Input& input, const MoveKeys& keys, int stepInMove) {
    input.keys[KeyCode::Left] = keys.left;
    input.keys[KeyCode::Right] = keys.right;
    input.keys[KeyCode::Up] = keys.jump && stepInMove < LevelSolver::kJumpKeySteps;
}

std::uint64_t mix(std::uint64_t hash, std::int64_t value) {
    hash ^= static_cast<std::uint64_t>(value) + 0x9e3779b97f4a7c15ull + (hash << 6) + (hash >> 2);
    return hash;
}

std::int64_t cell(float value, float size) {
    return static_cast<std::int64_t>(std::floor(value / size));
}

// The place the search stands at, coarsely: the hero's cell, fall speed and state, and the enemies near him.
std::uint64_t placeKey() {
    const Pemble& hero = mainGame->player;
    const sf::Vector2f at = hero.getPosition();
    std::uint64_t key = 0;
    key = mix(key, cell(at.x, kHeroCell));
    key = mix(key, cell(at.y, kHeroCell));
    key = mix(key, cell(hero.velocity.y, kFallSpeedCell));
    key = mix(key, (hero.airborne ? 1 : 0) | (hero.canJump ? 2 : 0) | (hero.invincible ? 4 : 0));
    key = mix(key, hero.powerState);
    if (enemyManager != nullptr) {
        for (const auto& enemy : enemyManager->enemies) {
            if (enemy == nullptr || !enemy->alive || enemy->dying ||
                std::abs(enemy->getPosition().x - at.x) > kEnemyNear) {
                continue;
            }
            key = mix(key, enemy->typeCode);
            key = mix(key, cell(enemy->getPosition().x, kEnemyCell));
            key = mix(key, cell(enemy->getPosition().y, kEnemyCell));
            key = mix(key, enemy->velocity.x > 0.f ? 1 : 0);
        }
    }
    return key;
}

// The places one search has reached. True when `key` was not reached before (and is now).
bool firstVisit(std::unordered_set<std::uint64_t>& places, std::uint64_t key) {
    return places.size() < kMaxPlaces && places.insert(key).second;
}

// The furthest point reached: the first attempt to reach the greatest x keeps it.
struct Furthest {
    float x;
    float y;
    void note() {
        const Pemble& hero = mainGame->player;
        if (hero.getPosition().x > x) {
            x = hero.getPosition().x;
            y = hero.getPosition().y + hero.getSize().y;
        }
    }
};

enum class MoveEnd { Going, Pole, Lost };

// Plays one move through the game's frame; `levelSteps` counts the level's steps.
MoveEnd playMove(Session& game, const MoveKeys& keys, std::uint64_t& levelSteps, Furthest* furthest) {
    for (int s = 0; s < LevelSolver::kStepsPerMove; ++s) {
        holdKeys(game.input, keys, s);
        game.step();
        ++levelSteps;
        if (furthest != nullptr && inLevel()) {
            furthest->note();
        }
        if (Session::heroTouchedPole()) {
            return MoveEnd::Pole;
        }
        if (!inLevel() || !mainGame->player.alive || fallenBelowTheScreen()) {
            return MoveEnd::Lost;
        }
    }
    return MoveEnd::Going;
}

// The first move at or after `move` worth trying where the hero stands: in the air Up starts nothing (short of
// a landing within the move), so a jumping move is tried only from the ground. kMoveCount when none is left.
int nextMove(int move) {
    const bool grounded = !mainGame->player.airborne;
    while (move < kMoveCount && kMoves[move].jump && !grounded) {
        ++move;
    }
    return move;
}

// How many moves nextMove() would try where the hero stands.
int firstMovesWorthTrying() {
    int count = 0;
    for (int move = nextMove(0); move < kMoveCount; move = nextMove(move + 1)) {
        ++count;
    }
    return count;
}

// From start-up to the level's first step: the gamepad's start button on the menu, then the lives screen's wait.
bool enterLevel(Session& game) {
    game.input.padChoose = true;
    game.step();
    game.input.padChoose = false;
    for (std::uint64_t i = 0; i < kMaxStepsToLevel && !inLevel(); ++i) {
        game.step();
    }
    return inLevel();
}

// A copy of the game kept at a depth of the way.
struct KeptCopy {
    std::size_t depth = 0;
    GameSnapshot copy;
};

// How far apart the copies of the way stand: every kMovesPerCopy moves over the last kDenseMoves of the way, and
// further up twice as far apart for each doubling of the distance. A long way keeps a few dozen copies, not one per
// kMovesPerCopy moves (a copy grows with the level, so that would grow with the square of its length); a way back
// far up, rare in a search that goes forwards first, plays more moves again.
constexpr std::size_t kDenseMoves = 8 * LevelSolver::kMovesPerCopy;

// Whether the copy at depth `copy` is kept while the way stands at depth `depth`.
bool keptAt(std::size_t copy, std::size_t depth) {
    std::size_t spacing = LevelSolver::kMovesPerCopy;
    for (std::size_t reach = kDenseMoves; depth - copy > reach; reach *= 2) {
        spacing *= 2;
    }
    return copy % spacing == 0;
}

// One worker's game, on its own thread, standing at the level's first step when made, and the copies it keeps:
// the level's start first, then those along the way being searched. The buffers of copies let go are used again
// (a copy made into fresh memory costs ten times one made again).
class WorkerGame {
public:
    // `recorder`, when given, hears the steps from start-up to the level: the way found is recorded after them.
    WorkerGame(const std::string& levelPath, ReplayRecorder* recorder) : copies(1) {
        game = quietGame(levelPath);
        game->stepHook = recorder;
        reached = enterLevel(*game);
        game->stepHook = nullptr;
        if (reached) {
            game->snapshot(copies.front().copy);
        }
    }

    bool reachedLevel() const { return reached; }
    Session& session() { return *game; }

    // Back at the level's first step, with no copy kept along the way.
    void backToStart() {
        game->restore(copies.front().copy);
        dropBelow(0);
    }
    // Keeps a copy of the game at `depth` of the way, below every copy kept before, and lets go of those above
    // that now stand too close together.
    void keep(std::size_t depth) {
        copies.emplace_back();
        copies.back().depth = depth;
        if (!spare.empty()) {
            copies.back().copy = std::move(spare.back());
            spare.pop_back();
        }
        game->snapshot(copies.back().copy);
        for (std::size_t i = copies.size() - 1; i-- > 1;) {
            if (!keptAt(copies[i].depth, depth)) {
                spare.push_back(std::move(copies[i].copy));
                copies.erase(copies.begin() + static_cast<std::ptrdiff_t>(i));
            }
        }
    }
    // Lets go of the copies kept below `depth`; the one at `depth` stays.
    void dropBelow(std::size_t depth) {
        while (copies.back().depth > depth) {
            spare.push_back(std::move(copies.back().copy));
            copies.pop_back();
        }
    }
    // Puts the game back as it stood at the last copy kept, and gives that copy's depth.
    std::size_t backToLastCopy() {
        game->restore(copies.back().copy);
        return copies.back().depth;
    }
    std::size_t lastCopyDepth() const { return copies.back().depth; }

private:
    std::unique_ptr<Session> game;
    std::vector<KeptCopy> copies;
    std::vector<GameSnapshot> spare;
    bool reached = false;
};

// What the search of one first move found.
struct TopSearch {
    bool found = false;
    bool cutOff = false;  // ended before it had searched all it could reach
    std::vector<std::uint8_t> way;
    std::uint64_t poleSteps = 0;
    Furthest furthest{0.f, 0.f};
    std::uint64_t moves = 0;
};

// What the workers share: which first move is searched next, the first in order found so far, and the clock.
struct Shared {
    Clock::time_point deadline;
    std::atomic<int> next{0};
    std::atomic<int> firstFound{kMoveCount};
    std::atomic<bool> outOfTime{false};
    std::atomic<bool> failed{false};
    const LevelSolver::Watch* watch = nullptr;
    std::vector<TopSearch> tops = std::vector<TopSearch>(kMoveCount);
    // The workers on threads of their own still searching: the way found is known once none is, while their games
    // are still being taken down.
    std::mutex searchingMutex;
    std::condition_variable searchEnded;
    std::size_t searching = 0;
};

// Whether the search of first move `top` is to stop: its answer can no longer matter, or the time is up.
bool stopped(Shared& shared, int top) {
    if (shared.firstFound.load() < top || shared.failed.load()) {
        return true;
    }
    if (Clock::now() >= shared.deadline) {
        shared.outOfTime = true;
    }
    return shared.outOfTime.load();
}

// Depth first from the level's start through first move `top`, with places of its own.
void searchTop(WorkerGame& worker, Shared& shared, int top) {
    TopSearch& found = shared.tops[static_cast<std::size_t>(top)];
    worker.backToStart();
    found.furthest.note();
    if (nextMove(top) != top) {
        return;  // a jump, and the hero starts in the air
    }
    std::unordered_set<std::uint64_t> places;
    firstVisit(places, placeKey());
    std::vector<std::uint8_t> way(kMaxMoves);
    std::vector<float> wayFurthest(kMaxMoves + 1);
    wayFurthest[0] = mainGame->player.getPosition().x;
    std::size_t depth = 0;
    int move = top;
    bool standsAtDepth = true;
    while (true) {
        if (stopped(shared, top)) {
            found.cutOff = true;
            return;
        }
        if (!standsAtDepth) {
            // Back to the way's place at `depth`: the last copy above it, then the moves from there.
            std::uint64_t levelSteps = 0;
            for (std::size_t d = worker.backToLastCopy(); d < depth; ++d) {
                playMove(worker.session(), kMoves[way[d]], levelSteps, nullptr);
            }
            standsAtDepth = true;
        }
        move = depth == 0 ? (move == top ? top : kMoveCount) : nextMove(move);
        if (move >= kMoveCount) {
            if (depth == 0) {
                return;  // all that this first move leads to has been searched
            }
            --depth;
            move = way[depth] + 1;
            standsAtDepth = false;
            worker.dropBelow(depth);
            continue;
        }
        if (depth % LevelSolver::kMovesPerCopy == 0 && worker.lastCopyDepth() != depth) {
            worker.keep(depth);
        }
        ++found.moves;
        way[depth] = static_cast<std::uint8_t>(move);
        std::uint64_t levelSteps = depth * LevelSolver::kStepsPerMove;
        const MoveEnd end = playMove(worker.session(), kMoves[move], levelSteps, &found.furthest);
        if (end == MoveEnd::Pole) {
            found.found = true;
            found.way.assign(way.begin(), way.begin() + static_cast<std::ptrdiff_t>(depth + 1));
            found.poleSteps = levelSteps;
            int first = shared.firstFound.load();
            while (top < first && !shared.firstFound.compare_exchange_weak(first, top)) {
            }
            return;
        }
        const float x = mainGame->player.getPosition().x;
        const float furthestOnWay = std::max(wayFurthest[depth], x);
        const bool goOn = end == MoveEnd::Going && x >= furthestOnWay - kMaxWayBack && depth + 1 < kMaxMoves &&
                          firstVisit(places, placeKey());
        if (!goOn) {
            ++move;
            standsAtDepth = false;
            continue;
        }
        ++depth;
        wayFurthest[depth] = furthestOnWay;
        move = 0;
    }
}

// Searches first moves in order until none is left or none can matter.
void work(WorkerGame& worker, Shared& shared, std::string& error) {
    if (!worker.reachedLevel()) {
        error = "the game did not reach the level from its menu";
        shared.failed = true;
        return;
    }
    for (int top = shared.next++; top < kMoveCount && !stopped(shared, top); top = shared.next++) {
        if (shared.watch->starting) {
            shared.watch->starting(top);
        }
        searchTop(worker, shared, top);
        if (shared.watch->ended) {
            shared.watch->ended(top, shared.tops[static_cast<std::size_t>(top)].found);
        }
    }
}

// A worker on a thread of its own, with a game of its own.
void workOnThread(const std::string& levelPath, Shared& shared, std::string& error) {
    WorkerGame worker(levelPath, nullptr);
    work(worker, shared, error);
    std::lock_guard<std::mutex> lock(shared.searchingMutex);
    --shared.searching;
    shared.searchEnded.notify_one();
}

// Plays the way found from the level's start with the recorder on, then lets the game run on to its end screen.
// The recording, from start-up: the recorder heard the steps that led to the level.
Replay recordWayFound(WorkerGame& worker, ReplayRecorder& recorder, const std::vector<std::uint8_t>& way) {
    worker.backToStart();
    Session& game = worker.session();
    game.stepHook = &recorder;
    std::uint64_t levelSteps = 0;
    for (std::uint8_t move : way) {
        playMove(game, kMoves[move], levelSteps, nullptr);
    }
    holdKeys(game.input, {false, false, false}, 0);
    for (std::uint64_t i = 0; i < kMaxStepsToEndScreen && currentLevel != youWin; ++i) {
        game.step();
    }
    game.stepHook = nullptr;
    return recorder.finish(Session::outcome());
}

}  // namespace

int LevelSolver::coresAvailable() {
    cpu_set_t cores;
    CPU_ZERO(&cores);
    if (sched_getaffinity(0, sizeof(cores), &cores) != 0) {
        return 1;
    }
    return std::max(1, CPU_COUNT(&cores));
}

LevelSolver::Result LevelSolver::solve(const std::string& levelPath, double budgetSeconds, int workers,
                                       const Watch& watch) {
    Result result;
    const auto started = Clock::now();
    Shared shared;
    shared.watch = &watch;
    shared.deadline =
        started + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(budgetSeconds));
    // This thread's worker is the one that records: its game heard the way to the level. Its game is built first,
    // alone: the others' then find the pictures it loaded, and take a few milliseconds.
    ReplayRecorder recorder(Replay::hashFile(levelPath));
    WorkerGame worker(levelPath, &recorder);
    // More workers than first moves worth trying would have nothing to search: a hero who starts in the air, as on
    // every shipped level, has three.
    result.workers =
        std::clamp(workers > 0 ? workers : coresAvailable(), 1, worker.reachedLevel() ? firstMovesWorthTrying() : 1);
    std::vector<std::string> errors(static_cast<std::size_t>(result.workers));
    std::vector<std::thread> threads;
    shared.searching = errors.size() - 1;
    for (std::size_t w = 1; w < errors.size(); ++w) {
        threads.emplace_back(workOnThread, std::cref(levelPath), std::ref(shared), std::ref(errors[w]));
    }
    work(worker, shared, errors[0]);
    {
        std::unique_lock<std::mutex> lock(shared.searchingMutex);
        shared.searchEnded.wait(lock, [&] { return shared.searching == 0; });
    }
    const int found = shared.firstFound.load();
    const auto failed = std::find_if(errors.begin(), errors.end(), [](const std::string& e) { return !e.empty(); });
    if (failed != errors.end()) {
        result.error = *failed;
    } else if (found < kMoveCount) {
        // Recorded while the other workers' games are taken down.
        const TopSearch& top = shared.tops[static_cast<std::size_t>(found)];
        result.found = true;
        result.poleSteps = top.poleSteps;
        result.replay = recordWayFound(worker, recorder, top.way);
    }
    for (std::thread& thread : threads) {
        thread.join();
    }
    Furthest furthest{0.f, 0.f};
    bool first = true;
    for (const TopSearch& top : shared.tops) {
        result.movesTried += top.moves;
        if (first || top.furthest.x > furthest.x) {
            furthest = top.furthest;
            first = false;
        }
    }
    result.furthest = {furthest.x, furthest.y};
    result.outOfTime = shared.outOfTime.load() && !result.found && result.error.empty();
    result.peakKilobytes = ProcessMemory::peakResidentKilobytes();
    result.seconds = std::chrono::duration<double>(Clock::now() - started).count();
    return result;
}

std::vector<sf::Vector2f> LevelSolver::play(const std::string& levelPath, const Replay& replay,
                                            Replay::Outcome& outcome, bool& reachedPole) {
    std::vector<sf::Vector2f> path;
    reachedPole = false;
    std::unique_ptr<Session> game = quietGame(levelPath);
    ReplayPlayer player(replay);
    game->playBack(player, [&] {
        if (inLevel()) {
            const Pemble& hero = mainGame->player;
            path.push_back(hero.getPosition() + hero.getSize() / 2.f);
        }
        reachedPole = reachedPole || Session::heroTouchedPole();
        return false;
    });
    outcome = Session::outcome();
    game.reset();
    return path;
}
