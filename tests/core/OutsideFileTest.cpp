/*
 * Checks which paths OutsideFile reads, which it refuses, and what it says of each refusal. A
 * table of builders makes one kind of path each, and the main test runs every entry with links
 * refused and followed, read and only looked at. Those calls go through a helper that asks in a
 * detached thread and waits a limited time, because a pipe or an endless device can block a
 * careless reader for good. The byte-for-byte test calls the reader directly on one reused object,
 * so it also sees whether a refusal clears what an earlier read left.
 */
#include "core/OutsideFile.h"

#include "support/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <future>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace fs = std::filesystem;

namespace {

using Folder = testing_support::TemporaryFolder;
using Refusal = OutsideFile::Refusal;
using Links = OutsideFile::Links;

// The table's "longer than 4 KB" is this number in words, so the two change together. Two entries
// sit on either side of it: 4096 bytes are read, 4097 are refused.
constexpr std::size_t kBound = 4096;
// The main test searches each reason for "S3CRET"; without that part in the text, the search could
// never find a leak.
const std::string kSecret = "password S3CRET-TOKEN";

// What the file at `path` gives, asked in a thread of its own so that a reader that blocks fails the test instead
// of hanging it.
struct Outcome {
    bool read = false;
    Refusal refusal = Refusal::None;
    std::string bytes;
    std::string reason;
};

Outcome readWithin(const std::string& path, std::size_t bound, Links links, bool look = false) {
    // Shared with the thread, which may still be blocked when this function gives up and returns.
    // A promise on this stack would be gone by the time the thread sets it.
    auto promise = std::make_shared<std::promise<Outcome>>();
    std::future<Outcome> future = promise->get_future();
    // Everything is captured by value for the same reason: `path` is a reference here, but the
    // thread holds its own copy of the string. Detaching matters too, since joining a blocked
    // reader would hang the test.
    std::thread([promise, path, bound, links, look] {
        OutsideFile file;
        Outcome outcome;
        outcome.read = look ? file.look(path, bound, links) : file.read(path, bound, links);
        outcome.refusal = file.refusal();
        outcome.bytes = file.bytes();
        outcome.reason = file.reason();
        promise->set_value(outcome);
    }).detach();
    if (future.wait_for(std::chrono::seconds(2)) != std::future_status::ready) {
        ADD_FAILURE() << "reading " << path << " did not end within 2 s";
        // ADD_FAILURE records the failure and carries on, so the caller still needs an outcome to
        // compare.
        return {false, Refusal::Unreadable, {}, "hung"};
    }
    return future.get();
}

struct Case {
    const char* name;
    // Makes the thing to read in `folder` (where `secret` holds the secret text) and gives its path.
    std::function<std::string(const fs::path& folder, const fs::path& secret)> make;
    // Under Refuse the link itself is the reason, whatever it leads to: a link to a pipe gives
    // Link here and Fifo under Follow.
    Refusal refused;    // with Links::Refuse
    Refusal followed;   // with Links::Follow
    // An empty string is found in any reason and so asks nothing. It serves the entries whose two
    // modes give different reasons, such as the dangling link: Link, then Missing.
    const char* words;  // what the reason says, in part
};

std::string writeFile(const fs::path& path, const std::string& text) {
    // The unnamed stream closes at the end of this statement, so the text is written out before
    // the path is handed back.
    std::ofstream(path, std::ios::binary) << text;
    return path.string();
}

const std::vector<Case>& cases() {
    static const std::vector<Case> table = {
        {"a plain file", [](const fs::path& f, const fs::path&) { return writeFile(f / "plain", "level = a.png\n"); },
         Refusal::None, Refusal::None, ""},
        {"an empty file", [](const fs::path& f, const fs::path&) { return writeFile(f / "empty", ""); }, Refusal::None,
         Refusal::None, ""},
        {"exactly the bound",
         [](const fs::path& f, const fs::path&) { return writeFile(f / "full", std::string(kBound, 'x')); },
         Refusal::None, Refusal::None, ""},
        {"a symbolic link to a plain file",
         [](const fs::path& f, const fs::path& secret) {
             fs::create_symlink(secret, f / "link");
             return (f / "link").string();
         },
         Refusal::Link, Refusal::None, "symbolic link"},
        {"a link to a link to a plain file",
         [](const fs::path& f, const fs::path& secret) {
             fs::create_symlink(secret, f / "first");
             fs::create_symlink(f / "first", f / "second");
             return (f / "second").string();
         },
         Refusal::Link, Refusal::None, "symbolic link"},
        {"a dangling link",
         [](const fs::path& f, const fs::path&) {
             // Nothing ever makes `gone`, so following the link ends at a missing file.
             fs::create_symlink(f / "gone", f / "dangling");
             return (f / "dangling").string();
         },
         Refusal::Link, Refusal::Missing, ""},
        {"a named pipe",
         [](const fs::path& f, const fs::path&) {
             const std::string path = (f / "pipe").string();
             // A pipe with no writer makes an ordinary open for reading wait, which is what the
             // time limit catches. EXPECT rather than ASSERT, because ASSERT returns without a
             // value and this lambda must give a string.
             EXPECT_EQ(::mkfifo(path.c_str(), 0600), 0);
             return path;
         },
         Refusal::Fifo, Refusal::Fifo, "named pipe"},
        {"a link to a named pipe",
         [](const fs::path& f, const fs::path&) {
             const std::string path = (f / "pipe").string();
             EXPECT_EQ(::mkfifo(path.c_str(), 0600), 0);
             fs::create_symlink(path, f / "to-pipe");
             return (f / "to-pipe").string();
         },
         Refusal::Link, Refusal::Fifo, ""},
        {"/dev/zero", [](const fs::path&, const fs::path&) { return std::string("/dev/zero"); }, Refusal::Device,
         Refusal::Device, "device"},
        {"a link to /dev/zero",
         [](const fs::path& f, const fs::path&) {
             fs::create_symlink("/dev/zero", f / "zero");
             return (f / "zero").string();
         },
         Refusal::Link, Refusal::Device, ""},
        {"a folder",
         [](const fs::path& f, const fs::path&) {
             fs::create_directory(f / "sub");
             return (f / "sub").string();
         },
         Refusal::Folder, Refusal::Folder, "folder"},
        {"one byte past the bound",
         [](const fs::path& f, const fs::path&) { return writeFile(f / "long", std::string(kBound + 1, 'x')); },
         Refusal::TooBig, Refusal::TooBig, "longer than 4 KB"},
        {"a sparse file of 4 GB",
         [](const fs::path& f, const fs::path&) {
             const std::string path = writeFile(f / "sparse", "");
             // Stretches the empty file to 4 x 2^30 = 4294967296 bytes without writing any data.
             // Cut to 32 bits that size is 0, which would pass for an empty file. The LL keeps the
             // shift itself from overflowing an int.
             EXPECT_EQ(::truncate(path.c_str(), 4LL << 30), 0);
             return path;
         },
         Refusal::TooBig, Refusal::TooBig, "longer than 4 KB"},
        {"a missing file", [](const fs::path& f, const fs::path&) { return (f / "none").string(); }, Refusal::Missing,
         Refusal::Missing, "no such file"},
        {"a file under a missing folder",
         [](const fs::path& f, const fs::path&) { return (f / "none" / "world.pack").string(); }, Refusal::Missing,
         Refusal::Missing, "no such file"},
        {"a file under a plain file",
         [](const fs::path&, const fs::path& secret) { return (secret / "world.pack").string(); }, Refusal::Missing,
         Refusal::Missing, "no such file"},
    };
    return table;
}

TEST(OutsideFileTest, ReadsPlainFilesOnlyAndSaysWhyOfEverythingElse) {
    for (const Case& c : cases()) {
        for (const Links links : {Links::Refuse, Links::Follow}) {
            for (const bool look : {false, true}) {
                SCOPED_TRACE(std::string(c.name) + (links == Links::Follow ? ", links followed" : "") +
                             (look ? ", looked at" : ", read"));
                // A new folder for each combination: the builders use fixed names, and making the
                // same link or folder twice would fail.
                Folder folder;
                const fs::path secret = folder.path / "secret";
                writeFile(secret, kSecret);
                const std::string path = c.make(folder.path, secret);
                const Outcome outcome = readWithin(path, kBound, links, look);
                // `look` plays no part in the choice: looking and reading must refuse alike.
                const Refusal expected = links == Links::Refuse ? c.refused : c.followed;
                EXPECT_EQ(outcome.refusal, expected);
                EXPECT_EQ(outcome.read, expected == Refusal::None);
                EXPECT_EQ(outcome.reason.empty(), expected == Refusal::None);
                if (expected != Refusal::None) {
                    EXPECT_NE(outcome.reason.find(c.words), std::string::npos) << outcome.reason;
                }
                // A refusal quotes nothing of what the file holds, nor of where a link points.
                EXPECT_EQ(outcome.reason.find("S3CRET"), std::string::npos) << outcome.reason;
                EXPECT_EQ(outcome.reason.find(folder.path.string()), std::string::npos) << outcome.reason;
                // A look loads nothing even when it succeeds, so only a successful read may hold
                // bytes.
                if (!outcome.read || look) {
                    EXPECT_TRUE(outcome.bytes.empty());
                }
            }
        }
    }
}

// Root reads whatever the permissions say; this case runs again as an unprivileged user (tests/CMakeLists.txt).
TEST(OutsideFileTest, AFileNoOneMayReadIsRefusedAsSuch) {
    if (::geteuid() == 0) {
        GTEST_SKIP() << "permissions do not stop root";
    }
    Folder folder;
    const std::string path = writeFile(folder.path / "locked", kSecret);
    // Takes the owner's right to read as well, but the name can still be found in its folder, so
    // the answer is Unreadable and not Missing.
    fs::permissions(path, fs::perms::none);
    for (const Links links : {Links::Refuse, Links::Follow}) {
        const Outcome outcome = readWithin(path, kBound, links);
        EXPECT_FALSE(outcome.read);
        EXPECT_EQ(outcome.refusal, Refusal::Unreadable);
        EXPECT_EQ(outcome.reason, "not permitted to read it");
        EXPECT_TRUE(outcome.bytes.empty());
    }
}

TEST(OutsideFileTest, GivesTheWholeFileByteForByte) {
    Folder folder;
    std::string text;
    // 12305 bytes, no multiple of 4096, so reading in blocks of that size ends on a partial one.
    // Steps of 7 pass through all 256 byte values (i = 37 gives 259, stored as 3), zero first, so
    // stopping at a zero byte would show.
    for (int i = 0; i < 3 * 4096 + 17; ++i) {
        text += static_cast<char>(i * 7);
    }
    writeFile(folder.path / "level.png", text);
    OutsideFile file;
    ASSERT_TRUE(file.read((folder.path / "level.png").string(), text.size())) << file.reason();
    EXPECT_EQ(file.bytes(), text);
    fs::create_symlink(folder.path / "level.png", folder.path / "link.png");
    // Following must be asked for: the same path without it is refused below.
    ASSERT_TRUE(file.read((folder.path / "link.png").string(), text.size(), Links::Follow)) << file.reason();
    EXPECT_EQ(file.bytes(), text);
    // A refusal after a read leaves nothing of the earlier file.
    EXPECT_FALSE(file.read((folder.path / "link.png").string(), text.size()));
    EXPECT_TRUE(file.bytes().empty());
    // One byte short of the size refuses the whole file instead of giving its beginning.
    EXPECT_FALSE(file.read((folder.path / "level.png").string(), text.size() - 1));
    EXPECT_TRUE(file.bytes().empty());
}

// A larger unit is used only when it divides the size evenly: 1536 KB is one and a half MB, so it
// stays in KB.
TEST(OutsideFileTest, SizesAreSaidInTheirLargestWholeUnit) {
    EXPECT_EQ(OutsideFile::sizeInWords(64 * 1024), "64 KB");
    EXPECT_EQ(OutsideFile::sizeInWords(4 * 1024 * 1024), "4 MB");
    EXPECT_EQ(OutsideFile::sizeInWords(1536 * 1024), "1536 KB");
    EXPECT_EQ(OutsideFile::sizeInWords(100), "100 bytes");
    EXPECT_EQ(OutsideFile::sizeInWords(1), "1 byte");
}

}  // namespace
