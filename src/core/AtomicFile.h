#pragma once

#include <cstddef>
#include <functional>
#include <string>

// Writes a file the player would miss (settings, a best run, a recording) so that nothing can leave half of it: the
// text goes to a new temporary file in the same folder, is pushed to the disk, and only then renamed over the old
// file. A crash, a kill or a full disk at any moment leaves either the old file whole or the new one whole; the
// temporary file of a failed write is removed.
class AtomicFile {
public:
    virtual ~AtomicFile() = default;

    // Runs after the new text is safely on the disk and just before it replaces the old file (the settings set a
    // damaged file aside there); false, with `error` set, stops the write there and leaves the old file in place.
    using BeforeReplace = std::function<bool(std::string& error)>;

    // Writes `text` to `path`; its folder must exist. On failure, `error` says why in a few words and the file at
    // `path` is as it was.
    bool write(const std::string& path, const std::string& text, std::string& error,
               const BeforeReplace& beforeReplace = {});

    // Whether write() can put a file at `path`, asked before any work that would be lost otherwise: its folder
    // exists and can take new files, and what is at `path`, if anything, is a plain file that may be written. Looks
    // only, and leaves nothing behind; on false, `reason` says why in a few words.
    static bool canWrite(const std::string& path, std::string& reason);

    // Renames the file at `path` to the first free name of `path` + `suffix`, then `-2`, `-3`, ...; never deletes.
    // Gives the new name, or an empty text with `error` set.
    std::string setAside(const std::string& path, const std::string& suffix, std::string& error);

protected:
    // Writes some of `data` to the open file, as write(2) does: the count written, or -1 with errno set. A test
    // double fails here part way through.
    virtual long writeSome(int fd, const char* data, std::size_t size);
    // Renames `from` to `to`, as rename(2) does; false with `error` set. A test double fails here, which nothing
    // else makes happen for root.
    virtual bool moveFile(const std::string& from, const std::string& to, std::string& error);
};
