#include "share/WorldFetch.h"

#include "share/TestWebServer.h"
#include "support/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <sched.h>
#include <sys/wait.h>
#include <unistd.h>
#include <fstream>

using testing_support::TemporaryFolder;
using testing_support::TestWebServer;

namespace {

constexpr std::chrono::seconds kWaitLimit{20};  // every case ends well within this; a hang fails instead
constexpr std::size_t kFileBytes = 64 * 1024;
constexpr int kNoNamespace = 77;

// Limits low enough that a stalled server is given up on in about a second.
WorldFetch::Limits quickLimits(const std::string& certificate) {
    WorldFetch::Limits limits;
    limits.connectSeconds = 3;
    limits.totalSeconds = 10;
    limits.lowSpeedBytes = 1024;
    limits.lowSpeedSeconds = 1;
    limits.caFile = certificate;
    return limits;
}

class WorldFetchTest : public testing::Test {
protected:
    void SetUp() override {
        std::filesystem::create_directories(temporary.path / "site");
        for (std::size_t i = 0; i < kFileBytes; ++i) {
            body += static_cast<char>('a' + i % 26);
        }
        std::ofstream(temporary.path / "site" / "world.bin", std::ios::binary) << body;
        server = std::make_unique<TestWebServer>(temporary.path / "site", temporary.path);
        ASSERT_TRUE(server->ok()) << server->error();
    }

    // Fetches and waits; the fetch has finished when it returns.
    void fetch(WorldFetch& fetch, const std::string& url, std::uint64_t maxBytes, WorldFetch::Length length) {
        fetch.start(url, maxBytes, length, quickLimits(server->certificate()));
        ASSERT_TRUE(fetch.waitFor(kWaitLimit)) << url << " did not end in time";
    }

    TemporaryFolder temporary;
    std::string body;
    std::unique_ptr<TestWebServer> server;
};

TEST_F(WorldFetchTest, FetchesAFileOfTheSizeItsIndexSays) {
    WorldFetch exact;
    fetch(exact, server->url("world.bin"), kFileBytes, WorldFetch::Length::Exactly);
    ASSERT_EQ(exact.state(), WorldFetch::State::Done) << exact.error();
    EXPECT_EQ(exact.bytes(), body);
    EXPECT_EQ(exact.received(), kFileBytes);

    // With no length announced, the file is still read to its end.
    WorldFetch unsized;
    fetch(unsized, server->url("unsized/world.bin"), kFileBytes, WorldFetch::Length::Exactly);
    ASSERT_EQ(unsized.state(), WorldFetch::State::Done) << unsized.error();
    EXPECT_EQ(unsized.bytes(), body);
}

// Each way a host can fail the game: one line that says what went wrong, no bytes kept, and well within the bound.
TEST_F(WorldFetchTest, EachFailingHostIsOneLineAndNoBytes) {
    struct Case {
        const char* what;
        std::string url;
        std::uint64_t maxBytes;
        const char* says;
    };
    const std::string dead = "https://127.0.0.1:" + std::to_string(TestWebServer::deadPort()) + "/world.bin";
    const Case cases[] = {
        {"a file larger than its index says", server->url("world.bin"), kFileBytes - 1, "larger than"},
        {"larger, with no length announced", server->url("unsized/world.bin"), kFileBytes - 1, "larger than"},
        {"smaller than its index says", server->url("world.bin"), kFileBytes + 1, "not the"},
        {"a server that stalls", server->url("stall/world.bin"), kFileBytes, "stalled"},
        {"a server that cuts the connection", server->url("cut/world.bin"), kFileBytes, "cut the connection"},
        {"a redirect elsewhere", server->url("elsewhere/world.bin"), kFileBytes, "redirects are never followed"},
        {"a file the host does not have", server->url("missing.bin"), kFileBytes, "answered 404"},
        {"a dead port", dead, kFileBytes, "nothing answers"},
        {"plain http", "http://127.0.0.1:" + std::to_string(server->port()) + "/world.bin", kFileBytes, "not an https"},
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(each.what);
        WorldFetch fetch;
        const auto started = std::chrono::steady_clock::now();
        this->fetch(fetch, each.url, each.maxBytes, WorldFetch::Length::Exactly);
        EXPECT_EQ(fetch.state(), WorldFetch::State::Failed);
        EXPECT_NE(fetch.error().find(each.says), std::string::npos) << fetch.error();
        EXPECT_EQ(fetch.error().find('\n'), std::string::npos) << fetch.error();
        EXPECT_TRUE(fetch.bytes().empty());
        EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(8));
    }
}

// A host whose certificate the game does not trust is refused like any failing host.
TEST_F(WorldFetchTest, AnUntrustedCertificateIsRefused) {
    WorldFetch fetch;
    WorldFetch::Limits limits = quickLimits("");
    fetch.start(server->url("world.bin"), kFileBytes, WorldFetch::Length::Exactly, limits);
    ASSERT_TRUE(fetch.waitFor(kWaitLimit));
    EXPECT_EQ(fetch.state(), WorldFetch::State::Failed);
    EXPECT_NE(fetch.error().find("certificate"), std::string::npos) << fetch.error();
}

// The screen closing cancels a fetch that waits on a stalled server at once, not when the server gives up.
TEST_F(WorldFetchTest, CancelEndsAStalledFetchAtOnce) {
    WorldFetch fetch;
    WorldFetch::Limits limits = quickLimits(server->certificate());
    limits.lowSpeedSeconds = 60;
    fetch.start(server->url("stall/world.bin"), kFileBytes, WorldFetch::Length::Exactly, limits);
    EXPECT_FALSE(fetch.waitFor(std::chrono::milliseconds(300)));
    EXPECT_EQ(fetch.state(), WorldFetch::State::Running);
    const auto asked = std::chrono::steady_clock::now();
    fetch.cancel();
    EXPECT_LT(std::chrono::steady_clock::now() - asked, std::chrono::seconds(2));
    EXPECT_EQ(fetch.state(), WorldFetch::State::Failed);
    EXPECT_NE(fetch.error().find("cancelled"), std::string::npos);
}

// Without a network the fetch of another host fails at once, before any lookup: in a network namespace of its own a
// child process has only its loopback, and that one down.
TEST(WorldFetchHost, WithoutANetworkAnotherHostFailsAtOnce) {
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        if (unshare(CLONE_NEWUSER | CLONE_NEWNET) != 0 && unshare(CLONE_NEWNET) != 0) {
            _exit(kNoNamespace);
        }
        if (WorldFetch::networkUp()) {
            _exit(1);
        }
        WorldFetch fetch;
        const auto started = std::chrono::steady_clock::now();
        fetch.start("https://worlds.example/index.txt", 1000, WorldFetch::Length::AtMost, WorldFetch::Limits());
        const bool quick = fetch.waitFor(std::chrono::milliseconds(100)) &&
                           std::chrono::steady_clock::now() - started < std::chrono::milliseconds(100);
        const bool said =
            fetch.state() == WorldFetch::State::Failed && fetch.error().find("No network") != std::string::npos;
        _exit(quick && said ? 0 : 2);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    if (WEXITSTATUS(status) == kNoNamespace) {
        GTEST_SKIP() << "no network namespace can be made here";
    }
    EXPECT_NE(WEXITSTATUS(status), 1) << "a network interface is up in an empty namespace";
    EXPECT_EQ(WEXITSTATUS(status), 0) << "the fetch did not fail at once saying there is no network";
}

TEST(WorldFetchHost, TellsTheLoopbackFromOtherHosts) {
    EXPECT_TRUE(WorldFetch::loopbackHost("https://127.0.0.1:8443/index.txt"));
    EXPECT_TRUE(WorldFetch::loopbackHost("https://localhost/index.txt"));
    EXPECT_TRUE(WorldFetch::loopbackHost("https://[::1]:99/index.txt"));
    EXPECT_FALSE(WorldFetch::loopbackHost("https://127.example/index.txt"));
    EXPECT_FALSE(WorldFetch::loopbackHost("https://worlds.example/127.0.0.1/index.txt"));
}

}  // namespace
