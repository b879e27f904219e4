/*
 * Tests the floor rules in two ways: on the project's own README and src, and on README texts and
 * small trees made up here. realFloors supplies the parsed README to the tests of the real
 * project, one of which works on a copy in a temporary folder so that it can add a forbidden
 * include and take it out again. The other tests pass their own text to read, build folders with
 * write where they need them, and compare the findings as text through described.
 */
#include "house/HouseFloors.h"
#include "support/FileText.h"
#include "support/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using testing_support::readFile;
using testing_support::TemporaryFolder;

namespace {

const fs::path kProject = PELLIMOR_SOURCE_DIR;

// ADD_FAILURE records the failure and carries on, since the fatal ASSERT macros cannot be used in
// a function that returns a value.
HouseFloors realFloors() {
    std::string error;
    const std::optional<HouseFloors> floors = HouseFloors::read(readFile(kProject / "README.md"), error);
    if (!floors) {
        ADD_FAILURE() << "README.md: " << error;
        // A minimal one-floor house gives the caller something valid to work with after the
        // failure is recorded.
        return *HouseFloors::read(std::string(HouseFloors::kHeading) + "\n- `core`\n", error);
    }
    return *floors;
}

std::vector<std::string> described(const std::vector<HouseFloors::Finding>& findings) {
    std::vector<std::string> lines;
    for (const HouseFloors::Finding& finding : findings) {
        lines.push_back(finding.describe());
    }
    return lines;
}

std::string joined(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines) {
        text += line + "\n";
    }
    return text;
}

// Replaces a file's whole content, creating its folders first if needed. The stream is a temporary
// that closes at the end of the statement, so the text is written out before a check reads it.
void write(const fs::path& path, const std::string& text) {
    fs::create_directories(path.parent_path());
    std::ofstream(path) << text;
}

}  // namespace

TEST(HouseFloorsTest, NoIncludeOfTheGameGoesUpAFloor) {
    // Wider than the test's name: check also reports folders and files that do not fit the README,
    // and any of these fails it too.
    const std::vector<std::string> findings = described(realFloors().check(kProject / "src"));
    EXPECT_TRUE(findings.empty()) << joined(findings);
}

// Nothing but the roof includes the roof, and the ground floor includes nothing above it.
TEST(HouseFloorsTest, TheGroundIsCoreAloneAndTheRoofIsAppAlone) {
    const HouseFloors floors = realFloors();
    // front and back need a list that is not empty, and two floors keep them from being the same
    // one.
    ASSERT_GE(floors.floors().size(), 2u);
    EXPECT_EQ(floors.floors().front(), std::vector<std::string>{"core"});
    EXPECT_EQ(floors.floors().back(), std::vector<std::string>{"app"});
}

// The world file stands above what it proves levels with and below what offers it: the world below it knows no
// archive, and the level select asks for an export through its choice, never by including it.
TEST(HouseFloorsTest, TheWorldFileStandsAboveTheSolverAndBelowTheEditor) {
    const HouseFloors floors = realFloors();
    // Reading an empty optional below would be undefined, so a folder missing from the README has
    // to stop the test here.
    ASSERT_TRUE(floors.floorOf("share") && floors.floorOf("solver") && floors.floorOf("editor"));
    EXPECT_GT(*floors.floorOf("share"), *floors.floorOf("solver"));
    EXPECT_LT(*floors.floorOf("share"), *floors.floorOf("editor"));
    EXPECT_GT(*floors.floorOf("share"), *floors.floorOf("world"));
    EXPECT_GT(*floors.floorOf("share"), *floors.floorOf("screens"));
}

// The real tree with one include planted: each is named by file, line and include, and nothing else is.
TEST(HouseFloorsTest, AnIncludePlantedInTheRealTreeIsCaught) {
    struct Plant {
        std::string file;
        std::string line;
        std::string include;
    };
    // The rows also vary how an include can be written: in angle brackets, with blanks around the
    // hash, and by a path from the file's own folder.
    const std::vector<Plant> plants = {
        {"core/Globals.h", "#include \"sprites/MySprite.h\"", "sprites/MySprite.h"},
        {"screens/Lives.cpp", "#include \"app/Game.h\"", "app/Game.h"},
        {"player/Pemble.h", "#include \"items/Pole.h\"", "items/Pole.h"},
        {"powerups/MoveablesManager.cpp", "#include \"level/GameItemsManager.h\"", "level/GameItemsManager.h"},
        {"level/MapLoader.cpp", "#include \"enemies/EnemyManager.h\"", "enemies/EnemyManager.h"},
        {"levelsource/LevelChecker.cpp", "#include \"screens/MainGame.h\"", "screens/MainGame.h"},
        {"world/MyLevels.cpp", "#include <editor/LevelDocument.h>", "editor/LevelDocument.h"},
        {"session/Session.cpp", "  #  include \"../app/Game.h\"", "../app/Game.h"},
        {"world/World.cpp", "#include \"share/WorldArchive.h\"", "share/WorldArchive.h"},
        {"share/WorldArchive.cpp", "#include \"editor/LevelEditor.h\"", "editor/LevelEditor.h"},
    };
    const HouseFloors floors = realFloors();
    TemporaryFolder temporary("pellimor-house");
    const fs::path tree = temporary.path / "src";
    fs::copy(kProject / "src", tree, fs::copy_options::recursive);
    for (const Plant& plant : plants) {
        SCOPED_TRACE(plant.file);
        const fs::path file = tree / plant.file;
        const std::string original = readFile(file);
        ASSERT_FALSE(original.empty());
        const std::vector<std::string> lines = testing_support::linesOf(original);
        write(file, original + plant.line + "\n");

        const std::vector<HouseFloors::Finding> findings = floors.check(tree);
        // Exactly one finding: the plant is caught, and the rest of the copied tree adds nothing.
        ASSERT_EQ(findings.size(), 1u) << joined(described(findings));
        EXPECT_EQ(findings[0].file, "src/" + plant.file);
        EXPECT_EQ(findings[0].line, static_cast<int>(lines.size()) + 1);
        EXPECT_EQ(findings[0].include, plant.include);
        // Stops before the room and floor numbers, which can change whenever the README's floors
        // do.
        EXPECT_NE(findings[0].describe().find("src/" + plant.file + ":" + std::to_string(lines.size() + 1) +
                                              ": #include \"" + plant.include + "\": goes up from "),
                  std::string::npos)
            << findings[0].describe();
        write(file, original);
    }
    EXPECT_TRUE(floors.check(tree).empty());
}

// A small house of four floors, one room sharing the second with another.
TEST(HouseFloorsTest, ChecksEveryIncludeOfASmallTree) {
    // Holds decoys that must not become floors: a list item before the section, a line of prose
    // inside it and a list item after the next heading.
    const std::string readme =
        "# A house\n\n## Layout\n\n- `app` is not a floor here\n\n## Floors\n\nLowest first.\n\n"
        "- `core`\n- `sprites` `items`\n- `screens`\n- `app`\n\n## After\n\n- `later`\n";
    std::string error;
    const std::optional<HouseFloors> floors = HouseFloors::read(readme, error);
    ASSERT_TRUE(floors) << error;
    ASSERT_EQ(floors->floors().size(), 4u);

    struct Case {
        std::string name;
        std::map<std::string, std::string> files;  // below src/, besides one empty file in every room
        std::vector<std::string> findings;
    };
    const std::vector<Case> cases = {
        {"down, along and libraries",
         {{"screens/Lives.cpp",
           "#include \"screens/Lives.h\"\n#include \"core/Globals.h\"\n#include \"items/Block.h\"\n"
           "#include \"Level.h\"\n#include <SFML/Graphics.hpp>\n#include \"SFML/Window.hpp\"\n#include <vector>\n"},
          {"screens/Level.h", ""},
          {"sprites/MySprite.h", "#include \"items/Block.h\"\n"},
          {"items/Block.h", "#include \"sprites/MySprite.h\"\n"},
          {"app/Game.cpp", "#include \"screens/Lives.h\"\n#include \"core/Globals.h\"\n"}},
         {}},
        {"up from a header and a source",
         {{"core/Globals.h", "#pragma once\n\n#include \"items/Block.h\"\n"},
          {"items/Block.cpp", "#include \"items/Block.h\"\n// #include \"app/Game.h\"\n#include <app/Game.h>\n"}},
         {"src/core/Globals.h:3: #include \"items/Block.h\": goes up from core (floor 1) to items (floor 2)",
          "src/items/Block.cpp:3: #include \"app/Game.h\": goes up from items (floor 2) to app (floor 4)"}},
        {"up from its own folder and from a nested one",
         {{"screens/Lives.cpp", "#include \"../app/Game.h\"\n"},
          {"app/Game.h", ""},
          {"sprites/draw/Sheet.h", "\n # include \"screens/Lives.h\"\n"}},
         {"src/screens/Lives.cpp:1: #include \"../app/Game.h\": goes up from screens (floor 3) to app (floor 4)",
          "src/sprites/draw/Sheet.h:2: #include \"screens/Lives.h\": goes up from sprites (floor 2) to screens "
          "(floor 3)"}},
        {"rooms the floors do not know",
         {{"extra/Thing.cpp", "#include \"app/Game.h\"\n"}, {"main.cpp", "#include \"app/Game.h\"\n"}},
         {"src/extra: a folder on no floor of the README", "src/main.cpp: a source file in no room"}},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        TemporaryFolder temporary("pellimor-house");
        const fs::path tree = temporary.path / "src";
        // Each room needs a folder, or check would add a finding for the missing one.
        for (const std::string room : {"core", "sprites", "items", "screens", "app"}) {
            write(tree / room / "Empty.h", "");
        }
        for (const auto& [path, text] : test.files) {
            write(tree / path, text);
        }
        // Order counts here: check reports the top level first, then the includes with files
        // sorted by path.
        EXPECT_EQ(described(floors->check(tree)), test.findings);
    }
}

TEST(HouseFloorsTest, AFloorWithoutItsFolderIsNamed) {
    std::string error;
    const std::optional<HouseFloors> floors =
        HouseFloors::read("## Floors\n- `core`\n- `level` `gone`\n- `app`\n", error);
    ASSERT_TRUE(floors) << error;
    TemporaryFolder temporary("pellimor-house");
    for (const std::string room : {"core", "level", "app"}) {
        write(temporary.path / "src" / room / "Empty.h", "");
    }
    // The trailing slash makes check strip the empty last part; otherwise the finding would not
    // start with src.
    EXPECT_EQ(described(floors->check(temporary.path / "src/")),
              std::vector<std::string>{"src/gone: on a floor of the README but no folder"});
}

TEST(HouseFloorsTest, RefusesFloorsItCannotRead) {
    struct Case {
        std::string readme;
        std::string error;
    };
    const std::vector<Case> cases = {
        {"# Pellimor\n\n## Layout\n\n- `core`\n", "no section \"## Floors\""},
        {"## Floors\n\nNothing yet.\n\n## Layout\n\n- `core`\n", "the section \"## Floors\" lists no floor"},
        {"## Floors\n- `core`\n- level\n", "line 3 is no list of folders in backticks: - level"},
        {"## Floors\n- `core`\n- `level`, `items`\n", "line 3 is no list of folders in backticks: - `level`, `items`"},
        {"## Floors\n- `core`\n- \n", "line 3 is no list of folders in backticks: - "},
        {"## Floors\n- `core`\n- `level` `items`\n- `app` `level`\n", "line 4 puts `level` on a second floor"},
        {"## Floors\n- `core`\n- `items` `items`\n", "line 3 puts `items` on a second floor"},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.readme);
        std::string error;
        const std::optional<HouseFloors> floors = HouseFloors::read(test.readme, error);
        EXPECT_EQ(floors.has_value(), test.error.empty());
        EXPECT_EQ(error, test.error);
    }
}
