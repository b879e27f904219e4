// The level a new file starts from passes the level check and ends as the shipped level does around its pole.

#include "world/LevelTemplate.h"

#include "editor/LevelDocument.h"
#include "level/LevelFixture.h"
#include "screens/MainGame.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

namespace {

const std::string kShippedSource = std::string(PELLIMOR_SOURCE_DIR) + "/tools/level/1-1.level";

int poleOf(const LevelSource& level) {
    int poleX = 0;
    for (const auto& marker : level.markers()) {
        poleX = marker.kind == MarkerKind::Pole ? marker.x : poleX;
    }
    return poleX;
}

// The ground and stairs from `fromPole` before the pole on, with x counted from the pole's.
std::vector<std::tuple<MarkerKind, int, int>> endAroundPole(const LevelSource& level, int fromPole) {
    const int poleX = poleOf(level);
    std::vector<std::tuple<MarkerKind, int, int>> result;
    for (const auto& marker : level.markers()) {
        const bool groundOrStair = marker.kind == MarkerKind::Floor || marker.kind == MarkerKind::Stair;
        if (marker.x >= poleX - fromPole && groundOrStair) {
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
    // From the run-up before the last stairs to the level's end, as far past its pole as the shipped level's.
    constexpr int kRunUpBeforePole = 14 * LevelSource::kCellSize;
    const auto end = endAroundPole(level, kRunUpBeforePole);
    EXPECT_EQ(end, endAroundPole(shipped, kRunUpBeforePole));
    EXPECT_GT(end.size(), 40u);
    EXPECT_EQ(level.width() - LevelTemplate::poleX(), shipped.width() - poleOf(shipped));
    const LevelDocument document(level);
    EXPECT_EQ(document.at({int(MainGame::kHeroStartX), 660})->kind, MarkerKind::Floor);
    EXPECT_EQ(document.at({LevelTemplate::poleX(), 300})->kind, MarkerKind::Pole);
    // Short: one screen of start, an open middle with nothing on its ground, and the end.
    EXPECT_LT(level.width(), 3500);
    const int middleX = LevelSource::columnX(LevelTemplate::kStartGroundColumns + 2);
    for (int row = 0; row < 11; ++row) {
        EXPECT_FALSE(document.at({middleX, LevelSource::rowY(row)})) << row;
    }
    EXPECT_EQ(document.at({middleX, LevelSource::rowY(11)})->kind, MarkerKind::Floor);
}

}  // namespace
