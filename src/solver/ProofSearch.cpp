#include "solver/ProofSearch.h"

#include "solver/ProofCommand.h"

#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

extern char** environ;

namespace {

constexpr std::size_t kReadChunk = 512;
// The child says one short line; whatever it says past this is read and let go, so a child gone wrong costs no memory.
constexpr std::size_t kMaxSaid = 4096;
// How long finish() waits on the pipe between two looks at the child.
constexpr int kFinishPollMilliseconds = 20;

// The signal as a player reads it in the status line: its number and its name ("signal 9 (SIGKILL)").
std::string signalName(int signal) {
    const char* abbreviation = ::sigabbrev_np(signal);
    return "signal " + std::to_string(signal) +
           (abbreviation != nullptr ? std::string(" (SIG") + abbreviation + ")" : "");
}

// This process's environment for the child, with the editor named as the parent it is to end with.
std::vector<std::string> childEnvironment() {
    const std::string name = std::string(ProofCommand::kParentVariable) + "=";
    std::vector<std::string> variables;
    for (char** variable = environ; variable != nullptr && *variable != nullptr; ++variable) {
        if (std::strncmp(*variable, name.c_str(), name.size()) != 0) {
            variables.emplace_back(*variable);
        }
    }
    variables.push_back(name + std::to_string(::getpid()));
    return variables;
}

}  // namespace

ProofSearch::~ProofSearch() {
    cancel();
}

bool ProofSearch::start(const std::string& binary, const std::string& levelFile, const std::string& replayFile) {
    cancel();
    path.clear();
    error.clear();
    said.clear();
    seconds = 0.0;
    pathFile = replayFile + ProofCommand::kPathSuffix;
    std::remove(pathFile.c_str());
    int ends[2];
    if (::pipe2(ends, O_CLOEXEC) != 0) {
        state = State::Failed;
        error = std::string("cannot make a pipe: ") + std::strerror(errno);
        return false;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, ends[1], STDOUT_FILENO);
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    // A group of its own: a cancel ends the child and whatever it may have started with one signal.
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETPGROUP);
    posix_spawnattr_setpgroup(&attributes, 0);
    const char* const argv[] = {binary.c_str(),           ProofCommand::kOption, levelFile.c_str(),
                                ProofCommand::kOutOption, replayFile.c_str(),    nullptr};
    std::vector<std::string> environment = childEnvironment();
    std::vector<char*> envp;
    for (std::string& variable : environment) {
        envp.push_back(variable.data());
    }
    envp.push_back(nullptr);
    const int failed =
        posix_spawn(&child, binary.c_str(), &actions, &attributes, const_cast<char* const*>(argv), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attributes);
    ::close(ends[1]);
    if (failed != 0) {
        ::close(ends[0]);
        child = -1;
        state = State::Failed;
        error = "cannot start " + binary + ": " + std::strerror(failed);
        return false;
    }
    pipe = ends[0];
    ::fcntl(pipe, F_SETFL, ::fcntl(pipe, F_GETFL) | O_NONBLOCK);
    state = State::Searching;
    return true;
}

void ProofSearch::readPipe() {
    char chunk[kReadChunk];
    while (pipe >= 0) {
        const ssize_t got = ::read(pipe, chunk, sizeof(chunk));
        if (got > 0) {
            said.append(chunk, std::min(static_cast<std::size_t>(got), kMaxSaid - std::min(kMaxSaid, said.size())));
        } else if (got == 0) {
            ::close(pipe);  // every process that held the other end has ended, or let it go
            pipe = -1;
        } else if (errno != EINTR) {
            return;  // nothing more for now
        }
    }
}

void ProofSearch::poll() {
    if (state != State::Searching || child <= 0) {
        return;
    }
    readPipe();
    // Looked at, not waited for: the child stays a zombie, which keeps its number, so the group's number cannot go
    // to a stranger's group before the group is killed.
    siginfo_t how{};
    if (::waitid(P_PID, static_cast<id_t>(child), &how, WEXITED | WSTOPPED | WNOHANG | WNOWAIT) != 0) {
        if (errno == ECHILD) {
            // Waited for by something else (a SIGCHLD left ignored reaps every child): it has ended, how is unknown.
            how.si_code = CLD_EXITED;
            ended(how);
        }
        return;
    }
    if (how.si_pid == child) {
        ended(how);
    }
}

void ProofSearch::finish() {
    while (state == State::Searching && child > 0) {
        poll();
        if (state == State::Searching) {
            struct pollfd ready {
                pipe, POLLIN, 0
            };
            ::poll(&ready, pipe >= 0 ? 1 : 0, kFinishPollMilliseconds);
        }
    }
}

void ProofSearch::ended(const siginfo_t& how) {
    endGroup();
    // What the child wrote before it ended is in the pipe: whatever else held it open is gone now.
    readPipe();
    if (pipe >= 0) {
        ::close(pipe);
        pipe = -1;
    }
    const std::size_t lineEnd = said.find('\n');
    // A line said in full stands, however the child ended after it.
    if (lineEnd != std::string::npos || how.si_code == CLD_EXITED) {
        readLine(said.substr(0, lineEnd), pathFile);
        return;
    }
    state = State::Failed;
    if (how.si_code == CLD_STOPPED || how.si_code == CLD_TRAPPED) {
        error = "the search was stopped by " + signalName(how.si_status) + "; it was ended";
    } else {
        error = "the search was killed by " + signalName(how.si_status);
    }
}

void ProofSearch::endGroup() {
    if (child <= 0) {
        return;
    }
    ::kill(-child, SIGKILL);
    int status = 0;
    while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    child = -1;
}

void ProofSearch::readLine(const std::string& line, const std::string& pathFrom) {
    std::istringstream in(line);
    std::string word;
    in >> word;
    if (word == "found" && (in >> poleSteps >> seconds)) {
        state = State::Found;
        path.clear();
        std::ifstream file(pathFrom);
        sf::Vector2f at;
        while (file >> at.x >> at.y) {
            path.push_back(at);
        }
        return;
    }
    if (word == "stuck" && (in >> furthest.x >> furthest.y >> seconds)) {
        state = State::Stuck;
        return;
    }
    state = State::Failed;
    std::getline(in >> std::ws, error);
    // A found or stuck line with missing numbers lands here too: "found 900" gives "the search
    // said: found 900".
    if (word != "error" || error.empty()) {
        error = line.empty() ? "the search ended without a word" : "the search said: " + line;
    }
}

void ProofSearch::cancel() {
    endGroup();
    if (pipe >= 0) {
        ::close(pipe);
        pipe = -1;
    }
    if (state == State::Searching) {
        state = State::Idle;
    }
}
