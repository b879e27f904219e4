/*
 * Runs the pack and check commands through WorldTool::run in this process and checks the exit
 * status, the printed text and the files made. The fixture gives each test a temporary folder, two
 * streams that hold the output of the latest run, and a small world folder to pack. A typical test
 * writes a folder, packs it into a file, then runs check on that file or reads it with
 * WorldArchive. Wrong command lines, refused input and proofs made on request are covered the same
 * way.
 */
#include "WorldTool.h"

#include "ToolExit.h"
#include "share/WorldArchive.h"
#include "support/FileText.h"
#include "support/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace fs = std::filesystem;
using testing_support::readFile;

namespace {

const fs::path kProject = PELLIMOR_SOURCE_DIR;

// GoogleTest builds a new fixture for each test, so folders and streams are not shared between
// tests, only between the runs within one.
class WorldToolTest : public testing::Test {
protected:
    // Runs the tool with `arguments`, keeping what it says; gives its exit status.
    int run(const WorldTool::Arguments& arguments) {
        // Emptied first, so that exact comparisons and searches see this run alone. A test must
        // look at out and err before it calls run again.
        out.str("");
        err.str("");
        return WorldTool::run(arguments, out, err);
    }
    // A world of two levels of the shipped world, the first with its proof.
    fs::path maker(const std::string& name = "maker") {
        // A second folder in the same test needs another name: create_directories accepts an
        // existing folder, but copy_file throws on an existing file.
        const fs::path folder = temp.path / name;
        fs::create_directories(folder);
        const fs::path shipped = kProject / World::kShippedFolder;
        fs::copy_file(shipped / "1-2.level", folder / "1-2.level");
        fs::copy_file(shipped / "1-3.level", folder / "1-3.level");
        // The proof goes by the level's name with .replay in place of .level. 1-3.level gets none,
        // which gives the tests one proven and one unproven level.
        fs::copy_file(kProject / "tests/playthrough/replays/world/1-2.replay", folder / "1-2.replay");
        // No id, version or licence is given, so the tool has to fill them in.
        std::ofstream(folder / World::kPackFile) << "name = Two Levels\nauthor = Pemble\nlevel = 1-2.level\n"
                                                    "level = 1-3.level\n";
        return folder;
    }
    // Counts line ends, not lines: a last line without its newline is not counted, so a result of
    // 1 also shows that the message is ended.
    static int lines(const std::string& text) { return static_cast<int>(std::count(text.begin(), text.end(), '\n')); }

    testing_support::TemporaryFolder temp{"pellimor-world-tool"};
    std::ostringstream out;
    std::ostringstream err;
};

TEST_F(WorldToolTest, PacksAFolderNamingALevelWithoutAProofAndChecksTheFile) {
    const std::string file = (temp.path / "two.pellimor-world").string();
    ASSERT_EQ(run({"pack", maker().string(), "-o", file}), ToolExit::kOk) << err.str();
    EXPECT_EQ(err.str(), "");
    EXPECT_NE(out.str().find("1-3.level: no proof (1-3.replay); --prove makes one\n"), std::string::npos) << out.str();
    EXPECT_EQ(out.str().find("1-2.level: no proof"), std::string::npos) << out.str();
    EXPECT_NE(out.str().find("packed \"Two Levels\" (2 levels, 1 without a proof)"), std::string::npos) << out.str();

    ASSERT_EQ(run({"check", file}), ToolExit::kOk) << err.str();
    // The whole card is compared, which pins the values the pack file left out: the id two-levels
    // made from the name Two Levels, version 1 and the licence.
    EXPECT_EQ(out.str(),
              "name: Two Levels\nid: two-levels\nversion: 1\nauthor: Pemble\nlicence: CC BY-SA 4.0\nlevels: 2\n"
              "  1-2.level: proof 1-2.replay\n  1-3.level: no proof\n"
              "sound: every member's SHA-256 matches the manifest\n");

    // Without -o, the file is named after the world's id, in the working folder.
    const fs::path here = fs::current_path();
    // The working folder belongs to the whole process, so it is put back before the status is
    // checked. The relative name "maker" below is found through it.
    fs::current_path(temp.path);
    const int status = run({"pack", "maker"});
    fs::current_path(here);
    EXPECT_EQ(status, ToolExit::kOk) << err.str();
    EXPECT_TRUE(fs::is_regular_file(temp.path / "two-levels.pellimor-world"));
    // Equal bytes mean that packing is repeatable: neither the output name nor the way the folder
    // was given, absolute above and relative here, may get into the file.
    EXPECT_EQ(readFile(temp.path / "two-levels.pellimor-world"), readFile(file));
}

// What the card shows comes from a stranger: escaped, so it cannot act on the terminal.
TEST_F(WorldToolTest, TheCardShowsTheFilesTextEscaped) {
    const fs::path folder = maker();
    // Replaces the pack file maker wrote, and lists one level of the two in the folder. The [ is
    // no hex digit, so \x1b ends there as a single escape byte.
    std::ofstream(folder / World::kPackFile) << "name = Red \x1b[31mWorld\nlevel = 1-2.level\n";
    const std::string file = (temp.path / "red.pellimor-world").string();
    ASSERT_EQ(run({"pack", folder.string(), "-o", file}), ToolExit::kOk) << err.str();
    ASSERT_EQ(run({"check", file}), ToolExit::kOk) << err.str();
    EXPECT_EQ(out.str().find('\x1b'), std::string::npos);
    // The doubled backslash stands for one in the output: the single escape byte is shown as the
    // four characters \x1b, and the rest of the name is unchanged.
    EXPECT_NE(out.str().find("name: Red \\x1b[31mWorld\n"), std::string::npos) << out.str();
}

TEST_F(WorldToolTest, ARefusedFileOrFolderIsOneLineWithItsStatus) {
    const std::string hostile = (temp.path / "hostile.pellimor-world").string();
    std::ofstream(hostile) << "not an archive \x1b[31m";
    EXPECT_EQ(run({"check", hostile}), ToolExit::kContentFault);
    EXPECT_EQ(out.str(), "");
    EXPECT_EQ(lines(err.str()), 1) << err.str();
    // Searching backwards from position 0 can match only at the start, so this tests that the line
    // begins with the text. The escape byte in the file's content must not be echoed after it.
    EXPECT_EQ(err.str().rfind("pellimor-world: \"" + hostile + "\": refused: not a world file", 0), 0u) << err.str();
    EXPECT_EQ(err.str().find('\x1b'), std::string::npos);

    // For check, a missing file is a content fault like any other refused file; for pack below, a
    // missing folder is a file fault.
    EXPECT_EQ(run({"check", (temp.path / "none").string()}), ToolExit::kContentFault);
    EXPECT_NE(err.str().find("refused: no such file"), std::string::npos) << err.str();

    EXPECT_EQ(run({"pack", (temp.path / "nowhere").string()}), ToolExit::kFileFault);
    EXPECT_EQ(lines(err.str()), 1) << err.str();
    EXPECT_NE(err.str().find("no world.pack"), std::string::npos) << err.str();

    const fs::path folder = maker();
    // The pack file still lists 1-3.level, so packing meets a named level that is not there, and
    // must leave no output file behind.
    fs::remove(folder / "1-3.level");
    EXPECT_EQ(run({"pack", folder.string(), "-o", (temp.path / "x.pellimor-world").string()}), ToolExit::kFileFault);
    EXPECT_NE(err.str().find("1-3"), std::string::npos) << err.str();
    EXPECT_FALSE(fs::exists(temp.path / "x.pellimor-world"));

    // The world itself is complete here, so the missing output folder is the only cause of the
    // failure; the tool does not create it.
    EXPECT_EQ(run({"pack", maker("other").string(), "-o", (temp.path / "no/such/folder/x.pellimor-world").string()}),
              ToolExit::kFileFault);
    EXPECT_NE(err.str().find("cannot write"), std::string::npos) << err.str();
}

TEST_F(WorldToolTest, AWrongCommandLineGivesTheUsage) {
    // Each row breaks one rule: no command, an unknown one, too few or too many names, an option
    // without its value, a budget that is not a number or is zero, an unknown option.
    const std::vector<WorldTool::Arguments> wrong = {
        {},
        {"unpack", "x"},
        {"pack"},
        {"pack", "a", "b"},
        {"pack", "a", "-o"},
        {"pack", "a", "--budget", "soon"},
        {"pack", "a", "--budget", "0"},
        {"pack", "a", "--fast"},
        {"check"},
        {"check", "a", "b"},
    };
    for (const WorldTool::Arguments& arguments : wrong) {
        // The words are joined for the trace, so a failure shows which command line was run.
        std::string shown;
        for (const std::string& word : arguments) {
            shown += word + " ";
        }
        SCOPED_TRACE(shown);
        EXPECT_EQ(run(arguments), ToolExit::kUsage);
        EXPECT_NE(err.str().find("usage:\n  pellimor-world pack DIR"), std::string::npos) << err.str();
        EXPECT_NE(err.str().find("  pellimor-world check FILE\n"), std::string::npos) << err.str();
    }
}

// --prove makes the missing proof with the solver and packs it; the file then holds a proof of every level.
TEST_F(WorldToolTest, ProveMakesTheMissingProof) {
    const fs::path folder = temp.path / "pit";
    fs::create_directories(folder);
    // Only the level is copied, with no replay beside it, so the proof found later must come from
    // --prove.
    fs::copy_file(kProject / "tests/tools/solve/pit.level", folder / "pit.level");
    std::ofstream(folder / World::kPackFile) << "name = Pit\nlevel = pit.level\n";
    const std::string file = (temp.path / "pit.pellimor-world").string();
    ASSERT_EQ(run({"pack", folder.string(), "-o", file, "--prove", "--budget", "60"}), ToolExit::kOk) << err.str();
    EXPECT_NE(out.str().find("pit.level: proven\n"), std::string::npos) << out.str();
    WorldArchive archive;
    ASSERT_TRUE(archive.read(file)) << archive.refusal();
    // Stops the test on a null result, since the next line reads through the pointer.
    ASSERT_NE(archive.proofOf("pit.level"), nullptr);
    EXPECT_EQ(archive.proofOf("pit.level")->bytes.rfind("pellimor-replay ", 0), 0u);
    EXPECT_TRUE(archive.unproven().empty());

    // A level with no way to its pole stays unproven, said in one line, and the status says so.
    fs::copy_file(kProject / "tests/tools/solve/no-pole.level", folder / "no-pole.level");
    std::ofstream(folder / World::kPackFile) << "name = Pit\nlevel = pit.level\nlevel = no-pole.level\n";
    // Removed first because copy_file does not overwrite.
    fs::remove(folder / "pit.level");
    fs::copy_file(kProject / "tests/tools/solve/pit.level", folder / "pit.level");
    // The fault status does not mean that no file was made: the archive is written over the first
    // one and read back below with the unproven level in it.
    EXPECT_EQ(run({"pack", folder.string(), "-o", file, "--prove", "--budget", "20"}), ToolExit::kContentFault);
    EXPECT_NE(err.str().find("no-pole.level: not proven: "), std::string::npos) << err.str();
    ASSERT_TRUE(archive.read(file)) << archive.refusal();
    // Only the level without a way through is listed, so pit.level still has its proof, and the
    // second read leaves nothing of the first in the archive object's list.
    EXPECT_EQ(archive.unproven(), std::vector<std::string>{"no-pole.level"});
}

}  // namespace
