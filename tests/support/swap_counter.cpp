// Counts the frames a real game shows, from outside its code: preloaded into the game, it stands in for the GL
// library's buffer swap, which the window calls once per displayed frame, and appends one byte to the file named by
// PELLIMOR_SWAP_COUNT before passing the swap on. The file's size is then the number of frames shown so far; a check
// reads it twice, some seconds apart. One write per frame, with O_APPEND, so no reader sees half a count.

#include <dlfcn.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdlib>

namespace {

using SwapBuffers = void (*)(void* display, unsigned long drawable);

int countFile() {
    static const int file = [] {
        const char* path = std::getenv("PELLIMOR_SWAP_COUNT");
        return path == nullptr ? -1 : ::open(path, O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
    }();
    return file;
}

}  // namespace

extern "C" void glXSwapBuffers(void* display, unsigned long drawable) {
    static const auto real = reinterpret_cast<SwapBuffers>(::dlsym(RTLD_NEXT, "glXSwapBuffers"));
    if (const int file = countFile(); file != -1) {
        const char frame = '.';
        [[maybe_unused]] const ssize_t written = ::write(file, &frame, 1);
    }
    if (real != nullptr) {
        real(display, drawable);
    }
}
