/*
 * Reads, writes and checks recorded games kept as lines of text, and turns changes of input into
 * recorded changes and back. One table, kFields, ties each field to its word in the file, its key
 * slot and its press. load() takes in the file, has Reader parse it strictly from top to bottom,
 * then compares the level's hash. differences() and assistDifferences() make a step's changes;
 * apply() and applyAssists() put the same list back, each passing over the other's fields. What
 * write() puts out must stay within what Reader accepts, so the two change together.
 */
#include "replay/Replay.h"

#include "core/GameMemory.h"
#include "core/Input.h"
#include "core/OutsideFile.h"
#include "core/TextReader.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <istream>
#include <ostream>
#include <sstream>

namespace {

// One row of the table below. A -1 in `keyCode` or `press` means the field has none, and both must
// be tested before they index anything.
struct FieldName {
    Replay::Field field;
    const char* name;
    int keyCode;     // for the action fields: the slot in Input::keys
    int press = -1;  // for the presses: the Input::Press, which `=1` makes and, on an action, holds the slot too
};

// The order of the rows is the order in which differences() lists the key changes, and later the
// menu presses, within a step.
constexpr FieldName kFields[] = {
    {Replay::Field::Left, "left", KeyCode::Left},
    {Replay::Field::Right, "right", KeyCode::Right},
    {Replay::Field::Up, "up", KeyCode::Up},
    {Replay::Field::Down, "down", KeyCode::Down},
    {Replay::Field::Escape, "escape", KeyCode::Escape, Input::Pause},
    {Replay::Field::Reload, "reload", KeyCode::F5, Input::Restart},
    {Replay::Field::Mouse, "mouse", -1},
    {Replay::Field::Button, "button", -1},
    {Replay::Field::Choose, "choose", -1},
    {Replay::Field::MenuUp, "menu-up", -1, Input::MenuUp},
    {Replay::Field::MenuDown, "menu-down", -1, Input::MenuDown},
    {Replay::Field::MenuLeft, "menu-left", -1, Input::MenuLeft},
    {Replay::Field::MenuRight, "menu-right", -1, Input::MenuRight},
    {Replay::Field::MenuChoose, "menu-choose", -1, Input::MenuChoose},
    {Replay::Field::MenuBack, "menu-back", -1, Input::MenuBack},
    {Replay::Field::Invincible, "invincible", -1},
    {Replay::Field::EndlessLives, "endless-lives", -1},
    {Replay::Field::LedgeGrace, "ledge-grace", -1},
    {Replay::Field::LandingGrace, "landing-grace", -1},
    {Replay::Field::Rewind, "rewind", KeyCode::Rewind},  // version 4 too
};

// The assists change the player's settings and not the input, so they go through applyAssists()
// and need a version of their own.
bool isAssist(Replay::Field field) {
    return field == Replay::Field::Invincible || field == Replay::Field::EndlessLives ||
           field == Replay::Field::LedgeGrace || field == Replay::Field::LandingGrace;
}

// The two graces carry a number of steps; the other assists are 0 or 1.
bool isGrace(Replay::Field field) {
    return field == Replay::Field::LedgeGrace || field == Replay::Field::LandingGrace;
}

// The fields a replay of an older version never has (the assists are told apart below, with a word of their own).
int versionOf(Replay::Field field) {
    // An assist gets the oldest version here, so this answer alone is not enough for one:
    // parseChange() and write() both ask isAssist() or hasAssists() besides.
    return field == Replay::Field::Rewind ? Replay::kVersionWithRewind : Replay::kVersionWithoutSpeed;
}

// Null for a word that is not in the table, which parseChange() reports as no input change.
const FieldName* fieldNamed(const std::string& name) {
    for (const FieldName& field : kFields) {
        if (name == field.name) {
            return &field;
        }
    }
    return nullptr;
}

const FieldName& nameOf(Replay::Field field) {
    for (const FieldName& entry : kFields) {
        if (entry.field == field) {
            return entry;
        }
    }
    // Reached only by a field without a row above; a new Field needs its row, or it would be
    // written and applied as "left".
    return kFields[0];
}

// The outcome is only compared with the one a playback reaches, so any whole number reads, as it always has.
constexpr TextReader::Sign kOutcomeSign = TextReader::Sign::Allowed;
constexpr long kMaxClockSeconds = 100000;  // either way; a longer clock is not the game's
constexpr std::size_t kClockPlaces = 3;

// Reads the whole part and the fraction as two whole numbers. "12.5" gives 12 and "5", which is
// padded to "500" thousandths, so 12 + 500 / 1000 = 12.5. `out` is set only on success.
bool parseClock(const std::string& text, float& out) {
    // A decimal with at most three places, as the recorder writes it.
    const std::size_t dot = text.find('.');
    long whole = 0;
    long thousandths = 0;
    const std::string wholeText = text.substr(0, dot);
    if (!TextReader::wholeNumber(wholeText, whole, TextReader::Sign::Allowed) || whole < -kMaxClockSeconds ||
        whole > kMaxClockSeconds) {
        return false;
    }
    // A clock without a dot is accepted as whole seconds, but a dot needs one to three digits
    // after it.
    if (dot != std::string::npos) {
        const std::string fraction = text.substr(dot + 1);
        if (fraction.empty() || fraction.size() > kClockPlaces ||
            !TextReader::wholeNumber(fraction + std::string(kClockPlaces - fraction.size(), '0'), thousandths)) {
            return false;
        }
    }
    // The sign comes from the text, because the whole part of "-0.250" is 0 and has lost it. The
    // fraction must then be subtracted: "-3.250" is -3 - 0.25.
    const bool negative = !wholeText.empty() && wholeText[0] == '-';
    out = static_cast<float>(whole) + (negative ? -1.f : 1.f) * static_cast<float>(thousandths) / 1000.f;
    return true;
}

// Three places is all the file keeps of a clock; Outcome's comparison relies on this same
// rounding.
std::string clockText(float clock) {
    char text[32];
    std::snprintf(text, sizeof text, "%.3f", static_cast<double>(clock));
    return text;
}

// Splits at white space, so repeated spaces count as one and a line of spaces alone gives no
// words.
std::vector<std::string> words(const std::string& line) {
    std::vector<std::string> out;
    std::istringstream in(line);
    std::string word;
    while (in >> word) {
        out.push_back(word);
    }
    return out;
}

// Splits "name=value"; false when there is no '='.
bool splitPair(const std::string& word, std::string& name, std::string& value) {
    // Cuts at the first '='; a further one stays in the value. The value may be empty, so the
    // callers check it.
    const std::size_t equals = word.find('=');
    if (equals == std::string::npos) {
        return false;
    }
    name = word.substr(0, equals);
    value = word.substr(equals + 1);
    return true;
}

// Parses one replay from a stream, and serves for one run only, since the line count, version and
// failure flags are never reset. Each step returns false on failure, after fail() has stored the
// reason, and run() adds the number of the line reached.
class Reader {
public:
    explicit Reader(std::istream& in) : in(in) {}

    Replay::ReadResult run() {
        Replay replay;
        // The header comes first because it sets `version`, which decides what the body may
        // contain. A failure in either drops the half-filled replay.
        if (!header(replay) || !body(replay)) {
            return {std::nullopt, "line " + std::to_string(lineNumber) + ": " + reason, lineNumber, reason};
        }
        return {std::move(replay), "", 0, ""};
    }

private:
    // Returns false so that a caller can store the reason and leave in one statement.
    bool fail(const std::string& message) {
        reason = message;
        return false;
    }

    // The next line, without its end; false at the end of the file or on a line too long or not plain text.
    bool next(std::string& line) {
        // The file's end leaves both flags unset, which is how lineFailure() tells it from a bad
        // line.
        if (!std::getline(in, line)) {
            return false;
        }
        ++lineNumber;
        if (line.size() > Replay::kMaxLineLength) {
            overlong = true;
            return false;
        }
        // Only printable ASCII passes. A tab or a carriage return is below 0x20, so a file with CR
        // LF line ends is refused at its first line.
        for (char c : line) {
            if (static_cast<unsigned char>(c) < 0x20 || static_cast<unsigned char>(c) > 0x7e) {
                binary = true;
                return false;
            }
        }
        return true;
    }

    bool expectLine(std::vector<std::string>& out, const char* what) {
        std::string line;
        if (!next(line)) {
            return lineFailure(what);
        }
        out = words(line);
        return true;
    }

    // Puts next()'s failure into words. `what` is used only when the file has ended; the two flags
    // are asked first.
    bool lineFailure(const char* what) {
        if (overlong) {
            return fail("longer than " + std::to_string(Replay::kMaxLineLength) + " characters");
        }
        if (binary) {
            return fail("not a text line");
        }
        ++lineNumber;
        return fail(std::string("the file ends before ") + what);
    }

    bool header(Replay& replay) {
        std::vector<std::string> w;
        if (!expectLine(w, "the header")) {
            return false;
        }
        if (w.size() != 2 || w[0] != Replay::kMagic) {
            return fail("not a Pellimor replay");
        }
        // Settled before any other line is read, as the body's rules depend on the version.
        if (!TextReader::wholeNumber(w[1], version) || version < Replay::kVersionWithoutSpeed ||
            version > Replay::kVersion) {
            return fail("replay format version " + TextReader::escaped(w[1]) +
                        " is not supported (this game reads versions " + std::to_string(Replay::kVersionWithoutSpeed) +
                        " to " + std::to_string(Replay::kVersion) + ")");
        }
        if (!expectLine(w, "the step length")) {
            return false;
        }
        // Compared as text with this game's own step length. The changes are tied to step numbers,
        // so at another length they would fall at other moments of play.
        if (w.size() != 2 || w[0] != "step" || w[1] != Replay::stepText()) {
            return fail("expected \"step " + Replay::stepText() + "\"");
        }
        if (!expectLine(w, "the level hash")) {
            return false;
        }
        if (!levelLine(w)) {
            return false;
        }
        replay.levelHash = w[1];
        return true;
    }

    // Shared by the header's level and the later ones. Only lower-case digits pass, since
    // hashFile() writes them so and the hashes are compared as text.
    bool levelLine(const std::vector<std::string>& w) {
        if (w.size() != 2 || w[0] != "level" || w[1].size() != 16 ||
            w[1].find_first_not_of("0123456789abcdef") != std::string::npos) {
            return fail("expected \"level\" and a hash of 16 hex digits");
        }
        return true;
    }

    // Reads later levels, then a speed, then the steps, up to the end line. Each optional line is
    // known by its exact line number, so one that is out of place falls through to the step rules
    // and is refused there.
    bool body(Replay& replay) {
        bool haveLast = false;
        std::uint64_t last = 0;
        std::string line;
        while (next(line)) {
            const std::vector<std::string> w = words(line);
            if (w.empty()) {
                return fail("empty line");
            }
            // The later levels' lines, where version 3 has them: right after the first level's.
            if (w[0] == "level" && version >= Replay::kVersionWithLevels &&
                lineNumber == kLineAfterLevel + static_cast<int>(replay.laterLevels.size())) {
                if (!levelLine(w)) {
                    return false;
                }
                replay.laterLevels.push_back(w[1]);
                continue;
            }
            // The speed line, where version 2 may have it: right after the levels'.
            if (w[0] == "speed" && version > Replay::kVersionWithoutSpeed &&
                lineNumber == kLineAfterLevel + static_cast<int>(replay.laterLevels.size())) {
                // The speed line itself does not move the expected number, so a second speed line,
                // or a level after it, no longer matches.
                int speed = 0;
                if (w.size() != 2 || !TextReader::wholeNumber(w[1], speed) || speed < 1 || speed > kFullSpeed) {
                    return fail("expected \"speed\" and a percent from 1 to 100");
                }
                replay.gameSpeed = speed;
                continue;
            }
            if (w[0] == "end") {
                // Returns from the loop on both outcomes: a good end line must also be the last
                // line.
                if (!end(w, replay, haveLast ? last : 0, haveLast)) {
                    return false;
                }
                if (next(line)) {
                    return fail("text after the end line");
                }
                // next() is false for a bad line as well as for the file's end, so the flags must
                // show that nothing at all followed.
                if (overlong || binary) {
                    return lineFailure("");
                }
                return true;
            }
            Replay::Step step;
            if (!TextReader::wholeNumber(w[0], step.step) || step.step >= Replay::kMaxSteps) {
                return fail(TextReader::quoted(w[0]) + " is not a step number below " +
                            std::to_string(Replay::kMaxSteps));
            }
            // Steps must strictly rise, so a repeated number is refused too. `haveLast` lets a
            // first step 0 through, which would otherwise fail against the initial `last` of 0.
            if (haveLast && step.step <= last) {
                return fail("step " + TextReader::escaped(w[0]) + " does not come after step " + std::to_string(last));
            }
            if (w.size() < 2) {
                return fail("step " + TextReader::escaped(w[0]) + " changes nothing");
            }
            for (std::size_t i = 1; i < w.size(); ++i) {
                Replay::Change change{};
                if (!parseChange(w[i], change)) {
                    return false;
                }
                step.changes.push_back(change);
            }
            haveLast = true;
            last = step.step;
            replay.steps.push_back(std::move(step));
        }
        // Only a failed next() leads here: a bad line, or a file that stopped before its end line.
        return lineFailure("the end line (the file is cut short)");
    }

    // Reads one "name=value" word by the rules of its field: steps for a grace, two numbers for
    // the mouse, 0 or 1 for the rest.
    bool parseChange(const std::string& word, Replay::Change& change) {
        std::string name;
        std::string value;
        const FieldName* field = splitPair(word, name, value) ? fieldNamed(name) : nullptr;
        // The null test must come first, as the version test reads through the pointer. A field
        // newer than the file's version is treated like an unknown word.
        if (field == nullptr || versionOf(field->field) > version) {
            return fail(TextReader::quoted(word) + " is not an input change");
        }
        change.field = field->field;
        if (isAssist(field->field) && version < Replay::kVersionWithAssists) {
            return fail(TextReader::quoted(word) + " is an assist, which only version " +
                        std::to_string(Replay::kVersionWithAssists) + " records");
        }
        if (isGrace(field->field)) {
            int steps = 0;
            if (!TextReader::wholeNumber(value, steps) || steps > Assists::kMaxGraceSteps) {
                return fail(TextReader::quoted(word) + " must be a number of steps from 0 to " +
                            std::to_string(Assists::kMaxGraceSteps));
            }
            change.value = steps;
            return true;
        }
        if (field->field == Replay::Field::Mouse) {
            // "mouse=120,45" gives x 120 and y 45. Both may be negative, and both are held to the
            // same bound in either direction.
            const std::size_t comma = value.find(',');
            int x = 0;
            int y = 0;
            if (comma == std::string::npos ||
                !TextReader::wholeNumber(value.substr(0, comma), x, TextReader::Sign::Allowed) ||
                !TextReader::wholeNumber(value.substr(comma + 1), y, TextReader::Sign::Allowed) ||
                std::abs(x) > Replay::kMaxCoordinate || std::abs(y) > Replay::kMaxCoordinate) {
                return fail(TextReader::quoted(word) + " is not a mouse position within " +
                            std::to_string(Replay::kMaxCoordinate) + " pixels");
            }
            change.value = x;
            change.y = y;
            return true;
        }
        if (value != "0" && value != "1") {
            return fail(TextReader::quoted(word) + " must be 0 or 1");
        }
        change.value = value == "1" ? 1 : 0;
        return true;
    }

    // Takes exactly seven words: "end", the step count and five pairs in a fixed order, such as
    // "end 600 screen=title score=0 coins=0 lives=3 clock=12.500".
    bool end(const std::vector<std::string>& w, Replay& replay, std::uint64_t last, bool haveLast) {
        if (w.size() != 7) {
            return fail("expected \"end STEPS screen=... score=... coins=... lives=... clock=...\"");
        }
        if (!TextReader::wholeNumber(w[1], replay.stepCount) || replay.stepCount > Replay::kMaxSteps) {
            return fail(TextReader::quoted(w[1]) + " is not a step count up to " + std::to_string(Replay::kMaxSteps));
        }
        // Steps count from 0, so a game of 600 steps has its last possible change at step 599; a
        // change at 600 is refused.
        if (haveLast && last >= replay.stepCount) {
            return fail("the game ends at step " + TextReader::escaped(w[1]) + ", before the change at step " +
                        std::to_string(last));
        }
        const char* const names[] = {"screen", "score", "coins", "lives", "clock"};
        for (std::size_t i = 0; i < 5; ++i) {
            std::string name;
            std::string value;
            // The pairs start at the third word, hence `i + 2`; `names` must keep the order in
            // which describe() writes them.
            if (!splitPair(w[i + 2], name, value) || name != names[i]) {
                return fail(std::string("expected ") + names[i] + "=... in the end line");
            }
            Replay::Outcome& o = replay.outcome;
            bool good = true;
            switch (i) {
            case 0:
                // The name is checked for its form only, one to 16 lower-case letters or hyphens,
                // and not against a list of screens.
                good = !value.empty() && value.size() <= 16 &&
                       value.find_first_not_of("abcdefghijklmnopqrstuvwxyz-") == std::string::npos;
                o.screen = value;
                break;
            case 1:
                good = TextReader::wholeNumber(value, o.score, kOutcomeSign);
                break;
            case 2:
                good = TextReader::wholeNumber(value, o.coins, kOutcomeSign);
                break;
            case 3:
                good = TextReader::wholeNumber(value, o.lives, kOutcomeSign);
                break;
            default:
                good = parseClock(value, o.clock);
                break;
            }
            if (!good) {
                return fail(TextReader::quoted(w[i + 2]) + " is not a valid " + names[i]);
            }
        }
        return true;
    }

    static constexpr int kLineAfterLevel = 4;  // the first line after the header's level line
    static constexpr int kFullSpeed = 100;

    std::istream& in;
    std::string reason;
    int lineNumber = 0;
    int version = 0;
    bool overlong = false;
    bool binary = false;
};

}  // namespace

// Clocks are compared as they are written. A game that ends at 12.3456 is stored as "12.346", and
// comparing the floats would call the two different.
bool Replay::Outcome::operator==(const Outcome& other) const {
    return screen == other.screen && score == other.score && coins == other.coins && lives == other.lives &&
           clockText(clock) == clockText(other.clock);
}

Replay::ReadResult Replay::read(std::istream& in) {
    return Reader(in).run();
}

std::string Replay::stepText() {
    return "1/" + std::to_string(SimulationStep::kStepsPerSecond);
}

// Writes the lowest version that covers what the replay holds. The tests run from the newest
// feature to the oldest, so a replay with both later levels and a speed gets the version for
// levels.
void Replay::write(std::ostream& out) const {
    int version = hasAssists()           ? kVersionWithAssists
                  : !laterLevels.empty() ? kVersionWithLevels
                  : gameSpeed            ? kVersionWithSpeed
                                         : kVersionWithoutSpeed;
    // Raises the version for a field that needs a newer one, whatever the tests above chose.
    for (const Step& step : steps) {
        for (const Change& change : step.changes) {
            version = std::max(version, versionOf(change.field));
        }
    }
    out << kMagic << ' ' << version << '\n' << "step " << stepText() << '\n' << "level " << levelHash << '\n';
    // Levels, then speed, then steps: body() accepts them in no other order.
    for (const std::string& level : laterLevels) {
        out << "level " << level << '\n';
    }
    if (gameSpeed) {
        out << "speed " << *gameSpeed << '\n';
    }
    // Written as they stand, so `steps` must already rise strictly and have a change in each, or
    // the file cannot be read back.
    for (const Step& step : steps) {
        out << step.step;
        for (const Change& change : step.changes) {
            out << ' ' << nameOf(change.field).name << '=';
            if (change.field == Field::Mouse) {
                out << change.value << ',' << change.y;
            } else {
                out << change.value;
            }
        }
        out << '\n';
    }
    out << "end " << stepCount << ' ' << describe(outcome) << '\n';
}

// Lists what turns `before` into `after`: key slots first, then the mouse, its button and the
// pad's choose, then the menu presses.
std::vector<Replay::Change> Replay::differences(const Input& before, const Input& after) {
    // A press made for `after`'s step is written as the field set (an action's press holds its slot too); a slot
    // let go as the field cleared. A slot held without a press of its own has nothing for a press to do.
    const auto pressedNow = [&](const FieldName& field) {
        const auto press = static_cast<Input::Press>(field.press);
        // The sign is tested first because `press` is -1 for a field without one and would index
        // outside the stamps. A stamp equal to the one before is a press already listed.
        return field.press >= 0 && after.pressedNow(press) && after.stamps[press] != before.stamps[press];
    };
    std::vector<Change> changes;
    for (const FieldName& field : kFields) {
        if (field.keyCode < 0) {
            continue;
        }
        const bool held = after.keys[field.keyCode];
        // A new press of Escape gives "escape=1" and letting it go "escape=0". A plain key such as
        // Left has no press, so each change of its slot is listed.
        if (pressedNow(field)) {
            changes.push_back({field.field, 1, 0});
        } else if (before.keys[field.keyCode] != held && (field.press < 0 || !held)) {
            changes.push_back({field.field, held ? 1 : 0, 0});
        }
    }
    if (before.mouseX != after.mouseX || before.mouseY != after.mouseY) {
        changes.push_back({Field::Mouse, after.mouseX, after.mouseY});
    }
    if (before.mouseLeft != after.mouseLeft) {
        changes.push_back({Field::Button, after.mouseLeft ? 1 : 0, 0});
    }
    if (before.padChoose != after.padChoose) {
        changes.push_back({Field::Choose, after.padChoose ? 1 : 0, 0});
    }
    // Presses without a key slot, left out by the first loop. They have no release to list, so
    // only a 1 is ever written.
    for (const FieldName& field : kFields) {
        if (field.keyCode < 0 && pressedNow(field)) {
            changes.push_back({field.field, 1, 0});
        }
    }
    return changes;
}

// Works on an input that still holds the state of the step before, as only the fields that changed
// are listed.
void Replay::apply(const std::vector<Change>& changes, Input& input) {
    for (const Change& change : changes) {
        const FieldName& field = nameOf(change.field);
        switch (change.field) {
        case Field::Mouse:
            input.mouseX = change.value;
            input.mouseY = change.y;
            break;
        case Field::Button:
            input.mouseLeft = change.value != 0;
            break;
        case Field::Choose:
            input.padChoose = change.value != 0;
            break;
        default:
            // An action has both a slot and a press and sets both here; an assist has neither and
            // passes through untouched, left for applyAssists().
            if (field.keyCode >= 0) {
                input.keys[field.keyCode] = change.value != 0;
            }
            if (field.press >= 0) {
                const auto press = static_cast<Input::Press>(field.press);
                if (change.value != 0) {
                    input.press(press);
                } else if (input.pressedNow(press)) {
                    input.stamps[press] = 0;  // a menu press taken back within its step: none was made
                }
            }
            break;
        }
    }
}

// Adds to `changes` without clearing it, so a step's input changes and assist changes can share
// one list. A grace is stored as its new value, not as the amount it moved.
void Replay::assistDifferences(const Assists& before, const Assists& after, std::vector<Change>& changes) {
    if (before.invincible != after.invincible) {
        changes.push_back({Field::Invincible, after.invincible ? 1 : 0, 0});
    }
    if (before.endlessLives != after.endlessLives) {
        changes.push_back({Field::EndlessLives, after.endlessLives ? 1 : 0, 0});
    }
    if (before.ledgeGraceSteps != after.ledgeGraceSteps) {
        changes.push_back({Field::LedgeGrace, after.ledgeGraceSteps, 0});
    }
    if (before.landingGraceSteps != after.landingGraceSteps) {
        changes.push_back({Field::LandingGrace, after.landingGraceSteps, 0});
    }
}

void Replay::applyAssists(const std::vector<Change>& changes, Assists& assists) {
    for (const Change& change : changes) {
        switch (change.field) {
        case Field::Invincible:
            assists.invincible = change.value != 0;
            break;
        case Field::EndlessLives:
            assists.endlessLives = change.value != 0;
            break;
        case Field::LedgeGrace:
            assists.ledgeGraceSteps = change.value;
            break;
        case Field::LandingGrace:
            assists.landingGraceSteps = change.value;
            break;
        // Input changes in the same list belong to apply().
        default:
            break;
        }
    }
}

// Any assist change counts, even one that switches an assist off, since an older version could not
// hold the line.
bool Replay::hasAssists() const {
    for (const Step& step : steps) {
        for (const Change& change : step.changes) {
            if (isAssist(change.field)) {
                return true;
            }
        }
    }
    return false;
}

// Gives the end line's five pairs, in the order and under the names that Reader's end() demands.
std::string Replay::describe(const Outcome& outcome) {
    return "screen=" + outcome.screen + " score=" + std::to_string(outcome.score) +
           " coins=" + std::to_string(outcome.coins) + " lives=" + std::to_string(outcome.lives) +
           " clock=" + clockText(outcome.clock);
}

// Gives 16 hex digits, or an empty string when the file cannot be read; callers must test for the
// empty one.
std::string Replay::hashFile(const std::string& path) {
    // A level file is hashed only as a plain file within the longest a level can be: a named pipe or a device has
    // no hash, and asking for one never blocks or runs on without end. Only the player's own choice of level
    // reaches here through a link; a pack's links were refused when the pack was read.
    // 64-bit FNV-1a: enough to tell one level image from another, which is all the header promises.
    std::uint64_t hash = 14695981039346656037ull;
    {
        // The file's bytes are only looked at: read outside the game's memory, they leave no hole in it.
        GameMemory::Outside outside;
        OutsideFile file;
        if (!file.read(path, kMaxLevelFileBytes, OutsideFile::Links::Follow)) {
            return std::string();
        }
        for (const char byte : file.bytes()) {
            // The cast keeps a byte above 0x7f from being sign-extended where char is signed: 0xe9
            // would become -23 and flip the upper 56 bits too.
            hash ^= static_cast<unsigned char>(byte);
            hash *= 1099511628211ull;
        }
    }
    // Sixteen digits and the closing zero. The padding matters, as levelLine() refuses a shorter
    // hash.
    char text[17];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(hash));
    return text;
}

// Fails in three ways, each with its own opening words: the file cannot be read, its text is
// damaged, or it belongs to another level. Only the first level is compared here, not
// `laterLevels`.
Replay::ReadResult Replay::load(const std::string& path, const std::string& levelPath) {
    OutsideFile file;
    if (!file.read(path, kMaxFileBytes, OutsideFile::Links::Follow)) {
        return {std::nullopt, "cannot open the replay " + TextReader::quoted(path) + ": " + file.reason(), 0, ""};
    }
    std::istringstream text(file.takeBytes());
    ReadResult result = read(text);
    // Only the message is wrapped; the line number and the bare reason stay in the result for the
    // caller.
    if (!result.replay) {
        result.error = "the replay " + TextReader::quoted(path) + " is damaged: " + result.error;
        return result;
    }
    const std::string mismatch = result.replay->levelMismatch(levelPath);
    if (!mismatch.empty()) {
        return {std::nullopt, "cannot play the replay " + TextReader::quoted(path) + ": " + mismatch, 0, ""};
    }
    return result;
}

// An empty answer means the level matches.
std::string Replay::levelMismatch(const std::string& levelPath) const {
    const std::string hash = hashFile(levelPath);
    // Tested before the comparison, or an unreadable level would be reported as a different one.
    if (hash.empty()) {
        return "the level image " + TextReader::escaped(levelPath) + " cannot be read";
    }
    if (hash != levelHash) {
        return "it was recorded on another level image (hash " + levelHash + ", this level's is " + hash + ")";
    }
    return "";
}
