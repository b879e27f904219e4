#pragma once

#include "level/LevelMarkers.h"
#include "sprites/TextureCache.h"

#include <SFML/Graphics/Texture.hpp>

#include <string>
#include <vector>

// The small picture of a level on the level select: its first screen as the game shows it when the level starts
// (the sky, the scenery, the blocks and pipes, the pole and its castle, the enemies at their starts), drawn with the
// game's own pictures from the level's file. A level file the game cannot read gets a plain placeholder.
class LevelThumbnail {
public:
    static constexpr unsigned kWidth = 160;  // picture pixels: a fifth of the first screen's 1024 x 768, and a bit
    static constexpr unsigned kHeight = 120;

    // Reads the level image or level source `file` and draws its picture; false, with the placeholder drawn, when
    // the file cannot be read. Needs a graphics context (the window's), and decodes the whole level file.
    bool make(const std::string& file);
    // The first error the level check finds in the level last made, as "at X, Y: message"; empty when it found none
    // (warnings pass) or the file could not be read.
    std::string firstError;
    // Why the level last made could not be read, in a few words ("not an image the game can read"); empty when it
    // could. The file's name is the caller's to add; nothing of what the file holds is said.
    std::string unreadable;
    // Draws the placeholder alone, for a level that names no file.
    void makePlaceholder();

    // Reads the markers of `file` as the game would play it, appended to `markers`, and the level's width: a level
    // image scanned, a level source's taken from it unpainted. The file is a pack's: a plain file within its bound,
    // never read through a link. False, with `reason` set, when it cannot.
    static bool readMarkers(const std::string& file, std::vector<LevelMarkers::Marker>& markers, unsigned& width,
                            std::string& reason);

    bool made = false;      // make() or makePlaceholder() has run
    bool readable = false;  // the level's own picture, not the placeholder
    SharedTexture texture;  // kWidth x kHeight once made (the texture cache's: see TextureCache::keep)
};
