// Time attack through the whole game: a run's replay, the bests it makes, the ghost, and attempts that play the
// same whatever came before them.

#include "core/Globals.h"
#include "replay/ReplayPlayer.h"
#include "replay/ReplayRecorder.h"
#include "screens/MainGame.h"
#include "screens/MainMenu.h"
#include "screens/TimeAttackResults.h"
#include "session/BestRunCheck.h"
#include "support/TestSupport.h"
#include "timeattack/PersonalBests.h"

#include "support/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <SFML/Window/Keyboard.hpp>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>

using namespace testing_support;
namespace fs = std::filesystem;

namespace {

// A run of the shipped level from the title's time attack button to the results screen, reaching the pole in
// kRunSteps steps; the same run started 60 steps later, which reaches it later.
constexpr const char* kRunFile = "tests/playthrough/replays/1-1-time-attack.replay";
constexpr const char* kSlowRunFile = "tests/playthrough/replays/1-1-time-attack-slow.replay";
constexpr std::uint64_t kRunSteps = 11809;

Replay load(const char* file) {
    Replay::ReadResult read = Replay::load(file, MainGame::kLevelFile);
    EXPECT_TRUE(read.replay) << read.error;
    return read.replay ? *read.replay : Replay();
}

std::string text(const Replay& replay) {
    std::ostringstream out;
    replay.write(out);
    return out.str();
}

// Frames of one step's time enough for a replay at `gameSpeed` percent (a frame then runs that part of a step), with
// room for a few more: a game that stops taking steps, or a replay that stops part way, fails the check at that
// bound instead of holding it until the suite's own limit.
std::uint64_t frameBound(const Replay& replay, int gameSpeed = Settings::kFullGameSpeed) {
    constexpr std::uint64_t kSpareFrames = 240;
    return (replay.stepCount + kSpareFrames) * Settings::kFullGameSpeed / static_cast<std::uint64_t>(gameSpeed);
}

// What a game made of a played replay: the run it handed on, if any.
struct Played {
    std::optional<Replay> kept;
    std::uint64_t runSteps = 0;
    bool newBest = false;
    Replay::Outcome outcome;
    std::string verdict;           // the results' line under the times
    std::uint64_t timedSteps = 0;  // the run's time as the results show it, handed on or not
};

// Plays `replay` through a whole game, as the player's own: the finished run goes to `bests` when there is one.
// `ghost` shows the best's ghost; every `drawEvery`-th step is drawn.
Played play(const Replay& replay, PersonalBests* bests = nullptr, bool ghost = true, int drawEvery = 0,
            std::optional<std::uint64_t> bestSteps = std::nullopt, const GhostPath& bestPath = GhostPath()) {
    Played played;
    Settings settings;
    settings.ghost = ghost;
    GameHarness harness(CommandLine::Options(), settings);
    Game& game = harness.game();
    ReplayPlayer player(replay);
    game.session()->stepHook = &player;
    game.liveInput = false;
    if (bestSteps) {
        mainGame->run.setBest(*bestSteps, bestPath);
    }
    game.session()->timeAttack->keepRun = [&](std::uint64_t runSteps, const Replay& run) {
        played.kept = run;
        played.runSteps = runSteps;
        return bests != nullptr && bests->offer(BestRun{runSteps, run}, std::cerr);
    };
    for (std::uint64_t frame = 0; player.wantsMoreSteps() && frame < frameBound(replay); ++frame) {
        game.frame(Game::kStep, drawEvery > 0 && game.session()->stepsRun % drawEvery == 0);
    }
    EXPECT_TRUE(player.finished()) << "stopped at step " << player.stepsDone() << " of " << replay.stepCount << " "
                                   << player.levelProblem();
    played.newBest = mainGame->run.keptAsBest;
    played.outcome = Session::outcome();
    played.verdict = TimeAttackResults::verdict();
    played.timedSteps = mainGame->run.runSteps;
    return played;
}

TEST(TimeAttack, ARunPlayedThroughTheGameGivesBackItsOwnReplayWhichTheCheckAccepts) {
    const Replay run = load(kRunFile);
    const Played played = play(run);
    ASSERT_TRUE(played.kept) << "the run never reached the results screen";
    EXPECT_EQ(played.runSteps, kRunSteps);
    EXPECT_EQ(text(*played.kept), text(run));
    EXPECT_EQ(played.outcome.screen, "time-attack");

    const BestRunCheck::Result checked = BestRunCheck::check(MainGame::kLevelFile, kRunSteps, run);
    EXPECT_EQ(checked.problem, "");
    EXPECT_EQ(checked.path.steps(), kRunSteps);
}

TEST(TimeAttack, TheCheckRefusesARunThatDoesNotHoldUp) {
    const Replay run = load(kRunFile);
    Replay cutShort = run;
    cutShort.steps.resize(cutShort.steps.size() / 2);
    Replay otherLevel = run;
    otherLevel.levelHash = "0123456789abcdef";
    const struct {
        const char* name;
        const Replay& replay;
        std::uint64_t runSteps;
        const char* problem;
    } cases[] = {
        {"another version of the rules", run, kRunSteps - 1, "it reaches the pole in 11809 steps, not 11808"},
        {"cut short", cutShort, kRunSteps, "it does not reach the pole"},
        {"another level", otherLevel, kRunSteps, "recorded on another level"},
        {"not a time attack", load("tests/playthrough/replays/1-1-solved.replay"), kRunSteps,
         "it never starts a time attack"},
    };
    for (const auto& each : cases) {
        const BestRunCheck::Result checked = BestRunCheck::check(MainGame::kLevelFile, each.runSteps, each.replay);
        EXPECT_NE(checked.problem.find(each.problem), std::string::npos) << each.name << ": " << checked.problem;
        EXPECT_EQ(checked.path.steps(), 0u) << each.name;
    }
}

TEST(TimeAttack, OnlyAFasterRunReplacesTheBest) {
    testing_support::TemporaryFolder folder("pellimor-time-attack");
    PersonalBests bests(folder.path.string(), Replay::hashFile(MainGame::kLevelFile));
    const Replay fast = load(kRunFile);
    const Replay slow = load(kSlowRunFile);

    const Played first = play(slow, &bests);
    EXPECT_TRUE(first.newBest) << "the first run is the best there is";
    EXPECT_EQ(first.runSteps, kRunSteps + 60);
    EXPECT_TRUE(play(fast, &bests).newBest);
    EXPECT_FALSE(play(slow, &bests).newBest);
    EXPECT_FALSE(play(fast, &bests).newBest) << "as fast is not faster";

    // The file holds the fast run, and a new session takes it after checking it through the rules.
    PersonalBests nextSession(folder.path.string(), Replay::hashFile(MainGame::kLevelFile));
    std::ostringstream log;
    nextSession.load(
        [](const BestRun& run) { return BestRunCheck::check(MainGame::kLevelFile, run.runSteps, run.replay).problem; },
        log);
    ASSERT_TRUE(nextSession.best()) << log.str();
    EXPECT_EQ(nextSession.best()->runSteps, kRunSteps);
    EXPECT_EQ(text(nextSession.best()->replay), text(fast));
    EXPECT_EQ(log.str(), "");
}

// The same run at full speed and slower: the same steps and time, but only the run at full speed is a best.
TEST(TimeAttack, ARunAtLessThanFullSpeedIsNeverKeptAndItsResultsSaySo) {
    const struct {
        int gameSpeed;
        bool kept;
        const char* verdict;
    } cases[] = {{100, true, "NEW BEST"}, {70, false, "AT 70 PERCENT SPEED: NOT A BEST"}};
    for (const auto& each : cases) {
        testing_support::TemporaryFolder folder("pellimor-time-attack");
        PersonalBests bests(folder.path.string(), Replay::hashFile(MainGame::kLevelFile));
        Settings settings;
        settings.gameSpeed = each.gameSpeed;
        GameHarness harness(CommandLine::Options(), settings);
        Game& game = harness.game();
        const Replay run = load(kRunFile);
        ReplayPlayer player(run);
        game.session()->stepHook = &player;
        game.liveInput = false;
        bool offered = false;
        game.session()->timeAttack->keepRun = [&](std::uint64_t runSteps, const Replay& run) {
            offered = true;
            return bests.offer(BestRun{runSteps, run}, std::cerr);
        };
        for (std::uint64_t frame = 0; player.wantsMoreSteps() && frame < frameBound(run, each.gameSpeed); ++frame) {
            game.frame(Game::kStep, false);
        }
        ASSERT_TRUE(player.finished()) << each.gameSpeed << ": stopped at step " << player.stepsDone();
        EXPECT_EQ(currentLevel, timeAttackResults) << each.gameSpeed;
        EXPECT_EQ(mainGame->run.runSteps, kRunSteps) << each.gameSpeed;
        EXPECT_EQ(offered, each.kept) << each.gameSpeed;
        EXPECT_EQ(mainGame->run.keptAsBest, each.kept) << each.gameSpeed;
        EXPECT_EQ(bests.best().has_value(), each.kept) << each.gameSpeed;
        EXPECT_EQ(TimeAttackResults::verdict(), each.verdict);
    }
}

// The same run with an assist on from its start, or turned on part way: the same steps and time, for the run touches
// no enemy and no pit, but never a best, and its results say so in words.
TEST(TimeAttack, ARunWithAnAssistIsNeverKeptAndItsResultsSaySo) {
    const struct {
        const char* name;
        std::uint64_t fromStep;
        Replay::Field assist;
        bool kept;
        const char* verdict;
    } cases[] = {
        {"none", 0, Replay::Field::Left, true, "NEW BEST"},
        {"invincible from the start", 1, Replay::Field::Invincible, false, "WITH ASSISTS ON: NOT A BEST"},
        {"endless lives part way", kRunSteps / 2, Replay::Field::EndlessLives, false, "WITH ASSISTS ON: NOT A BEST"}};
    for (const auto& each : cases) {
        SCOPED_TRACE(each.name);
        Replay run = load(kRunFile);
        if (each.fromStep > 0) {
            // The change joins the step's own changes, or is a step of its own in order.
            auto at = run.steps.begin();
            while (at != run.steps.end() && at->step < each.fromStep) {
                ++at;
            }
            if (at != run.steps.end() && at->step == each.fromStep) {
                at->changes.push_back({each.assist, 1, 0});
            } else {
                run.steps.insert(at, Replay::Step{each.fromStep, {{each.assist, 1, 0}}});
            }
            ASSERT_TRUE(run.hasAssists());
        }
        testing_support::TemporaryFolder folder("pellimor-time-attack");
        PersonalBests bests(folder.path.string(), Replay::hashFile(MainGame::kLevelFile));
        const Played played = play(run, &bests);
        EXPECT_EQ(played.outcome.screen, "time-attack");
        EXPECT_EQ(played.timedSteps, kRunSteps);
        EXPECT_EQ(played.kept.has_value(), each.kept);
        EXPECT_EQ(played.newBest, each.kept);
        EXPECT_EQ(bests.best().has_value(), each.kept);
        EXPECT_EQ(played.verdict, each.verdict);
    }
}

TEST(TimeAttack, TheGhostNeverTouchesTheGame) {
    const Replay run = load(kSlowRunFile);
    const BestRunCheck::Result best = BestRunCheck::check(MainGame::kLevelFile, kRunSteps, load(kRunFile));
    ASSERT_EQ(best.problem, "");
    // Drawn every 37th step, so the ghost is drawn at all sorts of moments of the run (and under the live hero).
    constexpr int kDrawEvery = 37;
    const Played shown = play(run, nullptr, true, kDrawEvery, kRunSteps, best.path);
    const Played hidden = play(run, nullptr, false, kDrawEvery, kRunSteps, best.path);
    ASSERT_TRUE(shown.kept && hidden.kept);
    EXPECT_EQ(text(*shown.kept), text(*hidden.kept));
    EXPECT_EQ(text(*shown.kept), text(run));
    EXPECT_EQ(shown.runSteps, hidden.runSteps);
    EXPECT_TRUE(shown.outcome == hidden.outcome);
}

// A session before the run: attempts cut short by the restart key mid-jump, deaths that start the attempt again at
// once, a pause; then the restart key, and the committed run's attempt from the next step on. Its replay text.
std::string sessionThenRun(const Replay& run, std::uint64_t& restartStep) {
    std::ostringstream session;
    session << "pellimor-replay 1\nstep 1/240\nlevel " << run.levelHash << "\n"
            << "0 menu-down=1\n1 menu-down=1\n2 menu-down=1\n3 menu-choose=1\n"
            << "4 right=1\n300 up=1\n306 up=0\n400 up=1\n404 reload=1\n"  // restarted in the air
            << "410 up=0\n"
            << "3000 escape=1\n3100 escape=1\n"  // running right into the level's enemies all along; a pause
            << "3200 up=1\n";
    restartStep = 3210;
    session << restartStep << " reload=1 right=0 up=0\n";
    // The run's attempt starts at its step 4, after the opening; here it starts the step after the restart.
    const std::uint64_t shift = restartStep + 1 - Session::timeAttackOpening().size();
    std::ostringstream runText;
    run.write(runText);
    std::istringstream lines(runText.str());
    std::string line;
    while (std::getline(lines, line)) {
        const std::size_t space = line.find(' ');
        if (line.empty() || !std::isdigit(static_cast<unsigned char>(line[0]))) {
            if (line.rfind("end ", 0) == 0) {
                const std::size_t numberEnd = line.find(' ', 4);
                session << "end " << std::stoull(line.substr(4, numberEnd - 4)) + shift << line.substr(numberEnd)
                        << "\n";
            }
            continue;
        }
        const std::uint64_t step = std::stoull(line.substr(0, space));
        if (step >= Session::timeAttackOpening().size()) {
            session << step + shift << line.substr(space) << "\n";
        }
    }
    return session.str();
}

TEST(TimeAttack, AnAttemptPlaysTheSameWhateverCameBeforeIt) {
    const Replay run = load(kRunFile);
    std::uint64_t restartStep = 0;
    std::istringstream sessionText(sessionThenRun(run, restartStep));
    Replay::ReadResult session = Replay::read(sessionText);
    ASSERT_TRUE(session.replay) << session.error;

    // Played at uneven frame times, as a real display gives them, with a stall now and then.
    std::optional<Replay> kept;
    std::uint64_t runSteps = 0;
    int attempts = 0;
    GhostPath livePath;
    {
        GameHarness harness;
        Game& game = harness.game();
        ReplayPlayer player(*session.replay);
        game.session()->stepHook = &player;
        game.liveInput = false;
        game.session()->timeAttack->keepRun = [&](std::uint64_t steps, const Replay& replay) {
            kept = replay;
            runSteps = steps;
            return false;
        };
        std::mt19937 random(25);
        std::uniform_real_distribution<float> frameTime(1.f / 500.f, 1.f / 25.f);
        // The shortest frames run a step about every other frame.
        const std::uint64_t frames = 3 * frameBound(*session.replay);
        for (std::uint64_t frame = 0; player.wantsMoreSteps() && frame < frames; ++frame) {
            const std::uint64_t before = mainGame->run.attemptSteps;
            game.frame(frame % 500 == 0 ? 0.6f : frameTime(random), false);
            attempts += mainGame->run.attemptSteps < before ? 1 : 0;
        }
        ASSERT_TRUE(player.finished()) << "stopped at step " << player.stepsDone() << " " << player.levelProblem();
        livePath = mainGame->run.path;
    }
    EXPECT_GE(attempts, 3) << "restarts and deaths before the run";
    ASSERT_TRUE(kept);
    EXPECT_EQ(runSteps, kRunSteps);
    EXPECT_EQ(text(*kept), text(run)) << "the run's replay starts at start-up, whatever the session held before it";
    // And the hero looked the same at every step as in a run straight from start-up: the ghost of a best made in
    // a long session is the run its replay plays.
    const BestRunCheck::Result fresh = BestRunCheck::check(MainGame::kLevelFile, kRunSteps, run);
    ASSERT_EQ(fresh.problem, "");
    ASSERT_GE(livePath.steps(), fresh.path.steps());
    for (std::uint64_t step = 1; step <= fresh.path.steps(); ++step) {
        const GhostPath::Frame& live = *livePath.after(step);
        const GhostPath::Frame& expected = *fresh.path.after(step);
        ASSERT_TRUE(live.position == expected.position && live.size == expected.size &&
                    live.picture == expected.picture && live.visible == expected.visible)
            << "step " << step << " of the attempt: at " << live.position.x << "," << live.position.y << " frame "
            << live.picture.left << " instead of " << expected.position.x << "," << expected.position.y << " frame "
            << expected.picture.left;
    }
}

void tap(GameHarness& harness, int key) {
    harness.hold(key);
    harness.frames(1, Game::kStep);
    harness.release(key);
    harness.frames(1, Game::kStep);
}

void enterByKeys(GameHarness& harness) {
    for (int i = 0; i < MainMenu::TimeAttack; ++i) {
        tap(harness, sf::Keyboard::Down);
    }
    tap(harness, sf::Keyboard::Enter);
}

// The ghost is drawn where the best run's path puts it, in the level's place on the screen, translucent, and
// nowhere else: the same moment drawn with the ghost and without it differs only inside the ghost's box, and there
// by at most what a picture drawn at the ghost's alpha can change.
TEST(TimeAttack, TheGhostIsDrawnTranslucentWhereItsPathSays) {
    GameHarness harness;
    enterByKeys(harness);
    harness.frames(10, Game::kStep);
    ASSERT_EQ(currentLevel, mainGame);
    // Up and ahead of the live hero, in the open sky below the HUD.
    const sf::Vector2f kAhead(260.f, -220.f);
    GhostPath::Frame ghost = GhostPath::frameOf(mainGame->player);
    ghost.position += kAhead;
    GhostPath bestPath;
    for (std::uint64_t step = 0; step < mainGame->run.attemptSteps + 100; ++step) {
        bestPath.add(ghost);
    }
    mainGame->run.setBest(bestPath.steps(), bestPath);

    Game& game = harness.game();
    const sf::Image shown = game.picture();
    mainGame->showGhost = false;
    const sf::Image hidden = game.picture();

    const sf::View& camera = mainGame->view;
    const sf::Vector2f onScreen = ghost.position - (camera.getCenter() - camera.getSize() / 2.f);
    const sf::IntRect box(static_cast<int>(std::floor(onScreen.x)) - 1, static_cast<int>(std::floor(onScreen.y)) - 1,
                          static_cast<int>(ghost.size.x) + 2, static_cast<int>(ghost.size.y) + 2);
    // Drawn at alpha 110 of 255, a pixel moves at most 110/255 of the way to the ghost's colour.
    constexpr int kMostChange = 111;
    constexpr int kClearlySeen = 30;
    int changedOutside = 0;
    int changedInside = 0;
    int clearlySeen = 0;
    int mostChange = 0;
    for (unsigned y = 0; y < shown.getSize().y; ++y) {
        for (unsigned x = 0; x < shown.getSize().x; ++x) {
            const sf::Color a = shown.getPixel(x, y);
            const sf::Color b = hidden.getPixel(x, y);
            const int change = std::max({std::abs(a.r - b.r), std::abs(a.g - b.g), std::abs(a.b - b.b)});
            if (change == 0) {
                continue;
            }
            if (!box.contains(static_cast<int>(x), static_cast<int>(y))) {
                ++changedOutside;
                continue;
            }
            ++changedInside;
            clearlySeen += change >= kClearlySeen ? 1 : 0;
            mostChange = std::max(mostChange, change);
        }
    }
    EXPECT_EQ(changedOutside, 0) << "the ghost belongs at " << box.left << "," << box.top;
    EXPECT_GT(clearlySeen, box.width * box.height / 4) << changedInside << " pixels changed in its box";
    EXPECT_LE(mostChange, kMostChange) << "drawn opaque";
}

TEST(TimeAttack, TheTitleStartsItByKeysOrMouseWithOneLife) {
    for (const bool byMouse : {false, true}) {
        GameHarness harness;
        if (byMouse) {
            harness.mouse(400, 660, true);
            harness.frames(1, Game::kStep);
        } else {
            enterByKeys(harness);
        }
        EXPECT_EQ(currentLevel, mainGame) << byMouse;
        EXPECT_TRUE(mainGame->timeAttack) << byMouse;
        EXPECT_EQ(mainGame->player.lifeCount, 1) << byMouse;
    }
}

TEST(TimeAttack, ADeathOrTheRestartKeyStartsAgainAtOnceAndAPauseStopsTheTimer) {
    GameHarness harness;
    enterByKeys(harness);
    harness.hold(sf::Keyboard::Right);
    const std::uint64_t atStart = mainGame->run.attemptSteps;
    harness.frames(240, Game::kStep);
    EXPECT_EQ(mainGame->run.attemptSteps, atStart + 240);
    EXPECT_GT(mainGame->player.getPosition().x, MainGame::kHeroStartX + 200.f);

    harness.hold(sf::Keyboard::Escape);
    harness.frames(240, Game::kStep);
    EXPECT_TRUE(mainGame->paused);
    // The step that reads the pause still runs; the pause holds from the next one.
    EXPECT_EQ(mainGame->run.attemptSteps, atStart + 241) << "the timer stands while paused";
    harness.release(sf::Keyboard::Escape);
    tap(harness, sf::Keyboard::Escape);
    EXPECT_FALSE(mainGame->paused);

    harness.hold(sf::Keyboard::R);
    harness.frames(1, Game::kStep);
    EXPECT_EQ(mainGame->player.getPosition(), sf::Vector2f(MainGame::kHeroStartX, MainGame::kHeroStartY));
    EXPECT_EQ(mainGame->run.attemptSteps, 0u);
    harness.release(sf::Keyboard::R);

    // Running right into the first enemy: the attempt starts again with no lives screen and no wait.
    bool died = false;
    for (int step = 0; step < 20 * 240 && !died; ++step) {
        harness.game().frame(Game::kStep, false);
        EXPECT_EQ(currentLevel, mainGame);
        died = !mainGame->player.alive;
    }
    ASSERT_TRUE(died);
    harness.frames(1, Game::kStep);
    EXPECT_EQ(currentLevel, mainGame);
    EXPECT_TRUE(mainGame->player.alive);
    EXPECT_EQ(mainGame->player.getPosition(), sf::Vector2f(MainGame::kHeroStartX, MainGame::kHeroStartY));
    EXPECT_EQ(mainGame->player.lifeCount, 1);
    EXPECT_EQ(levelTime, MainGame::kLevelTimeAtStart);
}

TEST(TimeAttack, TheResultsTryAgainOrReturnToTheTitleAsAfterAGame) {
    const struct {
        int key;
        bool tryAgain;
    } cases[] = {{sf::Keyboard::Enter, true}, {sf::Keyboard::R, true}, {sf::Keyboard::Escape, false}};
    for (const auto& each : cases) {
        GameHarness harness;
        enterByKeys(harness);
        mainGame->player.score = 500;
        timeAttackResults->show(1000, std::nullopt);
        currentLevel = timeAttackResults;
        tap(harness, each.key);
        EXPECT_EQ(currentLevel, each.tryAgain ? static_cast<Level*>(mainGame) : mainMenu) << each.key;
        EXPECT_EQ(mainGame->timeAttack, each.tryAgain) << each.key;
        EXPECT_EQ(mainGame->player.score, 0) << each.key;
        EXPECT_EQ(mainGame->player.lifeCount, each.tryAgain ? 1 : Pemble::kStartLives) << each.key;
    }
}

TEST(TimeAttack, PausedAnAttemptCanBeGivenUpForTheTitleButEscapeOnlyResumes) {
    GameHarness harness;
    enterByKeys(harness);
    tap(harness, sf::Keyboard::Escape);
    ASSERT_TRUE(mainGame->paused);
    tap(harness, sf::Keyboard::Escape);
    EXPECT_FALSE(mainGame->paused);
    EXPECT_EQ(currentLevel, mainGame);

    tap(harness, sf::Keyboard::BackSpace);
    EXPECT_EQ(currentLevel, mainGame) << "only while paused";
    tap(harness, sf::Keyboard::Escape);
    tap(harness, sf::Keyboard::BackSpace);
    EXPECT_EQ(currentLevel, mainMenu);
    EXPECT_FALSE(mainGame->timeAttack);
    EXPECT_FALSE(mainGame->paused);
    EXPECT_EQ(mainGame->player.lifeCount, Pemble::kStartLives);
}

}  // namespace
