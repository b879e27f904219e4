#pragma once

#include <sys/types.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

// What the system's process table says of a process group, for the tests of the editor's proof: its search runs in a
// group of its own, and the tests check that nothing of it is left running.

namespace testing_support {

// A process as its /proc/PID/stat line gives it: its state letter, parent and group. False when it is gone.
inline bool processStat(const std::filesystem::path& folder, char& state, pid_t& parent, pid_t& group) {
    std::ifstream in(folder / "stat");
    std::string line;
    if (!std::getline(in, line)) {
        return false;
    }
    // The command's name stands in parentheses and may hold spaces or parentheses itself: the fields follow the last.
    const std::size_t close = line.rfind(')');
    if (close == std::string::npos) {
        return false;
    }
    std::istringstream fields(line.substr(close + 1));
    return static_cast<bool>(fields >> state >> parent >> group);
}

// The processes of `group` that still run or are stopped; a zombie has ended and waits only for its parent's wait.
inline int runningIn(pid_t group) {
    int running = 0;
    std::error_code ignored;
    for (const auto& entry : std::filesystem::directory_iterator("/proc", ignored)) {
        const std::string name = entry.path().filename().string();
        if (name.empty() || name.find_first_not_of("0123456789") != std::string::npos) {
            continue;
        }
        char state = 0;
        pid_t parent = 0;
        pid_t in = 0;
        if (processStat(entry.path(), state, parent, in) && in == group && state != 'Z' && state != 'X') {
            ++running;
        }
    }
    return running;
}

// The first child of `parent` found running, or -1.
inline pid_t childOf(pid_t parent) {
    std::error_code ignored;
    for (const auto& entry : std::filesystem::directory_iterator("/proc", ignored)) {
        const std::string name = entry.path().filename().string();
        if (name.empty() || name.find_first_not_of("0123456789") != std::string::npos) {
            continue;
        }
        char state = 0;
        pid_t of = 0;
        pid_t group = 0;
        if (processStat(entry.path(), state, of, group) && of == parent && state != 'Z' && state != 'X') {
            return static_cast<pid_t>(std::stol(name));
        }
    }
    return -1;
}

// Checks `condition` every few milliseconds until it holds or `bound` has passed; whether it held.
template <class Condition>
bool within(std::chrono::milliseconds bound, Condition condition) {
    const auto deadline = std::chrono::steady_clock::now() + bound;
    for (;;) {
        if (condition()) {
            return true;
        }
        if (std::chrono::steady_clock::now() >= deadline) {
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
}

}  // namespace testing_support
