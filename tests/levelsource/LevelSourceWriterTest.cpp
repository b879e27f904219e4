// The level source's writer: what it writes reads back as the same level, the image built from it identical byte for
// byte, and a hand-written source keeps its opening comment.

#include "levelsource/LevelSourceWriter.h"

#include "levelsource/LevelImageWriter.h"
#include "levelsource/LevelSource.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

namespace {

const std::string kShippedSource = std::string(PELLIMOR_SOURCE_DIR) + "/tools/level/1-1.level";

LevelSource parse(const std::string& text) {
    std::istringstream in(text);
    return LevelSource::parse(in);
}

std::string written(const LevelSource& level) {
    std::ostringstream out;
    LevelSourceWriter::write(level, out);
    return out.str();
}

// Kind and place of every marker, in the reader's order; the source line each came from is left out, since a
// rewritten source places the markers on other lines.
std::vector<std::tuple<MarkerKind, int, int>> placements(const LevelSource& level) {
    std::vector<std::tuple<MarkerKind, int, int>> result;
    for (const auto& marker : level.markers()) {
        result.emplace_back(marker.kind, marker.x, marker.y);
    }
    return result;
}

bool sameImageBytes(const sf::Image& a, const sf::Image& b) {
    const auto size = a.getSize();
    return size == b.getSize() && std::memcmp(a.getPixelsPtr(), b.getPixelsPtr(), size.x * size.y * 4) == 0;
}

TEST(LevelSourceWriterTest, TheShippedLevelReadBackBuildsTheIdenticalImage) {
    std::ifstream in(kShippedSource);
    ASSERT_TRUE(in) << kShippedSource;
    const LevelSource original = LevelSource::parse(in);
    ASSERT_GT(original.markers().size(), 100u);

    const std::string text = written(original);
    const LevelSource again = parse(text);
    EXPECT_EQ(again.width(), original.width());
    EXPECT_EQ(again.height(), original.height());
    EXPECT_EQ(placements(again), placements(original));
    EXPECT_TRUE(sameImageBytes(LevelImageWriter::render(again), LevelImageWriter::render(original)));

    // The header that explains the format and the grid is the file's own, word for word.
    EXPECT_EQ(again.openingComment(), original.openingComment());
    ASSERT_GT(original.openingComment().size(), 10u);
    EXPECT_EQ(original.openingComment().front(), "# Pellimor, level 1-1.");
    EXPECT_EQ(text.rfind("# Pellimor, level 1-1.\n#\n", 0), 0u) << text.substr(0, 200);
    // A source written once is in the writer's own layout, which writing again leaves as it is.
    EXPECT_EQ(written(again), text);
}

// Every kind of marker, a pipe in a section's last column (its second digit lies in the next section, where a block
// of the same row follows), an object far from any grid cell and a comment inside the source.
const char* const kEveryKind =
    "# Every marker the source knows.\n"
    "#\n"
    "# Used by the writer's test.\n"
    "\n"
    "size 4400 768\n"
    "# blocks\n"
    "grid 0\n"
    " 3|.M\n"
    " 7|B?U\n"
    "10|11.22.33S\n"
    "11|##########\n"
    "end\n"
    "grid 39\n"
    "10|11#\n"
    "end\n"
    "glumpet 600 600  # first enemy\n"
    "torvik 700 575\n"
    "pole 4000 129\n"
    "cloud small 10 60\n"
    "cloud medium 200 70\n"
    "cloud big 400 80\n"
    "bush small 900 595\n"
    "bush medium 1100 595\n"
    "bush big 1300 595\n"
    "hill small 3000 585\n"
    "hill big 2300 530\n";

TEST(LevelSourceWriterTest, WritesTheNameClockAndLookAfterTheSizeOnlyWhereSaid) {
    const LevelSource said = parse("look dusk\n# the second level\nclock 250\nsize 800 768\nname 1-2\n");
    const std::string text = written(said);
    EXPECT_EQ(text.rfind("size 800 768\nname 1-2\nclock 250\nlook dusk\n", 0), 0u) << text;
    const LevelSource again = parse(text);
    EXPECT_EQ(again.name(), said.name());
    EXPECT_EQ(again.clock(), said.clock());
    EXPECT_EQ(again.look(), said.look());

    const std::string silent = written(parse("size 800 768\nlook night\n"));
    EXPECT_EQ(silent, "size 800 768\nlook night\n");
    EXPECT_EQ(written(parse("size 800 768\n")), "size 800 768\n");
}

TEST(LevelSourceWriterTest, EveryKindOfMarkerReadsBackInItsPlace) {
    const LevelSource original = parse(kEveryKind);
    std::vector<bool> seen(static_cast<std::size_t>(MarkerKind::HillBig) + 1, false);
    for (const auto& marker : original.markers()) {
        seen[static_cast<std::size_t>(marker.kind)] = true;
    }
    EXPECT_EQ(std::count(seen.begin(), seen.end(), false), 0) << "the fixture misses a kind";

    const LevelSource again = parse(written(original));
    EXPECT_EQ(placements(again), placements(original));
    EXPECT_TRUE(sameImageBytes(LevelImageWriter::render(again), LevelImageWriter::render(original)));
}

TEST(LevelSourceWriterTest, WritesSectionsOfGridAndObjectsAndDropsTheLaterComments) {
    // Objects come by kind, then from left to right; the section of columns 40 to 79 starts at x 2200, so the hill
    // at 2300 and the block in column 41 make one section. The pipe at column 39 is written whole in the first.
    const std::string emptyColumns(30, '.');  // columns 9 to 38 of row 10
    const std::string expected =
        "# Every marker the source knows.\n"
        "#\n"
        "# Used by the writer's test.\n"
        "\n"
        "size 4400 768\n"
        "\n"
        "grid 0\n"
        " 3|.M\n"
        " 7|B?U\n"
        "10|11.22.33S" +
        emptyColumns +
        "11\n"
        "11|##########\n"
        "end\n"
        "glumpet 600 600\n"
        "torvik 700 575\n"
        "cloud small 10 60\n"
        "cloud medium 200 70\n"
        "cloud big 400 80\n"
        "bush small 900 595\n"
        "bush medium 1100 595\n"
        "bush big 1300 595\n"
        "\n"
        "grid 40\n"
        "10|.#\n"
        "end\n"
        "pole 4000 129\n"
        "hill small 3000 585\n"
        "hill big 2300 530\n";
    EXPECT_EQ(written(parse(kEveryKind)), expected);
}

struct OpeningComment {
    const char* what;
    std::string source;
    std::vector<std::string> comment;  // what the reader keeps
    std::string writtenStart;          // how the written source begins
};

void PrintTo(const OpeningComment& opening, std::ostream* out) {
    *out << opening.what;
}

class LevelSourceOpeningCommentTest : public testing::TestWithParam<OpeningComment> {};

TEST_P(LevelSourceOpeningCommentTest, IsKeptAsWritten) {
    const auto& opening = GetParam();
    const LevelSource level = parse(opening.source);
    EXPECT_EQ(level.openingComment(), opening.comment);
    const std::string text = written(level);
    EXPECT_EQ(text.rfind(opening.writtenStart, 0), 0u) << text;
    EXPECT_EQ(parse(text).openingComment(), opening.comment);
}

INSTANTIATE_TEST_SUITE_P(
    Sources, LevelSourceOpeningCommentTest,
    testing::Values(OpeningComment{"none", "size 80 60\n", {}, "size 80 60\n"},
                    OpeningComment{"one line", "# mine\nsize 80 60\n", {"# mine"}, "# mine\n\nsize 80 60\n"},
                    OpeningComment{"blank lines around and inside",
                                   "\n\n# first\n\n  # indented, trailing blank  \r\n\nsize 80 60\n# later\n",
                                   {"# first", "", "  # indented, trailing blank  "},
                                   "# first\n\n  # indented, trailing blank  \n\nsize 80 60\n"},
                    OpeningComment{
                        "comment only after the first statement", "size 80 60\n# later\n", {}, "size 80 60\n"}));

}  // namespace
