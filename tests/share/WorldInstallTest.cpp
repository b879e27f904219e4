// A world file installed as the player's card installs it: every level's proof played through the game's rules in
// a game of its own, each level marked proven or not proven and none left out; a newer version replaces the old
// whole, an older or the same one only when asked; a refused file installs nothing.

#include "share/WorldInstall.h"

#include "core/Globals.h"
#include "screens/LevelSelect.h"
#include "session/Session.h"
#include "share/WorldArchive.h"
#include "support/FileText.h"
#include "support/ScopedDataHome.h"
#include "support/TemporaryFolder.h"
#include "support/WorldFiles.h"
#include "world/ProofMarks.h"
#include "world/World.h"

#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace fs = std::filesystem;
using testing_support::TemporaryFolder;

namespace {

using testing_support::WorldFiles;

class WorldInstallTest : public testing::Test {
protected:
    WorldInstallTest() { fs::create_directories(data()); }

    fs::path dataHome() const { return temporary.path / "data"; }
    fs::path data() const { return dataHome() / "pellimor"; }
    fs::path installedFolder() const { return data() / World::kWorldsFolder / "shore-walks"; }

    std::string makeWorldFile(const std::string& version, const std::string& name = "Shore Walks") {
        return files.make(version, name);
    }

    TemporaryFolder temporary;
    WorldFiles files{temporary.path};
};

TEST_F(WorldInstallTest, EveryLevelIsPlayedAndMarkedAndTheSelectListsThemAll) {
    const std::string file = makeWorldFile("1.0");
    WorldInstall install(data().string());
    ASSERT_TRUE(install.open(file)) << install.refusal();
    EXPECT_EQ(install.manifest().name, "Shore Walks");
    EXPECT_EQ(install.existing(), WorldInstall::Existing::None);
    for (const WorldInstall::Level& level : install.levels()) {
        EXPECT_EQ(level.proof, WorldInstall::Proof::Waiting);  // nothing is proven before it is played
    }
    EXPECT_FALSE(fs::exists(installedFolder()));  // reading a file writes nothing

    const auto started = std::chrono::steady_clock::now();
    install.startProving();
    install.waitForProofs();
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    RecordProperty("provingSeconds", std::to_string(seconds));
    EXPECT_FLOAT_EQ(install.progress(), 1.f);
    const std::vector<WorldInstall::Level> levels = install.levels();
    ASSERT_EQ(levels.size(), 3u);
    EXPECT_EQ(levels[0].proof, WorldInstall::Proof::Proven) << levels[0].why;
    EXPECT_EQ(levels[1].proof, WorldInstall::Proof::NotProven);
    EXPECT_EQ(levels[1].why, "its proof misses the pole");
    EXPECT_EQ(levels[2].proof, WorldInstall::Proof::NotProven);
    EXPECT_EQ(levels[2].why, "it has no proof");

    std::string error;
    ASSERT_TRUE(install.install(false, error)) << error;
    for (const char* member : {"world.pack", "1-2.level", "1-3.level", "1-4.level", ProofMarks::kFileName}) {
        EXPECT_TRUE(fs::is_regular_file(installedFolder() / member)) << member;
    }
    // Nothing of the proving is left behind in the worlds folder.
    EXPECT_EQ(std::distance(fs::directory_iterator(data() / World::kWorldsFolder), fs::directory_iterator()), 1);

    // The game finds the world and shows every level with its mark.
    testing_support::ScopedDataHome home(dataHome());
    Session session(nullptr, "Assets/Sprites/Tile Maps/1-1.png");
    std::size_t index = levelSelect->worlds.size();
    for (std::size_t i = 0; i < levelSelect->worlds.size(); ++i) {
        if (levelSelect->worlds[i].name == "Shore Walks") {
            index = i;
        }
    }
    ASSERT_LT(index, levelSelect->worlds.size());
    levelSelect->world = index;
    levelSelect->enter();
    const std::vector<LevelSelect::Shown>& shown = levelSelect->shownLevels();
    ASSERT_EQ(shown.size(), 3u);
    EXPECT_EQ(shown[0].proof, LevelSelect::Shown::Proof::Proven);
    EXPECT_EQ(shown[1].proof, LevelSelect::Shown::Proof::NotProven);
    EXPECT_EQ(shown[2].proof, LevelSelect::Shown::Proof::NotProven);
    EXPECT_EQ(shown[0].access, LevelSelect::Access::Open);
    EXPECT_NE(shown[1].access, LevelSelect::Access::Unplayable);  // not proven is shown, never hidden or refused
    EXPECT_NE(shown[2].access, LevelSelect::Access::Unplayable);
    // The shipped world carries no marks: it was not installed from a file.
    levelSelect->world = 0;
    levelSelect->enter();
    for (const LevelSelect::Shown& level : levelSelect->shownLevels()) {
        EXPECT_EQ(level.proof, LevelSelect::Shown::Proof::NoMark);
    }
}

TEST_F(WorldInstallTest, ANewerVersionReplacesTheOldAndAnOlderOrTheSameOneAsks) {
    std::string error;
    {
        WorldInstall first(data().string());
        ASSERT_TRUE(first.open(makeWorldFile("1.2", "Shore Walks Old"))) << first.refusal();
        ASSERT_TRUE(first.install(false, error)) << error;
    }
    const auto installedName = [&] {
        std::ostringstream quiet;
        return World::read(installedFolder().string(), quiet).name;
    };
    ASSERT_EQ(installedName(), "Shore Walks Old");

    struct Case {
        const char* version;
        WorldInstall::Existing existing;
    };
    for (const Case& c : {Case{"1.2", WorldInstall::Existing::Same}, Case{"1.1.9", WorldInstall::Existing::Newer}}) {
        SCOPED_TRACE(c.version);
        WorldInstall again(data().string());
        ASSERT_TRUE(again.open(makeWorldFile(c.version, "Shore Walks Asked"))) << again.refusal();
        EXPECT_EQ(again.existing(), c.existing);
        EXPECT_FALSE(again.install(false, error));  // not asked: the installed world stays as it was
        EXPECT_NE(error.find("already installed in version 1.2"), std::string::npos) << error;
        EXPECT_EQ(installedName(), "Shore Walks Old");
    }

    WorldInstall newer(data().string());
    ASSERT_TRUE(newer.open(makeWorldFile("1.10", "Shore Walks New"))) << newer.refusal();
    EXPECT_EQ(newer.existing(), WorldInstall::Existing::Older);
    ASSERT_TRUE(newer.install(false, error)) << error;
    EXPECT_EQ(installedName(), "Shore Walks New");
    EXPECT_EQ(newer.existingVersion(), "1.10");
    // One world, whole: no old folder left beside it, and its marks are the new install's.
    EXPECT_EQ(std::distance(fs::directory_iterator(data() / World::kWorldsFolder), fs::directory_iterator()), 1);
    EXPECT_TRUE(ProofMarks::read(installedFolder().string())
                    .isProven(Replay::hashFile((installedFolder() / "1-2.level").string())));

    // An older one, when the player says so, goes in too.
    WorldInstall older(data().string());
    ASSERT_TRUE(older.open(makeWorldFile("1.3", "Shore Walks Older"))) << older.refusal();
    EXPECT_EQ(older.existing(), WorldInstall::Existing::Newer);
    ASSERT_TRUE(older.install(true, error)) << error;
    EXPECT_EQ(installedName(), "Shore Walks Older");
}

// A newer version whose files cannot all be written (the disk takes no file longer than a few hundred bytes, as a
// full disk would stop it) leaves the installed world as it was, marks and all: the old one goes only once the new
// one is whole.
TEST_F(WorldInstallTest, AnInstallThatFailsHalfWayLeavesTheOldWorldWhole) {
    std::string error;
    {
        WorldInstall first(data().string());
        ASSERT_TRUE(first.open(makeWorldFile("1.0", "Shore Walks Old"))) << first.refusal();
        ASSERT_TRUE(first.install(false, error)) << error;
    }
    const std::string marksBefore = WorldFiles::contents(installedFolder() / ProofMarks::kFileName);
    ASSERT_FALSE(marksBefore.empty());
    WorldInstall newer(data().string());
    ASSERT_TRUE(newer.open(makeWorldFile("2.0", "Shore Walks New"))) << newer.refusal();
    newer.startProving();
    newer.waitForProofs();  // played here: the child below only writes files

    const pid_t child = ::fork();
    ASSERT_NE(child, -1);
    if (child == 0) {
        ::signal(SIGXFSZ, SIG_IGN);  // a write past the limit fails with EFBIG instead of ending the process
        const rlimit small{600, 600};
        ::setrlimit(RLIMIT_FSIZE, &small);
        std::string childError;
        const bool installed = newer.install(false, childError);
        ::_exit(installed ? 1 : childError.empty() ? 2 : 0);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "the install went through, or failed without a reason";

    std::ostringstream quiet;
    const World there = World::read(installedFolder().string(), quiet);
    EXPECT_EQ(there.name, "Shore Walks Old");
    EXPECT_EQ(there.version, "1.0");
    EXPECT_EQ(there.levels.size(), 3u);
    for (const World::Entry& level : there.levels) {
        EXPECT_TRUE(level.playable()) << level.name << ": " << level.problem;
    }
    EXPECT_EQ(WorldFiles::contents(installedFolder() / ProofMarks::kFileName), marksBefore);
    // And no world beside it: what the failed install began is not listed as one.
    testing_support::ScopedDataHome home(dataHome());
    std::ostringstream warnings;
    EXPECT_EQ(World::installed(data().string(), warnings).size(), 1u);
}

TEST_F(WorldInstallTest, ARefusedFileInstallsNothing) {
    const std::string file = makeWorldFile("1.0");
    // A changed byte past the archive's start: a member's checksum or the archive itself no longer holds.
    std::string bytes = WorldFiles::contents(file);
    bytes[bytes.size() / 2] = static_cast<char>(bytes[bytes.size() / 2] ^ 0x20);
    WorldInstall install(data().string());
    EXPECT_FALSE(install.openBytes(bytes));
    EXPECT_FALSE(install.refusal().empty());
    EXPECT_EQ(install.refusal().find('\n'), std::string::npos);  // one line
    install.startProving();
    std::string error;
    EXPECT_FALSE(install.install(false, error));
    EXPECT_FALSE(error.empty());
    EXPECT_FALSE(fs::exists(data() / World::kWorldsFolder));
}

}  // namespace
