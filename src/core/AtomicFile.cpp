#include "core/AtomicFile.h"

#include "core/GameMemory.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>
#include <cerrno>
#include <climits>
#include <cstring>
#include <filesystem>
#include <mutex>
#include <set>
#include <vector>

namespace fs = std::filesystem;

namespace {

constexpr const char* kTemporaryMark = ".new-";
constexpr std::size_t kMaxPidDigits = 10;  // a pid_t is an int

// A name in the same folder (a rename never crosses file systems), hidden, and unique to this process.
fs::path temporaryBeside(const fs::path& path) {
    return path.parent_path() / ("." + path.filename().string() + kTemporaryMark + std::to_string(::getpid()));
}

fs::path folderOf(const fs::path& file) {
    return file.parent_path().empty() ? fs::path(".") : file.parent_path();
}

// The process number in a name temporaryBeside() makes (".NAME.new-PID", PID as to_string writes it), or 0.
pid_t temporaryOwner(const std::string& name) {
    const std::size_t mark = name.rfind(kTemporaryMark);
    if (name.size() < 2 || name[0] != '.' || mark == std::string::npos || mark < 2) {
        return 0;  // no leading dot, no mark, or no NAME between them
    }
    const std::string digits = name.substr(mark + std::strlen(kTemporaryMark));
    if (digits.empty() || digits.size() > kMaxPidDigits || digits[0] == '0' ||
        digits.find_first_not_of("0123456789") != std::string::npos) {
        return 0;
    }
    const long long pid = std::stoll(digits);
    return pid <= INT_MAX ? static_cast<pid_t>(pid) : 0;
}

// Read-only as the player meant it: no write permission for the file's owner. The mode bits, not access(), decide,
// so a game run by root keeps such a file too; access() adds the files of other users this one may not write.
bool readOnly(const fs::path& file, const struct stat& status) {
    return (status.st_mode & S_IWUSR) == 0 || ::access(file.c_str(), W_OK) != 0;
}

// The folders this process has already cleaned of stale temporary files.
bool firstWriteIn(const fs::path& folder) {
    static std::mutex lock;
    static std::set<std::string> cleaned;
    GameMemory::Outside outside;  // the list is the process's, whichever game writes first
    std::error_code ignored;
    fs::path key = fs::absolute(folder, ignored).lexically_normal();
    std::lock_guard<std::mutex> guard(lock);
    return cleaned.insert(key.string()).second;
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

std::string AtomicFile::target(const std::string& path, std::string& error) {
    fs::path file(path);
    for (int links = 0;; ++links) {
        struct stat status {};
        if (::lstat(file.c_str(), &status) != 0 || !S_ISLNK(status.st_mode)) {
            return file.string();  // the end of the chain, or a file still to be made
        }
        if (links == kMaxLinks) {
            error = std::strerror(ELOOP);
            return {};
        }
        std::vector<char> link(PATH_MAX + 1);
        const ssize_t length = ::readlink(file.c_str(), link.data(), link.size());
        if (length < 0 || static_cast<std::size_t>(length) >= link.size()) {
            error = std::string("the link cannot be read: ") + std::strerror(length < 0 ? errno : ENAMETOOLONG);
            return {};
        }
        const fs::path pointed(std::string(link.data(), static_cast<std::size_t>(length)));
        // A relative link is relative to the folder the link is in.
        file = pointed.is_absolute() ? pointed : file.parent_path() / pointed;
    }
}

bool AtomicFile::write(const std::string& path, const std::string& text, std::string& error,
                       const BeforeReplace& beforeReplace) {
    const std::string resolved = target(path, error);
    if (resolved.empty()) {
        return false;
    }
    const fs::path file(resolved);
    struct stat old {};
    const bool exists = ::lstat(file.c_str(), &old) == 0;
    // Only a plain file is replaced: a link may lead to a device or a pipe (a settings file linked to /dev/null
    // throws the settings away), which a rename would put a file in place of.
    if (exists && !S_ISREG(old.st_mode)) {
        error = "it is not a plain file, so it was kept as it is";
        return false;
    }
    if (exists && readOnly(file, old)) {
        error = "the file is read-only, so it was kept as it is";
        return false;
    }
    if (firstWriteIn(folderOf(file))) {
        removeStaleTemporaries(folderOf(file).string());
    }
    const fs::path temporary = temporaryBeside(file);
    std::error_code ignored;
    fs::remove(temporary, ignored);  // left by a process of the same number that was killed
    const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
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
    // The new file keeps the old one's permissions: a file the player made private stays private.
    if (exists && ::fchmod(fd, old.st_mode & 0777) != 0) {
        return fail(errno);
    }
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
    if ((beforeReplace && !beforeReplace(error)) || !moveFile(temporary.string(), file.string(), error)) {
        fs::remove(temporary, ignored);
        return false;
    }
    // The rename itself is kept by the folder: push the folder too, so a power cut cannot bring the old file back.
    const int folder = ::open(folderOf(file).c_str(), O_RDONLY | O_CLOEXEC);
    if (folder >= 0) {
        ::fsync(folder);
        ::close(folder);
    }
    return true;
}

bool AtomicFile::canWrite(const std::string& path, std::string& reason) {
    const std::string resolved = target(path, reason);
    if (resolved.empty()) {
        return false;
    }
    const fs::path file(resolved);
    std::error_code error;
    const fs::file_status status = fs::symlink_status(file, error);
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
    const fs::path folder = folderOf(file);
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
    struct stat old {};
    if (fs::exists(status) && ::lstat(file.c_str(), &old) == 0 && readOnly(file, old)) {
        reason = "the file is read-only";
        return false;
    }
    return true;
}

std::string AtomicFile::setAside(const std::string& path, const std::string& suffix, std::string& error) {
    std::string file = target(path, error);
    if (file.empty()) {
        return {};
    }
    // Through a link only a plain file is moved. The link may lead to a device or a pipe of the system's (a best
    // run linked to /dev/zero), which is never the game's to rename: then the link itself, in the game's folder, is.
    struct stat status {};
    if (file != path && (::lstat(file.c_str(), &status) != 0 || !S_ISREG(status.st_mode))) {
        file = path;
    }
    std::error_code ignored;
    fs::path aside = file + suffix;
    for (int n = 2; fs::exists(aside, ignored) || fs::is_symlink(aside, ignored); ++n) {
        aside = file + suffix + "-" + std::to_string(n);
    }
    return moveFile(file, aside.string(), error) ? aside.string() : "";
}

int AtomicFile::removeStaleTemporaries(const std::string& folder) {
    DIR* listing = ::opendir(folder.empty() ? "." : folder.c_str());
    if (listing == nullptr) {
        return 0;
    }
    const int folderFd = ::dirfd(listing);
    int removed = 0;
    while (const dirent* entry = ::readdir(listing)) {
        const pid_t owner = temporaryOwner(entry->d_name);
        struct stat status {};
        // lstat's twin on the folder's descriptor: a link is looked at, never followed, and never removed.
        if (owner <= 0 || ::fstatat(folderFd, entry->d_name, &status, AT_SYMLINK_NOFOLLOW) != 0 ||
            !S_ISREG(status.st_mode)) {
            continue;
        }
        // Only a process that is gone: one still running (or another user's, EPERM) may be writing it now.
        if (::kill(owner, 0) != 0 && errno == ESRCH && ::unlinkat(folderFd, entry->d_name, 0) == 0) {
            ++removed;
        }
    }
    ::closedir(listing);
    return removed;
}
