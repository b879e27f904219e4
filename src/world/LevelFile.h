#pragma once

#include "core/OutsideFile.h"
#include "level/LevelMarkers.h"
#include "levelsource/LevelSource.h"
#include "world/LevelInfo.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class LevelSource;
namespace sf {
class Image;
}

// A level file as the game plays it: a level image (`.png`), scanned by the loader's one scan, or a level source
// (`.level`), whose markers are the ones that scan would read from the image the source builds, taken from the
// source itself. What a file gives is kept while the file stays the same, as LevelMarkers keeps an image's: every
// reset after the first opens no file, and a level maker who saves the file gets the new level at the next reset.
// Safe to use from several threads at once.
class LevelFile {
public:
    static constexpr const char* kSourceExtension = ".level";
    // The longest level file read: a source is text a few KB long, a level image a few hundred KB. A file longer
    // than its kind's bound is not a level, and is refused before a byte of it is held.
    static constexpr std::size_t kMaxSourceBytes = LevelSource::kMaxBytes;
    static constexpr std::size_t kMaxImageBytes = 16 * 1024 * 1024;
    // The bound of `fileName`'s kind, by its extension.
    static std::size_t maxBytes(const std::string& fileName);
    // Reads the bytes of the level file `fileName`, a plain file within its bound; false with `reason` set ("a named
    // pipe, not a plain file") when it cannot. Nothing of the file is quoted. A level is never read through a link:
    // a level, or a pack of them, may come from anyone, and a link there may name any file of the player's, whose
    // first line a message would then show. The level tool reads levels the same way.
    static bool readBytes(const std::string& fileName, std::string& bytes, std::string& reason,
                          OutsideFile::Links links = OutsideFile::Links::Refuse);
    // Decodes a level image from the bytes of its file; false, quiet, when they are no image the game can read.
    static bool decodeImage(const std::string& bytes, sf::Image& image);

    static bool isSource(const std::string& fileName);
    // The markers and the info of `fileName`. Null when it cannot be read, or is a source with a mistake; then one
    // line says so on standard output (the image library adds its own for an image), and the file is tried again
    // at every call. What it hands out stays as it was for as long as it is held, whatever is read after it.
    static std::shared_ptr<const LevelFile> read(const std::string& fileName);
    // Drops what was kept (what was handed out stays with its holders): the next read opens its file again.
    static void forget();
    // How many times a read has read and decoded a level file (an image decoded, a source parsed) in this run,
    // whatever became of it: what the kept levels save.
    static std::uint64_t decodes();
    // Whether `fileName` holds a level the game can play (an image it can decode, a source without a mistake); when
    // not, `reason` says why in a few words. Quiet: the caller reports it.
    static bool canRead(const std::string& fileName, std::string& reason);
    // What a source says of itself, with its size and pole.
    static LevelInfo infoOf(const std::string& fileName, const LevelSource& source);

    std::vector<LevelMarkers::Marker> markers;  // in the loader's scan order
    LevelInfo info;
};
