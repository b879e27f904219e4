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

bool AtomicFile::moveFile(const std::string& from, const std::string& to, std::string& error) {
    std::error_code renameError;
    fs::rename(from, to, renameError);
    if (renameError) {
        error = renameError.message();
        return false;
    }
    return true;
}

bool AtomicFile::write(const std::string& path, const std::string& text, std::string& error,
                       const BeforeReplace& beforeReplace) {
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
    if ((beforeReplace && !beforeReplace(error)) || !moveFile(temporary.string(), path, error)) {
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

bool AtomicFile::canWrite(const std::string& path, std::string& reason) {
    const fs::path file(path);
    std::error_code error;
    const fs::file_status status = fs::status(file, error);
    if (error && status.type() != fs::file_type::not_found) {
        reason = error.message();
        return false;
    }
    if (fs::is_directory(status)) {
        reason = "it is a folder";
        return false;
    }
    if (fs::exists(status) && !fs::is_regular_file(status)) {
        reason = "it is not a plain file";
        return false;
    }
    // The new text goes to a temporary file beside the old one, so the folder must take new files.
    const fs::path folder = file.parent_path().empty() ? fs::path(".") : file.parent_path();
    const fs::file_status folderStatus = fs::status(folder, error);
    if (!fs::exists(folderStatus)) {
        reason = "the folder " + folder.string() + " does not exist";
        return false;
    }
    if (!fs::is_directory(folderStatus)) {
        reason = folder.string() + " is not a folder";
        return false;
    }
    if (::access(folder.c_str(), W_OK | X_OK) != 0) {
        reason = "the folder " + folder.string() + " cannot be written: " + std::strerror(errno);
        return false;
    }
    // A renamed new file would replace a read-only one: the player made it read-only to keep it.
    if (fs::exists(status) && ::access(file.c_str(), W_OK) != 0) {
        reason = std::string("the file cannot be written: ") + std::strerror(errno);
        return false;
    }
    return true;
}

std::string AtomicFile::setAside(const std::string& path, const std::string& suffix, std::string& error) {
    std::error_code ignored;
    fs::path aside = path + suffix;
    for (int n = 2; fs::exists(aside, ignored) || fs::is_symlink(aside, ignored); ++n) {
        aside = path + suffix + "-" + std::to_string(n);
    }
    return moveFile(path, aside.string(), error) ? aside.string() : "";
}
