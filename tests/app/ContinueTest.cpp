// "save and quit" from the pause menu and the title's "continue", in the game as the player meets it: the file in
// the state folder, the title's offer, the game back at the very step and paused, and the files that cannot be
// continued set aside with the title as it is without one.

#include "app/Game.h"
#include "core/Globals.h"
#include "screens/MainGame.h"
#include "screens/MainMenu.h"
#include "session/SavedGame.h"
#include "session/Session.h"
#include "world/World.h"

#include "support/FileText.h"
#include "support/ScriptedEvents.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <initializer_list>
#include <memory>
#include <sstream>
#include <string>

using namespace testing_support;

namespace {

constexpr float kDt = 1.f / 60.f;
constexpr int kMostFrames = 2000;  // far more than the title, the lives screen and the walk need

void tap(Game& game, sf::Keyboard::Key key) {
    game.handleEvent(scripted_events::keyEvent(true, key));
    game.frame(kDt);
    game.handleEvent(scripted_events::keyEvent(false, key));
    game.frame(kDt);
}

// A game as the entry point makes it: the shipped world from the title, again in every game built anew.
std::unique_ptr<Game> newGame() {
    auto game = std::make_unique<Game>();
    std::ostringstream warnings;
    const World world = World::shipped(warnings);
    game->session()->playWorld(world);
    Game* shown = game.get();
    game->sessionRebuilt = [shown, world] { shown->session()->playWorld(world); };
    game->frame(kDt);
    return game;
}

struct AtTheSave {
    float clock = 0.f;
    sf::Vector2f hero;
    sf::Image picture;
};

// From the title into the level, a run to the right, a pause (pictured on "resume"), then "save and quit", two up
// from "resume" around the menu.
AtTheSave playAndSave(Game& game) {
    tap(game, sf::Keyboard::Enter);
    for (int frame = 0; frame < kMostFrames && currentLevel != mainGame; ++frame) {
        game.frame(kDt);
    }
    EXPECT_EQ(currentLevel, mainGame);
    game.handleEvent(scripted_events::keyEvent(true, sf::Keyboard::Right));
    for (int frame = 0; frame < 90; ++frame) {
        game.frame(kDt);
    }
    game.handleEvent(scripted_events::keyEvent(false, sf::Keyboard::Right));
    tap(game, sf::Keyboard::Escape);
    EXPECT_TRUE(mainGame->paused);
    AtTheSave at{levelTime, mainGame->player.getPosition(), game.picture()};
    tap(game, sf::Keyboard::Up);
    tap(game, sf::Keyboard::Up);
    EXPECT_EQ(mainGame->pauseMenu.focus.focus, PauseMenu::SaveAndQuit);
    tap(game, sf::Keyboard::Enter);
    return at;
}

TEST(Continue, SaveAndQuitKeepsTheGameAndContinueBringsItBackPausedAtTheSameStep) {
    const std::string path = SavedGame::defaultPath();
    AtTheSave saved;
    {
        std::unique_ptr<Game> game = newGame();
        EXPECT_FALSE(mainMenu->continueOffered);
        saved = playAndSave(*game);
        EXPECT_EQ(currentLevel, mainMenu) << "save and quit goes to the title";
        EXPECT_TRUE(mainMenu->continueOffered);
        ASSERT_TRUE(std::filesystem::is_regular_file(path));
    }
    // The game closed and started again: the title offers the saved game, a step to the right of "start game".
    std::unique_ptr<Game> game = newGame();
    ASSERT_TRUE(mainMenu->continueOffered);
    tap(*game, sf::Keyboard::Right);
    EXPECT_TRUE(mainMenu->continueFocused);
    game->handleEvent(scripted_events::keyEvent(true, sf::Keyboard::Enter));
    game->frame(kDt);
    ASSERT_EQ(currentLevel, mainGame);
    EXPECT_TRUE(mainGame->paused) << "a game saved from the pause comes back paused";
    EXPECT_EQ(mainGame->pauseMenu.focus.focus, PauseMenu::Resume);
    EXPECT_EQ(levelTime, saved.clock);
    EXPECT_EQ(mainGame->player.getPosition(), saved.hero);
    const sf::Image now = game->picture();
    ASSERT_EQ(now.getSize(), saved.picture.getSize());
    EXPECT_TRUE(std::equal(now.getPixelsPtr(), now.getPixelsPtr() + now.getSize().x * now.getSize().y * 4,
                           saved.picture.getPixelsPtr()))
        << "the continued game does not look as it did at the save";
    EXPECT_FALSE(std::filesystem::exists(path)) << "the game is back: its file has done its work";
    EXPECT_FALSE(mainMenu->continueOffered);
    // And it plays on from there: unpaused, the clock runs again.
    game->handleEvent(scripted_events::keyEvent(false, sf::Keyboard::Enter));
    tap(*game, sf::Keyboard::Escape);
    for (int frame = 0; frame < 120; ++frame) {
        game->frame(kDt);
    }
    EXPECT_FALSE(mainGame->paused);
    EXPECT_LT(levelTime, saved.clock);
}

// A game saved, played on from the title and saved again comes back at the second save: the first one's way to
// the title is a part of the game, though no key asked for it.
TEST(Continue, AGameSavedTwiceComesBackAtItsSecondSave) {
    AtTheSave second;
    {
        std::unique_ptr<Game> game = newGame();
        playAndSave(*game);
        ASSERT_EQ(currentLevel, mainMenu);
        second = playAndSave(*game);
        ASSERT_EQ(currentLevel, mainMenu);
    }
    std::unique_ptr<Game> game = newGame();
    ASSERT_TRUE(mainMenu->continueOffered);
    tap(*game, sf::Keyboard::Right);
    tap(*game, sf::Keyboard::Enter);
    ASSERT_EQ(currentLevel, mainGame);
    EXPECT_TRUE(mainGame->paused);
    EXPECT_EQ(levelTime, second.clock);
    EXPECT_EQ(mainGame->player.getPosition(), second.hero);
    EXPECT_FALSE(std::filesystem::exists(SavedGame::defaultPath()));
}

// What stands at the saved game's path at start-up and is no game to continue: each is set aside, and the title is
// the one without a saved game.
TEST(Continue, ADamagedFileIsSetAsideAtStartUpAndTheTitleOffersNothing) {
    struct Case {
        const char* name;
        std::function<void(const std::filesystem::path&)> make;
    };
    const Case cases[] = {
        {"Garbage",
         [](const std::filesystem::path& at) { std::ofstream(at) << "pellimor-saved-game 1\nrules 1\n\x1b[2J"; }},
        {"OtherRules",
         [](const std::filesystem::path& at) { std::ofstream(at) << "pellimor-saved-game 1\nrules 0\n"; }},
        {"Folder", [](const std::filesystem::path& at) { std::filesystem::create_directory(at); }},
        {"Link",
         [](const std::filesystem::path& at) {
             std::ofstream(at.string() + "-elsewhere") << "anything\n";
             std::filesystem::create_symlink(at.string() + "-elsewhere", at);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::filesystem::path path = SavedGame::defaultPath();
        std::filesystem::remove_all(path.parent_path());
        std::filesystem::create_directories(path.parent_path());
        c.make(path);
        std::unique_ptr<Game> game = newGame();
        EXPECT_FALSE(mainMenu->continueOffered);
        EXPECT_FALSE(std::filesystem::exists(std::filesystem::symlink_status(path)));
        EXPECT_TRUE(std::filesystem::exists(std::filesystem::symlink_status(path.string() + SavedGame::kAsideSuffix)));
        // Right on "start game" moves nothing without a saved game.
        tap(*game, sf::Keyboard::Right);
        EXPECT_FALSE(mainMenu->continueFocused);
    }
}

TEST(Continue, AContinueThatDoesNotComeBackLeavesTheFileSetAsideNotDeleted) {
    const std::string path = SavedGame::defaultPath();
    {
        std::unique_ptr<Game> game = newGame();
        playAndSave(*game);
    }
    // The same game, said to have ended with other points: read well, but it cannot come back as saved.
    std::string text = readFile(path);
    const std::size_t score = text.find(" score=");
    ASSERT_NE(score, std::string::npos);
    text.insert(score + 7, "9");
    std::ofstream(path, std::ios::trunc) << text;
    std::unique_ptr<Game> game = newGame();
    ASSERT_TRUE(mainMenu->continueOffered);
    tap(*game, sf::Keyboard::Right);
    tap(*game, sf::Keyboard::Enter);
    EXPECT_EQ(currentLevel, mainMenu) << "the title as at start-up";
    EXPECT_FALSE(mainMenu->continueOffered);
    EXPECT_FALSE(std::filesystem::exists(path));
    EXPECT_EQ(readFile(path + SavedGame::kAsideSuffix), text) << "set aside whole, never deleted";
}

TEST(Continue, TheTimeAttacksPauseOffersNoSave) {
    std::unique_ptr<Game> game = newGame();
    mainMenu->focus.focus = MainMenu::TimeAttack;
    tap(*game, sf::Keyboard::Enter);
    ASSERT_TRUE(mainGame->timeAttack);
    tap(*game, sf::Keyboard::Escape);
    ASSERT_TRUE(mainGame->paused);
    tap(*game, sf::Keyboard::Up);
    tap(*game, sf::Keyboard::Up);
    ASSERT_EQ(mainGame->pauseMenu.focus.focus, PauseMenu::SaveAndQuit);
    tap(*game, sf::Keyboard::Enter);
    EXPECT_EQ(currentLevel, mainGame);
    EXPECT_TRUE(mainGame->paused);
    EXPECT_FALSE(std::filesystem::exists(SavedGame::defaultPath()));
}

}  // namespace
