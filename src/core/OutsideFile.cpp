#include "core/OutsideFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <algorithm>
#include <cerrno>
#include <cstring>

namespace {

OutsideFile::Refusal refusalOf(mode_t mode) {
    if (S_ISREG(mode)) {
        return OutsideFile::Refusal::None;
    }
    if (S_ISLNK(mode)) {
        return OutsideFile::Refusal::Link;
    }
    if (S_ISDIR(mode)) {
        return OutsideFile::Refusal::Folder;
    }
    if (S_ISFIFO(mode)) {
        return OutsideFile::Refusal::Fifo;
    }
    if (S_ISSOCK(mode)) {
        return OutsideFile::Refusal::Socket;
    }
    return OutsideFile::Refusal::Device;
}

// Closes the descriptor on every way out.
class Descriptor {
public:
    explicit Descriptor(int fd) : fd(fd) {}
    ~Descriptor() {
        if (fd >= 0) {
            ::close(fd);
        }
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    const int fd;
};

}  // namespace

bool OutsideFile::read(const std::string& path, std::size_t maxBytes, Links links) {
    return open(path, maxBytes, links, true);
}

bool OutsideFile::look(const std::string& path, std::size_t maxBytes, Links links) {
    return open(path, maxBytes, links, false);
}

bool OutsideFile::open(const std::string& path, std::size_t maxBytes, Links links, bool readAll) {
    bytes_.clear();
    maxBytes_ = maxBytes;
    error_ = 0;
    refusal_ = Refusal::None;
    const auto refuse = [this](Refusal why, int error = 0) {
        refusal_ = why;
        error_ = error;
        bytes_.clear();
        return false;
    };
    // Opened so that a FIFO cannot block, a link is not followed (unless the caller asks) and a terminal does not
    // become ours; only then is the file looked at, through the descriptor, so that what is read is what was looked
    // at, whatever the path names by then.
    const int flags = O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY | (links == Links::Refuse ? O_NOFOLLOW : 0);
    const Descriptor file(::open(path.c_str(), flags));
    if (file.fd < 0) {
        const int error = errno;
        if (error == ENOENT || error == ENOTDIR) {
            return refuse(Refusal::Missing);
        }
        if (error == ELOOP) {
            return refuse(Refusal::Link);
        }
        // What cannot even be opened may still say what it is (a socket), which is the better reason.
        struct stat named {};
        const int looked = links == Links::Refuse ? ::lstat(path.c_str(), &named) : ::stat(path.c_str(), &named);
        if (looked == 0 && refusalOf(named.st_mode) != Refusal::None) {
            return refuse(refusalOf(named.st_mode));
        }
        return refuse(Refusal::Unreadable, error);
    }
    struct stat opened {};
    if (::fstat(file.fd, &opened) != 0) {
        return refuse(Refusal::Unreadable, errno);
    }
    if (refusalOf(opened.st_mode) != Refusal::None) {
        return refuse(refusalOf(opened.st_mode));
    }
    if (opened.st_size < 0 || static_cast<unsigned long long>(opened.st_size) > maxBytes) {
        return refuse(Refusal::TooBig);
    }
    if (!readAll) {
        return true;
    }
    // The file may grow while it is read: one byte past the bound is asked for, and its coming is a refusal.
    bytes_.resize(static_cast<std::size_t>(opened.st_size) + 1);
    std::size_t have = 0;
    while (true) {
        if (have == bytes_.size()) {
            if (have > maxBytes) {
                return refuse(Refusal::TooBig);
            }
            bytes_.resize(std::min(maxBytes + 1, have * 2 + 4096));
        }
        const ssize_t got = ::read(file.fd, &bytes_[have], bytes_.size() - have);
        if (got < 0) {
            if (errno == EINTR) {
                continue;
            }
            return refuse(Refusal::Unreadable, errno);
        }
        if (got == 0) {
            break;
        }
        have += static_cast<std::size_t>(got);
    }
    if (have > maxBytes) {
        return refuse(Refusal::TooBig);
    }
    bytes_.resize(have);
    return true;
}

std::string OutsideFile::reason() const {
    switch (refusal_) {
    case Refusal::None:
        return {};
    case Refusal::Missing:
        return "no such file";
    case Refusal::Link:
        return "a symbolic link, not a plain file";
    case Refusal::Folder:
        return "a folder, not a plain file";
    case Refusal::Fifo:
        return "a named pipe, not a plain file";
    case Refusal::Device:
        return "a device, not a plain file";
    case Refusal::Socket:
        return "a socket, not a plain file";
    case Refusal::TooBig:
        return "longer than " + sizeInWords(maxBytes_);
    case Refusal::Unreadable:
        return error_ == EACCES || error_ == EPERM ? std::string("not permitted to read it")
                                                   : "cannot be read (" + std::string(std::strerror(error_)) + ")";
    }
    return {};
}

std::string OutsideFile::sizeInWords(std::size_t bytes) {
    constexpr std::size_t kKilo = 1024;
    if (bytes >= kKilo * kKilo && bytes % (kKilo * kKilo) == 0) {
        return std::to_string(bytes / (kKilo * kKilo)) + " MB";
    }
    if (bytes >= kKilo && bytes % kKilo == 0) {
        return std::to_string(bytes / kKilo) + " KB";
    }
    return std::to_string(bytes) + (bytes == 1 ? " byte" : " bytes");
}
