// A world played through in a windowless session: each level's end leads to the next level's lives screen with the
// lives, score and coins carried over, the last one to the victory; a level chosen in the level select is played
// alone and leads back there; a recording names every level it passed through and plays back the same. Time attacks
// in the same short levels: what one attempt leaves is not the next one's, nor one level's best another keeper's.

#include "session/Session.h"

#include "core/Globals.h"
#include "core/Input.h"
#include "player/Pemble.h"
#include "replay/ReplayPlayer.h"
#include "replay/ReplayRecorder.h"
#include "screens/LevelSelect.h"
#include "screens/Lives.h"
#include "screens/MainGame.h"
#include "screens/MainMenu.h"
#include "screens/TimeAttackResults.h"
#include "screens/YouWin.h"
#include "support/ScopedDataHome.h"
#include "support/SessionSteps.h"
#include "support/TemporaryFolder.h"
#include "support/TestSupport.h"
#include "timeattack/PersonalBests.h"
#include "world/World.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <sstream>
#include <vector>

namespace fs = std::filesystem;
using namespace testing_support;

namespace {

// Flat ground and the pole a few steps from the start: holding Right reaches the castle in a few seconds.
std::string shortLevel(const std::string& name, int clock) {
    std::ostringstream text;
    text << "size 1650 768\nname " << name << "\nclock " << clock << "\ngrid 0\n";
    for (const char* row : {"11|", "12|"}) {
        text << row << std::string(30, '#') << "\n";
    }
    text << "end\npole 600 129\n";
    return text.str();
}

using testsupport::kPatience;
using testsupport::stepUntil;
// Lives, coins and score of a game well under way, each unlike a new game's.
constexpr int kLivesCarried = Pemble::kStartLives + 2;
constexpr int kCoinsCarried = 17;
constexpr int kScoreCarried = 4200;
constexpr int kSlowSpeed = 70;    // percent: an assist the player may choose
constexpr float kMidway = 300.f;  // on the way from the start to the pole

class WorldFlow : public testing::Test {
protected:
    WorldFlow() : home(temp.path / "data") {
        fs::create_directories(worldFolder());
        write("a.level", shortLevel("A1", 120));
        write("b.level", shortLevel("A2", 130));
        write(World::kPackFile, "name = Test\nlevel = a.level\nlevel = b.level\n");
    }
    fs::path worldFolder() const { return temp.path / "test"; }
    std::string file(const char* name) const { return (worldFolder() / name).string(); }
    void write(const char* name, const std::string& text) { std::ofstream(worldFolder() / name) << text; }
    World world() const {
        std::ostringstream warnings;
        return World::read(worldFolder().string(), warnings);
    }

    // From a lives screen: the level's start, then Right held to the castle and the count-down's end.
    static bool playToTheEnd(Session& session) {
        if (!stepUntil(session, [] { return currentLevel == mainGame; })) {
            return false;
        }
        session.input.keys[KeyCode::Right] = true;
        const bool left = stepUntil(session, [] { return currentLevel != mainGame; });
        session.input.keys[KeyCode::Right] = false;
        return left;
    }

    ScopedGlobals globals;
    TemporaryFolder temp;
    ScopedDataHome home;
};

TEST_F(WorldFlow, EachLevelLeadsToTheNextAndTheLastToTheVictory) {
    Replay recorded;
    {
        Session session(nullptr, file("a.level"));
        session.playWorld(world());
        ReplayRecorder recorder(Replay::hashFile(file("a.level")));
        session.stepHook = &recorder;

        session.input.press(Input::MenuChoose);  // "start game"
        session.step();
        ASSERT_EQ(currentLevel, lives);
        EXPECT_EQ(lives->levelShown(), "A1");
        EXPECT_EQ(mainGame->levelInfo.name, "A1");
        // A game that has gained and spent along the way: none of them is what a new game starts with, so a level's
        // end that gave a new game's lives, score or coins shows.
        Pemble& hero = mainGame->player;
        hero.lifeCount = kLivesCarried;
        hero.coins = kCoinsCarried;
        hero.score = kScoreCarried;

        ASSERT_TRUE(playToTheEnd(session));
        EXPECT_EQ(currentLevel, lives);  // not the victory
        EXPECT_EQ(lives->levelShown(), "A2");
        EXPECT_EQ(mainGame->levelFile, file("b.level"));
        EXPECT_EQ(levelTime, 130.f);  // the next level's own clock
        EXPECT_EQ(hero.lifeCount, kLivesCarried);
        EXPECT_EQ(lives->countText.getString().toAnsiString(), std::to_string(kLivesCarried));
        EXPECT_EQ(hero.coins, kCoinsCarried);
        EXPECT_GT(hero.score, kScoreCarried);  // and the pole's and the count-down's points on top
        ASSERT_TRUE(stepUntil(session, [] { return currentLevel == mainGame; }));
        EXPECT_EQ(hero.lifeCount, kLivesCarried) << "the next level's start gave a new game's lives";
        EXPECT_EQ(hero.coins, kCoinsCarried);
        EXPECT_TRUE(session.progress->finished(Replay::hashFile(file("a.level"))));

        ASSERT_TRUE(playToTheEnd(session));
        EXPECT_EQ(currentLevel, youWin);
        EXPECT_EQ(mainGame->player.score, 0);  // reset after the victory, as after the one level
        EXPECT_TRUE(session.progress->finished(Replay::hashFile(file("b.level"))));
        session.step();
        recorded = recorder.finish(Session::outcome());
    }
    EXPECT_EQ(recorded.laterLevels, std::vector<std::string>{Replay::hashFile(file("b.level"))});
    EXPECT_EQ(recorded.outcome.screen, "you-win");

    // The recording plays back to the same end.
    {
        Session session(nullptr, file("a.level"));
        session.playWorld(world());
        ReplayPlayer player(recorded);
        session.playBack(player);
        EXPECT_TRUE(player.finished());
        EXPECT_EQ(Session::outcome(), recorded.outcome);
    }
    // On a world whose second level changed since, it stops where the game goes on to that level.
    write("b.level", shortLevel("A2", 131));
    {
        Session session(nullptr, file("a.level"));
        session.playWorld(world());
        ReplayPlayer player(recorded);
        session.playBack(player);
        EXPECT_FALSE(player.finished());
        EXPECT_NE(player.levelProblem().find("the game went on to the level " + Replay::hashFile(file("b.level"))),
                  std::string::npos)
            << player.levelProblem();
        EXPECT_EQ(mainGame->levelFile, file("b.level"));
    }
}

// The level alone, as --level plays it: its end is the designed victory.
TEST_F(WorldFlow, WithoutAWorldTheOneLevelEndsInTheVictory) {
    Session session(nullptr, file("a.level"));
    session.input.press(Input::MenuChoose);
    session.step();
    ASSERT_TRUE(playToTheEnd(session));
    EXPECT_EQ(currentLevel, youWin);
    EXPECT_EQ(lives->levelShown(), Lives::kNameInPicture);
}

// Game over in a world goes back to the title; the next "start game" begins the world again.
TEST_F(WorldFlow, GameOverGoesToTheTitleAndTheNextGameStartsAtTheFirstLevel) {
    Session session(nullptr, file("a.level"));
    session.playWorld(world());
    session.input.press(Input::MenuChoose);
    session.step();
    ASSERT_TRUE(playToTheEnd(session));
    ASSERT_EQ(mainGame->levelFile, file("b.level"));
    mainGame->player.lifeCount = 1;
    ASSERT_TRUE(stepUntil(session, [] { return currentLevel == mainGame; }));
    mainGame->player.die();
    ASSERT_TRUE(stepUntil(session, [] { return currentLevel == mainMenu; }));
    session.input.press(Input::MenuChoose);
    session.step();
    EXPECT_EQ(currentLevel, lives);
    EXPECT_EQ(mainGame->levelFile, file("a.level"));
    EXPECT_EQ(lives->levelShown(), "A1");
}

// A level chosen in the select: played alone with fresh lives, then back to the select; as a time attack, back to
// the select after its results, and the title's time attack plays the session's own level again.
TEST_F(WorldFlow, ALevelFromTheSelectLeadsBackToIt) {
    Session session(nullptr, file("a.level"));
    levelSelect->worlds.push_back(world());
    const std::size_t test = levelSelect->worlds.size() - 1;

    levelSelect->chosen = LevelSelect::Choice{test, 1, LevelSelect::Choice::Mode::Lives};
    session.step();
    ASSERT_EQ(currentLevel, lives);
    EXPECT_EQ(lives->levelShown(), "A2");
    ASSERT_TRUE(playToTheEnd(session));
    EXPECT_EQ(currentLevel, levelSelect);
    EXPECT_EQ(mainGame->player.score, 0);
    EXPECT_TRUE(session.progress->finished(Replay::hashFile(file("b.level"))));

    levelSelect->chosen = LevelSelect::Choice{test, 1, LevelSelect::Choice::Mode::TimeAttack};
    session.step();
    EXPECT_TRUE(mainGame->timeAttack);
    EXPECT_EQ(mainGame->levelFile, file("b.level"));
    ASSERT_TRUE(playToTheEnd(session));
    ASSERT_EQ(currentLevel, timeAttackResults);
    mainGame->endTimeAttack();  // the results' "back"
    EXPECT_EQ(currentLevel, levelSelect);

    currentLevel = mainMenu;
    mainGame->startTimeAttack();
    EXPECT_EQ(mainGame->levelFile, file("a.level"));
}

// A slow attempt is never a best; the attempt after it, at full speed, is one again, whichever way it starts: the
// results' "try again", the restart key in the middle of the slow one, or the title's time attack chosen anew.
TEST_F(WorldFlow, AnAttemptAtFullSpeedAfterASlowOneIsABestAgain) {
    enum class Next { TryAgain, RestartMidway, FromTheTitle };
    for (const Next next : {Next::TryAgain, Next::RestartMidway, Next::FromTheTitle}) {
        const int name = static_cast<int>(next);
        Session session(nullptr, file("a.level"));
        std::vector<std::uint64_t> offered;
        session.timeAttack->keepRun = [&](std::uint64_t runSteps, const Replay&) {
            offered.push_back(runSteps);
            return true;
        };
        session.settings.gameSpeed = kSlowSpeed;
        currentLevel = mainMenu;
        mainGame->startTimeAttack();
        if (next == Next::RestartMidway) {
            session.input.keys[KeyCode::Right] = true;
            ASSERT_TRUE(stepUntil(session, [] { return mainGame->player.getPosition().x > kMidway; })) << name;
            session.input.keys[KeyCode::Right] = false;
            EXPECT_FALSE(mainGame->run.atFullSpeed()) << name;
            session.settings.gameSpeed = Settings::kFullGameSpeed;
            session.input.keys[KeyCode::F5] = true;
            session.input.press(Input::Restart);
            session.step();
            ASSERT_EQ(mainGame->player.getPosition().x, MainGame::kHeroStartX) << name << ": not a new attempt";
        } else {
            ASSERT_TRUE(playToTheEnd(session)) << name;
            ASSERT_EQ(currentLevel, timeAttackResults) << name;
            EXPECT_TRUE(offered.empty()) << name;
            EXPECT_FALSE(mainGame->run.keptAsBest) << name;
            EXPECT_EQ(TimeAttackResults::verdict(), "AT 70 PERCENT SPEED: NOT A BEST") << name;
            session.settings.gameSpeed = Settings::kFullGameSpeed;
            if (next == Next::TryAgain) {
                session.input.keys[KeyCode::F5] = true;  // the restart action tries again from the results
                session.input.press(Input::Restart);
                session.step();
            } else {
                mainGame->endTimeAttack();
                session.step();  // the title, for a step
                mainGame->startTimeAttack();
            }
        }
        ASSERT_EQ(currentLevel, mainGame) << name;
        ASSERT_TRUE(playToTheEnd(session)) << name;
        ASSERT_EQ(currentLevel, timeAttackResults) << name;
        EXPECT_TRUE(mainGame->run.atFullSpeed()) << name << ": the slow attempt's speed carried over";
        EXPECT_EQ(offered, std::vector<std::uint64_t>{mainGame->run.runSteps}) << name;
        EXPECT_TRUE(mainGame->run.keptAsBest) << name;
        EXPECT_EQ(TimeAttackResults::verdict(), "NEW BEST") << name;
    }
}

// The time attack of a level chosen in the select keeps that level's own best, in its own file; the title's time
// attack, which plays the session's level, hands its runs to the keeper the game gave it, and only those.
TEST_F(WorldFlow, ASelectedLevelsTimeAttackKeepsItsOwnBestAndNeverOffersItToTheTitles) {
    Session session(nullptr, file("a.level"));
    std::vector<std::uint64_t> titleOffers;
    session.timeAttack->keepRun = [&](std::uint64_t runSteps, const Replay&) {
        titleOffers.push_back(runSteps);
        return true;
    };
    levelSelect->worlds.push_back(world());
    const std::size_t test = levelSelect->worlds.size() - 1;
    const std::string second = Replay::hashFile(file("b.level"));
    const auto storedBest = [](const std::string& hash) {
        PersonalBests bests(PersonalBests::defaultFolder(), hash);
        std::ostringstream log;
        bests.load({}, log);
        return bests.best() ? std::optional<std::uint64_t>(bests.best()->runSteps) : std::nullopt;
    };

    levelSelect->chosen = LevelSelect::Choice{test, 1, LevelSelect::Choice::Mode::TimeAttack};
    session.step();
    ASSERT_EQ(mainGame->levelFile, file("b.level"));
    ASSERT_TRUE(playToTheEnd(session));
    ASSERT_EQ(currentLevel, timeAttackResults);
    const std::uint64_t selectRun = mainGame->run.runSteps;
    EXPECT_TRUE(titleOffers.empty()) << "the select's run went to the title's keeper of bests";
    EXPECT_TRUE(mainGame->run.keptAsBest);
    EXPECT_EQ(storedBest(second), selectRun);
    mainGame->endTimeAttack();
    ASSERT_EQ(currentLevel, levelSelect);
    session.step();

    currentLevel = mainMenu;
    mainMenu->chosen = PlayChoice{PlayChoice::What::TimeAttack};  // the title's time attack
    session.step();
    ASSERT_EQ(mainGame->levelFile, file("a.level"));
    ASSERT_TRUE(playToTheEnd(session));
    ASSERT_EQ(currentLevel, timeAttackResults);
    EXPECT_EQ(titleOffers, std::vector<std::uint64_t>{mainGame->run.runSteps});
    EXPECT_EQ(storedBest(Replay::hashFile(file("a.level"))), std::nullopt) << "the title's keeper is the game's";
    EXPECT_EQ(storedBest(second), selectRun);
}

}  // namespace
