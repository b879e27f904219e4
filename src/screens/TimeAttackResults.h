#pragma once

#include "screens/FocusList.h"
#include "screens/Level.h"

#include <cstdint>
#include <optional>
#include <string>

// The end of a time attack's run: its time, the best before it, the difference, "new best" when it is one (or the
// game speed of a run played slower, which is never kept), and two buttons: try again (a new attempt at once) and
// back to the title.
class TimeAttackResults final : public Level {
public:
    enum Button { TryAgain, Menu };
    static constexpr const char* kBackgroundFile = "Assets/Sprites/Levels/Time Attack/background.png";

    // The font is the title's.
    TimeAttackResults(sf::RenderWindow* window, Input* input, const sf::Font& loadedFont);
    // Called as the run ends: its time and the best it raced against (none for a first run). The focus goes to
    // "try again"; a mouse button still held must be let go before it chooses here.
    void show(std::uint64_t runSteps, std::optional<std::uint64_t> bestBefore);
    void handleInput(float dt) override;
    void update(float dt) override;
    void render() override;
    // The line under the times: "NEW BEST", the game speed of a run played slower, or nothing.
    static std::string verdict();

    std::uint64_t runSteps = 0;
    std::optional<std::uint64_t> bestBefore;
    FocusList focus;

private:
    void choose(int button);
    void drawText(const std::string& text, float x, float y, const sf::Color& colour);
};
