#include "levelsource/LevelChecker.h"

#include "core/PoleLayout.h"
#include "core/ViewGeometry.h"
#include "enemies/EnemyManager.h"
#include "enemies/Glumpet.h"
#include "enemies/Torvik.h"
#include "items/Flag.h"
#include "level/GameItemsManager.h"
#include "level/MapLoader.h"
#include "level/MarkerColour.h"
#include "levelsource/LevelImageHeader.h"
#include "levelsource/LevelSource.h"
#include "player/Pemble.h"
#include "sprites/TypeCode.h"

#include <algorithm>
#include <cstdlib>
#include <map>
#include <sstream>
#include <type_traits>
#include <utility>

namespace {

using Severity = LevelProblem::Severity;

// Whole coordinates print without decimals, as in "(300, 500)".
std::string at(float x, float y) {
    std::ostringstream out;
    out << "(" << x << ", " << y << ")";
    return out.str();
}

// The channels are bytes, which a stream would print as characters without the int casts.
std::string describeColour(sf::Color c) {
    std::ostringstream out;
    out << "(" << int(c.r) << ", " << int(c.g) << ", " << int(c.b) << ", alpha " << int(c.a) << ")";
    return out.str();
}

// The largest difference of any one channel: (255, 0, 0) against (250, 8, 0) gives 8. Alpha is
// left out, so a half-transparent red is at distance 0 from the mushroom block's colour.
int rgbDistance(sf::Color a, sf::Color b) {
    return std::max({std::abs(a.r - b.r), std::abs(a.g - b.g), std::abs(a.b - b.b)});
}

// The marker colour a pixel that creates nothing was most likely meant to be; null when none is near.
const MarkerColour* nearestMarker(sf::Color pixel) {
    const MarkerColour* nearest = nullptr;
    // Starting one above the limit lets a colour at exactly kNearColourDistance still count. The
    // strict comparison below keeps the earlier table row when two are equally near.
    int best = LevelChecker::kNearColourDistance + 1;
    for (const MarkerColour& row : MarkerColours::kTable) {
        const int distance = rgbDistance(pixel, toColor(row.colour));
        if (row.creates != MarkerColour::Creates::Nothing && distance < best) {
            nearest = &row;
            best = distance;
        }
    }
    return nearest;
}

// Expects a pixel that find rejected. If its red, green and blue equal those of a row that
// compares alpha, only the alpha can be wrong: (255, 0, 0, 128) is told that a mushroom block
// marker must be opaque. Otherwise the colour itself is slightly off.
std::string whyNothing(sf::Color pixel, const MarkerColour& meant) {
    if (meant.matchesAlpha && rgbDistance(pixel, toColor(meant.colour)) == 0) {
        return "has alpha " + std::to_string(pixel.a) + " but a " + meant.name + " marker must be fully opaque";
    }
    return "is close to the " + std::string(meant.name) + " colour " + describeColour(toColor(meant.colour));
}

// One built item and the marker pixel it came from (the flag and the castle come from the pole's).
struct Placed {
    // Borrowed from the GameItemsManager, which must outlive this entry.
    const GameItems* item;
    // Where problems with the item are reported: the pixel a level maker has to move or remove.
    sf::Vector2f marker;
    std::string name;
    sf::FloatRect bounds;
};

// Counts every finding and lists the first ones of each severity. A message may come as a function that makes it,
// for the checks that can find millions: only a listed finding's message is ever written.
class Finder {
public:
    explicit Finder(std::vector<LevelProblem>& problems) : problems(problems) {}

    template <class Message>
    void add(Severity severity, sf::Vector2f where, const Message& message) {
        ++count;
        std::size_t& listed = severity == Severity::Error ? errorsListed : warningsListed;
        if (listed >= LevelChecker::kMaxListed) {
            return;
        }
        ++listed;
        if constexpr (std::is_invocable_v<Message>) {
            problems.push_back({severity, sf::Vector2i(where), message()});
        } else {
            problems.push_back({severity, sf::Vector2i(where), message});
        }
    }

    // Errors before warnings, the first kMaxListed in all; how many there were.
    std::size_t finish() {
        std::stable_sort(problems.begin(), problems.end(), [](const LevelProblem& a, const LevelProblem& b) {
            return a.severity == Severity::Error && b.severity == Severity::Warning;
        });
        if (problems.size() > LevelChecker::kMaxListed) {
            problems.resize(LevelChecker::kMaxListed);
        }
        return count;
    }

private:
    std::vector<LevelProblem>& problems;
    std::size_t count = 0;
    std::size_t errorsListed = 0;
    std::size_t warningsListed = 0;
};

// The colour rows of the markers the items were built from, by pixel.
using MarkerRows = std::map<std::pair<unsigned, unsigned>, const MarkerColour*>;

// Pairs each built item with its marker. Relies on the order in which build adds things: a pole
// comes before its own flag and castle, so `poleMarker` holds the right pole for them even when
// the level has several.
std::vector<Placed> describeItems(const GameItemsManager& items, const MarkerRows& rows) {
    std::vector<Placed> placed;
    sf::Vector2f poleMarker;
    for (const auto& item : items.items) {
        const sf::Vector2f position = item->getPosition();
        Placed entry{item.get(), position, "", item->getGlobalBounds()};
        if (item->typeCode == TypeCode::Flag) {
            entry.marker = poleMarker;
            entry.name = "flag";
        } else if (item->typeCode == TypeCode::Castle) {
            entry.marker = poleMarker;
            entry.name = "castle";
        } else {
            // build puts such an item exactly at its marker's pixel, so its position doubles as
            // the key to its colour row.
            const auto row = rows.find({unsigned(position.x), unsigned(position.y)});
            entry.name = row != rows.end() ? row->second->name : "item";
            if (item->typeCode == TypeCode::Pole) {
                poleMarker = position;
            }
        }
        placed.push_back(entry);
    }
    return placed;
}

// Items that are only drawn may overlap anything, so the checks for overlaps, starts and ground
// pass over them.
bool solid(const Placed& placed) {
    return placed.item->collidable;
}

void checkOverlaps(const std::vector<Placed>& placed, Finder& finder) {
    for (std::size_t i = 0; i < placed.size(); ++i) {
        for (std::size_t j = i + 1; j < placed.size(); ++j) {
            if (solid(placed[i]) && solid(placed[j]) && placed[i].bounds.intersects(placed[j].bounds)) {
                finder.add(Severity::Error, placed[j].marker, [&] {
                    return placed[j].name + " overlaps the " + placed[i].name + " at " +
                           at(placed[i].marker.x, placed[i].marker.y);
                });
            }
        }
    }
}

void checkSpawns(const EnemyManager& enemies, const std::vector<Placed>& placed, Finder& finder) {
    const Glumpet glumpet;
    const Torvik torvik;
    for (const auto& spawn : enemies.spawns) {
        const bool isGlumpet = spawn->kind == TypeCode::Glumpet;
        const sf::FloatRect body(spawn->position, isGlumpet ? glumpet.getSize() : torvik.getSize());
        for (const Placed& item : placed) {
            if (solid(item) && item.bounds.intersects(body)) {
                finder.add(Severity::Error, spawn->position, [&] {
                    return std::string(isGlumpet ? "Glumpet" : "Torvik") + " starts inside the " + item.name + " at " +
                           at(item.marker.x, item.marker.y);
                });
            }
        }
    }
}

// True when some solid item lies below the span [left, right) at or under `y`.
bool groundBelow(const std::vector<Placed>& placed, float left, float right, float y) {
    // An item that only touches the span's left or right end does not count, but one whose top is
    // exactly at `y` does. With a span from 100 to 150 and `y` 500, an item from 150 to 200 is
    // ignored and one from 140 to 190 with its top at 500 is ground.
    return std::any_of(placed.begin(), placed.end(), [&](const Placed& item) {
        return solid(item) && item.bounds.left < right && item.bounds.left + item.bounds.width > left &&
               item.bounds.top >= y;
    });
}

void checkStart(const std::vector<Placed>& placed, sf::Vector2f heroSize, Finder& finder) {
    const sf::Vector2f start(Pemble::kStartX, Pemble::kStartY);
    const sf::FloatRect body(start, heroSize);
    for (const Placed& item : placed) {
        if (solid(item) && item.bounds.intersects(body)) {
            finder.add(Severity::Error, start,
                       "the hero starts inside the " + item.name + " at " + at(item.marker.x, item.marker.y));
        }
    }
    if (!groundBelow(placed, body.left, body.left + body.width, body.top + body.height)) {
        finder.add(Severity::Error, start, "the hero starts with nothing below to stand on and falls out of the level");
    }
}

// The castle door stands where the pole puts it, wherever the pole stands.
float doorOf(const Placed& pole) {
    return pole.marker.x + PoleLayout::kDoorFromPole;
}

void checkWalkToCastle(const std::vector<Placed>& placed, const Placed& pole, sf::Vector2f heroSize, Finder& finder) {
    const float poleRight = pole.bounds.left + pole.bounds.width;
    // The hero leaves the pole onto the first ground below its foot.
    float floorY = pole.bounds.top + pole.bounds.height;
    float nearest = ViewGeometry::kViewHeight;
    for (const Placed& item : placed) {
        if (solid(item) && item.item != pole.item && item.bounds.left < poleRight &&
            item.bounds.left + item.bounds.width > pole.bounds.left && item.bounds.top >= floorY) {
            nearest = std::min(nearest, item.bounds.top);
        }
    }
    if (nearest < ViewGeometry::kViewHeight) {
        floorY = nearest;
    }
    const float door = doorOf(pole);
    const float walkEnd = door + heroSize.x;
    // The walk starts on the ground the pole stands on, with room for the big hero above it.
    const sf::FloatRect walk(poleRight, floorY - heroSize.y - Pemble::kSizeShift, walkEnd - poleRight,
                             heroSize.y + Pemble::kSizeShift);
    for (const Placed& item : placed) {
        if (solid(item) && item.item != pole.item && item.bounds.intersects(walk)) {
            finder.add(Severity::Error, item.marker,
                       item.name + " blocks the hero's walk from the pole to the castle door at x " +
                           std::to_string(int(door)));
        }
    }
    // Any stretch of the walk with no ground at the pole's foot lets the hero drop out of the level.
    std::vector<std::pair<float, float>> ground;
    for (const Placed& item : placed) {
        if (solid(item) && item.bounds.top == floorY) {
            ground.emplace_back(item.bounds.left, item.bounds.left + item.bounds.width);
        }
    }
    std::sort(ground.begin(), ground.end());
    float covered = poleRight;
    for (const auto& [left, right] : ground) {
        if (left > covered && covered < walkEnd) {
            finder.add(Severity::Error, {covered, floorY},
                       "the walk to the castle has no ground from x " + std::to_string(int(covered)) + " to " +
                           std::to_string(int(std::min(left, walkEnd))));
        }
        covered = std::max(covered, right);
    }
    if (covered < walkEnd) {
        finder.add(Severity::Error, {covered, floorY},
                   "the walk to the castle has no ground from x " + std::to_string(int(covered)) + " to " +
                       std::to_string(int(walkEnd)));
    }
}

void checkLevelEnd(const std::vector<Placed>& placed, sf::Vector2f heroSize, Finder& finder) {
    std::vector<const Placed*> poles;
    for (const Placed& item : placed) {
        if (item.item->typeCode == TypeCode::Pole) {
            poles.push_back(&item);
        }
    }
    // The checks further down need exactly one pole, so none or several end the function here.
    if (poles.empty()) {
        finder.add(Severity::Error, {0.f, 0.f}, "no flag pole (blue marker): the level can never be finished");
        return;
    }
    if (poles.size() > 1) {
        // Each pole brings its own flag and castle; which one ends the level depends on where the hero runs.
        std::string places;
        for (const Placed* pole : poles) {
            places += (places.empty() ? "" : " and ") + at(pole->marker.x, pole->marker.y);
        }
        finder.add(Severity::Error, poles[0]->marker,
                   std::to_string(poles.size()) + " flag poles, at " + places + ": a level has exactly one");
        return;
    }
    const Placed& pole = *poles[0];
    // Dereferenced below without a test for the end, because build adds a flag with every pole.
    const auto flag = std::find_if(placed.begin(), placed.end(),
                                   [](const Placed& item) { return item.item->typeCode == TypeCode::Flag; });
    const float poleBottom = pole.bounds.top + pole.bounds.height;
    // y grows downwards, so a flag top at or beyond the foot height leaves no way down.
    if (flag->bounds.top >= Flag::kFootY) {
        finder.add(Severity::Error, pole.marker,
                   "the flag starts at y " + std::to_string(int(flag->bounds.top)) + ", not above its foot at y " +
                       std::to_string(int(Flag::kFootY)) + ": move the pole up");
    }
    // The pole must reach the lower of two edges: the flag's bottom and the hero's feet, each at
    // its lowest place on the pole. If these were 600 and 620, a pole ending at 610 would be
    // reported.
    const float lowestFoot = std::max(Flag::kFootY + flag->bounds.height, Pemble::kPoleFootY + heroSize.y);
    if (poleBottom < lowestFoot) {
        finder.add(Severity::Error, pole.marker,
                   "the pole ends at y " + std::to_string(int(poleBottom)) +
                       ", above the flag and the hero at its foot (y " + std::to_string(int(lowestFoot)) +
                       "): move the pole down");
    }
    if (!groundBelow(placed, pole.bounds.left, pole.bounds.left + pole.bounds.width, poleBottom)) {
        finder.add(Severity::Warning, pole.marker, "the pole stands on nothing");
    }
    checkWalkToCastle(placed, pole, heroSize, finder);
}

// The sky reaches as far as the level is wide. The camera stops with the hero at the castle door, long before the
// sky's end, so an item that only pokes out past the end is never seen; one that starts past it (a castle placed from
// a pole at the level's right edge) lies where the game shows no sky at all.
void checkInSky(const std::vector<Placed>& placed, const EnemyManager& enemies, float skyWidth, Finder& finder) {
    const std::string skyEnd = std::to_string(int(skyWidth));
    for (const Placed& item : placed) {
        if (item.bounds.left >= skyWidth) {
            finder.add(Severity::Error, item.marker, item.name + " lies past the sky's end at x " + skyEnd);
        }
        if (item.bounds.top >= ViewGeometry::kViewHeight) {
            finder.add(Severity::Warning, item.marker, item.name + " lies below the screen and is never seen");
        }
    }
    for (const auto& spawn : enemies.spawns) {
        if (spawn->position.x >= skyWidth) {
            finder.add(Severity::Error, spawn->position, "enemy start lies past the sky's end at x " + skyEnd);
        }
    }
}

std::string neverRead(const MarkerColour& row, const MarkerColour& skipper, unsigned skipperX, unsigned y) {
    return std::string(row.name) + " marker is never read: it lies within the columns the game skips after the " +
           skipper.name + " at " + at(float(skipperX), float(y));
}

// The level the game builds from the markers it reads, checked item by item. Past the bound of a level's markers
// the items are not built: a picture of that many is no level, and each pair of them would be looked at.
void checkItems(const std::vector<LevelMarkers::Marker>& markers, float skyWidth, Finder& finder) {
    if (markers.size() > LevelSource::kMaxMarkers) {
        finder.add(Severity::Error, {0.f, 0.f},
                   std::to_string(markers.size()) + " markers, more than a level holds (" +
                       std::to_string(LevelSource::kMaxMarkers) + "): the items are not checked");
        return;
    }
    MarkerRows rows;
    for (const LevelMarkers::Marker& marker : markers) {
        rows.emplace(std::make_pair(marker.x, marker.y), marker.row);
    }
    GameItemsManager items;
    EnemyManager enemies;
    MapLoader::build(markers, items, enemies.spawns);
    const std::vector<Placed> placed = describeItems(items, rows);
    const sf::Vector2f heroSize = Pemble().getSize();
    checkOverlaps(placed, finder);
    checkSpawns(enemies, placed, finder);
    checkStart(placed, heroSize, finder);
    checkLevelEnd(placed, heroSize, finder);
    checkInSky(placed, enemies, skyWidth, finder);
}

void checkPixels(const sf::Image& image, Finder& finder) {
    const sf::Vector2u size = image.getSize();
    for (unsigned y = 0; y < size.y; ++y) {
        // The loader's walk along one row: after a block or pipe marker it jumps over the item's width.
        const MarkerColour* skipper = nullptr;
        unsigned skipperX = 0;
        for (unsigned x = 0; x < size.x; ++x) {
            const sf::Color pixel = image.getPixel(x, y);
            const sf::Vector2f where{float(x), float(y)};
            const MarkerColour* row = MarkerColour::find(pixel);
            if (skipper != nullptr && x <= skipperX + skipper->skip) {
                if (row != nullptr) {
                    finder.add(Severity::Error, where, [&] { return neverRead(*row, *skipper, skipperX, y); });
                }
                continue;
            }
            if (row != nullptr) {
                if (row->skip > 0) {
                    skipper = row;
                    skipperX = x;
                }
                continue;
            }
            // Fully transparent pixels of any colour are what image editors leave behind; they mean nothing.
            if (pixel.a == 0) {
                continue;
            }
            if (const MarkerColour* meant = nearestMarker(pixel)) {
                finder.add(Severity::Error, where, [&] {
                    return "colour " + describeColour(pixel) + " creates nothing: it " + whyNothing(pixel, *meant);
                });
            } else {
                finder.add(Severity::Warning, where,
                           [&] { return "colour " + describeColour(pixel) + " creates nothing"; });
            }
        }
    }
}

}  // namespace

std::size_t LevelChecker::checkPixels(const sf::Image& image, std::vector<LevelProblem>& problems) {
    Finder finder(problems);
    ::checkPixels(image, finder);
    return finder.finish();
}

std::optional<std::size_t> LevelChecker::check(const std::string& path, std::vector<LevelProblem>& problems) {
    if (std::string size; !LevelImageHeader::fileFitsBounds(path, size)) {
        Finder finder(problems);
        finder.add(Severity::Error, {0.f, 0.f},
                   "the image is " + size + " pixels, larger than any level (" +
                       std::to_string(LevelSource::kMaxWidth) + " x " + std::to_string(LevelSource::kMaxHeight) +
                       " and " + std::to_string(LevelSource::kMaxPixels) + " pixels at most): not read");
        return finder.finish();
    }
    sf::Image image;
    if (!image.loadFromFile(path)) {
        return std::nullopt;
    }
    return check(image, problems);
}

std::size_t LevelChecker::check(const sf::Image& image, std::vector<LevelProblem>& problems) {
    Finder finder(problems);
    ::checkPixels(image, finder);
    // Built from the image's markers exactly as the game's loader builds a level from its file.
    std::vector<LevelMarkers::Marker> markers;
    LevelMarkers::scan(image, markers);
    checkItems(markers, static_cast<float>(image.getSize().x), finder);
    return finder.finish();
}

std::size_t LevelChecker::check(const std::vector<LevelMarkers::Marker>& markers, unsigned width,
                                std::vector<LevelProblem>& problems) {
    // The loader's walk along each pixel row, as checkPixels makes it, over the marker pixels alone.
    std::vector<LevelMarkers::Marker> read;
    Finder finder(problems);
    const LevelMarkers::Marker* skipper = nullptr;
    for (const LevelMarkers::Marker& marker : markers) {
        if (skipper != nullptr && skipper->y == marker.y && marker.x <= skipper->x + skipper->row->skip) {
            const sf::Vector2f where{float(marker.x), float(marker.y)};
            if (marker.x == skipper->x) {
                finder.add(Severity::Error, where, [&] {
                    return std::string(marker.row->name) + " marker lies on the same pixel as the " +
                           skipper->row->name + ": an image holds only one of them";
                });
            } else {
                finder.add(Severity::Error, where,
                           [&] { return neverRead(*marker.row, *skipper->row, skipper->x, marker.y); });
            }
            continue;
        }
        read.push_back(marker);
        skipper = &marker;
    }
    checkItems(read, static_cast<float>(width), finder);
    return finder.finish();
}
