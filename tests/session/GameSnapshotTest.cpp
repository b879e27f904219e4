// A whole game copied in memory and put back: every committed replay, played with the game disturbed and put back
// at many of its steps, goes on step for step as it went undisturbed and ends as it was recorded.

#include "session/GameSnapshot.h"

#include "core/Globals.h"
#include "enemies/EnemyManager.h"
#include "level/GameItemsManager.h"
#include "powerups/MoveablesManager.h"
#include "replay/ReplayPlayer.h"
#include "screens/MainGame.h"
#include "session/Session.h"
#include "support/ScopedDataHome.h"
#include "support/TemporaryFolder.h"
#include "support/TestSupport.h"
#include "world/World.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <functional>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

using namespace testing_support;

namespace {

// Times a game is disturbed and put back in one playing of a replay.
constexpr std::uint64_t kSnapshotsPerReplay = 40;
// Steps of other input played between a snapshot and its restore: long enough for items to break, enemies to move
// and die and the hero to fall.
constexpr int kDisturbingSteps = 180;

std::uint64_t mix(std::uint64_t hash, std::uint64_t value) {
    return (hash ^ value) * 0x100000001b3ull;
}

std::uint64_t bitsOf(float value) {
    std::uint32_t bits = 0;
    std::memcpy(&bits, &value, sizeof(bits));
    return bits;
}

std::uint64_t mixSprite(std::uint64_t hash, const MySprite& sprite) {
    hash = mix(hash, bitsOf(sprite.getPosition().x));
    hash = mix(hash, bitsOf(sprite.getPosition().y));
    hash = mix(hash, bitsOf(sprite.velocity.x));
    hash = mix(hash, bitsOf(sprite.velocity.y));
    return mix(hash, (sprite.alive ? 1u : 0u) | (sprite.airborne ? 2u : 0u) | (sprite.invincible ? 4u : 0u));
}

// What the game is at the end of a step, as one number: the screen, the shared values, the hero, every enemy,
// power-up and item.
std::uint64_t fingerprint() {
    std::uint64_t hash = 0xcbf29ce484222325ull;
    hash = mix(hash, std::hash<std::string>()(Session::outcome().screen));
    hash = mix(hash, bitsOf(timer));
    hash = mix(hash, bitsOf(levelTime));
    hash = mix(hash, (timeStopped ? 1u : 0u) | (flagSliding ? 2u : 0u));
    if (mainGame != nullptr) {
        const Pemble& hero = mainGame->player;
        hash = mixSprite(hash, hero);
        hash = mix(hash, static_cast<std::uint64_t>(hero.score));
        hash = mix(hash, static_cast<std::uint64_t>(hero.coins));
        hash = mix(hash, static_cast<std::uint64_t>(hero.lifeCount));
        hash = mix(hash, static_cast<std::uint64_t>(hero.powerState));
    }
    if (enemyManager != nullptr) {
        for (const auto& enemy : enemyManager->enemies) {
            hash = enemy != nullptr ? mixSprite(hash, *enemy) : mix(hash, 7);
        }
    }
    if (moveablesManager != nullptr) {
        for (const auto& moveable : moveablesManager->moveables) {
            hash = mixSprite(hash, *moveable);
        }
    }
    if (gameItems != nullptr) {
        for (const GameItems* item : gameItems->getItems()) {
            hash = mixSprite(hash, *item);
        }
    }
    return hash;
}

struct Played {
    std::vector<std::uint64_t> trail;  // the fingerprint after every step
    Replay::Outcome outcome;
};

struct Case {
    std::string name;
    std::string replayFile;
    std::string levelFile;
    bool world;  // played as the shipped world, from its first level on
    friend void PrintTo(const Case& c, std::ostream* os) { *os << c.replayFile; }
};

std::unique_ptr<Session> gameFor(const Case& c) {
    auto session = std::make_unique<Session>(nullptr, c.levelFile);
    if (c.world) {
        std::ostringstream warnings;
        session->playWorld(World::shipped(warnings));
    }
    return session;
}

Replay replayOf(const Case& c) {
    Replay::ReadResult read = Replay::load(c.replayFile, c.levelFile);
    EXPECT_TRUE(read.replay) << c.replayFile << ": " << read.error;
    return read.replay ? *read.replay : Replay();
}

// The replay played through undisturbed.
Played playStraight(const Case& c, const Replay& replay) {
    std::unique_ptr<Session> game = gameFor(c);
    ReplayPlayer player(replay);
    game->stepHook = &player;
    Played played;
    while (player.wantsMoreSteps()) {
        game->step();
        played.trail.push_back(fingerprint());
    }
    played.outcome = Session::outcome();
    return played;
}

// Holds the keys of a game gone wrong: run right and jump, and after a while run back.
void disturb(Session& game, int step) {
    game.input.keys[KeyCode::Right] = step < kDisturbingSteps / 2;
    game.input.keys[KeyCode::Left] = step >= kDisturbingSteps / 2;
    game.input.keys[KeyCode::Up] = step % 40 < 12;
    if (step % 60 == 0) {
        game.input.press(Input::MenuChoose);
    }
}

class EveryCommittedReplay : public testing::TestWithParam<Case> {};

TEST_P(EveryCommittedReplay, GoesOnAsItWentAfterBeingPutBackAtManySteps) {
    ScopedGlobals globals;
    TemporaryFolder data;
    ScopedDataHome home(data.path);
    const Case& c = GetParam();
    const Replay replay = replayOf(c);
    ASSERT_GT(replay.stepCount, kSnapshotsPerReplay);
    const Played straight = playStraight(c, replay);
    EXPECT_EQ(straight.outcome, replay.outcome) << "the replay itself no longer ends as recorded";

    std::unique_ptr<Session> game = gameFor(c);
    ASSERT_TRUE(game->canSnapshot());
    ReplayPlayer player(replay);
    const std::uint64_t every = replay.stepCount / kSnapshotsPerReplay;
    GameSnapshot snapshot;
    std::uint64_t restores = 0;
    std::uint64_t disturbed = 0;  // restores after which the game had been changed, as seen from outside
    for (std::uint64_t step = 0; player.wantsMoreSteps(); ++step) {
        // Every so often, and at the first step, the game is copied, played wrongly, and put back.
        if (step % every == every / 2 || step == 0) {
            game->snapshot(snapshot);
            const ReplayPlayer kept = player;
            const std::uint64_t before = fingerprint();
            game->stepHook = nullptr;
            for (int s = 0; s < kDisturbingSteps; ++s) {
                disturb(*game, s);
                game->step();
            }
            disturbed += fingerprint() != before ? 1 : 0;
            game->restore(snapshot);
            player = kept;
            ++restores;
            ASSERT_EQ(fingerprint(), before) << "put back at step " << step;
        }
        game->stepHook = &player;
        game->step();
        ASSERT_LT(step, straight.trail.size());
        ASSERT_EQ(fingerprint(), straight.trail[step]) << "step " << step << " after a restore";
    }
    EXPECT_EQ(Session::outcome(), replay.outcome);
    EXPECT_GE(restores, kSnapshotsPerReplay);
    EXPECT_GT(disturbed, restores / 2) << "the disturbance changed too little to prove anything";
}

std::vector<Case> everyReplay() {
    std::vector<Case> cases = {
        {"Solved", "tests/playthrough/replays/1-1-solved.replay", MainGame::kLevelFile, false},
        {"TimeAttack", "tests/playthrough/replays/1-1-time-attack.replay", MainGame::kLevelFile, false},
        {"TimeAttackSlow", "tests/playthrough/replays/1-1-time-attack-slow.replay", MainGame::kLevelFile, false},
        {"FirstSteps", "tests/playthrough/replays/first-steps.replay", MainGame::kLevelFile, false},
        {"Tour", PELLIMOR_SOURCE_DIR "/docs/screenshots/tour.replay", MainGame::kLevelFile, false},
        {"World", "tests/playthrough/replays/world-1.replay", MainGame::kLevelFile, true},
    };
    std::ostringstream warnings;
    const World world = World::shipped(warnings);
    for (const World::Entry& level : world.levels) {
        if (level.file == MainGame::kLevelFile) {
            continue;
        }
        std::string name = "World" + level.name;
        for (char& letter : name) {
            letter = std::isalnum(static_cast<unsigned char>(letter)) ? letter : '_';
        }
        cases.push_back({name, "tests/playthrough/replays/world/" + level.name + ".replay", level.file, false});
    }
    return cases;
}

INSTANTIATE_TEST_SUITE_P(Replays, EveryCommittedReplay, testing::ValuesIn(everyReplay()),
                         [](const testing::TestParamInfo<Case>& info) { return info.param.name; });

// No committed replay is left out: every world level's proof has its case.
TEST(GameSnapshot, EveryCommittedProofHasACase) {
    std::set<std::string> covered;
    for (const Case& c : everyReplay()) {
        covered.insert(std::filesystem::path(c.replayFile).filename().string());
    }
    std::size_t proofs = 0;
    for (const auto& entry : std::filesystem::directory_iterator("tests/playthrough/replays/world")) {
        ++proofs;
        EXPECT_EQ(covered.count(entry.path().filename().string()), 1u) << entry.path();
    }
    EXPECT_GT(proofs, 0u);
}

// A snapshot belongs to the game it was taken from; a game shown in a window or heard is not in memory of its own.
TEST(GameSnapshot, IsPutBackOnlyIntoItsOwnGame) {
    ScopedGlobals globals;
    GameSnapshot taken;
    {
        Session first(nullptr, MainGame::kLevelFile);
        first.snapshot(taken);
        EXPECT_FALSE(taken.empty());
    }
    Session second(nullptr, MainGame::kLevelFile);
    EXPECT_THROW(second.restore(taken), std::logic_error);
    EXPECT_THROW(second.restore(GameSnapshot()), std::logic_error);
}

// Games on threads of their own play side by side, each as it would alone.
TEST(GameSnapshot, GamesOnSeveralThreadsPlayAsEachWouldAlone) {
    ScopedGlobals globals;
    TemporaryFolder data;
    ScopedDataHome home(data.path);
    const Case c{"Solved", "tests/playthrough/replays/1-1-solved.replay", MainGame::kLevelFile, false};
    const Replay replay = replayOf(c);
    const Played alone = playStraight(c, replay);
    constexpr int kGames = 4;
    std::vector<Played> together(kGames);
    std::vector<std::thread> threads;
    for (int g = 0; g < kGames; ++g) {
        threads.emplace_back([&, g] { together[g] = playStraight(c, replay); });
    }
    for (std::thread& thread : threads) {
        thread.join();
    }
    for (int g = 0; g < kGames; ++g) {
        EXPECT_EQ(together[g].outcome, replay.outcome) << "game " << g;
        EXPECT_EQ(together[g].trail, alone.trail) << "game " << g;
    }
    EXPECT_EQ(mainGame, nullptr) << "this thread's game is not the others'";
}

}  // namespace
