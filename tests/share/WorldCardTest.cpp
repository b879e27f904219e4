// A world file opened in the game: its card shows the world and each level's proof as it is played, asks, and
// installs by keyboard, mouse or gamepad; the game then goes on to the level select on the new world. A refused
// file says why in one line on the card, installs nothing, and the game goes on to its title.

#include "share/WorldCard.h"

#include "app/Game.h"
#include "core/Globals.h"
#include "screens/Letterbox.h"
#include "screens/LevelSelect.h"
#include "screens/MainMenu.h"
#include "support/ScopedDataHome.h"
#include "support/TemporaryFolder.h"
#include "support/WorldFiles.h"
#include "world/World.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>
#include <vector>

namespace fs = std::filesystem;
using testing_support::TemporaryFolder;
using testing_support::WorldFiles;

namespace {

constexpr float kDt = 1.f / 60.f;
constexpr auto kPatience = std::chrono::seconds(30);  // the three proofs play in well under a second

sf::Event key(sf::Keyboard::Key code, sf::Event::EventType type = sf::Event::KeyPressed) {
    sf::Event event{};
    event.type = type;
    event.key.code = code;
    return event;
}

// A key pressed and let go, as a player taps it.
template <typename Target>
void tap(Target& target, sf::Keyboard::Key code) {
    target.handleEvent(key(code));
    target.handleEvent(key(code, sf::Event::KeyReleased));
}

template <typename Target>
void tap(Target& target, sf::Keyboard::Key code, sf::Vector2u windowSize) {
    target.handleEvent(key(code), windowSize);
    target.handleEvent(key(code, sf::Event::KeyReleased), windowSize);
}

sf::Event padButton(unsigned button) {
    sf::Event event{};
    event.type = sf::Event::JoystickButtonPressed;
    event.joystickButton.joystickId = 0;
    event.joystickButton.button = button;
    return event;
}

sf::Event click(sf::Vector2f at, sf::Vector2u windowSize) {
    // The picture's point as a pixel of the window, through the letterbox.
    const sf::FloatRect view = Letterbox::viewport(windowSize);
    sf::Event event{};
    event.type = sf::Event::MouseButtonPressed;
    event.mouseButton.button = sf::Mouse::Left;
    event.mouseButton.x =
        static_cast<int>(view.left * windowSize.x + at.x / Letterbox::kPictureWidth * view.width * windowSize.x);
    event.mouseButton.y =
        static_cast<int>(view.top * windowSize.y + at.y / Letterbox::kPictureHeight * view.height * windowSize.y);
    return event;
}

bool within(const std::function<bool()>& done, const std::function<void()>& each) {
    const auto until = std::chrono::steady_clock::now() + kPatience;
    while (!done()) {
        if (std::chrono::steady_clock::now() > until) {
            return false;
        }
        each();
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
}

bool hasLine(const std::vector<std::string>& lines, const std::string& wanted) {
    for (const std::string& line : lines) {
        if (line.find(wanted) != std::string::npos) {
            return true;
        }
    }
    return false;
}

class WorldCardTest : public testing::Test {
protected:
    fs::path dataHome() const { return temporary.path / "data"; }
    std::string data() const { return (dataHome() / "pellimor").string(); }
    fs::path installed() const { return dataHome() / "pellimor" / World::kWorldsFolder / WorldFiles::kId; }

    TemporaryFolder temporary;
    WorldFiles files{temporary.path};
};

TEST_F(WorldCardTest, TheCardShowsTheWorldAndEachLevelsProofThenInstallsByEachWayOfChoosing) {
    const std::string file = files.make("1.0");
    struct Way {
        const char* name;
        std::function<void(WorldCard&)> chooseInstall;
        bool holdsEnter = false;  // the way leaves Enter held down
    };
    const sf::Vector2u window(1280, 800);  // wider than the picture: the letterbox is in the way of a wrong click
    const Way ways[] = {
        {"keyboard",
         [](WorldCard& card) {
             card.handleEvent(key(sf::Keyboard::Enter), {1024, 768});  // held down until the world is in
         },
         true},
        {"mouse",
         [&](WorldCard& card) {
             const sf::FloatRect box = WorldCard::buttonBox(0);
             card.handleEvent(click({box.left + box.width / 2.f, box.top + box.height / 2.f}, window), window);
         }},
        {"gamepad",
         [](WorldCard& card) {
             card.handleEvent(padButton(WorldCard::kSouthButton), {1024, 768});
         }},
    };
    for (const Way& way : ways) {
        SCOPED_TRACE(way.name);
        fs::remove_all(installed());
        WorldCard card(file, data());
        const std::vector<std::string> first = card.lines();
        ASSERT_FALSE(first.empty());
        EXPECT_EQ(first[0], "SHORE WALKS");
        EXPECT_TRUE(hasLine(first, "BY WREN HALLOWAY"));
        EXPECT_TRUE(hasLine(first, "LICENCE CC BY-SA 4.0   VERSION 1.0"));
        EXPECT_TRUE(hasLine(first, "INSTALL IT INTO YOUR WORLDS?"));
        EXPECT_EQ(card.buttons(), (std::vector<WorldCard::Button>{WorldCard::InstallButton, WorldCard::CancelButton}));
        way.chooseInstall(card);
        ASSERT_TRUE(within([&] { return card.stage() == WorldCard::Stage::Installed; }, [&] { card.update(); }));
        const std::vector<std::string> lines = card.lines();
        EXPECT_TRUE(hasLine(lines, "1-2       FINISHABLE: PROVEN"));
        EXPECT_TRUE(hasLine(lines, "NOT PROVEN: ITS PROOF MISSES THE POLE"));
        EXPECT_TRUE(hasLine(lines, "NOT PROVEN: IT HAS NO PROOF"));
        EXPECT_TRUE(hasLine(lines, "INSTALLED"));
        EXPECT_FLOAT_EQ(card.install.progress(), 1.f);
        EXPECT_TRUE(fs::is_regular_file(installed() / World::kPackFile));
        EXPECT_FALSE(card.finished());
        if (way.holdsEnter) {
            // The held Enter repeats: a repeat is no press, and CONTINUE waits for a press of its own.
            card.handleEvent(key(sf::Keyboard::Enter), {1024, 768});
            EXPECT_FALSE(card.finished());
            card.handleEvent(key(sf::Keyboard::Enter, sf::Event::KeyReleased), {1024, 768});
        }
        tap(card, sf::Keyboard::Enter, {1024, 768});  // CONTINUE
        EXPECT_TRUE(card.finished());
    }
}

TEST_F(WorldCardTest, CancelInstallsNothingAndTheSameVersionAsks) {
    const std::string file = files.make("1.0");
    {
        WorldCard card(file, data());
        tap(card, sf::Keyboard::Right, {1024, 768});  // to CANCEL
        tap(card, sf::Keyboard::Enter, {1024, 768});
        EXPECT_TRUE(card.finished());
    }
    {
        WorldCard card(file, data());
        card.handleEvent(padButton(WorldCard::kEastButton), {1024, 768});  // back: the same as CANCEL
        EXPECT_TRUE(card.finished());
    }
    EXPECT_FALSE(fs::exists(installed()));
    WorldInstall first(data());
    ASSERT_TRUE(first.open(file));
    std::string error;
    ASSERT_TRUE(first.install(false, error)) << error;
    WorldCard again(file, data());
    EXPECT_TRUE(hasLine(again.lines(), "THIS VERSION IS INSTALLED: INSTALL IT AGAIN?"));
    WorldCard older(files.make("0.9"), data());
    WorldCard newer(files.make("1.1"), data());
    EXPECT_TRUE(hasLine(newer.lines(), "OLDER VERSION 1.0 INSTALLED: REPLACE IT WITH THIS?"));
    EXPECT_TRUE(hasLine(older.lines(), "NEWER VERSION 1.0 INSTALLED: REPLACE IT WITH THIS?"));
}

TEST_F(WorldCardTest, TheGameShowsTheCardThenGoesOnToTheNewWorldOrAfterARefusalToItsTitle) {
    const testing_support::ScopedDataHome home(dataHome());
    const std::string good = files.make("1.0");
    {
        // One game at a time on a thread: this one ends before the next is built.
        CommandLine::Options options;
        options.worldFile = good;
        Game game(options);
        ASSERT_TRUE(std::holds_alternative<Game::Carding>(game.mode()));
        EXPECT_EQ(game.session(), nullptr);  // no game is built before the card is done
        game.frame(kDt);
        tap(game, sf::Keyboard::Enter);  // INSTALL
        ASSERT_TRUE(
            within([&] { return std::get<Game::Carding>(game.mode()).card->stage() == WorldCard::Stage::Installed; },
                   [&] { game.frame(kDt); }));
        tap(game, sf::Keyboard::Enter);  // CONTINUE
        game.frame(kDt);
        ASSERT_NE(game.session(), nullptr);
        ASSERT_EQ(currentLevel, levelSelect);
        EXPECT_EQ(levelSelect->worlds[levelSelect->world].name, "Shore Walks");
        ASSERT_EQ(levelSelect->shownLevels().size(), 3u);
        EXPECT_EQ(levelSelect->shownLevels()[0].proof, LevelSelect::Shown::Proof::Proven);
        EXPECT_EQ(levelSelect->shownLevels()[1].proof, LevelSelect::Shown::Proof::NotProven);
    }

    // A truncated world file: refused in one line, nothing of it installed, and the game goes on.
    const fs::path cut = temporary.path / "cut.pellimor-world";
    {
        const std::string bytes = WorldFiles::contents(good);
        std::ofstream(cut, std::ios::binary) << bytes.substr(0, bytes.size() / 2);
    }
    fs::remove_all(installed());
    CommandLine::Options refusedOptions;
    refusedOptions.worldFile = cut.string();
    Game refused(refusedOptions);
    WorldCard& card = *std::get<Game::Carding>(refused.mode()).card;
    EXPECT_EQ(card.stage(), WorldCard::Stage::Failed);
    EXPECT_EQ(card.buttons(), std::vector<WorldCard::Button>{WorldCard::ContinueButton});
    EXPECT_TRUE(hasLine(card.lines(), "THIS WORLD FILE CANNOT BE INSTALLED"));
    refused.frame(kDt);
    tap(refused, sf::Keyboard::Enter);
    refused.frame(kDt);
    ASSERT_NE(refused.session(), nullptr);
    EXPECT_EQ(currentLevel, mainMenu);
    EXPECT_FALSE(fs::exists(installed()));
}

}  // namespace
