#include "screens/HowToPlay.h"

#include "core/Globals.h"
#include "core/ViewGeometry.h"
#include "screens/MainGame.h"
#include "screens/MainMenu.h"
#include "screens/MenuText.h"
#include "session/Session.h"
#include "settings/KeyNames.h"
#include "support/TestSupport.h"

#include <SFML/Window/Keyboard.hpp>

#include <gtest/gtest.h>

#include <string>

namespace {

constexpr int kNone = KeyNames::kNone;
using K = sf::Keyboard;

// The line how-to-play writes for an action: its keys in the settings' order, then its button; what is unbound is
// left out, and an action with nothing bound says so.
TEST(HowToPlayText, NamesEveryBoundKeyAndButton) {
    const struct {
        Bindings::Binding binding;
        const char* shown;
    } cases[] = {
        {{{K::Up, K::Space}, 0}, "UP, SPACE, BUTTON 0"},
        {{{K::Left, kNone}, kNone}, "LEFT"},
        {{{kNone, K::W}, kNone}, "W"},
        {{{kNone, kNone}, 7}, "BUTTON 7"},
        {{{K::F5, K::R}, 6}, "F5, R, BUTTON 6"},
        {{{K::LShift, K::Num3}, kNone}, "LSHIFT, NUM3"},
        {{{kNone, kNone}, kNone}, "NONE"},
    };
    for (const auto& each : cases) {
        EXPECT_EQ(HowToPlay::boundText(each.binding), each.shown);
    }
}

// Right turns to the help a player may choose and Left back to the controls; the screen opens on the controls
// again however it was left.
TEST(HowToPlayPages, TurnWithLeftAndRightAndOpenOnTheControls) {
    testing_support::ScopedGlobals globals;
    Session session(nullptr, MainGame::kLevelFile);
    currentLevel = howToPlay;
    const auto pressAndStep = [&session](Input::Press press) {
        session.input.press(press);
        session.step();
    };

    ASSERT_EQ(howToPlay->page, HowToPlay::Controls);
    pressAndStep(Input::MenuRight);
    EXPECT_EQ(howToPlay->page, HowToPlay::Help);
    pressAndStep(Input::MenuRight);
    EXPECT_EQ(howToPlay->page, HowToPlay::Help);
    pressAndStep(Input::MenuLeft);
    EXPECT_EQ(howToPlay->page, HowToPlay::Controls);

    pressAndStep(Input::MenuRight);
    pressAndStep(Input::MenuBack);
    ASSERT_EQ(currentLevel, mainMenu);
    EXPECT_EQ(howToPlay->page, HowToPlay::Controls);
}

// The help page names each thing a player may choose, in letters the font draws, each line inside the screen with
// the page's margin on both sides.
TEST(HowToPlayPages, TheHelpPageNamesTheRewindContinuingAndEveryAssist) {
    testing_support::ScopedGlobals globals;
    Session session(nullptr, MainGame::kLevelFile);
    constexpr float kMargin = 60.f;
    std::string page;
    for (const std::string& line : HowToPlay::helpLines()) {
        float width = 0.f;
        for (const char c : line) {
            const sf::Glyph& glyph = howToPlay->font.getGlyph(static_cast<sf::Uint32>(c), MenuText::kSize, false);
            EXPECT_TRUE(c == ' ' || glyph.bounds.width * glyph.bounds.height > 0.f) << "'" << c << "' in " << line;
            width += glyph.advance;
        }
        EXPECT_LE(width, ViewGeometry::kViewWidth - 2.f * kMargin) << line;
        page += line + " ";
    }
    for (const char* named :
         {"HOLD REWIND", "30 SECONDS", "TURN IT ON AND OFF", "SAVE AND QUIT", "CONTINUE", "INVINCIBLE",
          "LIVES NEVER RUN OUT", "SKIP THIS LEVEL", "THREE LOSSES", "JUMP FORGIVENESS", "GAME SPEED"}) {
        EXPECT_NE(page.find(named), std::string::npos) << named;
    }
}

}  // namespace
