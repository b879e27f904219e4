/*
 * Turns a parsed level into a small picture: the markers become a list of boxes in world pixels,
 * and a canvas paints that list in order onto one image cut into horizontal bands. Later boxes
 * cover earlier ones, so the order in which the list is filled decides what stays visible. Callers
 * of the canvas work in world pixels; dividing by the scale and folding into bands happen inside
 * it. Column ticks go on last, over everything else.
 */
#include "LevelSketchWriter.h"

#include "levelsource/MarkerCatalog.h"

#include <algorithm>

namespace {

constexpr int kScale = 4;              // world pixels per sketch pixel
// Must stay a multiple of kScale: 3080 / 4 is exactly 770 sketch pixels, and a remainder would
// make the band starts used for the sky drift from those put() computes.
constexpr int kBandWorldWidth = 3080;  // 56 cells of the level per band
constexpr int kBandGap = 6;            // sketch pixels between bands
constexpr int kShortTickCells = 10;
constexpr int kLongTickCells = 50;
constexpr int kShortTickLength = 3;
constexpr int kLongTickLength = 8;

// Where the game puts the items it builds from the pole marker, relative to that marker, and their sizes.
constexpr int kFlagOffsetX = -41;
constexpr int kFlagOffsetY = 31;
constexpr int kFlagWidth = 55;
constexpr int kFlagHeight = 54;
constexpr int kCastleOffsetX = 206;
constexpr int kCastleOffsetY = 301;
constexpr int kCastleSize = 275;

// Where the hero stands when the level starts, small.
constexpr int kHeroStartX = 100;
constexpr int kHeroStartY = 600;
constexpr int kHeroSize = 50;

const sf::Color kSky(110, 160, 250);
const sf::Color kBandBackground(40, 40, 60);
const sf::Color kTick(255, 255, 255);
const sf::Color kFlag(240, 240, 240);
const sf::Color kCastle(170, 110, 80);
const sf::Color kHero(255, 0, 255);

struct WorldBox {
    int x, y, width, height;
    sf::Color fill;
    bool outlineOnly;
};

class Canvas {
public:
    // Both divisions round up so that a partial band or row still gets pixels: a level 7000 wide
    // takes 3 bands, and one 901 high takes 226 rows.
    Canvas(int worldWidth, int worldHeight)
        : worldHeight_(worldHeight),
          bands_((worldWidth + kBandWorldWidth - 1) / kBandWorldWidth),
          bandHeight_((worldHeight + kScale - 1) / kScale) {
        image_.create(kBandWorldWidth / kScale, static_cast<unsigned>(bands_ * (bandHeight_ + kBandGap)),
                      kBandBackground);
        for (int band = 0; band < bands_; ++band) {
            const int bandStart = band * kBandWorldWidth;
            // The last band is usually shorter than the rest: at width 7000 it holds 840 world
            // pixels of sky, and the remainder keeps the background colour, which shows where the
            // level ends.
            const int bandWidth = std::min(kBandWorldWidth, worldWidth - bandStart);
            fill(bandStart, 0, bandWidth, worldHeight, kSky);
        }
    }

    // Paints a world rectangle, clipped to the level and split across bands where it crosses a band's edge.
    void fill(int x, int y, int width, int height, const sf::Color& colour, bool outlineOnly = false) {
        const int left = x / kScale;
        // The last column is inclusive, so neighbours can share one: a block at x 55 covers
        // columns 13 to 27 and the next, at 110, starts at 27 again. The one painted later keeps
        // it.
        const int right = (x + width - 1) / kScale;
        // Rows are limited here, while columns outside the picture are left for put() to drop.
        const int top = std::max(0, y) / kScale;
        const int bottom = std::min(worldHeight_ - 1, y + height - 1) / kScale;
        for (int sx = left; sx <= right; ++sx) {
            for (int sy = top; sy <= bottom; ++sy) {
                const bool edge = sx == left || sx == right || sy == top || sy == bottom;
                if (outlineOnly && !edge) {
                    continue;
                }
                // Darker edges keep neighbouring blocks apart.
                put(sx, sy, edge && !outlineOnly ? darker(colour) : colour);
            }
        }
    }

    // Grows upwards from the bottom row of the band that holds worldX.
    void tick(int worldX, int length) {
        const int sx = worldX / kScale;
        for (int i = 0; i < length; ++i) {
            put(sx, bandHeight_ - 1 - i, kTick);
        }
    }

    const sf::Image& image() const { return image_; }

private:
    static sf::Color darker(const sf::Color& colour) {
        return sf::Color(colour.r * 2 / 3, colour.g * 2 / 3, colour.b * 2 / 3, colour.a);
    }

    // (sx, sy) in unfolded sketch coordinates: sx runs along the whole level.
    void put(int sx, int sy, const sf::Color& colour) {
        // With 225 rows to a band, (800, 10) falls in band 1 at px 30, py 1 * (225 + 6) + 10 =
        // 241.
        const int bandPixels = kBandWorldWidth / kScale;
        if (sx < 0 || sy < 0 || sy >= bandHeight_) {
            return;
        }
        const int band = sx / bandPixels;
        if (band >= bands_) {
            return;
        }
        const auto px = static_cast<unsigned>(sx % bandPixels);
        const auto py = static_cast<unsigned>(band * (bandHeight_ + kBandGap) + sy);
        const sf::Color under = image_.getPixel(px, py);
        image_.setPixel(px, py, blend(under, colour));
    }

    // Weighs the two colours by the alpha of `over`; the result is opaque. At alpha 110, red 0
    // over the sky's 160 gives 160 * 145 / 255 = 90.
    static sf::Color blend(const sf::Color& under, const sf::Color& over) {
        const auto mix = [&](sf::Uint8 a, sf::Uint8 b) {
            return static_cast<sf::Uint8>((a * (255 - over.a) + b * over.a) / 255);
        };
        return sf::Color(mix(under.r, over.r), mix(under.g, over.g), mix(under.b, over.b));
    }

    int worldHeight_;
    int bands_;
    int bandHeight_;
    sf::Image image_;
};

// Decides which of the two passes in render() draws a marker; a kind not named here is painted
// with the items.
bool isEnemy(MarkerKind kind) {
    return kind == MarkerKind::Glumpet || kind == MarkerKind::Torvik;
}

}  // namespace

sf::Image LevelSketchWriter::render(const LevelSource& level) {
    Canvas canvas(level.width(), level.height());

    // Items in the loader's order, as the game draws them; the enemies and the hero come after, as in the game.
    std::vector<WorldBox> boxes;
    for (const auto& marker : level.markers()) {
        if (isEnemy(marker.kind)) {
            continue;
        }
        const auto& entry = MarkerCatalog::entry(marker.kind);
        boxes.push_back({marker.x, marker.y, entry.width, entry.height, entry.sketchColour,
                         marker.kind == MarkerKind::HiddenOneUp});
        // One pole marker yields three boxes: a pole at (1000, 100) puts the flag at (959, 131)
        // and the castle at (1206, 401).
        if (marker.kind == MarkerKind::Pole) {
            boxes.push_back({marker.x + kFlagOffsetX, marker.y + kFlagOffsetY, kFlagWidth, kFlagHeight, kFlag, false});
            boxes.push_back(
                {marker.x + kCastleOffsetX, marker.y + kCastleOffsetY, kCastleSize, kCastleSize, kCastle, false});
        }
    }
    for (const auto& marker : level.markers()) {
        if (isEnemy(marker.kind)) {
            const auto& entry = MarkerCatalog::entry(marker.kind);
            boxes.push_back({marker.x, marker.y, entry.width, entry.height, entry.sketchColour, false});
        }
    }
    boxes.push_back({kHeroStartX, kHeroStartY, kHeroSize, kHeroSize, kHero, false});

    for (const auto& box : boxes) {
        canvas.fill(box.x, box.y, box.width, box.height, box.fill, box.outlineOnly);
    }
    for (int column = 0; LevelSource::columnX(column) < level.width(); column += kShortTickCells) {
        // Columns 0, 50 and 100 get the long tick, the tens between them the short one.
        canvas.tick(LevelSource::columnX(column), column % kLongTickCells == 0 ? kLongTickLength : kShortTickLength);
    }
    return canvas.image();
}
