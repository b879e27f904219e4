// What LevelFile keeps, as several games share it: each holds what it was handed, whatever is read after it.

#include "world/LevelFile.h"

#include "support/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace fs = std::filesystem;
using testing_support::TemporaryFolder;

namespace {

std::string rowOfGround(int blocks) {
    return "size 1100 768\ngrid 0\n11|" + std::string(static_cast<std::size_t>(blocks), '#') + "\nend\n";
}

std::string write(const TemporaryFolder& folder, const char* name, const std::string& text) {
    const std::string path = (folder.path / name).string();
    std::ofstream(path) << text;
    return path;
}

// A level saved again is read again, and the level a game was handed before stays as it was handed.
TEST(LevelFile, WhatWasHandedOutOutlivesTheNextReadAndAForget) {
    TemporaryFolder folder;
    const std::string path = write(folder, "kept.level", rowOfGround(3));
    const std::shared_ptr<const LevelFile> first = LevelFile::read(path);
    ASSERT_NE(first, nullptr);
    ASSERT_EQ(first->markers.size(), 3u);
    EXPECT_EQ(LevelFile::read(path), first) << "an unchanged file is not read again";

    std::ofstream(path) << rowOfGround(5);
    fs::last_write_time(path, fs::last_write_time(path) + std::chrono::seconds(2));
    const std::shared_ptr<const LevelFile> saved = LevelFile::read(path);
    ASSERT_NE(saved, nullptr);
    EXPECT_EQ(saved->markers.size(), 5u);
    EXPECT_EQ(first->markers.size(), 3u);

    LevelFile::forget();
    EXPECT_EQ(saved->markers.size(), 5u);
    const std::shared_ptr<const LevelFile> again = LevelFile::read(path);
    ASSERT_NE(again, nullptr);
    EXPECT_NE(again, saved) << "a forgotten file is read again";
    LevelFile::forget();
}

// Two games reading two levels by turns each keep their own: reading one level does not let go of the other.
TEST(LevelFile, TwoLevelsAreKeptSideBySide) {
    TemporaryFolder folder;
    const std::string one = write(folder, "one.level", rowOfGround(2));
    const std::string two = write(folder, "two.level", rowOfGround(4));
    const std::shared_ptr<const LevelFile> first = LevelFile::read(one);
    const std::shared_ptr<const LevelFile> second = LevelFile::read(two);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(LevelFile::read(one), first);
    EXPECT_EQ(LevelFile::read(two), second);
    EXPECT_EQ(first->markers.size(), 2u);
    EXPECT_EQ(second->markers.size(), 4u);
    LevelFile::forget();
}

// Games on their own threads read, forget and read again at once: every read gives its level whole, and what each
// holds never changes under it.
TEST(LevelFile, GamesOnSeveralThreadsShareItSafely) {
    TemporaryFolder folder;
    const std::vector<std::string> files = {write(folder, "a.level", rowOfGround(6)),
                                            write(folder, "b.level", rowOfGround(9))};
    const std::vector<std::size_t> sizes = {6u, 9u};
    constexpr int kThreads = 4;
    constexpr int kReads = 200;
    std::atomic<int> wrong{0};
    std::vector<std::thread> games;
    for (int game = 0; game < kThreads; ++game) {
        games.emplace_back([&, game] {
            const std::size_t mine = static_cast<std::size_t>(game) % files.size();
            const std::shared_ptr<const LevelFile> held = LevelFile::read(files[mine]);
            for (int i = 0; i < kReads; ++i) {
                const std::size_t which = static_cast<std::size_t>(game + i) % files.size();
                const std::shared_ptr<const LevelFile> file = LevelFile::read(files[which]);
                if (file == nullptr || file->markers.size() != sizes[which]) {
                    ++wrong;
                }
                if (i % 7 == game) {
                    LevelFile::forget();
                }
            }
            if (held == nullptr || held->markers.size() != sizes[mine]) {
                ++wrong;
            }
        });
    }
    for (std::thread& game : games) {
        game.join();
    }
    EXPECT_EQ(wrong.load(), 0);
    LevelFile::forget();
}

}  // namespace
