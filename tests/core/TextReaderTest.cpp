/*
 * Pins down how outside text is read and how it is shown again: numbers, trimming and key-value
 * lines first, then quoting and excerpts, and last the messages of the readers that echo such
 * text. The number and key-value tests fill their outputs with a marker beforehand, so a refused
 * read that still wrote something shows. The echo tests send one string with control bytes through
 * settings, best runs, replays and the command line. Each route is a table row whose function
 * returns the resulting message, and one parameterized test checks them all for the escaped form
 * and for raw bytes.
 */
#include "core/TextReader.h"

#include "app/CommandLine.h"
#include "replay/Replay.h"
#include "settings/Settings.h"
#include "timeattack/PersonalBests.h"

#include "support/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <limits>
#include <sstream>
#include <string>

namespace fs = std::filesystem;

namespace {

// No accepted row of the tables below expects this number, so finding it afterwards means the read
// wrote nothing.
constexpr int kUntouched = 12345;  // what `out` held before a refused read

// One text and its expected outcome; the tables below set `value` to 0 in refused rows, where the
// checks ignore it.
struct NumberCase {
    std::string text;
    bool good;
    long value;  // when good
};

}  // namespace

// The type of `out` sets the upper limit: 2147483647 is the largest 32-bit int and is read, one
// more is refused rather than wrapped or clamped. Leading zeros are plain decimal, so "007" gives
// 7.
TEST(TextReader, AWholeNumberIsTheWholeFieldWithoutASign) {
    const NumberCase cases[] = {
        {"0", true, 0},
        {"42", true, 42},
        {"007", true, 7},
        {"", false, 0},
        {"-1", false, 0},
        {"+1", false, 0},
        {" 1", false, 0},
        {"1 ", false, 0},
        {"1x", false, 0},
        {"x1", false, 0},
        {"1.5", false, 0},
        {"-", false, 0},
        {"2147483647", true, 2147483647},
        {"2147483648", false, 0},
        {"99999999999999999999", false, 0},
    };
    for (const NumberCase& c : cases) {
        // Set afresh for each row, or the value of an earlier accepted row would stand in for the
        // marker.
        int out = kUntouched;
        EXPECT_EQ(TextReader::wholeNumber(c.text, out), c.good) << '"' << c.text << '"';
        EXPECT_EQ(out, c.good ? c.value : kUntouched) << '"' << c.text << '"';
    }
}

TEST(TextReader, ASignOnlyWhereAsked) {
    // Allowing a sign admits one leading minus directly before the digits; a plus stays refused.
    // The last row is one below the smallest 32-bit int.
    const NumberCase cases[] = {
        {"-10", true, -10}, {"10", true, 10},  {"-0", true, 0}, {"+10", false, 0},
        {"--1", false, 0},  {"- 1", false, 0}, {"-", false, 0}, {"-2147483649", false, 0},
    };
    for (const NumberCase& c : cases) {
        int out = kUntouched;
        EXPECT_EQ(TextReader::wholeNumber(c.text, out, TextReader::Sign::Allowed), c.good) << '"' << c.text << '"';
        EXPECT_EQ(out, c.good ? c.value : kUntouched) << '"' << c.text << '"';
    }
    // The text refused for an int just above fits a 64-bit long, so the range follows the output's
    // type and not a fixed limit.
    long wide = kUntouched;
    EXPECT_TRUE(TextReader::wholeNumber("-2147483649", wide, TextReader::Sign::Allowed));
    EXPECT_EQ(wide, -2147483649L);
    // Without the third argument a minus is refused even though the output type is signed.
    EXPECT_FALSE(TextReader::wholeNumber("-5", wide));
}

// The limit is 2^64 - 1, which is read exactly; the next number up is refused instead of wrapping
// to 0.
TEST(TextReader, AStepCountTakesSixtyFourBitsAndRefusesMore) {
    std::uint64_t steps = kUntouched;
    EXPECT_TRUE(TextReader::wholeNumber("18446744073709551615", steps));
    EXPECT_EQ(steps, std::numeric_limits<std::uint64_t>::max());
    // The accepted read overwrote the marker, so it is put back; the two refusals that follow
    // share the one check at the end.
    steps = kUntouched;
    EXPECT_FALSE(TextReader::wholeNumber("18446744073709551616", steps));
    EXPECT_FALSE(TextReader::wholeNumber("-1", steps));
    EXPECT_EQ(steps, static_cast<std::uint64_t>(kUntouched));
}

TEST(TextReader, TrimCutsBlanksTabsAndCarriageReturnsAtBothEnds) {
    EXPECT_EQ(TextReader::trim("  a b \t\r"), "a b");
    EXPECT_EQ(TextReader::trim("\tx"), "x");
    EXPECT_EQ(TextReader::trim(" \t\r "), "");
    EXPECT_EQ(TextReader::trim(""), "");
    EXPECT_EQ(TextReader::trim("a\r\nb"), "a\r\nb");  // only the ends
}

// The comment is cut before the line is judged: "nonsense # = 3" is no pair because its only
// equals sign lies behind the hash, and a line that is all comment counts as blank. An empty key
// or an empty value still makes a pair.
TEST(TextReader, AKeyValueLineSplitsAtTheFirstEqualsAndDropsItsComment) {
    struct Case {
        std::string line;
        TextReader::LineKind kind;
        std::string key;
        std::string value;
    };
    using Kind = TextReader::LineKind;
    const Case cases[] = {
        {"music_volume = 30", Kind::Pair, "music_volume", "30"},
        {"  key_jump=Up, Space\r", Kind::Pair, "key_jump", "Up, Space"},
        {"ghost = on   # race the best run", Kind::Pair, "ghost", "on"},
        {"a = b = c", Kind::Pair, "a", "b = c"},
        {"= 5", Kind::Pair, "", "5"},
        {"fullscreen =", Kind::Pair, "fullscreen", ""},
        {"", Kind::Blank, "", ""},
        {"   \t", Kind::Blank, "", ""},
        {"# music_volume = 30", Kind::Blank, "", ""},
        {"   # indented comment", Kind::Blank, "", ""},
        {"music_volume 50", Kind::NotAPair, "", ""},
        {"nonsense # = 3", Kind::NotAPair, "", ""},
    };
    for (const Case& c : cases) {
        // Only a pair may write to the outputs; for blank lines and non-pairs these markers must
        // survive.
        std::string key = "(unset)";
        std::string value = "(unset)";
        EXPECT_EQ(TextReader::keyValue(c.line, key, value), c.kind) << c.line;
        if (c.kind == Kind::Pair) {
            EXPECT_EQ(key, c.key) << c.line;
            EXPECT_EQ(value, c.value) << c.line;
        } else {
            EXPECT_EQ(key, "(unset)") << c.line;
            EXPECT_EQ(value, "(unset)") << c.line;
        }
    }
}

TEST(TextReader, QuotingShowsEveryUnprintableByteAsAnEscape) {
    EXPECT_EQ(TextReader::quoted("music_volume"), "\"music_volume\"");
    EXPECT_EQ(TextReader::quoted("key_\x1b[31mjump\x07"), "\"key_\\x1b[31mjump\\x07\"");
    // The length is given because a string built from the bare literal would end at its zero byte.
    EXPECT_EQ(TextReader::quoted(std::string("a\0b", 3)), "\"a\\x00b\"");
    EXPECT_EQ(TextReader::quoted("\x7f\x80\xff\t\n\r"), "\"\\x7f\\x80\\xff\\x09\\x0a\\x0d\"");
    // A backslash and the quote itself are escaped, so the quoted text ends only where it seems to.
    EXPECT_EQ(TextReader::quoted("say \"hi\" \\x07"), "\"say \\\"hi\\\" \\\\x07\"");
    // Only the quote character in use is escaped: between single quotes the apostrophe gets a
    // backslash and the double quote stays as it is.
    EXPECT_EQ(TextReader::quoted("don't \"", '\''), "'don\\'t \"'");
    EXPECT_EQ(TextReader::escaped("/home/pem/.config"), "/home/pem/.config");
}

// A message quotes a stranger's line to find it by, never the whole of a long one.
TEST(TextReader, AnExcerptQuotesAShortLineWholeAndALongOneByItsStart) {
    // This text is exactly at the limit and is quoted whole; one byte more brings the cut and the
    // note of the full length, here 41 bytes.
    const std::string longest(TextReader::kExcerptLength, 'a');
    EXPECT_EQ(TextReader::excerpt(longest, '\''), "'" + longest + "'");
    EXPECT_EQ(TextReader::excerpt(longest + "b", '\''), "'" + longest + "'... (41 bytes)");
    EXPECT_EQ(TextReader::excerpt("tab\there"), "\"tab\\x09here\"");
    std::string escapes;
    for (std::size_t i = 0; i < TextReader::kExcerptLength; ++i) {
        escapes += "\\x1b";
    }
    // The limit counts bytes of the input, not characters shown: the excerpt keeps kExcerptLength
    // escapes of four characters each. The size noted is that of the whole input, 12 * 1024 * 1024
    // = 12582912.
    EXPECT_EQ(TextReader::excerpt(std::string(12 * 1024 * 1024, '\x1b')), "\"" + escapes + "\"... (12582912 bytes)");
}

TEST(TextReader, QuotedTextNeverHoldsAByteATerminalActsOn) {
    std::string everyByte;
    // The counter is an int because a char cannot reach 256, and the loop would not end.
    for (int byte = 0; byte < 256; ++byte) {
        everyByte += static_cast<char>(byte);
    }
    const std::string shown = TextReader::quoted(everyByte);
    for (const char c : shown) {
        // Where char is signed, bytes from 0x80 up are negative and fail the lower bound; where it
        // is unsigned they fail the upper one.
        EXPECT_TRUE(c >= 0x20 && c <= 0x7e) << "byte " << static_cast<int>(static_cast<unsigned char>(c));
    }
    // Each of the 256 bytes is one character or one escape: printable ones stay, two are escaped with a backslash.
    constexpr std::size_t kPrintable = 0x7f - 0x20;
    constexpr std::size_t kEscapedWithBackslash = 2;
    // The two quotes around the text, 95 printable bytes, one extra backslash each for the quote
    // and the backslash, and 161 escapes of four characters: 2 + 95 + 2 + 644 = 743.
    EXPECT_EQ(shown.size(), 2 + kPrintable + kEscapedWithBackslash + (256 - kPrintable) * 4);
}

// Every reader of outside text quotes what it echoes through TextReader: a damaged file or a hostile name can hold
// an escape sequence, and a warning printed raw would let it recolour, move or retitle the player's terminal.
namespace {

// It holds no slash and no zero byte, so it can serve as a single file name and pass whole through
// a C string.
const std::string kHostile = "x\x1b[31my\x07";  // ESC starts a colour change, BEL rings

// PrintTo makes the test framework print a row by its name instead of dumping the object's bytes.
struct EchoCase {
    const char* name;
    std::function<std::string(const testing_support::TemporaryFolder& temp)> message;  // what the reader says
    friend void PrintTo(const EchoCase& c, std::ostream* os) { *os << c.name; }
};

// The parent folders come first because opening a stream does not create them. The stream is a
// temporary, so it is closed, and the text written out, before a reader opens the file.
void writeFile(const fs::path& path, const std::string& text) {
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << text;
}

const EchoCase kEchoes[] = {
    {"SettingsKey",
     [](const testing_support::TemporaryFolder& temp) {
         const fs::path path = temp.path / "settings.ini";
         writeFile(path, "key_" + kHostile + "jump = W\n");
         Settings settings;
         std::ostringstream log;
         settings.load(path.string(), log);
         return log.str();
     }},
    {"SettingsFileName",
     [](const testing_support::TemporaryFolder& temp) {
         // The file's content is plain here, so the control bytes in the message can only come
         // from its name.
         const fs::path path = temp.path / (kHostile + ".ini");
         writeFile(path, "nonsense\n");
         Settings settings;
         std::ostringstream log;
         settings.load(path.string(), log);
         return log.str();
     }},
    {"BestRunFolder",
     [](const testing_support::TemporaryFolder& temp) {
         PersonalBests bests((temp.path / kHostile).string(), "0123456789abcdef");
         // The path is asked of the object itself, so the damaged file lies where the load looks
         // for it.
         writeFile(bests.path(), "damaged\n");
         std::ostringstream log;
         bests.load({}, log);
         return log.str();
     }},
    {"ReplayFileName",
     [](const testing_support::TemporaryFolder& temp) {
         // Neither file is created, so the message is the one for a replay that cannot be loaded.
         return Replay::load((temp.path / kHostile).string(), (temp.path / "level.png").string()).error;
     }},
    {"LevelOnTheCommandLine",
     [](const testing_support::TemporaryFolder& temp) {
         const std::string level = (temp.path / kHostile).string();
         const char* argv[] = {"pellimor", "--level", level.c_str()};
         return CommandLine::parse(3, argv).text;
     }},
    {"UnknownArgument",
     [](const testing_support::TemporaryFolder&) {
         const char* argv[] = {"pellimor", kHostile.c_str()};
         return CommandLine::parse(2, argv).text;
     }},
};

class EchoedText : public testing::TestWithParam<EchoCase> {};

TEST_P(EchoedText, ShowsControlBytesAsEscapesAndNeverRaw) {
    testing_support::TemporaryFolder temp("pellimor-echo");
    std::string message = GetParam().message(temp);
    ASSERT_FALSE(message.empty());
    // Finding the escaped form proves that the text was echoed at all; a message that left it out
    // would pass the loop below.
    EXPECT_NE(message.find("\\x1b[31my\\x07"), std::string::npos) << message;
    // A message may end its lines; any other byte outside printable ASCII would reach the terminal as it is.
    for (const char c : message) {
        EXPECT_TRUE(c == '\n' || (c >= 0x20 && c <= 0x7e))
            << "raw byte " << static_cast<int>(static_cast<unsigned char>(c))
            << " in: " << TextReader::escaped(message);
    }
}

// The row's name becomes the end of the test's name, so it must be unique and made of letters,
// digits or underscores.
INSTANTIATE_TEST_SUITE_P(TextReader, EchoedText, testing::ValuesIn(kEchoes),
                         [](const testing::TestParamInfo<EchoCase>& info) { return info.param.name; });

}  // namespace
