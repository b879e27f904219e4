// Opening a file in the editor (a source, a missing file, a level image, anything else) and saving a level.

#include "editor/EditorFile.h"

#include "editor/LevelTemplate.h"
#include "support/FileText.h"
#include "support/TemporaryFolder.h"

#include <SFML/Graphics/Image.hpp>

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using testing_support::TemporaryFolder;

namespace {

const std::string kShippedSource = std::string(PELLIMOR_SOURCE_DIR) + "/tools/level/1-1.level";
const std::string kShippedImage = std::string(PELLIMOR_SOURCE_DIR) + "/Assets/Sprites/Tile Maps/1-1.png";

std::string write(const fs::path& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
    return path.string();
}

std::string fifo(const fs::path& path) {
    EXPECT_EQ(::mkfifo(path.c_str(), 0600), 0);
    return path.string();
}

std::string sparse(const fs::path& path, std::uintmax_t size) {
    std::ofstream(path, std::ios::binary).close();
    fs::resize_file(path, size);
    return path.string();
}

std::string link(const std::string& target, const fs::path& path) {
    fs::create_symlink(target, path);
    return path.string();
}

bool samePixels(const std::string& a, const std::string& b) {
    sf::Image first;
    sf::Image second;
    if (!first.loadFromFile(a) || !second.loadFromFile(b) || first.getSize() != second.getSize()) {
        return false;
    }
    const sf::Vector2u size = first.getSize();
    return std::equal(first.getPixelsPtr(), first.getPixelsPtr() + std::size_t(size.x) * size.y * 4,
                      second.getPixelsPtr());
}

TEST(LevelFileTest, OpensEachKindOfFileForWhatItIs) {
    TemporaryFolder folder;
    struct Case {
        const char* what;
        std::string path;
        EditorFile::Opened opened;
        int errorLine;
        std::vector<std::string> reasonHolds;
    };
    const std::vector<Case> cases = {
        {"the shipped source", kShippedSource, EditorFile::Opened::Source, 0, {}},
        {"a missing file", (folder.path / "new.level").string(), EditorFile::Opened::New, 0, {}},
        {"a source with a mistake on line 4",
         write(folder.path / "bad.level", "# bad\nsize 1100 768\ngrid 0\n11|##X#\nend\n"),
         EditorFile::Opened::Refused,
         4,
         {"4: unknown grid character 'X' at column 2", "`11|##X#`"}},
        {"a level image", kShippedImage, EditorFile::Opened::ReadOnly, 0, {"level image, not its source"}},
        {"a damaged image",
         write(folder.path / "broken.png", std::string("\x89PNG\r\n\x1a\n", 8) + "torn"),
         EditorFile::Opened::Refused,
         0,
         {"damaged PNG"}},
        {"a binary file",
         write(folder.path / "level.bin", std::string("\0\1\2", 3)),
         EditorFile::Opened::Refused,
         0,
         {"neither a level source nor a PNG"}},
        {"a folder", folder.path.string(), EditorFile::Opened::Refused, 0, {"is a folder"}},
        {"a missing image", (folder.path / "new.png").string(), EditorFile::Opened::Refused, 0, {"does not exist"}},
        {"a named pipe",
         fifo(folder.path / "pipe.level"),
         EditorFile::Opened::Refused,
         0,
         {"cannot be opened: a named pipe, not a plain file"}},
        {"/dev/zero", "/dev/zero", EditorFile::Opened::Refused, 0, {"cannot be opened: a device, not a plain file"}},
        {"a source past the bound",
         sparse(folder.path / "long.level", EditorFile::kMaxOpenBytes + 1),
         EditorFile::Opened::Refused,
         0,
         {"cannot be opened: longer than 16 MB"}},
        // The player named it: a link of theirs is followed to the source it names.
        {"a link to the shipped source",
         link(kShippedSource, folder.path / "link.level"),
         EditorFile::Opened::Source,
         0,
         {}},
    };
    for (const Case& c : cases) {
        const EditorFile::Result result = EditorFile::open(c.path);
        EXPECT_EQ(result.opened, c.opened) << c.what << ": " << result.reason;
        EXPECT_EQ(result.errorLine, c.errorLine) << c.what;
        for (const std::string& part : c.reasonHolds) {
            EXPECT_NE(result.reason.find(part), std::string::npos) << c.what << ": " << result.reason;
        }
    }
    EXPECT_FALSE(fs::exists(folder.path / "new.level")) << "opening writes nothing";
}

TEST(LevelFileTest, AMissingFileIsTheTemplateAndAnImageShowsTheMarkersItsSourcePlaced) {
    EXPECT_EQ(EditorFile::open("no/such/level.level").document.text(), LevelDocument(LevelTemplate::make()).text());
    const EditorFile::Result source = EditorFile::open(kShippedSource);
    const EditorFile::Result image = EditorFile::open(kShippedImage);
    ASSERT_EQ(image.document.markers().size(), source.document.markers().size());
    for (std::size_t i = 0; i < image.document.markers().size(); ++i) {
        const LevelMarker& seen = image.document.markers()[i];
        const LevelMarker& placed = source.document.markers()[i];
        EXPECT_TRUE(seen.kind == placed.kind && seen.x == placed.x && seen.y == placed.y) << i;
    }
}

TEST(LevelFileTest, TheShippedSourceSavedUnchangedBuildsTheShippedImage) {
    TemporaryFolder folder;
    const EditorFile::Result opened = EditorFile::open(kShippedSource);
    ASSERT_EQ(opened.opened, EditorFile::Opened::Source) << opened.reason;
    const std::string source = (folder.path / "1-1.level").string();
    std::string reason;
    ASSERT_TRUE(EditorFile::save(opened.document, source, EditorFile::imagePathFor(source), reason)) << reason;
    EXPECT_EQ(EditorFile::imagePathFor(source), (folder.path / "1-1.png").string());
    EXPECT_TRUE(samePixels(EditorFile::imagePathFor(source), kShippedImage));
    EXPECT_EQ(EditorFile::open(source).document.text(), opened.document.text());
}

TEST(LevelFileTest, ATargetThatCannotBeWrittenIsRefusedWithItsReasonAndNothingWritten) {
    TemporaryFolder folder;
    LevelDocument level(LevelTemplate::make());
    level.apply(level.placeObject(MarkerKind::Glumpet, 500, 600));
    const std::string text = level.text();
    const std::string blocked = write(folder.path / "file", "not a folder");
    const std::string good = (folder.path / "level.level").string();
    struct Case {
        const char* what;
        std::string source;
        std::string image;
        const char* says;
    };
    const std::vector<Case> cases = {
        {"source under a file", blocked + "/level.level", (folder.path / "level.png").string(), "cannot be written"},
        {"image under a file", good, blocked + "/level.png", "cannot be written"},
        {"image over the source", good, good, "would both be"},
    };
    for (const Case& c : cases) {
        std::string reason;
        EXPECT_FALSE(EditorFile::save(level, c.source, c.image, reason)) << c.what;
        EXPECT_NE(reason.find(c.says), std::string::npos) << c.what << ": " << reason;
        EXPECT_FALSE(fs::exists(good)) << c.what;
        EXPECT_FALSE(fs::exists(folder.path / "level.png")) << c.what;
    }
    // Two markers on one pixel would not read back: refused before anything is written.
    const LevelEdit cloud = level.placeObject(MarkerKind::CloudSmall, 500, 600);
    level.apply(cloud);
    std::string reason;
    EXPECT_FALSE(EditorFile::save(level, good, EditorFile::imagePathFor(good), reason));
    EXPECT_NE(reason.find("hidden"), std::string::npos) << reason;
    EXPECT_FALSE(fs::exists(good));
    level.revert(cloud);
    EXPECT_EQ(level.text(), text) << "the document is as it was";
}

}  // namespace
