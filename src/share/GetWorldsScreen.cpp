/*
 * Shows the worlds a WorldCatalog lists and passes the player's choices to it. Keys and clicks
 * meet in command(), which moves the focus, asks the catalogue for a world, or stops or leaves.
 * update() lets the catalogue work, logs its new messages and refits the focus to the list;
 * render() then draws from the catalogue's state. `focus_` is an index into the whole list and
 * `firstShownRow` the listing at the top of the view; keepFocusInView() holds the two together and
 * must follow every change to the focus or the list.
 */
#include "share/GetWorldsScreen.h"

#include "core/OutsideFile.h"
#include "core/TextReader.h"
#include "core/ViewGeometry.h"
#include "screens/Letterbox.h"
#include "screens/Level.h"
#include "screens/MenuText.h"

#include <SFML/Graphics/RectangleShape.hpp>
#include <SFML/Graphics/Sprite.hpp>
#include <SFML/Graphics/Text.hpp>

#include <algorithm>
#include <iostream>

namespace {

constexpr unsigned kBigSize = MenuText::kSize;
constexpr unsigned kSmallSize = 20;
constexpr float kBigLetter = 18.f;  // a letter's advance at kBigSize
constexpr float kScreenWidth = ViewGeometry::kViewWidth;

constexpr float kTitleY = 24.f;
constexpr float kListX = 40.f;
constexpr float kListTop = 84.f;
constexpr float kRowWidth = 944.f;
constexpr float kRowHeight = 128.f;
// Leaves 4 pixels between rows. Four rows end at 84 + 3 * 132 + 128 = 608, above the status line
// at 622; a fifth would run over the footer.
constexpr float kRowPitch = 132.f;
constexpr float kPictureLeft = 8.f;
constexpr float kPictureTop = 4.f;
constexpr float kPictureWidth = 160.f;
constexpr float kPictureHeight = 120.f;
constexpr float kTextLeft = kPictureLeft + kPictureWidth + 24.f;
constexpr float kNameTop = 8.f;
constexpr float kCardTop = 46.f;
constexpr float kDescriptionTop = 72.f;
constexpr float kStateTop = 98.f;
constexpr float kFrameThickness = 3.f;
constexpr std::size_t kNameLetters = 40;
constexpr std::size_t kSmallLetters = 60;  // of a row's small lines

constexpr float kFooterX = 40.f;
constexpr float kStatusY = 622.f;
constexpr float kBarY = 654.f;
constexpr float kBarHeight = 20.f;
constexpr float kHintY = 690.f;
constexpr float kBackY = 726.f;
constexpr std::size_t kFooterLetters = 78;  // at the small size

constexpr const char* kHint = "UP/DOWN: WORLD  ENTER: GET  ESCAPE: BACK";
constexpr const char* kBusyHint = "ESCAPE: STOP";

const sf::Color kBackground(0x2b, 0x23, 0x38);
const sf::Color kInstalled(80, 220, 90);

// `text` cut to `letters`, its end shown cut when it was longer: a stranger's text, shown escaped in capitals.
std::string shown(const std::string& text, std::size_t letters) {
    std::string safe = MenuText::upper(TextReader::escaped(text));
    // The font has no double quote: the names a line quotes stand between its blanks.
    safe.erase(std::remove(safe.begin(), safe.end(), '\\'), safe.end());
    safe.erase(std::remove(safe.begin(), safe.end(), '"'), safe.end());
    // Measured after the removals, so dropped marks use up no room. At 12 letters "1.2.3-preview4"
    // becomes "1.2.3-PRE...". `letters` must be at least 3, or the unsigned subtraction wraps
    // round.
    if (safe.size() > letters) {
        safe = safe.substr(0, letters - 3) + "...";
    }
    return safe;
}

}  // namespace

GetWorldsScreen::GetWorldsScreen(sf::RenderWindow* window, const WorldCatalog::Setup& setup, std::string settingsPath)
    : window(window), settingsPath(std::move(settingsPath)) {
    if (!font.loadFromFile(Level::kFontFile)) {
        std::cerr << "pellimor: cannot read the font " << Level::kFontFile << std::endl;
    }
    catalog_.open(setup);
    // Told once, as the screen opens, because the text drawn by drawNoAddress() sends the player
    // to the terminal for these lines. `this->` matters here: the parameter of the same name has
    // been moved from.
    if (catalog_.stage() == WorldCatalog::Stage::NoAddress) {
        std::cerr << "pellimor: get worlds: no index of worlds is set; add its address and its publisher's key to "
                  << TextReader::escaped(this->settingsPath) << ":\n"
                  << "    world_indexes = https://HOST/PATH/index.txt\n"
                  << "    world_index_keys = KEY" << std::endl;
    }
}

// Takes a place on the screen, not an index into the list: place 1 is at 84 + 132 = 216 whatever
// the scroll. Drawing and pointer tests share it.
sf::FloatRect GetWorldsScreen::rowBox(int visibleRow) {
    return {kListX, kListTop + static_cast<float>(visibleRow) * kRowPitch, kRowWidth, kRowHeight};
}

// The four letters of BACK with 8 pixels on either side: 4 * 18 + 16 = 88 wide. It is built from
// the position the word is drawn at, so both move together.
sf::FloatRect GetWorldsScreen::backBox() {
    return {kFooterX - 8.f, kBackY - 2.f, 4.f * kBigLetter + 16.f, 36.f};
}

void GetWorldsScreen::keepFocusInView() {
    const int count = static_cast<int>(catalog_.listings().size());
    // The inner max keeps the clamp's bounds in order for an empty list, where the focus rests at
    // 0.
    focus_ = std::clamp(focus_, 0, std::max(0, count - 1));
    // Scrolls no further than needed. If four rows fit, focus 5 makes row 2 the first shown, so
    // the focused row is the lowest in view.
    if (focus_ < firstShownRow) {
        firstShownRow = focus_;
    } else if (focus_ >= firstShownRow + kVisibleRows) {
        firstShownRow = focus_ - kVisibleRows + 1;
    }
}

void GetWorldsScreen::command(Command command) {
    const bool busy =
        catalog_.stage() == WorldCatalog::Stage::Downloading || catalog_.stage() == WorldCatalog::Stage::Proving;
    switch (command) {
    case Command::Up:
        // May step to -1, or past the end for Down; keepFocusInView() at the end of this method
        // brings it back.
        --focus_;
        break;
    case Command::Down:
        ++focus_;
        break;
    case Command::Choose:
        // With an empty list the focus is still 0, which is no valid index.
        if (!catalog_.listings().empty()) {
            catalog_.get(static_cast<std::size_t>(focus_));
        }
        break;
    case Command::Back:
        // While a world is being downloaded or proven, Back only stops that and the screen stays;
        // another Back, once the catalogue is no longer busy, closes it.
        if (busy) {
            catalog_.cancel();
        } else {
            catalog_.cancel();
            closed_ = true;
        }
        break;
    }
    keepFocusInView();
}

// Hovering moves the focus and never chooses. Between rows, or off the list, the focus stays where
// it was.
void GetWorldsScreen::pointAt(sf::Vector2f at) {
    const int count = static_cast<int>(catalog_.listings().size());
    for (int row = 0; row < kVisibleRows && firstShownRow + row < count; ++row) {
        if (rowBox(row).contains(at)) {
            focus_ = firstShownRow + row;
        }
    }
}

void GetWorldsScreen::click(sf::Vector2f at) {
    // Goes through command(), so a click on BACK during a download stops it just as the key does.
    if (backBox().contains(at)) {
        command(Command::Back);
        return;
    }
    const int count = static_cast<int>(catalog_.listings().size());
    for (int row = 0; row < kVisibleRows && firstShownRow + row < count; ++row) {
        if (rowBox(row).contains(at)) {
            // The focus is set first because Choose acts on the focused listing.
            focus_ = firstShownRow + row;
            command(Command::Choose);
            return;
        }
    }
}

void GetWorldsScreen::update(float) {
    catalog_.update();
    // Each failure is also the game's one line on standard error, as every other is.
    for (; messagesLogged < catalog_.messages().size(); ++messagesLogged) {
        std::cerr << "pellimor: get worlds: " << catalog_.messages()[messagesLogged] << std::endl;
    }
    // The catalogue's update may have changed the list, and drawing and choosing both index it by
    // the focus.
    keepFocusInView();
}

// Draws the text as given. Text from an index has to go through shown() first, which also keeps it
// to its width.
void GetWorldsScreen::drawText(const std::string& text, float x, float y, const sf::Color& colour, unsigned size) {
    sf::Text line(text, font, size);
    line.setPosition(x, y);
    line.setFillColor(colour);
    window->draw(line);
}

// `visibleRow` decides where the row is drawn and `index` which listing fills it; they differ once
// the list is scrolled.
void GetWorldsScreen::drawRow(int visibleRow, std::size_t index) {
    const sf::FloatRect box = rowBox(visibleRow);
    const WorldCatalog::Listing& listing = catalog_.listings()[index];
    const WorldIndex::Entry& entry = listing.entry;

    sf::RectangleShape frame({kPictureWidth, kPictureHeight});
    frame.setPosition(box.left + kPictureLeft, box.top + kPictureTop);
    frame.setFillColor(MenuText::kPanel);
    frame.setOutlineColor(MenuText::kInk);
    frame.setOutlineThickness(2.f);
    window->draw(frame);
    if (listing.hasPicture) {
        sf::Sprite picture(listing.picture);
        const sf::Vector2u size = listing.picture.getSize();
        // The smaller ratio fits the whole picture without stretching it. One of 320 by 180 is
        // scaled by 0.5 to 160 by 90 and set 15 pixels down, in the middle of its frame.
        const float scale =
            std::min(kPictureWidth / static_cast<float>(size.x), kPictureHeight / static_cast<float>(size.y));
        picture.setScale(scale, scale);
        picture.setPosition(box.left + kPictureLeft + (kPictureWidth - static_cast<float>(size.x) * scale) / 2.f,
                            box.top + kPictureTop + (kPictureHeight - static_cast<float>(size.y) * scale) / 2.f);
        window->draw(picture);
    }

    const float x = box.left + kTextLeft;
    drawText(shown(entry.name, kNameLetters), x, box.top + kNameTop, MenuText::kWhite, kBigSize);
    std::string card = "VERSION " + entry.version + "  ";
    card += entry.author.empty() ? "" : "BY " + entry.author + "  ";
    card += entry.licence;
    // The line is cut after it is put together, so a long author's name can push the licence out
    // of it.
    drawText(shown(card, kSmallLetters), x, box.top + kCardTop, MenuText::kStone, kSmallSize);
    drawText(shown(entry.description, kSmallLetters), x, box.top + kDescriptionTop, MenuText::kStone, kSmallSize);

    std::string state = MenuText::upper("NOT INSTALLED: " + OutsideFile::sizeInWords(entry.size));
    sf::Color colour = MenuText::kGold;
    // Asked before installed(): a listing that is both must show that there is something newer to
    // get. Green is kept for a world with nothing newer; the other two states stay gold.
    if (listing.newer()) {
        state =
            "NEWER VERSION: " + shown(entry.version, 12) + " (INSTALLED " + shown(listing.installedVersion, 12) + ")";
    } else if (listing.installed()) {
        state = "INSTALLED " + shown(listing.installedVersion, 12);
        colour = kInstalled;
    }
    drawText(state, x, box.top + kStateTop, colour, kSmallSize);

    if (static_cast<int>(index) == focus_) {
        // The outline grows outward by its thickness, so the shape is set in by the same amount
        // and the frame's outer edge lies on the row's box, clear of its neighbours.
        sf::RectangleShape focusFrame({box.width - 2.f * kFrameThickness, box.height - 2.f * kFrameThickness});
        focusFrame.setPosition(box.left + kFrameThickness, box.top + kFrameThickness);
        focusFrame.setFillColor(sf::Color::Transparent);
        focusFrame.setOutlineColor(MenuText::kGold);
        focusFrame.setOutlineThickness(kFrameThickness);
        window->draw(focusFrame);
    }
}

void GetWorldsScreen::drawNoAddress() {
    // The font has no '_', '=' nor brackets: the lines to add are spelled out on standard error as the screen opens.
    const char* const lines[] = {
        "NO INDEX OF WORLDS IS SET.",
        "",
        "AN INDEX IS A SIGNED LIST OF WORLDS THAT SOMEONE PUBLISHES ON A",
        "WEB HOST. TO READ ONE, ADD ITS ADDRESS AND ITS PUBLISHER'S KEY TO",
        "THE SETTINGS FILE: THE TWO LINES TO ADD ARE PRINTED ON THE",
        "TERMINAL THE GAME WAS STARTED FROM, AND THE MANUAL SHOWS THEM IN",
        "GETTING WORLDS FROM AN INDEX. THEN OPEN THIS SCREEN AGAIN.",
        "",
        "THE SETTINGS FILE IS",
    };
    // The blank strings take a line each too: nine lines at 30 pixels from 104 put the path at
    // 374.
    float y = kListTop + 20.f;
    for (const char* line : lines) {
        drawText(line, kListX, y, MenuText::kStone, kSmallSize);
        y += 30.f;
    }
    drawText(TextReader::escaped(settingsPath), kListX, y, MenuText::kWhite, kSmallSize);
}

void GetWorldsScreen::drawFooter() {
    const WorldCatalog::Stage stage = catalog_.stage();
    const bool busy = stage == WorldCatalog::Stage::Downloading || stage == WorldCatalog::Stage::Proving;
    // A status equal to the newest message is taken for a failure and coloured as one. The
    // comparison has to come before the count is put in front of the text.
    const bool failed = !catalog_.messages().empty() && catalog_.status() == catalog_.messages().back();
    std::string status = catalog_.status();
    // With three messages the line begins "(3) ", telling the player that earlier ones exist; only
    // the latest is shown.
    if (catalog_.messages().size() > 1 && failed) {
        status = "(" + std::to_string(catalog_.messages().size()) + ") " + status;
    }
    drawText(shown(status, kFooterLetters), kFooterX, kStatusY, failed ? MenuText::kClash : MenuText::kStone,
             kSmallSize);
    if (busy) {
        sf::RectangleShape bar({kRowWidth, kBarHeight});
        bar.setPosition(kFooterX, kBarY);
        bar.setFillColor(MenuText::kPanel);
        bar.setOutlineColor(MenuText::kInk);
        bar.setOutlineThickness(2.f);
        window->draw(bar);
        sf::RectangleShape done({kRowWidth * std::clamp(catalog_.progress(), 0.f, 1.f), kBarHeight});
        done.setPosition(kFooterX, kBarY);
        done.setFillColor(MenuText::kGold);
        window->draw(done);
    }
    drawText(busy ? kBusyHint : kHint, kFooterX, kHintY, MenuText::kStone, kBigSize);
    drawText("BACK", kFooterX, kBackY, MenuText::kWhite, kBigSize);
}

void GetWorldsScreen::render() {
    // Set before anything is drawn: all the positions in this file are in picture coordinates,
    // whatever the window's size.
    window->setView(Letterbox::pictureView(window->getSize()));
    window->clear(sf::Color::Black);
    sf::RectangleShape background({ViewGeometry::kViewWidth, ViewGeometry::kViewHeight});
    background.setFillColor(kBackground);
    window->draw(background);
    // Centres the title by counting letters, which works because each is taken to advance by the
    // same 18 pixels.
    const float titleWidth = static_cast<float>(std::char_traits<char>::length(kTitle)) * kBigLetter;
    drawText(kTitle, (kScreenWidth - titleWidth) / 2.f, kTitleY, MenuText::kGold, kBigSize);
    // There is no list or status to show here. The hint and BACK keep their usual places, so
    // backBox() still matches the word.
    if (catalog_.stage() == WorldCatalog::Stage::NoAddress) {
        drawNoAddress();
        drawText("ESCAPE: BACK", kFooterX, kHintY, MenuText::kStone, kBigSize);
        drawText("BACK", kFooterX, kBackY, MenuText::kWhite, kBigSize);
        return;
    }
    const int count = static_cast<int>(catalog_.listings().size());
    // Stops at the end of the list, so a short list leaves the lower rows empty.
    for (int row = 0; row < kVisibleRows && firstShownRow + row < count; ++row) {
        drawRow(row, static_cast<std::size_t>(firstShownRow + row));
    }
    drawFooter();
}
