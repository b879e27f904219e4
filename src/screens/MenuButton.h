#pragma once

#include "sprites/Collision.h"
#include "sprites/MySprite.h"

#include <SFML/Graphics/Texture.hpp>
#include <SFML/System/Vector2.hpp>

struct Input;

// The picture buttons of the menus and where they sit on the window.
class MenuButton {
public:
    static constexpr const char* kStartFile = "Assets/Sprites/Levels/Main Menu/startGame.png";
    static constexpr const char* kHowToPlayFile = "Assets/Sprites/Levels/Main Menu/howToPlay.png";
    static constexpr const char* kOptionsFile = "Assets/Sprites/Levels/Main Menu/options.png";
    static constexpr const char* kTimeAttackFile = "Assets/Sprites/Levels/Main Menu/timeAttack.png";
    static constexpr const char* kLevelsFile = "Assets/Sprites/Levels/Main Menu/levels.png";
    static constexpr const char* kQuitFile = "Assets/Sprites/Levels/Main Menu/quit.png";

    struct Placement {
        float x, y;           // top-left corner, window pixels
        float width, height;  // the picture is stretched over this, and all of it is clickable
    };
    static constexpr Placement kMenuStart{330.f, 500.f, 297.f, 26.f};
    static constexpr Placement kMenuHowToPlay{330.f, 550.f, 348.f, 28.f};
    static constexpr Placement kMenuOptions{330.f, 600.f, 245.f, 26.f};  // below the other two, in their rhythm
    static constexpr Placement kMenuTimeAttack{330.f, 650.f, 324.f, 26.f};
    static constexpr Placement kMenuLevels{330.f, 700.f, 225.f, 26.f};  // in the fifth row, where quit stood
    // Beside the level select, on the panel made wider for the two; still the last, so no older press reaches it.
    static constexpr Placement kMenuQuit{585.f, 700.f, 186.f, 26.f};
    static constexpr Placement kHowToPlayStart{720.f, 640.f, 297.f, 26.f};

    // Loads the picture, shows it whole on a shape of the button's size, and makes the whole shape clickable. The
    // button keeps a pointer to `texture`, which must outlive the button (the screens hold both as fields).
    static void setUp(MySprite& button, sf::Texture& texture, const char* fileName, const Placement& placement);
    // Puts the cursor's top-left corner on the mouse pointer, on the picture as the player sees it in a window of
    // `windowSize` (scaled and with bars in fullscreen).
    static void followMouse(MySprite& cursor, const Input& input, sf::Vector2u windowSize);
    // The button's whole shape, for the menu's focus.
    static sf::FloatRect box(const Placement& placement);
};
