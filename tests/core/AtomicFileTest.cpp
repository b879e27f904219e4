/*
 * Checks that writing a file is all or nothing: a failed write leaves the old text whole, a good
 * one leaves only the new text, and in both cases no second file stays in the folder. Failures
 * come from a disk that runs out of room, a folder that does not exist and a step before the
 * replace that refuses. Setting a damaged file aside is checked too. The tests work in temporary
 * folders of their own, so counting a folder's entries is enough to find a leftover.
 */
#include "core/AtomicFile.h"

#include "support/FileText.h"
#include "support/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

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

}  // namespace
