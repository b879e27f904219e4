/*
 * Checks the default controls, the search for a key or button shared by two actions, and the
 * conversion between input codes and their names. The clash test starts from the defaults and
 * changes one slot at a time, so each expected clash has a single known cause. The name tests go
 * from code to text and back, then try the edges of the accepted range.
 */
#include "core/Input.h"
#include "settings/Bindings.h"
#include "settings/KeyNames.h"

#include <gtest/gtest.h>
#include <SFML/Window/Joystick.hpp>
#include <SFML/Window/Keyboard.hpp>

TEST(Bindings, TheDefaultsKeepTheArrowsAndEscapeAndAddSpaceToJump) {
    const Bindings defaults = Bindings::defaults();
    EXPECT_TRUE(defaults.usesKey(Bindings::Left, sf::Keyboard::Left));
    EXPECT_TRUE(defaults.usesKey(Bindings::Right, sf::Keyboard::Right));
    EXPECT_TRUE(defaults.usesKey(Bindings::Jump, sf::Keyboard::Up));
    EXPECT_TRUE(defaults.usesKey(Bindings::Jump, sf::Keyboard::Space));
    EXPECT_TRUE(defaults.usesKey(Bindings::Crouch, sf::Keyboard::Down));
    EXPECT_TRUE(defaults.usesKey(Bindings::Pause, sf::Keyboard::Escape));
    EXPECT_TRUE(defaults.usesKey(Bindings::Restart, sf::Keyboard::F5));
    // The defaults must be free of clashes for each action; the streamed name tells which one
    // failed.
    for (int action = 0; action < Bindings::kActionCount; ++action) {
        EXPECT_FALSE(defaults.clashes(action)) << Bindings::nameOf(action);
    }
    // Each action has the slot the game always read for it.
    EXPECT_EQ(Bindings::slotOf(Bindings::Jump), KeyCode::Up);
    EXPECT_EQ(Bindings::slotOf(Bindings::Pause), KeyCode::Escape);
    EXPECT_EQ(Bindings::slotOf(Bindings::Restart), KeyCode::F5);
}

TEST(Bindings, AKeyOrButtonOnTwoActionsIsAClashOnBoth) {
    Bindings bindings = Bindings::defaults();
    // Space is already a jump key, and crouch keeps Down in its first slot. keyClash names the
    // other action, so the answer differs by the side asked.
    bindings.actions[Bindings::Crouch].keys[1] = sf::Keyboard::Space;
    EXPECT_EQ(bindings.keyClash(Bindings::Crouch, sf::Keyboard::Space), Bindings::Jump);
    EXPECT_EQ(bindings.keyClash(Bindings::Jump, sf::Keyboard::Space), Bindings::Crouch);
    EXPECT_TRUE(bindings.clashes(Bindings::Crouch));
    EXPECT_TRUE(bindings.clashes(Bindings::Jump));
    EXPECT_FALSE(bindings.clashes(Bindings::Left));

    bindings.actions[Bindings::Left].button = 7;  // Start already pauses
    EXPECT_EQ(bindings.buttonClash(Bindings::Left, 7), Bindings::Pause);
    // "None" on two actions is no clash.
    EXPECT_EQ(bindings.keyClash(Bindings::Left, KeyNames::kNone), -1);
    EXPECT_EQ(bindings.buttonClash(Bindings::Crouch, KeyNames::kNone), -1);
}

TEST(KeyNames, EveryKeyAndButtonNameReadsBack) {
    // Two keys sharing a name would fail here, since that name can read back to only one code.
    for (int code = 0; code < sf::Keyboard::KeyCount; ++code) {
        int back = -2;
        ASSERT_TRUE(KeyNames::keyCode(KeyNames::keyName(code), back)) << code;
        EXPECT_EQ(back, code);
    }
    int code = -2;
    // Lower case is accepted too. "none" is a successful read that gives kNone, while empty text
    // is refused.
    EXPECT_TRUE(KeyNames::keyCode("space", code));
    EXPECT_EQ(code, sf::Keyboard::Space);
    EXPECT_TRUE(KeyNames::keyCode("none", code));
    EXPECT_EQ(code, KeyNames::kNone);
    EXPECT_FALSE(KeyNames::keyCode("", code));
    EXPECT_EQ(KeyNames::keyName(sf::Keyboard::KeyCount), "");

    int button = -2;
    EXPECT_TRUE(KeyNames::buttonNumber("button 7", button));
    EXPECT_EQ(button, 7);
    EXPECT_TRUE(KeyNames::buttonNumber("0", button));
    EXPECT_EQ(button, 0);
    // Button numbers start at 0, so the count itself is one past the last.
    EXPECT_FALSE(KeyNames::buttonNumber(std::to_string(sf::Joystick::ButtonCount), button));
    EXPECT_FALSE(KeyNames::buttonNumber("-1", button));
    EXPECT_FALSE(KeyNames::buttonNumber("button", button));
}
