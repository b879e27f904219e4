/*
 * Packs a folder of levels into one world file, and reads such a file back to describe it. The
 * first argument picks a row from a command table, and that row's function gets the remaining
 * words. Packing loads the folder into an archive, can have the solver fill in missing proofs, and
 * writes the archive last, so the proofs added on the way are in the file. Proving changes the
 * working folder of the whole process, so paths must be made absolute before it starts.
 */
#include "WorldTool.h"

#include "ToolExit.h"
#include "app/AssetLocator.h"
#include "core/TextReader.h"
#include "replay/Replay.h"
#include "share/WorldArchive.h"
#include "solver/LevelSolver.h"

#include <cstdlib>
#include <filesystem>
#include <ostream>
#include <sstream>

namespace fs = std::filesystem;

namespace {

constexpr const char* kOutOption = "-o";
constexpr const char* kProveOption = "--prove";
constexpr const char* kBudgetOption = "--budget";

void complain(std::ostream& err, const std::string& message) {
    err << WorldTool::kName << ": " << message << "\n";
}

// Lists whatever the command table holds, so a new row appears here by itself. It returns the
// usage status so that callers can report and leave in one statement.
int usage(std::ostream& err) {
    err << "usage:\n";
    for (const WorldTool::Command& command : WorldTool::commands()) {
        err << "  " << WorldTool::kName << " " << command.usage << "\n";
    }
    return ToolExit::kUsage;
}

// The solver plays levels with the game's own textures, read from Assets/ below the working folder as the game
// reads them: the tool moves to the game's folder (the repository it was built from, or the installed game's).
bool enterGameFolder(std::ostream& err) {
    // Tested before the move, so a refusal leaves the working folder unchanged. An empty DISPLAY
    // counts the same as an unset one.
    if (const char* display = std::getenv("DISPLAY"); display == nullptr || *display == '\0') {
        complain(err,
                 "--prove plays the levels with the game's textures and needs an X display; run it under "
                 "xvfb-run -a");
        return false;
    }
    // The folder fixed at build time goes into the list ahead of the places found at run time.
    std::vector<fs::path> places{PELLIMOR_GAME_FOLDER};
    for (const fs::path& place : AssetLocator::programPlaces()) {
        places.push_back(place);
    }
    return AssetLocator::enterFirstHoldingAssets(places, err);
}

// Finds a way through the level at `levelPath` and plays it back before trusting it; the replay's text, or empty
// with `why` set.
std::string prove(const std::string& levelPath, double budget, std::string& why) {
    const LevelSolver::Result result = LevelSolver::solve(levelPath, budget);
    if (!result.error.empty()) {
        why = result.error;
        return "";
    }
    if (!result.found) {
        why = result.outOfTime ? "no way to the pole found before the budget ran out" : "no way to the pole found";
        return "";
    }
    Replay::Outcome outcome;
    bool reachedPole = false;
    LevelSolver::play(levelPath, result.replay, outcome, reachedPole);
    // Reaching the pole is not enough: the outcome played must also equal the one recorded in the
    // replay, or the stored proof would claim a result that playing it does not give.
    if (!reachedPole || outcome != result.replay.outcome) {
        why = "the way found did not play back to the pole";
        return "";
    }
    std::ostringstream text;
    result.replay.write(text);
    return text.str();
}

}  // namespace

const std::vector<WorldTool::Command>& WorldTool::commands() {
    // Each row holds the word matched by `run`, the text printed by `usage` and the function
    // called. The table is static, so the reference returned stays valid after the call.
    static const std::vector<Command> table = {
        {"pack", "pack DIR [-o FILE] [--prove] [--budget SECONDS]", pack},
        {"check", "check FILE", check},
    };
    return table;
}

int WorldTool::run(const Arguments& arguments, std::ostream& out, std::ostream& err) {
    if (arguments.empty()) {
        return usage(err);
    }
    for (const Command& command : commands()) {
        if (arguments[0] == command.name) {
            // The command's own name is dropped, so each command counts its arguments from zero.
            return command.run(Arguments(arguments.begin() + 1, arguments.end()), out, err);
        }
    }
    complain(err, "no command " + TextReader::quoted(arguments[0]));
    return usage(err);
}

int WorldTool::pack(const Arguments& arguments, std::ostream& out, std::ostream& err) {
    std::string folder;
    std::string file;
    bool proveMissing = false;
    double budget = LevelSolver::kDefaultBudgetSeconds;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string& word = arguments[i];
        // A second -o, or one without a value, fails this test and falls through to the usage
        // message, because a word starting with "-" cannot be the folder either.
        if (word == kOutOption && i + 1 < arguments.size() && file.empty()) {
            file = arguments[++i];
        } else if (word == kProveOption) {
            proveMissing = true;
        } else if (word == kBudgetOption && i + 1 < arguments.size()) {
            char* end = nullptr;
            budget = std::strtod(arguments[++i].c_str(), &end);
            // strtod leaves `end` at the first character it could not use, so "12s" stops at "s"
            // and is refused. An empty word gives 0 and fails the second test. That test is
            // written as a negation so that NaN, which compares false with everything, is refused
            // as well.
            if (*end != '\0' || !(budget > 0.0)) {
                complain(err, "a budget is a number of seconds above 0: " + TextReader::quoted(arguments[i]));
                return usage(err);
            }
        } else if (folder.empty() && !word.empty() && word[0] != '-') {
            folder = word;
        } else {
            return usage(err);
        }
    }
    if (folder.empty()) {
        return usage(err);
    }
    WorldArchive archive;
    std::string error;
    if (!WorldArchive::fromFolder(folder, archive, error)) {
        complain(err, TextReader::quoted(folder) + ": " + error);
        return ToolExit::kFileFault;
    }
    const World& world = archive.manifest();
    if (file.empty()) {
        // Without -o the file is named after the world's id and, once made absolute below, lands
        // in the folder the command was started from.
        file = world.id + WorldArchive::kExtension;
    }
    // Paths the user gave stay theirs when the solver moves to the game's folder.
    const std::string levelsFolder = fs::absolute(folder).string();
    file = fs::absolute(file).string();

    int status = ToolExit::kOk;
    // The list is held apart from the archive, because setProof changes the archive while the loop
    // is still going through the levels.
    const std::vector<std::string> unproven = archive.unproven();
    // The game folder is entered only when there is something to prove, so packing a world whose
    // proofs are all present needs no display even with --prove.
    if (proveMissing && !unproven.empty() && !enterGameFolder(err)) {
        return ToolExit::kFileFault;
    }
    for (const std::string& level : unproven) {
        // Without --prove a missing proof is only mentioned; the exit status stays as it was.
        if (!proveMissing) {
            out << level << ": no proof (" << WorldArchive::proofName(level) << "); --prove makes one\n";
            continue;
        }
        std::string why;
        // The solver reads the level from the source folder, not from the archive, and by absolute
        // path, since the working folder has changed by now. The budget applies to each level on
        // its own: with 60 seconds and three unproven levels, the solver is given 60 for each.
        const std::string replay = prove((fs::path(levelsFolder) / level).string(), budget, why);
        if (replay.empty()) {
            complain(err, level + ": not proven: " + why);
            // One failed level does not end the run. The others are still tried and the world is
            // packed without this proof, with the status telling that something is missing.
            status = ToolExit::kContentFault;
            continue;
        }
        if (!archive.setProof(level, replay, error)) {
            complain(err, level + ": " + error);
            status = ToolExit::kContentFault;
            continue;
        }
        out << level << ": proven\n";
    }
    // A world with unproven levels is still written. If the write itself fails, the file fault
    // replaces any content fault noted above.
    if (!archive.write(file, error)) {
        complain(err, TextReader::quoted(file) + ": cannot write: " + error);
        return ToolExit::kFileFault;
    }
    // The levels without a proof are counted afresh here, as the list taken before the loop still
    // names those proven since.
    out << "packed " << TextReader::quoted(world.name) << " (" << world.levels.size() << " levels, "
        << archive.unproven().size() << " without a proof) into " << file << "\n";
    return status;
}

int WorldTool::check(const Arguments& arguments, std::ostream& out, std::ostream& err) {
    if (arguments.size() != 1) {
        return usage(err);
    }
    WorldArchive archive;
    // Everything printed further down depends on this read having accepted the file; a refused one
    // ends here with its reason and shows nothing of its manifest.
    if (!archive.read(arguments[0])) {
        complain(err, TextReader::quoted(arguments[0]) + ": refused: " + archive.refusal());
        return ToolExit::kContentFault;
    }
    // Everything below comes from the file: shown escaped, so none of it can act on the terminal.
    const World& world = archive.manifest();
    // Empty values are skipped, so a field the manifest leaves blank does not print a bare label.
    const auto line = [&](const char* label, const std::string& value) {
        if (!value.empty()) {
            out << label << ": " << TextReader::escaped(value) << "\n";
        }
    };
    line("name", world.name);
    line("id", world.id);
    line("version", world.version);
    line("author", world.author);
    line("licence", world.licence);
    line("description", world.description);
    out << "levels: " << world.levels.size() << "\n";
    for (const World::Entry& level : world.levels) {
        // A null proof means the level has none. That is reported but does not fail the check,
        // just as pack may write a world without all its proofs.
        const WorldArchive::Member* proof = archive.proofOf(level.file);
        out << "  " << TextReader::escaped(level.file) << ": "
            << (proof != nullptr ? "proof " + proof->name : std::string("no proof")) << "\n";
    }
    // Reached only when the archive was accepted; no hash is computed in this function, so the
    // statement rests on what the read checks.
    out << "sound: every member's SHA-256 matches the manifest\n";
    return ToolExit::kOk;
}
