#include "screens/LevelSelect.h"

#include "core/TextReader.h"
#include "editor/LevelDocument.h"
#include "levelsource/MarkerCatalog.h"
#include "world/LevelTemplate.h"

#include "replay/Replay.h"
#include "screens/MenuButton.h"
#include "screens/ScreenFixture.h"
#include "session/Session.h"
#include "support/FileText.h"
#include "support/ScopedDataHome.h"
#include "support/ScriptedEvents.h"
#include "support/TemporaryFolder.h"
#include "timeattack/PersonalBests.h"
#include "world/MyLevels.h"
#include "world/Progress.h"

#include "app/Gamepad.h"

#include <SFML/Graphics/Image.hpp>
#include <SFML/Window/Keyboard.hpp>

#include <sys/stat.h>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <memory>
#include <optional>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

using namespace screen_fixture;
using namespace scripted_events;
using testing_support::GameHarness;
using testing_support::ScopedDataHome;
using Access = LevelSelect::Access;
using K = sf::Keyboard;
namespace fs = std::filesystem;

namespace {

// ---- the unlock rule ----------------------------------------------------------------------------------------------

struct AccessCase {
    const char* name;
    std::vector<bool> playable;
    std::vector<bool> finished;
    std::vector<Access> expected;

    friend void PrintTo(const AccessCase& c, std::ostream* os) { *os << c.name; }
};

World worldOf(const std::vector<bool>& playable) {
    World world;
    for (std::size_t i = 0; i < playable.size(); ++i) {
        World::Entry entry;
        entry.file = "level" + std::to_string(i) + ".png";
        entry.name = "level" + std::to_string(i);
        entry.problem = playable[i] ? "" : "no such file";
        world.levels.push_back(entry);
    }
    return world;
}

class UnlockRule : public testing::TestWithParam<AccessCase> {};

TEST_P(UnlockRule, ALevelOpensWhenThePlayableLevelBeforeItIsFinished) {
    const AccessCase& c = GetParam();
    EXPECT_EQ(LevelSelect::access(worldOf(c.playable), c.finished), c.expected);
}

constexpr Access O = Access::Open;
constexpr Access L = Access::Locked;
constexpr Access U = Access::Unplayable;

INSTANTIATE_TEST_SUITE_P(
    LevelSelect, UnlockRule,
    testing::Values(AccessCase{"NothingFinishedOpensTheFirstAlone", {1, 1, 1}, {0, 0, 0}, {O, L, L}},
                    AccessCase{"TheFirstFinishedOpensTheSecond", {1, 1, 1}, {1, 0, 0}, {O, O, L}},
                    AccessCase{"AllFinishedOpensAll", {1, 1, 1}, {1, 1, 1}, {O, O, O}},
                    AccessCase{"AFinishedLevelOpensTheNextEvenPastALockedOne", {1, 1, 1}, {0, 1, 0}, {O, L, O}},
                    AccessCase{"AnUnplayableFirstLeavesTheSecondOpen", {0, 1, 1}, {0, 0, 0}, {U, O, L}},
                    AccessCase{"AnUnplayableLevelBetweenIsPassedOver", {1, 0, 1}, {1, 0, 0}, {O, U, O}},
                    AccessCase{"AnUnplayableLevelBetweenOpensNothing", {1, 0, 1}, {0, 0, 0}, {O, U, L}},
                    AccessCase{"NothingPlayable", {0, 0}, {0, 0}, {U, U}}, AccessCase{"NoLevels", {}, {}, {}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(LevelSelectText, AnOverlongLineIsCutWithItsEndShown) {
    EXPECT_EQ(LevelSelect::fitted("MEADOW", 6), "MEADOW");
    EXPECT_EQ(LevelSelect::fitted("MEADOWS", 6), "MEA...");
    EXPECT_EQ(LevelSelect::fitted("MEADOWS", 2), "ME");
}

// ---- the screen in a whole game ------------------------------------------------------------------------------------

constexpr int kGroundY = 650;
constexpr int kBlockRowY = 430;  // the row a small hero bumps from the ground
constexpr unsigned kLevelWidth = 2048;
constexpr unsigned kPoleX = 1400;
constexpr unsigned kPoleY = 129;  // the pole stands on the ground
constexpr int kBlockPitch = 55;
constexpr std::size_t kManyLevels = 20;

// A level image of one screen with `blocks` ground blocks from the left: each count gives its own file, and so its
// own hash.
// A level the level check passes (ground from end to end, the pole and its castle on it past the first screen), told
// apart from the others by a row of `blocks` blocks in the air on its first screen, the part its picture shows.
// Without its pole it fails the check.
void writeLevel(const fs::path& file, int blocks, bool withPole = true) {
    sf::Image image;
    image.create(kLevelWidth, 768, sf::Color::Transparent);
    for (unsigned x = 0; x + kBlockPitch <= kLevelWidth; x += kBlockPitch) {
        image.setPixel(x, kGroundY, sf::Color::Black);
    }
    for (int i = 0; i < blocks; ++i) {
        image.setPixel(static_cast<unsigned>(i * kBlockPitch), kBlockRowY, sf::Color::Black);
    }
    if (withPole) {
        image.setPixel(kPoleX, kPoleY, MarkerCatalog::entry(MarkerKind::Pole).colour);
    }
    ASSERT_TRUE(image.saveToFile(file.string()));
}

void writePack(const fs::path& folder, const std::string& text) {
    fs::create_directories(folder);
    std::ofstream(folder / World::kPackFile) << text;
}

// The data folder of the tests: the shipped world comes first, then "Alpha Isles" (two playable levels, a missing
// one, a third playable one) and "many" with twenty levels.
class LevelSelectScreen : public testing::Test {
protected:
    LevelSelectScreen() : home(temp.path) {
        const fs::path worlds = temp.path / "pellimor" / World::kWorldsFolder;
        const fs::path alpha = worlds / "alpha";
        writePack(alpha, "name = Alpha Isles\nlevel = a1.png\nlevel = a2.png\nlevel = missing.png\nlevel = a3.png\n");
        writeLevel(alpha / "a1.png", 18);
        writeLevel(alpha / "a2.png", 2);
        writeLevel(alpha / "a3.png", 3);
        std::string many;
        for (std::size_t i = 0; i < kManyLevels; ++i) {
            const std::string file = "m" + std::to_string(i) + ".png";
            many += "level = " + file + "\n";
            fs::create_directories(worlds / "many");
            writeLevel(worlds / "many" / file, static_cast<int>(i) + 4);
        }
        writePack(worlds / "many", many);
        harness = std::make_unique<GameHarness>();
    }

    void send(const std::vector<sf::Event>& events) {
        for (const sf::Event& event : events) {
            harness->game().handleEvent(event);
            harness->frames(1, kStep);
        }
    }
    // A click of the left button at a point of the picture (the test window is the picture's size).
    void click(sf::Vector2f at) {
        harness->mouse(static_cast<int>(at.x), static_cast<int>(at.y), true);
        harness->frames(1, kStep);
        harness->mouse(static_cast<int>(at.x), static_cast<int>(at.y), false);
        harness->frames(1, kStep);
    }
    static sf::Vector2f centre(const sf::FloatRect& box) {
        return {box.left + box.width / 2.f, box.top + box.height / 2.f};
    }
    void openSelect() {
        mainMenu->focus.focus = MainMenu::Levels;
        send(tap(K::Enter));
        ASSERT_EQ(current(), levelSelect);
    }
    // The session takes the select's choice in the step that made it: the level it started shows what was chosen.
    // Then back to the select, as the level's end or the time attack's results lead there.
    void expectStarted(std::size_t world, std::size_t level, LevelSelect::Choice::Mode mode) {
        EXPECT_FALSE(levelSelect->chosen);
        EXPECT_EQ(mainGame->levelFile, levelSelect->worlds[world].levels[level].file);
        if (mode == LevelSelect::Choice::Mode::TimeAttack) {
            EXPECT_TRUE(mainGame->timeAttack);
            mainGame->endTimeAttack();
        } else {
            EXPECT_EQ(current(), lives);
            EXPECT_FALSE(mainGame->timeAttack);
            levelSelect->enter();
            currentLevel = levelSelect;
        }
        EXPECT_EQ(current(), levelSelect);
        EXPECT_EQ(levelSelect->world, world);
    }
    void openWorld(std::size_t index) {
        openSelect();
        while (levelSelect->world != index) {
            send(tap(K::Right));
        }
    }

    testing_support::TemporaryFolder temp;
    ScopedDataHome home;
    std::unique_ptr<GameHarness> harness;
};

TEST_F(LevelSelectScreen, TheTitlesNewButtonOpensItByKeysAndByTheMouseAndEscapeOrTheEastButtonGoesBack) {
    ASSERT_EQ(levelSelect->worlds.size(), 4u);
    EXPECT_EQ(levelSelect->worlds[0].name, "World 1");
    EXPECT_EQ(levelSelect->worlds[1].name, "Alpha Isles");
    // The player's own levels come last, a world even before the first is made.
    EXPECT_EQ(levelSelect->worlds[3].name, "MY LEVELS");
    EXPECT_EQ(levelSelect->ownWorld, 3u);

    send(join({tap(K::Down), tap(K::Down), tap(K::Down), tap(K::Down), tap(K::Enter)}));
    EXPECT_EQ(current(), levelSelect);
    send(tap(K::Escape));
    EXPECT_EQ(current(), mainMenu);

    // The title chooses by the held button; the select, by a fresh press, so the hold that opened it chooses nothing.
    const sf::Vector2f onLevels = centre(MenuButton::box(MenuButton::kMenuLevels));
    harness->mouse(static_cast<int>(onLevels.x), static_cast<int>(onLevels.y), true);
    harness->frames(3, kStep);
    EXPECT_EQ(current(), levelSelect);
    EXPECT_FALSE(levelSelect->asking);
    harness->mouse(static_cast<int>(onLevels.x), static_cast<int>(onLevels.y), false);
    send(padTap(Gamepad::kEastButton));
    EXPECT_EQ(current(), mainMenu);
}

TEST_F(LevelSelectScreen, KeysMoveChooseAndSwitchWorldsAndOnlyAnOpenLevelAsksHowToPlayIt) {
    openWorld(1);
    ASSERT_EQ(levelSelect->shownLevels().size(), 4u);
    EXPECT_EQ(levelSelect->focus.focus, 0);

    // A locked level and an unplayable one are shown but never chosen.
    send(join({tap(K::Down), tap(K::Enter)}));
    EXPECT_EQ(levelSelect->shownLevels()[1].access, Access::Locked);
    EXPECT_FALSE(levelSelect->asking);
    send(join({tap(K::Down), tap(K::Space)}));
    EXPECT_EQ(levelSelect->shownLevels()[2].access, Access::Unplayable);
    EXPECT_FALSE(levelSelect->asking);
    EXPECT_FALSE(levelSelect->chosen);

    // The first level asks; Escape backs out of the panel alone, and the answers give the choice.
    send(join({tap(K::Up), tap(K::Up), tap(K::Enter)}));
    EXPECT_TRUE(levelSelect->asking);
    send(tap(K::Escape));
    EXPECT_FALSE(levelSelect->asking);
    EXPECT_EQ(current(), levelSelect);
    EXPECT_FALSE(levelSelect->chosen);
    send(join({tap(K::Enter), tap(K::Down), tap(K::Enter)}));
    EXPECT_FALSE(levelSelect->asking);
    expectStarted(1, 0, LevelSelect::Choice::Mode::TimeAttack);
    send(padTap(Gamepad::kSouthButton));
    send(padTap(Gamepad::kSouthButton));
    expectStarted(1, 0, LevelSelect::Choice::Mode::Lives);

    // Left and Right, and the shoulder buttons, go round the worlds (the player's own last).
    send(tap(K::Right));
    EXPECT_EQ(levelSelect->world, 2u);
    send(tap(K::Right));
    EXPECT_EQ(levelSelect->world, 3u);
    send(tap(K::Right));
    EXPECT_EQ(levelSelect->world, 0u);
    send(tap(K::Left));
    EXPECT_EQ(levelSelect->world, 3u);
    send(padTap(LevelSelect::kNextWorldButton));
    EXPECT_EQ(levelSelect->world, 0u);
    send(padTap(LevelSelect::kPreviousWorldButton));
    EXPECT_EQ(levelSelect->world, 3u);
}

TEST_F(LevelSelectScreen, AnUnplayableLevelShowsItsReasonAndALockedOneTheLevelThatOpensIt) {
    openWorld(1);
    send(join({tap(K::Down), tap(K::Down)}));
    const std::vector<std::string> footer = levelSelect->footer();
    ASSERT_EQ(footer.size(), 3u);
    EXPECT_EQ(footer[0], "NO SUCH FILE: 'MISSING.PNG'");  // the font has no double quote
    EXPECT_EQ(levelSelect->worlds[1].levels[2].problem, "no such file: \"missing.png\"");
    send(tap(K::Up));
    EXPECT_EQ(levelSelect->footer()[0], "FINISH A1 TO OPEN IT");
}

// The check runs as a level's picture is made; a level it fails is read again as one that cannot be played at once:
// its reason shows, it cannot be chosen, and the level after it opens as if it were not there. Mended, the level is
// read again by the next session (the one the game builds after the editor, or the next start) and plays.
TEST_F(LevelSelectScreen, ALevelThatFailsTheCheckIsPassedOverAtOnceAndPlaysOnceMended) {
    const fs::path alpha = temp.path / "pellimor" / World::kWorldsFolder / "alpha";
    writeLevel(alpha / "a2.png", 2, false);
    std::ostringstream log;
    harness->game().session()->progress->markFinished(Replay::hashFile((alpha / "a1.png").string()), log);
    const auto allPicturesMade = [&] {
        for (int frame = 0; frame < 20 && levelSelect->picturesMade(1) < 4; ++frame) {
            harness->frames(1, kStep);
        }
        ASSERT_EQ(levelSelect->picturesMade(1), 4u);
    };

    openWorld(1);
    allPicturesMade();
    const std::vector<LevelSelect::Shown>& levels = levelSelect->shownLevels();
    EXPECT_EQ(levelSelect->worlds[1].levels[1].problem.rfind("the level check: ", 0), 0u)
        << levelSelect->worlds[1].levels[1].problem;
    EXPECT_NE(levelSelect->worlds[1].levels[1].problem.find("no flag pole"), std::string::npos);
    EXPECT_TRUE(levels[0].finished);
    EXPECT_EQ(levels[1].access, Access::Unplayable);
    EXPECT_EQ(levels[2].access, Access::Unplayable);
    EXPECT_EQ(levels[3].access, Access::Open) << "a1 is finished, and a2 and the missing level are passed over";
    levelSelect->focus.focus = 1;
    EXPECT_EQ(levelSelect->footer()[0].rfind("THE LEVEL CHECK: ", 0), 0u) << levelSelect->footer()[0];
    send(tap(K::Enter));
    EXPECT_FALSE(levelSelect->asking) << "a level the check fails is never chosen";
    send(join({tap(K::Down), tap(K::Down), tap(K::Enter), tap(K::Enter)}));
    expectStarted(1, 3, LevelSelect::Choice::Mode::Lives);

    writeLevel(alpha / "a2.png", 2);
    harness.reset();
    harness = std::make_unique<GameHarness>();
    openWorld(1);
    allPicturesMade();
    EXPECT_EQ(levelSelect->worlds[1].levels[1].problem, "");
    EXPECT_EQ(levelSelect->shownLevels()[1].access, Access::Open);
    EXPECT_EQ(levelSelect->shownLevels()[3].access, Access::Locked) << "a2 is not finished";
}

// A level past the 99 a pack holds would be one the select leaves out: NEW LEVEL says so and makes nothing.
TEST_F(LevelSelectScreen, AFullMyLevelsSaysWhyOnItsNewLevelRowAndMakesNoLevel) {
    const fs::path own = temp.path / "pellimor" / MyLevels::kFolder;
    fs::create_directories(own);
    std::string pack;
    for (std::size_t n = 1; n <= World::kMaxLevels; ++n) {
        const std::string file = "level-" + std::to_string(n) + ".level";
        std::ofstream(own / file) << LevelDocument(LevelTemplate::make()).text();
        pack += "level = " + file + "\n";
    }
    writePack(own, pack);
    harness.reset();
    harness = std::make_unique<GameHarness>();
    openWorld(levelSelect->ownWorld);
    ASSERT_EQ(levelSelect->shownLevels().size(), World::kMaxLevels);

    levelSelect->focus.focus = static_cast<int>(World::kMaxLevels);  // the NEW LEVEL row, after the last level
    EXPECT_EQ(levelSelect->footer()[0], "MY LEVELS HOLDS 99 LEVELS AT MOST");
    // The select does not choose it: nothing is asked of the game, which would only fail to make the level.
    std::ostringstream errors;
    std::streambuf* const before = std::cerr.rdbuf(errors.rdbuf());
    send(tap(K::Enter));
    std::cerr.rdbuf(before);
    EXPECT_EQ(errors.str().find("cannot make a new level"), std::string::npos) << errors.str();
    EXPECT_FALSE(levelSelect->chosen);
    EXPECT_EQ(harness->game().editor(), nullptr);
    EXPECT_EQ(current(), levelSelect);
    EXPECT_FALSE(fs::exists(own / "level-100.level"));
    EXPECT_EQ(testing_support::readFile(own / World::kPackFile), pack);
}

// A level finished with an assist opens the next as any finish does, and says how it was finished in words; a
// finish as designed later takes the words back.
TEST_F(LevelSelectScreen, ALevelFinishedWithAnAssistIsMarkedSoInWords) {
    openWorld(1);
    const LevelSelect::Shown first = levelSelect->shownLevels()[0];
    ASSERT_FALSE(first.hash.empty());
    EXPECT_FALSE(first.assisted);
    std::ostringstream log;
    harness->game().session()->progress->markFinished(first.hash, log, true);
    levelSelect->refresh();
    EXPECT_TRUE(levelSelect->shownLevels()[0].finished);
    EXPECT_TRUE(levelSelect->shownLevels()[0].assisted);
    EXPECT_STREQ(LevelSelect::finishedText(levelSelect->shownLevels()[0]), "FINISHED WITH ASSISTS");
    EXPECT_EQ(levelSelect->shownLevels()[1].access, Access::Open);

    harness->game().session()->progress->markFinished(first.hash, log);
    levelSelect->refresh();
    EXPECT_FALSE(levelSelect->shownLevels()[0].assisted);
    EXPECT_STREQ(LevelSelect::finishedText(levelSelect->shownLevels()[0]), "FINISHED");
    EXPECT_EQ(log.str(), "");
}

TEST_F(LevelSelectScreen, FinishedLevelsAndBestsAreReadAgainByRefresh) {
    openWorld(1);
    const LevelSelect::Shown first = levelSelect->shownLevels()[0];
    EXPECT_FALSE(first.finished);
    EXPECT_FALSE(first.bestSteps);
    ASSERT_FALSE(first.hash.empty());

    std::ostringstream log;
    harness->game().session()->progress->markFinished(first.hash, log);
    BestRun best;
    best.runSteps = 4321;
    best.replay.levelHash = first.hash;
    best.replay.stepCount = 5000;
    best.replay.outcome = {"time-attack", 0, 0, 3, 0.f};
    const std::string bestFile = PersonalBests((temp.path / "pellimor").string(), first.hash).path();
    std::ofstream(bestFile) << PersonalBests::text(best);
    EXPECT_EQ(levelSelect->shownLevels()[1].access, Access::Locked);

    levelSelect->refresh();
    const std::vector<LevelSelect::Shown>& levels = levelSelect->shownLevels();
    EXPECT_TRUE(levels[0].finished);
    EXPECT_EQ(levels[0].bestSteps, std::optional<std::uint64_t>(4321));
    EXPECT_EQ(levels[1].access, Access::Open);
    EXPECT_EQ(levels[3].access, Access::Locked);
    send(join({tap(K::Down), tap(K::Enter), tap(K::Enter)}));
    expectStarted(1, 1, LevelSelect::Choice::Mode::Lives);
}

TEST_F(LevelSelectScreen, TheMouseChoosesACellAnAnswerAndAWorldAndGoesBack) {
    openWorld(1);
    click(centre(LevelSelect::rowBox(1)));  // a locked level
    EXPECT_EQ(levelSelect->focus.focus, 1);
    EXPECT_FALSE(levelSelect->asking);
    click(centre(LevelSelect::rowBox(0)));
    EXPECT_TRUE(levelSelect->asking);
    click(centre(LevelSelect::panelButtonBox(LevelSelect::PanelBackButton)));
    EXPECT_FALSE(levelSelect->asking);
    EXPECT_FALSE(levelSelect->chosen);
    click(centre(LevelSelect::rowBox(0)));
    click(centre(LevelSelect::panelButtonBox(LevelSelect::PlayButton)));
    expectStarted(1, 0, LevelSelect::Choice::Mode::Lives);

    click(centre(LevelSelect::pointerBox(LevelSelect::NextWorldArrow)));
    EXPECT_EQ(levelSelect->world, 2u);
    click(centre(LevelSelect::pointerBox(LevelSelect::PreviousWorldArrow)));
    click(centre(LevelSelect::pointerBox(LevelSelect::PreviousWorldArrow)));
    EXPECT_EQ(levelSelect->world, 0u);
    click(centre(LevelSelect::pointerBox(LevelSelect::BackPlace)));
    EXPECT_EQ(current(), mainMenu);
}

// GET WORLDS opens the "get worlds" screen by its key, the gamepad's west button or a click, in place of the game;
// its end builds the game again at the level select. With no index in the settings the screen says how to add one.
TEST_F(LevelSelectScreen, GetWorldsOpensItsScreenByKeyButtonAndClickAndComesBackToTheSelect) {
    const auto getting = [&] { return std::holds_alternative<Game::Getting>(harness->game().mode()); };
    const auto backInSelect = [&] {
        EXPECT_TRUE(std::holds_alternative<Game::Playing>(harness->game().mode()));
        EXPECT_EQ(current(), levelSelect);
    };
    const std::vector<std::function<void()>> ways = {
        [&] { send(tap(K::G)); },
        [&] { send(padTap(LevelSelect::kGetWorldsButton)); },
        [&] { click(centre(LevelSelect::pointerBox(LevelSelect::GetWorldsPlace))); },
    };
    for (std::size_t way = 0; way < ways.size(); ++way) {
        SCOPED_TRACE(way);
        openSelect();
        ways[way]();
        ASSERT_TRUE(getting());
        const GetWorldsScreen& screen = *std::get<Game::Getting>(harness->game().mode()).screen;
        EXPECT_EQ(screen.catalog().stage(), WorldCatalog::Stage::NoAddress);
        send(tap(K::Escape));
        ASSERT_FALSE(getting());
        backInSelect();
        send(tap(K::Escape));
        EXPECT_EQ(current(), mainMenu);
    }
    // Another key opens no such screen.
    openSelect();
    send(tap(K::H));
    EXPECT_FALSE(getting());
}

TEST_F(LevelSelectScreen, AWorldOfMoreLevelsThanFitScrollsWithTheFocus) {
    openWorld(2);
    ASSERT_EQ(levelSelect->shownLevels().size(), kManyLevels);
    EXPECT_EQ(levelSelect->firstShownRow, 0);
    for (int i = 0; i < 10; ++i) {
        send(tap(K::Down));
    }
    EXPECT_EQ(levelSelect->focus.focus, 10);
    EXPECT_EQ(levelSelect->firstShownRow, 10 - LevelSelect::kVisibleRows + 1);
    // The row in focus is the one the list shows at the bottom of its view, and the mouse finds the rows in view.
    EXPECT_EQ(levelSelect->focus.places[10].box, LevelSelect::rowBox(LevelSelect::kVisibleRows - 1));
    EXPECT_EQ(levelSelect->focus.placeAt(centre(LevelSelect::rowBox(0))), 7);
    EXPECT_FALSE(levelSelect->focus.places[0].box.intersects({0.f, 0.f, 1024.f, 768.f}));
    send(tap(K::Up));
    send(tap(K::Up));
    send(tap(K::Up));
    send(tap(K::Up));
    EXPECT_EQ(levelSelect->focus.focus, 6);
    EXPECT_EQ(levelSelect->firstShownRow, 6);
    // Up from the top goes round to the last level, which comes into view.
    for (int i = 0; i < 7; ++i) {
        send(tap(K::Up));
    }
    EXPECT_EQ(levelSelect->focus.focus, static_cast<int>(kManyLevels) - 1);
    EXPECT_EQ(levelSelect->firstShownRow, static_cast<int>(kManyLevels) - LevelSelect::kVisibleRows);
}

// The pictures come after start-up, one per drawn frame, and look like their level: a level with ground shows it
// where one without shows sky.
TEST_F(LevelSelectScreen, PicturesAreMadeOnePerFrameOnceTheirWorldIsShown) {
    for (std::size_t world = 0; world < levelSelect->worlds.size(); ++world) {
        EXPECT_EQ(levelSelect->picturesMade(world), 0u) << world;
    }
    openWorld(1);
    const std::size_t made = levelSelect->picturesMade(1);
    EXPECT_LE(made, 2u);  // the frames that went round the worlds drew at most one picture each
    harness->frames(1, kStep);
    EXPECT_EQ(levelSelect->picturesMade(1), made + 1);
    harness->frames(4, kStep);
    EXPECT_EQ(levelSelect->picturesMade(1), 4u);
    EXPECT_EQ(levelSelect->picturesMade(2), 0u);

    const LevelThumbnail& wide = levelSelect->picture(1, 0);    // blocks in the air across the first screen
    const LevelThumbnail& narrow = levelSelect->picture(1, 1);  // two blocks in the air at the left
    EXPECT_TRUE(wide.readable);
    EXPECT_TRUE(narrow.readable);
    EXPECT_FALSE(levelSelect->picture(1, 2).readable);  // its file is missing: the placeholder
    const sf::Image wideImage = wide.texture->copyToImage();
    const sf::Image narrowImage = narrow.texture->copyToImage();
    ASSERT_EQ(wideImage.getSize(), sf::Vector2u(LevelThumbnail::kWidth, LevelThumbnail::kHeight));
    constexpr unsigned kRightX = LevelThumbnail::kWidth - 10;
    // Picture row 71 is world y 454, inside the blocks in the air that stand on y 430.
    constexpr unsigned kBlockRow = 71;
    EXPECT_NE(wideImage.getPixel(kRightX, kBlockRow), narrowImage.getPixel(kRightX, kBlockRow));
    EXPECT_EQ(wideImage.getPixel(kRightX, 10), narrowImage.getPixel(kRightX, 10));    // the sky above both
    EXPECT_EQ(wideImage.getPixel(2, kBlockRow), narrowImage.getPixel(2, kBlockRow));  // both have a first block
}

}  // namespace

// ---- hostile packs ---------------------------------------------------------------------------------------------

namespace {

const std::string kSecretText = "password S3CRET-TOKEN\nROOT: :20228:0:99999:7:::\n";

// What standard output and error received while it lived.
class CapturedStreams {
public:
    CapturedStreams() : outBefore(std::cout.rdbuf(out.rdbuf())), errBefore(std::cerr.rdbuf(err.rdbuf())) {}
    ~CapturedStreams() {
        std::cout.rdbuf(outBefore);
        std::cerr.rdbuf(errBefore);
    }
    std::string said() const { return out.str() + err.str(); }

private:
    std::ostringstream out;
    std::ostringstream err;
    std::streambuf* outBefore;
    std::streambuf* errBefore;
};

struct HostileLevel {
    const char* file;
    std::function<void(const fs::path& file, const fs::path& secret)> make;
    const char* reason;  // what the row's reason holds
};

void writeBytes(const fs::path& file, const std::string& bytes) {
    std::ofstream(file, std::ios::binary) << bytes;
}

std::string noise(std::size_t size) {
    std::string bytes = "\x89PNG\r\n\x1a\n";
    unsigned state = 12345;
    while (bytes.size() < size) {
        state = state * 1103515245u + 12345u;
        bytes += static_cast<char>(state >> 16);
    }
    return bytes;
}

// Between two good levels: every one of them a row that cannot be played, with its reason, passed over by the lock.
const std::vector<HostileLevel>& hostileLevels() {
    static const std::vector<HostileLevel> levels = {
        {"link-secret.level", [](const fs::path& f, const fs::path& s) { fs::create_symlink(s, f); },
         "A SYMBOLIC LINK, NOT A PLAIN FILE: 'LINK-SECRET.LEVEL'"},
        {"link-secret.png", [](const fs::path& f, const fs::path& s) { fs::create_symlink(s, f); },
         "A SYMBOLIC LINK, NOT A PLAIN FILE: 'LINK-SECRET.PNG'"},
        {"zero.png", [](const fs::path& f, const fs::path&) { fs::create_symlink("/dev/zero", f); },
         "A SYMBOLIC LINK, NOT A PLAIN FILE: 'ZERO.PNG'"},
        {"pipe.level", [](const fs::path& f, const fs::path&) { ASSERT_EQ(::mkfifo(f.c_str(), 0600), 0); },
         "A NAMED PIPE, NOT A PLAIN FILE: 'PIPE.LEVEL'"},
        {"sub.png", [](const fs::path& f, const fs::path&) { fs::create_directory(f); },
         "A FOLDER, NOT A PLAIN FILE: 'SUB.PNG'"},
        {"esc\x1b[31m.level", [](const fs::path&, const fs::path&) {}, "NO SUCH FILE: 'ESC\\X1B[31M.LEVEL'"},
        {"empty.png", [](const fs::path& f, const fs::path&) { writeBytes(f, ""); },
         "NOT AN IMAGE THE GAME CAN READ (DAMAGED, OR NOT A PNG): 'EMPTY.PNG'"},
        {"junk.png", [](const fs::path& f, const fs::path&) { writeBytes(f, "not a picture at all\n"); },
         "NOT AN IMAGE THE GAME CAN READ (DAMAGED, OR NOT A PNG): 'JUNK.PNG'"},
        {"noise.png", [](const fs::path& f, const fs::path&) { writeBytes(f, noise(64 * 1024)); },
         "NOT AN IMAGE THE GAME CAN READ (DAMAGED, OR NOT A PNG): 'NOISE.PNG'"},
    };
    return levels;
}

class HostilePackSelect : public testing::Test {
protected:
    HostilePackSelect() : home(temp.path) {
        const fs::path folder = temp.path / "pellimor" / World::kWorldsFolder / "hostile";
        fs::create_directories(folder);
        secret = temp.path / "secret";
        writeBytes(secret, kSecretText);
        std::string pack = "name = Hostile\nlevel = good1.png\n";
        writeLevel(folder / "good1.png", 1);
        for (const HostileLevel& level : hostileLevels()) {
            level.make(folder / level.file, secret);
            pack += std::string("level = ") + level.file + "\n";
        }
        pack += "level = good2.png\n";
        writeLevel(folder / "good2.png", 2);
        writePack(folder, pack);
        harness = std::make_unique<GameHarness>();
    }

    void send(const std::vector<sf::Event>& events) {
        for (const sf::Event& event : events) {
            harness->game().handleEvent(event);
            harness->frames(1, kStep);
        }
    }
    // Opens the hostile world and lets the select make every picture, as it does one a frame.
    void showEveryPicture() {
        mainMenu->focus.focus = MainMenu::Levels;
        send(tap(K::Enter));
        ASSERT_EQ(current(), levelSelect);
        send(tap(K::Right));
        ASSERT_EQ(levelSelect->world, 1u);
        ASSERT_EQ(levelSelect->worlds[1].name, "Hostile");
        const std::size_t count = levelSelect->worlds[1].levels.size();
        for (int frame = 0; frame < 200 && levelSelect->picturesMade(1) < count; ++frame) {
            harness->frames(1, kStep);
        }
        ASSERT_EQ(levelSelect->picturesMade(1), count);
    }

    testing_support::TemporaryFolder temp;
    ScopedDataHome home;
    CapturedStreams streams;  // from before the game reads the pack
    fs::path secret;
    std::unique_ptr<GameHarness> harness;
};

TEST_F(HostilePackSelect, EveryHostileLevelIsARowWithItsReasonThatTheLockPassesOver) {
    showEveryPicture();
    const World& world = levelSelect->worlds[1];
    const std::vector<LevelSelect::Shown>& shown = levelSelect->shownLevels();
    const std::vector<HostileLevel>& hostile = hostileLevels();
    ASSERT_EQ(world.levels.size(), hostile.size() + 2);
    ASSERT_EQ(shown.size(), world.levels.size());
    EXPECT_EQ(shown.front().access, Access::Open);
    for (std::size_t i = 0; i < hostile.size(); ++i) {
        SCOPED_TRACE(TextReader::escaped(hostile[i].file));
        const World::Entry& entry = world.levels[i + 1];
        EXPECT_FALSE(entry.playable());
        EXPECT_EQ(shown[i + 1].access, Access::Unplayable);
        // The row shows the reason as the footer does, on at most two lines of the font.
        send(tap(K::Down));
        const std::vector<std::string> footer = levelSelect->footer();
        ASSERT_FALSE(footer.empty());
        std::string joined;
        for (const std::string& line : footer) {
            joined += (joined.empty() ? "" : " ") + line;
        }
        EXPECT_EQ(joined.rfind(hostile[i].reason, 0), 0u) << joined;
        EXPECT_EQ(entry.problem.find("S3CRET"), std::string::npos) << entry.problem;
        if (fs::is_symlink(entry.file)) {
            EXPECT_TRUE(shown[i + 1].hash.empty()) << "a link's target was read for its hash";
        }
    }
    // Nothing locks the second good level but the first: every row between is passed over.
    EXPECT_EQ(shown.back().access, Access::Locked);
    std::ostringstream log;
    harness->game().session()->progress->markFinished(shown.front().hash, log);
    levelSelect->refresh();
    EXPECT_EQ(levelSelect->shownLevels().back().access, Access::Open);

    // Each is named once, escaped, with its reason; nothing of what a link names is said.
    const std::string said = streams.said();
    for (const char* named : {"\"link-secret.level\"", "\"pipe.level\"", "\"sub.png\"", "esc\\x1b[31m.level",
                              "noise.png: not an image the game can read"}) {
        EXPECT_NE(said.find(named), std::string::npos) << named << " in " << said;
    }
    EXPECT_EQ(said.find("S3CRET"), std::string::npos) << said;
    EXPECT_EQ(said.find("ROOT: :"), std::string::npos) << said;
    EXPECT_EQ(said.find('\x1b'), std::string::npos) << said;
}

}  // namespace
