#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <string>
#include <thread>

// One file fetched from a web host for the "get worlds" screen, on a thread of its own so the game never waits on
// the network. Only https is spoken, no redirect is followed, and every way a stranger's server can hold the game
// up has a bound: the time to connect, the whole time, a floor on the speed (a stalled server), and a cap on the
// bytes (a file larger than its index says is cut off and refused). Every failure is one line; the owner polls.
class WorldFetch {
public:
    struct Limits {
        long connectSeconds = 10;
        long totalSeconds = 300;
        long lowSpeedBytes = 512;  // per second: slower than this for lowSpeedSeconds and the server has stalled
        long lowSpeedSeconds = 15;
        std::string caFile;  // a PEM file of authorities to trust instead of the system's; empty for the system's
    };
    enum class State { Idle, Running, Done, Failed };
    // How a file's length must stand to `maxBytes`: an index at most that long, a world file exactly that long.
    enum class Length { AtMost, Exactly };

    WorldFetch() = default;
    WorldFetch(const WorldFetch&) = delete;
    WorldFetch& operator=(const WorldFetch&) = delete;
    // Cancels a fetch still running and waits for its thread, which notices within a fraction of a second.
    ~WorldFetch();

    // Starts fetching `url`; a fetch still running is cancelled first. An address that is not https fails at once.
    void start(const std::string& url, std::uint64_t maxBytes, Length length, const Limits& limits);
    // Stops a running fetch (the screen closed): it ends as Failed, "cancelled".
    void cancel();

    State state() const { return state_.load(); }
    bool finished() const { return state() == State::Done || state() == State::Failed; }
    // Waits until the fetch has finished, at most `limit`; whether it has.
    bool waitFor(std::chrono::milliseconds limit);
    std::uint64_t received() const { return received_.load(); }  // bytes so far, for a progress bar
    std::uint64_t maxBytes() const { return maxBytes_; }
    // The file, once Done.
    const std::string& bytes() const { return bytes_; }
    std::string takeBytes() { return std::move(bytes_); }
    // Why it failed, in one line; empty unless Failed.
    const std::string& error() const { return error_; }

    // Whether this machine has a network interface up beyond the loopback: without one, no host can be reached
    // and the screen says so at once instead of waiting on a lookup.
    static bool networkUp();
    // Whether `url`'s host is this machine's loopback address (127.x, [::1], localhost).
    static bool loopbackHost(const std::string& url);

private:
    void run(std::string url, Limits limits);
    void finish(State state, std::string error);

    std::thread thread_;
    std::atomic<State> state_{State::Idle};
    std::atomic<bool> cancelled_{false};
    std::atomic<std::uint64_t> received_{0};
    std::uint64_t maxBytes_ = 0;
    Length length_ = Length::AtMost;
    bool tooLong_ = false;  // the thread's: the body ran past maxBytes_
    std::string bytes_;     // the thread's until finished
    std::string error_;     // the thread's until finished
    std::mutex mutex_;
    std::condition_variable finishedSignal_;

    friend struct WorldFetchCallbacks;
};
