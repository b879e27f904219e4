#include "app/CommandLine.h"

#include "core/AtomicFile.h"
#include "core/TextReader.h"
#include "core/XdgFolder.h"
#include "editor/EditorScript.h"
#include "screens/MainGame.h"
#include "settings/Settings.h"
#include "share/WorldArchive.h"
#include "timeattack/PersonalBests.h"
#include "world/LevelFile.h"
#include "world/World.h"

#include <algorithm>
#include <filesystem>
#include <sstream>
#include <vector>

// The game's build passes the project's version; the benchmark and the fuzzer build the core on their own and never
// show it.
#ifndef PELLIMOR_VERSION
#define PELLIMOR_VERSION "(version not set by this build)"
#endif

namespace {

constexpr const char* kProgram = "pellimor";

// What an option does once read; `value` is empty for options that take none. Returns false with `error` set
// when the value cannot be used.
using Apply = bool (*)(CommandLine::Result& result, const std::string& value, std::string& error);

struct Option {
    const char* name;
    const char* value;  // name of the option's value in the usage, or nullptr when it takes none
    const char* help;
    Apply apply;
};

bool showHelp(CommandLine::Result& result, const std::string&, std::string&) {
    result.play = false;
    result.text = CommandLine::usage();
    return true;
}

bool showVersion(CommandLine::Result& result, const std::string&, std::string&) {
    result.play = false;
    result.text = CommandLine::version() + "\n";
    return true;
}

// `value` made absolute against the folder the player started the game from; as given when that cannot be done.
std::string absolutePath(const std::string& value) {
    std::error_code ignored;
    const std::filesystem::path absolute = std::filesystem::absolute(value, ignored);
    return absolute.empty() ? value : absolute.lexically_normal().string();
}

bool chooseLevel(CommandLine::Result& result, const std::string& value, std::string& error) {
    // Checked now, before any window opens, so that a wrong file gives a reason instead of a level without ground.
    std::string reason;
    if (!LevelFile::canRead(value, reason)) {
        error = "cannot play the level " + TextReader::quoted(value) + ": " + reason;
        return false;
    }
    // Made absolute at once: the game reads its assets relative to the working directory, which may change.
    result.options.levelFile = absolutePath(value);
    return true;
}

bool chooseWorld(CommandLine::Result& result, const std::string& value, std::string& error) {
    // Read now, before any window opens: a folder without a world in it gives its reason at once. A pack that names
    // some levels it cannot play still plays the rest, and says which when the game reads it.
    std::ostringstream unused;
    const World world = World::read(value, unused);
    if (!world.problem.empty()) {
        error = "cannot play the world " + TextReader::quoted(value) + ": " + world.problem;
        return false;
    }
    // A world none of whose levels can be played (every one missing, a link, a named pipe, a folder) has nothing to
    // start: the first reason says why, as the level select would show it.
    if (world.first() == world.levels.size()) {
        error = "cannot play the world " + TextReader::quoted(value) + ": no level of it can be played (" +
                TextReader::escaped(world.levels.front().name) + ": " + world.levels.front().problem + ")";
        return false;
    }
    result.options.worldFolder = absolutePath(value);
    return true;
}

bool chooseRecord(CommandLine::Result& result, const std::string& value, std::string& error) {
    // Checked now, before any window opens: a recording that cannot be written would be lost at the game's end.
    std::string reason;
    if (!AtomicFile::canWrite(value, reason)) {
        error = "cannot record to " + TextReader::quoted(value) + ": " + reason;
        return false;
    }
    result.options.recordFile = absolutePath(value);
    return true;
}

bool chooseReplay(CommandLine::Result& result, const std::string& value, std::string&) {
    // Read once the game has found its assets, so that the level it was recorded on can be compared.
    result.options.replayFile = absolutePath(value);
    return true;
}

bool chooseFast(CommandLine::Result& result, const std::string&, std::string&) {
    result.options.fast = true;
    return true;
}

// STEP:FILE.png, STEP a whole number of simulation steps.
bool chooseScreenshot(CommandLine::Result& result, const std::string& value, std::string& error) {
    const std::size_t colon = value.find(':');
    const std::string file = colon == std::string::npos ? std::string() : value.substr(colon + 1);
    std::uint64_t step = 0;
    const std::string suffix = ".png";
    const bool png =
        file.size() > suffix.size() && file.compare(file.size() - suffix.size(), suffix.size(), suffix) == 0;
    if (!TextReader::wholeNumber(value.substr(0, colon), step) || !png) {
        error = "--screenshot needs STEP:FILE.png, a step number and a PNG file, not " + TextReader::quoted(value);
        return false;
    }
    result.options.screenshots.push_back({step, absolutePath(file)});
    return true;
}

bool chooseEdit(CommandLine::Result& result, const std::string& value, std::string&) {
    // The editor explains a file it cannot open in its own window; a missing file is a new level.
    result.options.editFile = absolutePath(value);
    return true;
}

bool chooseEditorScreenshot(CommandLine::Result& result, const std::string& value, std::string& error) {
    if (std::filesystem::path(value).extension() != ".png") {
        error = "--screenshot-editor needs a PNG file, not " + TextReader::quoted(value);
        return false;
    }
    result.options.editorScreenshot = absolutePath(value);
    return true;
}

bool chooseCardScreenshot(CommandLine::Result& result, const std::string& value, std::string& error) {
    if (std::filesystem::path(value).extension() != ".png") {
        error = "--screenshot-card needs a PNG file, not " + TextReader::quoted(value);
        return false;
    }
    result.options.cardScreenshot = absolutePath(value);
    return true;
}

bool chooseEditorScript(CommandLine::Result& result, const std::string& value, std::string& error) {
    // Read now, so that a word it does not know stops the game before its window opens.
    if (!EditorScript::parse(value, error)) {
        error = "--editor-script: " + error;
        return false;
    }
    result.options.editorScript = value;
    return true;
}

bool chooseFullscreen(CommandLine::Result& result, const std::string&, std::string&) {
    result.options.fullscreen = true;
    return true;
}

const std::vector<Option>& optionTable() {
    static const std::vector<Option> table = {
        {"--help", nullptr, "show this help and exit", showHelp},
        {"--version", nullptr, "show the game's version and exit", showVersion},
        {"--edit", "FILE.level", "open the level editor on FILE.level (a new level when it does not exist; F1 in it)",
         chooseEdit},
        {"--level", "FILE.png", "play this level image or .level source instead of the shipped one (F5 reloads it)",
         chooseLevel},
        {"--world", "DIR", "play the world whose pack is DIR/world.pack instead of the shipped one", chooseWorld},
        {"--fullscreen", nullptr, "start in fullscreen this time, whatever the settings say (F11 switches)",
         chooseFullscreen},
        {"--record", "FILE", "write a replay of this game to FILE when the window is closed", chooseRecord},
        {"--replay", "FILE", "play the replay FILE back (the keyboard and mouse are not read)", chooseReplay},
        {"--fast", nullptr, "with --replay: play it as fast as possible, then print the outcome", chooseFast},
        {"--screenshot", "STEP:FILE", "with --replay: save the picture after STEP steps to FILE, a PNG (repeatable)",
         chooseScreenshot},
        {"--screenshot-editor", "FILE", "with --edit: save the editor's picture to FILE, a PNG, and leave",
         chooseEditorScreenshot},
        {"--screenshot-card", "FILE", "with a world file: save its card's picture to FILE, a PNG, and leave",
         chooseCardScreenshot},
        {"--editor-script", "KEYS", "with --screenshot-editor: press these keys and move the pointer first",
         chooseEditorScript},
    };
    return table;
}

// A folder from the environment as the help shows it.
std::string shownFolder(const std::string& folder) {
    return folder.empty() ? "nowhere (no HOME)" : TextReader::escaped(folder);
}

CommandLine::Result mistake(const std::string& reason, bool withUsage) {
    CommandLine::Result result;
    result.play = false;
    result.status = CommandLine::kExitUsage;
    result.text = std::string(kProgram) + ": " + reason + "\n" + (withUsage ? CommandLine::usage() : "");
    return result;
}

}  // namespace

CommandLine::Result CommandLine::parse(int argc, const char* const* argv) {
    Result result;
    for (int i = 1; i < argc; ++i) {
        const std::string word = argv[i];
        const Option* option = nullptr;
        for (const Option& row : optionTable()) {
            if (word == row.name) {
                option = &row;
                break;
            }
        }
        // A world file stands alone, as the file manager gives it: its card asks the rest.
        if (option == nullptr && word.rfind('-', 0) != 0 &&
            std::filesystem::path(word).extension() == WorldArchive::kExtension && result.options.worldFile.empty()) {
            result.options.worldFile = absolutePath(word);
            continue;
        }
        if (option == nullptr) {
            const bool looksLikeOption = word.rfind('-', 0) == 0;
            return mistake((looksLikeOption ? "unknown option " : "unexpected argument ") + TextReader::escaped(word),
                           true);
        }
        std::string value;
        if (option->value != nullptr) {
            if (i + 1 >= argc) {
                return mistake(word + " needs " + option->value, true);
            }
            value = argv[++i];
        }
        std::string error;
        if (!option->apply(result, value, error)) {
            return mistake(error, false);
        }
        // Help and version answer at once, whatever follows them.
        if (!result.play) {
            return result;
        }
    }
    const Options& options = result.options;
    if (!options.recordFile.empty() && !options.replayFile.empty()) {
        return mistake("--record and --replay cannot be used together", true);
    }
    if (!options.levelFile.empty() && !options.worldFolder.empty()) {
        return mistake("--level and --world cannot be used together", true);
    }
    if (options.fast && options.replayFile.empty()) {
        return mistake("--fast needs --replay FILE", true);
    }
    if (!options.editFile.empty() && (!options.recordFile.empty() || !options.replayFile.empty())) {
        return mistake("--edit cannot be used with --record or --replay", true);
    }
    if (!options.screenshots.empty() && options.replayFile.empty()) {
        return mistake("--screenshot needs --replay FILE", true);
    }
    if (!options.editorScreenshot.empty() && options.editFile.empty()) {
        return mistake("--screenshot-editor needs --edit FILE", true);
    }
    if (!options.worldFile.empty() &&
        (!options.editFile.empty() || !options.recordFile.empty() || !options.replayFile.empty() ||
         !options.levelFile.empty() || !options.worldFolder.empty())) {
        return mistake("a world file opens on its own, without --edit, --level, --world, --record or --replay", true);
    }
    if (!options.cardScreenshot.empty() && options.worldFile.empty()) {
        return mistake("--screenshot-card needs a world file", true);
    }
    if (!options.editorScript.empty() && options.editorScreenshot.empty()) {
        return mistake("--editor-script needs --screenshot-editor FILE", true);
    }
    return result;
}

std::string CommandLine::Options::levelToPlay() const {
    if (!worldFolder.empty()) {
        // The world's first level that can be played is where its game starts, and what its replays name first.
        std::ostream quiet(nullptr);
        const World world = World::read(worldFolder, quiet);
        const std::size_t first = world.first();
        return first < world.levels.size() ? world.levels[first].file : MainGame::kLevelFile;
    }
    return levelFile.empty() ? MainGame::kLevelFile : levelFile;
}

std::string CommandLine::usage() {
    std::ostringstream text;
    text << "usage: " << kProgram << " [options]\n       " << kProgram << " FILE" << WorldArchive::kExtension
         << "   show a world file's card and offer to install it\n\noptions:\n";
    for (const Option& row : optionTable()) {
        std::string left = row.name;
        if (row.value != nullptr) {
            left += std::string(" ") + row.value;
        }
        constexpr std::size_t kHelpColumn = 24;
        left.resize(std::max(kHelpColumn, left.size() + 1), ' ');
        text << "  " << left << row.help << "\n";
    }
    const std::string settings = Settings::defaultPath();
    const XdgFolder::Base& config = XdgFolder::kConfig;
    text << "\nThe options screen keeps its settings in " << XdgFolder::variableForm(config) << "/"
         << Settings::kFileName << "\n(" << XdgFolder::homeForm(config) << "/" << Settings::kFileName << " when "
         << config.variable << " is unset), here: " << shownFolder(settings) << "\n";
    const std::string bests = PersonalBests::defaultFolder();
    text << "Time attack keeps each level's best run in " << XdgFolder::variableForm(XdgFolder::kData) << "/ ("
         << XdgFolder::homeForm(XdgFolder::kData) << "/ when unset), here: " << shownFolder(bests) << "\n";
    return text.str();
}

std::string CommandLine::version() {
    return std::string("Pellimor ") + PELLIMOR_VERSION;
}
