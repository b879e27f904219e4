#include "screens/HowToPlay.h"

#include "settings/KeyNames.h"

#include <SFML/Window/Keyboard.hpp>

#include <gtest/gtest.h>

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

}  // namespace
