/*
 * Runs a search in a child process and turns the line it prints into a state for the owner to look
 * at. start() spawns the child with its standard output on a pipe; repeated poll() calls gather
 * the text until end of file, when ended() reaps the child and readLine() sets the verdict. The
 * child and pipe members are -1 while nothing runs, which lets cancel() be called in any state.
 */
#include "solver/ProofSearch.h"

#include "solver/ProofCommand.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>

extern char** environ;

namespace {

constexpr std::size_t kReadChunk = 512;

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
    // A path left by an earlier proof must not be read as this one's.
    std::remove(pathFile.c_str());
    int ends[2];
    if (::pipe2(ends, O_CLOEXEC) != 0) {
        state = State::Failed;
        error = std::string("cannot make a pipe: ") + std::strerror(errno);
        return false;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The copy made by dup2 lacks close-on-exec, so it survives into the child while both original
    // ends close there.
    posix_spawn_file_actions_adddup2(&actions, ends[1], STDOUT_FILENO);
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    // A group of its own: the search forks copies of itself, and a cancel ends them all with one signal.
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETPGROUP);
    posix_spawnattr_setpgroup(&attributes, 0);
    const char* const argv[] = {binary.c_str(),           ProofCommand::kOption, levelFile.c_str(),
                                ProofCommand::kOutOption, replayFile.c_str(),    nullptr};
    const int failed =
        posix_spawn(&child, binary.c_str(), &actions, &attributes, const_cast<char* const*>(argv), environ);
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attributes);
    ::close(ends[1]);
    // posix_spawn returns the error number itself, so strerror takes that and not errno.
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

void ProofSearch::poll() {
    if (state != State::Searching || pipe < 0) {
        return;
    }
    char chunk[kReadChunk];
    for (;;) {
        const ssize_t got = ::read(pipe, chunk, sizeof(chunk));
        if (got > 0) {
            said.append(chunk, static_cast<std::size_t>(got));
            continue;
        }
        if (got < 0 && errno == EINTR) {
            continue;
        }
        // With no data yet the non-blocking read gives -1, which falls through to the return and
        // leaves the search running.
        if (got == 0) {
            ended();  // the child's end of the pipe closed: it has ended
        }
        return;  // nothing more for now
    }
}

void ProofSearch::finish() {
    if (pipe >= 0) {
        ::fcntl(pipe, F_SETFL, ::fcntl(pipe, F_GETFL) & ~O_NONBLOCK);
    }
    // Now that read blocks, the loop in poll() goes on until end of file.
    poll();
}

void ProofSearch::ended() {
    ::close(pipe);
    pipe = -1;
    int status = 0;
    while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    child = -1;
    // Without a newline, find gives npos and substr keeps the whole text.
    readLine(said.substr(0, said.find('\n')), pathFile);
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
    // The guard matters because the kill negates the pid to signal the group: with child at -1 it
    // would signal process 1.
    if (child > 0) {
        ::kill(-child, SIGKILL);
        int status = 0;
        while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
        }
        child = -1;
    }
    if (pipe >= 0) {
        ::close(pipe);
        pipe = -1;
    }
    // A finished verdict such as Found stays; only a running search falls back to Idle.
    if (state == State::Searching) {
        state = State::Idle;
    }
}
