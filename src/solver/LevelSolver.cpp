#include "solver/LevelSolver.h"

#include "core/Globals.h"
#include "core/Input.h"
#include "core/ProcessMemory.h"
#include "enemies/EnemyManager.h"
#include "replay/ReplayPlayer.h"
#include "replay/ReplayRecorder.h"
#include "screens/MainGame.h"
#include "screens/YouWin.h"
#include "session/Session.h"
#include "solver/ParentDeath.h"

#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <memory>
#include <new>
#include <sstream>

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
// Copying the memory figures of a process costs more than a move; every so many moves is enough.
constexpr std::uint64_t kMovesPerMemoryNote = 16;
// A search deeper than this many moves (the level clock runs out well before) is not followed further.
constexpr std::size_t kMaxMoves = 2048;
// Places reached, as their hashes; a full neighbourhood counts as reached, so the table bounds the search.
constexpr std::size_t kPlaceSlots = std::size_t{1} << 21;
constexpr std::size_t kProbes = 64;

// The coarse cells a place is told apart by.
constexpr float kHeroCell = 32.f;        // pixels
constexpr float kFallSpeedCell = 400.f;  // pixels per second
constexpr float kEnemyCell = 32.f;       // pixels
constexpr float kEnemyNear = 600.f;      // enemies further from the hero than this do not tell places apart

// After the pole, the recording goes on until the end screen, at most this long.
constexpr std::uint64_t kMaxStepsToEndScreen = std::uint64_t{SimulationStep::kStepsPerSecond} * 400;
// From start-up to the level: the menu's start and the lives screen's wait, at most this long.
constexpr std::uint64_t kMaxStepsToLevel = std::uint64_t{SimulationStep::kStepsPerSecond} * 30;

// What every process of one search shares: a mapping made before the first fork. Only one process runs at a time
// (each waits for the process it forked), so no locking is needed. `path` is the way being searched: the move
// tried at each depth.
struct Shared {
    bool found;
    bool outOfTime;
    // A copy that could not be started or waited for ends the search; the call that failed and its errno.
    const char* failedCall;  // a string literal: the same in every process forked from the first
    int failedErrno;
    std::uint32_t pathLength;
    std::uint8_t path[kMaxMoves];
    float wayFurthest[kMaxMoves + 1];  // by depth: the furthest x the way reached up to there
    // Where the search goes on when a process ends: the depth and the first move still to try there; a depth
    // below 0 when every way has been tried.
    std::int64_t resumeDepth;
    int resumeMove;
    std::uint64_t poleSteps;
    float furthestX;
    float furthestY;
    std::uint64_t moves;
    std::chrono::steady_clock::rep deadline;
    std::uint64_t rootKilobytes;
    std::uint64_t privateKilobytes[kMaxMoves / LevelSolver::kMovesPerCopy + 2];  // by copy, the first process 0
    std::uint64_t peakKilobytes;
    std::uint64_t places[kPlaceSlots];
};

std::chrono::steady_clock::rep now() {
    return std::chrono::steady_clock::now().time_since_epoch().count();
}

// The game of `levelPath`, with no window and no sound: neither changes a rule.
std::unique_ptr<Session> quietGame(const std::string& levelPath) {
    return std::make_unique<Session>(nullptr, levelPath);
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
    return key == 0 ? 1 : key;
}

// True when the place was not reached before (and is now recorded).
bool firstVisit(Shared& shared, std::uint64_t key) {
    for (std::size_t probe = 0; probe < kProbes; ++probe) {
        std::uint64_t& slot = shared.places[(key + probe) % kPlaceSlots];
        if (slot == key) {
            return false;
        }
        if (slot == 0) {
            slot = key;
            return true;
        }
    }
    return false;
}

void noteFurthest(Shared& shared) {
    const Pemble& hero = mainGame->player;
    if (hero.getPosition().x > shared.furthestX) {
        shared.furthestX = hero.getPosition().x;
        shared.furthestY = hero.getPosition().y + hero.getSize().y;
    }
}

// Notes what the copy number `copy` holds, now and then, and the peak of all copies alive with it.
void noteMemory(Shared& shared, std::size_t copy) {
    if (shared.moves % kMovesPerMemoryNote == 0 || shared.privateKilobytes[copy] == 0) {
        shared.privateKilobytes[copy] = ProcessMemory::privateKilobytes();
    }
    std::uint64_t total = shared.rootKilobytes;
    for (std::size_t c = 1; c <= copy; ++c) {
        total += shared.privateKilobytes[c];
    }
    shared.peakKilobytes = std::max(shared.peakKilobytes, total);
}

enum class MoveEnd { Going, Pole, Lost };

// Plays one move through the game's frame; `levelSteps` counts the level's steps.
MoveEnd playMove(Session& game, const MoveKeys& keys, std::uint64_t& levelSteps, Shared* shared) {
    for (int s = 0; s < LevelSolver::kStepsPerMove; ++s) {
        holdKeys(game.input, keys, s);
        game.step();
        ++levelSteps;
        if (shared != nullptr && inLevel()) {
            noteFurthest(*shared);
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

void stopSearch(Shared& shared) {
    shared.resumeDepth = -1;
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

// Asks for the search to go on with the next move after the one tried at `depth`.
void resumeAfter(Shared& shared, std::int64_t depth) {
    shared.resumeDepth = depth;
    shared.resumeMove = depth >= 0 ? shared.path[depth] + 1 : 0;
}

bool timeIsUp(Shared& shared) {
    if (now() >= shared.deadline) {
        shared.outOfTime = true;
    }
    return shared.found || shared.outOfTime || shared.failedCall != nullptr;
}

// Ends the search with the error of `call`, which failed with errno.
void failSearch(Shared& shared, const char* call) {
    shared.failedCall = call;
    shared.failedErrno = errno;
    stopSearch(shared);
}

// Waits for `child` to end, again when a signal cuts the wait short; false when it cannot be waited for.
bool waitForCopy(const LevelSolver::ProcessCalls& calls, pid_t child, int& status) {
    pid_t waited = -1;
    do {
        waited = calls.waitpid(child, &status, 0);
    } while (waited < 0 && errno == EINTR);
    return waited == child;
}

void keepCopy(Session& game, Shared& shared, std::int64_t depth, int move, const LevelSolver::ProcessCalls& calls);

// Depth first from `depth`, trying moves from `move` on, in this process, whose game stands at that depth. Every
// move played changes the game for good, so when a way ends the process leaves where to go on in `shared` and
// ends; the copy kept last goes on from there. At every kMovesPerCopy-th depth the process keeps itself as such a
// copy.
[[noreturn]] void searchOn(Session& game, Shared& shared, std::int64_t depth, int move, std::int64_t startDepth,
                           const LevelSolver::ProcessCalls& calls) {
    std::uint64_t levelSteps = static_cast<std::uint64_t>(depth) * LevelSolver::kStepsPerMove;
    while (!timeIsUp(shared)) {
        move = nextMove(move);
        if (move >= kMoveCount) {
            resumeAfter(shared, depth - 1);
            _exit(0);
        }
        if (depth > startDepth && depth % LevelSolver::kMovesPerCopy == 0) {
            keepCopy(game, shared, depth, move, calls);
            _exit(0);
        }
        ++shared.moves;
        shared.path[depth] = static_cast<std::uint8_t>(move);
        const MoveEnd end = playMove(game, kMoves[move], levelSteps, &shared);
        if (end == MoveEnd::Pole) {
            shared.found = true;
            shared.pathLength = static_cast<std::uint32_t>(depth + 1);
            shared.poleSteps = levelSteps;
            _exit(0);
        }
        const float x = mainGame->player.getPosition().x;
        const float wayFurthest = std::max(shared.wayFurthest[depth], x);
        const bool goOn = end == MoveEnd::Going && x >= wayFurthest - kMaxWayBack &&
                          static_cast<std::size_t>(depth + 1) < kMaxMoves && firstVisit(shared, placeKey());
        if (!goOn) {
            resumeAfter(shared, depth);
            _exit(0);
        }
        ++depth;
        shared.wayFurthest[depth] = wayFurthest;
        move = 0;
    }
    _exit(0);
}

// This process stands at `depth` (a multiple of kMovesPerCopy) and stays there, as the copy the search goes on
// from: each time, a process forked from it plays the way again from here to where the search goes on and searches
// on. Returns once the search goes on above this depth, or ends.
void keepCopy(Session& game, Shared& shared, std::int64_t depth, int move, const LevelSolver::ProcessCalls& calls) {
    const std::size_t copy = static_cast<std::size_t>(depth / LevelSolver::kMovesPerCopy);
    noteMemory(shared, copy);
    shared.resumeDepth = depth;
    shared.resumeMove = move;
    while (!timeIsUp(shared) && shared.resumeDepth >= depth) {
        std::cout.flush();
        std::cerr.flush();
        std::fflush(nullptr);
        const pid_t parent = ::getpid();
        const pid_t child = calls.fork();
        if (child < 0) {
            failSearch(shared, "cannot start a copy of the game");
            return;
        }
        if (child == 0) {
            // A copy whose parent was killed has nobody to go on from it: it ends too, and so down the chain.
            if (!ParentDeath::follow(parent)) {
                _exit(1);
            }
            const std::int64_t resumeDepth = shared.resumeDepth;
            std::uint64_t levelSteps = static_cast<std::uint64_t>(depth) * LevelSolver::kStepsPerMove;
            for (std::int64_t d = depth; d < resumeDepth; ++d) {
                playMove(game, kMoves[shared.path[d]], levelSteps, nullptr);
            }
            searchOn(game, shared, resumeDepth, shared.resumeMove, resumeDepth, calls);
        }
        int status = 0;
        if (!waitForCopy(calls, child, status)) {
            // Not known to have ended: it may still write the shared table, so nothing it left can be trusted.
            failSearch(shared, "cannot wait for a copy of the game");
            return;
        }
        if (!WIFEXITED(status)) {
            stopSearch(shared);  // a copy that crashed leaves no sure place to go on from
            return;
        }
    }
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

// What the search found, as the result gives it.
void takeFindings(const Shared& shared, LevelSolver::Result& result) {
    result.found = shared.found;
    result.outOfTime = shared.outOfTime && !shared.found;
    result.furthest = {shared.furthestX, shared.furthestY};
    result.movesTried = shared.moves;
    result.peakKilobytes = shared.peakKilobytes;
    result.poleSteps = shared.poleSteps;
}

// The root process still stands at the level's first step: plays the way found with the recorder on, then lets
// the game run on to its end screen. The recording, from start-up.
Replay recordWayFound(Session& game, const Shared& shared, ReplayRecorder& recorder) {
    game.stepHook = &recorder;
    std::uint64_t levelSteps = 0;
    for (std::uint32_t i = 0; i < shared.pathLength; ++i) {
        playMove(game, kMoves[shared.path[i]], levelSteps, nullptr);
    }
    holdKeys(game.input, {false, false, false}, 0);
    for (std::uint64_t i = 0; i < kMaxStepsToEndScreen && currentLevel != youWin; ++i) {
        game.step();
    }
    return recorder.finish(Session::outcome());
}

void* mapShared() {
    void* memory = mmap(nullptr, sizeof(Shared), PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0);
    return memory == MAP_FAILED ? nullptr : memory;
}

}  // namespace

LevelSolver::ProcessCalls LevelSolver::ProcessCalls::system() {
    return {::fork, ::waitpid};
}

LevelSolver::Result LevelSolver::solve(const std::string& levelPath, double budgetSeconds, const ProcessCalls& calls) {
    Result result;
    const auto started = std::chrono::steady_clock::now();
    void* memory = mapShared();
    if (memory == nullptr) {
        result.error = "cannot map the search's shared memory";
        return result;
    }
    auto* shared = new (memory) Shared;  // the mapping starts zeroed; the placement only gives it its type
    shared->deadline = now() + std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                                   std::chrono::duration<double>(budgetSeconds))
                                   .count();

    std::unique_ptr<Session> game = quietGame(levelPath);
    ReplayRecorder recorder(Replay::hashFile(levelPath));
    game->stepHook = &recorder;
    if (!enterLevel(*game)) {
        result.error = "the game did not reach the level from its menu";
        munmap(memory, sizeof(Shared));
        game.reset();
        return result;
    }
    // The moves are tried without the recorder; only the way found is played again with it.
    game->stepHook = nullptr;
    noteFurthest(*shared);
    firstVisit(*shared, placeKey());
    // The shared mapping is counted whole, though only the pages the search writes take memory.
    shared->rootKilobytes = ProcessMemory::residentKilobytes() + sizeof(Shared) / 1024;
    shared->peakKilobytes = shared->rootKilobytes;
    shared->wayFurthest[0] = mainGame->player.getPosition().x;
    keepCopy(*game, *shared, 0, 0, calls);
    if (shared->failedCall != nullptr) {
        result.error = std::string(shared->failedCall) + ": " + std::strerror(shared->failedErrno);
    } else {
        takeFindings(*shared, result);
    }
    if (result.found) {
        result.replay = recordWayFound(*game, *shared, recorder);
    }
    munmap(memory, sizeof(Shared));
    game.reset();
    // The first process itself grows past its size at the search's start while it records the way found.
    result.peakKilobytes = std::max(result.peakKilobytes, ProcessMemory::peakResidentKilobytes());
    result.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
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
