// The game's font has every glyph of every look made before the game can be copied: no text the game can draw adds
// one, so a restore can never forget a glyph nor leave a page of the font naming a texture that is gone.

#include "screens/GameFont.h"

#include "core/GameMemory.h"
#include "core/Input.h"
#include "screens/Level.h"

#include <gtest/gtest.h>
#include <SFML/Graphics/Text.hpp>

#include <algorithm>
#include <cstdint>
#include <string>

namespace {

// Every byte a string can hold but the end of a C string.
std::string everyByte() {
    std::string text;
    for (int byte = 1; byte < 256; ++byte) {
        text.push_back(static_cast<char>(byte));
    }
    return text;
}

// Allocations made while a text in `look` lays out `string`, its glyphs fetched from `font`.
std::uint64_t allocationsToLayOut(const sf::Font& font, const std::string& string, const GameFont::Look& look) {
    sf::Text text(string, font, look.size);
    text.setOutlineThickness(look.outline);
    const std::uint64_t before = GameMemory::allocationsOnThisThread();
    text.getLocalBounds();
    return GameMemory::allocationsOnThisThread() - before;
}

}  // namespace

// A second text laid out exactly as the first allocates exactly as much: the first made no glyph either.
TEST(GameFont, NoTextInAnyLookAddsAGlyph) {
    const GameFont lettering(Level::kFontFile);
    ASSERT_EQ(GameFont::ofThisThread(), &lettering.font());
    ASSERT_NE(lettering.font().getInfo().family, "");
    const std::string text = everyByte();
    for (const GameFont::Look& look : GameFont::kLooks) {
        const std::uint64_t first = allocationsToLayOut(lettering.font(), text, look);
        const std::uint64_t second = allocationsToLayOut(lettering.font(), text, look);
        EXPECT_EQ(first, second) << "size " << look.size << ", outline " << look.outline;
    }
    EXPECT_FALSE(lettering.grown());
}

// The same check fails on a font that had its glyphs made lazily, and so does `grown` once a page grows: the tests
// above would see the rule broken.
TEST(GameFont, AFontWithoutItsGlyphsAddsThemAndGrows) {
    const GameFont lettering(Level::kFontFile);
    sf::Font lazy;
    ASSERT_TRUE(lazy.loadFromFile(Level::kFontFile));
    const GameFont::Look look = GameFont::kLooks[0];
    const std::uint64_t making = allocationsToLayOut(lazy, everyByte(), look);
    const std::uint64_t made = allocationsToLayOut(lazy, everyByte(), look);
    EXPECT_GT(making, made);
    // Outlines no text is drawn with, each a glyph of its own on the page of the size, until the page must grow.
    ASSERT_FALSE(lettering.grown());
    for (float outline = 3.f; outline < 40.f && !lettering.grown(); outline += 1.f) {
        for (char letter = 'A'; letter <= 'Z'; ++letter) {
            lettering.font().getGlyph(static_cast<sf::Uint32>(letter), GameFont::kTextSize, false, outline);
        }
    }
    EXPECT_TRUE(lettering.grown());
}

// Every byte a string may hold reaches the library as one of the characters made; each one once.
TEST(GameFont, ItsCharactersAreEveryOneAByteCanBecome) {
    const std::vector<sf::Uint32> characters = GameFont::codePoints();
    for (int byte = 0; byte < 256; ++byte) {
        const sf::String read(std::string(1, static_cast<char>(byte)));
        ASSERT_EQ(read.getSize(), 1u);
        EXPECT_NE(std::find(characters.begin(), characters.end(), read[0]), characters.end()) << byte;
    }
    EXPECT_TRUE(std::is_sorted(characters.begin(), characters.end()));
    EXPECT_EQ(std::adjacent_find(characters.begin(), characters.end()), characters.end());
}

// While one lives the screens built on its thread share it; before and after, a screen loads its own.
TEST(GameFont, ScreensBuiltWhileItLivesShareIt) {
    const Input input;
    {
        const GameFont lettering(Level::kFontFile);
        const Level first(nullptr, &input);
        const Level second(nullptr, &input);
        EXPECT_EQ(&first.font, &lettering.font());
        EXPECT_EQ(&second.font, &lettering.font());
    }
    EXPECT_EQ(GameFont::ofThisThread(), nullptr);
    const Level alone(nullptr, &input);
    EXPECT_NE(alone.font.getInfo().family, "");
}
