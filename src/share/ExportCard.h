#pragma once

#include "share/CardControls.h"
#include "share/WorldExport.h"

#include <SFML/Graphics/Font.hpp>
#include <SFML/Graphics/Rect.hpp>
#include <SFML/Graphics/RenderTarget.hpp>
#include <SFML/Window/Event.hpp>

#include <string>
#include <vector>

// The level select's EXPORT: a world made into a world file, shown as it goes. Each level's proof is taken from
// beside it or searched for (a bar shows how far); a level left without one is named and the player asked
// whether the world goes out without it; then the file is written and its path said. By keyboard (Left/Right,
// Enter, Escape), mouse and gamepad, as the world's card.
class ExportCard {
public:
    enum Button { ExportButton, CancelButton, ContinueButton };
    enum class Stage {
        Searching,  // the proofs are being looked for
        Stopping,   // cancelled: waits for the search under way
        Asking,     // some levels have no proof: export all the same?
        Written,    // the file is written: path()
        Failed,     // nothing written: the reason is on the card
    };
    static constexpr std::size_t kShownLevels = 10;

    ExportCard(const std::string& worldFolder, const std::string& outFolder, WorldExport::Search search = {});

    void handleEvent(const sf::Event& event, sf::Vector2u windowSize);
    void update();
    void draw(sf::RenderTarget& target) const;

    bool finished() const { return done; }
    Stage stage() const { return stage_; }
    std::vector<Button> buttons() const;
    std::vector<std::string> lines() const;
    CardControls controls;  // the one in focus among the buttons

    WorldExport exporting;

private:
    void choose(Button button);
    void writeFile();
    std::string message() const;

    sf::Font font;
    Stage stage_ = Stage::Searching;
    std::string failure;
    bool done = false;
};
