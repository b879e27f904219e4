/*
 * Runs the card as a small state machine: the constructor opens the file and starts its proofs,
 * handleEvent turns input into a choice, and update carries out the install once the proofs are
 * over. A file that opens moves from Asking to Waiting and then to Installed or Failed, while a
 * refused one starts at Failed. The stage decides which buttons and which question appear, so draw
 * and lines derive both afresh on each call. update has to be called repeatedly while the card
 * waits, because nothing else here notices that the last proof has ended.
 */
#include "share/WorldCard.h"

#include "core/TextReader.h"
#include "screens/Level.h"
#include "screens/MenuText.h"
#include "share/CardPainter.h"

#include <algorithm>
#include <filesystem>
#include <iostream>

namespace {

constexpr float kTop = 30.f;
constexpr float kLevelsTop = 290.f;
constexpr float kLevelNameLetters = 10.f;
// What follows a level's mark, to the panel's right edge: a longer reason is cut, its end shown cut.
constexpr std::size_t kMarkLetters = 37;

// The result never exceeds kMarkLetters, dots included: a text of 40 letters keeps its first 34
// and gains "...", making 37. The prefix "NOT PROVEN: " takes 12 of them, so a reason of up to 25
// letters stays whole.
std::string fittedMark(const std::string& text) {
    return text.size() <= kMarkLetters ? text : text.substr(0, kMarkLetters - 3) + "...";
}
constexpr float kBarTop = 600.f;
constexpr float kQuestionTop = 632.f;
// Indexed by the value of Button, so the order here must match that enum's.
const char* const kLabels[] = {"INSTALL", "CANCEL", "CONTINUE"};
constexpr float kLeft = CardPainter::kLeft;
constexpr float kLine = CardPainter::kLine;
constexpr std::size_t kLetters = CardPainter::kLetters;

// Names, versions and reasons pass through here before they are wrapped or cut, so lengths are
// counted on the text as it will be drawn.
std::string shown(const std::string& text) {
    return CardPainter::shown(text);
}

std::vector<std::string> wrapped(const std::string& text, std::size_t letters, std::size_t most) {
    return CardPainter::wrapped(text, letters, most);
}

}  // namespace

// A font that fails to load is only logged, and the file is still opened. Proving starts only for
// a file that opened; otherwise the stage goes straight to Failed, which leaves CONTINUE as the
// one button.
WorldCard::WorldCard(const std::string& worldFile, const std::string& dataFolder) : install(dataFolder) {
    if (!font.loadFromFile(Level::kFontFile)) {
        std::cerr << "World card: cannot load the font " << Level::kFontFile << std::endl;
    }
    if (install.open(worldFile)) {
        install.startProving();
    } else {
        // Only the file's own name goes into the message, without its folders, to keep the line
        // short enough for the card.
        refusal = "cannot open " + TextReader::quoted(std::filesystem::path(worldFile).filename().string()) + ": " +
                  install.refusal();
        std::cerr << "pellimor: " << refusal << std::endl;
        stage_ = Stage::Failed;
    }
}

// The last button in each list is the one that leaves the card; handleEvent relies on this when
// the player backs out.
std::vector<WorldCard::Button> WorldCard::buttons() const {
    if (stage_ == Stage::Asking) {
        return {InstallButton, CancelButton};
    }
    if (stage_ == Stage::Waiting) {
        return {CancelButton};
    }
    return {ContinueButton};
}

sf::FloatRect WorldCard::buttonBox(int place) {
    return CardPainter::buttonBox(place);
}

std::string WorldCard::installedFolder() const {
    return stage_ == Stage::Installed ? install.target() : "";
}

void WorldCard::choose(Button button) {
    switch (button) {
    // Waiting shows one button where Asking showed two, so the focus goes back to 0, a place that
    // exists in both lists. Calling update at once means that proofs already finished lead to the
    // install within this same event.
    case InstallButton:
        stage_ = Stage::Waiting;
        controls.focus = 0;
        update();
        break;
    case CancelButton:
    case ContinueButton:
        done = true;
        break;
    }
}

void WorldCard::handleEvent(const sf::Event& event, sf::Vector2u windowSize) {
    // The list is taken once, before the event is read, so the count given to the controls and the
    // list their focus indexes agree even though choose may change the stage.
    const std::vector<Button> shownButtons = buttons();
    switch (controls.read(event, windowSize, static_cast<int>(shownButtons.size()))) {
    case CardControls::Command::Choose:
        choose(shownButtons[static_cast<std::size_t>(controls.focus)]);
        break;
    case CardControls::Command::Leave:
        choose(shownButtons.back());  // CANCEL, or CONTINUE once there is nothing to cancel
        break;
    case CardControls::Command::None:
        break;
    }
}

// Does nothing unless the player has asked and the proofs are over, so it can be called every
// frame. Both outcomes of the install leave Waiting, so one request makes one attempt.
void WorldCard::update() {
    if (stage_ != Stage::Waiting || !install.proved()) {
        return;
    }
    install.waitForProofs();
    std::string error;
    // The question on the card was the asking: a same or newer version is replaced because the player said so.
    if (install.install(true, error)) {
        stage_ = Stage::Installed;
        std::cout << "pellimor: installed " << TextReader::quoted(install.manifest().name) << " into "
                  << TextReader::escaped(install.target()) << std::endl;
    } else {
        refusal = "not installed: " + error;
        std::cerr << "pellimor: " << refusal << std::endl;
        stage_ = Stage::Failed;
    }
    // The buttons are now CONTINUE alone, at place 0.
    controls.focus = 0;
}

std::string WorldCard::question() const {
    switch (stage_) {
    case Stage::Asking:
        // An older or newer installed version is named so the player can compare it with the one
        // on the card; for the same version the card's own line already gives the number.
        switch (install.existing()) {
        case WorldInstall::Existing::None:
            return "INSTALL IT INTO YOUR WORLDS?";
        case WorldInstall::Existing::Older:
            return "OLDER VERSION " + shown(install.existingVersion()) + " INSTALLED: REPLACE IT WITH THIS?";
        case WorldInstall::Existing::Same:
            return "THIS VERSION IS INSTALLED: INSTALL IT AGAIN?";
        case WorldInstall::Existing::Newer:
            return "NEWER VERSION " + shown(install.existingVersion()) + " INSTALLED: REPLACE IT WITH THIS?";
        case WorldInstall::Existing::Unknown:
            return "A WORLD OF THIS ID IS INSTALLED: REPLACE IT?";
        }
        return "";
    case Stage::Waiting:
        return "IT INSTALLS ONCE EVERY PROOF HAS BEEN PLAYED";
    case Stage::Installed:
        return "INSTALLED: IT IS IN THE LEVEL SELECT";
    case Stage::Failed:
        return shown(refusal);
    }
    return "";
}

std::vector<std::string> WorldCard::lines() const {
    std::vector<std::string> out;
    // The choice goes by the members held, not by the stage: a refused file holds none, whereas
    // Failed can also follow an install that went wrong after the file was read.
    if (!install.archive().members().empty()) {
        const World& world = install.manifest();
        out.push_back(shown(world.name));
        out.push_back("BY " + shown(world.author.empty() ? "an unnamed maker" : world.author));
        out.push_back("LICENCE " + shown(world.licence) + "   VERSION " + shown(world.version));
        for (const std::string& line : wrapped(shown(world.description), kLetters, 2)) {
            out.push_back(line);
        }
        const std::vector<WorldInstall::Level> levels = install.levels();
        for (std::size_t i = 0; i < levels.size() && i < kShownLevels; ++i) {
            const WorldInstall::Level& level = levels[i];
            std::string name = shown(level.name).substr(0, static_cast<std::size_t>(kLevelNameLetters));
            // Pads short names so every mark starts in the same column: "1-2" gains seven spaces
            // to fill ten letters. The mark after it is not cut here, unlike in draw, so a long
            // reason can be read whole.
            name.resize(static_cast<std::size_t>(kLevelNameLetters), ' ');
            const std::string mark = level.proof == WorldInstall::Proof::Proven      ? "FINISHABLE: PROVEN"
                                     : level.proof == WorldInstall::Proof::NotProven ? "NOT PROVEN: " + shown(level.why)
                                                                                     : "BEING PROVEN";
            out.push_back(name + mark);
        }
        // With 11 levels, eight get rows and this line says "AND 3 MORE LEVELS".
        if (levels.size() > kShownLevels) {
            out.push_back("AND " + std::to_string(levels.size() - kShownLevels) + " MORE LEVELS");
        }
    } else {
        out.push_back("THIS WORLD FILE CANNOT BE INSTALLED");
    }
    for (const std::string& line : wrapped(question(), kLetters, 2)) {
        out.push_back(line);
    }
    for (Button button : buttons()) {
        out.push_back(kLabels[button]);
    }
    return out;
}

void WorldCard::draw(sf::RenderTarget& target) const {
    CardPainter::panel(target);
    const auto text = [&](const std::string& line, float x, float y, const sf::Color& colour) {
        CardPainter::text(target, font, line, x, y, colour);
    };
    float y = kTop;
    if (!install.archive().members().empty()) {
        const World& world = install.manifest();
        text(shown(world.name), kLeft, y, MenuText::kGold);
        y += kLine;
        text("BY " + shown(world.author.empty() ? "an unnamed maker" : world.author), kLeft, y, MenuText::kWhite);
        y += kLine;
        text("LICENCE " + shown(world.licence) + "   VERSION " + shown(world.version), kLeft, y, MenuText::kStone);
        y += kLine;
        for (const std::string& line : wrapped(shown(world.description), kLetters, 2)) {
            text(line, kLeft, y, MenuText::kStone);
            y += kLine;
        }
        // The heading sits one line above kLevelsTop, so the first level normally lands at that
        // height whatever the description's length. If the text above reaches too far down, the
        // heading moves below it with a gap of 10 instead of overlapping.
        y = std::max(y + 10.f, kLevelsTop - kLine);
        text("LEVELS", kLeft, y, MenuText::kGold);
        y += kLine;
        const std::vector<WorldInstall::Level> levels = install.levels();
        for (std::size_t i = 0; i < levels.size() && i < kShownLevels; ++i) {
            const WorldInstall::Level& level = levels[i];
            // One letter fewer than the column is wide, so a full-length name still leaves a blank
            // before the mark.
            text(shown(level.name).substr(0, static_cast<std::size_t>(kLevelNameLetters) - 1), kLeft, y,
                 MenuText::kWhite);
            const float markX = kLeft + kLevelNameLetters * CardPainter::kLetterWidth;
            if (level.proof == WorldInstall::Proof::Proven) {
                CardPainter::tick(target, {markX + 10.f, y + 28.f});
                text("FINISHABLE: PROVEN", markX + CardPainter::kMarkWidth, y, MenuText::kAhead);
            } else if (level.proof == WorldInstall::Proof::NotProven) {
                CardPainter::warning(target, {markX, y + 2.f});
                // The cut is made after the prefix is joined on, since the limit covers the whole
                // mark up to the panel's edge.
                text(fittedMark("NOT PROVEN: " + shown(level.why)), markX + CardPainter::kMarkWidth, y,
                     MenuText::kStone);
            } else {
                text("BEING PROVEN...", markX + CardPainter::kMarkWidth, y, MenuText::kStone);
            }
            y += kLine;
        }
        if (levels.size() > kShownLevels) {
            text("AND " + std::to_string(levels.size() - kShownLevels) + " MORE LEVELS", kLeft, y, MenuText::kStone);
        }
        // How far the proofs have been played.
        CardPainter::bar(target, kBarTop, install.progress());
    } else {
        text("THIS WORLD FILE CANNOT BE INSTALLED", kLeft, y, MenuText::kClash);
    }
    // The question starts at a fixed height, independent of how many levels are listed, and takes
    // at most two lines. In Failed it holds the refusal, hence the other colour.
    float questionY = kQuestionTop;
    for (const std::string& line : wrapped(question(), kLetters, 2)) {
        text(line, kLeft, questionY, stage_ == Stage::Failed ? MenuText::kClash : MenuText::kWhite);
        questionY += kLine;
    }
    const std::vector<Button> shownButtons = buttons();
    for (std::size_t place = 0; place < shownButtons.size(); ++place) {
        // The place in the list gives both the button's position and its match with the focus,
        // while the Button value picks the label: CANCEL is at place 1 when asking but at place 0
        // when waiting.
        CardPainter::button(target, font, static_cast<int>(place), kLabels[shownButtons[place]],
                            static_cast<int>(place) == controls.focus);
    }
}
