#pragma once

#include "editor/EditStack.h"
#include "editor/EditorFile.h"
#include "editor/EditorHelp.h"
#include "editor/EditorPalette.h"
#include "editor/EditorScene.h"
#include "editor/EditorView.h"
#include "editor/LevelDocument.h"
#include "editor/RecoveryCopy.h"
#include "solver/ProofSearch.h"

#include <SFML/Graphics/Font.hpp>
#include <SFML/Graphics/RenderTarget.hpp>
#include <SFML/Graphics/View.hpp>
#include <SFML/Window/Event.hpp>

#include <cstdint>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

// The level editor as the game's window shows it (`pellimor --edit FILE.level`): the level drawn as the game draws
// it under the editor's grid, a palette of every marker kind, a status line and the F1 help. The frame loop hands it
// the window's events (mouse positions already in the 1024 x 768 picture), runs update() with the frame's time and
// draws it; it reads no device and no clock, so a test drives it with scripted events.
//
// Every change is a LevelEdit performed on the EditStack, and the picture changes with the markers of that edit
// alone. The recovery copy runs on the time update() is given.
class LevelEditor {
public:
    static constexpr float kPaletteHeight = 64.f;  // the strip at the foot of the picture
    static constexpr float kStatusHeight = 28.f;   // the status line above it
    static constexpr float kClickSlop = 4.f;       // picture pixels a middle press may move and still be a click

    enum class Question {
        None,
        Recovery,  // a recovery copy is newer than the file: Y opens it, N keeps the file
        Leave,     // unsaved changes: S saves and leaves, D leaves without saving, Escape stays
    };

    // Where the editor keeps what outlives it: the recovery copies, and the mark that the first-open hint was shown.
    struct Folders {
        std::string recovery;
        std::string hint;
        std::string proof;                          // the proof's level and replay; empty: F5 proves nothing
        std::string gameBinary = "/proc/self/exe";  // what the proof starts in its hidden --solve mode
    };
    static constexpr const char* kProofLevelFile = "proof.level";
    static constexpr const char* kProofReplayFile = "proof.replay";

    // A test play the level maker asked for: T plays the level from its start, Shift T from the cursor.
    struct TestPlay {
        std::optional<sf::Vector2f> heroAt;  // where the hero starts (his top left, in the level); none: the start
    };

    // Opens `path` (see EditorFile::open); writes nothing but the hint's mark. Needs the game's assets (the font and
    // the pictures) in the working folder. `log` must outlive the editor.
    LevelEditor(std::string path, const Folders& folders, std::ostream& log);

    // One window event; mouse positions in the picture's pixels.
    void handleEvent(const sf::Event& event);
    // A frame of `dt` seconds: the recovery copy's clock, and the level check after an edit.
    void update(float dt);
    // The whole picture, into the part of `target` that `picture` shows (the letterboxed 1024 x 768 view).
    void draw(sf::RenderTarget& target, const sf::View& picture);

    // The window's close button: leaves at once without unsaved changes, asks with them.
    void askToLeave();
    // The editor is done; the window may close.
    bool finished() const { return leaving; }
    // Back from a test play: keys held as it began were let go in the game, and the game's pictures may have been
    // decoded again, so the level is drawn anew. The document, its history and the view are as they were.
    void backFromTestPlay();
    // The window's title: the file's name, with a star while there are unsaved changes.
    std::string title() const;

    const LevelDocument& document() const { return doc; }
    const EditStack& edits() const { return stack; }
    const std::vector<LevelProblem>& problems() const { return found; }
    // How many findings the check made, of which problems() lists the first.
    std::size_t problemCount() const { return foundCount; }
    bool editable() const { return opened == EditorFile::Opened::Source || opened == EditorFile::Opened::New; }
    bool unsaved() const { return stack.hasUnsavedChanges(); }
    // The proof (F5) as it stands: searching, or what the last search found.
    const ProofSearch& proof() const { return search; }
    // The level was changed after the proof shown was asked for: what it found may no longer hold.
    bool proofStale() const { return search.state != ProofSearch::State::Idle && changes != changesAtProof; }
    // Markers with sprites of their own in the picture: the document's, after any edit.
    std::size_t drawnMarkers() const { return scene.drawnMarkers(); }
    // The message of the status line (the hint, "saved", why not, a question).
    std::string statusMessage() const;
    // The status line as drawn: the cursor's cell and pixel, the chosen kind, the zoom and the message.
    std::string statusLine() const;

    Question question = Question::None;
    EditorView view;
    EditorPalette palette;
    EditorHelp help;
    std::string message;    // the status line's last message
    bool hintDue = false;   // the first opening ever: the status line shows where the help is until F1 or an edit
    std::string errorText;  // a source with a mistake: why nothing can be edited, shown over the empty view
    // Set by T or Shift T; the game starts the test play, on the document as it stands, and clears it.
    std::optional<TestPlay> testPlayAsked;

private:
    enum class Drag { None, Place, Erase, Fill, EraseRectangle, Pan, Select, MiddlePending };

    void handleKey(const sf::Event::KeyEvent& key, bool pressed);
    void handleQuestionKey(sf::Keyboard::Key code);
    // Ctrl with Z, Y, S, C or V; false for any other key.
    bool handleControlKey(sf::Keyboard::Key code);
    // M starts marking columns at the cursor, or ends the marking.
    void toggleMarking();
    // An arrow key scrolls the view one step its way.
    void scrollByArrow(sf::Keyboard::Key arrow);
    void handleCommandKey(const sf::Event::KeyEvent& key);
    void pressButton(sf::Mouse::Button button, sf::Vector2f point);
    void releaseButton(sf::Mouse::Button button, sf::Vector2f point);
    void moveMouse(sf::Vector2f point);
    void wheel(const sf::Event::MouseWheelScrollEvent& scroll);

    // The edit, through the stack; the picture and the level check follow.
    void perform(LevelEdit edit);
    void undo();
    void redo();
    void placeAtCursor();
    void eraseAtCursor();
    void pickAtCursor();
    void copySelection();
    void pasteAtCursor();
    void save();
    // Done with the level: the editor may go, and its proof's search goes at once.
    void leave();
    void openRecoveryCopy();
    void askTestPlay(bool fromCursor);
    void startProof();
    void readProof();

    sf::Vector2i cursorPixel() const;
    sf::Vector2i cursorCell() const;
    std::optional<LevelProblem> problemAtCursor() const;
    sf::FloatRect boxOf(const LevelProblem& problem) const;

    void drawGrid(sf::RenderTarget& target, sf::FloatRect visible) const;
    void drawMarks(sf::RenderTarget& target) const;
    void drawProof(sf::RenderTarget& target) const;
    void drawStatus(sf::RenderTarget& target) const;
    void drawQuestion(sf::RenderTarget& target) const;

    std::string path;
    std::ostream& log;
    EditorFile::Opened opened;
    std::string readOnlyReason;
    LevelDocument doc;
    EditStack stack;
    EditorScene scene;
    RecoveryCopy recovery;
    std::optional<RecoveryCopy::Offer> offer;
    std::vector<LevelProblem> found;  // the first findings of the level check, LevelChecker::kMaxListed at most
    std::size_t foundCount = 0;       // every finding, listed or not
    bool problemsDue = false;         // an edit since the level was last checked
    double clock = 0.0;               // seconds of frames since the editor opened, the recovery copy's clock
    bool leaving = false;
    std::uint64_t changes = 0;  // edits, undos and redos since the editor opened
    ProofSearch search;
    double proofStartedAt = 0.0;       // `clock` when the search began
    std::uint64_t changesAtProof = 0;  // `changes` when it began
    std::string proofMessage;          // what the status line said when the search ended
    std::string proofFolder;
    std::string gameBinary;
    sf::Font font;
    // The enemies' sheet, which their sprites in the level and on the palette show by plain pointer: kept while the
    // editor lives, so that a test play's game, which lets go of every picture it decoded, cannot free it.
    SharedTexture enemySheet;

    sf::Vector2f mouse;  // the pointer, in the picture
    Drag drag = Drag::None;
    sf::Vector2f dragFrom;    // picture point where the drag began
    sf::Vector2i dragCell;    // cell where it began
    sf::Vector2i lastPlaced;  // the cell a drag placed in last: moving within it places nothing more
    bool control = false;     // held, as the key events said
    bool shift = false;
    bool space = false;
    std::optional<sf::Vector2i> selection;  // first and last column of the selected stretch
    bool marking = false;                   // M was pressed once: the selection's end follows the cursor
    std::optional<LevelDocument::Clipboard> clipboard;
};
