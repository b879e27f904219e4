#pragma once

#include "level/LevelMarkers.h"
#include "world/LevelInfo.h"

#include <string>
#include <vector>

class LevelSource;

// A level file as the game plays it: a level image (`.png`), or a level source (`.level`) which is read and built
// into its image in memory, so that both give their markers by the loader's one scan. What a file gives is kept
// while the file stays the same, as LevelMarkers keeps an image's: every reset after the first opens no file, and a
// level maker who saves the file gets the new level at the next reset.
class LevelFile {
public:
    static constexpr const char* kSourceExtension = ".level";

    static bool isSource(const std::string& fileName);
    // The markers and the info of `fileName`. Null when it cannot be read, or is a source with a mistake; then one
    // line says so on standard output (the image library adds its own for an image), and the file is tried again
    // at every call. The result stays valid until the next call.
    static const LevelFile* read(const std::string& fileName);
    // Drops what was kept: the next read opens its file again.
    static void forget();
    // Whether `fileName` holds a level the game can play (an image it can decode, a source without a mistake); when
    // not, `reason` says why in a few words. Quiet: the caller reports it.
    static bool canRead(const std::string& fileName, std::string& reason);
    // What a source says of itself, with its size and pole.
    static LevelInfo infoOf(const std::string& fileName, const LevelSource& source);

    std::vector<LevelMarkers::Marker> markers;  // in the loader's scan order
    LevelInfo info;
};
