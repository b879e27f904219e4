#include "core/GlobalsStash.h"

#include "level/GameItemsManager.h"
#include "screens/MainGame.h"
#include "screens/MainMenu.h"
#include "session/Session.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <regex>
#include <set>
#include <string>
#include <type_traits>
#include <vector>

namespace {

// One global of Globals.h, read and written as a number: a pointer by its address (never followed here), a time
// by its value, a flag as 0 or 1.
struct Global {
    const char* name;
    void (*set)(std::uint64_t value);
    std::uint64_t (*get)();
    bool putAside;  // false: the stash leaves it as it runs
};

template <auto& global>
Global pointer(const char* name) {
    using Pointer = std::remove_reference_t<decltype(global)>;
    return {name, [](std::uint64_t value) { global = reinterpret_cast<Pointer>(static_cast<std::uintptr_t>(value)); },
            [] { return static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(global)); }, true};
}

template <auto& global>
Global value(const char* name, bool putAside = true) {
    using Value = std::remove_reference_t<decltype(global)>;
    return {name, [](std::uint64_t number) { global = static_cast<Value>(number); },
            [] { return static_cast<std::uint64_t>(global); }, putAside};
}

// Every global the game declares, with what the stash does with it: the screens, the managers and the item being
// tested are put aside and back, as are the shared values of the timed rules; the count of steps begun only ever
// counts up, so an inner game's steps stay counted.
const std::vector<Global>& everyGlobal() {
    static const std::vector<Global> globals = {
        pointer<currentLevel>("currentLevel"),
        pointer<mainGame>("mainGame"),
        pointer<mainMenu>("mainMenu"),
        pointer<lives>("lives"),
        pointer<howToPlay>("howToPlay"),
        pointer<gameOver>("gameOver"),
        pointer<timeUp>("timeUp"),
        pointer<youWin>("youWin"),
        pointer<optionsMenu>("optionsMenu"),
        pointer<timeAttackResults>("timeAttackResults"),
        pointer<levelSelect>("levelSelect"),
        pointer<audioManager>("audioManager"),
        pointer<enemyManager>("enemyManager"),
        pointer<gameItems>("gameItems"),
        pointer<moveablesManager>("moveablesManager"),
        pointer<mapLoader>("mapLoader"),
        pointer<currentItem>("currentItem"),
        value<timer>("timer"),
        value<levelTime>("levelTime"),
        value<timeStopped>("timeStopped"),
        value<flagSliding>("flagSliding"),
        value<stepsBegun>("stepsBegun", false),
    };
    return globals;
}

// The names Globals.h declares as `extern`, one a line.
std::set<std::string> declaredGlobals() {
    std::ifstream header(PELLIMOR_SOURCE_DIR "/src/core/Globals.h");
    EXPECT_TRUE(header) << "cannot read Globals.h";
    const std::regex declaration(R"(^\s*extern\s+[^;(]*?\b(\w+)\s*;)");
    std::set<std::string> names;
    std::string line;
    std::smatch match;
    while (std::getline(header, line)) {
        if (std::regex_search(line, match, declaration)) {
            names.insert(match[1]);
        }
    }
    return names;
}

// The table above is the whole of Globals.h: a global added there and not here fails, so it cannot be left out of
// the stash unseen.
TEST(GlobalsStash, TheTableNamesEveryGlobalTheGameDeclares) {
    std::set<std::string> table;
    for (const Global& global : everyGlobal()) {
        table.insert(global.name);
    }
    EXPECT_EQ(table.size(), everyGlobal().size()) << "a global listed twice";
    EXPECT_EQ(table, declaredGlobals());
    EXPECT_EQ(table.size(), 22u);  // 17 pointers and 5 shared values
}

// Each global set to a value of its own; the stash gives the values of program start (the steps begun go on), an
// inner game changes them all, and the stash's end gives back every one of the outer game's.
TEST(GlobalsStash, PutsEveryGlobalAsideAndBack) {
    const std::vector<Global>& globals = everyGlobal();
    const auto outerValue = [](std::size_t i) { return 0x10000u + 0x100u * i; };
    const auto innerValue = [](std::size_t i) { return 0x90000u + 0x100u * i; };
    // As at program start; the flags can only be set or not: the outer game's are set, the inner game's not.
    for (const Global& global : globals) {
        global.set(0);
    }
    resetSharedValues();
    std::vector<std::uint64_t> atStart;
    for (const Global& global : globals) {
        atStart.push_back(global.get());
    }
    for (std::size_t i = 0; i < globals.size(); ++i) {
        globals[i].set(outerValue(i));
    }
    timeStopped = true;
    flagSliding = true;
    std::vector<std::uint64_t> outer;
    for (const Global& global : globals) {
        outer.push_back(global.get());
    }
    {
        GlobalsStash stash;
        for (std::size_t i = 0; i < globals.size(); ++i) {
            const std::uint64_t expected = globals[i].putAside ? atStart[i] : outer[i];
            EXPECT_EQ(globals[i].get(), expected) << globals[i].name << " while the stash lives";
        }
        for (std::size_t i = 0; i < globals.size(); ++i) {
            globals[i].set(innerValue(i));
        }
        timeStopped = false;
        flagSliding = false;
    }
    for (std::size_t i = 0; i < globals.size(); ++i) {
        const std::uint64_t expected = globals[i].putAside ? outer[i] : innerValue(i);
        EXPECT_EQ(globals[i].get(), expected) << globals[i].name << " after the stash";
    }
    for (const Global& global : globals) {
        global.set(0);
    }
    resetSharedValues();
}

// A game built and taken down inside another leaves the outer one exactly as it was, and the pictures, markers and
// level files the inner game let go of at its end are read again at the outer game's next level reset.
TEST(GlobalsStash, AGameInsideAnotherLeavesItAsItWas) {
    Session outer(nullptr, MainGame::kLevelFile);
    mainGame->readLevel();  // as the first game has it
    timer = 1.25f;
    levelTime = 321.f;
    timeStopped = true;
    flagSliding = true;
    Level* const screen = currentLevel;
    MainGame* const game = mainGame;
    GameItemsManager* const items = gameItems;
    LevelSelect* const select = levelSelect;
    const std::size_t itemCount = gameItems->getItems().size();
    {
        GlobalsStash stash;
        EXPECT_EQ(mainGame, nullptr);
        EXPECT_EQ(gameItems, nullptr);
        EXPECT_EQ(levelSelect, nullptr);
        EXPECT_EQ(timer, 0.f);
        EXPECT_FALSE(timeStopped);
        Session inner(nullptr, MainGame::kLevelFile);
        EXPECT_NE(mainGame, game);
        for (int i = 0; i < 10; ++i) {
            inner.step();
        }
    }
    EXPECT_EQ(currentLevel, screen);
    EXPECT_EQ(mainGame, game);
    EXPECT_EQ(gameItems, items);
    EXPECT_EQ(levelSelect, select);
    EXPECT_EQ(timer, 1.25f);
    EXPECT_EQ(levelTime, 321.f);
    EXPECT_TRUE(timeStopped);
    EXPECT_TRUE(flagSliding);
    outer.step();  // the outer game runs on
    EXPECT_EQ(currentLevel, mainMenu);
    mainGame->resetLevel();
    ASSERT_NE(gameItems, nullptr);
    EXPECT_EQ(gameItems->getItems().size(), itemCount);
    ASSERT_NE(mainGame->player.getTexture(), nullptr);
    EXPECT_GT(mainGame->player.getTexture()->getSize().x, 0u);
}

}  // namespace
