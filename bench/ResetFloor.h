#pragma once

#include "level/EnemySpawn.h"
#include "level/GameItemsManager.h"
#include "level/LevelMarkers.h"
#include "levelsource/LevelSource.h"
#include "sprites/TextureCache.h"

#include <SFML/Graphics/Image.hpp>

#include <memory>
#include <set>
#include <string>
#include <vector>

// The least work a level reset can do, in two kinds. Parse and build (parseAndBuild): the level's source text,
// already in memory, parsed into its markers and every item and start point built at them, with every picture
// already decoded and the working folder answered from memory (WorkingFolderMemo): what a level is, read and made,
// without a picture of it and without asking the system anything. The older kind scans a decoded image. The first
// reset of a run (run): decode each distinct picture file once, decode the level image once (a level source: parse it
// and draw its image in memory, as the level tool builds it), scan its pixels and construct the items, whose pictures
// are then already decoded so building them reads no file. Every later reset (buildFrom): scan the already decoded
// level image and construct the items, opening no file. The scan and the construction are the game's own
// (LevelMarkers::scan and MapLoader::build); what the floor leaves out is the reading of the level file and the rest of
// the reset.
class ResetFloor {
public:
    void run(const std::set<std::string>& pictures, const std::string& levelFile);
    // Every picture the items show must already be in the texture cache.
    void buildFrom(const sf::Image& image);
    // The level's image with the least reading: an image file decoded, or a source parsed and drawn.
    static sf::Image readLevel(const std::string& levelFile);
    // The markers a source gives, in the loader's scan order, straight from its marker list: each marker's colour row
    // of the game's table, at the marker's pixel. Equal to the markers of the image the source would be drawn into.
    static std::vector<LevelMarkers::Marker> markersOf(const LevelSource& source);
    // Parses `sourceText` and builds what it marks (see above). Throws LevelSourceError on a source with a mistake.
    void parseAndBuild(const std::string& sourceText);
    // The folder questions answered from memory during the last parseAndBuild.
    long folderLookUps() const { return lookUps; }
    // Construction alone: the items and start points at the markers the last buildFrom found, with no scan.
    void buildFromFound();
    // Destroys what run() made; kept out of the timed part.
    void clear();

    std::size_t itemCount() const { return built.items.size(); }
    // Files opened while the items were constructed: 0 when every picture was decoded beforehand.
    int constructionOpens() const { return opensWhileBuilding; }

private:
    std::vector<SharedTexture> decoded;
    std::vector<LevelMarkers::Marker> found;
    GameItemsManager built;
    std::vector<std::unique_ptr<EnemySpawn>> spawns;
    int opensWhileBuilding = 0;
    long lookUps = 0;
};
