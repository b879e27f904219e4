#pragma once

#include <cstddef>
#include <string>

// The one way the game reads a file that someone else may have made or placed: a pack and its levels, the
// settings, the progress, the best runs, a replay, a level the editor opens. The file is opened without blocking
// (O_NONBLOCK: a FIFO opens at once) and, unless the caller says otherwise, without following a symbolic link
// (O_NOFOLLOW); it is looked at through its descriptor (fstat) before a byte is read; only a plain file no longer
// than the caller's bound is read, and whole. A refusal says why
// in a few words and never quotes the file: what a link, a FIFO or a device holds is never the game's to show.
class OutsideFile {
public:
    enum class Links {
        Refuse,  // a link is refused as such: a pack's files, which a stranger may have made
        Follow,  // a link is followed to what it names, which must still be a plain file: the player's own files,
                 // which a dotfiles folder may hold through a link
    };

    enum class Refusal {
        None,        // read (or looked at) whole
        Missing,     // nothing at the path
        Link,        // a symbolic link, with Links::Refuse
        Folder,      // a folder
        Fifo,        // a named pipe: opening one the usual way blocks until a writer comes
        Device,      // a character or block device (/dev/zero would never end)
        Socket,      // a socket
        TooBig,      // longer than the caller's bound
        Unreadable,  // not permitted, or an error of the system
    };

    // Reads the whole of `path` into bytes(), refusing a file longer than `maxBytes`. False with refusal() and
    // reason() set when it cannot; bytes() is then empty.
    bool read(const std::string& path, std::size_t maxBytes, Links links = Links::Refuse);
    // What read() would refuse, asked without reading: the file is opened and looked at only.
    bool look(const std::string& path, std::size_t maxBytes, Links links = Links::Refuse);

    const std::string& bytes() const { return bytes_; }
    std::string takeBytes() { return std::move(bytes_); }
    Refusal refusal() const { return refusal_; }
    bool missing() const { return refusal_ == Refusal::Missing; }
    // Why the file was refused, in a few words ("a symbolic link, not a plain file"); empty when it was read.
    std::string reason() const;
    // The bound given to the last call, for a reason that names it.
    std::size_t maxBytes() const { return maxBytes_; }

    // A size in words for a reason or a document: "64 KB", "4 MB", "100 bytes".
    static std::string sizeInWords(std::size_t bytes);

private:
    bool open(const std::string& path, std::size_t maxBytes, Links links, bool readAll);

    std::string bytes_;
    Refusal refusal_ = Refusal::None;
    std::size_t maxBytes_ = 0;
    int error_ = 0;  // errno of an Unreadable refusal
};
