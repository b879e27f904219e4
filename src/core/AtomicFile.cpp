#include "core/AtomicFile.h"

#include <fcntl.h>
#include <unistd.h>
#include <cerrno>
#include <cstring>
#include <filesystem>

namespace fs = std::filesystem;

namespace {

// A name in the same folder (a rename never crosses file systems), hidden, and unique to this process.
fs::path temporaryBeside(const fs::path& path) {
    return path.parent_path() / ("." + path.filename().string() + ".new-" + std::to_string(::getpid()));
}

}  // namespace

long AtomicFile::writeSome(int fd, const char* data, std::size_t size) {
    return static_cast<long>(::write(fd, data, size));
}

bool AtomicFile::write(const std::string& path, const std::string& text, std::string& error,
                       const std::function<void()>& beforeReplace) {
    const fs::path file(path);
    const fs::path temporary = temporaryBeside(file);
    std::error_code ignored;
    fs::remove(temporary, ignored);  // left by a process of the same number that was killed
    const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd < 0) {
        error = std::strerror(errno);
        return false;
    }
    const auto fail = [&](int code) {
        error = std::strerror(code);
        ::close(fd);
        fs::remove(temporary, ignored);
        return false;
    };
    std::size_t written = 0;
    while (written < text.size()) {
        const long n = writeSome(fd, text.data() + written, text.size() - written);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            return fail(n == 0 ? ENOSPC : errno);
        }
        written += static_cast<std::size_t>(n);
    }
    if (::fsync(fd) != 0) {
        return fail(errno);
    }
    if (::close(fd) != 0) {
        error = std::strerror(errno);
        fs::remove(temporary, ignored);
        return false;
    }
    if (beforeReplace) {
        beforeReplace();
    }
    std::error_code renameError;
    fs::rename(temporary, file, renameError);
    if (renameError) {
        error = renameError.message();
        fs::remove(temporary, ignored);
        return false;
    }
    // The rename itself is kept by the folder: push the folder too, so a power cut cannot bring the old file back.
    const int folder = ::open(file.parent_path().empty() ? "." : file.parent_path().c_str(), O_RDONLY | O_CLOEXEC);
    if (folder >= 0) {
        ::fsync(folder);
        ::close(folder);
    }
    return true;
}

std::string AtomicFile::setAside(const std::string& path, const std::string& suffix, std::string& error) {
    std::error_code ignored;
    fs::path aside = path + suffix;
    for (int n = 2; fs::exists(aside, ignored) || fs::is_symlink(aside, ignored); ++n) {
        aside = path + suffix + "-" + std::to_string(n);
    }
    std::error_code renameError;
    fs::rename(path, aside, renameError);
    if (renameError) {
        error = renameError.message();
        return "";
    }
    return aside.string();
}
