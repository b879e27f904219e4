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

// A process that still runs or is stopped, as /proc/PID/stat gives it.
struct LiveProcess {
    pid_t pid;
    pid_t parent;
    pid_t group;
};

// Calls `each` with every process that still runs or is stopped, until it returns true; a zombie has ended and waits
// only for its parent's wait. Whether `each` returned true.
template <class Each>
bool anyLiveProcess(Each each) {
    std::error_code ignored;
    for (const auto& entry : std::filesystem::directory_iterator("/proc", ignored)) {
        const std::string name = entry.path().filename().string();
        if (name.empty() || name.find_first_not_of("0123456789") != std::string::npos) {
            continue;
        }
        char state = 0;
        LiveProcess process{static_cast<pid_t>(std::stol(name)), 0, 0};
        if (processStat(entry.path(), state, process.parent, process.group) && state != 'Z' && state != 'X' &&
            each(process)) {
            return true;
        }
    }
    return false;
}

// The processes of `group` that still run or are stopped.
inline int runningIn(pid_t group) {
    int running = 0;
    anyLiveProcess([&](const LiveProcess& process) {
        running += process.group == group ? 1 : 0;
        return false;
    });
    return running;
}

// The first child of `parent` found running, or -1.
inline pid_t childOf(pid_t parent) {
    pid_t child = -1;
    anyLiveProcess([&](const LiveProcess& process) {
        child = process.parent == parent ? process.pid : -1;
        return child != -1;
    });
    return child;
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
