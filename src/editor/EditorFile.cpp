/*
 * Turns a path into a document to edit or look at, and a document back into a source file and its
 * image. open() sorts the path by what is there: nothing, a folder, a PNG known by its first
 * bytes, or text for the level parser; a result stays Refused until a branch sets another outcome.
 * save() runs its checks and builds both contents in memory before the first write, then writes
 * the source ahead of the image. Neither keeps anything between calls.
 */
#include "editor/EditorFile.h"

#include "core/AtomicFile.h"
#include "core/OutsideFile.h"
#include "core/PngEncoder.h"
#include "core/TextReader.h"
#include "level/LevelMarkers.h"
#include "level/MarkerColour.h"
#include "levelsource/LevelImageHeader.h"
#include "levelsource/LevelImageWriter.h"
#include "levelsource/LevelSource.h"
#include "levelsource/LevelSourceError.h"
#include "levelsource/MarkerCatalog.h"
#include "world/LevelFile.h"
#include "world/LevelTemplate.h"

#include <SFML/Graphics/Image.hpp>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <vector>

namespace fs = std::filesystem;

// Every level the game can read opens in the editor.
static_assert(LevelFile::kMaxImageBytes <= EditorFile::kMaxOpenBytes &&
              LevelFile::kMaxSourceBytes <= EditorFile::kMaxOpenBytes);

namespace {

const std::string kPngSignature = "\x89PNG\r\n\x1a\n";
constexpr const char* kImageExtension = ".png";

// The line `number` of `text`, counted from 1; 0 gives an empty string.
std::string lineOf(const std::string& text, int number) {
    std::istringstream in(text);
    std::string line;
    for (int i = 0; i < number && std::getline(in, line); ++i) {
    }
    // getline() cuts at the line feed only; a carriage return left here would show up as \x0d in
    // the quoted line.
    if (!line.empty() && line.back() == '\r') {
        line.pop_back();
    }
    return line;
}

// The level an image marks, read with the game's own scan, as the source's marker kinds; no more than a level may
// hold, the first in the scan's order. `count` is how many the image marks.
LevelDocument fromImage(const sf::Image& image, std::size_t& count) {
    std::vector<LevelMarkers::Marker> scanned;
    LevelMarkers::scan(image, scanned);
    // Counted before the cut below, so open() can say how many the image really marks.
    count = scanned.size();
    if (scanned.size() > LevelSource::kMaxMarkers) {
        scanned.resize(LevelSource::kMaxMarkers);
    }
    std::vector<LevelMarker> markers;
    for (const LevelMarkers::Marker& marker : scanned) {
        for (const MarkerCatalog::Entry& entry : MarkerCatalog::entries()) {
            // The marker is matched by the row its colour finds, and the first catalogue entry
            // with that row names its kind. The break keeps it to one LevelMarker per scanned
            // marker, even if two entries share a row; a marker that no entry matches is left out.
            if (MarkerColour::find(entry.colour) == marker.row) {
                markers.push_back({entry.kind, static_cast<int>(marker.x), static_cast<int>(marker.y), 0});
                break;
            }
        }
    }
    const sf::Vector2u size = image.getSize();
    return LevelDocument(LevelSource(static_cast<int>(size.x), static_cast<int>(size.y), std::move(markers), {}));
}

}  // namespace

EditorFile::Result EditorFile::open(const std::string& path) {
    Result result;
    std::error_code error;
    const fs::file_status status = fs::status(path, error);
    // Tested before `error`, because a missing path may set that as well. status() follows links,
    // so a link to nothing also counts as missing.
    if (status.type() == fs::file_type::not_found) {
        if (fs::path(path).extension() == kImageExtension) {
            // Saving would put the source's text where its image belongs.
            result.reason = TextReader::quoted(path) + " does not exist; a new level starts as a .level source";
            return result;
        }
        result.opened = Opened::New;
        result.document = LevelDocument(LevelTemplate::make());
        return result;
    }
    // Reached for failures other than a missing path, such as a parent folder that may not be
    // searched.
    if (error) {
        result.reason = TextReader::quoted(path) + " cannot be read: " + error.message();
        return result;
    }
    if (status.type() == fs::file_type::directory) {
        result.reason = TextReader::quoted(path) + " is a folder, not a level";
        return result;
    }
    OutsideFile file;
    if (!file.read(path, kMaxOpenBytes, OutsideFile::Links::Follow)) {
        result.reason = TextReader::quoted(path) + " cannot be opened: " + file.reason();
        return result;
    }
    const std::string bytes = file.takeBytes();
    // The content decides, not the extension: a PNG named "one.level" is still opened as an image.
    // compare() stops at the end of a short file, which then simply does not match.
    if (bytes.compare(0, kPngSignature.size(), kPngSignature) == 0) {
        // The header is read before the pixels: the image library would otherwise make room for any size it claims.
        if (std::string size; !LevelImageHeader::fitsBounds(bytes, size)) {
            result.reason = TextReader::quoted(path) + " is a " + size + " image, larger than any level (at most " +
                            std::to_string(LevelSource::kMaxWidth) + " x " + std::to_string(LevelSource::kMaxHeight) +
                            " and " + std::to_string(LevelSource::kMaxPixels) + " pixels)";
            return result;
        }
        sf::Image image;
        if (!image.loadFromMemory(bytes.data(), bytes.size())) {
            result.reason = TextReader::quoted(path) + " is a damaged PNG image";
            return result;
        }
        std::size_t marked = 0;
        result.opened = Opened::ReadOnly;
        result.document = fromImage(image, marked);
        result.reason = TextReader::quoted(path) +
                        " is a level image, not its source: shown read-only; edit the .level source it is built from";
        if (marked > LevelSource::kMaxMarkers) {
            result.reason += "; it marks " + std::to_string(marked) + " items, more than a level holds: the first " +
                             std::to_string(LevelSource::kMaxMarkers) + " are shown";
        }
        return result;
    }
    // A zero byte marks the file as binary. It gets a plain refusal here rather than a parser's
    // message about one of its lines.
    if (bytes.find('\0') != std::string::npos) {
        result.reason = TextReader::quoted(path) + " is neither a level source nor a PNG level image";
        return result;
    }
    try {
        std::istringstream in(bytes);
        // A mistake makes parse() throw before either assignment, so the result keeps its empty
        // document and stays Refused.
        result.document = LevelDocument(LevelSource::parse(in));
        result.opened = Opened::Source;
    } catch (const LevelSourceError& mistake) {
        result.errorLine = mistake.line();
        result.reason = std::to_string(mistake.line()) + ": " + mistake.message() + ": " +
                        TextReader::excerpt(lineOf(bytes, mistake.line()), '`');
    }
    return result;
}

std::string EditorFile::imagePathFor(const std::string& sourcePath) {
    // "maps/one.level" gives "maps/one.png", and "one" gives "one.png". "one.png" gives itself,
    // which save() then turns down.
    return fs::path(sourcePath).replace_extension(kImageExtension).string();
}

bool EditorFile::save(const LevelDocument& document, const std::string& sourcePath, const std::string& imagePath,
                      std::string& reason, AtomicFile* writer) {
    // Compared in normal form, so "./one.png" and "one.png" count as the same file. Without this
    // check the image, written second, would replace the source.
    if (fs::path(sourcePath).lexically_normal() == fs::path(imagePath).lexically_normal()) {
        reason = "not saved: the source and the image would both be " + TextReader::quoted(sourcePath);
        return false;
    }
    std::string text;
    try {
        text = document.text();
        std::istringstream in(text);
        // Parsed only for the mistakes it throws; the level it returns is dropped. This stops a
        // save whose source open() would then refuse.
        LevelSource::parse(in);
    } catch (const LevelSourceError& mistake) {
        reason = "not saved: " + mistake.message();
        return false;
    } catch (const std::logic_error& offGrid) {
        // Only a level read from an image can hold a block off the source's grid.
        reason = std::string("not saved: ") + offGrid.what();
        return false;
    }
    // Both paths are asked about before either is written, so an image path known to be unwritable
    // does not leave a new source beside an old image.
    for (const std::string& path : {sourcePath, imagePath}) {
        std::string why;
        if (!AtomicFile::canWrite(path, why)) {
            reason = TextReader::quoted(path) + " cannot be written: " + why;
            return false;
        }
    }
    // Encoded before anything is written: a picture that cannot be made leaves both files as they were.
    std::string png;
    std::string why;
    if (!PngEncoder::encode(LevelImageWriter::render(document.source()), png, why)) {
        reason = "not saved: " + why;
        return false;
    }
    AtomicFile plain;
    AtomicFile& file = writer != nullptr ? *writer : plain;
    // The source goes first because the image can be built again from it. If the image then fails,
    // the new source is already in place, and the message below says so.
    if (!file.write(sourcePath, text, why)) {
        reason = TextReader::quoted(sourcePath) + " not written: " + why;
        return false;
    }
    if (!file.write(imagePath, png, why)) {
        reason = TextReader::quoted(imagePath) + " not written: " + why + " (the source was saved)";
        return false;
    }
    return true;
}
