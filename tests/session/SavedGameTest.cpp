// A game kept for later and continued: the file reads back as written, a damaged or outdated one is set aside in
// one line, and a game continued from any step of the committed replays goes on step for step as the game played
// without the stop.

#include "session/SavedGame.h"

#include "core/Globals.h"
#include "enemies/EnemyManager.h"
#include "level/GameItemsManager.h"
#include "powerups/MoveablesManager.h"
#include "replay/ReplayPlayer.h"
#include "screens/MainGame.h"
#include "session/Session.h"
#include "support/FileText.h"
#include "support/TemporaryFolder.h"
#include "support/TestSupport.h"
#include "world/World.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

using namespace testing_support;

namespace {

const std::string kWorldReplay = "tests/playthrough/replays/world-1.replay";
const std::string kFirstSteps = "tests/playthrough/replays/first-steps.replay";
// The level hash in sample()'s recording and one of the two that known() accepts. The damaged
// cases swap it in the text for a hash that known() refuses.
const std::string kKnownHash = "0123456789abcdef";

// The good game that the damaged files are made from. damagedFiles() looks for its values as text,
// such as "ledge=6", "invincible=1", "hero 1234.56" and "end 120", so a number changed here has to
// be changed there too.
SavedGame sample() {
    SavedGame game;
    game.assists.ledgeGraceSteps = 6;
    game.assists.invincible = true;
    game.heroX = 1234.56f;
    game.heroY = 572.f;
    game.recording.levelHash = kKnownHash;
    game.recording.laterLevels = {"89abcdef01234567"};
    // Both changes lie before the end of the recording: steps 3 and 90 of 120.
    game.recording.steps = {{3, {{Replay::Field::Right, 1, 0}}}, {90, {{Replay::Field::Up, 1, 0}}}};
    game.recording.stepCount = 120;
    game.recording.outcome = {"main-game", 200, 1, 3, 389.5f};
    return game;
}

// Passed to load() as its test of a level hash. It accepts just the two hashes in sample(), so a
// file that names another one counts as made for a level that has changed.
bool known(const std::string& hash) {
    return hash == kKnownHash || hash == "89abcdef01234567";
}

// Counts line ends, not pieces of text: a message without its closing newline counts as 0, so a
// test for one line also tests that the line is ended.
std::size_t lines(const std::string& text) {
    return static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n'));
}

// The stream is a temporary, closed at the end of the statement, so the whole text is in the file
// before load() opens it. Binary mode keeps the bytes of the garbage case as they are given.
void write(const std::filesystem::path& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
}

// Changes the first place where `from` stands. If it is nowhere, the expectation fails and names
// it; otherwise a case could go on with an undamaged file after a change of the format.
std::string replaced(std::string text, const std::string& from, const std::string& to) {
    const std::size_t at = text.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    return at == std::string::npos ? text : text.replace(at, from.size(), to);
}

TEST(SavedGame, ReadsBackAsWrittenToTheLastBitOfTheHerosPosition) {
    SavedGame game = sample();
    game.heroX = 1234.5678f;  // no short decimal: the shortest text that reads back to the same float
    const SavedGame::ReadResult read = SavedGame::parse(game.text());
    ASSERT_TRUE(read.game) << read.error;
    EXPECT_EQ(read.game->assists, game.assists);
    // Compares the bits, since == on floats also holds for two different bit patterns such as 0
    // and -0.
    EXPECT_EQ(std::memcmp(&read.game->heroX, &game.heroX, sizeof(float)), 0);
    EXPECT_EQ(read.game->heroY, game.heroY);
    EXPECT_EQ(read.game->recording.levelHash, kKnownHash);
    EXPECT_EQ(read.game->recording.laterLevels, game.recording.laterLevels);
    EXPECT_EQ(read.game->recording.steps.size(), 2u);
    EXPECT_EQ(read.game->recording.stepCount, 120u);
    EXPECT_EQ(read.game->recording.outcome, game.recording.outcome);
}

// What stands at the path when the title looks: each one that is not a saved game this game can play is renamed
// beside itself with one line, and none is offered.
struct Damaged {
    const char* name;
    // Puts the case's entry at the given path, where nothing may stand yet: mkfifo and
    // create_symlink fail on a name that is taken. The test gives each case a folder of its own.
    std::function<void(const std::filesystem::path&)> make;
    const char* said;  // a part of the one line
};

// Most text cases change one thing in a good file, so the reason in the log can only come from
// that change. The others are no saved game at all, are cut short, or are something other than a
// plain file.
std::vector<Damaged> damagedFiles() {
    const std::string good = sample().text();
    // Makes a maker: the returned function holds its own copy of the body, because it runs long
    // after this call is over.
    const auto text = [](std::string body) { return [body](const std::filesystem::path& at) { write(at, body); }; };
    // The length 17 given for the garbage is one more than the 16 characters written out, so the
    // literal's closing zero byte goes into the file as well.
    std::vector<Damaged> cases = {
        {"Empty", text(""), "cut short"},
        {"Garbage", text(std::string("\x1b[31m\x7f\xff garbage\n", 17)), "not a saved game"},
        {"OtherVersion", text(replaced(good, "pellimor-saved-game 1", "pellimor-saved-game 2")), "version 1"},
        {"OtherRules", text(replaced(good, "rules 1", "rules 0")), "other rules"},
        {"OtherLevel", text(replaced(good, kKnownHash, "fedcba9876543210")), "level that has changed"},
        {"OtherLaterLevel", text(replaced(good, "89abcdef01234567", "fedcba9876543210")), "levels have changed"},
        {"HeroFarOut", text(replaced(good, "hero 1234.56", "hero 1e30")), "cannot read"},
        {"HeroNotANumber", text(replaced(good, "hero 1234.56", "hero nan")), "cannot read"},
        {"GraceTooLong", text(replaced(good, "ledge=6", "ledge=25")), "cannot read"},
        {"AssistNotABit", text(replaced(good, "invincible=1", "invincible=2")), "cannot read"},
        {"StepsAbsurd", text(replaced(good, "end 120", "end 99999999999999999999")), "line"},
        {"LongLine", text("pellimor-saved-game 1\nrules 1\n" + std::string(300, 'a') + "\n"), "longer than"},
        {"Folder", [](const std::filesystem::path& at) { std::filesystem::create_directory(at); }, "folder"},
        {"Fifo", [](const std::filesystem::path& at) { ASSERT_EQ(::mkfifo(at.c_str(), 0600), 0); }, "pipe"},
        {"Link",
         [good](const std::filesystem::path& at) {
             // The link names a good saved game, so being a link is the one reason left to refuse
             // it.
             write(at.string() + "-target", good);
             std::filesystem::create_symlink(at.string() + "-target", at);
         },
         "link"},
        {"TooLarge",
         [](const std::filesystem::path& at) {
             // truncate() needs a file that exists, so an empty one is made first. It is then
             // grown to one byte past the limit, and the added part reads as zeros without being
             // written here.
             write(at, "");
             ASSERT_EQ(::truncate(at.c_str(), static_cast<off_t>(SavedGame::kMaxFileBytes + 1)), 0);
         },
         "longer"},
    };
    // Cut short at several places: in the header, at its end, in the recording, before the end line.
    for (const std::size_t cut : {std::size_t{10}, good.find("assists"), good.find("pellimor-replay"),
                                  good.find("pellimor-replay") + 30, good.find("end "), good.size() - 5}) {
        // A cut at a word keeps what stands before it: the cut at "assists" ends the file just
        // ahead of that word. If a word searched for alone were no longer in the text, find()
        // would give npos, substr() would keep the whole good file, and the case would fail
        // because the game loads.
        cases.push_back({"Truncated", text(good.substr(0, cut)), "line"});
    }
    return cases;
}

TEST(SavedGame, EveryDamagedOrOutdatedFileIsSetAsideInOneLineAndNotPlayed) {
    for (const Damaged& c : damagedFiles()) {
        SCOPED_TRACE(c.name);
        TemporaryFolder folder;
        const std::filesystem::path path = folder.path / SavedGame::kFileName;
        c.make(path);
        std::ostringstream log;
        EXPECT_FALSE(SavedGame::load(path.string(), known, log));
        EXPECT_EQ(lines(log.str()), 1u) << log.str();
        EXPECT_NE(log.str().find(c.said), std::string::npos) << log.str();
        EXPECT_NE(log.str().find("set aside as"), std::string::npos) << log.str();
        // symlink_status looks at the entry itself. A plain exists(path) would follow a link and
        // answer for the file it names.
        EXPECT_FALSE(std::filesystem::exists(std::filesystem::symlink_status(path))) << "left where it was";
        EXPECT_TRUE(std::filesystem::exists(std::filesystem::symlink_status(path.string() + SavedGame::kAsideSuffix)));
        // The line may tell of the garbage but not pass its bytes on to a terminal. The escape
        // byte is below 0x20 and 0x7f is shut out by the upper bound; 0xff fails one bound or the
        // other, whether char is signed (-1) or not (255).
        for (const char byte : log.str()) {
            EXPECT_TRUE(byte == '\n' || (byte >= 0x20 && byte < 0x7f)) << "a raw byte in the line: " << log.str();
        }
    }
}

TEST(SavedGame, ALinkIsSetAsideAsALinkAndWhatItNamesIsLeftAsItWas) {
    TemporaryFolder folder;
    const std::filesystem::path path = folder.path / SavedGame::kFileName;
    const std::filesystem::path target = folder.path / "elsewhere";
    write(target, sample().text());
    std::filesystem::create_symlink(target, path);
    std::ostringstream log;
    EXPECT_FALSE(SavedGame::load(path.string(), known, log));
    // The link itself was renamed. Had the target been moved or copied, a plain file would stand
    // here.
    EXPECT_TRUE(std::filesystem::is_symlink(path.string() + SavedGame::kAsideSuffix));
    EXPECT_EQ(readFile(target), sample().text());
}

TEST(SavedGame, NothingThereIsQuietAndASecondDamagedFileTakesTheNextName) {
    TemporaryFolder folder;
    const std::filesystem::path path = folder.path / SavedGame::kFileName;
    std::ostringstream log;
    EXPECT_FALSE(SavedGame::load(path.string(), known, log));
    EXPECT_EQ(log.str(), "");
    write(path, "garbage\n");
    EXPECT_FALSE(SavedGame::load(path.string(), known, log));
    // The first aside name is taken by now, so this file has to go to the next one and leave the
    // earlier file alone.
    write(path, "garbage\n");
    EXPECT_FALSE(SavedGame::load(path.string(), known, log));
    EXPECT_TRUE(std::filesystem::exists(path.string() + SavedGame::kAsideSuffix));
    EXPECT_TRUE(std::filesystem::exists(path.string() + SavedGame::kAsideSuffix + "-2"));
    // The log is shared by all the calls so far: one line for each damaged file, none for the look
    // at an empty folder.
    EXPECT_EQ(lines(log.str()), 2u);
    write(path, sample().text());
    EXPECT_TRUE(SavedGame::load(path.string(), known, log));
    EXPECT_TRUE(std::filesystem::exists(path)) << "a good file stays until the game is back";
}

// --- continued games against the game played without the stop ---

struct Standing {
    Replay::Outcome outcome;
    float heroX = 0.f;
    float heroY = 0.f;
    float timer = 0.f;
    bool paused = false;
    std::size_t enemies = 0;
    bool operator==(const Standing& o) const {
        return outcome == o.outcome && heroX == o.heroX && heroY == o.heroY && timer == o.timer && paused == o.paused &&
               enemies == o.enemies;
    }
};

Standing standing() {
    Standing s;
    s.outcome = Session::outcome();
    // The clock compared is the running levelTime, whatever outcome() put there. The tests also
    // hold the last standing's outcome against the replay's, so at a replay's end the two clocks
    // must agree.
    s.outcome.clock = levelTime;
    s.timer = timer;
    // With no level or enemy manager the fields keep their zeros, so two games that both lack them
    // still compare equal.
    if (mainGame != nullptr) {
        s.heroX = mainGame->player.getPosition().x;
        s.heroY = mainGame->player.getPosition().y;
        s.paused = mainGame->paused;
    }
    if (enemyManager != nullptr) {
        s.enemies = enemyManager->enemies.size();
    }
    return s;
}

std::unique_ptr<Session> newGame(bool world) {
    auto session = std::make_unique<Session>(nullptr, MainGame::kLevelFile);
    if (world) {
        std::ostringstream warnings;
        session->playWorld(World::shipped(warnings));
    }
    // Called before the first step, so that the game kept covers the play from its start.
    session->keepForLater();
    return session;
}

struct Straight {
    // trail[0] is the game after the first step, so the game after `stop` steps is trail[stop -
    // 1].
    std::vector<Standing> trail;  // after every step
    // Step counts to stop at, each a little after the first time its event is seen. 0 means that
    // it never came, which the tests check before they use one.
    std::uint64_t levelTwoStep = 0, deathStep = 0, slideStep = 0, pausedStep = 0;
};

// Plays the whole replay once without a stop. The trail is the measure for every continue, and the
// stops worth trying are found on the way.
Straight playStraight(const Replay& replay, bool world) {
    std::unique_ptr<Session> game = newGame(world);
    ReplayPlayer player(replay);
    game->stepHook = &player;
    Straight straight;
    // Empty for a game without a world, which turns the search for the second level off below.
    const std::string levelTwo = world ? World::shipped(std::cerr).levels.at(1).file : "";
    while (player.wantsMoreSteps()) {
        game->step();
        straight.trail.push_back(standing());
        // Taken after the push, so it counts the steps run: 1 after the first.
        const std::uint64_t at = straight.trail.size();
        const bool inLevel = currentLevel == mainGame;
        if (straight.levelTwoStep == 0 && inLevel && !levelTwo.empty() && mainGame->levelFile == levelTwo) {
            // If the second level is first seen after step 1000, the stop is 1600. Nothing here
            // checks that the replay is that long; continueAt does.
            straight.levelTwoStep = at + 600;  // well into it
        }
        if (straight.deathStep == 0 && inLevel && !mainGame->player.alive) {
            straight.deathStep = at + 30;  // during the wait after it
        }
        if (straight.slideStep == 0 && flagSliding) {
            straight.slideStep = at + 20;
        }
        if (straight.pausedStep == 0 && mainGame->paused) {
            straight.pausedStep = at + 10;
        }
    }
    return straight;
}

// Plays `replay` to `stop`, keeps the game, and continues it in a new game through the file's text: every step
// from there is the straight play's, to the replay's end.
void continueAt(const Replay& replay, bool world, std::uint64_t stop, const Straight& straight) {
    ASSERT_GT(stop, 0u);
    // A stop at the last step would leave no step to compare after the continue.
    ASSERT_LT(stop, straight.trail.size());
    // The text is all that outlives the first game. That game is destroyed at the end of the
    // block, before the next one is made, because both would use the same globals, such as
    // mainGame and currentLevel.
    std::string text;
    {
        std::unique_ptr<Session> game = newGame(world);
        ReplayPlayer player(replay);
        game->stepHook = &player;
        while (game->stepsRun < stop) {
            game->step();
        }
        const std::optional<SavedGame> saved = game->saveForLater();
        ASSERT_TRUE(saved);
        text = saved->text();
    }
    const SavedGame::ReadResult read = SavedGame::parse(text);
    ASSERT_TRUE(read.game) << read.error;
    std::unique_ptr<Session> game = newGame(world);
    // catchUp() answers with the problem it met; an empty string means that the game is back.
    ASSERT_EQ(game->catchUp(*read.game), "");
    ASSERT_EQ(game->stepsRun, stop);
    ASSERT_TRUE(standing() == straight.trail[stop - 1]) << "came back unlike the step it was saved at";
    // The rest of the replay drives the continued game from the saved step on.
    ReplayPlayer player(replay);
    // Hooked in only after the catch-up, so the replay does not also drive the steps that
    // catchUp() runs.
    game->stepHook = &player;
    Input passedOver;  // the continued game already holds what these steps gave it
    // Moves the new player on through the steps already played, without running the game. For a
    // stop at 600 it is taken through steps 0 to 599, and the game's next step asks it for step
    // 600.
    for (std::uint64_t s = 0; s < stop; ++s) {
        player.beforeStep(s, passedOver);
        player.afterStep(s, passedOver);
    }
    // The player is also told of the later levels entered before the stop, in their order. It was
    // not hooked in when the continued game entered them, and its own check of the levels has to
    // stand where the game does.
    for (const std::string& passed : read.game->recording.laterLevels) {
        ASSERT_TRUE(player.levelEntered(passed));
    }
    while (player.wantsMoreSteps()) {
        game->step();
        const std::uint64_t at = game->stepsRun;
        ASSERT_TRUE(standing() == straight.trail[at - 1]) << "step " << at << " after a continue at " << stop;
    }
    EXPECT_EQ(player.levelProblem(), "");
    EXPECT_EQ(game->stepsRun, replay.stepCount) << "the continued game stopped before the replay's end";
    EXPECT_EQ(Session::outcome(), replay.outcome);
}

TEST(SavedGame, TheWorldContinuedAtManyStepsGoesOnStepForStepAsPlayedWithoutTheStop) {
    ScopedGlobals globals;
    const Replay::ReadResult read = Replay::load(kWorldReplay, MainGame::kLevelFile);
    ASSERT_TRUE(read.replay) << read.error;
    const Replay& replay = *read.replay;
    const Straight straight = playStraight(replay, true);
    ASSERT_EQ(straight.trail.back().outcome, replay.outcome);
    ASSERT_GT(straight.levelTwoStep, 0u) << "the world replay never reached its second level";
    ASSERT_GT(straight.slideStep, 0u) << "the world replay never slid down a pole";
    // The very first step, the two events, and the quarters of the replay: a trail of 10000 steps
    // adds 2500, 5000 and 7500.
    std::vector<std::uint64_t> stops = {1, straight.levelTwoStep, straight.slideStep};
    for (int part = 1; part < 4; ++part) {
        stops.push_back(straight.trail.size() * static_cast<std::size_t>(part) / 4);
    }
    for (const std::uint64_t stop : stops) {
        SCOPED_TRACE("stopped at step " + std::to_string(stop));
        // A failed ASSERT in there ends that stop alone; the loop goes on to the next, and the
        // trace tells which one failed.
        continueAt(replay, true, stop, straight);
    }
}

// A game of the player's own: from the title into 1-1, then Right held into the first Glumpet, through the death, the
// lives screen and the next life; the recording the game kept of it is its replay.
Replay runIntoTheFirstGlumpet() {
    constexpr std::uint64_t kSteps = 6000;
    std::unique_ptr<Session> game = newGame(false);
    for (std::uint64_t step = 0; step < kSteps; ++step) {
        if (step == 2) {
            game->input.press(Input::MenuChoose);
        }
        // Right is held from step 11 on, after the title's choice at step 2, and is never let go,
        // so he runs on in the next life too.
        game->input.keys[KeyCode::Right] = step > 10;
        game->step();
    }
    return game->saveForLater()->recording;
}

TEST(SavedGame, AGameContinuedAfterADeathGoesOnAsPlayedWithoutTheStop) {
    ScopedGlobals globals;
    const Replay replay = runIntoTheFirstGlumpet();
    const Straight straight = playStraight(replay, false);
    // The recording has to play back to its own end first; otherwise a difference after the
    // continue would say nothing about the continue.
    ASSERT_EQ(straight.trail.back().outcome, replay.outcome);
    ASSERT_GT(straight.deathStep, 0u) << "the hero no longer dies at the first Glumpet";
    ASSERT_LT(straight.trail.back().outcome.lives, 3);
    continueAt(replay, false, straight.deathStep, straight);
}

TEST(SavedGame, APausedGameContinuesPausedAtItsStep) {
    ScopedGlobals globals;
    const Replay::ReadResult read = Replay::load(kFirstSteps, MainGame::kLevelFile);
    ASSERT_TRUE(read.replay) << read.error;
    const Straight straight = playStraight(*read.replay, false);
    ASSERT_GT(straight.pausedStep, 0u) << "the first steps no longer pause";
    // The pause has to last until the stop: first seen after step p, it must still be on after
    // step p + 10.
    ASSERT_TRUE(straight.trail[straight.pausedStep - 1].paused);
    continueAt(*read.replay, false, straight.pausedStep, straight);
}

// A continue that cannot come back says why and leaves the game unplayable, for the title to throw away.
TEST(SavedGame, AContinueThatDoesNotComeBackAsSavedSaysWhy) {
    ScopedGlobals globals;
    const Replay::ReadResult read = Replay::load(kFirstSteps, MainGame::kLevelFile);
    ASSERT_TRUE(read.replay) << read.error;
    SavedGame saved;
    {
        std::unique_ptr<Session> game = newGame(false);
        ReplayPlayer player(*read.replay);
        game->stepHook = &player;
        while (game->stepsRun < 2000 && player.wantsMoreSteps()) {
            game->step();
        }
        saved = *game->saveForLater();
    }
    struct Fault {
        const char* name;
        // Changes one value in a copy of the good save. The steps stay the same, so the catch-up
        // plays as before and ends at a game that differs from what the save says.
        std::function<void(SavedGame&)> spoil;
        const char* said;
    };
    const Fault faults[] = {
        {"Score", [](SavedGame& g) { g.recording.outcome.score += 100; }, "not as saved"},
        {"Hero", [](SavedGame& g) { g.heroX += 1.f; }, "elsewhere"},
    };
    for (const Fault& fault : faults) {
        SCOPED_TRACE(fault.name);
        SavedGame spoilt = saved;
        fault.spoil(spoilt);
        std::unique_ptr<Session> game = newGame(false);
        // An empty answer, meaning that the game came back, fails the check below, as the expected
        // words are not found in it.
        const std::string problem = game->catchUp(spoilt);
        EXPECT_NE(problem.find(fault.said), std::string::npos) << problem;
    }
}

// The assists the game began with come back with it: a game saved with one is continued with it, before its first
// step, whatever the new game started with.
TEST(SavedGame, TheAssistsTheGameBeganWithComeBackWithIt) {
    ScopedGlobals globals;
    std::string text;
    {
        std::unique_ptr<Session> game = newGame(false);
        game->settings.assists.invincible = true;
        game->settings.assists.landingGraceSteps = 4;
        // newGame() already called this with the assists as they were. It is called again after
        // the change and before the first step, so that the save holds the new ones.
        game->keepForLater();
        game->step();
        text = game->saveForLater()->text();
    }
    const SavedGame::ReadResult read = SavedGame::parse(text);
    ASSERT_TRUE(read.game) << read.error;
    std::unique_ptr<Session> game = newGame(false);
    // The new game starts without these assists; if it had them already, the checks below would
    // hold even if catchUp() brought nothing back.
    EXPECT_TRUE(gameState.assists.designed());
    ASSERT_EQ(game->catchUp(*read.game), "");
    EXPECT_TRUE(gameState.assists.invincible);
    EXPECT_EQ(gameState.assists.landingGraceSteps, 4);
    EXPECT_EQ(game->settings.assists, gameState.assists) << "and rule the steps after the continue";
    EXPECT_EQ(game->saveForLater()->assists, read.game->assists) << "kept again for the next save";
}

}  // namespace
