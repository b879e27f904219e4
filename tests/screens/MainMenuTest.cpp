#include "screens/ScreenFixture.h"

#include <ostream>
#include <string>

using namespace screen_fixture;
using testing_support::GameHarness;

namespace {
enum class Next { Stay, Lives, HowToPlay };

Level* screenFor(Next next, Level* stay) {
    switch (next) {
    case Next::Lives:
        return lives;
    case Next::HowToPlay:
        return howToPlay;
    default:
        return stay;
    }
}
}  // namespace

// The pointer is the top-left corner of a 48 x 48 box on the main menu and a bare point on the how-to-play screen.
struct Pointer {
    const char* name;
    bool onMainMenu;
    int x;
    int y;
    bool held;
    Next next;

    // Failures name the case rather than dumping its bytes.
    friend void PrintTo(const Pointer& c, std::ostream* os) { *os << c.name; }
};

// Building the whole game takes seconds, and the menus keep no state between visits, so every pointer case of a
// menu runs on one game.
class MenuPointerTest : public ::testing::TestWithParam<Pointer> {
protected:
    static void SetUpTestSuite() { harness = new GameHarness(); }
    static void TearDownTestSuite() {
        delete harness;
        harness = nullptr;
    }
    void SetUp() override {
        harness->mouse(0, 0, false);
        lives->countText.setString("");
        timer = 0.f;
    }

    static GameHarness* harness;
};

GameHarness* MenuPointerTest::harness = nullptr;

TEST_P(MenuPointerTest, ChoosesByTheHeldButtonAndTheCursorBox) {
    const Pointer& p = GetParam();
    Level* menu = p.onMainMenu ? static_cast<Level*>(mainMenu) : static_cast<Level*>(howToPlay);
    currentLevel = menu;
    mainGame->player.lifeCount = 4;

    harness->mouse(p.x, p.y, p.held);
    harness->frames(1);
    harness->frames(1);  // a second frame changes nothing more on the menus

    EXPECT_EQ(current(), screenFor(p.next, menu));
    if (p.next == Next::Lives) {
        EXPECT_EQ(lives->countText.getString(), "4");
    }
}

INSTANTIATE_TEST_SUITE_P(MainMenu, MenuPointerTest,
                         ::testing::Values(Pointer{"StartAtItsTopLeftReach", true, 300, 480, true, Next::Lives},
                                           Pointer{"StartWithTheButtonUp", true, 400, 510, false, Next::Stay},
                                           Pointer{"StartWinsWhenTheBoxTouchesBoth", true, 400, 510, true, Next::Lives},
                                           Pointer{"HowToPlayOnItsRightEdge", true, 678, 560, true, Next::HowToPlay},
                                           Pointer{"PastHowToPlaysRightEdge", true, 680, 560, true, Next::Stay},
                                           Pointer{"AtTheWindowsOrigin", true, 0, 0, true, Next::Stay}),
                         [](const auto& info) { return std::string(info.param.name); });

INSTANTIATE_TEST_SUITE_P(HowToPlay, MenuPointerTest,
                         ::testing::Values(Pointer{"LeftOfStart", false, 719, 640, true, Next::Stay},
                                           Pointer{"OnStartsTopLeftCorner", false, 720, 640, true, Next::Lives},
                                           Pointer{"OnStartsBottomRightCorner", false, 1017, 666, true, Next::Lives},
                                           Pointer{"BelowStart", false, 800, 667, true, Next::Stay},
                                           Pointer{"StartWithTheButtonUp", false, 800, 650, false, Next::Stay}),
                         [](const auto& info) { return std::string(info.param.name); });
