// What a level says of itself (name, clock, look, width, pole) and what the main game sets from it at every reset,
// for the shipped image and for small level sources written into a temporary folder.

#include "world/LevelFile.h"
#include "world/LevelInfo.h"

#include "FileLog.h"
#include "core/TextReader.h"
#include "level/LevelFixture.h"
#include "screens/ScreenFixture.h"
#include "sprites/TypeCode.h"
#include "support/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <vector>

using namespace screen_fixture;
using testing_support::GameHarness;
using testing_support::TemporaryFolder;

namespace {

namespace fs = std::filesystem;

constexpr const char* kShippedSource = "tools/level/1-1.level";
constexpr float kShippedWidth = 11637.f;
constexpr float kShippedPoleX = 10615.f;
constexpr float kShippedDoorX = 10935.f;

// Twenty columns of ground, 1100 pixels, and the pole at `poleX` (none for 0) standing on it.
std::string groundSource(const std::string& statements, int poleX = 0) {
    std::string text = "size 1100 768\n" + statements +
                       "grid 0\n"
                       "11|####################\n"
                       "12|####################\n"
                       "end\n";
    if (poleX > 0) {
        text += "pole " + std::to_string(poleX) + " 129\n";
    }
    return text;
}

// A level the game is given: a shipped file, or a source written under `fileName` into the test's folder.
struct LevelCase {
    const char* what;
    const char* fileName;  // the shipped file's path when `source` is empty
    std::string source;
    std::string name;
    int clock;
    LevelLook look;
    float width;
    std::optional<float> poleX;
    float doorX;
};

void PrintTo(const LevelCase& level, std::ostream* out) {
    *out << level.what;
}

std::vector<LevelCase> levelCases() {
    return {
        {"ShippedImage", MainGame::kLevelFile, "", "1-1", 400, LevelLook::Day, kShippedWidth, kShippedPoleX,
         kShippedDoorX},
        {"ShippedSource", kShippedSource, "", "1-1", 400, LevelLook::Day, kShippedWidth, kShippedPoleX, kShippedDoorX},
        {"SourceSayingNothing", "plain.level", groundSource("", 500), "plain", 400, LevelLook::Day, 1100.f, 500.f,
         820.f},
        {"DuskSource", "second.level", groundSource("name 1-2\nclock 300\nlook dusk\n", 700), "1-2", 300,
         LevelLook::Dusk, 1100.f, 700.f, 1020.f},
        {"NightSourceWithoutPole", "cave.level", groundSource("name CAVE 2\nclock 999\nlook night\n"), "CAVE 2", 999,
         LevelLook::Night, 1100.f, std::nullopt, kShippedDoorX},
    };
}

std::string writeSource(const TemporaryFolder& folder, const char* fileName, const std::string& text) {
    const std::string path = (folder.path / fileName).string();
    std::ofstream(path) << text;
    return path;
}

// The game started on `path`, in the level.
std::unique_ptr<GameHarness> playing(const std::string& path) {
    CommandLine::Options options;
    options.levelFile = path;
    auto harness = std::make_unique<GameHarness>(options);
    currentLevel = mainGame;
    return harness;
}

class LevelInfoGameTest : public testing::TestWithParam<LevelCase> {};

TEST_P(LevelInfoGameTest, TheResetSetsWhatTheLevelSays) {
    const LevelCase& level = GetParam();
    TemporaryFolder folder;
    const std::string path = level.source.empty() ? level.fileName : writeSource(folder, level.fileName, level.source);
    const auto harness = playing(path);

    const LevelInfo& info = mainGame->levelInfo;
    EXPECT_EQ(info.name, level.name);
    EXPECT_EQ(info.clock, level.clock);
    EXPECT_EQ(info.look, level.look);
    EXPECT_EQ(info.width, level.width);
    EXPECT_EQ(info.poleX, level.poleX);
    EXPECT_EQ(mainGame->castleDoorX(), level.doorX);
    EXPECT_EQ(mainGame->player.castleDoorX, level.doorX);
    EXPECT_EQ(mainGame->background.getSize().x, level.width);
    EXPECT_EQ(mainGame->worldText.getString().toAnsiString(), level.name);
    EXPECT_EQ(levelTime, static_cast<float>(level.clock));

    // The ground takes the look's colour; by day it keeps the picture's own.
    const sf::Color tint = MainGame::lookTint(level.look);
    int groundBlocks = 0;
    for (const auto& item : gameItems->items) {
        if (item->typeCode == TypeCode::Block && static_cast<const Block&>(*item).blockType == Block::Floor) {
            ++groundBlocks;
            EXPECT_EQ(item->getFillColor(), tint);
        }
    }
    EXPECT_GT(groundBlocks, 0);

    // The clock runs down from the level's own value, and every reset sets it there again.
    harness->frames(stepsIn(1.f), kStep);
    EXPECT_LT(levelTime, static_cast<float>(level.clock));
    EXPECT_GT(levelTime, static_cast<float>(level.clock - 4));
    mainGame->resetLevel();
    EXPECT_EQ(levelTime, static_cast<float>(level.clock));
    EXPECT_EQ(mainGame->worldText.getString().toAnsiString(), level.name);
}

INSTANTIATE_TEST_SUITE_P(Levels, LevelInfoGameTest, testing::ValuesIn(levelCases()),
                         [](const auto& info) { return std::string(info.param.what); });

TEST(LevelInfoTest, TheLooksDifferInSkyAndTint) {
    EXPECT_EQ(MainGame::lookTint(LevelLook::Day), sf::Color::White);
    EXPECT_NE(MainGame::lookTint(LevelLook::Dusk), sf::Color::White);
    EXPECT_NE(MainGame::lookTint(LevelLook::Night), sf::Color::White);
    // The night is cool: more blue than red; the dusk warm: more red than blue.
    EXPECT_GT(MainGame::lookTint(LevelLook::Night).b, MainGame::lookTint(LevelLook::Night).r);
    EXPECT_GT(MainGame::lookTint(LevelLook::Dusk).r, MainGame::lookTint(LevelLook::Dusk).b);
}

// The hero walks from a pole that stands 9915 pixels before the shipped level's into the castle it places, and
// vanishes at its door.
TEST(LevelInfoTest, TheHeroWalksIntoTheCastleOfAPoleElsewhere) {
    TemporaryFolder folder;
    const auto harness = playing(writeSource(folder, "short.level", groundSource("", 700)));
    Pemble& hero = mainGame->player;
    hero.setPosition(560.f, MainGame::kHeroStartY);
    hero.stepStart.forget();
    harness->hold(KeyCode::Right);
    const int limit = stepsIn(15.f);
    int steps = 0;
    while (hero.getFillColor().a != 0 && steps < limit) {
        harness->frames(1, kStep);
        ++steps;
    }
    ASSERT_EQ(hero.getFillColor().a, 0) << "the hero never vanished; he stands at x " << hero.getPosition().x;
    EXPECT_TRUE(hero.levelEnd);
    EXPECT_GE(hero.getPosition().x, 1020.f);
    EXPECT_LT(hero.getPosition().x, 1020.f + Pemble::kCastleWalkSpeed * kStep + 1.f);
}

TEST(LevelInfoTest, ASourceWithAMistakeIsOneLineAndAnEmptyLevel) {
    TemporaryFolder folder;
    const std::string path = writeSource(folder, "broken.level", "size 800 768\nglumpet 900 600\n");
    const auto harness = playing(path);

    testing::internal::CaptureStdout();
    mainGame->resetLevel();
    const std::string said = testing::internal::GetCapturedStdout();
    EXPECT_EQ(said, path + ":2: glumpet at (900, 600) lies outside the 800 x 768 image\n");
    EXPECT_TRUE(gameItems->items.empty());
    EXPECT_TRUE(enemyManager->spawns.empty());
    EXPECT_EQ(mainGame->levelInfo.name, "broken");
    EXPECT_EQ(mainGame->levelInfo.width, kShippedWidth);
    EXPECT_FALSE(mainGame->levelInfo.poleX);
    // The empty level plays on without a crash until the hero falls out of it.
    harness->frames(stepsIn(1.f), kStep);
    EXPECT_EQ(currentLevel, mainGame);

    std::string reason;
    EXPECT_FALSE(LevelFile::canRead(path, reason));
    EXPECT_EQ(reason, path + ":2: glumpet at (900, 600) lies outside the 800 x 768 image");
}

// A source is read at the first build and kept: later resets open no file until the file is saved again.
TEST(LevelInfoTest, TheResetAfterTheFirstOpensNoFile) {
    TemporaryFolder folder;
    const std::string path = writeSource(folder, "kept.level", groundSource("name KEPT\n", 700));
    const auto harness = playing(path);
    const std::size_t items = gameItems->items.size();

    FileLog::start();
    mainGame->resetLevel();
    mainGame->resetLevel();
    EXPECT_TRUE(FileLog::stop().empty());
    EXPECT_EQ(FileLog::opens(), 0);
    EXPECT_EQ(gameItems->items.size(), items);
    EXPECT_EQ(mainGame->levelInfo.name, "KEPT");

    // The maker saves a new name: the next reset reads the file once.
    std::ofstream(path) << groundSource("name SAVED\n", 700);
    fs::last_write_time(path, fs::last_write_time(path) + std::chrono::seconds(2));
    FileLog::start();
    mainGame->resetLevel();
    EXPECT_EQ(FileLog::stop().size(), 1u);
    EXPECT_EQ(mainGame->levelInfo.name, "SAVED");
    EXPECT_EQ(mainGame->worldText.getString().toAnsiString(), "SAVED");
}

// The source and the image built from it are one level: the same markers in the same order, the same width and pole.
TEST(LevelInfoTest, TheShippedSourceAndImageGiveTheSameMarkers) {
    level_fixture::keepGraphicsContext();
    LevelFile::forget();
    const std::shared_ptr<const LevelFile> fromSource = LevelFile::read(kShippedSource);
    ASSERT_NE(fromSource, nullptr);
    const std::vector<LevelMarkers::Marker> sourceMarkers = fromSource->markers;
    const LevelInfo sourceInfo = fromSource->info;
    const std::shared_ptr<const LevelFile> fromImage = LevelFile::read(MainGame::kLevelFile);
    ASSERT_NE(fromImage, nullptr);

    ASSERT_EQ(sourceMarkers.size(), fromImage->markers.size());
    ASSERT_GT(sourceMarkers.size(), 0u);
    for (std::size_t i = 0; i < sourceMarkers.size(); ++i) {
        EXPECT_EQ(sourceMarkers[i].x, fromImage->markers[i].x) << "marker " << i;
        EXPECT_EQ(sourceMarkers[i].y, fromImage->markers[i].y) << "marker " << i;
        EXPECT_EQ(sourceMarkers[i].row, fromImage->markers[i].row) << "marker " << i;
    }
    EXPECT_EQ(sourceInfo.width, fromImage->info.width);
    EXPECT_EQ(sourceInfo.poleX, fromImage->info.poleX);
    LevelFile::forget();
}

TEST(LevelInfoTest, PeekReadsNameClockAndLookWithoutBuildingTheLevel) {
    TemporaryFolder folder;
    LevelInfo info;
    std::string reason;

    ASSERT_TRUE(LevelInfo::peek(writeSource(folder, "third.level", groundSource("look night\nname 1-3\nclock 120\n")),
                                info, reason))
        << reason;
    EXPECT_EQ(info.name, "1-3");
    EXPECT_EQ(info.clock, 120);
    EXPECT_EQ(info.look, LevelLook::Night);

    ASSERT_TRUE(LevelInfo::peek(writeSource(folder, "4-1.level", groundSource("")), info, reason)) << reason;
    EXPECT_EQ(info.name, "4-1");
    EXPECT_EQ(info.clock, LevelInfo::kDefaultClock);
    EXPECT_EQ(info.look, LevelLook::Day);

    // An image is named after its file and never decoded: even a file that is no picture at all peeks.
    const std::string notAPicture = writeSource(folder, "2-4.png", "not a picture");
    ASSERT_TRUE(LevelInfo::peek(notAPicture, info, reason)) << reason;
    EXPECT_EQ(info.name, "2-4");
    EXPECT_EQ(info.clock, LevelInfo::kDefaultClock);
    EXPECT_EQ(info.look, LevelLook::Day);
    ASSERT_TRUE(LevelInfo::peek(MainGame::kLevelFile, info, reason)) << reason;
    EXPECT_EQ(info.name, "1-1");

    const std::string broken = writeSource(folder, "broken.level", "size 800 768\nclock 5\n");
    EXPECT_FALSE(LevelInfo::peek(broken, info, reason));
    EXPECT_EQ(reason, broken + ":2: the clock must lie between 100 and 999");
    EXPECT_FALSE(LevelInfo::peek((folder.path / "none.level").string(), info, reason));
    EXPECT_FALSE(LevelInfo::peek((folder.path / "none.png").string(), info, reason));
}

// The levels peeked at are a pack's: a link is refused before it is read, whatever it names, and a name that holds
// an escape sequence is said escaped.
TEST(LevelInfoTest, APeekRefusesLinksAndPipesAndQuotesNamesEscaped) {
    testing_support::TemporaryFolder folder;
    // A file a source's reader would quote from, were it read: its first line is its first mistake.
    const std::string secret = writeSource(folder, "secret.txt", "password S3CRET-TOKEN\n");
    struct Case {
        const char* file;
        std::function<void(const std::string& at)> make;
        const char* reason;
    };
    const Case cases[] = {
        {"link.level", [&](const std::string& at) { std::filesystem::create_symlink(secret, at); },
         "a symbolic link, not a plain file"},
        {"link.png", [&](const std::string& at) { std::filesystem::create_symlink(secret, at); },
         "a symbolic link, not a plain file"},
        {"pipe.level", [](const std::string& at) { ASSERT_EQ(::mkfifo(at.c_str(), 0600), 0); },
         "a named pipe, not a plain file"},
        {"folder.level", [](const std::string& at) { std::filesystem::create_directory(at); },
         "it is a folder, not a level source"},
        {"esc\x1b]0;title\x07.level", [](const std::string&) {}, "no such file"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        const std::string at = (folder.path / c.file).string();
        c.make(at);
        LevelInfo info;
        std::string reason;
        EXPECT_FALSE(LevelInfo::peek(at, info, reason));
        EXPECT_EQ(reason, TextReader::escaped(at) + ": " + c.reason);
        EXPECT_EQ(reason.find("S3CRET"), std::string::npos);
        EXPECT_EQ(reason.find('\x1b'), std::string::npos);
    }
}

}  // namespace
