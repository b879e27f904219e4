#include "levelsource/LevelChecker.h"

#include "level/LevelFixture.h"
#include "level/LevelMarkers.h"
#include "levelsource/LevelSource.h"
#include "screens/MainGame.h"
#include "support/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

using level_fixture::LevelImage;
using level_fixture::Marker;
using Severity = LevelProblem::Severity;

namespace {

const sf::Color kGround = level_fixture::markerColour("ground block");
const sf::Color kPole = level_fixture::markerColour("flag pole");
const sf::Color kGlumpet = level_fixture::markerColour("Glumpet start");
const sf::Color kBrick = level_fixture::markerColour("brick");
const sf::Color kCoinBlock = level_fixture::markerColour("coin block");
const sf::Color kSmallPipe = level_fixture::markerColour("small pipe");
const unsigned kSkyWidth = unsigned(MainGame::kSkyWidth);
const unsigned kHeight = unsigned(MainGame::kViewHeight);
constexpr unsigned kCell = 55;
constexpr unsigned kGroundY = 650;
// The pole stands on the ground with its castle around the door at x 10935, as in the shipped level.
constexpr unsigned kPoleX = 10615;
constexpr unsigned kPoleY = 129;
// The ground at the level's end: 20 blocks from here, under the pole and past the castle door.
constexpr unsigned kEndGroundX = 10010;
constexpr unsigned kEndGroundBlocks = 20;
constexpr unsigned kGapBlock = 14;  // the block at x 10780, between the pole and the door

// The smallest sound level: ground under the hero's start, and the pole on ground that runs past the castle door.
std::vector<Marker> soundLevel(bool startGround = true, bool pole = true, unsigned missingEndBlock = ~0u) {
    std::vector<Marker> markers;
    for (unsigned x = 0; startGround && x < 4 * kCell; x += kCell) {
        markers.push_back({x, kGroundY, kGround});
    }
    if (pole) {
        markers.push_back({kPoleX, kPoleY, kPole});
    }
    for (unsigned i = 0; i < kEndGroundBlocks; ++i) {
        if (i != missingEndBlock) {
            markers.push_back({kEndGroundX + i * kCell, kGroundY, kGround});
        }
    }
    return markers;
}

std::vector<Marker> soundLevelWith(std::vector<Marker> extra) {
    std::vector<Marker> markers = soundLevel();
    markers.insert(markers.end(), extra.begin(), extra.end());
    return markers;
}

std::vector<Marker> soundLevelWithPoleAt(unsigned x, unsigned y) {
    std::vector<Marker> markers = soundLevel(true, false);
    markers.push_back({x, y, kPole});
    return markers;
}

std::vector<LevelProblem> check(unsigned width, const std::vector<Marker>& markers) {
    level_fixture::keepGraphicsContext();
    LevelImage image(width, kHeight, markers, ".tga");
    std::vector<LevelProblem> problems;
    EXPECT_TRUE(LevelChecker::check(image.path, problems));
    return problems;
}

std::string listed(const std::vector<LevelProblem>& problems) {
    std::string text;
    for (const auto& problem : problems) {
        text +=
            "(" + std::to_string(problem.at.x) + ", " + std::to_string(problem.at.y) + ") " + problem.message + "\n";
    }
    return text;
}

// One fault painted into the sound level, and the one finding it must bring.
struct FaultCase {
    const char* name;
    unsigned width;
    std::vector<Marker> markers;
    Severity severity;
    sf::Vector2i at;
    const char* says;
};

std::vector<FaultCase> faultCases() {
    return {
        {"BlackHalfTransparent",
         kSkyWidth,
         soundLevelWith({{2000, 300, {0, 0, 0, 128}}}),
         Severity::Error,
         {2000, 300},
         "alpha 128 but a ground block marker must be fully opaque"},
        {"PipeGreenOffByOne",
         kSkyWidth,
         soundLevelWith({{2000, 300, {0, 254, 0}}}),
         Severity::Error,
         {2000, 300},
         "close to the big pipe colour"},
        {"StrayColour",
         kSkyWidth,
         soundLevelWith({{2000, 300, {200, 30, 120}}}),
         Severity::Warning,
         {2000, 300},
         "creates nothing"},
        {"MarkerInSkippedColumns",
         kSkyWidth,
         soundLevelWith({{2000, 300, kGround}, {2030, 300, kBrick}}),
         Severity::Error,
         {2030, 300},
         "brick marker is never read"},
        {"MarkerJustPastPipe",
         kSkyWidth,
         soundLevelWith({{2000, 300, kSmallPipe}, {2109, 300, kCoinBlock}}),
         Severity::Error,
         {2109, 300},
         "after the small pipe at (2000, 300)"},
        {"OverlappingBlocks",
         kSkyWidth,
         soundLevelWith({{2000, 300, kGround}, {2000, 330, kGround}}),
         Severity::Error,
         {2000, 330},
         "overlaps the ground block at (2000, 300)"},
        {"GlumpetInsideBlock",
         kSkyWidth,
         soundLevelWith({{2000, 300, kGround}, {2010, 310, kGlumpet}}),
         Severity::Error,
         {2010, 310},
         "Glumpet starts inside the ground block"},
        {"NoPole", kSkyWidth, soundLevel(true, false), Severity::Error, {0, 0}, "no flag pole"},
        {"SecondPole",
         kSkyWidth,
         soundLevelWith({{5000, kPoleY, kPole}}),
         Severity::Error,
         {5000, int(kPoleY)},
         "2 flag poles, at (5000, 129) and (10615, 129)"},
        {"NothingUnderStart", kSkyWidth, soundLevel(false), Severity::Error, {100, 600}, "nothing below"},
        {"PoleTooShortForFoot",
         kSkyWidth,
         soundLevelWithPoleAt(kPoleX, 100),
         Severity::Error,
         {kPoleX, 100},
         "the pole ends at y 621"},
        {"WalkBlocked",
         kSkyWidth,
         soundLevelWith({{10800, 595, kGround}}),
         Severity::Error,
         {10800, 595},
         "blocks the hero's walk"},
        {"GapInWalk",
         kSkyWidth,
         soundLevel(true, true, kGapBlock),
         Severity::Error,
         {10780, 650},
         "no ground from x 10780 to 10835"},
    };
}

class LevelCheckFaultTest : public ::testing::TestWithParam<FaultCase> {};

TEST_P(LevelCheckFaultTest, ReportsTheFaultWhereItIs) {
    const FaultCase& fault = GetParam();
    const std::vector<LevelProblem> problems = check(fault.width, fault.markers);

    const auto found = std::find_if(problems.begin(), problems.end(), [&](const LevelProblem& problem) {
        return problem.severity == fault.severity && problem.at == fault.at &&
               problem.message.find(fault.says) != std::string::npos;
    });
    EXPECT_NE(found, problems.end()) << "expected '" << fault.says << "' at (" << fault.at.x << ", " << fault.at.y
                                     << "); got:\n"
                                     << listed(problems);
    // One fault, one finding: a level painter should not have to wade through echoes.
    EXPECT_EQ(problems.size(), 1u) << listed(problems);
}

INSTANTIATE_TEST_SUITE_P(Faults, LevelCheckFaultTest, ::testing::ValuesIn(faultCases()),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(LevelCheckTest, SoundLevelAndShippedLevelCheckClean) {
    EXPECT_EQ(listed(check(kSkyWidth, soundLevel())), "");

    level_fixture::keepGraphicsContext();
    std::vector<LevelProblem> problems;
    ASSERT_TRUE(LevelChecker::check(MainGame::kLevelFile, problems));
    EXPECT_EQ(listed(problems), "");
}

// The castle and its door come with the pole wherever it stands, so a level may end anywhere its ground allows.
TEST(LevelCheckTest, TheCastleDoorFollowsAMovedPole) {
    constexpr unsigned kMovedPoleX = 10300;
    EXPECT_EQ(listed(check(kSkyWidth, soundLevelWithPoleAt(kMovedPoleX, kPoleY))), "");

    // The walk into the castle now ends at the moved door, x 10620: a block before it is in the way, one past the
    // shipped level's door is not.
    std::vector<Marker> blocked = soundLevelWithPoleAt(kMovedPoleX, kPoleY);
    blocked.push_back({10500, 595, kGround});
    const std::vector<LevelProblem> problems = check(kSkyWidth, blocked);
    ASSERT_EQ(problems.size(), 1u) << listed(problems);
    EXPECT_EQ(problems[0].at, sf::Vector2i(10500, 595));
    EXPECT_NE(problems[0].message.find("blocks the hero's walk from the pole to the castle door at x 10620"),
              std::string::npos)
        << listed(problems);
}

// The sky reaches as far as the level is wide: a castle placed past the level's right edge stands where no sky is.
TEST(LevelCheckTest, ACastlePastTheLevelsEndLiesPastTheSky) {
    constexpr unsigned kNarrowWidth = kPoleX + 150;  // the castle, 206 pixels right of the pole, starts past it
    std::vector<Marker> markers = soundLevel(true, true, ~0u);
    markers.erase(std::remove_if(markers.begin(), markers.end(), [&](const Marker& m) { return m.x >= kNarrowWidth; }),
                  markers.end());
    const std::vector<LevelProblem> problems = check(kNarrowWidth, markers);
    const auto pastSky = std::find_if(problems.begin(), problems.end(), [](const LevelProblem& problem) {
        return problem.message == "castle lies past the sky's end at x 10765";
    });
    ASSERT_NE(pastSky, problems.end()) << listed(problems);
    EXPECT_EQ(pastSky->at, sf::Vector2i(int(kPoleX), int(kPoleY)));
}

TEST(LevelCheckTest, ErrorsComeBeforeWarnings) {
    // The warning's pixel is read first, the error's later, yet the error is listed first.
    const std::vector<LevelProblem> problems =
        check(kSkyWidth, soundLevelWith({{10, 10, {200, 30, 120}}, {20, 20, {0, 0, 0, 128}}}));

    ASSERT_EQ(problems.size(), 2u) << listed(problems);
    EXPECT_EQ(problems[0].severity, Severity::Error);
    EXPECT_EQ(problems[0].at, sf::Vector2i(20, 20));
    EXPECT_EQ(problems[1].severity, Severity::Warning);
    EXPECT_EQ(problems[1].at, sf::Vector2i(10, 10));
}

// A picture that is no level brings a finding a pixel. Every one is counted; the first errors are listed in full,
// then the first warnings, up to the cap, though here the errors are read last.
TEST(LevelCheckTest, APictureOfThousandsOfFindingsCountsThemAllAndListsTheFirst) {
    constexpr unsigned kWidth = 300;
    constexpr unsigned kTall = 200;
    constexpr unsigned kErrorPixels = 10;
    constexpr std::size_t kLevelErrors = 2;  // no pole, and nothing under the hero's start
    level_fixture::keepGraphicsContext();
    sf::Image noise;
    noise.create(kWidth, kTall, sf::Color(200, 30, 120));  // far from every marker: a warning
    for (unsigned x = kWidth - kErrorPixels; x < kWidth; ++x) {
        noise.setPixel(x, kTall - 1, sf::Color(0, 0, 0, 128));  // a ground block but for its alpha: an error
    }
    std::vector<LevelProblem> problems;
    const std::size_t found = LevelChecker::check(noise, problems);

    EXPECT_EQ(found, std::size_t(kWidth) * kTall + kLevelErrors);
    ASSERT_EQ(problems.size(), LevelChecker::kMaxListed);
    const auto firstWarning = std::find_if(problems.begin(), problems.end(),
                                           [](const LevelProblem& p) { return p.severity == Severity::Warning; });
    EXPECT_EQ(firstWarning - problems.begin(), static_cast<long>(kErrorPixels + kLevelErrors)) << listed(problems);
    EXPECT_TRUE(std::all_of(firstWarning, problems.end(),
                            [](const LevelProblem& p) { return p.severity == Severity::Warning; }));
    EXPECT_EQ(problems[0].at, sf::Vector2i(kWidth - kErrorPixels, kTall - 1)) << listed(problems);
    EXPECT_EQ(firstWarning->at, sf::Vector2i(0, 0));

    std::vector<LevelProblem> pixelsAlone;
    EXPECT_EQ(LevelChecker::checkPixels(noise, pixelsAlone), std::size_t(kWidth) * kTall);
    EXPECT_EQ(pixelsAlone.size(), LevelChecker::kMaxListed);
}

// Past the bound of a level's markers, each pair of items would be looked at: the check says so once instead.
TEST(LevelCheckTest, MoreMarkersThanALevelHoldsAreOneFindingAndBuildNoItems) {
    level_fixture::keepGraphicsContext();
    const MarkerColour* ground = MarkerColour::find(kGround);
    const MarkerColour* pole = MarkerColour::find(kPole);
    std::vector<LevelMarkers::Marker> markers;
    // Ground blocks one pixel row apart, each overlapping the next: millions of overlapping pairs if built.
    for (unsigned i = 0; i < LevelSource::kMaxMarkers; ++i) {
        markers.push_back({kCell * (i % 100), i / 100, ground});
    }
    markers.push_back({kPoleX, kPoleY, pole});
    std::vector<LevelProblem> problems;
    const std::size_t found = LevelChecker::check(markers, kSkyWidth, problems);
    ASSERT_EQ(problems.size(), 1u) << listed(problems);
    EXPECT_EQ(found, 1u);
    EXPECT_EQ(problems[0].message, "10001 markers, more than a level holds (10000): the items are not checked");

    markers.pop_back();
    markers.resize(LevelSource::kMaxMarkers / 10);
    const std::size_t built = LevelChecker::check(markers, kSkyWidth, problems = {});
    EXPECT_GT(built, LevelChecker::kMaxListed);  // each block overlaps its neighbours, and there is no pole
    EXPECT_EQ(problems.size(), LevelChecker::kMaxListed);
}

// The image library makes room for whatever size a header claims: a header past the bounds is never decoded.
TEST(LevelCheckTest, AnImageClaimingMorePixelsThanALevelIsOneFindingAndNotDecoded) {
    testing_support::TemporaryFolder folder;
    const std::string path = (folder.path / "huge.png").string();
    // The signature, then the header chunk of a 30000 x 30000 picture (3.6 GB decoded), then nothing.
    std::ofstream(path, std::ios::binary) << std::string("\x89PNG\r\n\x1a\n\0\0\0\x0dIHDR\0\0\x75\x30\0\0\x75\x30", 24);
    std::vector<LevelProblem> problems;
    EXPECT_EQ(LevelChecker::check(path, problems), std::optional<std::size_t>(1));
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_NE(problems[0].message.find("the image is 30000 x 30000 pixels, larger than any level"), std::string::npos)
        << problems[0].message;
}

TEST(LevelCheckTest, UnreadableFileIsNotALevel) {
    std::vector<LevelProblem> problems;
    EXPECT_FALSE(LevelChecker::check("/nonexistent/level.png", problems));
    EXPECT_TRUE(problems.empty());
}

}  // namespace
