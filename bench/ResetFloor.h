#pragma once

#include "enemies/EnemySpawn.h"
#include "sprites/GameItems.h"
#include "sprites/TextureCache.h"

#include <SFML/Graphics/Image.hpp>

#include <memory>
#include <set>
#include <string>
#include <vector>

// The least work a level reset can do. The first reset of a run (run): decode each distinct picture file once,
// decode the level image once, scan its pixels and construct the items, whose pictures are then already decoded so
// building them reads no file. Every later reset (buildFrom): scan the already decoded level image and construct
// the items, opening no file. It keeps its own scan (straight over the pixel buffer) so the floor does not inherit
// the loader's costs.
class ResetFloor {
public:
    void run(const std::set<std::string>& pictures, const std::string& levelFile);
    // Every picture the items show must already be in the texture cache.
    void buildFrom(const sf::Image& image);
    // Construction alone: the items and start points at the pixels the last buildFrom found, with no scan.
    void buildFromFound();
    // Destroys what run() made; kept out of the timed part.
    void clear();

    std::size_t itemCount() const { return items.size(); }
    // Files opened while the items were constructed: 0 when every picture was decoded beforehand.
    int constructionOpens() const { return opensWhileBuilding; }

private:
    void build(unsigned x, unsigned y, const unsigned char* pixel, unsigned& skip);

    // A pixel that the scan handed to build(), kept for buildFromFound().
    struct Found {
        unsigned x;
        unsigned y;
        unsigned char colour[4];
    };

    std::vector<SharedTexture> decoded;
    std::vector<Found> found;
    std::vector<std::unique_ptr<GameItems>> items;
    std::vector<EnemySpawn> spawns;
    int opensWhileBuilding = 0;
};
