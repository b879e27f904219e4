/*
 * Turns the settings into a commented text file and back, driven by one table, kRows, whose rows
 * hold a key, its default and the functions that read and show its value. The constructor sends
 * the defaults through the same readers that load uses, and text walks the table to write what
 * save stores. The damaged flag links the two directions: load raises it when a line cannot be
 * used, and the next save then sets the old file aside before replacing it. A writer given by
 * setWriter counts from the next save on.
 */
#include "settings/Settings.h"

#include "settings/KeyNames.h"

#include "core/AtomicFile.h"
#include "core/OutsideFile.h"
#include "core/SimulationStep.h"
#include "core/TextReader.h"
#include "core/XdgFolder.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <ostream>
#include <sstream>

namespace fs = std::filesystem;

namespace {

constexpr const char* kLogPrefix = "pellimor: settings: ";
constexpr const char* kDamagedSuffix = ".damaged";
// Compared with the whole raw line in load, so the key, the equals sign and the blanks count too.
constexpr std::size_t kMaxLineLength = 200;  // longer lines are not the game's
// A list's line holds a few addresses or keys (Settings::kMaxListItems of them at most).
constexpr std::size_t kMaxListLineLength = 2000;
constexpr std::size_t kMaxAddressLength = 500;
constexpr std::size_t kKeyLength = 44;  // an Ed25519 public key in base64
constexpr const char* kNotASetting = "is not a setting";

// Written at the top of the file, before the first row's own comment.
constexpr const char* kFileComment =
    "# Pellimor's settings, written by the game when its options screen closes. One \"key = value\" a line;\n"
    "# lines starting with # are ignored. A line the game cannot use keeps its default.\n"
    "#\n";

constexpr const char* kOn = "on";
constexpr const char* kOff = "off";

// Letter case matters here: "On" is refused. The other spellings are accepted for reading but not
// kept, so a file saying "true" says "on" after the next save. On a refusal out is left as it was,
// which the other readers below also hold to.
bool readOnOff(const std::string& value, bool& out) {
    if (value == kOn || value == "true" || value == "1") {
        out = true;
        return true;
    }
    if (value == kOff || value == "false" || value == "0") {
        out = false;
        return true;
    }
    return false;
}

// With the step of ten that the rows' texts name, 70 is taken and 75 refused, since 75 % 10 leaves
// 5; it is not rounded to a neighbour.
bool readVolume(const std::string& value, int& out) {
    int number = 0;
    if (!TextReader::wholeNumber(value, number) || number > Settings::kMaxVolume ||
        number % Settings::kVolumeStep != 0) {
        return false;
    }
    out = number;
    return true;
}

// readGameSpeed borrows the step and the upper limit from readVolume. Should the constants ever
// differ, the build stops here instead of speeds being checked against the volume's limits.
static_assert(Settings::kGameSpeedStep == Settings::kVolumeStep && Settings::kFullGameSpeed == Settings::kMaxVolume,
              "a game speed is written as a volume is");

// The value goes through a local because readVolume accepts more than a speed may be: 40 is a good
// volume but lies below the 50 the row names as lowest, and out must not have taken it by then.
bool readGameSpeed(const std::string& value, int& out) {
    int speed = 0;
    if (!readVolume(value, speed) || speed < Settings::kMinGameSpeed) {
        return false;
    }
    out = speed;
    return true;
}

// One number in the file sets both graces, and the jump_grace row shows the ledge one alone. Code
// that gave the two different values would lose the landing one at the next save and load.
bool readGrace(const std::string& value, Assists& out) {
    int steps = 0;
    if (!TextReader::wholeNumber(value, steps) || steps > Assists::kMaxGraceSteps) {
        return false;
    }
    out.ledgeGraceSteps = steps;
    out.landingGraceSteps = steps;
    return true;
}

// The jump_grace row spells out "0 to 24" and "240 a second" as plain text. A change to either
// constant has to change those words as well; as they stand, the longest grace is 24 / 240, a
// tenth of a second.
static_assert(Assists::kMaxGraceSteps == 24 && SimulationStep::kStepsPerSecond == 240,
              "the file's words name the longest grace and the step rate");

// "Up, Space" or "Left" (the second key none).
bool readKeys(const std::string& value, int (&keys)[Bindings::kKeysPerAction]) {
    // Starting from kNone makes "Left" read as {Left, none}. Parsing into a local keeps the old
    // keys whole when the first name is good and the second is not.
    int parsed[Bindings::kKeysPerAction] = {KeyNames::kNone, KeyNames::kNone};
    std::istringstream in(value);
    std::string name;
    int count = 0;
    while (std::getline(in, name, ',')) {
        // The count is tested first, so a third name is refused before parsed[2], past the end of
        // the array, is touched. The trim is needed because "Up, Space" splits into "Up" and "
        // Space".
        if (count == Bindings::kKeysPerAction || !KeyNames::keyCode(TextReader::trim(name), parsed[count])) {
            return false;
        }
        ++count;
    }
    // An empty value yields no names at all and is refused; an action is unbound by writing
    // "none".
    if (count == 0) {
        return false;
    }
    std::copy(std::begin(parsed), std::end(parsed), std::begin(keys));
    return true;
}

// The position in this array is the enum's number, used in both directions by readPacing and
// pacingText, so a new mode must take the same place in both.
constexpr const char* kPacingNames[] = {"vsync", "limit", "off"};  // by Settings::FramePacing

bool readPacing(const std::string& value, Settings::FramePacing& out) {
    for (std::size_t mode = 0; mode < std::size(kPacingNames); ++mode) {
        if (value == kPacingNames[mode]) {
            out = static_cast<Settings::FramePacing>(mode);
            return true;
        }
    }
    return false;
}

std::string pacingText(Settings::FramePacing mode) {
    return kPacingNames[static_cast<std::size_t>(mode)];
}

// The second key is written even when there is none, as in "Left, none", which readKeys takes back
// as the same pair.
std::string keysText(const Bindings::Binding& binding) {
    std::string text = KeyNames::keyName(binding.keys[0]);
    for (int i = 1; i < Bindings::kKeysPerAction; ++i) {
        text += ", " + KeyNames::keyName(binding.keys[i]);
    }
    return text;
}

// The file holds the bare number, since buttonNumber reads "7" and not the "button 7" that
// buttonName gives for the screen. Only the "none" case is taken from buttonName.
std::string buttonText(int button) {
    return button == KeyNames::kNone ? KeyNames::buttonName(button) : std::to_string(button);
}

// A list of words split at blanks: each accepted by `accepts`, at most Settings::kMaxListItems of them.
bool readList(const std::string& value, std::vector<std::string>& out, bool (*accepts)(const std::string&)) {
    // An empty value gives no words and so an empty list, which is accepted: that is how a list is
    // cleared, and how the constructor sets its default.
    std::istringstream in(value);
    std::vector<std::string> items;
    std::string item;
    while (in >> item) {
        // One bad word, or one word too many, refuses the whole line. The count is tested before
        // the word is added, so with a limit of 8 the ninth word fails.
        if (items.size() == Settings::kMaxListItems || !accepts(item)) {
            return false;
        }
        items.push_back(item);
    }
    out = std::move(items);
    return true;
}

// Joins with single blanks, the separator readList splits at, so an item must not contain a blank
// itself or it would come back as two.
std::string listText(const std::vector<std::string>& items) {
    std::string text;
    for (const std::string& item : items) {
        text += (text.empty() ? "" : " ") + item;
    }
    return text;
}

// The shape of an index's address: the screen says what a host makes of it.
bool httpsAddress(const std::string& word) {
    const std::string scheme = "https://";
    return word.size() > scheme.size() && word.size() <= kMaxAddressLength &&
           word.compare(0, scheme.size(), scheme) == 0;
}

// The shape of a public key: its signatures are checked where the indexes are read.
bool publicKey(const std::string& word) {
    // The cast matters: isalnum is undefined for a negative char, which a byte above 127 can be
    // where char is signed.
    return word.size() == kKeyLength && std::all_of(word.begin(), word.end(), [](char c) {
               return std::isalnum(static_cast<unsigned char>(c)) != 0 || c == '+' || c == '/' || c == '=';
           });
}

// Empty is a real value here, meaning the system's authorities, and testing it first also keeps
// front() off an empty string. Whether the file exists is not looked at; a path with blanks is
// kept whole, as nothing is split.
bool readFilePath(const std::string& value, std::string& out) {
    if (!value.empty() && (value.front() != '/' || value.size() > kMaxAddressLength)) {
        return false;
    }
    out = value;
    return true;
}

// One setting of the file. A row per action stands for one line per action of the game: its key is the prefix of
// theirs ("key_" gives key_left, key_right, ...).
struct Row {
    // For a row per action this is a prefix, and applyLine takes every key starting with it. No
    // other row's key may begin the same way, or the earlier row would claim its lines.
    const char* key;
    bool perAction;
    const char* defaultValue;  // as the file would say it; nullptr for the bindings, whose defaults are Bindings'
    const char* wants;         // what a value that cannot be used is told
    const char* above;         // the comment lines written above the row, or nullptr
    // Returns false for a value it cannot use and must then leave the settings untouched, because
    // load tells the player that the default is kept. Rows that are not per action ignore the
    // action number.
    bool (*read)(Settings& settings, int action, const std::string& value);
    // Must give text that read accepts and turns into the same value; otherwise the game's own
    // file would count as damaged at the next start.
    std::string (*show)(const Settings& settings, int action);
    bool list = false;  // a list of addresses or keys, whose line may be longer (kMaxListLineLength)
};

// The file's lines in the order they are written.
const Row kRows[] = {
    {"music_volume", false, "100", "wants a whole ten from 0 to 100",
     "# Volumes: a whole ten from 0 (silent) to 100 (as the game was mixed).\n",
     [](Settings& s, int, const std::string& v) { return readVolume(v, s.musicVolume); },
     [](const Settings& s, int) { return std::to_string(s.musicVolume); }},
    {"effects_volume", false, "100", "wants a whole ten from 0 to 100", nullptr,
     [](Settings& s, int, const std::string& v) { return readVolume(v, s.effectsVolume); },
     [](const Settings& s, int) { return std::to_string(s.effectsVolume); }},
    {"fullscreen", false, kOff, "wants on or off",
     "# on or off. The --fullscreen option starts in fullscreen for one run whatever this says.\n",
     [](Settings& s, int, const std::string& v) { return readOnOff(v, s.fullscreen); },
     [](const Settings& s, int) { return std::string(s.fullscreen ? kOn : kOff); }},
    {"ghost", false, kOn, "wants on or off", "# on or off: race against the ghost of the best run in a time attack.\n",
     [](Settings& s, int, const std::string& v) { return readOnOff(v, s.ghost); },
     [](const Settings& s, int) { return std::string(s.ghost ? kOn : kOff); }},
    {"smooth_motion", false, kOn, "wants on or off",
     "# on or off: frames drawn between the game's steps show what moves part of the way, evenly at any\n"
     "# refresh rate; off, each frame shows the last step.\n",
     [](Settings& s, int, const std::string& v) { return readOnOff(v, s.smoothMotion); },
     [](const Settings& s, int) { return std::string(s.smoothMotion ? kOn : kOff); }},
    {"game_speed", false, "100", "wants a whole ten from 50 to 100",
     "# Percent of the normal speed the game runs at: a whole ten from 50 to 100. A time attack run slower\n"
     "# than 100 is never kept as a best.\n",
     [](Settings& s, int, const std::string& v) { return readGameSpeed(v, s.gameSpeed); },
     [](const Settings& s, int) { return std::to_string(s.gameSpeed); }},
    {"rewind", false, kOn, "wants on or off",
     "# on or off: holding the rewind action goes back up to 30 seconds in a level (never in a time attack).\n",
     [](Settings& s, int, const std::string& v) { return readOnOff(v, s.rewind); },
     [](const Settings& s, int) { return std::string(s.rewind ? kOn : kOff); }},
    {"frame_pacing", false, "vsync", "wants vsync, limit or off",
     "# vsync: frames in step with the display's refresh where it offers that, and never more a second than its\n"
     "# rate; limit: as many frames a second as the display's rate (60 when it cannot be told), by the game's\n"
     "# own clock; off: as many as the machine can draw.\n",
     [](Settings& s, int, const std::string& v) { return readPacing(v, s.framePacing); },
     [](const Settings& s, int) { return pacingText(s.framePacing); }},
    {"world_indexes", false, "", "wants https addresses separated by blanks, at most 8",
     "#\n"
     "# The indexes of worlds the \"get worlds\" screen reads: https addresses separated by blanks, at most 8.\n"
     "# An index is read only when its signature (ADDRESS.sig) is by one of the world_index_keys.\n",
     [](Settings& s, int, const std::string& v) { return readList(v, s.worldIndexes, httpsAddress); },
     [](const Settings& s, int) { return listText(s.worldIndexes); }, true},
    {"world_index_keys", false, "", "wants public keys (44 characters of base64 each) separated by blanks, at most 8",
     "# The public keys trusted to sign those indexes, as their publishers give them.\n",
     [](Settings& s, int, const std::string& v) { return readList(v, s.worldIndexKeys, publicKey); },
     [](const Settings& s, int) { return listText(s.worldIndexKeys); }, true},
    {"world_index_ca", false, "", "wants an absolute path to a PEM file, or nothing",
     "# A PEM file of certificate authorities to trust for the indexes' hosts instead of the system's (for a\n"
     "# host of your own); empty for the system's.\n",
     [](Settings& s, int, const std::string& v) { return readFilePath(v, s.worldIndexAuthorities); },
     [](const Settings& s, int) { return s.worldIndexAuthorities; }, true},
    {"invincible", false, kOff, "wants on or off",
     "#\n"
     "# Assists, each on or off: enemies and falls cost no life; the lives never run out. A level finished\n"
     "# with one on is marked so in the level select, and a time attack with one on is never a best.\n",
     [](Settings& s, int, const std::string& v) { return readOnOff(v, s.assists.invincible); },
     [](const Settings& s, int) { return std::string(s.assists.invincible ? kOn : kOff); }},
    {"endless_lives", false, kOff, "wants on or off", nullptr,
     [](Settings& s, int, const std::string& v) { return readOnOff(v, s.assists.endlessLives); },
     [](const Settings& s, int) { return std::string(s.assists.endlessLives ? kOn : kOff); }},
    {"jump_grace", false, "0", "wants a number of steps from 0 to 24",
     "# Steps (240 a second) a jump still counts after walking off a ledge, and before landing; 0 as designed.\n",
     [](Settings& s, int, const std::string& v) { return readGrace(v, s.assists); },
     [](const Settings& s, int) { return std::to_string(s.assists.ledgeGraceSteps); }},
    {"key_", true, nullptr, "wants one or two key names, or none",
     "#\n"
     "# Keys of each action: one or two key names (A to Z, Num0 to Num9, Left, Right, Up, Down, Space, Enter,\n"
     "# Escape, F1 to F15, LShift, ...), separated by a comma, or none. Gamepad buttons by number (0 is the\n"
     "# south face button, 7 Start on the common layout), or none; the D-pad and stick always steer.\n",
     [](Settings& s, int a, const std::string& v) { return readKeys(v, s.bindings.actions[a].keys); },
     [](const Settings& s, int a) { return keysText(s.bindings.actions[a]); }},
    {"button_", true, nullptr, "wants a gamepad button number, or none", nullptr,
     [](Settings& s, int a, const std::string& v) { return KeyNames::buttonNumber(v, s.bindings.actions[a].button); },
     [](const Settings& s, int a) { return buttonText(s.bindings.actions[a].button); }},
};

int actionNamed(const std::string& name) {
    for (int action = 0; action < Bindings::kActionCount; ++action) {
        if (name == Bindings::nameOf(action)) {
            return action;
        }
    }
    return -1;
}

// Needed by load before the value is looked at, to pick the length limit. world_index_ca is marked
// as a list although it holds one path, because a path may have 500 characters and an ordinary
// line ends at 200.
bool listRow(const std::string& key) {
    return std::any_of(std::begin(kRows), std::end(kRows), [&](const Row& row) { return row.list && key == row.key; });
}

// Applies one `key = value`; the reason it cannot, or an empty text.
std::string applyLine(Settings& settings, const std::string& key, const std::string& value) {
    // The first row that matches decides and ends the search. Nothing remembers which keys were
    // seen, so when a key appears twice in the file the later usable line wins.
    for (const Row& row : kRows) {
        int action = 0;
        if (!row.perAction && key != row.key) {
            continue;
        }
        if (row.perAction) {
            const std::string prefix = row.key;
            // A key shorter than the prefix is fine here: compare clips the range to what there is
            // and finds a difference. "key_left" matches "key_", and the "left" that remains is
            // looked up as an action; "key_fly" matches too but names no action and is refused.
            if (key.compare(0, prefix.size(), prefix) != 0) {
                continue;
            }
            action = actionNamed(key.substr(prefix.size()));
            if (action == -1) {
                return kNotASetting;
            }
        }
        return row.read(settings, action, value) ? "" : row.wants;
    }
    return kNotASetting;
}

}  // namespace

// Going through the readers keeps each default in one place, in the file's own spelling. The
// results are not looked at, so a default in kRows must be a value its own row accepts. Rows
// without one, the bindings, are passed over.
Settings::Settings() {
    for (const Row& row : kRows) {
        if (row.defaultValue != nullptr) {
            row.read(*this, 0, row.defaultValue);
        }
    }
}

// An empty result means that no folder could be worked out; save recognises it and says so in its
// log line.
std::string Settings::pathFrom(const char* xdgConfigHome, const char* home) {
    const std::string folder = XdgFolder::gameFolder(XdgFolder::kConfig, xdgConfigHome, home);
    return folder.empty() ? "" : (fs::path(folder) / kFileName).string();
}

std::string Settings::defaultPath() {
    const std::string folder = XdgFolder::gameFolder(XdgFolder::kConfig);
    return folder.empty() ? "" : (fs::path(folder) / kFileName).string();
}

// Lines are applied over whatever the object holds, with no reset first, so the "keeping the
// default" in the log is true for a freshly constructed Settings.
void Settings::load(const std::string& path, std::ostream& log) {
    damaged = false;
    const std::string shownPath = TextReader::escaped(path);
    // A dotfiles folder may hold the settings through a link: it is followed, but only to a plain file, and a
    // named pipe or a device there is one line, never a wait or a read without end. What is refused is left alone.
    OutsideFile file;
    if (!file.read(path, kMaxFileBytes, OutsideFile::Links::Follow)) {
        if (!file.missing()) {
            log << kLogPrefix << "cannot read " << shownPath << ": " << file.reason() << "; playing with the defaults"
                << std::endl;
        }
        return;  // missing: the first run, the defaults, and nothing to say
    }
    std::istringstream in(file.takeBytes());
    std::string line;
    int lineNumber = 0;
    int warnings = 0;
    while (std::getline(in, line)) {
        // Counted before blank lines are skipped, so that the number in the log is the one a text
        // editor shows.
        ++lineNumber;
        std::string key;
        std::string value;
        const TextReader::LineKind kind = TextReader::keyValue(line, key, value);
        if (kind == TextReader::LineKind::Blank) {
            continue;
        }
        std::string reason;
        // The length is judged before the content, so an overlong line is refused without reaching
        // a reader. A line of 300 characters passes under world_indexes but not under
        // music_volume.
        if (line.size() > (listRow(key) ? kMaxListLineLength : kMaxLineLength)) {
            reason = "is too long to be a setting";
        } else if (kind == TextReader::LineKind::NotAPair) {
            reason = "is not a \"key = value\" line";
        } else {
            const std::string fault = applyLine(*this, key, value);
            if (!fault.empty()) {
                // The key and the fault make one sentence: music_volume followed by "wants a whole
                // ten from 0 to 100", or an unknown key followed by "is not a setting".
                reason = TextReader::quoted(key) + " " + fault;
            }
        }
        if (reason.empty()) {
            continue;
        }
        damaged = true;
        // The counter runs on past the limit so that the rest can be summed up after the loop:
        // were the limit 5, eight bad lines would give five messages and then "3 more lines".
        if (++warnings <= kMaxWarnings) {
            log << kLogPrefix << shownPath << ":" << lineNumber << ": " << reason << "; keeping the default"
                << std::endl;
        }
    }
    if (warnings > kMaxWarnings) {
        log << kLogPrefix << shownPath << ": " << (warnings - kMaxWarnings) << " more lines could not be used"
            << std::endl;
    }
}

// Returns true only when the new file was written; each failure logs its reason and leaves the
// settings in memory as they are. The damaged flag also survives a failure, so a later attempt
// still sets the old file aside.
bool Settings::save(const std::string& path, std::ostream& log) {
    if (path.empty()) {
        log << kLogPrefix << "no folder for the settings (neither XDG_CONFIG_HOME nor HOME is set); not saved"
            << std::endl;
        return false;
    }
    const fs::path file(path);
    const fs::path folder = file.parent_path();
    const std::string shownPath = TextReader::escaped(path);
    std::error_code error;
    // Makes missing parent folders as well, and a folder that is already there is no error. The
    // error_code form is used so that a failure is logged here instead of thrown.
    fs::create_directories(folder, error);
    if (error) {
        log << kLogPrefix << "cannot write to " << TextReader::escaped(folder.string()) << ": " << error.message()
            << "; not saved" << std::endl;
        return false;
    }
    AtomicFile plain;
    AtomicFile& out = writer != nullptr ? *writer : plain;
    // A false from write can mean that the new file could not be written or that the old one could
    // not be moved. The callback below records the second case, so the right message is logged.
    bool asideFailed = false;
    // The player's damaged file is never written over: it may hold what they meant to keep.
    const auto setDamagedAside = [&](std::string& why) {
        // Nothing needs keeping when the last load found no bad line, or when no plain file is at
        // the path any more, for instance because it was deleted while the game ran. Returning
        // true lets the write go on.
        if (!damaged || !fs::is_regular_file(file, error)) {
            return true;
        }
        const std::string aside = out.setAside(path, kDamagedSuffix, why);
        if (aside.empty()) {
            asideFailed = true;
            return false;
        }
        log << kLogPrefix << "kept the damaged " << shownPath << " as " << TextReader::escaped(aside) << std::endl;
        return true;
    };
    std::string reason;
    if (!out.write(path, text(), reason, setDamagedAside)) {
        if (asideFailed) {
            log << kLogPrefix << "cannot set the damaged " << shownPath << " aside (" << reason
                << "); not saved, the settings stay for this run" << std::endl;
        } else {
            log << kLogPrefix << "cannot write " << shownPath << ": " << reason << "; not saved" << std::endl;
        }
        return false;
    }
    // The file now holds what text() produced, so another save in the same run must not set this
    // good file aside.
    damaged = false;
    return true;
}

// Every row is written, defaults included, so the file lists all that can be set. A row per action
// puts its comment once above a group of lines: "key_" gives "key_left = Left, none", then
// "key_right = Right, none", and so on in the order of Bindings::Action.
std::string Settings::text() const {
    std::string out = kFileComment;
    const auto writeLine = [&](const std::string& key, const std::string& value) { out += key + " = " + value + "\n"; };
    for (const Row& row : kRows) {
        if (row.above != nullptr) {
            out += row.above;
        }
        if (!row.perAction) {
            writeLine(row.key, row.show(*this, 0));
            continue;
        }
        for (int action = 0; action < Bindings::kActionCount; ++action) {
            writeLine(row.key + std::string(Bindings::nameOf(action)), row.show(*this, action));
        }
    }
    return out;
}

// Only the pointer is stored, so the object must still exist when save runs. A null pointer brings
// back the plain AtomicFile that save makes for itself.
void Settings::setWriter(AtomicFile* writer) {
    this->writer = writer;
}
