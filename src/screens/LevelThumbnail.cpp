#include "screens/LevelThumbnail.h"

#include "core/GameMemory.h"
#include "core/PoleLayout.h"
#include "core/ViewGeometry.h"
#include "enemies/EnemyFrames.h"
#include "enemies/EnemyManager.h"
#include "items/Block.h"
#include "items/Flag.h"
#include "items/ItemFrames.h"
#include "items/Pole.h"
#include "level/LevelMarkers.h"
#include "level/MarkerColour.h"
#include "level/SizeVariants.h"
#include "levelsource/LevelChecker.h"
#include "levelsource/LevelImageHeader.h"
#include "levelsource/LevelSource.h"
#include "levelsource/LevelSourceError.h"
#include "levelsource/LevelSourceMarkers.h"
#include "screens/MainGame.h"
#include "screens/MenuText.h"
#include "sprites/SizeableItem.h"
#include "sprites/TextureCache.h"
#include "sprites/TypeCode.h"
#include "world/LevelFile.h"
#include "world/LevelInfo.h"

#include <SFML/Graphics/Image.hpp>
#include <SFML/Graphics/RectangleShape.hpp>
#include <SFML/Graphics/RenderTexture.hpp>

#include <algorithm>
#include <cstdint>
#include <iterator>
#include <sstream>
#include <vector>

namespace {

constexpr const char* kSourceExtension = ".level";
constexpr float kPlaceholderBorder = 3.f;

using Creates = MarkerColour::Creates;

bool endsWith(const std::string& text, const std::string& end) {
    return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

// One picture of the game laid on the level where the game puts it, in world pixels.
void drawPicture(sf::RenderTarget& target, const std::string& file, sf::Vector2f at, sf::Vector2f size,
                 const FrameRect* frame = nullptr) {
    if (file.empty()) {
        return;
    }
    const SharedTexture texture = TextureCache::load(file);
    sf::RectangleShape shape(size);
    shape.setTexture(texture.get());
    if (frame != nullptr) {
        shape.setTextureRect(toIntRect(*frame));
    }
    shape.setPosition(at);
    target.draw(shape);
}

void drawSized(sf::RenderTarget& target, const SizeVariant& variant, sf::Vector2f at) {
    if (variant.fileName != nullptr) {
        drawPicture(target, variant.fileName, at, toVector(variant.size));
    }
}

// The scenery stands behind everything else, as in the game, where it is built first from the same markers.
bool isScenery(Creates creates) {
    return creates == Creates::Cloud || creates == Creates::Bush || creates == Creates::Hill;
}

void drawMarker(sf::RenderTarget& target, const LevelMarkers::Marker& marker) {
    const MarkerColour& row = *marker.row;
    const sf::Vector2f at(static_cast<float>(marker.x), static_cast<float>(marker.y));
    const sf::Vector2f block(Block::kSize, Block::kSize);
    switch (row.creates) {
    case Creates::Block:
        // A question block shows the first frame of its glow; the others show their whole one-frame picture.
        drawPicture(target, Block::textureFile(row.kind), at, block,
                    row.kind == Block::Question ? &ItemFrames::kQuestion[0] : nullptr);
        break;
    case Creates::Pipe:
        drawSized(target, SizeVariants::kPipe[row.kind], at);
        break;
    case Creates::Pole:
        drawSized(target, SizeVariants::kCastle[SizeableItem::kSmall], at + toVector(PoleLayout::kCastleFromPole));
        drawPicture(target, Pole::kTextureFile, at, toVector(PoleLayout::kPoleSize));
        drawPicture(target, Flag::kTextureFile, at + toVector(PoleLayout::kFlagFromPole),
                    toVector(PoleLayout::kFlagSize));
        break;
    case Creates::Spawn:
        if (row.kind == TypeCode::Glumpet) {
            drawPicture(target, EnemyManager::kTextureFile, at, toVector(EnemyFrames::kGlumpetSize),
                        &EnemyFrames::kGlumpetWalk[0]);
        } else if (row.kind == TypeCode::Torvik) {
            drawPicture(target, EnemyManager::kTextureFile, at, toVector(EnemyFrames::kTorvikWalkerSize),
                        &EnemyFrames::kTorvikWalk[0]);
        }
        break;
    case Creates::Cloud:
        drawSized(target, SizeVariants::kCloud[row.kind], at);
        break;
    case Creates::Bush:
        drawSized(target, SizeVariants::kBush[row.kind], at);
        break;
    case Creates::Hill:
        drawSized(target, SizeVariants::kHill[row.kind], at);
        break;
    case Creates::Nothing:
        break;
    }
}

// What a thumbnail shows, as a name: the level's file, its sky and every marker drawn.
std::string pictureName(const std::string& file, LevelLook look, const std::vector<LevelMarkers::Marker>& markers) {
    std::uint64_t hash = 0xcbf29ce484222325ull;
    const auto mix = [&hash](std::uint64_t value) { hash = (hash ^ value) * 0x100000001b3ull; };
    mix(static_cast<std::uint64_t>(look));
    for (const LevelMarkers::Marker& marker : markers) {
        mix(marker.x);
        mix(marker.y);
        mix(reinterpret_cast<std::uintptr_t>(marker.row));
    }
    return file + "#" + std::to_string(hash);
}

}  // namespace

bool LevelThumbnail::readMarkers(const std::string& file, std::vector<LevelMarkers::Marker>& markers, unsigned& width,
                                 std::string& reason) {
    std::string bytes;
    if (!LevelFile::readBytes(file, bytes, reason, OutsideFile::Links::Refuse)) {
        return false;
    }
    if (!endsWith(file, kSourceExtension)) {
        // The image library makes room for whatever size the header claims, before reading any pixel.
        if (std::string size; !LevelImageHeader::fitsBounds(bytes, size)) {
            reason = "a " + size + " image, larger than any level";
            return false;
        }
        sf::Image image;
        if (!LevelFile::decodeImage(bytes, image)) {
            reason = "not an image the game can read (damaged, or not a PNG)";
            return false;
        }
        LevelMarkers::scan(image, markers);
        width = image.getSize().x;
        return true;
    }
    std::istringstream in(std::move(bytes));
    // A source the game cannot play has no picture either; the reason is the level select's to show, not ours.
    try {
        const LevelSource level = LevelSource::parse(in);
        LevelSourceMarkers::append(level, markers);
        width = static_cast<unsigned>(level.width());
    } catch (const LevelSourceError& error) {
        reason = "line " + std::to_string(error.line()) + ": " + error.message();
        return false;
    }
    return true;
}

bool LevelThumbnail::make(const std::string& file) {
    std::vector<LevelMarkers::Marker> allMarkers;
    unsigned width = 0;
    unreadable.clear();
    firstError.clear();
    if (file.empty() || !readMarkers(file, allMarkers, width, unreadable)) {
        makePlaceholder();
        return false;
    }
    // The whole level is in hand here, once: the level check runs on its markers, so a level the game would build
    // wrongly is known before it is played.
    std::vector<LevelProblem> problems;
    LevelChecker::check(allMarkers, width, problems);
    firstError.clear();
    for (const LevelProblem& problem : problems) {
        if (problem.severity == LevelProblem::Severity::Error) {
            firstError =
                "at " + std::to_string(problem.at.x) + ", " + std::to_string(problem.at.y) + ": " + problem.message;
            break;
        }
    }
    // Only the first screen is shown: the markers to its right are never looked at, and a marker's item is drawn
    // from its top-left corner, so the cut loses nothing that would show. Whether the scan reads a marker depends
    // only on the markers to its left, so the first screen's are the level's up to its right edge.
    const unsigned shownWidth = std::min(width, static_cast<unsigned>(ViewGeometry::kViewWidth));
    std::vector<LevelMarkers::Marker> markers;
    std::copy_if(allMarkers.begin(), allMarkers.end(), std::back_inserter(markers),
                 [shownWidth](const LevelMarkers::Marker& marker) { return marker.x < shownWidth; });

    // A drawing target registers itself with the graphics library for the whole process, and the picture it leaves
    // is a texture of the library's: both are made outside the game's memory, and the picture is the texture
    // cache's to keep (see TextureCache::keep), under what it shows: the same level drawn again is the same one.
    LevelInfo info;
    std::string unread;
    const LevelLook look = LevelInfo::peek(file, info, unread) ? info.look : LevelLook::Day;
    const std::string name = pictureName(file, look, markers);
    if (SharedTexture known = TextureCache::made(name)) {
        texture = std::move(known);
        made = true;
        readable = true;
        return true;
    }
    SharedTexture picture;
    {
        GameMemory::Outside outside;
        sf::RenderTexture target;
        if (!target.create(kWidth, kHeight)) {
            return false;
        }
        target.setView(sf::View(sf::FloatRect(0.f, 0.f, ViewGeometry::kViewWidth, ViewGeometry::kViewHeight)));
        target.clear(sf::Color::Black);
        // The sky of the level's light, one picture stretched over the first screen.
        const char* sky = look == LevelLook::Dusk    ? MainGame::kDuskSkyFile
                          : look == LevelLook::Night ? MainGame::kNightSkyFile
                                                     : MainGame::kSkyFile;
        drawPicture(target, sky, {0.f, 0.f}, {ViewGeometry::kViewWidth, MainGame::kViewHeight});
        for (const LevelMarkers::Marker& marker : markers) {
            if (isScenery(marker.row->creates)) {
                drawMarker(target, marker);
            }
        }
        for (const LevelMarkers::Marker& marker : markers) {
            if (!isScenery(marker.row->creates)) {
                drawMarker(target, marker);
            }
        }
        target.display();
        picture = std::make_shared<const sf::Texture>(target.getTexture());
    }
    texture = TextureCache::keep(name, std::move(picture));
    made = true;
    readable = true;
    return true;
}

void LevelThumbnail::makePlaceholder() {
    made = true;
    readable = false;
    SharedTexture picture;
    {
        GameMemory::Outside outside;
        sf::RenderTexture target;
        if (!target.create(kWidth, kHeight)) {
            return;
        }
        target.clear(MenuText::kInk);
        sf::RectangleShape inside({kWidth - 2.f * kPlaceholderBorder, kHeight - 2.f * kPlaceholderBorder});
        inside.setPosition(kPlaceholderBorder, kPlaceholderBorder);
        inside.setFillColor(MenuText::kPanel);
        target.draw(inside);
        target.display();
        picture = std::make_shared<const sf::Texture>(target.getTexture());
    }
    texture = TextureCache::keep("the placeholder", std::move(picture));
}
