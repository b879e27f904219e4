// The editor's proof in a child process: the game's own binary in its --solve mode, read through a pipe. A finishable
// level gives a way and the hero's path, one with no way gives the column the attempts end in, and the child's line
// is read as it says.

#include "solver/ProofSearch.h"

#include "levelsource/LevelSource.h"
#include "screens/MainGame.h"
#include "support/ProcessGroup.h"
#include "support/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>
#include <thread>

extern char** environ;

using namespace std::chrono_literals;
using testing_support::runningIn;
using testing_support::TemporaryFolder;
using testing_support::within;

namespace {

// The folder ends in a slash because a level's name and ".level" are appended to it directly.
const std::string kFixtures = std::string(PELLIMOR_SOURCE_DIR) + "/tests/tools/solve/";

// Rounds down rather than toward zero, so an x just left of the level's edge gives column -1,
// where the bare cast would give 0.
int columnOf(float x) {
    return static_cast<int>(std::floor(x / float(LevelSource::kCellSize)));
}

// One level and the answer expected for it. The column is compared only when the state is not
// Found, so the 0 in the "pit" row is a filler.
struct Search {
    const char* level;
    ProofSearch::State state;
    int column;  // Stuck: where the attempts end
};

class ProofSearchOfLevel : public ::testing::TestWithParam<Search> {};

// start() returns while the state is still Searching, and finish() brings the final state, so the
// results are read only after it.
TEST_P(ProofSearchOfLevel, TheChildSaysWhatTheSearchFound) {
    // Declared before the search so that it is destroyed after it: the folder that takes the
    // replay outlives the object that was told to write there.
    TemporaryFolder temporary;
    ProofSearch search;
    ASSERT_TRUE(search.start(PELLIMOR_GAME_BINARY, kFixtures + GetParam().level + ".level",
                             (temporary.path / "proof.replay").string()));
    EXPECT_EQ(search.state, ProofSearch::State::Searching);
    search.finish();
    // An assertion, not an expectation: the checks below are chosen by the expected state and
    // would mislead if the search had ended in another one. The error text is printed to show why.
    ASSERT_EQ(search.state, GetParam().state) << search.error;
    EXPECT_GT(search.seconds, 0.0);
    if (GetParam().state == ProofSearch::State::Found) {
        EXPECT_GT(search.poleSteps, 0u);
        // Must stop the test on an empty path, since front() and back() below are undefined on
        // one.
        ASSERT_FALSE(search.path.empty());
        EXPECT_NEAR(search.path.front().x, MainGame::kHeroStartX, float(LevelSource::kCellSize));
        EXPECT_GT(search.path.back().x, search.path.front().x);
        EXPECT_TRUE(std::ifstream((temporary.path / "proof.replay").string()).good());
    } else {
        EXPECT_TRUE(search.path.empty());
        // Compares whole columns, so the exact x where the attempts end may shift within a cell.
        // The raw x is printed on a mismatch.
        EXPECT_EQ(columnOf(search.furthest.x), GetParam().column) << search.furthest.x;
    }
}

INSTANTIATE_TEST_SUITE_P(Fixtures, ProofSearchOfLevel,
                         ::testing::Values(Search{"pit", ProofSearch::State::Found, 0},
                                           Search{"high-wall", ProofSearch::State::Stuck, 4}),
                         [](const auto& info) {
                             // GoogleTest accepts only letters, digits and underscores in a
                             // parameter name, so "high-wall" becomes "high_wall".
                             std::string name = info.param.level;
                             for (char& c : name) {
                                 c = c == '-' ? '_' : c;
                             }
                             return name;
                         });

// The two failures show at different moments. A binary that cannot run makes start() itself return
// false, while a missing level lets the child start and shows only after finish(). The same object
// is used for both, so a failed start must not prevent the next one.
TEST(ProofSearch, ABinaryThatCannotStartAndAMissingLevelAreFailuresWithAReason) {
    TemporaryFolder temporary;
    ProofSearch search;
    EXPECT_FALSE(search.start((temporary.path / "no-such-game").string(), kFixtures + "pit.level",
                              (temporary.path / "proof.replay").string()));
    EXPECT_EQ(search.state, ProofSearch::State::Failed);
    EXPECT_NE(search.error.find("cannot start"), std::string::npos);

    ASSERT_TRUE(search.start(PELLIMOR_GAME_BINARY, (temporary.path / "missing.level").string(),
                             (temporary.path / "proof.replay").string()));
    search.finish();
    EXPECT_EQ(search.state, ProofSearch::State::Failed);
    EXPECT_FALSE(search.error.empty());
}

TEST(ProofSearch, ACancelEndsTheSearch) {
    TemporaryFolder temporary;
    ProofSearch search;
    ASSERT_TRUE(search.start(PELLIMOR_GAME_BINARY, std::string(PELLIMOR_SOURCE_DIR) + "/tools/level/1-1.level",
                             (temporary.path / "proof.replay").string()));
    search.cancel();
    EXPECT_EQ(search.state, ProofSearch::State::Idle);
    search.poll();
    EXPECT_EQ(search.state, ProofSearch::State::Idle);
}

// Feeds lines straight to readLine(), with no child process. A bare "stuck here" has the right
// first word but no numbers, so it is reported whole as an unknown message.
TEST(ProofSearch, ReadsTheChildsLine) {
    const struct {
        const char* line;
        ProofSearch::State state;
        const char* error;
    } cases[] = {
        {"stuck 480.5 650 2.5", ProofSearch::State::Stuck, ""},
        {"error the game did not reach the level", ProofSearch::State::Failed, "the game did not reach the level"},
        {"", ProofSearch::State::Failed, "the search ended without a word"},
        {"stuck here", ProofSearch::State::Failed, "the search said: stuck here"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        ProofSearch search;
        search.readLine(c.line, "");
        EXPECT_EQ(search.state, c.state);
        EXPECT_EQ(search.error, c.error);
    }
    // The numbers are the furthest x, the furthest y and the seconds, in that order. 480.5, 650
    // and 2.5 are exact in binary, so the position can be compared for equality.
    ProofSearch stuck;
    stuck.readLine("stuck 480.5 650 2.5", "");
    EXPECT_EQ(stuck.furthest, sf::Vector2f(480.5f, 650.f));
    EXPECT_DOUBLE_EQ(stuck.seconds, 2.5);
}

// A level whose search runs for minutes: a test ends it while it runs.
const std::string kLongSearch = kFixtures + "long-field.level";
// The child shows in the process table at once; a slow machine gets ten seconds.
constexpr auto kStartBound = 10s;
// What the status line promises: a child killed or stopped is reported within a second.
constexpr auto kReportBound = 1s;
// A process killed takes a moment to leave the table.
constexpr auto kGoneBound = 3s;

// Kills what is left of a search a test checked, so that the next test does not meet it (never a group below 1:
// kill() reads those as every process there is).
void killLeftovers(pid_t group) {
    if (group > 0 && runningIn(group) != 0) {
        ::kill(-group, SIGKILL);
    }
}

// Waits for `process`, a child of the test, for at most `bound`; killed first when it outlasts it.
bool reapWithin(pid_t process, std::chrono::milliseconds bound) {
    int status = 0;
    const bool ended = within(bound, [&] { return ::waitpid(process, &status, WNOHANG) == process; });
    if (!ended) {
        ::kill(process, SIGKILL);
        ::waitpid(process, &status, 0);
    }
    return ended;
}

// Starts the long search and waits until its child runs in its group.
::testing::AssertionResult searchRunning(ProofSearch& search, const TemporaryFolder& temporary) {
    if (!search.start(PELLIMOR_GAME_BINARY, kLongSearch, (temporary.path / "proof.replay").string())) {
        return ::testing::AssertionFailure() << "cannot start: " << search.error;
    }
    const pid_t group = search.group();
    if (!within(kStartBound, [&] { return runningIn(group) >= 1; })) {
        return ::testing::AssertionFailure() << "the search's child does not run; it says " << search.error;
    }
    return ::testing::AssertionSuccess();
}

struct Signalled {
    int signal;
    const char* said;  // in the error, with the signal's name
    const char* name;
};

class ProofSearchSignalled : public ::testing::TestWithParam<Signalled> {};

// The child's end is seen from the child itself, at once, and nothing of its group is left.
TEST_P(ProofSearchSignalled, TheChildsEndIsReportedWithinASecondAndNothingOfItsGroupIsLeft) {
    TemporaryFolder temporary;
    ProofSearch search;
    ASSERT_TRUE(searchRunning(search, temporary));
    const pid_t group = search.group();
    ASSERT_EQ(::kill(group, GetParam().signal), 0);
    const bool reported = within(kReportBound, [&] {
        search.poll();
        return search.state != ProofSearch::State::Searching;
    });
    EXPECT_TRUE(reported) << "still searching a second after the child was sent " << GetParam().name;
    EXPECT_EQ(search.state, ProofSearch::State::Failed);
    EXPECT_NE(search.error.find(GetParam().said), std::string::npos) << search.error;
    EXPECT_NE(search.error.find(GetParam().name), std::string::npos) << search.error;
    EXPECT_EQ(search.group(), -1);
    EXPECT_TRUE(within(kGoneBound, [&] { return runningIn(group) == 0; })) << runningIn(group) << " left";
    killLeftovers(group);
}

INSTANTIATE_TEST_SUITE_P(Signals, ProofSearchSignalled,
                         ::testing::Values(Signalled{SIGKILL, "killed", "SIGKILL"},
                                           Signalled{SIGTERM, "killed", "SIGTERM"},
                                           Signalled{SIGSTOP, "stopped", "SIGSTOP"}),
                         [](const auto& info) { return std::string(info.param.name + 3); });

// A stand-in for the game's binary, a shell script whose background job stays in the group and holds the pipe,
// without the parent-death signal: only the kill of the whole group ends it.
std::string standIn(const TemporaryFolder& temporary, const std::string& body) {
    const std::string file = (temporary.path / "stand-in.sh").string();
    std::ofstream(file) << "#!/bin/sh\nsleep 60 &\n" << body << "\n";
    std::filesystem::permissions(file, std::filesystem::perms::owner_all);
    return file;
}

struct StandIn {
    const char* name;
    const char* body;  // after the job is started
    ProofSearch::State state;
    const char* error;  // in the error; empty: none
};

class ProofSearchStandIn : public ::testing::TestWithParam<StandIn> {};

TEST_P(ProofSearchStandIn, TheChildsEndIsReadAtOnceWhateverStillHoldsThePipe) {
    TemporaryFolder temporary;
    ProofSearch search;
    ASSERT_TRUE(search.start(standIn(temporary, GetParam().body), kFixtures + "pit.level",
                             (temporary.path / "proof.replay").string()));
    const pid_t group = search.group();
    const bool reported = within(kReportBound, [&] {
        search.poll();
        return search.state != ProofSearch::State::Searching;
    });
    EXPECT_TRUE(reported) << "still searching a second after the child ended";
    EXPECT_EQ(search.state, GetParam().state) << search.error;
    EXPECT_NE(search.error.find(GetParam().error), std::string::npos) << search.error;
    EXPECT_TRUE(within(kGoneBound, [&] { return runningIn(group) == 0; })) << runningIn(group) << " left";
    killLeftovers(group);
}

INSTANTIATE_TEST_SUITE_P(
    Ends, ProofSearchStandIn,
    ::testing::Values(StandIn{"SaidItsLine", "echo stuck 100 650 1.5", ProofSearch::State::Stuck, ""},
                      StandIn{"SaidNothing", "exit 3", ProofSearch::State::Failed, "ended without a word"},
                      StandIn{"Killed", "kill -KILL $$", ProofSearch::State::Failed, "killed by signal 9 (SIGKILL)"},
                      StandIn{"Stopped", "kill -STOP $$", ProofSearch::State::Failed,
                              "stopped by signal 19 (SIGSTOP)"}),
    [](const auto& info) { return std::string(info.param.name); });

// Cancelled, replaced or destroyed, a search ends its whole group, whether or not its processes end with their parent.
TEST(ProofSearch, ACancelANewSearchAndTheDestructorEachEndTheWholeGroup) {
    TemporaryFolder temporary;
    const std::string binary = standIn(temporary, "wait");
    const std::string level = kFixtures + "pit.level";
    const std::string replay = (temporary.path / "proof.replay").string();
    const struct {
        const char* way;
        void (*end)(std::unique_ptr<ProofSearch>& search, const std::string& binary, const std::string& level,
                    const std::string& replay);
    } ways[] = {
        {"cancel", [](auto& search, const auto&, const auto&, const auto&) { search->cancel(); }},
        {"new search", [](auto& search, const auto& binary, const auto& level,
                          const auto& replay) { search->start(binary, level, replay); }},
        {"destructor", [](auto& search, const auto&, const auto&, const auto&) { search.reset(); }},
    };
    for (const auto& way : ways) {
        SCOPED_TRACE(way.way);
        auto search = std::make_unique<ProofSearch>();
        ASSERT_TRUE(search->start(binary, level, replay)) << search->error;
        const pid_t group = search->group();
        ASSERT_TRUE(within(kStartBound, [&] { return runningIn(group) >= 2; }));
        way.end(search, binary, level, replay);
        EXPECT_TRUE(within(kGoneBound, [&] { return runningIn(group) == 0; })) << runningIn(group) << " left";
        killLeftovers(group);
    }
}

TEST(ProofSearch, DestroyedWhileSearchingItEndsItsWholeGroup) {
    TemporaryFolder temporary;
    auto search = std::make_unique<ProofSearch>();
    ASSERT_TRUE(searchRunning(*search, temporary));
    const pid_t group = search->group();
    search.reset();
    EXPECT_TRUE(within(kGoneBound, [&] { return runningIn(group) == 0; })) << runningIn(group) << " left";
    killLeftovers(group);
}

TEST(ProofSearch, ANewSearchEndsTheWholeGroupOfTheOldOne) {
    TemporaryFolder temporary;
    ProofSearch search;
    ASSERT_TRUE(searchRunning(search, temporary));
    const pid_t old = search.group();
    ASSERT_TRUE(search.start(PELLIMOR_GAME_BINARY, kFixtures + "pit.level", (temporary.path / "pit.replay").string()));
    EXPECT_NE(search.group(), old);
    EXPECT_TRUE(within(kGoneBound, [&] { return runningIn(old) == 0; })) << runningIn(old) << " left";
    killLeftovers(old);
    search.finish();
    EXPECT_EQ(search.state, ProofSearch::State::Found) << search.error;
}

// The process that started a search killed, so that no destructor or exit handler of its runs: its search goes
// with it all the same.
TEST(ProofSearch, ASearchEndsWithAKilledProcessThatStartedIt) {
    TemporaryFolder temporary;
    int told[2];
    int go[2];
    // Closed on exec: the search's child must not hold the starter's pipes.
    ASSERT_EQ(::pipe2(told, O_CLOEXEC), 0);
    ASSERT_EQ(::pipe2(go, O_CLOEXEC), 0);
    std::fflush(nullptr);
    const pid_t starter = ::fork();
    ASSERT_GE(starter, 0);
    if (starter == 0) {
        ::close(told[0]);
        ::close(go[1]);
        // Never deleted: only the end of this process may end its search.
        auto* search = new ProofSearch;
        pid_t group = -1;
        if (searchRunning(*search, temporary)) {
            group = search->group();
        }
        (void)!::write(told[1], &group, sizeof(group));
        char byte = 0;
        (void)!::read(go[0], &byte, 1);
        _exit(0);  // never with exit(): this copy of the test shares the test's display connection
    }
    ::close(told[1]);
    ::close(go[0]);
    pid_t group = -1;
    // The starter answers once its search runs, or has given up waiting for it.
    struct pollfd answer {
        told[0], POLLIN, 0
    };
    const int answerBound = static_cast<int>(std::chrono::milliseconds(kStartBound + kGoneBound).count());
    const bool heard = ::poll(&answer, 1, answerBound) == 1 && ::read(told[0], &group, sizeof(group)) == sizeof(group);
    ::kill(starter, SIGKILL);
    ::close(go[1]);  // should the kill have failed, the starter leaves at its end of file
    EXPECT_TRUE(reapWithin(starter, kGoneBound));
    ::close(told[0]);
    ASSERT_TRUE(heard && group > 0) << "the starter's search did not run";
    EXPECT_TRUE(within(kGoneBound, [&] { return runningIn(group) == 0; })) << runningIn(group) << " left";
    killLeftovers(group);
}

// The game's editor, asked for a proof by its script, ended while the search runs: killed, its search goes with it;
// asked to stop, it stops at once and ends its search on its way out.
class ProofSearchEditorEnd : public ::testing::TestWithParam<int> {};

TEST_P(ProofSearchEditorEnd, TheEditorEndedMidProofTakesItsSearchAlong) {
    TemporaryFolder temporary;
    const std::string level = (temporary.path / "long.level").string();
    std::filesystem::copy_file(kLongSearch, level);
    std::vector<std::string> environment;
    for (char** variable = environ; *variable != nullptr; ++variable) {
        const std::string text = *variable;
        if (text.rfind("XDG_", 0) != 0 && text.rfind("HOME=", 0) != 0) {
            environment.push_back(text);
        }
    }
    for (const char* folder : {"XDG_DATA_HOME", "XDG_STATE_HOME", "XDG_CONFIG_HOME", "HOME"}) {
        environment.push_back(std::string(folder) + "=" + (temporary.path / folder).string());
    }
    std::vector<char*> envp;
    for (std::string& text : environment) {
        envp.push_back(text.data());
    }
    envp.push_back(nullptr);
    const std::string picture = (temporary.path / "editor.png").string();
    const char* const argv[] = {PELLIMOR_GAME_BINARY, "--edit",          level.c_str(), "--screenshot-editor",
                                picture.c_str(),      "--editor-script", "F5",          nullptr};
    pid_t editor = -1;
    ASSERT_EQ(posix_spawn(&editor, PELLIMOR_GAME_BINARY, nullptr, nullptr, const_cast<char* const*>(argv), envp.data()),
              0);
    pid_t group = -1;
    const bool searching = within(20s, [&] {
        group = testing_support::childOf(editor);
        return group > 0 && runningIn(group) >= 1;
    });
    ::kill(editor, GetParam());
    EXPECT_TRUE(reapWithin(editor, kGoneBound)) << "the editor outlived the signal by seconds";
    ASSERT_TRUE(searching) << "the editor's search did not start";
    EXPECT_TRUE(within(kGoneBound, [&] { return runningIn(group) == 0; })) << runningIn(group) << " left";
    killLeftovers(group);
}

INSTANTIATE_TEST_SUITE_P(Signals, ProofSearchEditorEnd, ::testing::Values(SIGKILL, SIGTERM),
                         [](const auto& info) { return std::string(sigabbrev_np(info.param)); });

}  // namespace
