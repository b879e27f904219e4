#include "WorkingFolderMemo.h"

#include <dlfcn.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace {

using GetcwdFunction = char* (*)(char*, std::size_t);

bool on = false;
long answers = 0;

std::string& remembered() {
    static std::string folder;
    return folder;
}

GetcwdFunction realGetcwd() {
    static const GetcwdFunction real = reinterpret_cast<GetcwdFunction>(dlsym(RTLD_NEXT, "getcwd"));
    return real;
}

}  // namespace

void WorkingFolderMemo::start() {
    on = false;
    char* folder = realGetcwd()(nullptr, 0);
    const bool known = folder != nullptr;
    remembered() = known ? folder : "";
    std::free(folder);
    answers = 0;
    on = known;
}

void WorkingFolderMemo::stop() {
    on = false;
}

long WorkingFolderMemo::answered() {
    return answers;
}

// As the C library's: a null buffer asks for one of the right size (size 0) or of `size` bytes, to be freed by the
// caller; a buffer too small is an ERANGE.
extern "C" char* getcwd(char* buffer, std::size_t size) {
    if (!on) {
        return realGetcwd()(buffer, size);
    }
    const std::string& folder = remembered();
    const std::size_t needed = folder.size() + 1;
    if (buffer == nullptr) {
        const std::size_t length = size == 0 ? needed : size;
        if (length < needed) {
            errno = ERANGE;
            return nullptr;
        }
        buffer = static_cast<char*>(std::malloc(length));
        if (buffer == nullptr) {
            errno = ENOMEM;
            return nullptr;
        }
    } else if (size < needed) {
        errno = size == 0 ? EINVAL : ERANGE;
        return nullptr;
    }
    std::memcpy(buffer, folder.c_str(), needed);
    ++answers;
    return buffer;
}
