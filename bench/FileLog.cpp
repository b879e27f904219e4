/*
 * Stands in for the C library's file-opening functions, so each call made through them passes here
 * first, is noted if recording is on, and then goes on to the real function with its arguments
 * unchanged. The log is one set of paths and one counter shared by the whole process. start()
 * empties both, and stop() only ends recording, so the count can still be read afterwards.
 */
#include "FileLog.h"

#include <dlfcn.h>

#include <fcntl.h>
#include <cstdarg>
#include <cstdio>

namespace {

bool recording = false;
int openCount = 0;

// Built on first use, so an open made during static initialisation finds a constructed set.
std::set<std::string>& paths() {
    static std::set<std::string> opened;
    return opened;
}

void note(const char* path) {
    if (recording && path != nullptr) {
        ++openCount;
        paths().insert(path);
    }
}

using OpenFunction = std::FILE* (*)(const char*, const char*);

// RTLD_NEXT finds the definition after this program's own; a plain call to fopen here would come
// straight back to the wrapper.
OpenFunction next(const char* name) {
    return reinterpret_cast<OpenFunction>(dlsym(RTLD_NEXT, name));
}

}  // namespace

void FileLog::start() {
    paths().clear();
    openCount = 0;
    recording = true;
}

std::set<std::string> FileLog::stop() {
    recording = false;
    return paths();
}

int FileLog::opens() {
    return openCount;
}

extern "C" std::FILE* fopen(const char* path, const char* mode) {
    static const OpenFunction real = next("fopen");
    note(path);
    return real(path, mode);
}

extern "C" std::FILE* fopen64(const char* path, const char* mode) {
    static const OpenFunction real = next("fopen64");
    note(path);
    return real(path, mode);
}

// The game's reader of outside files opens through open(2) itself, so that it can refuse links and never block.
using RawOpenFunction = int (*)(const char*, int, ...);

int rawOpen(const char* name, const char* path, int flags, va_list arguments) {
    static const RawOpenFunction realOpen = reinterpret_cast<RawOpenFunction>(dlsym(RTLD_NEXT, "open"));
    static const RawOpenFunction realOpen64 = reinterpret_cast<RawOpenFunction>(dlsym(RTLD_NEXT, "open64"));
    // The fifth character tells the two names apart: '6' in "open64", the terminating null in
    // "open".
    const RawOpenFunction real = name[4] == '6' ? realOpen64 : realOpen;
    // Only a read is what the log is for: a write is the game's own file going out.
    if ((flags & O_ACCMODE) == O_RDONLY) {
        note(path);
    }
    // The caller passes a mode only with these flags, and reading an absent argument is undefined.
    // O_TMPFILE contains the O_DIRECTORY bit, so the whole mask is compared; otherwise a plain
    // directory open would match.
    if ((flags & O_CREAT) != 0 || (flags & O_TMPFILE) == O_TMPFILE) {
        const mode_t mode = static_cast<mode_t>(va_arg(arguments, int));
        return real(path, flags, mode);
    }
    return real(path, flags);
}

extern "C" int open(const char* path, int flags, ...) {
    va_list arguments;
    va_start(arguments, flags);
    const int fd = rawOpen("open", path, flags, arguments);
    va_end(arguments);
    return fd;
}

extern "C" int open64(const char* path, int flags, ...) {
    va_list arguments;
    va_start(arguments, flags);
    const int fd = rawOpen("open64", path, flags, arguments);
    va_end(arguments);
    return fd;
}
