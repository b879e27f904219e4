/*
 * Loads one font, makes every glyph its texts may need up front, and notes each texture page's
 * handle and size so that a later change can be detected. Construction publishes the font for the
 * current thread, and destruction puts the former one back. Nested fonts must therefore be
 * destroyed in reverse order.
 */
#include "screens/GameFont.h"

#include "core/GameMemory.h"
#include "screens/MenuText.h"
#include "screens/TextFormat.h"

#include <SFML/Graphics/Texture.hpp>
#include <SFML/System/String.hpp>

#include <algorithm>
#include <iostream>

static_assert(TextFormat::kHudCharacterSize == GameFont::kTextSize && MenuText::kSize == GameFont::kTextSize,
              "every text the screens draw is in one of the game font's looks");

namespace {

thread_local const GameFont* thisThreadsFont = nullptr;

}  // namespace

GameFont::GameFont(const std::string& file) : before(thisThreadsFont) {
    GameMemory::Outside outside;  // the process's: see the class
    kept = std::make_unique<sf::Font>();
    if (!kept->loadFromFile(file)) {
        std::cout << "Error loading ZUB Font!" << std::endl;
    } else {
        const std::vector<sf::Uint32> characters = codePoints();
        for (const Look& look : kLooks) {
            for (const sf::Uint32 character : characters) {
                kept->getGlyph(character, look.size, false, look.outline);
            }
        }
        // A second pass, because outlined glyphs of size 30 share a page with the plain ones and
        // may still grow it.
        for (const Look& look : kLooks) {
            const sf::Texture& page = kept->getTexture(look.size);
            pages.push_back({look.size, page.getNativeHandle(), page.getSize().x, page.getSize().y});
        }
    }
    // Set even after a failed load, so screens take this font instead of each trying the file
    // again.
    thisThreadsFont = this;
}

GameFont::~GameFont() {
    thisThreadsFont = before;
    GameMemory::Outside outside;
    // Freed by hand, because as a member it would go only after `outside` has ended.
    kept.reset();
}

bool GameFont::grown() const {
    for (const Page& page : pages) {
        const sf::Texture& now = kept->getTexture(page.size);
        if (now.getNativeHandle() != page.handle || now.getSize() != sf::Vector2u(page.width, page.height)) {
            return true;
        }
    }
    return false;
}

const sf::Font* GameFont::ofThisThread() {
    return thisThreadsFont != nullptr ? thisThreadsFont->kept.get() : nullptr;
}

std::vector<sf::Uint32> GameFont::codePoints() {
    std::vector<sf::Uint32> characters;
    for (int byte = 0; byte < 256; ++byte) {
        const sf::String read(std::string(1, static_cast<char>(byte)));
        if (read.getSize() == 1) {
            characters.push_back(read[0]);
        }
    }
    // Several bytes may convert to one character; sorting brings the repeats together for unique.
    std::sort(characters.begin(), characters.end());
    characters.erase(std::unique(characters.begin(), characters.end()), characters.end());
    return characters;
}
