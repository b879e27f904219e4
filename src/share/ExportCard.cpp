/*
 * Runs an export as a small state machine around a WorldExport. The constructor starts the search,
 * update() polls for its end and picks the next stage, and handleEvent() turns the controls'
 * commands into choose(). The file is written from either side: by update() when every level is
 * proven, or by choose() once the player agrees. Buttons and message are worked out from `stage_`
 * on each call, so changing the stage changes the card. The card has ended when `done` is set.
 */
#include "share/ExportCard.h"

#include "core/TextReader.h"
#include "screens/Level.h"
#include "screens/MenuText.h"
#include "share/CardPainter.h"

#include <algorithm>
#include <iostream>

namespace {

constexpr float kTop = 30.f;
constexpr float kLevelsTop = 110.f;
// A name takes at most 15 of these letters, which leaves a blank before the words beside it.
constexpr std::size_t kNameLetters = 16;
constexpr float kBarTop = 560.f;
constexpr float kMessageTop = 596.f;
// Indexed by the Button values, so the order must match that enum.
const char* const kLabels[] = {"EXPORT", "CANCEL", "CONTINUE"};

std::string joined(const std::vector<std::string>& names) {
    std::string out;
    for (const std::string& name : names) {
        out += (out.empty() ? "" : ", ") + name;
    }
    return out;
}

}  // namespace

ExportCard::ExportCard(const std::string& worldFolder, const std::string& outFolder, WorldExport::Search search)
    : exporting(worldFolder, outFolder, std::move(search)) {
    // A font that fails to load is only reported; the search starts all the same.
    if (!font.loadFromFile(Level::kFontFile)) {
        std::cerr << "Export: cannot load the font " << Level::kFontFile << std::endl;
    }
    exporting.start();
}

// The last button must be the way out, since Leave takes back(). While stopping the row is empty,
// and the controls then give no command, so nothing can be chosen twice.
std::vector<ExportCard::Button> ExportCard::buttons() const {
    switch (stage_) {
    case Stage::Searching:
        return {CancelButton};
    case Stage::Stopping:
        return {};
    case Stage::Asking:
        return {ExportButton, CancelButton};
    case Stage::Written:
    case Stage::Failed:
        break;
    }
    return {ContinueButton};
}

void ExportCard::writeFile() {
    std::string error;
    if (exporting.write(error)) {
        stage_ = Stage::Written;
        std::cout << "pellimor: exported the world to " << TextReader::escaped(exporting.path()) << std::endl;
    } else {
        failure = error;
        std::cerr << "pellimor: the world was not exported: " << error << std::endl;
        stage_ = Stage::Failed;
    }
    // Both outcomes leave a single CONTINUE button, while the focus may have been further along
    // the row.
    controls.focus = 0;
}

void ExportCard::update() {
    if (!exporting.done()) {
        return;
    }
    // Tested before the results are looked at: a cancelled export closes the card and writes
    // nothing, even when the search had already finished.
    if (stage_ == Stage::Stopping) {
        exporting.wait();
        done = true;
        return;
    }
    // Asking, Written and Failed wait for the player; without this return each later update would
    // handle the finished search again.
    if (stage_ != Stage::Searching) {
        return;
    }
    exporting.wait();
    // A problem with the whole export comes first, and the list of unproven levels is then not
    // consulted.
    if (!exporting.problem().empty()) {
        failure = exporting.problem();
        stage_ = Stage::Failed;
    } else if (exporting.unproven().empty()) {
        writeFile();
    } else {
        stage_ = Stage::Asking;
        controls.focus = 0;
    }
}

void ExportCard::choose(Button button) {
    switch (button) {
    case ExportButton:
        writeFile();
        break;
    case CancelButton:
        if (stage_ == Stage::Searching) {
            exporting.cancel();
            stage_ = Stage::Stopping;
            // Closes the card at once when the search has already ended; otherwise later updates
            // wait for it.
            update();
        } else {
            done = true;
        }
        break;
    case ContinueButton:
        done = true;
        break;
    }
}

void ExportCard::handleEvent(const sf::Event& event, sf::Vector2u windowSize) {
    // The same copy gives the controls their count and turns the focus back into a button.
    // choose() can change the stage, and with it what buttons() returns.
    const std::vector<Button> shownButtons = buttons();
    switch (controls.read(event, windowSize, static_cast<int>(shownButtons.size()))) {
    case CardControls::Command::Choose:
        choose(shownButtons[static_cast<std::size_t>(controls.focus)]);
        break;
    case CardControls::Command::Leave:
        choose(shownButtons.back());  // the way out: CANCEL, or CONTINUE
        break;
    case CardControls::Command::None:
        break;
    }
}

std::string ExportCard::message() const {
    switch (stage_) {
    case Stage::Searching:
        return "LOOKING FOR EACH LEVEL'S PROOF";
    case Stage::Stopping:
        return "STOPPING ONCE THIS LEVEL'S SEARCH ENDS";
    case Stage::Asking:
        return CardPainter::shown("no proof of " + joined(exporting.unproven()) + ": export the world all the same?");
    case Stage::Written:
        return "SAVED AS " + CardPainter::shown(exporting.path());
    case Stage::Failed:
        return CardPainter::shown("not exported: " + failure);
    }
    return "";
}

// The card's words as plain lines, in the order title, levels, message, buttons. Unlike draw(), it
// lists every level.
std::vector<std::string> ExportCard::lines() const {
    std::vector<std::string> out;
    out.push_back("EXPORT THE WORLD TO A FILE");
    for (const WorldExport::Level& level : exporting.levels()) {
        std::string name = CardPainter::shown(level.name).substr(0, kNameLetters - 1);
        // Pads to a fixed column: a name of 7 letters gets 9 blanks.
        name.resize(kNameLetters, ' ');
        switch (level.proof) {
        case WorldExport::Proof::Waiting:
            out.push_back(name + "WAITING");
            break;
        case WorldExport::Proof::Searching:
            out.push_back(name + "LOOKING FOR A PROOF...");
            break;
        case WorldExport::Proof::Kept:
        case WorldExport::Proof::Found:
            out.push_back(name + "PROVEN");
            break;
        case WorldExport::Proof::None:
            out.push_back(name + "NO PROOF: " + CardPainter::shown(level.why));
            break;
        }
    }
    for (const std::string& line : CardPainter::wrapped(message(), CardPainter::kLetters, 3)) {
        out.push_back(line);
    }
    for (Button button : buttons()) {
        out.push_back(kLabels[button]);
    }
    return out;
}

void ExportCard::draw(sf::RenderTarget& target) const {
    CardPainter::panel(target);
    const float left = CardPainter::kLeft;
    const auto text = [&](const std::string& line, float x, float y, const sf::Color& colour) {
        CardPainter::text(target, font, line, x, y, colour);
    };
    text("EXPORT THE WORLD TO A FILE", left, kTop, MenuText::kGold);
    float y = kLevelsTop;
    // One copy serves the whole frame, so the rows and the count of levels left over agree.
    const std::vector<WorldExport::Level> levels = exporting.levels();
    for (std::size_t i = 0; i < levels.size() && i < kShownLevels; ++i) {
        const WorldExport::Level& level = levels[i];
        text(CardPainter::shown(level.name).substr(0, kNameLetters - 1), left, y, MenuText::kWhite);
        // The marks' column is at 60 + 16 * 18 = 348, and the words begin at 382.
        const float markX = left + static_cast<float>(kNameLetters) * CardPainter::kLetterWidth;
        const float wordsX = markX + CardPainter::kMarkWidth;
        switch (level.proof) {
        case WorldExport::Proof::Waiting:
            text("WAITING", wordsX, y, MenuText::kStone);
            break;
        case WorldExport::Proof::Searching:
            text("LOOKING FOR A PROOF...", wordsX, y, MenuText::kStone);
            break;
        case WorldExport::Proof::Kept:
        case WorldExport::Proof::Found:
            // The tick is placed by its lower corner and the warning sign by its top left, hence
            // the different offsets.
            CardPainter::tick(target, {markX + 10.f, y + 28.f});
            text("PROVEN", wordsX, y, MenuText::kAhead);
            break;
        case WorldExport::Proof::None:
            CardPainter::warning(target, {markX, y + 2.f});
            text("NO PROOF: " + CardPainter::shown(level.why), wordsX, y, MenuText::kStone);
            break;
        }
        y += CardPainter::kLine;
    }
    // With 13 levels, ten rows are drawn and "AND 3 MORE LEVELS" takes the eleventh, at 110 + 10 *
    // 34 = 450, above the bar.
    if (levels.size() > kShownLevels) {
        text("AND " + std::to_string(levels.size() - kShownLevels) + " MORE LEVELS", left, y, MenuText::kStone);
    }
    CardPainter::bar(target, kBarTop, exporting.progress());
    float messageY = kMessageTop;
    // Three lines are what fits: from 596 at 34 each they end at 698, and the buttons begin at
    // 706.
    for (const std::string& line : CardPainter::wrapped(message(), CardPainter::kLetters, 3)) {
        text(line, left, messageY, stage_ == Stage::Failed ? MenuText::kClash : MenuText::kWhite);
        messageY += CardPainter::kLine;
    }
    const std::vector<Button> shownButtons = buttons();
    for (std::size_t place = 0; place < shownButtons.size(); ++place) {
        CardPainter::button(target, font, static_cast<int>(place), kLabels[shownButtons[place]],
                            static_cast<int>(place) == controls.focus);
    }
}
