/*
 * Checks how pack text becomes a world: the order of its levels, the reasons given for lines or
 * files that cannot be used, the size and count limits, and the descriptive fields with their
 * format version. The folder tests write a pack to disk, have it read, then compare the returned
 * World with the warnings said along the way. That stream lasts for a whole test, so it has to be
 * emptied before a count of lines or an expected silence can speak for one pack alone. The tests
 * of order, versions and ids work on plain values and need no folder.
 */
#include "world/World.h"

#include "support/TemporaryFolder.h"
#include "world/LevelFile.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>

namespace fs = std::filesystem;

namespace {

// Google Test builds a new fixture for each test, so warnings starts empty every time. Within one
// test nothing is reset: a second pack() overwrites world.pack but leaves the level files of the
// first in place.
class WorldPack : public testing::Test {
protected:
    // The parent folders are made first because an ofstream does not create them. The stream is a
    // temporary, so it is closed and flushed by the end of the statement and the file can be read
    // straight after. Binary mode keeps the byte count exact, which the size limit tests depend
    // on.
    void write(const fs::path& path, const std::string& text) {
        fs::create_directories(path.parent_path());
        std::ofstream(path, std::ios::binary) << text;
    }
    // A pack in its own folder under the temporary folder, with empty files for the levels it should find.
    World pack(const std::string& text, const std::vector<std::string>& files = {}) {
        // The folder's name matters: a pack without a name line is expected to take it as the
        // world's name.
        const fs::path folder = temp.path / "meadow";
        write(folder / World::kPackFile, text);
        for (const std::string& file : files) {
            write(folder / file, "");
        }
        // Every file must be in place by now, since the levels are judged during the read and the
        // returned World keeps the verdicts.
        return World::read(folder.string(), warnings);
    }

    testing_support::TemporaryFolder temp;
    std::ostringstream warnings;
};

TEST_F(WorldPack, ReadsItsNameAndLevelsInOrder) {
    // The comment line, the blank line and the comment behind the first level must all vanish:
    // five lines of text give one name and two levels.
    const World world =
        pack("# my first world\nname = Meadow Isles\n\nlevel = a.level  # the easy one\nlevel = b.png\n",
             {"a.level", "b.png"});
    EXPECT_EQ(world.name, "Meadow Isles");
    ASSERT_EQ(world.levels.size(), 2u);
    // A level's name is its file name without the extension, so a.level shows as "a" and b.png as
    // "b".
    EXPECT_EQ(world.levels[0].name, "a");
    EXPECT_EQ(world.levels[1].name, "b");
    EXPECT_EQ(world.levels[0].file, (temp.path / "meadow" / "a.level").string());
    EXPECT_TRUE(world.levels[0].playable());
    EXPECT_TRUE(world.levels[1].playable());
    EXPECT_TRUE(world.problem.empty());
    EXPECT_EQ(warnings.str(), "");
}

TEST_F(WorldPack, TheFolderNamesAWorldThatDoesNot) {
    EXPECT_EQ(pack("level = a.level\n", {"a.level"}).name, "meadow");
}

// Every line that cannot be used is a level that cannot be played, with its reason; the rest plays.
TEST_F(WorldPack, ALineThatCannotBeUsedLeavesTheRestPlayable) {
    struct Case {
        std::string line;
        std::string reason;  // part of the one line said about it
    };
    // The reason tells apart refusals that would otherwise look alike. No ../other/a.level exists
    // either, yet the line must be refused for leaving the folder, not for a missing file.
    const Case cases[] = {
        {"level = missing.level", "no such file"},
        {"level = ../other/a.level", "must lie in the pack's own folder"},
        {"level = /etc/passwd.level", "must lie in the pack's own folder"},
        {"level = notes.txt", "a .png image or a .level source"},
        {"level =", "names no level file"},
        {"levle = b.level", "not a line a pack can hold"},
        {"just words", "not a line a pack can hold"},
        {"level = sub.level", "not a plain file"},  // a folder named like a level
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        warnings.str("");
        fs::create_directories(temp.path / "meadow" / "sub.level");
        const World world = pack("level = a.level\n" + c.line + "\nlevel = c.level\n", {"a.level", "c.level"});
        // A line that cannot be used still takes a place in the list, so there are three entries
        // and not two.
        ASSERT_EQ(world.levels.size(), 3u);
        EXPECT_TRUE(world.levels[0].playable());
        EXPECT_FALSE(world.levels[1].playable());
        EXPECT_NE(world.levels[1].problem.find(c.reason), std::string::npos) << world.levels[1].problem;
        EXPECT_TRUE(world.levels[2].playable());
        EXPECT_EQ(world.next(0), 2u);  // a world run passes over it
        EXPECT_NE(warnings.str().find("line 2: "), std::string::npos) << warnings.str();
        const std::string said = warnings.str();
        // Counting line ends shows that a bad line is reported once, and that the quoted text adds
        // no line of its own.
        EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1);
    }
}

TEST_F(WorldPack, TextFromThePackIsShownSafely) {
    // The level's name holds a raw escape byte, which could change a terminal's colours if it were
    // printed. The warning must spell it as the four visible characters \x1b instead.
    pack("level = a\x1b[31m.level\n");
    EXPECT_EQ(warnings.str().find('\x1b'), std::string::npos);
    EXPECT_NE(warnings.str().find("\\x1b"), std::string::npos);
}

// A stranger's long line is quoted as a short excerpt, never whole.
TEST_F(WorldPack, ALongLineIsQuotedShort) {
    // The first line has an unknown key and the second names a file that is not there, so two
    // different messages have to shorten what they quote. Over 5300 bytes go in, and fewer than
    // 500 may come out.
    const World world = pack("levle = " + std::string(5000, 'x') + "\nlevel = " + std::string(300, 'y') + ".level\n");
    ASSERT_EQ(world.levels.size(), 2u);
    for (const World::Entry& level : world.levels) {
        EXPECT_LT(level.problem.size(), 150u) << level.problem;
        EXPECT_NE(level.problem.find("..."), std::string::npos) << level.problem;
    }
    EXPECT_LT(warnings.str().size(), 500u) << warnings.str();
}

TEST_F(WorldPack, APackWithoutLevelsOrWithoutAFileSaysSo) {
    EXPECT_EQ(pack("name = Empty\n").problem, "the pack names no level");
    const World none = World::read((temp.path / "nowhere").string(), warnings);
    EXPECT_TRUE(none.levels.empty());
    EXPECT_NE(none.problem.find("no world.pack"), std::string::npos);
}

TEST_F(WorldPack, AnOverlongPackIsRefusedAndAHundredthLevelLeftOut) {
    // The text is one long comment, so a reader that accepted it would complain of a pack without
    // levels. Matching the message shows that the length was the reason.
    EXPECT_NE(pack(std::string(World::kMaxPackBytes + 1, '#')).problem.find("longer than a pack can be"),
              std::string::npos);
    std::string many;
    // The loop runs to kMaxLevels inclusive and so writes one line too many. All lines name the
    // same file, and repeats are not merged: each counts towards the limit.
    for (std::size_t i = 0; i <= World::kMaxLevels; ++i) {
        many += "level = a.level\n";
    }
    const World world = pack(many, {"a.level"});
    EXPECT_EQ(world.levels.size(), World::kMaxLevels);
    EXPECT_NE(warnings.str().find("the rest left out"), std::string::npos);
}

// The limits are the last size and count a pack may have: a pack of exactly kMaxPackBytes is read to its last line,
// one byte more is refused; exactly kMaxLevels levels leave nothing out.
TEST_F(WorldPack, APackAtTheLimitIsReadWholeAndOneBytePastIsRefused) {
    const std::string lastLine = "level = a.level\n";
    struct Case {
        std::size_t bytes;
        bool read;
    };
    for (const Case& c : {Case{World::kMaxPackBytes - 1, true}, Case{World::kMaxPackBytes, true},
                          Case{World::kMaxPackBytes + 1, false}}) {
        SCOPED_TRACE(c.bytes);
        // A comment of the right length, then the level on the pack's last line.
        const std::string text = "#" + std::string(c.bytes - lastLine.size() - 2, '-') + "\n" + lastLine;
        // The last line is 16 bytes, and the '#' and its line end are 2 more. For a size of 1000
        // that leaves 982 dashes: 1 + 982 + 1 + 16 = 1000. This check stops the test if an edit to
        // the text upsets that sum.
        ASSERT_EQ(text.size(), c.bytes);
        const World world = pack(text, {"a.level"});
        if (c.read) {
            EXPECT_EQ(world.problem, "");
            ASSERT_EQ(world.levels.size(), 1u);
            EXPECT_TRUE(world.levels[0].playable()) << world.levels[0].problem;
        } else {
            EXPECT_NE(world.problem.find("longer than a pack can be"), std::string::npos) << world.problem;
            EXPECT_TRUE(world.levels.empty());
        }
    }

    std::string full;
    for (std::size_t i = 0; i < World::kMaxLevels; ++i) {
        full += lastLine;
    }
    // The loop above has read packs into the same stream, one of them refused, so it is emptied
    // before silence is expected.
    warnings.str("");
    EXPECT_EQ(pack(full, {"a.level"}).levels.size(), World::kMaxLevels);
    EXPECT_EQ(warnings.str(), "") << "exactly the most levels a pack may name";
}

TEST_F(WorldPack, InstalledWorldsComeByFolderNameAndOnlyWithAPack) {
    const fs::path worlds = temp.path / "data" / World::kWorldsFolder;
    // x.level is never created in either world. An installed world is listed all the same, because
    // a level that cannot be played does not hide its world.
    write(worlds / "b-world" / World::kPackFile, "name = Second\nlevel = x.level\n");
    write(worlds / "a-world" / World::kPackFile, "name = First\nlevel = x.level\n");
    fs::create_directories(worlds / "not-a-world");
    // This folder does hold a pack, so it is its name, beginning with a dot, that has to keep it
    // out of the list. The folder above is left out for the other reason, having no pack.
    write(worlds / ".a-world.install-x1Y2z3" / World::kPackFile, "name = Half Installed\nlevel = x.level\n");
    const std::vector<World> found = World::installed((temp.path / "data").string(), warnings);
    ASSERT_EQ(found.size(), 2u);
    EXPECT_EQ(found[0].name, "First");
    EXPECT_EQ(found[1].name, "Second");
    EXPECT_TRUE(World::installed((temp.path / "none").string(), warnings).empty());
    EXPECT_TRUE(World::installed("", warnings).empty());
}

TEST(WorldOrder, NextAndFirstPassOverWhatCannotBePlayed) {
    World world;
    // Entries 0 and 2 carry a problem, so first() gives 1 and next(1) steps over 2 to 3. After the
    // last entry next(3) gives 4, the number of levels, which stands for the end. An empty world
    // gives 0 from first() by the same rule, so a caller must compare the result with the size
    // before using it as an index.
    world.levels = {{"", "bad", "no such file"}, {"a", "a", ""}, {"", "bad", "no such file"}, {"c", "c", ""}};
    EXPECT_EQ(world.first(), 1u);
    EXPECT_EQ(world.next(1), 3u);
    EXPECT_EQ(world.next(3), 4u);
    EXPECT_EQ(World().first(), 0u);
}

TEST(ShippedWorld, StartsWithTheShippedLevelAndEveryLevelPlays) {
    std::ostringstream warnings;
    const World world = World::shipped(warnings);
    EXPECT_EQ(warnings.str(), "");
    // An assertion rather than an expectation, because levels[0] is used right after it.
    ASSERT_FALSE(world.levels.empty());
    EXPECT_EQ(world.levels[0].name, "1-1");
    EXPECT_EQ(world.levels[0].file, "Assets/Sprites/Tile Maps/1-1.png");
    for (const World::Entry& level : world.levels) {
        EXPECT_TRUE(level.playable()) << level.name << ": " << level.problem;
    }
}

}  // namespace

namespace {

// A pack may come from anyone: what its names stand for decides whether a level can be played, and nothing of what
// a link names is ever read or said.
TEST_F(WorldPack, HostileFilesAreLevelsThatCannotBePlayedAndSayNothingOfWhatTheyHold) {
    // The secret lies outside the pack's folder and holds a marker found in no file name, so the
    // marker can appear in a warning only if the contents were read.
    const fs::path secret = temp.path / "secret";
    write(secret, "password S3CRET-TOKEN\n");
    struct Case {
        const char* file;
        // The function returns void because ASSERT_EQ needs that where it is used. A failure there
        // ends only the function, and the case then goes on.
        std::function<void(const fs::path& at)> make;
        const char* reason;
    };
    // The kind of file has to be settled without reading it: /dev/zero never ends, and opening a
    // pipe with no writer would normally block. The dangling link must be called a link, not a
    // missing file, which shows that the link itself is examined and not its target.
    const Case cases[] = {
        {"secret.level", [&](const fs::path& at) { fs::create_symlink(secret, at); }, "a symbolic link"},
        {"secret.png", [&](const fs::path& at) { fs::create_symlink(secret, at); }, "a symbolic link"},
        {"zero.png", [](const fs::path& at) { fs::create_symlink("/dev/zero", at); }, "a symbolic link"},
        {"dangling.level", [](const fs::path& at) { fs::create_symlink("/no/such/file", at); }, "a symbolic link"},
        {"pipe.level", [](const fs::path& at) { ASSERT_EQ(::mkfifo(at.c_str(), 0600), 0); }, "a named pipe"},
        {"sub.png", [](const fs::path& at) { fs::create_directories(at); }, "a folder"},
        {"long.png",
         [](const fs::path& at) {
             std::ofstream(at, std::ios::binary).close();
             fs::resize_file(at, LevelFile::kMaxImageBytes + 1);  // sparse: no disk is used
         },
         "longer than 16 MB"},
        {"long.level",
         [](const fs::path& at) {
             // Sources have their own, smaller bound than images, so the extension decides which
             // limit applies.
             std::ofstream(at, std::ios::binary).close();
             fs::resize_file(at, LevelFile::kMaxSourceBytes + 1);
         },
         "longer than 1 MB"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        warnings.str("");
        // Removing the whole folder clears the link, pipe or folder left by the previous case.
        fs::remove_all(temp.path / "meadow");
        fs::create_directories(temp.path / "meadow");
        c.make(temp.path / "meadow" / c.file);
        // Only a.level is passed as a file to create. Passing c.file too would make write() open
        // it, and so write through the link into its target or wait on the pipe.
        const World world = pack("level = a.level\nlevel = " + std::string(c.file) + "\n", {"a.level"});
        ASSERT_EQ(world.levels.size(), 2u);
        EXPECT_TRUE(world.levels[0].playable());
        EXPECT_FALSE(world.levels[1].playable());
        // A search backwards from position 0 can match only at the start, so the problem must open
        // with the reason. The quoted file name may follow anywhere.
        EXPECT_EQ(world.levels[1].problem.rfind(c.reason, 0), 0u) << world.levels[1].problem;
        EXPECT_NE(world.levels[1].problem.find("\"" + std::string(c.file) + "\""), std::string::npos);
        EXPECT_EQ(world.next(0), 2u);
        EXPECT_EQ(warnings.str().find("S3CRET"), std::string::npos) << warnings.str();
    }
}

TEST_F(WorldPack, APackFileThatIsNoPlainFileIsRefusedWithoutAWordOfWhatItHolds) {
    const fs::path secret = temp.path / "secret";
    // The first line is a valid level line, and a.level exists in the folder. If the link were
    // followed, the world would gain a level and the check for an empty list would fail.
    write(secret, "level = a.level\npassword S3CRET-TOKEN\n");
    const fs::path folder = temp.path / "meadow";
    struct Case {
        const char* name;
        std::function<void(const fs::path& at)> make;
        const char* problem;
    };
    const Case cases[] = {
        {"a link to a secret", [&](const fs::path& at) { fs::create_symlink(secret, at); },
         "world.pack: a symbolic link, not a plain file"},
        {"a link to /dev/zero", [](const fs::path& at) { fs::create_symlink("/dev/zero", at); },
         "world.pack: a symbolic link, not a plain file"},
        {"a named pipe", [](const fs::path& at) { ASSERT_EQ(::mkfifo(at.c_str(), 0600), 0); },
         "world.pack: a named pipe, not a plain file"},
        {"a folder", [](const fs::path& at) { fs::create_directories(at); }, "world.pack: a folder, not a plain file"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        warnings.str("");
        fs::remove_all(folder);
        fs::create_directories(folder);
        write(folder / "a.level", "");
        c.make(folder / World::kPackFile);
        // The world is read directly because pack() would first write its text to world.pack, the
        // very path where the link, pipe or folder stands.
        const World world = World::read(folder.string(), warnings);
        EXPECT_TRUE(world.levels.empty());
        EXPECT_EQ(world.problem, c.problem);
        const std::string said = warnings.str();
        EXPECT_EQ(said.find("S3CRET"), std::string::npos) << said;
        EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
    }
}

}  // namespace

namespace {

// What a pack says of its world, for a world file's card: each field read, and the pack written back the same.
TEST_F(WorldPack, ReadsWhoMadeTheWorldAndWritesItBack) {
    // The digest is 64 times 'a', which is not the digest of the empty a.level. No warning is
    // expected, so reading a pack stores checksums without comparing them with the files.
    const World world = pack(
        "format = 1.0\nid = meadow-isles\nname = Meadow Isles\nauthor = Ada Pemberton\nversion = 1.2\n"
        "licence = CC BY-SA 4.0\ndescription = Six short levels by the sea.\nlevel = a.level\nlevel = b.png\n"
        "sha256 = a.level " +
            std::string(64, 'a') + "\n",
        {"a.level", "b.png"});
    EXPECT_EQ(warnings.str(), "");
    EXPECT_EQ(world.formatMajor, 1);
    EXPECT_EQ(world.formatMinor, 0);
    EXPECT_EQ(world.id, "meadow-isles");
    EXPECT_EQ(world.author, "Ada Pemberton");
    EXPECT_EQ(world.version, "1.2");
    EXPECT_EQ(world.licence, "CC BY-SA 4.0");
    EXPECT_EQ(world.description, "Six short levels by the sea.");
    ASSERT_EQ(world.checksums.size(), 1u);
    EXPECT_EQ(world.checksums[0].file, "a.level");
    EXPECT_EQ(world.checksums[0].sha256, std::string(64, 'a'));
    ASSERT_EQ(world.levels.size(), 2u);

    std::ostringstream unused;
    // The text written back goes through the parser with the same folder, so the level files are
    // found again. The comparison is between two results of packText(), not with the text above,
    // so spacing or line order may differ from the source as long as writing is stable.
    const World again = World::parse(world.folder, world.packText(), unused);
    EXPECT_EQ(unused.str(), "");
    EXPECT_EQ(again.packText(), world.packText());
    EXPECT_EQ(again.id, world.id);
    EXPECT_EQ(again.name, world.name);
    EXPECT_EQ(again.author, world.author);
    EXPECT_EQ(again.description, world.description);
    EXPECT_EQ(again.levels.size(), 2u);
    EXPECT_EQ(again.checksums.size(), 1u);

    // An older pack, without any of them, reads as it did: every field empty, format 0.
    const World old = pack("name = Old\nlevel = a.level\n", {"a.level"});
    EXPECT_EQ(old.formatMajor, 0);
    EXPECT_TRUE(old.id.empty() && old.author.empty() && old.version.empty() && old.licence.empty());
    EXPECT_TRUE(old.checksums.empty());
}

// A field that cannot be used is said in one line and left empty; it is no level, so the levels play on.
TEST_F(WorldPack, AFieldThatCannotBeUsedIsSaidAndLeftOut) {
    struct Case {
        std::string line;
        std::string reason;
    };
    // Several cases sit one step past a limit: 65 characters for an id, 201 bytes for an author,
    // 63 digits for a digest. A sha256 line with no digest at all gets the message about the file
    // name, not the one about digits.
    const Case cases[] = {
        {"id = Meadow", "an id is a-z, 0-9"},
        {"id = ../up", "an id is a-z, 0-9"},
        {"id = -lead", "an id is a-z, 0-9"},
        {"id = " + std::string(World::kMaxIdLength + 1, 'a'), "an id is 1 to 64"},
        {"version = 1.x", "a version is whole numbers"},
        {"version = 1..2", "a version is whole numbers"},
        {"version = 1.2.", "a version is whole numbers"},
        {"version = 1.2.3.4.5", "a version is whole numbers"},
        {"version = 1234567890", "a version is whole numbers"},
        {"format = one", "a format is two whole numbers"},
        {"author = " + std::string(World::kMaxFieldLength + 1, 'a'), "author is longer than 200 bytes"},
        {"description = " + std::string(World::kMaxDescriptionLength + 1, 'a'),
         "description is longer than 1000 bytes"},
        {"sha256 = a.level", "a sha256 line names a plain file name"},
        {"sha256 = ../a.level " + std::string(64, 'a'), "a sha256 line names a plain file name"},
        {"sha256 = a.level " + std::string(63, 'a'), "a SHA-256 is 64 lowercase hex digits"},
        {"sha256 = a.level " + std::string(64, 'A'), "a SHA-256 is 64 lowercase hex digits"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        warnings.str("");
        const World world = pack("level = a.level\n" + c.line + "\n", {"a.level"});
        // Unlike an unknown line, a faulty field takes no place in the list, so the count stays at
        // one.
        ASSERT_EQ(world.levels.size(), 1u);
        EXPECT_TRUE(world.levels[0].playable());
        EXPECT_TRUE(world.id.empty() && world.version.empty() && world.author.empty() && world.checksums.empty());
        EXPECT_NE(warnings.str().find("line 2: " + c.reason), std::string::npos) << warnings.str();
        const std::string said = warnings.str();
        EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1);
    }
    warnings.str("");
    // For two digests of the same file the first one stays and the second is only reported.
    const World twice = pack("sha256 = a.level " + std::string(64, '1') + "\nsha256 = a.level " + std::string(64, '2') +
                                 "\nlevel = a.level\n",
                             {"a.level"});
    ASSERT_EQ(twice.checksums.size(), 1u);
    EXPECT_EQ(twice.checksums[0].sha256, std::string(64, '1'));
    EXPECT_NE(warnings.str().find("a second sha256"), std::string::npos) << warnings.str();
}

// A newer minor format's lines that this game does not know are passed over; a newer major is not read at all.
TEST_F(WorldPack, ANewerFormatIsReadAsFarAsItCanBe) {
    // The format line comes last on purpose: whether the banner line is a mistake depends on the
    // format, so it cannot be judged until the whole pack has been seen.
    const World minor = pack("level = a.level\nbanner = gold\nformat = 1.3\n", {"a.level"});
    EXPECT_EQ(warnings.str(), "");
    EXPECT_EQ(minor.formatMinor, 3);
    ASSERT_EQ(minor.levels.size(), 1u);
    EXPECT_TRUE(minor.levels[0].playable());

    // Within this game's own format, an unknown line is still a mistake to report.
    const World same = pack("format = 1.0\nlevel = a.level\nbanner = gold\n", {"a.level"});
    // The banner line now counts as an entry that cannot be played, which makes two.
    EXPECT_EQ(same.levels.size(), 2u);
    EXPECT_NE(warnings.str().find("not a line a pack can hold"), std::string::npos);

    warnings.str("");
    // The level line is good and its file exists, so the empty list comes from the major number
    // alone.
    const World major = pack("format = 2.0\nlevel = a.level\n", {"a.level"});
    EXPECT_TRUE(major.levels.empty());
    EXPECT_EQ(major.problem, "made by a newer game: world file format 2.0, this game reads 1.x");
    EXPECT_NE(warnings.str().find(major.problem), std::string::npos);
}

TEST(WorldVersions, CompareNumberByNumber) {
    struct Case {
        const char* a;
        const char* b;
        int order;
    };
    // Parts are compared as numbers: 1.2 comes before 1.10 because 2 is less than 10, though as
    // text it would come after. A missing part counts as 0, which makes 1.2 equal to 1.2.0, and a
    // leading zero changes nothing, so 010 is 10 and beats 9.
    const Case cases[] = {
        {"1", "1", 0},    {"1.2", "1.2.0", 0}, {"1.2", "1.10", -1}, {"2", "1.9.9", 1},
        {"0.9", "1", -1}, {"1.0.1", "1", 1},   {"010", "9", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.a) + " vs " + c.b);
        EXPECT_EQ(World::compareVersions(c.a, c.b), c.order);
        // Swapping the two must turn the sign round, and equal versions stay at 0. The result is
        // exactly -1, 0 or 1, not just any negative or positive number.
        EXPECT_EQ(World::compareVersions(c.b, c.a), -c.order);
    }
}

TEST(WorldIds, AreMadeFromNamesAndAlwaysAccepted) {
    std::string reason;
    // A run of other characters becomes one hyphen, and none is left at either end: "  Sea --
    // Caves!! 2 " gives sea-caves-2. The accented letters are bytes outside a-z and drop out,
    // leaving "t". With nothing left the id is "world", and a long name is cut to kMaxIdLength.
    for (const auto& [name, id] : std::vector<std::pair<std::string, std::string>>{
             {"Meadow Isles", "meadow-isles"},
             {"  Sea -- Caves!! 2 ", "sea-caves-2"},
             {"MY LEVELS", "my-levels"},
             {"\xc3\xa9t\xc3\xa9", "t"},
             {"!!!", "world"},
             {std::string(100, 'x'), std::string(World::kMaxIdLength, 'x')},
         }) {
        SCOPED_TRACE(name);
        EXPECT_EQ(World::idFromName(name), id);
        EXPECT_TRUE(World::acceptedId(World::idFromName(name), reason)) << reason;
    }
}

}  // namespace
