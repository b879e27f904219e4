/*
 * Puts its own fopen and fopen64 in front of the C library's: each call is noted while recording
 * is on, then passed to the real function. stop() leaves the paths and the count in place, so
 * opens() can still be read until the next start() clears them.
 */
#include "FileLog.h"

#include <dlfcn.h>

#include <cstdio>

namespace {

bool recording = false;
int openCount = 0;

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
    // Looked up once, on the first call. RTLD_NEXT skips this definition, which would otherwise
    // call itself.
    static const OpenFunction real = next("fopen");
    note(path);
    return real(path, mode);
}

extern "C" std::FILE* fopen64(const char* path, const char* mode) {
    static const OpenFunction real = next("fopen64");
    note(path);
    return real(path, mode);
}
