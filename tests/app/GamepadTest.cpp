/*
 * Checks that gamepad events end up as the same held keys the keyboard sets, and that those keys
 * then drive play and the menus. Small builders make SFML events, which go straight into the
 * game's event handler, so no device is needed. The table-driven suite reads the input record
 * right after the events, with no frame run in between. The later suites run frames after the
 * events and look at the hero, the pause flag or the current level instead.
 */
#include "app/Gamepad.h"
#include "core/Globals.h"
#include "core/Input.h"
#include "screens/ScreenFixture.h"

#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <string>
#include <vector>

using namespace screen_fixture;
using testing_support::GameHarness;

namespace {

constexpr unsigned kPad = 0;
constexpr unsigned kSecondPad = 1;
constexpr unsigned kEastButton = 1;  // steers nothing
// The dead zone in fixed numbers, never read from the code it checks: a lean of 35 of 100 still holds nothing,
// 35.5 steers.
constexpr float kJustInside = 35.f;
constexpr float kJustPast = 35.5f;

// SFML keeps the event details in a union, so the type set here decides which member may be filled
// and read. The braces follow the member order: pad number first, then button.
sf::Event padButton(bool pressed, unsigned button, unsigned pad = kPad) {
    sf::Event event;
    event.type = pressed ? sf::Event::JoystickButtonPressed : sf::Event::JoystickButtonReleased;
    event.joystickButton = {pad, button};
    return event;
}
sf::Event padAxis(sf::Joystick::Axis axis, float position, unsigned pad = kPad) {
    sf::Event event;
    event.type = sf::Event::JoystickMoved;
    event.joystickMove = {pad, axis, position};
    return event;
}
sf::Event unplugged(unsigned pad = kPad) {
    sf::Event event;
    event.type = sf::Event::JoystickDisconnected;
    event.joystickConnect = {pad};
    return event;
}
sf::Event key(bool pressed, int code) {
    sf::Event event;
    event.type = pressed ? sf::Event::KeyPressed : sf::Event::KeyReleased;
    // The four false values are the modifier flags alt, control, shift and system.
    event.key = {static_cast<sf::Keyboard::Key>(code), false, false, false, false};
    return event;
}

// Every case is checked against all five of these codes, so a key missing from its held list must
// be up, not merely unmentioned.
constexpr int kSteering[] = {KeyCode::Left, KeyCode::Right, KeyCode::Up, KeyCode::Down, KeyCode::Escape};

struct PadCase {
    std::string name;
    std::vector<sf::Event> events;
    std::vector<int> held;  // of the steering keys and Escape
    bool choosing;          // the menus' "start game"

    // GoogleTest finds this by argument lookup and prints the case name in a failure instead of
    // the raw bytes of the struct.
    friend void PrintTo(const PadCase& c, std::ostream* os) { *os << c.name; }
};

// Both edges of the dead zone, in each of the four directions, on the stick and on the D-pad.
void addDeadZoneEdges(std::vector<PadCase>& cases) {
    using J = sf::Joystick;
    struct Lean {
        const char* name;
        J::Axis axis;
        // Turns the positive edge constants into a direction: left and up are negative, right and
        // down positive.
        float sign;
        int key;
    };
    const Lean leans[] = {
        {"StickLeft", J::X, -1.f, KeyCode::Left},   {"StickRight", J::X, 1.f, KeyCode::Right},
        {"StickUp", J::Y, -1.f, KeyCode::Up},       {"StickDown", J::Y, 1.f, KeyCode::Down},
        {"DPadLeft", J::PovX, -1.f, KeyCode::Left}, {"DPadRight", J::PovX, 1.f, KeyCode::Right},
        {"DPadUp", J::PovY, -1.f, KeyCode::Up},     {"DPadDown", J::PovY, 1.f, KeyCode::Down},
    };
    // Each lean gives two cases. StickLeft, with sign -1, sends -35 and expects no key, then in a
    // separate case -35.5 and expects Left. The suffixes keep the generated names apart, since
    // GoogleTest rejects duplicates within a suite.
    for (const Lean& lean : leans) {
        cases.push_back({std::string(lean.name) + "AtTheDeadZoneHoldsNothing",
                         {padAxis(lean.axis, lean.sign * kJustInside)},
                         {},
                         false});
        cases.push_back({std::string(lean.name) + "JustPastTheDeadZone",
                         {padAxis(lean.axis, lean.sign * kJustPast)},
                         {lean.key},
                         false});
    }
}

std::vector<PadCase> padCases() {
    using J = sf::Joystick;
    const int L = KeyCode::Left, R = KeyCode::Right, U = KeyCode::Up, D = KeyCode::Down, E = KeyCode::Escape;
    // Only the state after the last event is compared, so the order of events matters. In
    // StickUpJumpsAndDownDucks the stick goes from -100 to 100 and only Down may remain, which
    // shows that Up was let go. In UnpluggingOnePadKeepsTheOther the second pad holds Right and
    // the first Left; unplugging the first must leave Right alone. Valid pad numbers end at Count
    // - 1, so Count itself is the first one out of range.
    std::vector<PadCase> cases = {
        {"StickInsideTheDeadZoneHoldsNothing", {padAxis(J::X, kJustInside), padAxis(J::Y, -kJustInside)}, {}, false},
        {"StickPastTheDeadZoneRight", {padAxis(J::X, kJustPast)}, {R}, false},
        {"StickPastTheDeadZoneLeft", {padAxis(J::X, -kJustPast)}, {L}, false},
        {"StickUpJumpsAndDownDucks", {padAxis(J::Y, -100.f), padAxis(J::Y, 100.f)}, {D}, false},
        {"StickDiagonal", {padAxis(J::X, 70.f), padAxis(J::Y, -70.f)}, {R, U}, false},
        {"StickBackInsideLetsGo", {padAxis(J::X, 100.f), padAxis(J::X, kJustInside)}, {}, false},
        {"DPadSteers", {padAxis(J::PovX, -100.f), padAxis(J::PovY, 100.f)}, {L, D}, false},
        {"DPadUp", {padAxis(J::PovY, -100.f)}, {U}, false},
        {"RightStickAndTriggersSteerNothing",
         {padAxis(J::U, 100.f), padAxis(J::Z, 100.f), padAxis(J::R, -100.f)},
         {},
         false},
        {"SouthButtonJumpsAndChooses", {padButton(true, Gamepad::kSouthButton)}, {U}, true},
        {"StartPausesAndChooses", {padButton(true, Gamepad::kStartButton)}, {E}, true},
        {"OtherButtonsDoNothing", {padButton(true, kEastButton)}, {}, false},
        {"ReleaseLetsGo",
         {padButton(true, Gamepad::kSouthButton), padButton(true, Gamepad::kStartButton),
          padButton(false, Gamepad::kSouthButton), padButton(false, Gamepad::kStartButton)},
         {},
         false},
        {"SouthHeldWhileTheStickLeavesUp",
         {padButton(true, Gamepad::kSouthButton), padAxis(J::Y, -100.f), padAxis(J::Y, 0.f)},
         {U},
         true},
        {"UnpluggedWhileHeldLetsGo",
         {padAxis(J::X, 100.f), padButton(true, Gamepad::kSouthButton), unplugged()},
         {},
         false},
        {"UnpluggingOnePadKeepsTheOther",
         {padAxis(J::X, 100.f, kSecondPad), padAxis(J::X, -100.f), unplugged()},
         {R},
         false},
        {"TwoPadsHoldTheSameKeyUntilBothLetGo",
         {padAxis(J::X, 100.f), padAxis(J::X, 100.f, kSecondPad), padAxis(J::X, 0.f)},
         {R},
         false},
        {"PadNumberPastTheLibrarysCountIsIgnored",
         {padAxis(J::X, 100.f, sf::Joystick::Count), padButton(true, Gamepad::kStartButton, sf::Joystick::Count)},
         {},
         false},
        // The keyboard and the pad hold a key together: letting go on one leaves it held by the other.
        {"KeyboardKeepsWhatThePadLetsGo", {key(true, R), padAxis(J::X, 100.f), padAxis(J::X, 0.f)}, {R}, false},
        {"PadKeepsWhatTheKeyboardLetsGo", {padAxis(J::X, 100.f), key(true, R), key(false, R)}, {R}, false},
        {"BothLetGo", {padAxis(J::X, 100.f), key(true, R), key(false, R), padAxis(J::X, 0.f)}, {}, false},
    };
    addDeadZoneEdges(cases);
    return cases;
}

// One game for the whole table: every case starts with both pads unplugged and a fresh input record.
class PadEvents : public testing::TestWithParam<PadCase> {
public:
    static void SetUpTestSuite() { harness = std::make_unique<GameHarness>(); }
    // Destroys the game when the suite ends rather than leaving it to static destruction at
    // program exit.
    static void TearDownTestSuite() { harness.reset(); }

protected:
    void SetUp() override {
        // The unplug events come before the record is replaced, so whatever they write to it is
        // overwritten. Replacing it is also needed for keyboard keys:
        // KeyboardKeepsWhatThePadLetsGo ends with Right still pressed, and unplugging a pad sends
        // no key release.
        harness->game().handleEvent(unplugged(kPad));
        harness->game().handleEvent(unplugged(kSecondPad));
        harness->input() = Input();
    }
    static std::unique_ptr<GameHarness> harness;
};
std::unique_ptr<GameHarness> PadEvents::harness;

TEST_P(PadEvents, SetTheSameKeysAsTheKeyboard) {
    const PadCase& c = GetParam();
    for (const sf::Event& event : c.events) {
        harness->game().handleEvent(event);
    }
    const Input& input = harness->input();
    for (const int code : kSteering) {
        const bool wanted = std::find(c.held.begin(), c.held.end(), code) != c.held.end();
        EXPECT_EQ(input.keys[code], wanted) << "key " << code;
    }
    EXPECT_EQ(input.padChoose, c.choosing);
}

// The generator's result becomes part of the test name, so case names may hold only letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(Gamepad, PadEvents, testing::ValuesIn(padCases()),
                         [](const auto& info) { return info.param.name; });

// GoogleTest builds a new fixture for each test, so each gets its own harness, constructed before
// SetUp enters the level.
class PadPlay : public testing::Test {
protected:
    void SetUp() override { enterEmptyLevel(); }
    void send(const sf::Event& event) { harness.game().handleEvent(event); }

    GameHarness harness;
};

TEST_F(PadPlay, TheStickRunsTheHero) {
    harness.frames(10, kStep);  // settle on the floor
    const float startX = mainGame->player.getPosition().x;
    send(padAxis(sf::Joystick::X, 80.f));
    harness.frames(stepsIn(0.3f), kStep);
    EXPECT_GT(mainGame->player.getPosition().x, startX + 50.f);
    send(padAxis(sf::Joystick::X, 0.f));
    // Twenty frames let the hero come to rest; the position must then stay the same over five
    // more.
    harness.frames(20, kStep);
    const float stoppedX = mainGame->player.getPosition().x;
    harness.frames(5, kStep);
    EXPECT_FLOAT_EQ(mainGame->player.getPosition().x, stoppedX);
}

TEST_F(PadPlay, TheSouthButtonJumpsOncePerPress) {
    Pemble& hero = mainGame->player;
    harness.frames(10, kStep);
    ASSERT_FALSE(hero.airborne);
    int jumps = 0;
    // Counts the frames on which vertical velocity turns negative, which is upward. Velocities of
    // 0, -300, -100, 200, 0 count as one jump. It steps a single frame at a time because a longer
    // stride could skip over such a change.
    const auto countJumps = [&](int frames) {
        for (int i = 0; i < frames; ++i) {
            const bool before = hero.velocity.y < 0.f;
            harness.frames(1, kStep);
            jumps += (!before && hero.velocity.y < 0.f) ? 1 : 0;
        }
    };
    // Held through the whole jump and the landing: one jump.
    send(padButton(true, Gamepad::kSouthButton));
    countJumps(stepsIn(2.f));
    EXPECT_EQ(jumps, 1);
    // Without this landing the single jump would prove little, as a hero still in the air has had
    // no chance to jump again.
    ASSERT_FALSE(hero.airborne);
    // Let go and pressed again: a second jump.
    send(padButton(false, Gamepad::kSouthButton));
    // These frames run with the button up, between the release and the next press, and a jump
    // during them would still be counted.
    countJumps(2);
    send(padButton(true, Gamepad::kSouthButton));
    countJumps(2);
    EXPECT_EQ(jumps, 2);
}

TEST_F(PadPlay, StartPausesOncePerPressAndAgainUnpauses) {
    harness.frames(2, kStep);
    send(padButton(true, Gamepad::kStartButton));
    harness.frames(1, kStep);
    EXPECT_TRUE(mainGame->paused);
    // Still held, with the stick wobbling: the pause was taken and stays.
    send(padAxis(sf::Joystick::X, 10.f));
    // A lean of 10 is inside the dead zone and steers nothing. The frame count is odd on purpose
    // of the check: if the held button toggled on each frame, three toggles would end unpaused and
    // fail, while two would end paused and pass.
    harness.frames(3, kStep);
    EXPECT_TRUE(mainGame->paused);
    send(padButton(false, Gamepad::kStartButton));
    // Letting go must not toggle either; only the second press below ends the pause.
    harness.frames(1, kStep);
    EXPECT_TRUE(mainGame->paused);
    send(padButton(true, Gamepad::kStartButton));
    harness.frames(1, kStep);
    EXPECT_FALSE(mainGame->paused);
}

struct MenuChoice {
    const char* name;
    bool onMainMenu;
    unsigned button;
    bool startsTheGame;

    friend void PrintTo(const MenuChoice& c, std::ostream* os) { *os << c.name; }
};

// Each case gets its own harness, as the test changes the current level and the life count.
class PadMenus : public testing::TestWithParam<MenuChoice> {
protected:
    GameHarness harness;
};

TEST_P(PadMenus, SouthOrStartChoosesStartGame) {
    const MenuChoice& c = GetParam();
    // The casts give both branches of the conditional the same pointer type.
    Level* menu = c.onMainMenu ? static_cast<Level*>(mainMenu) : static_cast<Level*>(howToPlay);
    currentLevel = menu;
    // A known count, set before the press, so that the text on the lives screen can be compared
    // with "2" below.
    mainGame->player.lifeCount = 2;
    harness.game().handleEvent(padButton(true, c.button));
    harness.frames(1);
    // A button that chooses nothing must leave the same menu current after the frame.
    EXPECT_EQ(current(), c.startsTheGame ? static_cast<Level*>(lives) : menu);
    if (c.startsTheGame) {
        EXPECT_EQ(lives->countText.getString(), "2");
    }
}

INSTANTIATE_TEST_SUITE_P(Menus, PadMenus,
                         testing::Values(MenuChoice{"MainMenuSouth", true, Gamepad::kSouthButton, true},
                                         MenuChoice{"MainMenuStart", true, Gamepad::kStartButton, true},
                                         MenuChoice{"MainMenuOtherButton", true, kEastButton, false},
                                         MenuChoice{"HowToPlaySouth", false, Gamepad::kSouthButton, true},
                                         MenuChoice{"HowToPlayStart", false, Gamepad::kStartButton, true}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
