// A world made into a world file from the level select: each level's proof taken from beside it or found by the
// solver (and kept beside it), a level without one named and asked about, the file written into the download
// folder and installed elsewhere with its levels proven.

#include "share/WorldExport.h"

#include "app/Game.h"
#include "core/Globals.h"
#include "screens/LevelSelect.h"
#include "share/ExportCard.h"
#include "share/WorldArchive.h"
#include "share/WorldInstall.h"
#include "solver/LevelSolver.h"
#include "support/ScopedDataHome.h"
#include "support/TemporaryFolder.h"
#include "support/WorldFiles.h"
#include "world/MyLevels.h"
#include "world/World.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <thread>

namespace fs = std::filesystem;
using testing_support::TemporaryFolder;
using testing_support::WorldFiles;

namespace {

// Bounds each wait in within(), so a card that never leaves its stage fails the test instead of
// hanging it.
constexpr auto kPatience = std::chrono::seconds(60);

// Flat ground and the pole a few steps from the start: the solver finds the way in a moment.
std::string shortLevel(const std::string& name) {
    // Ground and pole are the same whatever the name, so two such levels differ only in their name
    // line, which is enough to make their bytes differ.
    std::string text = "size 1650 768\nname " + name + "\nclock 200\ngrid 0\n";
    for (const char* row : {"11|", "12|"}) {
        text += std::string(row) + std::string(30, '#') + "\n";
    }
    return text + "end\npole 600 129\n";
}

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

// Sets an environment variable for one scope, or unsets it when the value is nullopt, and puts the
// earlier state back at the end. The name is kept as a bare pointer and must outlive the object,
// as a string literal does.
class ScopedVariable {
public:
    ScopedVariable(const char* name, const std::optional<std::string>& value) : name(name) {
        // Copied at once, since the pointer from getenv may not survive the setenv below. A
        // variable that was not set leaves previous empty, and the destructor then unsets it.
        if (const char* before = std::getenv(name)) {
            previous = before;
        }
        if (value) {
            ::setenv(name, value->c_str(), 1);
        } else {
            ::unsetenv(name);
        }
    }
    ~ScopedVariable() {
        if (previous) {
            ::setenv(name, previous->c_str(), 1);
        } else {
            ::unsetenv(name);
        }
    }

private:
    const char* name;
    std::optional<std::string> previous;
};

// Asks done before the first step, so a condition that already holds returns true with no step
// taken. The time is checked between steps only: a step that blocks is not interrupted.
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

class WorldExportTest : public testing::Test {
protected:
    WorldExportTest() {
        fs::create_directories(world());
        fs::create_directories(out());
    }
    fs::path world() const { return temporary.path / "my-levels"; }
    fs::path out() const { return temporary.path / "Downloads"; }
    // The stream is a temporary that closes at the end of the statement, so the file can be read
    // as soon as write returns. An existing file is replaced whole.
    void write(const fs::path& file, const std::string& text) { std::ofstream(file, std::ios::binary) << text; }

    TemporaryFolder temporary;
};

TEST_F(WorldExportTest, TheSolverProvesWhatHasNoProofAndTheFileInstallsProvenElsewhere) {
    write(world() / "dash.level", shortLevel("DASH"));
    // These paths are relative, so the tests have to run from the folder that holds Assets and
    // tests. Level and replay are copied byte for byte, which keeps the replay a proof of this
    // level.
    fs::copy_file("Assets/Sprites/Tile Maps/1-2.level", world() / "shore.level");
    fs::copy_file("tests/playthrough/replays/world/1-2.replay", world() / "shore.replay");
    // The order here is the order of levels() below: dash is 0, shore is 1.
    write(world() / World::kPackFile, "name = MY LEVELS\nlevel = dash.level\nlevel = shore.level\n");

    int searched = 0;
    // The search hands back the proof's text, or an empty string with the reason in why. The
    // counter is a plain int captured by reference, so it is read only after wait() has returned.
    WorldExport exporting(world().string(), out().string(), [&](const std::string& level, std::string& why) {
        ++searched;
        EXPECT_EQ(fs::path(level).filename(), "dash.level");  // the level whose proof lies beside it is not searched
        const LevelSolver::Result result = LevelSolver::solve(level, 30.0, 2);
        why = result.found ? "" : "no way found";
        std::ostringstream text;
        result.replay.write(text);
        return result.found ? text.str() : std::string();
    });
    exporting.start();
    exporting.wait();
    ASSERT_TRUE(exporting.done());
    EXPECT_EQ(searched, 1);
    const std::vector<WorldExport::Level> levels = exporting.levels();
    ASSERT_EQ(levels.size(), 2u);
    EXPECT_EQ(levels[0].proof, WorldExport::Proof::Found) << levels[0].why;
    EXPECT_EQ(levels[1].proof, WorldExport::Proof::Kept);
    EXPECT_TRUE(exporting.unproven().empty());
    EXPECT_TRUE(fs::is_regular_file(world() / "dash.replay"));  // kept for the next export
    std::string error;
    ASSERT_TRUE(exporting.write(error)) << error;
    EXPECT_EQ(fs::path(exporting.path()), out() / "my-levels.pellimor-world");

    // Opened on another player's machine, both levels' proofs play to the pole.
    WorldInstall install((temporary.path / "friend").string());
    ASSERT_TRUE(install.open(exporting.path())) << install.refusal();
    EXPECT_EQ(install.manifest().licence, World::kDefaultLicence);
    install.startProving();
    install.waitForProofs();
    for (const WorldInstall::Level& level : install.levels()) {
        EXPECT_EQ(level.proof, WorldInstall::Proof::Proven) << level.name << ": " << level.why;
    }

    // A level changed since its proof was made is searched again: the proof beside it is of other bytes.
    write(world() / "shore.level", WorldFiles::contents("Assets/Sprites/Tile Maps/1-3.level"));
    // Counts searches of shore only; that dash needs none shows in its Kept state below.
    // shore.replay still holds the run made on 1-2, while shore.level now holds the bytes of 1-3.
    int again = 0;
    WorldExport second(world().string(), out().string(), [&](const std::string& level, std::string& why) {
        again += fs::path(level).filename() == "shore.level" ? 1 : 0;
        why = "not searched by this test";
        return std::string();
    });
    second.start();
    second.wait();
    EXPECT_EQ(again, 1);
    EXPECT_EQ(second.levels()[0].proof, WorldExport::Proof::Kept);  // dash's proof, found the first time
}

TEST_F(WorldExportTest, ALevelWithoutAProofIsNamedAndTheCardAsks) {
    write(world() / "dash.level", shortLevel("DASH"));
    write(world() / "wall.level", shortLevel("WALL"));
    write(world() / World::kPackFile, "name = MY LEVELS\nlevel = dash.level\nlevel = wall.level\n");
    // The two levels fail in different ways: for wall the search returns nothing and gives a
    // reason, for dash it returns a replay of other bytes, which the export turns down with a
    // reason of its own.
    const auto search = [](const std::string& level, std::string& why) {
        if (fs::path(level).filename() == "wall.level") {
            why = "no way to the pole found";
            return std::string();
        }
        return WorldFiles::contents("tests/playthrough/replays/world/1-2.replay");  // of another level: refused
    };
    {
        ExportCard card(world().string(), out().string(), search);
        // Waits for any stage but Searching and checks which one afterwards, so a card that ends
        // elsewhere, say in Written, fails at once instead of after 60 seconds.
        ASSERT_TRUE(within([&] { return card.stage() != ExportCard::Stage::Searching; }, [&] { card.update(); }));
        ASSERT_EQ(card.stage(), ExportCard::Stage::Asking);
        const std::vector<std::string> lines = card.lines();
        // Joined with a space after each line, so a sentence that the card breaks over two lines
        // is still found whole.
        std::string all;
        for (const std::string& line : lines) {
            all += line + " ";
        }
        EXPECT_NE(all.find("NO PROOF OF DASH, WALL: EXPORT THE WORLD ALL THE SAME?"), std::string::npos) << all;
        // The run of spaces is part of the match, so a change to the card's name column breaks
        // this check and the next. The reason comes in lower case and is shown in capitals.
        EXPECT_NE(all.find("WALL            NO PROOF: NO WAY TO THE POLE FOUND"), std::string::npos) << all;
        EXPECT_NE(all.find("DASH            NO PROOF: THE PROOF FOUND IS NOT ONE OF THIS LEVEL"), std::string::npos)
            << all;
        EXPECT_EQ(card.buttons(),
                  (std::vector<ExportCard::Button>{ExportCard::ExportButton, ExportCard::CancelButton}));
        tap(card, sf::Keyboard::Escape, {1024, 768});  // CANCEL
        EXPECT_TRUE(card.finished());
        EXPECT_TRUE(fs::is_empty(out()));  // nothing written
    }
    ExportCard card(world().string(), out().string(), search);
    ASSERT_TRUE(within([&] { return card.stage() == ExportCard::Stage::Asking; }, [&] { card.update(); }));
    // No update() runs between this tap and the check of the stage, so the file has to be written
    // by the time handleEvent returns.
    tap(card, sf::Keyboard::Enter, {1024, 768});  // EXPORT all the same
    ASSERT_EQ(card.stage(), ExportCard::Stage::Written);
    EXPECT_TRUE(fs::is_regular_file(out() / "my-levels.pellimor-world"));
    WorldArchive archive;
    ASSERT_TRUE(archive.read((out() / "my-levels.pellimor-world").string())) << archive.refusal();
    // dash counts here as well: the replay found for it was refused, so the file must list it as
    // unproven.
    EXPECT_EQ(archive.unproven().size(), 2u);
    EXPECT_NE(card.lines().front().find("EXPORT"), std::string::npos);
}

TEST_F(WorldExportTest, TheFileGoesToTheDownloadFolderElseHome) {
    const fs::path config = temporary.path / "config";
    fs::create_directories(config);
    // HOME is the parent of out(), so $HOME/Downloads in the file written below names out() once
    // expanded. XDG_DOWNLOAD_DIR is unset so that the tester's own setting cannot decide the
    // result.
    const ScopedVariable home("HOME", temporary.path.string());
    const ScopedVariable configHome("XDG_CONFIG_HOME", config.string());
    const ScopedVariable download("XDG_DOWNLOAD_DIR", std::nullopt);
    EXPECT_EQ(fs::path(WorldExport::defaultFolder()), temporary.path);  // no user-dirs file: home
    write(config / "user-dirs.dirs", "XDG_DOWNLOAD_DIR=\"$HOME/Downloads\"\n");
    EXPECT_EQ(fs::path(WorldExport::defaultFolder()), out());
    fs::remove(out());
    EXPECT_EQ(fs::path(WorldExport::defaultFolder()), temporary.path);  // named, but no such folder: home
}

TEST_F(WorldExportTest, XInTheLevelSelectOpensTheExportAndItsEndComesBackToTheSelect) {
    // Home, config, state and data point into the temporary folder before Game is built, so it
    // starts on the test's own files and not the tester's.
    const ScopedVariable home("HOME", temporary.path.string());
    const ScopedVariable configHome("XDG_CONFIG_HOME", (temporary.path / "config").string());
    const ScopedVariable state("XDG_STATE_HOME", (temporary.path / "state").string());
    const testing_support::ScopedDataHome data(temporary.path / "data");
    const fs::path own = temporary.path / "data" / "pellimor" / MyLevels::kFolder;
    fs::create_directories(own);
    fs::copy_file("Assets/Sprites/Tile Maps/1-2.level", own / "level-1.level");
    // With its proof beside it the only level needs no search, so the card goes on to Written
    // without stopping to ask.
    fs::copy_file("tests/playthrough/replays/world/1-2.replay", own / "level-1.replay");
    write(own / World::kPackFile, "level = level-1.level\n");
    Game game;
    levelSelect->world = levelSelect->ownWorld;
    levelSelect->enter();
    currentLevel = levelSelect;
    game.frame(1.f / 60.f);
    EXPECT_NE(levelSelect->footer().back().find("ENTER: CHOOSE"), std::string::npos);
    tap(game, sf::Keyboard::X);
    game.frame(1.f / 60.f);
    ASSERT_TRUE(std::holds_alternative<Game::Exporting>(game.mode()));
    EXPECT_EQ(game.session(), nullptr);  // the game behind the card is not played
    // Reaches into the card held by the Exporting mode, so the reference is good only while that
    // mode lasts; the wait below is its last use, before Enter ends the card.
    ExportCard& card = *std::get<Game::Exporting>(game.mode()).card;
    ASSERT_TRUE(within([&] { return card.stage() == ExportCard::Stage::Written; }, [&] { game.frame(1.f / 60.f); }));
    EXPECT_TRUE(fs::is_regular_file(temporary.path / "my-levels.pellimor-world"));  // no download folder: home
    tap(game, sf::Keyboard::Enter);                                                 // CONTINUE
    game.frame(1.f / 60.f);
    ASSERT_NE(game.session(), nullptr);
    EXPECT_EQ(currentLevel, levelSelect);
    EXPECT_EQ(levelSelect->world, levelSelect->ownWorld);
}

}  // namespace
