#pragma once

#include "share/CardControls.h"
#include "share/WorldInstall.h"

#include <SFML/Graphics/Font.hpp>
#include <SFML/Graphics/Rect.hpp>
#include <SFML/Graphics/RenderTarget.hpp>
#include <SFML/Window/Event.hpp>

#include <memory>
#include <string>
#include <vector>

// The card of a world file the player opened (`pellimor FILE.pellimor-world`, a double-click in the file manager):
// the world's name, author, licence, version and description and its levels, each "finishable: proven" or "not
// proven" as its proof is played (a bar shows how far), then a question: install it into the worlds folder, replace
// the version already there, or leave it. A file that is refused says why in one line, installs nothing, and the
// game goes on to its title. By keyboard (Left/Right, Enter, Escape), mouse (a click on a button) and gamepad (the
// stick or D-pad, the south button or Start, the east button).
class WorldCard {
public:
    enum Button { InstallButton, CancelButton, ContinueButton };
    enum class Stage {
        Asking,     // the card and its question; the proofs play meanwhile
        Waiting,    // the player said install; it goes in once the proofs have all been played
        Installed,  // done: CONTINUE goes to the game
        Failed,     // the install could not be done, or the file was refused: CONTINUE goes to the game
    };
    static constexpr unsigned kSouthButton = CardControls::kSouthButton;
    static constexpr unsigned kEastButton = CardControls::kEastButton;
    static constexpr unsigned kStartButton = CardControls::kStartButton;
    static constexpr std::size_t kShownLevels = 8;  // rows of levels on the card; the rest are counted

    // Reads the world file at once (a refused one says so on the card) and starts playing its proofs.
    WorldCard(const std::string& worldFile, const std::string& dataFolder);

    // One window event; mouse positions are the window's, `windowSize` places the picture in it (see Letterbox).
    void handleEvent(const sf::Event& event, sf::Vector2u windowSize);
    // Installs once the player asked and the proofs are over.
    void update();
    // Draws the card into `target`, whose view is the 1024 x 768 picture.
    void draw(sf::RenderTarget& target) const;

    // The player is done with the card: the game goes on.
    bool finished() const { return done; }
    Stage stage() const { return stage_; }
    // The installed world's folder once installed; empty otherwise.
    std::string installedFolder() const;
    // The buttons now shown, from the left; the controls hold the one in focus.
    std::vector<Button> buttons() const;
    CardControls controls;
    // Every line of text the card shows, from the top (what the tests read).
    std::vector<std::string> lines() const;
    // Where a button is drawn, in picture pixels.
    static sf::FloatRect buttonBox(int place);

    WorldInstall install;

private:
    void choose(Button button);
    std::string question() const;

    sf::Font font;
    std::string refusal;  // the file's, or the install's, one line
    Stage stage_ = Stage::Asking;
    bool done = false;
};
