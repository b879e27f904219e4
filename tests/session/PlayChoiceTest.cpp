// What the player chooses on the title and in the level select is given by the session's step, once, and acted on
// after the step: a level or a time attack starts there, the stored best of a selected level is checked there (no
// screen's method under way), and the game is left the edit, the new level and the quit. The time attack plays the
// same whether the title or the select started it; each way of playing leads on as it says, in a game.

#include "session/Session.h"

#include "core/Globals.h"
#include "core/Input.h"
#include "player/Pemble.h"
#include "screens/GameOver.h"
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
using What = PlayChoice::What;

namespace {

using ScreenNow = Level* (*)();

using testsupport::kPatience;
using testsupport::stepUntil;

// Flat ground and the pole a few steps from the start: holding Right reaches it in a few seconds.
std::string shortLevel(const std::string& name) {
    std::ostringstream text;
    text << "size 1650 768\nname " << name << "\nclock 120\ngrid 0\n";
    for (const char* row : {"11|", "12|"}) {
        text << row << std::string(30, '#') << "\n";
    }
    text << "end\npole 600 129\n";
    return text.str();
}

class PlayChoices : public testing::Test {
protected:
    PlayChoices() : home(temp.path / "data") {
        fs::create_directories(temp.path / "test");
        std::ofstream(temp.path / "test" / "a.level") << shortLevel("A1");
        std::ofstream(temp.path / "test" / "b.level") << shortLevel("A2");
        std::ofstream(temp.path / "test" / World::kPackFile) << "name = Test\nlevel = a.level\nlevel = b.level\n";
    }
    std::string file(const char* name) const { return (temp.path / "test" / name).string(); }
    // The test world, added to the select's worlds; gives its index there.
    std::size_t addWorld() const {
        std::ostringstream warnings;
        levelSelect->worlds.push_back(World::read((temp.path / "test").string(), warnings));
        return levelSelect->worlds.size() - 1;
    }
    // Pauses, and chooses the pause menu's quit (Up goes round to it).
    static void quitFromThePause(Session& session) {
        session.input.press(Input::Pause);
        session.step();
        session.input.press(Input::MenuUp);
        session.step();
        session.input.press(Input::MenuChoose);
        session.step();
    }

    ScopedGlobals globals;
    TemporaryFolder temp;
    ScopedDataHome home;
};

// Each choice comes back from the step that made it, and from no other; the game's own (edit, new level, quit) leave
// the session where it was.
TEST_F(PlayChoices, TheStepGivesEachChoiceOnceAndStartsTheLevelOrTheTimeAttack) {
    using Mode = LevelSelect::Choice::Mode;
    struct Case {
        const char* name;
        std::optional<What> onTheTitle;  // else chosen in the select, at the test world's second level
        Mode inTheSelect;
        PlayChoice given;
        bool startsATimeAttack;
        bool showsTheLives;
    };
    const Case cases[] = {
        {"the title's time attack", What::TimeAttack, Mode::Lives, {What::TimeAttack}, true, false},
        {"the title's quit", What::Quit, Mode::Lives, {What::Quit}, false, false},
        {"the select's play", std::nullopt, Mode::Lives, {What::Play, true, 0, 1}, false, true},
        {"the select's time attack", std::nullopt, Mode::TimeAttack, {What::TimeAttack, true, 0, 1}, true, false},
        {"the select's edit", std::nullopt, Mode::Edit, {What::Edit, true, 0, 1}, false, false},
        {"the select's new level", std::nullopt, Mode::NewLevel, {What::NewLevel, true, 0, 1}, false, false},
    };
    for (const Case& c : cases) {
        Session session(nullptr, file("a.level"));
        PlayChoice expected = c.given;
        if (c.onTheTitle) {
            currentLevel = mainMenu;
            mainMenu->chosen = PlayChoice{*c.onTheTitle};
        } else {
            expected.world = addWorld();
            currentLevel = levelSelect;
            levelSelect->chosen = LevelSelect::Choice{expected.world, 1, c.inTheSelect};
        }
        Level* const before = currentLevel;
        EXPECT_EQ(session.step(), expected) << c.name;
        EXPECT_EQ(mainGame->timeAttack, c.startsATimeAttack) << c.name;
        if (c.startsATimeAttack) {
            EXPECT_EQ(currentLevel, mainGame) << c.name;
            EXPECT_EQ(mainGame->levelFile, file(c.onTheTitle ? "a.level" : "b.level")) << c.name;
        } else if (c.showsTheLives) {
            EXPECT_EQ(currentLevel, lives) << c.name;
            EXPECT_EQ(lives->levelShown(), "A2") << c.name;
        } else {
            EXPECT_EQ(currentLevel, before) << c.name << ": the game's to act on, not the session's";
        }
        EXPECT_EQ(session.step(), PlayChoice()) << c.name << ": given twice";
    }
}

// The title's time attack chosen with the keys, as the player chooses it: its step gives it.
TEST_F(PlayChoices, TheTitlesTimeAttackChosenWithTheKeysIsGivenByItsStep) {
    Session session(nullptr, file("a.level"));
    std::vector<What> given;
    for (std::uint64_t step = 0; step < MainMenu::TimeAttack; ++step) {
        session.input.press(Input::MenuDown);
        given.push_back(session.step().what);
    }
    session.input.press(Input::MenuChoose);
    given.push_back(session.step().what);
    std::vector<What> expected(MainMenu::TimeAttack, What::Nothing);
    expected.push_back(What::TimeAttack);
    EXPECT_EQ(given, expected);
    EXPECT_TRUE(mainGame->timeAttack);
    EXPECT_EQ(currentLevel, mainGame);
}

// A run of the select's time attack is kept as the level's best. Chosen in the next game, the best is checked in a
// game of its own once the select's step has ended (the choice taken, nothing of the new attempt begun); it passes
// the check, which plays it from the title's opening, and is the run to beat.
TEST_F(PlayChoices, ASelectedLevelsBestIsCheckedAfterTheStepAndPasses) {
    std::uint64_t kept = 0;
    {
        Session session(nullptr, file("a.level"));
        session.timeAttack->keepRun = [](std::uint64_t, const Replay&) { return true; };  // the player's own play
        currentLevel = levelSelect;
        levelSelect->chosen = LevelSelect::Choice{addWorld(), 1, LevelSelect::Choice::Mode::TimeAttack};
        session.step();
        session.input.keys[KeyCode::Right] = true;
        ASSERT_TRUE(stepUntil(session, [] { return currentLevel == timeAttackResults; }));
        ASSERT_TRUE(mainGame->run.keptAsBest);
        kept = mainGame->run.runSteps;
    }

    // The next game: the select's time attack of the same level.
    Session session(nullptr, file("a.level"));
    session.timeAttack->keepRun = [](std::uint64_t, const Replay&) { return true; };
    const std::size_t world = addWorld();
    currentLevel = levelSelect;
    struct Seen {
        int checks = 0;
        std::string levelBuilt;
        bool timeAttack = true;
        bool choiceWaiting = true;
        std::string problem = "not checked";
    } seen;
    MainGame* const game = mainGame;
    LevelSelect* const select = levelSelect;
    session.checkBest = [&](const std::string& levelFile, std::uint64_t runSteps, const Replay& replay) {
        ++seen.checks;
        seen.levelBuilt = game->levelFile;
        seen.timeAttack = game->timeAttack;
        seen.choiceWaiting = select->chosen.has_value();
        BestRunCheck::Result result = BestRunCheck::check(levelFile, runSteps, replay);
        seen.problem = result.problem;
        return result;
    };
    session.step();  // the select, for a step
    ASSERT_EQ(seen.checks, 0);
    levelSelect->chosen = LevelSelect::Choice{world, 1, LevelSelect::Choice::Mode::TimeAttack};
    const PlayChoice given = session.step();

    EXPECT_EQ(given, (PlayChoice{What::TimeAttack, true, world, 1}));
    EXPECT_EQ(seen.checks, 1);
    EXPECT_FALSE(seen.choiceWaiting) << "checked before the select's choice was taken";
    EXPECT_EQ(seen.levelBuilt, file("a.level")) << "checked after the time attack began to start";
    EXPECT_FALSE(seen.timeAttack) << "checked inside the start of the time attack";
    EXPECT_EQ(seen.problem, "") << "the select's run does not play the same from the title";
    EXPECT_EQ(currentLevel, mainGame);
    EXPECT_EQ(mainGame->levelFile, file("b.level"));
    EXPECT_EQ(mainGame->run.bestSteps, std::optional<std::uint64_t>(kept));
}

// The same keys from the step that chose: the title's time attack and the select's, on the same level, reach the pole
// in the same step and the same run time, with the hero at the same place at every step.
TEST_F(PlayChoices, TheTitlesAndTheSelectsTimeAttackPlayTheSame) {
    struct Played {
        std::uint64_t stepsToThePole = 0;
        std::uint64_t runSteps = 0;
        std::vector<float> heroX;
    };
    const auto play = [&](bool fromSelect) {
        Played played;
        Session session(nullptr, file("a.level"));
        if (fromSelect) {
            const std::size_t world = addWorld();
            currentLevel = levelSelect;
            levelSelect->chosen = LevelSelect::Choice{world, 0, LevelSelect::Choice::Mode::TimeAttack};
        } else {
            currentLevel = mainMenu;
            mainMenu->chosen = PlayChoice{What::TimeAttack};
        }
        session.step();
        EXPECT_TRUE(mainGame->timeAttack);
        EXPECT_EQ(mainGame->levelFile, file("a.level"));
        session.input.keys[KeyCode::Right] = true;
        while (!Session::heroTouchedPole() && played.stepsToThePole < kPatience) {
            session.step();
            ++played.stepsToThePole;
            played.heroX.push_back(mainGame->player.getPosition().x);
        }
        played.runSteps = mainGame->run.runSteps;
        return played;
    };
    const Played title = play(false);
    const Played select = play(true);
    ASSERT_LT(title.stepsToThePole, kPatience);
    EXPECT_EQ(select.stepsToThePole, title.stepsToThePole);
    EXPECT_EQ(select.runSteps, title.runSteps);
    EXPECT_EQ(select.heroX, title.heroX);
}

// In a game, each way of playing: a death with lives left leads to the lives screen and costs a life; the last
// life's death to the game over (or, in a time attack, a new attempt at once with its one life); the level's end
// to the next level, the victory, the select or the results; the pause menu's quit to the title or the select, with
// a new game's lives.
TEST_F(PlayChoices, EachWayOfPlayingLeadsOnInAGame) {
    enum class Way { Alone, World, Select, TitleTimeAttack, SelectTimeAttack, TestPlay };
    struct Case {
        const char* name;
        Way way;
        ScreenNow afterADeath;
        int livesAfterADeath;
        ScreenNow afterTheLastLife;
        ScreenNow afterTheEnd;
        const char* levelAfterTheEnd;
        ScreenNow afterAQuit;
    };
    // The screens are built by each session: the table names them by the globals that will hold them.
    const ScreenNow kLives = [] { return static_cast<Level*>(lives); };
    const ScreenNow kGame = [] { return static_cast<Level*>(mainGame); };
    const ScreenNow kOver = [] { return static_cast<Level*>(gameOver); };
    const ScreenNow kWin = [] { return static_cast<Level*>(youWin); };
    const ScreenNow kTitle = [] { return static_cast<Level*>(mainMenu); };
    const ScreenNow kSelect = [] { return static_cast<Level*>(levelSelect); };
    const ScreenNow kResults = [] { return static_cast<Level*>(timeAttackResults); };
    const int lost = Pemble::kStartLives - 1;
    const Case cases[] = {
        {"a level alone", Way::Alone, kLives, lost, kOver, kWin, "a.level", kTitle},
        {"a world", Way::World, kLives, lost, kOver, kLives, "b.level", kTitle},
        {"a level from the select", Way::Select, kLives, lost, kOver, kSelect, "a.level", kSelect},
        {"the title's time attack", Way::TitleTimeAttack, kGame, 1, kGame, kResults, "a.level", kTitle},
        {"the select's time attack", Way::SelectTimeAttack, kGame, 1, kGame, kResults, "a.level", kSelect},
        {"the editor's test play", Way::TestPlay, kLives, lost, kOver, kWin, "a.level", kTitle},
    };
    enum class Moment { Death, LastLife, End, Quit };
    for (const Case& c : cases) {
        for (const Moment moment : {Moment::Death, Moment::LastLife, Moment::End, Moment::Quit}) {
            const char* const moments[] = {"a death", "the last life", "the level's end", "a quit"};
            const std::string name = std::string(c.name) + ", " + moments[static_cast<int>(moment)];
            Session session(nullptr, file("a.level"));
            const std::size_t world = addWorld();
            std::ostringstream warnings;
            session.playWorld(World::read((temp.path / "test").string(), warnings));
            switch (c.way) {
            case Way::Alone:
            case Way::World:
                if (c.way == Way::Alone) {
                    mainGame->titleWorld = nullptr;
                }
                session.input.press(Input::MenuChoose);  // "start game"
                session.step();
                break;
            case Way::Select:
            case Way::SelectTimeAttack:
                currentLevel = levelSelect;
                levelSelect->chosen = LevelSelect::Choice{
                    world, 0,
                    c.way == Way::Select ? LevelSelect::Choice::Mode::Lives : LevelSelect::Choice::Mode::TimeAttack};
                session.step();
                break;
            case Way::TitleTimeAttack:
                mainMenu->chosen = PlayChoice{What::TimeAttack};
                session.step();
                break;
            case Way::TestPlay:
                mainGame->startTestPlay(std::nullopt);
                break;
            }
            ASSERT_TRUE(stepUntil(session, [] { return currentLevel == mainGame; })) << name;
            ASSERT_EQ(mainGame->levelFile, file("a.level")) << name;
            Pemble& hero = mainGame->player;
            switch (moment) {
            case Moment::Death:
            case Moment::LastLife:
                if (moment == Moment::LastLife) {
                    hero.lifeCount = 1;
                }
                session.step();
                hero.die();
                ASSERT_TRUE(stepUntil(session, [&] { return currentLevel != mainGame || hero.alive; })) << name;
                EXPECT_EQ(currentLevel, moment == Moment::Death ? c.afterADeath() : c.afterTheLastLife()) << name;
                if (moment == Moment::Death) {
                    EXPECT_EQ(hero.lifeCount, c.livesAfterADeath) << name;
                } else {
                    EXPECT_EQ(hero.lifeCount, c.afterTheLastLife() == mainGame ? 1 : Pemble::kStartLives) << name;
                }
                break;
            case Moment::End:
                hero.lifeCount = Pemble::kStartLives + 2;
                session.input.keys[KeyCode::Right] = true;
                ASSERT_TRUE(stepUntil(session, [] { return currentLevel != mainGame; })) << name;
                session.input.keys[KeyCode::Right] = false;
                EXPECT_EQ(currentLevel, c.afterTheEnd()) << name;
                EXPECT_EQ(mainGame->levelFile, file(c.levelAfterTheEnd)) << name;
                // Carried on to the next level and into the results; a new game's after the game's end.
                EXPECT_EQ(hero.lifeCount, c.afterTheEnd() == lives || c.afterTheEnd() == timeAttackResults
                                              ? Pemble::kStartLives + 2
                                              : Pemble::kStartLives)
                    << name;
                break;
            case Moment::Quit:
                hero.lifeCount = Pemble::kStartLives + 2;
                quitFromThePause(session);
                EXPECT_EQ(currentLevel, c.afterAQuit()) << name;
                EXPECT_EQ(hero.lifeCount, Pemble::kStartLives) << name;
                EXPECT_FALSE(mainGame->timeAttack) << name;
                break;
            }
        }
    }
}

}  // namespace
