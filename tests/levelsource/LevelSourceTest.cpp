// The level source's reader: what the source's characters and statements become, and the mistakes it must catch
// before they turn into a level with silently missing items.

#include "levelsource/LevelSource.h"

#include "levelsource/LevelSourceError.h"

#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <sstream>
#include <string>

namespace {

// Feeds level sources to the reader as text and checks either the resulting level or the error
// that refuses the source. Most cases are rows of a parameter table: a placement row names the
// single marker its text must give, while a mistake or hostile row names the line and part of the
// message the thrown error must carry. The remaining tests look at properties of a whole level:
// marker order, optional settings, ignored line ends, and how much of the stream is read. No state
// is shared between cases, since each parse gets a stream of its own.
LevelSource parse(const std::string& text) {
    std::istringstream in(text);
    return LevelSource::parse(in);
}

struct Placement {
    std::string source;  // everything after the size line
    MarkerKind kind;
    int x;
    int y;
};

// Readable parameter names in test listings (and no raw bytes, which would change from run to run).
void PrintTo(const Placement& placement, std::ostream* out) {
    *out << "x" << placement.x << "_y" << placement.y;
}

class LevelSourcePlacementTest : public testing::TestWithParam<Placement> {};

// Grid rows and object statements go through this same body. Exactly one marker is expected even
// where two characters are written: the pair 11 is one small pipe, not two.
TEST_P(LevelSourcePlacementTest, PlacesTheMarkerAtItsTopLeftCorner) {
    const auto& placement = GetParam();
    const auto level = parse("size 800 768\n" + placement.source);
    // An assertion, not an expectation, because front() on an empty list would be undefined
    // behaviour.
    ASSERT_EQ(level.markers().size(), 1u);
    const auto& marker = level.markers().front();
    EXPECT_EQ(marker.kind, placement.kind);
    EXPECT_EQ(marker.x, placement.x);
    EXPECT_EQ(marker.y, placement.y);
}

// Pipes are written where their foot stands: the digits on row 10 put the foot on the ground top, y 650.
INSTANTIATE_TEST_SUITE_P(Cells, LevelSourcePlacementTest,
                         testing::Values(Placement{"grid 0\n11|#\nend\n", MarkerKind::Floor, 0, 650},
                                         Placement{"grid 0\n12|.#\nend\n", MarkerKind::Floor, 55, 705},
                                         Placement{"grid 2\n7|B\nend\n", MarkerKind::Brick, 110, 430},
                                         Placement{"grid 0\n7|  ?\nend\n", MarkerKind::CoinQuestion, 110, 430},
                                         Placement{"grid 0\n3|M\nend\n", MarkerKind::MushroomQuestion, 0, 210},
                                         Placement{"grid 0\n7|U\nend\n", MarkerKind::HiddenOneUp, 0, 430},
                                         Placement{"grid 0\n10|S\nend\n", MarkerKind::Stair, 0, 595},
                                         Placement{"grid 4\n10|11\nend\n", MarkerKind::PipeSmall, 220, 540},
                                         Placement{"grid 0\n10|22\nend\n", MarkerKind::PipeMedium, 0, 480},
                                         Placement{"grid 0\n10|33\nend\n", MarkerKind::PipeBig, 0, 425},
                                         Placement{"grid 0\n9|11\nend\n", MarkerKind::PipeSmall, 0, 485}));

// Object statements carry pixel positions that are taken as written, with no snapping to the
// 55-pixel grid. A # after the numbers starts a comment here, whereas inside a grid row it is a
// ground block.
INSTANTIATE_TEST_SUITE_P(Objects, LevelSourcePlacementTest,
                         testing::Values(Placement{"glumpet 700 600\n", MarkerKind::Glumpet, 700, 600},
                                         Placement{"torvik 20 575 # a comment\n", MarkerKind::Torvik, 20, 575},
                                         Placement{"pole 615 129\n", MarkerKind::Pole, 615, 129},
                                         Placement{"cloud small 1 60\n", MarkerKind::CloudSmall, 1, 60},
                                         Placement{"cloud medium 2 70\n", MarkerKind::CloudMedium, 2, 70},
                                         Placement{"cloud big 3 80\n", MarkerKind::CloudBig, 3, 80},
                                         Placement{"bush small 4 595\n", MarkerKind::BushSmall, 4, 595},
                                         Placement{"bush medium 5 595\n", MarkerKind::BushMedium, 5, 595},
                                         Placement{"bush big 6 595\n", MarkerKind::BushBig, 6, 595},
                                         Placement{"hill small 7 585\n", MarkerKind::HillSmall, 7, 585},
                                         Placement{"hill big 8 530\n", MarkerKind::HillBig, 8, 530}));

// The source lists its items out of order on purpose. The reader must sort by y first and by x
// within the same y, so the cloud written last, at y 60, comes out first, and the two ground
// blocks at y 650 come out left to right.
TEST(LevelSourceTest, ListsMarkersInTheLoadersScanOrder) {
    const auto level = parse(
        "size 800 768\n"
        "glumpet 300 600\n"
        "grid 0\n"
        " 7|  ?\n"
        "11|##\n"
        "end\n"
        "cloud small 500 60\n");
    // Stops the test on a wrong count, since the loop below runs over the markers found and would
    // index past the five expected rows if there were more.
    ASSERT_EQ(level.markers().size(), 5u);
    const int expected[][2] = {{500, 60}, {110, 430}, {300, 600}, {0, 650}, {55, 650}};
    for (std::size_t i = 0; i < level.markers().size(); ++i) {
        EXPECT_EQ(level.markers()[i].x, expected[i][0]) << "marker " << i;
        EXPECT_EQ(level.markers()[i].y, expected[i][1]) << "marker " << i;
    }
}

// The three settings are optional, and an unwritten one stays empty, so a caller can tell it from
// a written value. The blank inside the name is kept, but the blank and comment after it are
// dropped.
TEST(LevelSourceTest, SaysItsNameClockAndLookOnlyWhereWritten) {
    const auto said = parse("size 800 768\nname CAVE 2 # under the hills\nclock 100\nlook night\n");
    EXPECT_EQ(said.name(), std::optional<std::string>("CAVE 2"));
    EXPECT_EQ(said.clock(), std::optional<int>(100));
    EXPECT_EQ(said.look(), std::optional<LevelLook>(LevelLook::Night));

    // Settings may stand before the size line, unlike markers, which are refused there. 999 is the
    // highest clock accepted.
    const auto highest = parse("clock 999\nlook dusk\nsize 800 768\n");
    EXPECT_EQ(highest.clock(), std::optional<int>(999));
    EXPECT_EQ(highest.look(), std::optional<LevelLook>(LevelLook::Dusk));

    const auto silent = parse("size 800 768\n");
    EXPECT_FALSE(silent.name());
    EXPECT_FALSE(silent.clock());
    EXPECT_FALSE(silent.look());
}

// Both the carriage return and the blanks before it must vanish. If the carriage return were kept,
// it would be read as an unknown grid character in the row and as part of the number 768 in the
// size line.
TEST(LevelSourceTest, TrailingBlanksAndCarriageReturnsDoNotMatter) {
    const auto level = parse("size 800 768\r\ngrid 0\r\n11|#.  \r\nend\r\n");
    ASSERT_EQ(level.markers().size(), 1u);
    EXPECT_EQ(level.markers().front().x, 0);
}

struct Mistake {
    const char* what;
    std::string source;
    int line;
    std::string message;  // a part of the message that names the fault
};

void PrintTo(const Mistake& mistake, std::ostream* out) {
    *out << mistake.what;
}

class LevelSourceMistakeTest : public testing::TestWithParam<Mistake> {};

// Reaching the line after the parse means the source was accepted, which is itself the failure.
// Only the reader's own error type is caught, so an exception of another type also fails the test.
TEST_P(LevelSourceMistakeTest, IsReportedWithItsLine) {
    const auto& mistake = GetParam();
    try {
        parse(mistake.source);
        FAIL() << mistake.what << " was accepted";
    } catch (const LevelSourceError& error) {
        EXPECT_EQ(error.line(), mistake.line) << mistake.what << ": " << error.what();
        EXPECT_NE(error.message().find(mistake.message), std::string::npos) << mistake.what << ": " << error.what();
        // What the source holds is quoted with escapes: no byte of it can act on the designer's terminal.
        for (const char c : error.message()) {
            // The range also rejects bytes from 0x80 up, whether char is signed (they are
            // negative) or unsigned (they exceed 0x7e). The cast prints the offending byte as a
            // number instead of sending it raw to the terminal.
            EXPECT_TRUE(c >= 0x20 && c <= 0x7e) << mistake.what << ": byte " << static_cast<int>(c);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    Mistakes, LevelSourceMistakeTest,
    testing::Values(
        Mistake{"unknown character", "size 800 768\ngrid 0\n11|##\n10|.x\nend\n", 4, "unknown grid character 'x'"},
        Mistake{"tab in a row", "size 800 768\ngrid 0\n11|#\t#\nend\n", 3, "unknown grid character '\\x09'"},
        Mistake{"escape in a row", "size 800 768\ngrid 0\n11|#\x1b#\nend\n", 3, "unknown grid character '\\x1b'"},
        Mistake{"escape and bell in a statement", "size 800 768\nglumpet\x1b[31m\x07 1 2\n", 2,
                "unknown statement 'glumpet\\x1b[31m\\x07 1 2'"},
        Mistake{"escape in a number", "size 800 768\ntorvik 1\x07 575\n", 2, "not '1\\x07'"},
        Mistake{"quote in a number", "size 800 768\ntorvik 1' 575\n", 2, "not '1\\''"},
        Mistake{"object outside", "size 800 768\nglumpet 800 600\n", 2, "outside the 800 x 768 image"},
        Mistake{"negative position", "size 800 768\ncloud big -1 60\n", 2, "outside"},
        Mistake{"cell outside", "size 100 768\ngrid 1\n11|##\nend\n", 3, "ground at (110, 650) lies outside"},
        Mistake{"pipe too tall", "size 800 768\ngrid 0\n 2|33\nend\n", 3, "big pipe at (0, -15) lies outside"},
        Mistake{"half a pipe", "size 800 768\ngrid 0\n10|2.\nend\n", 3, "a pipe stands on two cells"},
        Mistake{"unknown statement", "size 800 768\nmushroom 1 2\n", 2, "unknown statement 'mushroom 1 2'"},
        Mistake{"unknown size", "size 800 768\nhill medium 1 2\n", 2, "unknown statement"},
        Mistake{"block as object", "size 800 768\nbrick 1 2\n", 2, "unknown statement"},
        Mistake{"name too long", "size 800 768\nname LONGNAME9\n", 2, "at most 8 printable characters"},
        Mistake{"name missing", "size 800 768\nname\n", 2, "expected 'name TEXT'"},
        Mistake{"name with a control byte", "size 800 768\nname 1\a2\n", 2, "printable"},
        Mistake{"name twice", "name 1-2\nsize 800 768\nname 1-3\n", 3, "name is given twice"},
        Mistake{"clock too short", "size 800 768\nclock 99\n", 2, "between 100 and 999"},
        Mistake{"clock too long", "size 800 768\nclock 1000\n", 2, "between 100 and 999"},
        Mistake{"clock not a number", "size 800 768\nclock 3m\n", 2, "not '3m'"},
        Mistake{"clock twice", "size 800 768\nclock 300\nclock 300\n", 3, "clock is given twice"},
        Mistake{"unknown look", "size 800 768\nlook noon\n", 2, "expected 'look day', 'look dusk' or 'look night'"},
        Mistake{"look twice", "size 800 768\nlook dusk\nlook night\n", 3, "look is given twice"},
        Mistake{"not a number", "size 800 768\ntorvik 1O 575\n", 2, "must be a whole number, not '1O'"},
        Mistake{"bad row label", "size 800 768\ngrid 0\n11 ##\nend\n", 3, "expected a grid row"},
        Mistake{"row twice", "size 800 768\ngrid 0\n11|#\n11|.#\nend\n", 4, "row 11 already appears"},
        Mistake{"cell twice", "size 800 768\ngrid 0\n11|##\nend\ngrid 1\n11|#\nend\n", 6, "already filled on line 3"},
        Mistake{"no end", "size 800 768\n\ngrid 0\n11|#\n", 3, "has no 'end'"},
        Mistake{"stray end", "size 800 768\nend\n", 2, "without a 'grid'"},
        Mistake{"marker before size", "glumpet 1 2\nsize 800 768\n", 1, "must come before any marker"},
        Mistake{"no size", "# nothing\n", 1, "no 'size' line"},
        Mistake{"size twice", "size 800 768\nsize 800 768\n", 2, "given twice"},
        // The game's loader skips the 54 columns after a block and the 109 after a pipe in the same pixel row.
        Mistake{"cloud inside a block's columns", "size 800 768\ngrid 0\n3|B\nend\ncloud small 54 210\n", 5,
                "cloud small at (54, 210) is hidden by the brick at (0, 210) from line 3"},
        Mistake{"bush inside a pipe's columns", "size 800 768\nbush small 109 540\ngrid 0\n10|11\nend\n", 2,
                "hidden by the small pipe"},
        Mistake{"two markers on one pixel", "size 800 768\nglumpet 5 600\ntorvik 5 600\n", 3, "hidden by"}));

// The other side of the hidden-marker mistakes: the brick at x 0 hides columns 1 to 54 and the
// small pipe 1 to 109, so 55 and 110 are the first free ones. A skip one column too long would
// refuse this source.
TEST(LevelSourceTest, AMarkerJustPastASkippedSpanIsRead) {
    const auto level = parse("size 800 768\ngrid 0\n3|B\n10|11\nend\ncloud small 55 210\nbush small 110 540\n");
    EXPECT_EQ(level.markers().size(), 4u);
}

}  // namespace

// Sources a stranger may hand the game: sizes whose byte count wraps, control bytes, numbers past any level, lines
// and files past the bounds. Each is refused in one short printable line naming its line, or read as the level it
// is when it lies just within the bounds; none costs more than the bounds allow.
struct Hostile {
    // Unlike a mistake, a row here may also be a source that must be accepted, which puts the last
    // good value beside the first bad one.
    const char* what;
    std::string source;
    int line;             // 0: read, within the bounds
    std::string message;  // a part of the refusal
};

// Prints the short name alone, as some of these sources are megabytes long.
void PrintTo(const Hostile& hostile, std::ostream* out) {
    *out << hostile.what;
}

// Reserves the full length first, so sources of a megabyte and more are built without repeated
// reallocation. Zero times gives an empty string.
std::string repeated(const std::string& text, std::size_t times) {
    std::string all;
    all.reserve(text.size() * times);
    for (std::size_t i = 0; i < times; ++i) {
        all += text;
    }
    return all;
}

// `count` glumpets on the bottom pixel row of a 768-pixel-tall level as wide as needed, none hiding another.
std::string glumpets(std::size_t count) {
    std::string text = "size 20000 768\n";
    for (std::size_t i = 0; i < count; ++i) {
        text += "glumpet " + std::to_string(i) + " 767\n";
    }
    return text;
}

// Some sources hold 4000-character words, so a message can keep under this only by shortening what
// it quotes; the rows for them expect the full byte count in its place.
constexpr std::size_t kMaxMessageLength = 200;

class LevelSourceHostileTest : public testing::TestWithParam<Hostile> {};

TEST_P(LevelSourceHostileTest, IsRefusedInOneShortLineOrReadWithinTheBounds) {
    const auto& hostile = GetParam();
    try {
        const LevelSource level = parse(hostile.source);
        EXPECT_EQ(hostile.line, 0) << hostile.what << " was accepted";
        EXPECT_TRUE(LevelSource::fitsBounds(level.width(), level.height())) << hostile.what;
        EXPECT_LE(level.markers().size(), LevelSource::kMaxMarkers) << hostile.what;
    } catch (const LevelSourceError& error) {
        // Stops here when a source within the bounds is refused, since its row has no line or
        // message to compare with.
        ASSERT_NE(hostile.line, 0) << hostile.what << ": " << error.message();
        EXPECT_EQ(error.line(), hostile.line) << hostile.what << ": " << error.message();
        EXPECT_NE(error.message().find(hostile.message), std::string::npos) << hostile.what << ": " << error.message();
        EXPECT_LE(error.message().size(), kMaxMessageLength) << hostile.what;
        for (const char c : error.message()) {
            EXPECT_TRUE(c >= 0x20 && c <= 0x7e) << hostile.what << ": byte " << static_cast<int>(c);
        }
    }
}

// The bound is 4096 bytes, so this holds 4094.
const std::string kLongest(LevelSource::kMaxLineLength - 2, 'x');  // with "# ", a line of exactly the bound

// The pixel bound is separate from the side bounds: 65536 x 256 is exactly 16,777,216 and is read,
// while 65536 x 257 has legal sides but too many pixels. Column 1191 starts at x 65505, inside the
// widest level; 1192 would start at 65560. For the byte bound, the size line takes 13 bytes and
// the 1023 lines of 1024 take 1,047,552, so 1011 more make exactly 1,048,576 and 1012 are one too
// many. A carriage return ending a line does not count towards its 4096 bytes.
INSTANTIATE_TEST_SUITE_P(
    Hostile, LevelSourceHostileTest,
    testing::Values(
        // 65537 * 65536 * 4 bytes wraps to 262,144 in 32 bits, 1650 * 2147483647 * 4 to 1,650 * -4.
        Hostile{"size whose bytes wrap", "size 65537 65536\n", 1, "at most 65536 x 4096 pixels"},
        Hostile{"size whose height is the largest int", "size 1650 2147483647\n", 1, "not 1650 x 2147483647"},
        Hostile{"size of 3.6 GB", "size 30000 30000\n", 1, "16777216 pixels in all"},
        Hostile{"size one wider than the bound", "size 65537 1\n", 1, "at most"},
        Hostile{"size one taller than the bound", "size 1 4097\n", 1, "at most"},
        Hostile{"size of one pixel more than the bound", "size 65536 257\n", 1, "16777216 pixels in all"},
        Hostile{"size past the int", "size 4294967297 1\n", 1, "whole number"},
        Hostile{"size at the widest", "size 65536 256\n", 0, ""},
        Hostile{"size at the tallest", "size 4096 4096\n", 0, ""},
        Hostile{"a line of a vertical tab", "size 800 768\n\v\n", 2, "unknown statement '\\x0b'"},
        Hostile{"a line of a form feed", "size 800 768\n\f\n", 2, "unknown statement '\\x0c'"},
        Hostile{"blanks around a form feed", "size 800 768\n \f\v \n", 2, "unknown statement"},
        Hostile{"a form feed before size", "\f\nsize 800 768\n", 1, "unknown statement"},
        Hostile{"a grid at the largest int", "size 800 768\ngrid 2147483647\n11|#\nend\n", 2, "columns go from 0"},
        Hostile{"a grid one column past every level", "size 800 768\ngrid 1192\nend\n", 2, "column 1192"},
        Hostile{"a grid at the last column", "size 65536 256\ngrid 1191\nend\n", 0, ""},
        Hostile{"a row of a billion", "size 800 768\ngrid 0\n1000000008|#\nend\n", 3, "rows go from 0 to 74"},
        Hostile{"a row one past every level", "size 800 768\ngrid 0\n75|#\nend\n", 3, "row 75"},
        Hostile{"a row past the int", "size 800 768\ngrid 0\n99999999999|#\nend\n", 3, "expected a grid row"},
        Hostile{"a position past the int", "size 800 768\nglumpet 99999999999 600\n", 2, "whole number"},
        Hostile{"a long statement", "size 800 768\n" + std::string(4000, 'q') + " 1 2\n", 2, "(4004 bytes)"},
        Hostile{"a long number", "size 800 768\nglumpet 1 " + std::string(4000, '7') + "\n", 2, "(4000 bytes)"},
        Hostile{"a line one byte past the bound", "size 800 768\n# " + kLongest + "x\n", 2, "longer than 4096 bytes"},
        Hostile{"a line of 12 MB", "size 800 768\n# " + std::string(12 * 1024 * 1024, 'x') + "\n", 2,
                "longer than 4096 bytes"},
        Hostile{"a line at the bound", "size 800 768\n# " + kLongest + "\n", 0, ""},
        Hostile{"a line at the bound with a carriage return", "size 800 768\r\n# " + kLongest + "\r\n", 0, ""},
        Hostile{"one line more than the bound", "size 800 768\n" + repeated("#\n", LevelSource::kMaxLines), 65537,
                "at most 65536 lines"},
        Hostile{"lines up to the bound", "size 800 768\n" + repeated("#\n", LevelSource::kMaxLines - 1), 0, ""},
        Hostile{"one byte more than the bound",
                "size 800 768\n" + repeated(std::string(1023, '#') + "\n", 1023) + std::string(1012, '#'), 1025,
                "at most 1048576 bytes"},
        Hostile{"a byte past the bound on a long file",
                "size 800 768\n" + repeated("# " + std::string(98, 'c') + "\n", 20000), 10383, "at most 1048576 bytes"},
        Hostile{"bytes up to the bound",
                "size 800 768\n" + repeated(std::string(1023, '#') + "\n", 1023) + std::string(1011, '#'), 0, ""},
        Hostile{"markers up to the bound", glumpets(LevelSource::kMaxMarkers), 0, ""},
        Hostile{"one marker more than the bound", glumpets(LevelSource::kMaxMarkers + 1), 10002,
                "at most 10000 markers"}));

// Two negative sides multiply to a positive count, -1 * -1 being one pixel, so the signs need a
// check of their own. The largest pair would overflow a 32-bit product.
TEST(LevelSourceTest, TheBoundsHoldForEveryPairOfInts) {
    EXPECT_TRUE(LevelSource::fitsBounds(11637, 768));
    EXPECT_TRUE(LevelSource::fitsBounds(LevelSource::kMaxWidth, 256));
    EXPECT_FALSE(LevelSource::fitsBounds(0, 768));
    EXPECT_FALSE(LevelSource::fitsBounds(-1, -1));
    EXPECT_FALSE(LevelSource::fitsBounds(65537, 65536));
    EXPECT_FALSE(LevelSource::fitsBounds(2147483647, 2147483647));
    // The smallest int is written as a subtraction because 2147483648 does not fit an int, so its
    // negation would not be an int literal.
    EXPECT_FALSE(LevelSource::fitsBounds(-2147483647 - 1, -2147483647 - 1));
}

// However long the stream, no more than the bound and one byte is read of it.
TEST(LevelSourceTest, ReadsNoFurtherThanTheBound) {
    // About 3 MB in short lines, 30001 of them: the line length and line count stay within their
    // bounds, so only the byte bound can refuse it.
    std::istringstream in("size 800 768\n" + repeated(std::string(99, '#') + "\n", 30000));
    EXPECT_THROW(LevelSource::parse(in), LevelSourceError);
    // The one byte beyond the bound is what tells a source that is too long from one that ends
    // exactly there. The position is readable only while the stream has not failed; otherwise
    // tellg gives -1 and the check fails.
    EXPECT_EQ(in.tellg(), std::streampos(LevelSource::kMaxBytes + 1));
}
