/*
 * Runs command lines through CommandLine::parse in memory and checks the Result: whether to play,
 * the exit status, the text to print and the options. The first tests take lines that are
 * accepted, or that only print something and leave with status 0. A table of mistakes then drives
 * one parameterised test, and a last test feeds in damaged image files. Several cases name Assets
 * by a relative path, so the tests must run in the folder that holds it.
 */
#include "app/CommandLine.h"

#include "level/LevelFixture.h"
#include "screens/MainGame.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <ostream>
#include <string>
#include <vector>

namespace {

constexpr const char* kShippedLevel = MainGame::kLevelFile;

// Builds an argument list as main would get it, with the program's name in front so that the first
// word of a case stands at argv[1]. Unlike main's, this argv has no null pointer after the last
// word, so the count is its only bound.
CommandLine::Result parse(std::vector<std::string> words) {
    words.insert(words.begin(), "pellimor");
    std::vector<const char*> argv;
    // The loop must go by reference: argv keeps pointers into the strings of words, and a copy
    // would be gone after each turn. For the same reason words may not change once this loop has
    // begun.
    for (const std::string& word : words) {
        argv.push_back(word.c_str());
    }
    return CommandLine::parse(static_cast<int>(argv.size()), argv.data());
}

int lineCount(const std::string& text) {
    return static_cast<int>(std::count(text.begin(), text.end(), '\n'));
}

TEST(CommandLine, NoArgumentsPlaysTheShippedLevelInTheWindow) {
    const CommandLine::Result result = parse({});
    EXPECT_TRUE(result.play);
    EXPECT_EQ(result.status, 0);
    EXPECT_TRUE(result.options.levelFile.empty());
    // With no level named, levelFile stays empty and levelToPlay falls back to the shipped one.
    EXPECT_EQ(result.options.levelToPlay(), kShippedLevel);
    EXPECT_FALSE(result.options.fullscreen);
}

TEST(CommandLine, HelpListsEveryOptionAndLeavesAtOnce) {
    // The unknown option after --help would be refused with status 2 if parsing went on; status 0
    // shows that it stops at --help.
    const CommandLine::Result result = parse({"--help", "--bogus"});
    EXPECT_FALSE(result.play);
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(result.text, CommandLine::usage());
    for (const char* option : {"--help", "--version", "--edit FILE.level", "--level FILE.png", "--fullscreen"}) {
        EXPECT_NE(result.text.find(option), std::string::npos) << option;
    }
    // Where the player's files are: the settings and the time attack's bests.
    for (const char* folder : {"$XDG_CONFIG_HOME/pellimor/settings.ini", "$XDG_DATA_HOME/pellimor/"}) {
        EXPECT_NE(result.text.find(folder), std::string::npos) << folder;
    }
}

TEST(CommandLine, EditTakesAFileThatNeedNotExistYetAndMakesItAbsolute) {
    const CommandLine::Result result = parse({"--edit", "no-such-folder/new.level", "--fullscreen"});
    ASSERT_TRUE(result.play) << result.text;
    const std::filesystem::path edited(result.options.editFile);
    EXPECT_TRUE(edited.is_absolute());
    // Neither absolute nor lexically_normal needs the file to exist, as canonical would, so the
    // expected path can be worked out for a folder that is not there.
    EXPECT_EQ(edited, std::filesystem::absolute("no-such-folder/new.level").lexically_normal());
    EXPECT_TRUE(result.options.fullscreen);
}

TEST(CommandLine, VersionIsTheProjectsVersion) {
    const CommandLine::Result result = parse({"--version"});
    EXPECT_FALSE(result.play);
    EXPECT_EQ(result.status, 0);
    // The macro has to be a string literal, since the compiler joins it to the words on both
    // sides.
    EXPECT_EQ(result.text, "Pellimor " PELLIMOR_PROJECT_VERSION "\n");
}

TEST(CommandLine, FullscreenAndALevelTogether) {
    const CommandLine::Result result = parse({"--fullscreen", "--level", kShippedLevel});
    ASSERT_TRUE(result.play) << result.text;
    EXPECT_TRUE(result.options.fullscreen);
    // Made absolute, so that it still names the same file if the working directory changes.
    const std::filesystem::path level(result.options.levelFile);
    EXPECT_TRUE(level.is_absolute());
    // equivalent asks the file system whether both paths lead to the same file, so the spelling
    // may differ but the shipped level must exist.
    EXPECT_TRUE(std::filesystem::equivalent(level, kShippedLevel));
    EXPECT_EQ(result.options.levelToPlay(), result.options.levelFile);
}

TEST(CommandLine, AWorldFolderIsMadeAbsolute) {
    const CommandLine::Result result = parse({"--world", "Assets/Sprites/Tile Maps"});
    ASSERT_TRUE(result.play) << result.text;
    EXPECT_EQ(result.options.worldFolder, (std::filesystem::current_path() / "Assets/Sprites/Tile Maps").string());
}

TEST(CommandLine, AWorldFileStandsAloneAndIsMadeAbsolute) {
    // As the file manager gives it: the file's path and nothing else. The card reads it; here it need not exist.
    const CommandLine::Result result = parse({"shared/Shore Walks.pellimor-world"});
    ASSERT_TRUE(result.play) << result.text;
    EXPECT_EQ(result.options.worldFile,
              (std::filesystem::current_path() / "shared/Shore Walks.pellimor-world").string());
    EXPECT_TRUE(result.options.levelFile.empty());
    EXPECT_NE(CommandLine::usage().find("pellimor FILE.pellimor-world"), std::string::npos);
}

TEST(CommandLine, ScreenshotsOfAReplayKeepTheirStepsAndOrder) {
    const CommandLine::Result result =
        parse({"--replay", "game.replay", "--screenshot", "900:later.png", "--screenshot", "0:docs/first.png"});
    ASSERT_TRUE(result.play) << result.text;
    const auto& shots = result.options.screenshots;
    // The size is asserted, not just expected, because the lines below index the list.
    ASSERT_EQ(shots.size(), 2u);
    // Step 900 was given before step 0 and stays first: the list keeps the order of the command
    // line and is not sorted by step.
    EXPECT_EQ(shots[0].step, 900u);
    EXPECT_EQ(shots[1].step, 0u);
    // Made absolute like the replay: the game changes its working directory to find its assets.
    EXPECT_EQ(shots[0].file, (std::filesystem::current_path() / "later.png").string());
    EXPECT_EQ(shots[1].file, (std::filesystem::current_path() / "docs/first.png").string());
}

TEST(CommandLine, EditorPictureKeepsItsFileAndScript) {
    const CommandLine::Result result =
        parse({"--edit", "a.level", "--screenshot-editor", "docs/editor.png", "--editor-script", "Minus Minus"});
    ASSERT_TRUE(result.play) << result.text;
    EXPECT_EQ(result.options.editorScreenshot, (std::filesystem::current_path() / "docs/editor.png").string());
    // The whole script is one argument, spaces included, and is kept as typed. Its words are still
    // checked: the table below has a script refused for an unknown one.
    EXPECT_EQ(result.options.editorScript, "Minus Minus");
}

// The mistakes: each ends the program with status 2 before any window opens.
struct Mistake {
    // Becomes the end of the test's name, so it must be unique in the table and hold only letters,
    // digits and underscores, as GoogleTest demands.
    const char* name;
    // The arguments without the program's name, which parse puts in front.
    std::vector<std::string> words;
    const char* firstLine;  // what the first line must hold
    bool withUsage;         // the usage follows; else the one line is all

    // GoogleTest finds this by the argument's type and prints the case's name in place of its raw
    // bytes.
    friend void PrintTo(const Mistake& c, std::ostream* os) { *os << c.name; }
};

class CommandLineMistake : public testing::TestWithParam<Mistake> {};

// Checks one row of the table: no play, the usage status, a first line that starts with the
// program's name and holds the row's words, and then either the exact usage or nothing more.
TEST_P(CommandLineMistake, SaysWhatIsWrongAndExitsWithTwo) {
    const Mistake& c = GetParam();
    const CommandLine::Result result = parse(c.words);
    EXPECT_FALSE(result.play);
    EXPECT_EQ(result.status, CommandLine::kExitUsage);
    const std::string firstLine = result.text.substr(0, result.text.find('\n'));
    // Searching backwards from position 0 can match only at the very start, so this is a "starts
    // with" check.
    EXPECT_EQ(firstLine.rfind("pellimor: ", 0), 0u) << firstLine;
    // A row may give just a part of the line, such as: not "10:a.bmp".
    EXPECT_NE(firstLine.find(c.firstLine), std::string::npos) << firstLine;
    if (c.withUsage) {
        EXPECT_EQ(result.text, firstLine + "\n" + CommandLine::usage());
    } else {
        // Counts line ends, so the one line must also be closed by a newline; a text without it
        // would count 0 and fail.
        EXPECT_EQ(lineCount(result.text), 1) << result.text;
    }
}

// The rows with usage are mistakes in the words themselves: an unknown or stray word, a missing
// value, options that do not go together. Those without it have well-formed words but a value that
// is refused, such as a missing file or a bad step. Values are refused before combinations are
// looked at: "--screenshot -5:a.png" complains of its value though --replay is missing too, while
// "10:a.png" gets as far as "--screenshot needs --replay".
INSTANTIATE_TEST_SUITE_P(
    Words, CommandLineMistake,
    testing::Values(
        Mistake{"UnknownOption", {"--fast-forward"}, "unknown option --fast-forward", true},
        Mistake{"UnknownAfterAGoodOne", {"--fullscreen", "-x"}, "unknown option -x", true},
        Mistake{"StrayWord", {"level.png"}, "unexpected argument level.png", true},
        Mistake{"LevelWithoutItsFile", {"--level"}, "--level needs FILE.png", true},
        Mistake{"EditWithoutItsFile", {"--edit"}, "--edit needs FILE.level", true},
        Mistake{"EditWhileRecording",
                {"--edit", "a.level", "--record", "a.replay"},
                "--edit cannot be used with --record or --replay",
                true},
        Mistake{"MissingLevel",
                {"--level", "/no/such/level.png"},
                "cannot play the level \"/no/such/level.png\": no such file",
                false},
        Mistake{"FolderAsLevel", {"--level", "Assets"}, "\"Assets\": it is a folder, not an image", false},
        Mistake{"RecordIntoAMissingFolder",
                {"--record", "/no/such/game.replay"},
                "cannot record to \"/no/such/game.replay\": the folder /no/such does not exist",
                false},
        Mistake{"RecordOverAFolder", {"--record", "Assets"}, "record to \"Assets\": it is a folder", false},
        Mistake{"ScreenshotWithoutReplay", {"--screenshot", "10:a.png"}, "--screenshot needs --replay", true},
        Mistake{"ScreenshotWithoutStep",
                {"--replay", "r.replay", "--screenshot", "a.png"},
                "--screenshot needs STEP:FILE.png, a step number and a PNG file, not \"a.png\"",
                false},
        Mistake{"ScreenshotStepNotANumber", {"--screenshot", "-5:a.png"}, "not \"-5:a.png\"", false},
        Mistake{"ScreenshotNotAPng", {"--screenshot", "10:a.bmp"}, "not \"10:a.bmp\"", false},
        Mistake{"ScreenshotWithoutItsValue", {"--screenshot"}, "--screenshot needs STEP:FILE", true},
        Mistake{"EditorScreenshotWithoutEdit",
                {"--screenshot-editor", "a.png"},
                "--screenshot-editor needs --edit FILE",
                true},
        Mistake{"EditorScreenshotNotAPng",
                {"--edit", "a.level", "--screenshot-editor", "a.bmp"},
                "--screenshot-editor needs a PNG file, not \"a.bmp\"",
                false},
        Mistake{"EditorScriptWithoutScreenshot",
                {"--edit", "a.level", "--editor-script", "F1"},
                "--editor-script needs --screenshot-editor FILE",
                true},
        Mistake{"EditorScriptWithAnUnknownWord",
                {"--edit", "a.level", "--screenshot-editor", "a.png", "--editor-script", "F1 Jump"},
                "--editor-script: the editor script knows no \"Jump\"",
                false},
        Mistake{"WorldWithoutAPack",
                {"--world", "/no/such/world"},
                "cannot play the world \"/no/such/world\": no world.pack in the folder",
                false},
        Mistake{
            "TwoWorldFiles", {"a.pellimor-world", "b.pellimor-world"}, "unexpected argument b.pellimor-world", true},
        Mistake{"WorldFileWhileRecording",
                {"a.pellimor-world", "--record", "a.replay"},
                "a world file opens on its own",
                true},
        Mistake{
            "WorldFileInTheEditor", {"--edit", "a.level", "a.pellimor-world"}, "a world file opens on its own", true},
        Mistake{"WorldAndLevel",
                {"--world", "Assets/Sprites/Tile Maps", "--level", kShippedLevel},
                "--level and --world cannot be used together",
                true}),
    [](const auto& info) { return std::string(info.param.name); });

// Files that exist but hold no picture the loader can read: one line, no usage, status 2.
TEST(CommandLine, DamagedLevelImagesAreRefusedWithOneLine) {
    // Serves as the path for every damaged file: its good bytes are read first, then each case
    // overwrites it.
    level_fixture::LevelImage good(64, 64, {});
    std::string shipped;
    {
        std::ifstream in(good.path, std::ios::binary);
        shipped.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    // Makes sure the read worked and that half of the file is a real cut: at least 20 bytes, more
    // than the 8 of a PNG signature. With nothing read, "cut short" would be the same case as
    // "empty".
    ASSERT_GT(shipped.size(), 40u);
    const std::vector<std::pair<const char*, std::string>> damaged = {
        {"cut short", shipped.substr(0, shipped.size() / 2)},
        {"not a picture", "size 110 100\ngrid 0\n 0|##\nend\n"},
        {"empty", ""},
    };
    for (const auto& [name, bytes] : damaged) {
        {
            // The inner block closes the stream, so the bytes are on disk before parse opens the
            // file. Truncating keeps the tail of a longer earlier case from staying behind.
            std::ofstream out(good.path, std::ios::binary | std::ios::trunc);
            out << bytes;
        }
        const CommandLine::Result result = parse({"--level", good.path});
        EXPECT_FALSE(result.play) << name;
        EXPECT_EQ(result.status, CommandLine::kExitUsage) << name;
        // Compares the whole text, which also proves that no usage follows.
        EXPECT_EQ(result.text, "pellimor: cannot play the level \"" + good.path +
                                   "\": not an image the game can read (damaged, or not a PNG)\n")
            << name;
    }
}

}  // namespace
