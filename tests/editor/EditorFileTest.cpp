// Opening a file in the editor (a source, a missing file, a level image, anything else) and saving a level.

#include "editor/EditorFile.h"

#include "core/AtomicFile.h"
#include "core/ProcessMemory.h"
#include "levelsource/LevelSource.h"
#include "support/FileText.h"
#include "support/TemporaryFolder.h"
#include "world/LevelTemplate.h"

#include <SFML/Graphics/Image.hpp>

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using testing_support::TemporaryFolder;

namespace {

// The tests use this source and the image below as a pair: saving the source unchanged must build
// exactly that image's pixels, and both must open with the same markers. A change to one of them
// therefore has to come with the matching change to the other.
const std::string kShippedSource = std::string(PELLIMOR_SOURCE_DIR) + "/tools/level/1-1.level";
const std::string kShippedImage = std::string(PELLIMOR_SOURCE_DIR) + "/Assets/Sprites/Tile Maps/1-1.png";

// The unnamed stream is destroyed at the end of its statement, so the bytes are flushed and the
// file closed before the path is handed out. Binary mode and the string's own length let zero
// bytes through unchanged.
std::string write(const fs::path& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
    return path.string();
}

// Opening a pipe for reading normally waits until somebody opens it for writing, and no test does.
// A case built on this also shows that the editor settles the matter by the kind of file, without
// waiting.
std::string fifo(const fs::path& path) {
    EXPECT_EQ(::mkfifo(path.c_str(), 0600), 0);
    return path.string();
}

// A file of `size` bytes that begin with `start`, the rest a hole that costs no disk.
std::string sparse(const fs::path& path, const std::string& start, std::uintmax_t size) {
    // The file has to exist before it can be resized. Growing it afterwards keeps the start and
    // makes the rest read as zeros; an empty start gives a file that is all hole.
    write(path, start);
    fs::resize_file(path, size);
    return path.string();
}

// The signature and the header chunk of a PNG that claims `width` x `height` pixels, and nothing after them.
std::string pngHeader(std::uint32_t width, std::uint32_t height) {
    // The length is given because the literal holds zero bytes, at which a plain C string would
    // end. The 16 bytes are the signature (8), the chunk's length of 13 (4) and its type (4).
    std::string bytes("\x89PNG\r\n\x1a\n\0\0\0\x0dIHDR", 16);
    // PNG stores numbers with the highest byte first, so the shifts go down from 24: 30000 is
    // 0x7530 and becomes the bytes 00 00 75 30.
    for (const std::uint32_t value : {width, height}) {
        for (int shift = 24; shift >= 0; shift -= 8) {
            bytes += static_cast<char>((value >> shift) & 0xff);
        }
    }
    // Five bytes complete the 13 the chunk announces, after four each for width and height: 8 bits
    // a channel, colour type 6 (RGBA), then compression, filter and interlace, all 0. Neither a
    // checksum nor pixel data follows, so a reader can learn the claimed size and nothing more.
    return bytes + std::string("\x08\x06\0\0\0", 5);
}

// The arguments go in the order of ln -s: first what the link names, then where the link is made.
std::string link(const std::string& target, const fs::path& path) {
    fs::create_symlink(target, path);
    return path.string();
}

// Compares the decoded pixels, not the files' bytes, since two PNGs of the same picture may be
// compressed differently. An image that fails to load counts as different.
bool samePixels(const std::string& a, const std::string& b) {
    sf::Image first;
    sf::Image second;
    if (!first.loadFromFile(a) || !second.loadFromFile(b) || first.getSize() != second.getSize()) {
        return false;
    }
    const sf::Vector2u size = first.getSize();
    // The sizes were found equal above, which this form of std::equal relies on: it takes its
    // length from the first range alone. Each pixel is four bytes, and the width is widened first
    // so that the product is not worked out in 32 bits.
    return std::equal(first.getPixelsPtr(), first.getPixelsPtr() + std::size_t(size.x) * size.y * 4,
                      second.getPixelsPtr());
}

// Files a stranger may hand the editor. Each is refused in one short line, having read no more of it than a
// level's bounds allow, or opened as far as a level goes.
TEST(LevelFileTest, HostileFilesAreRefusedWithinTheBounds) {
    TemporaryFolder folder;
    // Bounds the message even where it quotes the file: the 12 MB line below must be cut short in
    // its reason.
    constexpr std::size_t kMaxReasonLength = 300;
    // Far more than anything the editor may read of one file: a reader without a bound would hold it all.
    constexpr std::uintmax_t kHuge = std::uintmax_t(1) << 30;
    // In kilobytes, so 96 MB: room above the 16 MB a file may have, yet far below the gigabyte of
    // the sparse files.
    constexpr std::uint64_t kReadAtMostKilobytes = 96 * 1024;
    // An error line of 0 stands for a refusal that concerns the file as a whole. Each text in the
    // last field must occur somewhere in the reason; the rest of the wording is free.
    struct Case {
        const char* what;
        std::string path;
        int errorLine;
        std::vector<std::string> reasonHolds;
    };
    // The files are made while this table is built, before the first is opened. The size 65537 x
    // 65536 is 2^32 + 65536 pixels, which 32-bit arithmetic would cut to a harmless-looking 65536,
    // so the check has to hold without wrapping. The 12 MB line stays below the 16 MB bound for
    // files, so that the bound for lines is what refuses it.
    const std::vector<Case> cases = {
        {"a PNG claiming 30000 x 30000 pixels",
         write(folder.path / "huge.png", pngHeader(30000, 30000)),
         0,
         {"30000 x 30000 image, larger than any level"}},
        {"a PNG claiming 65537 x 65536 pixels",
         write(folder.path / "wraps.png", pngHeader(65537, 65536)),
         0,
         {"65537 x 65536 image"}},
        {"a PNG of a gigabyte", sparse(folder.path / "long.png", pngHeader(100, 100), kHuge), 0, {"longer than 16 MB"}},
        {"a source of a gigabyte",
         sparse(folder.path / "long.level", "size 800 768\n", kHuge),
         0,
         {"longer than 16 MB"}},
        {"a source with a line of 12 MB",
         write(folder.path / "line.level", "size 800 768\n# " + std::string(12 * 1024 * 1024, 'x') + "\n"),
         2,
         {"2: the line is longer than 4096 bytes", "... ("}},
        {"a source with a line of a form feed",
         write(folder.path / "ff.level", "size 800 768\n\f\n"),
         2,
         {"unknown statement '\\x0c'"}},
        {"a source whose size wraps",
         write(folder.path / "wrap.level", "size 65537 65536\n"),
         1,
         {"at most 65536 x 4096 pixels"}},
    };
    for (const Case& c : cases) {
        // A peak never falls again, so it is read anew before each case, and only the rise during
        // this one open is held against the limit.
        const std::uint64_t peakBefore = ProcessMemory::peakResidentKilobytes();
        const EditorFile::Result result = EditorFile::open(c.path);
        EXPECT_LT(ProcessMemory::peakResidentKilobytes(), peakBefore + kReadAtMostKilobytes) << c.what;
        EXPECT_EQ(result.opened, EditorFile::Opened::Refused) << c.what << ": " << result.reason;
        EXPECT_EQ(result.errorLine, c.errorLine) << c.what;
        EXPECT_LE(result.reason.size(), kMaxReasonLength) << c.what << ": " << result.reason;
        for (const std::string& part : c.reasonHolds) {
            EXPECT_NE(result.reason.find(part), std::string::npos) << c.what << ": " << result.reason;
        }
    }
}

// An image that marks more items than a level holds opens with the first of them, and says so.
TEST(LevelFileTest, AnImageOfMoreMarkersThanALevelShowsTheFirst) {
    TemporaryFolder folder;
    // One hundred columns past the limit: with a limit of 10000 the image is 10100 pixels wide and
    // one high, the two numbers the message below must name.
    const unsigned width = static_cast<unsigned>(LevelSource::kMaxMarkers) + 100;
    sf::Image clouds;
    clouds.create(width, 1, sf::Color(85, 85, 85));  // small clouds, which skip no column: one marker a pixel
    const std::string path = (folder.path / "clouds.png").string();
    ASSERT_TRUE(clouds.saveToFile(path));
    const EditorFile::Result result = EditorFile::open(path);
    EXPECT_EQ(result.opened, EditorFile::Opened::ReadOnly) << result.reason;
    EXPECT_EQ(result.document.markers().size(), LevelSource::kMaxMarkers);
    EXPECT_NE(result.reason.find("it marks 10100 items, more than a level holds: the first 10000 are shown"),
              std::string::npos)
        << result.reason;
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
         sparse(folder.path / "long.level", "", EditorFile::kMaxOpenBytes + 1),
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
        // A case with no texts leaves the reason unchecked; what was opened and the error line are
        // still compared.
        for (const std::string& part : c.reasonHolds) {
            EXPECT_NE(result.reason.find(part), std::string::npos) << c.what << ": " << result.reason;
        }
    }
    EXPECT_FALSE(fs::exists(folder.path / "new.level")) << "opening writes nothing";
}

TEST(LevelFileTest, AMissingFileIsTheTemplateAndAnImageShowsTheMarkersItsSourcePlaced) {
    // Even the folders of this path are missing, and it still counts as a new level. The texts are
    // compared, so the template must match in everything that is written to a source.
    EXPECT_EQ(EditorFile::open("no/such/level.level").document.text(), LevelDocument(LevelTemplate::make()).text());
    const EditorFile::Result source = EditorFile::open(kShippedSource);
    const EditorFile::Result image = EditorFile::open(kShippedImage);
    // Stops the test when the counts differ, because the loop uses one index for both lists.
    // Comparing place by place also asks that the image yields its markers in the source's order.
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
    // Saved to a fresh folder, so the shipped pair is only read. The image's path comes from the
    // source's: same folder and name, with .png as its extension.
    ASSERT_TRUE(EditorFile::save(opened.document, source, EditorFile::imagePathFor(source), reason)) << reason;
    EXPECT_EQ(EditorFile::imagePathFor(source), (folder.path / "1-1.png").string());
    EXPECT_TRUE(samePixels(EditorFile::imagePathFor(source), kShippedImage));
    // Reading the saved source back must give the same text, so saving and opening again loses
    // nothing.
    EXPECT_EQ(EditorFile::open(source).document.text(), opened.document.text());
}

TEST(LevelFileTest, ATargetThatCannotBeWrittenIsRefusedWithItsReasonAndNothingWritten) {
    TemporaryFolder folder;
    LevelDocument level(LevelTemplate::make());
    // Placing only plans an edit; the document changes when the edit is applied.
    level.apply(level.placeObject(MarkerKind::Glumpet, 500, 600));
    const std::string text = level.text();
    // A plain file stands where the path needs a folder, so nothing can be created below it.
    const std::string blocked = write(folder.path / "file", "not a folder");
    const std::string good = (folder.path / "level.level").string();
    struct Case {
        const char* what;
        std::string source;
        std::string image;
        const char* says;
    };
    // In the second case the source could be written and only the image could not. The checks
    // below still want no source, so both targets have to be tried before either is written.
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
    // The edit is kept in a variable because the revert below needs the same one to take the cloud
    // away again. It lies on the pixel the Glumpet already has.
    level.apply(cloud);
    std::string reason;
    EXPECT_FALSE(EditorFile::save(level, good, EditorFile::imagePathFor(good), reason));
    EXPECT_NE(reason.find("hidden"), std::string::npos) << reason;
    EXPECT_FALSE(fs::exists(good));
    level.revert(cloud);
    EXPECT_EQ(level.text(), text) << "the document is as it was";
}

// An environment variable set for the life of the object, then put back.
class ScopedVariable {
public:
    // The old value is copied into a string before the variable is set, since the pointer from
    // getenv may no longer hold it afterwards.
    ScopedVariable(const char* name, const std::string& value) : name(name) {
        if (const char* before = std::getenv(name)) {
            previous = before;
        }
        ::setenv(name, value.c_str(), 1);
    }
    ~ScopedVariable() {
        // A variable that was not set is removed again, which differs from setting it to an empty
        // text.
        if (previous) {
            ::setenv(name, previous->c_str(), 1);
        } else {
            ::unsetenv(name);
        }
    }
    // A copy would put the old value back a second time, possibly while the other object still
    // needs its own.
    ScopedVariable(const ScopedVariable&) = delete;
    ScopedVariable& operator=(const ScopedVariable&) = delete;

private:
    // Only the pointer is kept, and the destructor uses it, so the name must outlive the object,
    // as a literal does.
    const char* name;
    std::optional<std::string> previous;
};

// A disk that takes the level's source whole, then fills up a few bytes into its image (failing, or silently taking
// nothing more, as a write may).
class FullForTheImage : public AtomicFile {
public:
    explicit FullForTheImage(bool silent) : silent(silent) {}

protected:
    // Returns what a write does: the number of bytes taken, or -1 with errno set. The image is
    // recognised by the PNG signature at the start of a piece of data, its length checked first so
    // that the comparison stays inside it. From then on everything counts as image. A first piece
    // of 1000 bytes has 20 taken, and the next call finds no room.
    long writeSome(int fd, const char* data, std::size_t size) override {
        if (size >= 8 && std::memcmp(data, "\x89PNG\r\n\x1a\n", 8) == 0) {
            inImage = true;
        }
        if (!inImage) {
            return AtomicFile::writeSome(fd, data, size);
        }
        if (room == 0) {
            errno = ENOSPC;
            // Taking 0 bytes is no error by itself, so a caller that simply tried again would
            // never finish. The test wants both ways reported alike.
            return silent ? 0 : -1;
        }
        const std::size_t part = std::min(size, room);
        room -= part;
        return AtomicFile::writeSome(fd, data, part);
    }

private:
    bool silent;
    bool inImage = false;
    // Enough for the signature and a little more, so the cut file would begin like a real PNG.
    std::size_t room = 20;
};

// Counts the entries directly in the folder, subfolders and hidden files included, but nothing
// below them.
std::size_t filesIn(const fs::path& folder) {
    return static_cast<std::size_t>(std::distance(fs::directory_iterator(folder), fs::directory_iterator()));
}

TEST(LevelFileTest, ADiskTooFullForTheImageIsReportedAndTheOldImageStays) {
    for (const bool silent : {false, true}) {
        // Each round has its own folder and, further down, its own disk, because the room used up
        // and the files left would otherwise carry over.
        TemporaryFolder folder;
        const std::string source = (folder.path / "level.level").string();
        const std::string image = EditorFile::imagePathFor(source);
        LevelDocument level(LevelTemplate::make());
        std::string reason;
        ASSERT_TRUE(EditorFile::save(level, source, image, reason)) << reason;
        const std::string goodImage = testing_support::readFile(image);

        // The level must differ from the saved one, or the checks below could not tell the new
        // source from the old.
        level.apply(level.placeObject(MarkerKind::Glumpet, 500, 600));
        FullForTheImage disk(silent);
        EXPECT_FALSE(EditorFile::save(level, source, image, reason, &disk));
        EXPECT_NE(reason.find("level.png"), std::string::npos) << reason;
        EXPECT_NE(reason.find(std::strerror(ENOSPC)), std::string::npos) << reason;
        EXPECT_NE(reason.find("the source was saved"), std::string::npos) << reason;
        EXPECT_EQ(testing_support::readFile(image), goodImage) << "the good image is not replaced by a cut one";
        // The source goes first and stays saved when the image fails, so the two no longer match;
        // that is why the reason has to say so.
        EXPECT_EQ(testing_support::readFile(source), level.text());
        EXPECT_EQ(filesIn(folder.path), 2u) << "no temporary file left beside them";
    }
}

// The image is made in memory: a save neither needs the temporary folder nor leaves anything there.
TEST(LevelFileTest, ASaveNeedsNoTemporaryFolderAndLeavesNothingInIt) {
    TemporaryFolder folder;
    const fs::path temporary = folder.path / "tmp";
    fs::create_directories(temporary);
    const fs::path levels = folder.path / "levels";
    fs::create_directories(levels);
    const std::string source = (levels / "level.level").string();
    LevelDocument level(LevelTemplate::make());
    // The first folder exists and must stay empty; the second does not exist, and the save must
    // neither fail for it nor create it.
    for (const fs::path& tmpdir : {temporary, folder.path / "missing"}) {
        const ScopedVariable variable("TMPDIR", tmpdir.string());
        std::string reason;
        EXPECT_TRUE(EditorFile::save(level, source, EditorFile::imagePathFor(source), reason))
            << tmpdir << ": " << reason;
        EXPECT_EQ(filesIn(temporary), 0u) << tmpdir;
    }
    EXPECT_FALSE(fs::exists(folder.path / "missing"));
    EXPECT_EQ(filesIn(levels), 2u);
}

// A level kept elsewhere and linked into the player's folder: the save updates the real file, the link stays.
TEST(LevelFileTest, ASaveThroughALinkUpdatesTheFileItPointsTo) {
    TemporaryFolder folder;
    fs::create_directories(folder.path / "shared");
    const fs::path real = folder.path / "shared" / "castle.level";
    std::ofstream(real) << LevelDocument(LevelTemplate::make()).text();
    const fs::path link = folder.path / "castle.level";
    // The target is relative, so it is resolved from the folder that holds the link, not from
    // where the test runs.
    fs::create_symlink("shared/castle.level", link);
    LevelDocument level(LevelTemplate::make());
    level.apply(level.placeObject(MarkerKind::Glumpet, 500, 600));
    std::string reason;
    ASSERT_TRUE(EditorFile::save(level, link.string(), EditorFile::imagePathFor(link.string()), reason)) << reason;
    // Renaming a finished file onto the link's own path would put a plain file in its place, so
    // the save has to find the real path first.
    EXPECT_TRUE(fs::is_symlink(link));
    EXPECT_EQ(testing_support::readFile(real), level.text());
    // The image's path was made from the link's, so it belongs beside the link; the shared folder
    // holds the level alone, with no temporary file left.
    EXPECT_EQ(filesIn(folder.path / "shared"), 1u);
}

TEST(LevelFileTest, AReadOnlySourceIsKeptAndTheSaveSaysWhy) {
    TemporaryFolder folder;
    const fs::path source = folder.path / "kept.level";
    const std::string kept = LevelDocument(LevelTemplate::make()).text();
    std::ofstream(source) << kept;
    // These permissions replace the old ones and leave nobody the right to write. The folder stays
    // writable, so a rename over the file could still succeed: the refusal has to come from
    // looking at the file itself.
    fs::permissions(source, fs::perms::owner_read | fs::perms::group_read);
    LevelDocument level(LevelTemplate::make());
    level.apply(level.placeObject(MarkerKind::Glumpet, 500, 600));
    std::string reason;
    EXPECT_FALSE(EditorFile::save(level, source.string(), EditorFile::imagePathFor(source.string()), reason));
    EXPECT_NE(reason.find("read-only"), std::string::npos) << reason;
    EXPECT_EQ(testing_support::readFile(source), kept);
    EXPECT_EQ(filesIn(folder.path), 1u) << "no image made for a source that was not saved";
}

}  // namespace
