#include "audio/SoundDevice.h"

#include <AL/alc.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <iostream>
#include <optional>

namespace {

// Standard error pointed at /dev/null for as long as it lives, and back where it was afterwards. The libraries
// below SFML (OpenAL Soft, ALSA) report a missing device on the process's standard error themselves, not through
// any stream the game could hand them.
class QuietStandardError {
public:
    QuietStandardError() {
        std::cerr.flush();
        std::fflush(stderr);
        kept = dup(STDERR_FILENO);
        const int nowhere = open("/dev/null", O_WRONLY | O_CLOEXEC);
        if (kept >= 0 && nowhere >= 0) {
            quiet = dup2(nowhere, STDERR_FILENO) >= 0;
        }
        if (nowhere >= 0) {
            close(nowhere);
        }
    }
    ~QuietStandardError() {
        std::fflush(stderr);
        if (quiet) {
            dup2(kept, STDERR_FILENO);
        }
        if (kept >= 0) {
            close(kept);
        }
    }
    QuietStandardError(const QuietStandardError&) = delete;
    QuietStandardError& operator=(const QuietStandardError&) = delete;

private:
    int kept = -1;  // the real standard error, while ours points nowhere
    bool quiet = false;
};

}  // namespace

bool SoundDevice::opens() {
    const QuietStandardError quiet;
    // The same default device the audio library opens for the sound board. The context is not made current: a
    // board that already plays keeps its own.
    ALCdevice* device = alcOpenDevice(nullptr);
    if (device == nullptr) {
        return false;
    }
    ALCcontext* context = alcCreateContext(device, nullptr);
    const bool usable = context != nullptr;
    if (context != nullptr) {
        alcDestroyContext(context);
    }
    alcCloseDevice(device);
    return usable;
}

bool SoundDevice::present(std::ostream& notes) {
    static std::optional<bool> found;
    if (!found) {
        found = opens();
        if (!*found) {
            notes << kAbsentLine << std::endl;
        }
    }
    return *found;
}
