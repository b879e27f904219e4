#include "LevelPlayer.h"

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <thread>
#include <vector>

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace {

constexpr const char* kGameName = "pellimor";
constexpr auto kWatchInterval = std::chrono::milliseconds(250);

bool executable(const std::filesystem::path& path) {
    return !path.empty() && ::access(path.c_str(), X_OK) == 0 && !std::filesystem::is_directory(path);
}

// Ignores Ctrl-C and Ctrl-\ in this program while it waits for the game, the way a shell does for a foreground
// job: the game (in the same process group) gets them and ends, and the temporary image is still cleaned up.
class IgnoredInterrupts {
public:
    IgnoredInterrupts() {
        struct sigaction ignore {};
        ignore.sa_handler = SIG_IGN;
        sigemptyset(&ignore.sa_mask);
        sigaction(SIGINT, &ignore, &savedInterrupt);
        sigaction(SIGQUIT, &ignore, &savedQuit);
    }
    ~IgnoredInterrupts() {
        sigaction(SIGINT, &savedInterrupt, nullptr);
        sigaction(SIGQUIT, &savedQuit, nullptr);
    }
    IgnoredInterrupts(const IgnoredInterrupts&) = delete;
    IgnoredInterrupts& operator=(const IgnoredInterrupts&) = delete;

private:
    struct sigaction savedInterrupt {};
    struct sigaction savedQuit {};
};

}  // namespace

std::string LevelPlayer::findGame() {
    if (const char* chosen = std::getenv("PELLIMOR_GAME"); chosen != nullptr && *chosen != '\0') {
        return chosen;
    }
    std::error_code error;
    const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", error);
    if (!error && executable(self.parent_path() / kGameName)) {
        return (self.parent_path() / kGameName).string();
    }
#ifdef PELLIMOR_GAME_BINARY
    if (executable(PELLIMOR_GAME_BINARY)) {
        return PELLIMOR_GAME_BINARY;
    }
#endif
    return kGameName;
}

int LevelPlayer::run(const std::string& game, const std::string& image, const std::function<void()>& whileRunning,
                     std::string& error) {
    std::string levelOption = "--level";
    std::vector<char*> arguments = {const_cast<char*>(game.c_str()), levelOption.data(),
                                    const_cast<char*>(image.c_str()), nullptr};

    // The game starts with the signals' usual handling, not with this program's ignoring of Ctrl-C.
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    sigset_t defaults;
    sigemptyset(&defaults);
    sigaddset(&defaults, SIGINT);
    sigaddset(&defaults, SIGQUIT);
    posix_spawnattr_setsigdefault(&attributes, &defaults);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGDEF);

    IgnoredInterrupts ignored;
    pid_t child = 0;
    // A bare name is looked up on the PATH; a name with a slash is used as it is.
    const bool onPath = game.find('/') == std::string::npos;
    const int spawned = onPath ? posix_spawnp(&child, game.c_str(), nullptr, &attributes, arguments.data(), environ)
                               : posix_spawn(&child, game.c_str(), nullptr, &attributes, arguments.data(), environ);
    posix_spawnattr_destroy(&attributes);
    if (spawned != 0) {
        error = "cannot start the game " + game + ": " + std::strerror(spawned);
        return -1;
    }

    int status = 0;
    for (;;) {
        const pid_t ended = waitpid(child, &status, WNOHANG);
        if (ended == child) {
            break;
        }
        if (ended < 0 && errno != EINTR) {
            error = std::string("lost the game: ") + std::strerror(errno);
            return -1;
        }
        whileRunning();
        std::this_thread::sleep_for(kWatchInterval);
    }
    if (WIFEXITED(status)) {
        return WEXITSTATUS(status);
    }
    error = "the game was ended by signal " + std::to_string(WTERMSIG(status));
    return -1;
}
