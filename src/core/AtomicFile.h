#pragma once

#include <cstddef>
#include <functional>
#include <string>

// Writes a file the player would miss (settings, a best run, a recording) so that nothing can leave half of it: the
// text goes to a new temporary file in the same folder, is pushed to the disk, and only then renamed over the old
// file. A crash, a kill or a full disk at any moment leaves either the old file whole or the new one whole; the
// temporary file of a failed write is removed, and one a killed process left is removed by the next process to write
// in that folder.
//
// The player's own arrangements are kept: a file that is a symbolic link (a settings file kept in a dotfiles folder)
// stays a link and the file it points to gets the new text, written beside that file; a read-only file (no write
// permission for its owner) is never replaced, and the write says so.
class AtomicFile {
public:
    virtual ~AtomicFile() = default;

    // Runs after the new text is safely on the disk and just before it replaces the old file (the settings set a
    // damaged file aside there); false, with `error` set, stops the write there and leaves the old file in place.
    using BeforeReplace = std::function<bool(std::string& error)>;

    static constexpr int kMaxLinks = 40;  // links followed from `path` before the chain counts as a loop

    // Writes `text` to `path`, or to the file a chain of links at `path` ends on; that file's folder must exist. On
    // failure, `error` says why in a few words and the file is as it was.
    bool write(const std::string& path, const std::string& text, std::string& error,
               const BeforeReplace& beforeReplace = {});

    // Whether write() can put a file at `path`, asked before any work that would be lost otherwise: its folder
    // exists and can take new files, and what is at `path` (past its links), if anything, is a plain file that is
    // not read-only. Looks only, and leaves nothing behind; on false, `reason` says why in a few words.
    static bool canWrite(const std::string& path, std::string& reason);

    // The file a write to `path` lands on: `path` itself, or where its chain of links ends (a file that may not exist
    // yet). Empty, with `error` set, for a chain longer than kMaxLinks or a link that cannot be read.
    static std::string target(const std::string& path, std::string& error);

    // Renames the file at `path` (past its links) to the first free name of it + `suffix`, then `-2`, `-3`, ...;
    // never deletes. Gives the new name, or an empty text with `error` set.
    std::string setAside(const std::string& path, const std::string& suffix, std::string& error);

    // Removes from `folder` the temporary files that write() made in processes that no longer run (killed before
    // they could clean up): only plain files whose name is exactly one write() makes, never a link or what it points
    // to, never one of a process still running. write() does this once per folder per process; the game also does
    // it at start for its own folders. Gives how many were removed.
    static int removeStaleTemporaries(const std::string& folder);

protected:
    // Writes some of `data` to the open file, as write(2) does: the count written, or -1 with errno set. A test
    // double fails here part way through.
    virtual long writeSome(int fd, const char* data, std::size_t size);
    // Renames `from` to `to`, as rename(2) does; false with `error` set. A test double fails here, which nothing
    // else makes happen for root.
    virtual bool moveFile(const std::string& from, const std::string& to, std::string& error);
};
