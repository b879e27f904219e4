#pragma once

#include "editor/LevelDocument.h"

#include <cstddef>
#include <string>

class AtomicFile;

// Opens a file for the level editor and saves a level back. The editor edits level sources; the image the game loads
// is built from the source at every save, so the two never disagree.
class EditorFile {
public:
    enum class Opened {
        Source,    // a level source, ready to edit
        New,       // no file there yet: the template, saved to that path at the first save
        ReadOnly,  // a level image, not a source: its markers can be looked at, not saved back
        Refused,   // nothing to edit; `reason` says why
    };
    struct Result {
        Opened opened = Opened::Refused;
        LevelDocument document;
        // Why it is read-only or refused, in one line. For a source with a mistake: "LINE: message: `the line`".
        std::string reason;
        int errorLine = 0;  // the source line of the mistake, 0 for any other reason
    };

    // The longest file the editor opens, a source or an image: the longest level file the game reads.
    static constexpr std::size_t kMaxOpenBytes = 16 * 1024 * 1024;

    // Reads `path`; writes nothing. The player names it, so a link of theirs is followed, but only to a plain file
    // within kMaxOpenBytes: a named pipe, a device or a folder is refused in one line, at once.
    static Result open(const std::string& path);

    // Where the level's image goes: beside its source, with ".png" for the source's extension.
    static std::string imagePathFor(const std::string& sourcePath);

    // Writes the document's source text to `sourcePath` and its image to `imagePath`, each through AtomicFile. False,
    // with `reason` set and nothing written, when a file cannot be written or the text would not read back as the same
    // level (two markers hiding each other, a block off the grid); the document is never changed. The image is
    // encoded in memory first, so a disk too full for it is reported and leaves the old image whole. `writer` (a test
    // double that fails part way; not owned) writes both files; null writes with a plain AtomicFile.
    static bool save(const LevelDocument& document, const std::string& sourcePath, const std::string& imagePath,
                     std::string& reason, AtomicFile* writer = nullptr);
};
