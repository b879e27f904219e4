/*
 * Checks the text form of a list of worlds to download: written and parsed back it keeps its
 * fields, and malformed or oversized text is refused. parse() fills the index it is given and
 * returns true, or returns false with a one-line reason and leaves that index as it was. Two
 * helpers supply valid input, a filled-in entry for the round trip and a minimal text that many
 * refusal cases break in one spot. Those cases depend on the exact wording and line order of the
 * minimal text. Resolving a file's address against the index's own is tested apart, on plain
 * strings.
 */
#include "share/WorldIndex.h"

#include <gtest/gtest.h>

namespace {

// Has the form of a SHA-256 in hex, 32 bytes at two digits each. Parsing sees no world file, so
// nothing has to match it.
const std::string kSha = std::string(64, 'a');

WorldIndex::Entry meadow() {
    WorldIndex::Entry entry;
    entry.id = "meadow-isles";
    entry.name = "Meadow Isles";
    entry.author = "Ada";
    entry.version = "1.2";
    entry.licence = "CC BY 4.0";
    entry.description = "Six short levels by the sea.";
    entry.file = "worlds/meadow-isles.pellimor-world";
    entry.size = 12345;
    entry.sha256 = kSha;
    entry.picture = "https://pictures.example/meadow.png";
    entry.pictureSize = 2000;
    // Differs from kSha, so a parser that put the picture's checksum into sha256 would fail the
    // read-back.
    entry.pictureSha256 = std::string(64, 'b');
    return entry;
}

// The start of an index of one world, its required fields only, with `more` lines added to the world's block.
std::string oneWorld(const std::string& more = "") {
    return "format = 1\n\nworld = meadow\nname = Meadow\nversion = 1\nfile = meadow.pellimor-world\nsize = 10\n"
           "sha256 = " +
           kSha + "\n" + more;
}

TEST(WorldIndexTest, ReadsBackWhatItWrites) {
    WorldIndex index;
    index.title = "Worlds of the Isles";
    index.worlds.push_back(meadow());
    WorldIndex::Entry second = meadow();
    second.id = "dunes";
    second.author.clear();
    second.description.clear();
    // Only the picture's address is cleared; its size and checksum stay set, and the text written
    // for such an entry must still parse.
    second.picture.clear();
    index.worlds.push_back(second);

    WorldIndex read;
    std::string error;
    ASSERT_TRUE(WorldIndex::parse(WorldIndex::text(index), read, error)) << error;
    EXPECT_EQ(read.format, WorldIndex::kFormat);
    EXPECT_EQ(read.title, index.title);
    ASSERT_EQ(read.worlds.size(), 2u);
    const WorldIndex::Entry& first = read.worlds[0];
    EXPECT_EQ(first.id, "meadow-isles");
    EXPECT_EQ(first.name, "Meadow Isles");
    EXPECT_EQ(first.author, "Ada");
    EXPECT_EQ(first.version, "1.2");
    EXPECT_EQ(first.licence, "CC BY 4.0");
    EXPECT_EQ(first.description, "Six short levels by the sea.");
    EXPECT_EQ(first.file, "worlds/meadow-isles.pellimor-world");
    EXPECT_EQ(first.size, 12345u);
    EXPECT_EQ(first.sha256, kSha);
    EXPECT_EQ(first.picture, "https://pictures.example/meadow.png");
    EXPECT_EQ(first.pictureSize, 2000u);
    EXPECT_EQ(read.worlds[1].id, "dunes");
    EXPECT_TRUE(read.worlds[1].picture.empty());
    EXPECT_TRUE(read.worlds[1].author.empty());
}

// A newer game's index: a later format that adds keys, at the top and in a world, still reads; the licence a
// world leaves out is the default one.
TEST(WorldIndexTest, ALaterFormatsNewKeysArePassedOver) {
    // The # line may stand before the format line, which otherwise has to come first. mirror is
    // the unknown key at the top, rating the one inside a world.
    const std::string text =
        "# made by a later tool\nformat = 3\nmirror = https://other.example/\n\n"
        "world = meadow\nname = Meadow\nrating = 5\nversion = 2.0.1\n"
        "file = meadow.pellimor-world\nsize = 10\nsha256 = " +
        kSha + "\n";
    WorldIndex index;
    std::string error;
    ASSERT_TRUE(WorldIndex::parse(text, index, error)) << error;
    EXPECT_EQ(index.format, 3);
    ASSERT_EQ(index.worlds.size(), 1u);
    EXPECT_EQ(index.worlds[0].version, "2.0.1");
    EXPECT_EQ(index.worlds[0].licence, "CC BY-SA 4.0");
}

TEST(WorldIndexTest, RefusesWhatIsNoIndexWithinItsBounds) {
    std::string manyWorlds = "format = 1\n";
    // Runs to kMaxWorlds inclusive, one world too many. Each block is valid with an id of its own,
    // and the whole is about 30 KB, so only the count can be refused.
    for (std::size_t i = 0; i <= WorldIndex::kMaxWorlds; ++i) {
        const std::string id = "w" + std::to_string(i);
        manyWorlds += "world = " + id + "\nname = " + id + "\nversion = 1\nfile = " + id + ".pellimor-world\n" +
                      "size = 1\nsha256 = " + kSha + "\n";
    }
    struct Case {
        const char* what;
        std::string text;
        const char* says;
    };
    // Bounds are passed by one: 67108865 is 64 * 1024 * 1024 + 1, and 262145 is 256 * 1024 + 1.
    // substr(11) cuts off "format = 1" and its newline, so the same world follows without a second
    // format line. In the short checksum, size() - 2 is the last digit before the final newline,
    // which leaves 63. The text that is too long is also one overlong line, so the total has to be
    // checked before the lines.
    const Case cases[] = {
        {"empty", "", "no format line"},
        {"a web page", "<html><body>Not found</body></html>\n", "is not a \"key = value\""},
        {"no format line first", "world = meadow\nformat = 1\n", "line 1: comes before the format line"},
        {"format 0", "format = 0\n", "format wants a whole number"},
        {"too long", "format = 1\n" + std::string(WorldIndex::kMaxBytes, '#'), "longer than 256 KB"},
        {"a line too long", "format = 1\n# " + std::string(WorldIndex::kMaxLineLength, 'x') + "\n",
         "line 2: is longer"},
        {"more worlds than the bound", manyWorlds, "more than 200 worlds"},
        {"a world listed twice", oneWorld(oneWorld().substr(11)), "listed twice"},
        {"an id that is no folder name", "format = 1\nworld = ../up\n", "line 2: world"},
        {"a key given twice", oneWorld("name = Other\n"), "line 9: \"name\" is given twice"},
        {"no file", "format = 1\nworld = a\nname = A\nversion = 1\nsize = 1\nsha256 = " + kSha + "\n", "has no file"},
        {"no checksum", "format = 1\nworld = a\nname = A\nversion = 1\nfile = a\nsize = 1\n", "has no sha256"},
        {"a checksum too short", oneWorld().replace(oneWorld().size() - 2, 1, ""), "64 lower-case hex"},
        {"a checksum in capitals",
         "format = 1\nworld = a\nname = A\nversion = 1\nfile = a\nsize = 1\nsha256 = " + std::string(64, 'A') + "\n",
         "64 lower-case hex"},
        {"a world file past the game's bound", oneWorld().replace(oneWorld().find("size = 10"), 9, "size = 67108865"),
         "size wants"},
        {"a size of nothing", oneWorld().replace(oneWorld().find("size = 10"), 9, "size = 0"), "size wants"},
        {"a size with a sign", oneWorld().replace(oneWorld().find("size = 10"), 9, "size = -5"), "size wants"},
        {"a version that is no version", oneWorld().replace(oneWorld().find("version = 1"), 11, "version = one"),
         "line 5: version: "},
        {"a file above the index's folder", oneWorld("picture = ../secret.png\n"), "not a plain relative path"},
        {"a file by plain http", oneWorld().replace(oneWorld().find("file = "), 7, "file = http://a.example/"),
         "only https"},
        {"an absolute path", oneWorld().replace(oneWorld().find("file = "), 7, "file = /etc/"),
         "not a plain relative path"},
        {"a picture without its size", oneWorld("picture = m.png\npicture_sha256 = " + kSha + "\n"),
         "wants picture, picture_size and picture_sha256 together"},
        {"a picture past its bound", oneWorld("picture_size = 262145\n"), "picture_size wants"},
        {"a name past its bound",
         oneWorld().replace(oneWorld().find("name = Meadow"), 13, "name = " + std::string(201, 'n')),
         "name is longer than 200"},
        {"a control byte in a name", oneWorld().replace(oneWorld().find("name = Meadow"), 13, "name = \x1b[31m"),
         "plain text"},
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(each.what);
        WorldIndex index;
        index.title = "kept";
        std::string error;
        EXPECT_FALSE(WorldIndex::parse(each.text, index, error));
        EXPECT_NE(error.find(each.says), std::string::npos) << error;
        EXPECT_EQ(error.find('\n'), std::string::npos) << error;
        // One case puts an escape byte into a name; the message must not carry it on to whatever
        // shows the error.
        EXPECT_EQ(error.find('\x1b'), std::string::npos) << error;
        EXPECT_EQ(index.title, "kept");  // a refused index changes nothing
    }
}

TEST(WorldIndexTest, ResolvesAddressesAgainstTheIndexsFolder) {
    const std::string index = "https://worlds.example/isles/index.txt";
    EXPECT_EQ(WorldIndex::resolve(index, "meadow.pellimor-world"),
              "https://worlds.example/isles/meadow.pellimor-world");
    EXPECT_EQ(WorldIndex::resolve(index, "pictures/m.png"), "https://worlds.example/isles/pictures/m.png");
    // The query is no part of the folder and does not reach the resolved address.
    EXPECT_EQ(WorldIndex::resolve(index + "?v=2", "m.png"), "https://worlds.example/isles/m.png");
    EXPECT_EQ(WorldIndex::resolve("https://worlds.example", "m.png"), "https://worlds.example/m.png");
    EXPECT_EQ(WorldIndex::resolve(index, "https://cdn.example/m.png"), "https://cdn.example/m.png");
}

}  // namespace
