// The level a new file starts from passes the level check and ends as the shipped level does around its pole.

#include "editor/LevelTemplate.h"

#include "editor/LevelDocument.h"
#include "level/LevelFixture.h"
#include "player/Pemble.h"
#include "screens/MainGame.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

namespace {

const std::string kShippedSource = std::string(PELLIMOR_SOURCE_DIR) + "/tools/level/1-1.level";

// The ground and stairs from `firstX` on, with x counted from the pole's.
std::vector<std::tuple<MarkerKind, int, int>> endAroundPole(const LevelSource& level, int firstX) {
    int poleX = 0;
    for (const auto& marker : level.markers()) {
        poleX = marker.kind == MarkerKind::Pole ? marker.x : poleX;
    }
    std::vector<std::tuple<MarkerKind, int, int>> result;
    for (const auto& marker : level.markers()) {
        const bool groundOrStair = marker.kind == MarkerKind::Floor || marker.kind == MarkerKind::Stair;
        if (marker.x >= firstX && groundOrStair) {
            result.emplace_back(marker.kind, marker.x - poleX, marker.y);
        }
    }
    return result;
}

TEST(LevelTemplateTest, PassesTheLevelCheckAndReadsBackAsItself) {
    level_fixture::keepGraphicsContext();
    const LevelDocument level(LevelTemplate::make());
    for (const LevelProblem& problem : level.problems()) {
        ADD_FAILURE() << problem.at.x << ", " << problem.at.y << ": " << problem.message;
    }
    std::istringstream in(level.text());
    const LevelSource again = LevelSource::parse(in);
    EXPECT_EQ(again.markers().size(), level.markers().size());
    EXPECT_FALSE(again.openingComment().empty());
}

TEST(LevelTemplateTest, EndsAsTheShippedLevelAroundItsPoleWithGroundUnderTheStart) {
    const LevelSource level = LevelTemplate::make();
    std::ifstream in(kShippedSource);
    const LevelSource shipped = LevelSource::parse(in);
    // The shipped level's last section, from its stairs' run-up to the image's end.
    constexpr int kLastSectionX = 8745;
    EXPECT_EQ(endAroundPole(level, kLastSectionX), endAroundPole(shipped, kLastSectionX));
    const LevelDocument document(level);
    EXPECT_EQ(document.at({int(MainGame::kHeroStartX), 660})->kind, MarkerKind::Floor);
    EXPECT_EQ(document.at({int(Pemble::kCastleDoorX) - LevelTemplate::kDoorPastPole, 300})->kind, MarkerKind::Pole);
}

}  // namespace
