#include "world/Progress.h"

#include "support/FileText.h"
#include "support/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

namespace fs = std::filesystem;

namespace {

const std::string kFirst = "0123456789abcdef";
const std::string kSecond = "fedcba9876543210";

class ProgressFile : public testing::Test {
protected:
    std::string file() const { return (temp.path / Progress::kFileName).string(); }
    void writeFile(const std::string& text) { std::ofstream(file(), std::ios::binary) << text; }
    // Looks for the suffix anywhere in the name, so it finds a file set aside whatever else its
    // name holds.
    std::vector<fs::path> asideFiles() const {
        std::vector<fs::path> found;
        for (const auto& entry : fs::directory_iterator(temp.path)) {
            if (entry.path().filename().string().find(Progress::kAsideSuffix) != std::string::npos) {
                found.push_back(entry.path());
            }
        }
        return found;
    }

    // Each test gets a fresh fixture, and with it an empty folder and an empty log.
    testing_support::TemporaryFolder temp;
    std::ostringstream log;
};

// The inner block ends the first Progress before the second loads, so the level can only come from
// the file. Marking it twice must still leave the same text as one mark, and the first load, with
// no file there yet, must say nothing.
TEST_F(ProgressFile, AFinishedLevelIsKeptForTheNextSession) {
    {
        Progress progress(temp.path.string());
        progress.load(log);
        EXPECT_FALSE(progress.finished(kFirst));
        progress.markFinished(kFirst, log);
        progress.markFinished(kFirst, log);
        EXPECT_TRUE(progress.finished(kFirst));
    }
    Progress next(temp.path.string());
    next.load(log);
    EXPECT_TRUE(next.finished(kFirst));
    EXPECT_FALSE(next.finished(kSecond));
    EXPECT_EQ(log.str(), "");
    EXPECT_EQ(testing_support::readFile(file()), Progress::text({kFirst}));
}

// A level finished with an assist counts as finished and keeps its mark through a save and a new session; finished
// once as designed, the mark goes. A version 1 file, from before the marks, reads as it always did.
TEST_F(ProgressFile, TheAssistedMarkIsKeptAndAnOldFileStillReads) {
    writeFile("pellimor-progress 1\nfinished = " + kSecond + "\n");
    {
        Progress progress(temp.path.string());
        progress.load(log);
        EXPECT_TRUE(progress.finished(kSecond));
        EXPECT_FALSE(progress.finishedWithAssists(kSecond));
        progress.markFinished(kFirst, log, true);
        EXPECT_TRUE(progress.finished(kFirst));
        EXPECT_TRUE(progress.finishedWithAssists(kFirst));
        // Finished again with an assist, a level finished as designed stays so.
        progress.markFinished(kSecond, log, true);
        EXPECT_FALSE(progress.finishedWithAssists(kSecond));
    }
    EXPECT_EQ(testing_support::readFile(file()), Progress::text({kFirst, kSecond}, {kFirst}));
    EXPECT_EQ(testing_support::readFile(file()).rfind("pellimor-progress 2\n", 0), 0u);
    EXPECT_NE(testing_support::readFile(file()).find("assisted = " + kFirst + "\n"), std::string::npos);
    {
        Progress next(temp.path.string());
        next.load(log);
        EXPECT_TRUE(next.finished(kFirst));
        EXPECT_TRUE(next.finishedWithAssists(kFirst));
        EXPECT_FALSE(next.finishedWithAssists(kSecond));
        next.markFinished(kFirst, log);
        EXPECT_FALSE(next.finishedWithAssists(kFirst));
    }
    Progress last(temp.path.string());
    last.load(log);
    EXPECT_TRUE(last.finished(kFirst));
    EXPECT_FALSE(last.finishedWithAssists(kFirst));
    EXPECT_EQ(log.str(), "");
}

// The mark is read only where it can mean something: in version 2, for a level the file counts finished.
TEST(Progress, TheAssistedMarkReadsOnlyInVersion2WithItsLevel) {
    const struct {
        std::string text;
        std::set<std::string> assisted;
        bool faulty;
    } cases[] = {
        {"pellimor-progress 2\nassisted = " + kFirst + "\nfinished = " + kFirst + "\n", {kFirst}, false},
        {"pellimor-progress 2\nfinished = " + kSecond + "\nassisted = " + kFirst + "\n", {}, false},
        {"pellimor-progress 1\nfinished = " + kFirst + "\nassisted = " + kFirst + "\n", {}, true},
        {"pellimor-progress 2\nfinished = " + kFirst + "\nassisted = yes\n", {}, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        std::istringstream in(c.text);
        std::string error;
        std::set<std::string> assisted;
        Progress::read(in, error, assisted);
        EXPECT_EQ(assisted, c.assisted);
        EXPECT_EQ(!error.empty(), c.faulty) << error;
    }
}

TEST_F(ProgressFile, TheFolderIsMadeWhenMissing) {
    // Two levels of folder are missing here, and the mark comes without a load before it.
    Progress progress((temp.path / "new" / "pellimor").string());
    progress.markFinished(kFirst, log);
    EXPECT_TRUE(fs::exists(temp.path / "new" / "pellimor" / Progress::kFileName));
}

// A damaged file: one line, set aside (never deleted), and every line that could be read kept and written back.
TEST_F(ProgressFile, ADamagedFileIsSetAsideAndWhatCouldBeReadIsKept) {
    struct Case {
        std::string text;
        std::size_t kept;
        std::string said;
    };
    const Case cases[] = {
        {"pellimor-progress 1\nfinished = " + kFirst + "\nfinished = xyz\nfinished = " + kSecond + "\n", 2,
         "line 3: cannot read"},
        {"pellimor-progress 1\nfinished = " + kFirst + "\ngarbage\x1b[2J\n", 1, "\\x1b[2J"},
        {"pellimor-progress 9\nfinished = " + kFirst + "\n", 0, "line 1: not a progress file of version 1 or 2"},
        {"", 0, "the file is empty"},
        {std::string("\0\0\0", 3), 0, "line 1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.said);
        for (const fs::path& aside : asideFiles()) {
            fs::remove(aside);
        }
        writeFile(c.text);
        log.str("");
        Progress progress(temp.path.string());
        progress.load(log);
        EXPECT_EQ(progress.count(), c.kept);
        EXPECT_NE(log.str().find(c.said), std::string::npos) << log.str();
        EXPECT_EQ(log.str().find('\x1b'), std::string::npos);
        const std::string said = log.str();
        EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1);
        const std::vector<fs::path> aside = asideFiles();
        ASSERT_EQ(aside.size(), 1u);
        EXPECT_EQ(testing_support::readFile(aside[0]), c.text);
        Progress again(temp.path.string());
        again.load(log);
        EXPECT_EQ(again.count(), c.kept);
    }
}

// A rename that fails: what the damaged file holds is never written over.
class NoRename : public AtomicFile {
protected:
    bool moveFile(const std::string&, const std::string&, std::string& error) override {
        error = "Operation not permitted";
        return false;
    }
};

// The writer is set before the load, because loading is what tries to set the file aside. After
// that failure a new mark lives in memory only: writing it would destroy the damaged file, the one
// copy of what the player had.
TEST_F(ProgressFile, ADamagedFileThatCannotMoveIsNeverWrittenOver) {
    const std::string damaged = "pellimor-progress 1\nfinished = " + kFirst + "\nbroken\n";
    writeFile(damaged);
    NoRename noRename;
    Progress progress(temp.path.string());
    progress.setWriter(&noRename);
    progress.load(log);
    EXPECT_NE(log.str().find("cannot set it aside (Operation not permitted)"), std::string::npos) << log.str();
    progress.markFinished(kSecond, log);
    EXPECT_TRUE(progress.finished(kSecond));
    EXPECT_EQ(testing_support::readFile(file()), damaged);
}

// Fails as the system's write does when the disk is full: -1 with the reason in errno, which the
// log must then put into words.
class FullDisk : public AtomicFile {
protected:
    long writeSome(int, const char*, std::size_t) override {
        errno = ENOSPC;
        return -1;
    }
};

TEST_F(ProgressFile, AFailedWriteKeepsTheLevelForTheSessionAndTriesAgain) {
    FullDisk full;
    Progress progress(temp.path.string());
    progress.setWriter(&full);
    progress.markFinished(kFirst, log);
    EXPECT_TRUE(progress.finished(kFirst));
    EXPECT_NE(log.str().find("cannot write"), std::string::npos);
    EXPECT_NE(log.str().find("No space left on device"), std::string::npos) << log.str();
    EXPECT_FALSE(fs::exists(file()));
    // Null brings back a writer that works, so the next mark can reach the disk.
    progress.setWriter(nullptr);
    progress.markFinished(kFirst, log);  // no news, but the file is still to be written
    EXPECT_EQ(testing_support::readFile(file()), Progress::text({kFirst}));
}

// The player made the progress file read-only to keep it as it is: a finish is kept for the session and the save
// says why, the file untouched (also for root, whom the tests may run as).
TEST_F(ProgressFile, AReadOnlyFileIsKeptAndTheSaveSaysWhy) {
    const std::string kept = Progress::text({kFirst});
    writeFile(kept);
    fs::permissions(file(), fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    Progress progress(temp.path.string());
    progress.load(log);
    progress.markFinished(kSecond, log);
    EXPECT_TRUE(progress.finished(kSecond));
    EXPECT_NE(log.str().find("read-only"), std::string::npos) << log.str();
    EXPECT_EQ(testing_support::readFile(file()), kept);
}

// An empty folder name means there is nowhere to write, which is no fault: marks hold for the
// session and the log stays empty.
TEST(ProgressWithoutAFolder, KeepsTheSessionsProgressOnly) {
    std::ostringstream log;
    Progress progress("");
    progress.load(log);
    progress.markFinished(kFirst, log);
    EXPECT_TRUE(progress.finished(kFirst));
    EXPECT_EQ(log.str(), "");
}

// A game beside the player's reads the progress and leaves the file alone, damaged or not.
TEST_F(ProgressFile, AReadOnlyProgressNeverSetsAsideNorWrites) {
    const std::string damaged = "pellimor-progress 1\nfinished = " + kFirst + "\nbroken\n";
    writeFile(damaged);
    // The same damage that makes a normal Progress move the file and log a line must here leave
    // the file in place, no copy beside it and the log empty, while the good level still counts.
    Progress progress(temp.path.string(), Progress::Access::ReadOnly);
    progress.load(log);
    EXPECT_TRUE(progress.finished(kFirst));
    progress.markFinished(kSecond, log);
    EXPECT_TRUE(progress.finished(kSecond));
    EXPECT_EQ(testing_support::readFile(file()), damaged);
    EXPECT_TRUE(asideFiles().empty());
    EXPECT_EQ(log.str(), "");
}

}  // namespace
