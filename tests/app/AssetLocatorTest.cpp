/*
 * Checks the search for the Assets folder in its stages: candidates() lists the places to try,
 * firstHoldingAssets() picks one of them, and enterFirstHoldingAssets() makes it the working
 * directory or reports where it looked. The list tests compare paths that need not exist on the
 * machine; the fixture's tests build small folder trees under the directory they have entered. The
 * last test asks about the running test program itself.
 */
#include "app/AssetLocator.h"

#include "app/ScopedWorkingDirectory.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {
namespace fs = std::filesystem;
using Places = std::vector<fs::path>;

TEST(AssetLocatorTest, TriesTheWorkingDirectoryThenThePlacesAroundTheProgram) {
    // The third argument is taken from the program's folder: /opt/pellimor/bin with
    // ../share/pellimor gives /opt/pellimor/share/pellimor. The configured folder comes last,
    // after the places found around the program.
    EXPECT_EQ(AssetLocator::candidates("/home/ann/games", "/opt/pellimor/bin/pellimor", "../share/pellimor",
                                       "/usr/local/share/pellimor"),
              (Places{"/home/ann/games", "/opt/pellimor/bin", "/opt/pellimor", "/opt/pellimor/share/pellimor",
                      "/usr/local/share/pellimor"}));
}

TEST(AssetLocatorTest, NamesEachPlaceOnce) {
    struct Case {
        const char* what;
        fs::path workingDirectory;
        fs::path executable;
        Places expected;
    };
    const Case cases[] = {
        {"installed: the data folder beside the program is the configured one",
         "/home/ann",
         "/usr/bin/pellimor",
         {"/home/ann", "/usr/bin", "/usr", "/usr/share/pellimor"}},
        {"the Debian package: the program in /usr/games, beside /usr/share as /usr/bin is",
         "/home/ann",
         "/usr/games/pellimor",
         {"/home/ann", "/usr/games", "/usr", "/usr/share/pellimor"}},
        {"started from its own folder",
         "/src/pellimor/build",
         "/src/pellimor/build/pellimor",
         {"/src/pellimor/build", "/src/pellimor", "/src/pellimor/share/pellimor", "/usr/share/pellimor"}},
        {"a program at the root: its folder and its parent are one",
         "/tmp",
         "/pellimor",
         {"/tmp", "/", "/share/pellimor", "/usr/share/pellimor"}},
        {"the executable could not be read", "/tmp", "", {"/tmp", "/usr/share/pellimor"}},
    };
    // The relative folder ends in a slash here, and the slash must be gone before places are
    // compared: from /usr/bin it leads to /usr/share/pellimor, which is also the configured folder
    // and may stand in the list only once.
    for (const Case& c : cases) {
        EXPECT_EQ(
            AssetLocator::candidates(c.workingDirectory, c.executable, "../share/pellimor/", "/usr/share/pellimor"),
            c.expected)
            << c.what;
    }
}

class AssetLocatorFolderTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A failed assertion in SetUp() keeps the test body from running, so no folders are made
        // in a directory that was not entered.
        ASSERT_TRUE(scope.entered());
        // Read back from the system, so it has the same form as the current_path() the tests
        // compare it with.
        root = fs::current_path();
        for (const char* name : {"empty", "first", "second", "file"}) {
            fs::create_directory(root / name);
        }
        fs::create_directory(root / "first" / "Assets");
        fs::create_directory(root / "second" / "Assets");
        // An entry of the right name but the wrong kind, which the search must pass over.
        std::ofstream(root / "file" / "Assets") << "a file, not a folder";
    }

    ScopedWorkingDirectory scope;
    fs::path root;
};

TEST_F(AssetLocatorFolderTest, TheFirstPlaceHoldingAnAssetsFolderWins) {
    // "second" is listed before "first", so the answer shows that the order of the list decides,
    // not the order of names.
    EXPECT_EQ(AssetLocator::firstHoldingAssets({root / "empty", root / "file", root / "second", root / "first"}),
              root / "second");
    EXPECT_EQ(AssetLocator::firstHoldingAssets({root / "missing", root / "first"}), root / "first");
    EXPECT_EQ(AssetLocator::firstHoldingAssets({root / "empty", root / "file", root / "missing"}), fs::path());
    EXPECT_EQ(AssetLocator::firstHoldingAssets({}), fs::path());
}

// A package unpacked anywhere (or a prefix moved): the program in games/ finds the data folder beside it, though the
// folder it was configured for holds nothing.
TEST_F(AssetLocatorFolderTest, AProgramInAGamesFolderFindsTheDataFolderBesideIt) {
    fs::create_directories(root / "usr" / "games");
    fs::create_directories(root / "usr" / "share" / "pellimor" / "Assets");
    // The list runs: empty, usr/games, usr, usr/share/pellimor, then the configured folder. The
    // first three hold no Assets, so the fourth wins before the absent one is tried.
    const Places places = AssetLocator::candidates(root / "empty", root / "usr" / "games" / "pellimor",
                                                   "../share/pellimor", root / "configured-but-absent");
    EXPECT_EQ(AssetLocator::firstHoldingAssets(places), root / "usr" / "share" / "pellimor");
}

TEST_F(AssetLocatorFolderTest, EntersTheFolderAndSaysNothing) {
    std::ostringstream errors;
    EXPECT_TRUE(AssetLocator::enterFirstHoldingAssets({root / "empty", root / "second"}, errors));
    EXPECT_EQ(fs::current_path(), root / "second");
    // A relative path, so it is found only if the working directory really changed.
    EXPECT_TRUE(fs::is_directory("Assets"));
    EXPECT_EQ(errors.str(), "");
}

TEST_F(AssetLocatorFolderTest, WithoutAssetsItStaysAndNamesEveryPlaceOnOneLine) {
    std::ostringstream errors;
    EXPECT_FALSE(AssetLocator::enterFirstHoldingAssets({root / "empty", root / "file", "/no/such/place"}, errors));
    EXPECT_EQ(fs::current_path(), root);
    EXPECT_EQ(errors.str(), "Pellimor cannot find its Assets folder; it looked in: " + (root / "empty").string() +
                                ", " + (root / "file").string() + ", /no/such/place\n");
}

TEST(AssetLocatorTest, ThisProgramIsFoundThroughTheRunningExecutable) {
    const Places places = AssetLocator::programPlaces();
    // The places are indexed up to 2 below, so a shorter list has to end the test here.
    ASSERT_GE(places.size(), 3u);
    EXPECT_EQ(places[0], fs::current_path());
    // The test program is built in tests/ of the build tree.
    EXPECT_EQ(places[1], fs::path(PELLIMOR_BINARY_DIR) / "tests");
    EXPECT_EQ(places[2], fs::path(PELLIMOR_BINARY_DIR));
}
}  // namespace
