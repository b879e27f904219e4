#include "timeattack/PersonalBests.h"

#include "core/AtomicFile.h"

#include "support/FileText.h"
#include "support/TemporaryFolder.h"
#include "support/ZeroDevice.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

constexpr const char* kLevel = "0123456789abcdef";
constexpr const char* kOtherLevel = "fedcba9876543210";
constexpr std::uint64_t kAttemptStart = 40;  // the step the fake rules start the attempt at

// A fresh folder standing in for $XDG_DATA_HOME.
class TempFolder : public testing_support::TemporaryFolder {
public:
    TempFolder() : TemporaryFolder("pellimor-bests") {}
    std::string storeFolder() const { return PersonalBests::folderFrom(path.c_str(), nullptr); }
};

using testing_support::readFile;

void writeFile(const std::string& path, const std::string& bytes) {
    fs::create_directories(fs::path(path).parent_path());
    std::ofstream(path, std::ios::binary) << bytes;
}

std::set<std::string> filesIn(const std::string& folder) {
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) {
        names.insert(entry.path().filename().string());
    }
    return names;
}

using testing_support::linesOf;

// A time-attack run on the level `level` whose hero, under the fake rules below, touches the pole `runSteps` steps
// after the attempt starts. `score` tells apart runs of the same time.
BestRun runOf(std::uint64_t runSteps, const std::string& level = kLevel, int score = 1200) {
    using F = Replay::Field;
    BestRun run;
    run.runSteps = runSteps;
    Replay& replay = run.replay;
    replay.levelHash = level;
    replay.steps = {
        {10, {{F::MenuDown, 1, 0}}},
        {11, {{F::MenuDown, 0, 0}}},
        {kAttemptStart, {{F::MenuChoose, 1, 0}, {F::Mouse, 400, 510}}},
        {kAttemptStart + 1, {{F::MenuChoose, 0, 0}, {F::Right, 1, 0}}},
        {kAttemptStart + 60, {{F::Up, 1, 0}}},
        {kAttemptStart + 90, {{F::Up, 0, 0}}},
        {kAttemptStart + runSteps, {{F::Right, 0, 0}}},
    };
    replay.stepCount = kAttemptStart + runSteps + 300;  // then the results screen
    replay.outcome = {"time-attack", score, 7, 1, 312.5f};
    return run;
}

// Stands for the game's rules: the attempt starts when the menu's choose is pressed, and the hero touches the pole
// when Right is let go for the last time, plus `extraSteps` (another version of the rules).
PersonalBests::Check fakeRules(int& calls, std::uint64_t extraSteps = 0) {
    return [&calls, extraSteps](const BestRun& run) -> std::string {
        ++calls;
        std::uint64_t start = 0;
        std::uint64_t pole = 0;
        for (const Replay::Step& step : run.replay.steps) {
            for (const Replay::Change& change : step.changes) {
                if (change.field == Replay::Field::MenuChoose && change.value == 1 && start == 0) {
                    start = step.step;
                }
                if (change.field == Replay::Field::Right && change.value == 0) {
                    pole = step.step + extraSteps;
                }
            }
        }
        if (start == 0 || pole <= start) {
            return "never reaches the pole";
        }
        if (pole - start != run.runSteps) {
            return "reaches the pole after " + std::to_string(pole - start) + " steps, not " +
                   std::to_string(run.runSteps);
        }
        return "";
    };
}

// A disk that takes the first `room` bytes, then fails as a full disk does.
class FullDisk : public AtomicFile {
public:
    explicit FullDisk(std::size_t room) : room(room) {}

protected:
    long writeSome(int fd, const char* data, std::size_t size) override {
        if (room == 0) {
            errno = ENOSPC;
            return -1;
        }
        const std::size_t part = std::min(size, room);
        room -= part;
        return AtomicFile::writeSome(fd, data, part);
    }

private:
    std::size_t room;
};

}  // namespace

TEST(PersonalBestsFolder, FollowsTheXdgRules) {
    struct Case {
        const char* xdgDataHome;
        const char* home;
        const char* folder;
    };
    const Case cases[] = {
        {"/data", "/home/pem", "/data/pellimor"},
        {"/data/", "/home/pem", "/data/pellimor"},
        {nullptr, "/home/pem", "/home/pem/.local/share/pellimor"},
        {"", "/home/pem", "/home/pem/.local/share/pellimor"},
        {"data", "/home/pem", "/home/pem/.local/share/pellimor"},  // a relative value is to be ignored
        {"/data", nullptr, "/data/pellimor"},
        {nullptr, nullptr, ""},
        {"", "", ""},
        {"data", nullptr, ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(PersonalBests::folderFrom(c.xdgDataHome, c.home), c.folder)
            << (c.xdgDataHome ? c.xdgDataHome : "(unset)") << ", " << (c.home ? c.home : "(unset)");
    }
}

TEST(PersonalBests, TheFileIsNamedAfterTheLevelInTheFolder) {
    EXPECT_EQ(PersonalBests("/data/pellimor", kLevel).path(), "/data/pellimor/best-0123456789abcdef.run");
    EXPECT_EQ(PersonalBests("", kLevel).path(), "");
    EXPECT_EQ(PersonalBests("/data/pellimor", "").path(), "");  // the level image could not be read
    EXPECT_EQ(PersonalBests("/data/pellimor", "../../x").path(), "");
}

TEST(PersonalBests, NoFileNoBestAndNothingSaid) {
    TempFolder temp;
    PersonalBests bests(temp.storeFolder(), kLevel);
    int calls = 0;
    std::ostringstream log;
    bests.load(fakeRules(calls), log);
    EXPECT_FALSE(bests.best());
    EXPECT_EQ(log.str(), "");
    EXPECT_EQ(calls, 0);
    EXPECT_FALSE(fs::exists(temp.storeFolder()));  // reading creates nothing
}

TEST(PersonalBests, ARunIsKeptAndReadBackTheSame) {
    TempFolder temp;
    const BestRun run = runOf(5123);
    int calls = 0;
    ASSERT_EQ(fakeRules(calls)(run), "");
    std::ostringstream log;
    {
        PersonalBests bests(temp.storeFolder(), kLevel);
        bests.load(fakeRules(calls), log);
        EXPECT_TRUE(bests.offer(run, log));
        EXPECT_TRUE(bests.saved());
        ASSERT_TRUE(bests.best());
        EXPECT_EQ(bests.best()->runSteps, 5123u);
    }
    EXPECT_EQ(log.str(), "");
    // The documented text, and nothing else in the folder: the temporary file was renamed.
    const std::string path = temp.storeFolder() + "/best-0123456789abcdef.run";
    const std::string text = readFile(path);
    EXPECT_EQ(text.rfind("pellimor-best 1\nrun-steps 5123\npellimor-replay 1\n", 0), 0u) << text;
    EXPECT_EQ(filesIn(temp.storeFolder()), std::set<std::string>{"best-0123456789abcdef.run"});

    PersonalBests next(temp.storeFolder(), kLevel);
    calls = 0;
    next.load(fakeRules(calls), log);
    EXPECT_EQ(log.str(), "");
    EXPECT_EQ(calls, 1);  // checked by the rules before it is believed
    ASSERT_TRUE(next.best());
    EXPECT_EQ(next.best()->runSteps, run.runSteps);
    EXPECT_EQ(next.best()->replay.levelHash, kLevel);
    EXPECT_EQ(next.best()->replay.steps.size(), run.replay.steps.size());
    EXPECT_EQ(next.best()->replay.stepCount, run.replay.stepCount);
    EXPECT_EQ(next.best()->replay.outcome, run.replay.outcome);
    EXPECT_EQ(PersonalBests::text(*next.best()), PersonalBests::text(run));
    EXPECT_TRUE(next.saved());
}

TEST(PersonalBests, OnlyAStrictlyFasterRunReplacesTheBest) {
    TempFolder temp;
    std::ostringstream log;
    int calls = 0;
    PersonalBests bests(temp.storeFolder(), kLevel);
    bests.load(fakeRules(calls), log);
    ASSERT_TRUE(bests.offer(runOf(1000), log));
    const std::string path = bests.path();
    const std::string first = readFile(path);

    EXPECT_FALSE(bests.offer(runOf(1000, kLevel, 9900), log));  // as fast, with a higher score: not a new best
    EXPECT_FALSE(bests.offer(runOf(1001), log));
    EXPECT_EQ(bests.best()->runSteps, 1000u);
    EXPECT_EQ(bests.best()->replay.outcome.score, 1200);
    EXPECT_EQ(readFile(path), first);

    EXPECT_TRUE(bests.offer(runOf(999), log));
    EXPECT_EQ(bests.best()->runSteps, 999u);
    EXPECT_EQ(readFile(path), PersonalBests::text(runOf(999)));
    EXPECT_EQ(log.str(), "");

    PersonalBests next(temp.storeFolder(), kLevel);
    next.load(fakeRules(calls), log);
    ASSERT_TRUE(next.best());
    EXPECT_EQ(next.best()->runSteps, 999u);
    EXPECT_EQ(filesIn(temp.storeFolder()).size(), 1u);
}

// A full disk half way through the new best: the old file stays whole and loadable, one line says so, and the run
// is the best for the rest of the session; a later offer writes it once the disk has room.
TEST(PersonalBests, AWriteThatFailsHalfWayLeavesThePreviousBestLoadable) {
    TempFolder temp;
    std::ostringstream log;
    int calls = 0;
    PersonalBests bests(temp.storeFolder(), kLevel);
    bests.load(fakeRules(calls), log);
    ASSERT_TRUE(bests.offer(runOf(1000), log));
    const std::string old = readFile(bests.path());

    FullDisk disk(old.size() / 2);
    bests.setWriter(&disk);
    EXPECT_TRUE(bests.offer(runOf(900), log));
    EXPECT_EQ(log.str(), "pellimor: best run: cannot write " + bests.path() +
                             ": No space left on device; kept for this session only\n");
    ASSERT_TRUE(bests.best());
    EXPECT_EQ(bests.best()->runSteps, 900u);
    EXPECT_FALSE(bests.saved());
    EXPECT_EQ(readFile(bests.path()), old);
    EXPECT_EQ(filesIn(temp.storeFolder()), std::set<std::string>{"best-0123456789abcdef.run"});

    std::ostringstream nextLog;
    PersonalBests next(temp.storeFolder(), kLevel);
    next.load(fakeRules(calls), nextLog);
    EXPECT_EQ(nextLog.str(), "");
    ASSERT_TRUE(next.best());
    EXPECT_EQ(next.best()->runSteps, 1000u);

    // Room again: the next attempt, slower, is no best, but the unsaved best is written now.
    bests.setWriter(nullptr);
    log.str("");
    EXPECT_FALSE(bests.offer(runOf(950), log));
    EXPECT_EQ(log.str(), "");
    EXPECT_TRUE(bests.saved());
    EXPECT_EQ(readFile(bests.path()), PersonalBests::text(runOf(900)));
}

namespace {

struct RejectedCase {
    const char* name;
    std::function<std::string(const std::string& good)> bytes;  // the file, made from a good one
    std::string why;                                            // what the line says after the file's name
    std::uint64_t rulesChange = 0;                              // steps the rules now add to reach the pole
    friend void PrintTo(const RejectedCase& c, std::ostream* os) { *os << c.name; }
};

std::string replaced(std::string text, const std::string& from, const std::string& to) {
    const std::size_t at = text.find(from);
    return at == std::string::npos ? "(no " + from + ")" : text.replace(at, from.size(), to);
}

std::string cutBefore(const std::string& text, const std::string& mark, std::size_t more = 0) {
    const std::size_t at = text.find(mark);
    return at == std::string::npos ? "(no " + mark + ")" : text.substr(0, at + more);
}

const char kGarbage[] =
    "\x7f"
    "ELF\x02\x01\x01\0\0\0garbage";

const RejectedCase kRejected[] = {
    {"Garbage", [](const std::string&) { return std::string(kGarbage, sizeof kGarbage - 1); },
     "line 1: not a Pellimor best run"},
    {"SettingsFile", [](const std::string&) { return std::string("music_volume = 30\n"); },
     "line 1: not a Pellimor best run"},
    {"NewerFormat", [](const std::string& good) { return replaced(good, "pellimor-best 1", "pellimor-best 2"); },
     "line 1: best-run format version 2 is not supported (this game reads version 1)"},
    {"NotAVersion", [](const std::string& good) { return replaced(good, "pellimor-best 1", "pellimor-best \x01"); },
     "line 1: not a Pellimor best run"},
    {"NoStepCount", [](const std::string& good) { return replaced(good, "run-steps 1000", "run-steps"); },
     "line 2: expected \"run-steps\" and a whole number of steps"},
    {"NegativeSteps", [](const std::string& good) { return replaced(good, "run-steps 1000", "run-steps -5"); },
     "line 2: expected \"run-steps\" and a whole number of steps"},
    {"ZeroSteps", [](const std::string& good) { return replaced(good, "run-steps 1000", "run-steps 0"); },
     "line 2: 0 steps is not a run's time (1 to 3456000)"},
    {"StepsOverFourHours",
     [](const std::string& good) { return replaced(good, "run-steps 1000", "run-steps 3456001"); },
     "line 2: 3456001 steps is not a run's time (1 to 3456000)"},
    {"StepsPastTheReplay", [](const std::string& good) { return replaced(good, "run-steps 1000", "run-steps 1341"); },
     "line 2: a run of 1341 steps in a replay of only 1340"},
    {"DamagedReplayLine", [](const std::string& good) { return replaced(good, "100 up=1", "100 up=2"); },
     "line 10: \"up=2\" must be 0 or 1"},
    {"CutInTheHeader", [](const std::string& good) { return good.substr(0, 9); }, "line 1: not a Pellimor best run"},
    {"CutAfterTheHeader", [](const std::string& good) { return cutBefore(good, "run-steps"); },
     "line 2: the file ends before the run's step count"},
    {"CutInTheStepCount", [](const std::string& good) { return cutBefore(good, " 1000"); },
     "line 2: expected \"run-steps\" and a whole number of steps"},
    {"CutAfterTheStepCount", [](const std::string& good) { return cutBefore(good, "pellimor-replay"); },
     "line 3: the file ends before the header"},
    {"CutInTheReplay", [](const std::string& good) { return cutBefore(good, "130 up=0", 5); },
     "line 11: \"u\" is not an input change"},
    {"CutBeforeTheEndLine", [](const std::string& good) { return cutBefore(good, "end "); },
     "line 13: the file ends before the end line (the file is cut short)"},
    {"CutInTheEndLine", [](const std::string& good) { return cutBefore(good, "coins="); },
     "line 13: expected \"end STEPS screen=... score=... coins=... lives=... clock=...\""},
    {"CutBeforeTheLastEndOfLine", [](const std::string& good) { return good.substr(0, good.size() - 1); },
     "the file is cut short: its last line has no end"},
    {"AnotherLevel",
     [](const std::string& good) { return replaced(good, "level 0123456789abcdef", "level fedcba9876543210"); },
     "the best run of another level (level hash fedcba9876543210, this level's is 0123456789abcdef)"},
    {"OtherRules", [](const std::string& good) { return good; },
     "does not play back under this game's rules: reaches the pole after 1001 steps, not 1000", 1},
    {"RulesSayAnotherTime", [](const std::string& good) { return replaced(good, "run-steps 1000", "run-steps 999"); },
     "does not play back under this game's rules: reaches the pole after 1000 steps, not 999"},
};

class RejectedBest : public testing::TestWithParam<RejectedCase> {};

// Whatever is wrong with the file, the player starts without a best, one line names the file, why and where it
// went, and the file is kept byte for byte under its new name.
TEST_P(RejectedBest, IsSetAsideWholeAndReportedInOneLine) {
    const RejectedCase& c = GetParam();
    TempFolder temp;
    PersonalBests bests(temp.storeFolder(), kLevel);
    const std::string bytes = c.bytes(PersonalBests::text(runOf(1000)));
    writeFile(bests.path(), bytes);

    int calls = 0;
    std::ostringstream log;
    bests.load(fakeRules(calls, c.rulesChange), log);
    EXPECT_FALSE(bests.best());
    const std::string aside = bests.path() + ".rejected";
    EXPECT_EQ(log.str(), "pellimor: best run: " + bests.path() + ": " + c.why + "; set aside as " + aside +
                             "; playing without a best\n");
    EXPECT_FALSE(fs::exists(bests.path()));
    EXPECT_EQ(readFile(aside), bytes);
    EXPECT_EQ(filesIn(temp.storeFolder()), std::set<std::string>{"best-0123456789abcdef.run.rejected"});

    // The next best is written beside it; the rejected file stays.
    EXPECT_TRUE(bests.offer(runOf(1100), log));
    EXPECT_EQ(linesOf(log.str()).size(), 1u);
    EXPECT_EQ(readFile(aside), bytes);
    EXPECT_EQ(readFile(bests.path()), PersonalBests::text(runOf(1100)));
}

INSTANTIATE_TEST_SUITE_P(PersonalBests, RejectedBest, testing::ValuesIn(kRejected),
                         [](const testing::TestParamInfo<RejectedCase>& info) { return info.param.name; });

}  // namespace

// What stands where the best belongs but is no file of ours (a named pipe, a link to a device, a folder, a file far
// too long) is named in one line at once, never waited on or read, and left where it is at the start; a new best
// then sets it aside before it is written.
TEST(PersonalBests, WhatIsNoPlainFileIsNamedAtOnceAndLeftInPlace) {
    struct Case {
        const char* name;
        std::function<void(const std::string& path)> make;
        const char* why;
    };
    const Case cases[] = {
        {"a named pipe", [](const std::string& path) { ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0); },
         "a named pipe, not a plain file"},
        {"a link to /dev/zero",
         [](const std::string& path) {
             fs::create_symlink(testing_support::zeroDevice(fs::path(path).parent_path().parent_path()), path);
         },
         "a device, not a plain file"},
        {"a folder", [](const std::string& path) { fs::create_directories(path); }, "a folder, not a plain file"},
        {"a file past the bound",
         [](const std::string& path) {
             writeFile(path, "");
             fs::resize_file(path, Replay::kMaxFileBytes + 1);  // sparse
         },
         "longer than 64 MB"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempFolder temp;
        PersonalBests bests(temp.storeFolder(), kLevel);
        fs::create_directories(temp.storeFolder());
        c.make(bests.path());
        int calls = 0;
        std::ostringstream log;
        const auto started = std::chrono::steady_clock::now();
        bests.load(fakeRules(calls), log);
        EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(2));
        EXPECT_FALSE(bests.best());
        EXPECT_EQ(calls, 0);
        EXPECT_EQ(log.str(), "pellimor: best run: " + bests.path() + ": " + c.why + "; playing without a best\n");
        EXPECT_EQ(filesIn(temp.storeFolder()), std::set<std::string>{"best-0123456789abcdef.run"});

        EXPECT_TRUE(bests.offer(runOf(1100), log));
        EXPECT_EQ(readFile(bests.path()), PersonalBests::text(runOf(1100)));
        EXPECT_TRUE(fs::exists(fs::symlink_status(bests.path() + ".rejected")));
    }
}

// Every way the file can be cut short, not only the few above: none of them is taken for a best.
TEST(PersonalBests, EveryCutOfTheFileIsRejected) {
    TempFolder temp;
    PersonalBests bests(temp.storeFolder(), kLevel);
    const std::string good = PersonalBests::text(runOf(1000));
    int calls = 0;
    for (std::size_t length = 0; length < good.size(); ++length) {
        writeFile(bests.path(), good.substr(0, length));
        std::ostringstream log;
        bests.load(fakeRules(calls), log);
        EXPECT_FALSE(bests.best()) << length;
        EXPECT_EQ(linesOf(log.str()).size(), 1u) << length << ": " << log.str();
        EXPECT_EQ(readFile(bests.path() + ".rejected"), good.substr(0, length)) << length;
        fs::remove(bests.path() + ".rejected");
    }
    EXPECT_EQ(calls, 0);  // none even reached the rules
}

TEST(PersonalBests, ASecondRejectedFileKeepsTheFirst) {
    TempFolder temp;
    PersonalBests bests(temp.storeFolder(), kLevel);
    int calls = 0;
    std::ostringstream log;
    writeFile(bests.path(), "first damage\n");
    bests.load(fakeRules(calls), log);
    writeFile(bests.path(), "second damage\n");
    bests.load(fakeRules(calls), log);
    const std::vector<std::string> lines = linesOf(log.str());
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_NE(lines[1].find("set aside as " + bests.path() + ".rejected-2;"), std::string::npos) << lines[1];
    EXPECT_EQ(readFile(bests.path() + ".rejected"), "first damage\n");
    EXPECT_EQ(readFile(bests.path() + ".rejected-2"), "second damage\n");
}

namespace {

struct UnwritableCase {
    const char* name;
    bool needsPermissions;  // root writes into a read-only folder anyway
    // Makes the store's folder unusable in `temp`; gives the folder to use and what the warning says.
    std::function<std::string(const TempFolder& temp, std::string& why)> prepare;
    friend void PrintTo(const UnwritableCase& c, std::ostream* os) { *os << c.name; }
};

const UnwritableCase kUnwritable[] = {
    {"ReadOnlyFolder", true,
     [](const TempFolder& temp, std::string& why) {
         fs::create_directories(temp.storeFolder());
         fs::permissions(temp.storeFolder(), fs::perms::owner_read | fs::perms::owner_exec);
         why = "cannot write " + temp.storeFolder() + "/best-0123456789abcdef.run: Permission denied";
         return temp.storeFolder();
     }},
    {"FolderBeneathAFile", false,
     [](const TempFolder& temp, std::string& why) {
         writeFile((temp.path / "plain-file").string(), "not a folder\n");
         const std::string folder = (temp.path / "plain-file" / "pellimor").string();
         why = "cannot write to " + folder + ": Not a directory";
         return folder;
     }},
    {"NoFolderAtAll", false,
     [](const TempFolder&, std::string& why) {
         why = "no folder for the best runs (neither XDG_DATA_HOME nor HOME is set)";
         return std::string();
     }},
};

class UnwritableFolder : public testing::TestWithParam<UnwritableCase> {};

// Time attack plays on without saving: one warning per new best, and the run is still the one to beat.
TEST_P(UnwritableFolder, WarnsOnceAndKeepsTheBestInMemory) {
    const UnwritableCase& c = GetParam();
    if (c.needsPermissions && ::geteuid() == 0) {
        GTEST_SKIP() << "permissions do not stop root";
    }
    TempFolder temp;
    std::string why;
    PersonalBests bests(c.prepare(temp, why), kLevel);
    int calls = 0;
    std::ostringstream log;
    bests.load(fakeRules(calls), log);
    EXPECT_EQ(log.str(), "");

    EXPECT_TRUE(bests.offer(runOf(1000), log));
    EXPECT_EQ(log.str(), "pellimor: best run: " + why + "; kept for this session only\n");
    ASSERT_TRUE(bests.best());
    EXPECT_EQ(bests.best()->runSteps, 1000u);
    EXPECT_FALSE(bests.saved());

    EXPECT_FALSE(bests.offer(runOf(1200), log));  // no best, but the unsaved one is tried again
    EXPECT_TRUE(bests.offer(runOf(800), log));
    EXPECT_EQ(linesOf(log.str()).size(), 3u);
    EXPECT_EQ(bests.best()->runSteps, 800u);
    if (!bests.path().empty() && fs::is_directory(fs::path(bests.path()).parent_path())) {
        EXPECT_EQ(filesIn(fs::path(bests.path()).parent_path().string()).size(), 0u);  // no temporary file left
    }
}

INSTANTIATE_TEST_SUITE_P(PersonalBests, UnwritableFolder, testing::ValuesIn(kUnwritable),
                         [](const testing::TestParamInfo<UnwritableCase>& info) { return info.param.name; });

}  // namespace

// A rejected file that cannot be moved (its folder is read-only) is still never written over: it is moved first
// once the folder can be written.
TEST(PersonalBests, ARejectedFileThatCannotMoveIsNeverWrittenOver) {
    if (::geteuid() == 0) {
        GTEST_SKIP() << "permissions do not stop root";
    }
    TempFolder temp;
    PersonalBests bests(temp.storeFolder(), kLevel);
    writeFile(bests.path(), "damaged\n");
    fs::permissions(temp.storeFolder(), fs::perms::owner_read | fs::perms::owner_exec);
    int calls = 0;
    std::ostringstream log;
    bests.load(fakeRules(calls), log);
    EXPECT_FALSE(bests.best());
    EXPECT_EQ(log.str(), "pellimor: best run: " + bests.path() +
                             ": line 1: not a Pellimor best run; cannot set it aside (Permission denied); playing "
                             "without a best\n");
    EXPECT_EQ(readFile(bests.path()), "damaged\n");

    fs::permissions(temp.storeFolder(), fs::perms::owner_all);
    log.str("");
    EXPECT_TRUE(bests.offer(runOf(1000), log));
    EXPECT_EQ(log.str(), "");
    EXPECT_EQ(readFile(bests.path() + ".rejected"), "damaged\n");
    EXPECT_EQ(readFile(bests.path()), PersonalBests::text(runOf(1000)));
}

// A run that the next start would set aside is not kept, not even for this session: the previous best stays.
TEST(PersonalBests, ARunItsFileWouldNotHoldIsNotKept) {
    struct Case {
        const char* name;
        BestRun run;
        std::string why;
    };
    BestRun longerThanItsReplay = runOf(900);
    longerThanItsReplay.replay.stepCount = 899;
    BestRun noTime = runOf(900);
    noTime.runSteps = 0;
    const Case cases[] = {
        {"another level", runOf(900, kOtherLevel), "it was played on level fedcba9876543210"},
        {"longer than its replay", longerThanItsReplay, "a run of 900 steps in a replay of only 899"},
        {"no time", noTime, "0 steps is not a run's time (1 to 3456000)"},
    };
    for (const Case& c : cases) {
        TempFolder temp;
        PersonalBests bests(temp.storeFolder(), kLevel);
        std::ostringstream log;
        ASSERT_TRUE(bests.offer(runOf(1000), log));
        EXPECT_FALSE(bests.offer(c.run, log)) << c.name;
        EXPECT_EQ(log.str(), "pellimor: best run: not kept: " + c.why + "\n") << c.name;
        EXPECT_EQ(bests.best()->runSteps, 1000u) << c.name;
        EXPECT_EQ(readFile(bests.path()), PersonalBests::text(runOf(1000))) << c.name;
    }
}
