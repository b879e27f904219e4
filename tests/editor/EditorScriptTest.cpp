/*
 * Turns short scripts into SFML events with EditorScript::parse and checks what comes back. Words
 * are parted by blanks or tabs: a key word gives a press and a release, an x,y word one pointer
 * move, all in script order. One unknown word refuses the whole script, and the error names that
 * word. The refused scripts are rows of a parameterised suite, each run as a test of its own under
 * the row's name.
 */
#include "editor/EditorScript.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

namespace {

TEST(EditorScript, KeysArePressedAndLetGoAndPointsMoveThePointerInOrder) {
    std::string error;
    // Four keys with two events each and one pointer move make the nine events. Minus and Plus
    // stand for the Hyphen and Equal keys.
    const auto events = EditorScript::parse("  F1 640,300\tMinus 0 Plus ", error);
    ASSERT_TRUE(events) << error;
    ASSERT_EQ(events->size(), 9u);
    const std::vector<std::pair<sf::Event::EventType, sf::Keyboard::Key>> keys = {
        {sf::Event::KeyPressed, sf::Keyboard::F1},      {sf::Event::KeyReleased, sf::Keyboard::F1},
        {sf::Event::MouseMoved, sf::Keyboard::Unknown}, {sf::Event::KeyPressed, sf::Keyboard::Hyphen},
        {sf::Event::KeyReleased, sf::Keyboard::Hyphen}, {sf::Event::KeyPressed, sf::Keyboard::Num0},
        {sf::Event::KeyReleased, sf::Keyboard::Num0},   {sf::Event::KeyPressed, sf::Keyboard::Equal},
        {sf::Event::KeyReleased, sf::Keyboard::Equal},
    };
    for (std::size_t i = 0; i < keys.size(); ++i) {
        const sf::Event& event = (*events)[i];
        EXPECT_EQ(event.type, keys[i].first) << i;
        // sf::Event keeps its data in a union, so the type decides which member may be read. The
        // Unknown key in the pointer's row is a filler that is not compared.
        if (event.type == sf::Event::MouseMoved) {
            EXPECT_EQ(event.mouseMove.x, 640);
            EXPECT_EQ(event.mouseMove.y, 300);
        } else {
            EXPECT_EQ(event.key.code, keys[i].second) << i;
            EXPECT_FALSE(event.key.control) << i;
        }
    }
}

TEST(EditorScript, AnEmptyScriptIsNoEvents) {
    std::string error;
    const auto events = EditorScript::parse(" ", error);
    // An empty list is a result and differs from the missing one that a refused script gives.
    ASSERT_TRUE(events);
    EXPECT_TRUE(events->empty());
}

struct Refused {
    const char* name;
    const char* script;
    const char* word;  // the word the error names

    // GoogleTest finds this through the argument's type and prints the row's name; without it a
    // failure would show the raw bytes of the struct.
    friend void PrintTo(const Refused& c, std::ostream* os) { *os << c.name; }
};

class EditorScriptRefuses : public testing::TestWithParam<Refused> {};

TEST_P(EditorScriptRefuses, NamesTheWordItDoesNotKnow) {
    const Refused& c = GetParam();
    std::string error = "unchanged";
    EXPECT_FALSE(EditorScript::parse(c.script, error));
    EXPECT_NE(error.find(std::string("knows no \"") + c.word + "\""), std::string::npos) << error;
}

// The picture is 1024 x 768: its last pixel is 1023, 767.
INSTANTIATE_TEST_SUITE_P(
    Words, EditorScriptRefuses,
    testing::Values(Refused{"UnknownKey", "F1 Jump", "Jump"}, Refused{"KeyNamesAreExact", "f1", "f1"},
                    Refused{"PointPastTheRightEdge", "1024,10", "1024,10"},
                    Refused{"PointPastTheFoot", "10,768", "10,768"}, Refused{"NegativePoint", "-1,10", "-1,10"},
                    Refused{"PointWithoutY", "10,", "10,"}, Refused{"PointWithTrailingText", "10,20x", "10,20x"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
