#include "RepeatedLevel.h"
#include "ResetFloor.h"

#include "level/MarkerColour.h"
#include "levelsource/LevelSource.h"
#include "levelsource/LevelSourceError.h"
#include "screens/MainGame.h"
#include "world/LevelFile.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

namespace {

constexpr const char* kMaps = "Assets/Sprites/Tile Maps/";

std::string readText(const std::string& file) {
    std::ifstream in(file);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::string describe(const std::vector<LevelMarkers::Marker>& markers) {
    std::ostringstream out;
    for (const LevelMarkers::Marker& marker : markers) {
        out << marker.x << "," << marker.y << " " << marker.row->name << "\n";
    }
    return out.str();
}

}  // namespace

// The parse-and-build floor builds from the markers its source gives straight, without a picture: they must be the
// very markers the game scans from the picture the source makes, and the shipped level's source must be the shipped
// picture, or the floor builds another level than the one it bounds.
TEST(ResetFloor, ASourcesMarkersAreThoseTheGameScansFromItsPicture) {
    struct Case {
        std::string source;
        std::string played;  // the file the game plays
    };
    std::vector<Case> cases{{"tools/level/1-1.level", MainGame::kLevelFile}};
    for (const char* name : {"1-2", "1-3", "1-4", "1-5", "1-6"}) {
        const std::string file = std::string(kMaps) + name + ".level";
        cases.push_back({file, file});
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(c.source);
        std::istringstream in(readText(c.source));
        const std::vector<LevelMarkers::Marker> floor = ResetFloor::markersOf(LevelSource::parse(in));
        testing::internal::CaptureStdout();
        const std::shared_ptr<const LevelFile> played = LevelFile::read(c.played);
        testing::internal::GetCapturedStdout();
        ASSERT_NE(played, nullptr);
        ASSERT_GT(played->markers.size(), 100u);
        EXPECT_EQ(describe(floor), describe(played->markers));
    }
    LevelFile::forget();
}

TEST(ResetFloor, ParseAndBuildRefusesASourceWithAMistake) {
    ResetFloor floor;
    EXPECT_THROW(floor.parseAndBuild("size 600 768\nglumpet 700 10\n"), LevelSourceError);
}

// The long levels repeat the shipped one: every marker once a copy, each copy a level width further right, in the
// loader's scan order (row by row from the top, left to right), as a picture of them side by side would be scanned.
TEST(RepeatedLevel, RepeatsEveryMarkerAWidthApartInScanOrder) {
    const MarkerColour* brick = MarkerColours::named("brick");
    const MarkerColour* cloud = MarkerColours::named("small cloud");
    const std::vector<LevelMarkers::Marker> shipped{{10, 45, brick}, {300, 45, cloud}, {0, 650, brick}};
    const unsigned width = 400;
    struct Case {
        int factor;
        std::string expected;
    };
    const Case cases[] = {
        {1, "10,45 brick\n300,45 small cloud\n0,650 brick\n"},
        {3,
         "10,45 brick\n300,45 small cloud\n410,45 brick\n700,45 small cloud\n810,45 brick\n1100,45 small cloud\n"
         "0,650 brick\n400,650 brick\n800,650 brick\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.factor);
        EXPECT_EQ(describe(RepeatedLevel::markers(shipped, width, c.factor)), c.expected);
    }
}
