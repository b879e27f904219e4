#include "levelsource/MarkerCatalog.h"

#include "core/GameMemory.h"

#include "enemies/EnemyFrames.h"
#include "items/BlockKinds.h"
#include "items/PoleLayout.h"
#include "level/MarkerColour.h"
#include "level/SizeVariants.h"

#include <stdexcept>

namespace {

constexpr ShapeSize kBlock = {BlockKinds::kSize, BlockKinds::kSize};

// One kind as the level source calls it and writes it in a grid row, read from the game's own tables: the colour and
// skip of the colour table's row called `gameRow`, and the shape the game gives the item.
MarkerCatalog::Entry kindEntry(MarkerKind kind, const char* name, const char* gridCells, const char* gameRow,
                               ShapeSize shape, sf::Color sketchColour) {
    const MarkerColour* row = MarkerColours::named(gameRow);
    if (row == nullptr) {
        throw std::logic_error(std::string("the game's colour table has no row called ") + gameRow);
    }
    return {kind,
            name,
            gridCells,
            toColor(row->colour),
            static_cast<int>(row->skip),
            static_cast<int>(shape.width),
            static_cast<int>(shape.height),
            sketchColour};
}

// A hidden block's box is its own marker colour, see-through: it is there, but the player does not see it.
MarkerCatalog::Entry seeThrough(MarkerCatalog::Entry entry) {
    constexpr sf::Uint8 kHiddenAlpha = 110;
    entry.sketchColour = entry.colour;
    entry.sketchColour.a = kHiddenAlpha;
    return entry;
}

const std::vector<MarkerCatalog::Entry>& table() {
    using K = MarkerKind;
    using SizeVariants::kBush;
    using SizeVariants::kCloud;
    using SizeVariants::kHill;
    using SizeVariants::kPipe;
    constexpr int kSmall = SizeVariant::kSmall;
    constexpr int kMedium = SizeVariant::kMedium;
    constexpr int kBig = SizeVariant::kBig;
    // The sketch colours are the tool's own and only need to read well in the overview picture.
    // Made once for the process, whichever game asks first.
    static const std::vector<MarkerCatalog::Entry> entries = [&] {
        GameMemory::Outside outside;
        return std::vector<MarkerCatalog::Entry>{
            kindEntry(K::Floor, "ground", "#", "ground block", kBlock, sf::Color(150, 80, 40)),
            kindEntry(K::Brick, "brick", "B", "brick", kBlock, sf::Color(200, 100, 50)),
            kindEntry(K::CoinQuestion, "coin question", "?", "coin block", kBlock, sf::Color(250, 200, 40)),
            kindEntry(K::MushroomQuestion, "mushroom question", "M", "mushroom block", kBlock, sf::Color(230, 30, 30)),
            seeThrough(kindEntry(K::HiddenOneUp, "hidden one-up", "U", "hidden one-up block", kBlock, sf::Color())),
            kindEntry(K::PipeSmall, "small pipe", "11", "small pipe", kPipe[kSmall].size, sf::Color(20, 160, 20)),
            kindEntry(K::PipeMedium, "medium pipe", "22", "medium pipe", kPipe[kMedium].size, sf::Color(20, 160, 20)),
            kindEntry(K::PipeBig, "big pipe", "33", "big pipe", kPipe[kBig].size, sf::Color(20, 160, 20)),
            kindEntry(K::Stair, "stair", "S", "stair block", kBlock, sf::Color(120, 110, 100)),
            kindEntry(K::Pole, "pole", "", "flag pole", PoleLayout::kPoleSize, sf::Color(230, 230, 230)),
            kindEntry(K::Glumpet, "glumpet", "", "Glumpet start", EnemyFrames::kGlumpetSize, sf::Color(110, 50, 10)),
            kindEntry(K::Torvik, "torvik", "", "Torvik start", EnemyFrames::kTorvikWalkerSize, sf::Color(0, 120, 60)),
            kindEntry(K::CloudSmall, "cloud small", "", "small cloud", kCloud[kSmall].size, sf::Color(250, 250, 255)),
            kindEntry(K::CloudMedium, "cloud medium", "", "medium cloud", kCloud[kMedium].size,
                      sf::Color(250, 250, 255)),
            kindEntry(K::CloudBig, "cloud big", "", "big cloud", kCloud[kBig].size, sf::Color(250, 250, 255)),
            kindEntry(K::BushSmall, "bush small", "", "small bush", kBush[kSmall].size, sf::Color(60, 190, 60)),
            kindEntry(K::BushMedium, "bush medium", "", "medium bush", kBush[kMedium].size, sf::Color(60, 190, 60)),
            kindEntry(K::BushBig, "bush big", "", "big bush", kBush[kBig].size, sf::Color(60, 190, 60)),
            kindEntry(K::HillSmall, "hill small", "", "small hill", kHill[kSmall].size, sf::Color(90, 150, 70)),
            kindEntry(K::HillBig, "hill big", "", "big hill", kHill[kBig].size, sf::Color(90, 150, 70)),
        };
    }();
    return entries;
}

}  // namespace

const std::vector<MarkerCatalog::Entry>& MarkerCatalog::entries() {
    return table();
}

const MarkerCatalog::Entry& MarkerCatalog::entry(MarkerKind kind) {
    // The table lists the kinds in declaration order, so the kind is its index.
    return table()[static_cast<std::size_t>(kind)];
}
