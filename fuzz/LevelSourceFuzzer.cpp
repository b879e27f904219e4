// Feeds arbitrary bytes to the level source's reader, and what it reads to everything the game builds from a source.
// Whatever the bytes, the reader must either refuse them with one short printable line that names a line of the
// text, or give a level within the bounds of a source: every marker inside the image and in the loader's scan
// order, text the writer writes that reads back as the same level, an image whose scan gives back the same markers,
// and a level check whose findings stay within their cap. A broken rule aborts, which the fuzzer records as a crash
// together with the input.
//
// Runs from the repository root (the check builds the game's items, which load their pictures from Assets/) under
// a display, since pictures become textures.

#include "HeldPictures.h"
#include "enemies/EnemyManager.h"
#include "level/LevelMarkers.h"
#include "level/MarkerColour.h"
#include "levelsource/LevelChecker.h"
#include "levelsource/LevelImageWriter.h"
#include "levelsource/LevelSource.h"
#include "levelsource/LevelSourceError.h"
#include "levelsource/LevelSourceWriter.h"
#include "levelsource/MarkerCatalog.h"
#include "sprites/TextureCache.h"

#include <SFML/Graphics/Image.hpp>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

namespace {

// A message is one line a person reads: the reason and an excerpt of the line at most.
constexpr std::size_t kMaxMessageLength = 400;
// The image is built and scanned only when it is small: a level at the bound costs 64 MiB to clear, which would
// spend the fuzzer's time on memset. The bound itself is checked for every level.
constexpr std::uint64_t kMaxImagePixelsBuilt = 1024 * 1024;

void require(bool holds, const char* rule) {
    if (!holds) {
        std::fprintf(stderr, "level source fuzzer: broken rule: %s\n", rule);
        std::abort();
    }
}

std::size_t lineCount(const std::string& text) {
    return static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n')) + 1;
}

void checkRefusal(const LevelSourceError& error, const std::string& text) {
    const std::string& message = error.message();
    require(!message.empty() && message.size() <= kMaxMessageLength, "a refusal is one short message");
    require(std::all_of(message.begin(), message.end(), [](char c) { return c >= 0x20 && c <= 0x7e; }),
            "a refusal holds printable ASCII alone");
    require(error.line() >= 0 && static_cast<std::size_t>(error.line()) <= lineCount(text),
            "a refusal names a line of the text");
}

bool sameMarkers(const std::vector<LevelMarker>& a, const std::vector<LevelMarker>& b) {
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(), [](const LevelMarker& x, const LevelMarker& y) {
               return x.kind == y.kind && x.x == y.x && x.y == y.y;
           });
}

void checkLevel(const LevelSource& level) {
    require(LevelSource::fitsBounds(level.width(), level.height()), "the level lies within the bounds");
    const std::vector<LevelMarker>& markers = level.markers();
    require(markers.size() <= LevelSource::kMaxMarkers, "the level holds no more markers than the bound");
    for (std::size_t i = 0; i < markers.size(); ++i) {
        const LevelMarker& marker = markers[i];
        require(marker.x >= 0 && marker.y >= 0 && marker.x < level.width() && marker.y < level.height(),
                "every marker lies inside the image");
        require(i == 0 || markers[i - 1].y < marker.y || (markers[i - 1].y == marker.y && markers[i - 1].x < marker.x),
                "the markers come in the loader's scan order, one to a pixel");
    }

    // Written back and read again: the same level.
    std::ostringstream written;
    LevelSourceWriter::write(level, written);
    std::istringstream again(written.str());
    try {
        const LevelSource reread = LevelSource::parse(again);
        require(reread.width() == level.width() && reread.height() == level.height(), "the written size reads back");
        require(sameMarkers(reread.markers(), markers), "the written markers read back");
        require(reread.name() == level.name() && reread.clock() == level.clock() && reread.look() == level.look(),
                "what the level says of itself reads back");
    } catch (const LevelSourceError& error) {
        std::fprintf(stderr, "%d: %s\n", error.line(), error.message().c_str());
        require(false, "what the writer writes reads back");
    }

    // The markers the game reads: from the image where it is small, and as the editor hands them to the check.
    std::vector<LevelMarkers::Marker> pixels;
    for (const LevelMarker& marker : markers) {
        const MarkerColour* row = MarkerColour::find(MarkerCatalog::entry(marker.kind).colour);
        require(row != nullptr, "every marker kind has its colour in the game's table");
        pixels.push_back({static_cast<unsigned>(marker.x), static_cast<unsigned>(marker.y), row});
    }
    if (static_cast<std::uint64_t>(level.width()) * static_cast<std::uint64_t>(level.height()) <=
        kMaxImagePixelsBuilt) {
        const sf::Image image = LevelImageWriter::render(level);
        require(image.getSize() ==
                    sf::Vector2u(static_cast<unsigned>(level.width()), static_cast<unsigned>(level.height())),
                "the image has the level's size");
        std::vector<LevelMarkers::Marker> scanned;
        LevelMarkers::scan(image, scanned);
        require(scanned.size() == pixels.size(), "the image's scan finds every marker");
        for (std::size_t i = 0; i < scanned.size(); ++i) {
            require(scanned[i].x == pixels[i].x && scanned[i].y == pixels[i].y && scanned[i].row == pixels[i].row,
                    "the image's scan finds each marker where the source put it");
        }
    }
    std::vector<LevelProblem> problems;
    const std::size_t found = LevelChecker::check(pixels, static_cast<unsigned>(level.width()), problems);
    require(problems.size() <= LevelChecker::kMaxListed && problems.size() <= found,
            "the check lists no more than its cap and what it found");
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    holdLevelPictures();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    std::istringstream in(text);
    try {
        checkLevel(LevelSource::parse(in));
    } catch (const LevelSourceError& error) {
        checkRefusal(error, text);
    }
    return 0;
}
