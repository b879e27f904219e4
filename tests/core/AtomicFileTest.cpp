#include "core/AtomicFile.h"

#include "support/FileText.h"
#include "support/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

using Folder = testing_support::TemporaryFolder;

using testing_support::readFile;

// A disk that takes the first `room` bytes, then fails as a full disk does (or takes nothing more, silently).
class FullDisk : public AtomicFile {
public:
    explicit FullDisk(std::size_t room, bool silent) : room(room), silent(silent) {}

protected:
    // Hands on at most 3 bytes a call, so a longer text needs several calls: with room for 5, the
    // calls take 3 and 2 bytes and the third one fails.
    long writeSome(int fd, const char* data, std::size_t size) override {
        if (room == 0) {
            errno = ENOSPC;
            // The caller has to take 0 as a failure as well as -1; counting it as progress would
            // repeat the call forever.
            return silent ? 0 : -1;
        }
        const std::size_t part = std::min(size, std::min<std::size_t>(room, 3));
        room -= part;
        return AtomicFile::writeSome(fd, data, part);
    }

private:
    std::size_t room;
    bool silent;
};

TEST(AtomicFileTest, ReplacesTheFileWholeAndLeavesNoTemporaryFile) {
    Folder folder;
    const fs::path file = folder.path / "best.txt";
    std::ofstream(file) << "old";
    std::string error;
    bool ranBeforeReplace = false;
    ASSERT_TRUE(AtomicFile().write(file, "new text", error, [&](std::string&) {
        // Without this flag a write that skipped the step would pass, since the check inside would
        // not run.
        ranBeforeReplace = true;
        EXPECT_EQ(readFile(file), "old");  // the new text is ready, the old file still there
        return true;
    })) << error;
    EXPECT_TRUE(ranBeforeReplace);
    EXPECT_EQ(readFile(file), "new text");
    EXPECT_EQ(std::distance(fs::directory_iterator(folder.path), fs::directory_iterator()), 1);
}

TEST(AtomicFileTest, AWriteThatFailsHalfWayLeavesTheOldFileWhole) {
    for (const bool silent : {false, true}) {
        Folder folder;
        const fs::path file = folder.path / "best.txt";
        std::ofstream(file) << "the old best";
        FullDisk disk(5, silent);
        std::string error;
        EXPECT_FALSE(disk.write(file, "a much longer new best", error));
        EXPECT_FALSE(error.empty());
        EXPECT_EQ(readFile(file), "the old best");
        EXPECT_EQ(std::distance(fs::directory_iterator(folder.path), fs::directory_iterator()), 1)
            << "the temporary file is removed";
    }
}

TEST(AtomicFileTest, AMissingFolderIsAnErrorNotACrash) {
    Folder folder;
    std::string error;
    EXPECT_FALSE(AtomicFile().write(folder.path / "no" / "such" / "file", "text", error));
    EXPECT_FALSE(error.empty());
}

TEST(AtomicFileTest, AStepBeforeTheReplaceThatFailsLeavesTheOldFileWhole) {
    Folder folder;
    const fs::path file = folder.path / "settings.ini";
    std::ofstream(file) << "old";
    std::string error;
    EXPECT_FALSE(AtomicFile().write(file, "new text", error, [](std::string& why) {
        why = "cannot move the old file";
        return false;
    }));
    EXPECT_EQ(error, "cannot move the old file");
    EXPECT_EQ(readFile(file), "old");
    EXPECT_EQ(std::distance(fs::directory_iterator(folder.path), fs::directory_iterator()), 1);
}

TEST(AtomicFileTest, SetAsideKeepsEveryDamagedFileUnderAFreeName) {
    Folder folder;
    const fs::path file = folder.path / "best.txt";
    std::string error;
    // Each text doubles as the suffix expected for it, so reading it back shows that this round's
    // file went to that name.
    for (const char* expected : {".damaged", ".damaged-2", ".damaged-3"}) {
        std::ofstream(file) << expected;
        EXPECT_EQ(AtomicFile().setAside(file, ".damaged", error), file.string() + expected);
        EXPECT_EQ(readFile(file.string() + expected), expected);
        EXPECT_FALSE(fs::exists(file));
    }
    EXPECT_EQ(AtomicFile().setAside(folder.path / "missing", ".damaged", error), "");
    EXPECT_FALSE(error.empty());
}

std::size_t filesIn(const fs::path& folder) {
    return static_cast<std::size_t>(std::distance(fs::directory_iterator(folder), fs::directory_iterator()));
}

// The name write() gives its temporary file for `file` in a process numbered `pid`.
std::string temporaryName(const std::string& file, long pid) {
    return "." + file + ".new-" + std::to_string(pid);
}

// The number of a process that has ended: a child that exits at once, waited for.
pid_t endedProcess() {
    const pid_t child = ::fork();
    if (child == 0) {
        ::_exit(0);
    }
    ::waitpid(child, nullptr, 0);
    return child;
}

fs::perms permissionsOf(const fs::path& path) {
    return fs::status(path).permissions() & fs::perms::mask;
}

// A settings file kept in a dotfiles folder and linked from where the game looks: the link stays a link, the file
// it points to gets the new text, and the temporary file is made beside that file (a rename cannot cross folders,
// nor file systems).
TEST(AtomicFileTest, ASaveThroughALinkWritesTheFileItPointsToAndKeepsTheLink) {
    struct Case {
        const char* what;
        std::vector<std::string> links;  // the link chain from the path written to; each relative to its folder
    };
    const std::vector<Case> cases = {
        {"an absolute link", {"ABSOLUTE"}},
        {"a relative link", {"../dotfiles/settings.ini"}},
        {"a chain of two links", {"../dotfiles/hop.ini", "settings.ini"}},
    };
    for (const Case& c : cases) {
        Folder folder;
        const fs::path game = folder.path / "game";
        const fs::path dotfiles = folder.path / "dotfiles";
        fs::create_directories(game);
        fs::create_directories(dotfiles);
        const fs::path real = dotfiles / "settings.ini";
        std::ofstream(real) << "old";
        const fs::path link = game / "settings.ini";
        fs::path at = link;
        for (const std::string& next : c.links) {
            const fs::path pointed = next == "ABSOLUTE" ? real : fs::path(next);
            fs::create_symlink(pointed, at);
            at = at.parent_path() / pointed;
        }
        const fs::path firstHop = fs::read_symlink(link);
        std::string error;
        bool temporaryBesideTarget = false;
        ASSERT_TRUE(AtomicFile().write(link.string(), "new text", error,
                                       [&](std::string&) {
                                           temporaryBesideTarget = fs::is_regular_file(
                                               dotfiles / temporaryName("settings.ini", ::getpid()));
                                           return true;
                                       }))
            << c.what << ": " << error;
        EXPECT_TRUE(temporaryBesideTarget) << c.what;
        EXPECT_TRUE(fs::is_symlink(link)) << c.what;
        EXPECT_EQ(fs::read_symlink(link), firstHop) << c.what;
        EXPECT_EQ(readFile(real), "new text") << c.what;
        EXPECT_FALSE(fs::is_symlink(real)) << c.what;
        EXPECT_EQ(filesIn(game), 1u) << c.what;
        EXPECT_EQ(filesIn(dotfiles), c.links.size()) << c.what << ": the real file and the hops, no temporary file";
        EXPECT_EQ(AtomicFile::target(link.string(), error), (at.parent_path() / at.filename()).string()) << c.what;
        std::string reason;
        EXPECT_TRUE(AtomicFile::canWrite(link.string(), reason)) << c.what << ": " << reason;
    }
}

TEST(AtomicFileTest, ALinkToNothingMakesItsFileAndALoopIsRefused) {
    Folder folder;
    const fs::path dangling = folder.path / "progress";
    fs::create_symlink("kept/progress", dangling);
    fs::create_directories(folder.path / "kept");
    std::string error;
    ASSERT_TRUE(AtomicFile().write(dangling.string(), "level 1", error)) << error;
    EXPECT_TRUE(fs::is_symlink(dangling));
    EXPECT_EQ(readFile(folder.path / "kept" / "progress"), "level 1");

    const fs::path loop = folder.path / "loop";
    fs::create_symlink("loop", loop);
    EXPECT_FALSE(AtomicFile().write(loop.string(), "text", error));
    EXPECT_NE(error.find("symbolic links"), std::string::npos) << error;
    std::string reason;
    EXPECT_FALSE(AtomicFile::canWrite(loop.string(), reason));
    EXPECT_TRUE(fs::is_symlink(loop));
    EXPECT_EQ(filesIn(folder.path), 3u) << "nothing made beside the loop";
}

// A link may lead to what is no file at all (a settings file linked to /dev/null to throw the settings away): that
// is never replaced by a file, nor is a pipe or a folder written to directly.
TEST(AtomicFileTest, WhatIsNoPlainFileIsNeverReplaced) {
    Folder folder;
    const fs::path pipe = folder.path / "pipe";
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0644), 0);
    fs::create_directories(folder.path / "folder");
    fs::create_symlink("pipe", folder.path / "settings.ini");
    for (const char* name : {"settings.ini", "pipe", "folder"}) {
        std::string error;
        EXPECT_FALSE(AtomicFile().write((folder.path / name).string(), "text", error)) << name;
        EXPECT_NE(error.find("not a plain file"), std::string::npos) << name << ": " << error;
        std::string reason;
        EXPECT_FALSE(AtomicFile::canWrite((folder.path / name).string(), reason)) << name;
    }
    EXPECT_TRUE(fs::is_fifo(pipe));
    EXPECT_TRUE(fs::is_symlink(folder.path / "settings.ini"));
    EXPECT_TRUE(fs::is_empty(folder.path / "folder"));
    EXPECT_EQ(filesIn(folder.path), 3u) << "no temporary file left";
}

// Setting aside through a link moves a plain file only. A link to a pipe or a device (a best run linked to
// /dev/zero) is itself moved, in the game's folder, and what it led to stays where and what it was.
TEST(AtomicFileTest, SetAsideMovesALinkToWhatIsNoPlainFileAndNeverWhatItLeadsTo) {
    Folder folder;
    const fs::path pipe = folder.path / "system" / "pipe";
    fs::create_directories(pipe.parent_path());
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0644), 0);
    for (const bool dangling : {false, true}) {
        SCOPED_TRACE(dangling ? "a link to nothing" : "a link to a pipe");
        const fs::path best = folder.path / (dangling ? "gone.run" : "best.run");
        fs::create_symlink(dangling ? folder.path / "nothing" : pipe, best);
        std::string error;
        const std::string aside = AtomicFile().setAside(best.string(), ".rejected", error);
        EXPECT_EQ(aside, best.string() + ".rejected") << error;
        EXPECT_TRUE(fs::is_symlink(aside));
        EXPECT_FALSE(fs::exists(fs::symlink_status(best)));
        EXPECT_TRUE(AtomicFile().write(best.string(), "a new best", error)) << error;
        EXPECT_FALSE(fs::is_symlink(best));
        EXPECT_EQ(readFile(best), "a new best");
        EXPECT_TRUE(fs::is_fifo(pipe)) << "the pipe the link led to stays";
    }
}

// The player made the file read-only to keep it. The mode decides, not access(): the tests may run as root, for whom
// access() allows every write.
TEST(AtomicFileTest, AReadOnlyFileIsKeptAndTheWriteSaysSo) {
    for (const bool throughALink : {false, true}) {
        Folder folder;
        const fs::path file = folder.path / "best.txt";
        std::ofstream(file) << "the best kept";
        fs::permissions(file, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
        const fs::path written = throughALink ? folder.path / "link" : file;
        if (throughALink) {
            fs::create_symlink("best.txt", written);
        }
        std::string reason;
        EXPECT_FALSE(AtomicFile::canWrite(written.string(), reason)) << throughALink;
        EXPECT_NE(reason.find("read-only"), std::string::npos) << reason;
        std::string error;
        EXPECT_FALSE(AtomicFile().write(written.string(), "a new best", error)) << throughALink;
        EXPECT_NE(error.find("read-only"), std::string::npos) << error;
        EXPECT_EQ(readFile(file), "the best kept");
        EXPECT_EQ(permissionsOf(file), fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
        EXPECT_EQ(filesIn(folder.path), throughALink ? 2u : 1u) << "no temporary file left";
    }
}

TEST(AtomicFileTest, TheNewFileKeepsThePermissionsOfTheOneItReplaces) {
    Folder folder;
    const fs::path file = folder.path / "settings.ini";
    std::ofstream(file) << "old";
    fs::permissions(file, fs::perms::owner_read | fs::perms::owner_write);
    std::string error;
    ASSERT_TRUE(AtomicFile().write(file.string(), "new", error)) << error;
    EXPECT_EQ(permissionsOf(file), fs::perms::owner_read | fs::perms::owner_write);
}

TEST(AtomicFileTest, SetAsideThroughALinkMovesTheFileItPointsTo) {
    Folder folder;
    fs::create_directories(folder.path / "dotfiles");
    std::ofstream(folder.path / "dotfiles" / "settings.ini") << "damaged";
    const fs::path link = folder.path / "settings.ini";
    fs::create_symlink("dotfiles/settings.ini", link);
    std::string error;
    EXPECT_EQ(AtomicFile().setAside(link.string(), ".damaged", error),
              (folder.path / "dotfiles" / "settings.ini.damaged").string());
    EXPECT_TRUE(fs::is_symlink(link));
    EXPECT_EQ(readFile(folder.path / "dotfiles" / "settings.ini.damaged"), "damaged");
}

// A kill in the middle of a save leaves its temporary file; the next process to write there removes those of
// processes that have ended, and nothing else.
TEST(AtomicFileTest, RemovesOnlyTheTemporaryFilesOfProcessesThatHaveEnded) {
    Folder folder;
    const pid_t ended = endedProcess();
    const std::string endedTemporary = temporaryName("settings.ini", ended);
    const std::string liveTemporary = temporaryName("progress", ::getpid());
    std::ofstream(folder.path / endedTemporary) << "half a save";
    std::ofstream(folder.path / liveTemporary) << "being written now";
    std::ofstream(folder.path / "victim") << "not ours to remove";
    const std::string endedDigits = std::to_string(ended);
    // Not a name write() makes, or not a plain file: each kept.
    const std::vector<std::string> kept = {
        "settings.ini.new-" + endedDigits,    // no leading dot
        ".new-" + endedDigits,                // no name
        ".settings.ini.new-0" + endedDigits,  // a number write() never spells
        ".settings.ini.new-" + endedDigits + "x",
        ".settings.ini.new-",
        ".settings.ini.new-99999999999",  // past any process number
        liveTemporary,
        "victim",
    };
    for (std::size_t i = 0; i + 2 < kept.size(); ++i) {
        std::ofstream(folder.path / kept[i]) << "someone else's";
    }
    const std::string linkName = temporaryName("best.txt", ended);
    fs::create_symlink("victim", folder.path / linkName);
    const std::string folderName = temporaryName("replays", ended);
    fs::create_directories(folder.path / folderName);

    EXPECT_EQ(AtomicFile::removeStaleTemporaries(folder.path.string()), 1);
    EXPECT_FALSE(fs::exists(folder.path / endedTemporary));
    for (const std::string& name : kept) {
        EXPECT_TRUE(fs::exists(folder.path / name)) << name;
    }
    EXPECT_TRUE(fs::is_symlink(folder.path / linkName)) << "a link is never followed nor removed";
    EXPECT_EQ(readFile(folder.path / "victim"), "not ours to remove");
    EXPECT_TRUE(fs::is_directory(folder.path / folderName));
}

TEST(AtomicFileTest, TheFirstWriteInAFolderRemovesWhatEndedProcessesLeftThere) {
    Folder folder;
    const std::string stale = temporaryName("best.txt", endedProcess());
    std::ofstream(folder.path / stale) << "half a best";
    std::string error;
    ASSERT_TRUE(AtomicFile().write((folder.path / "progress").string(), "level 2", error)) << error;
    EXPECT_FALSE(fs::exists(folder.path / stale));
    EXPECT_EQ(filesIn(folder.path), 1u);
}

}  // namespace
