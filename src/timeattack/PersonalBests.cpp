#include "timeattack/PersonalBests.h"

#include "core/AtomicFile.h"
#include "core/OutsideFile.h"
#include "core/TextReader.h"
#include "core/XdgFolder.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <istream>
#include <ostream>
#include <sstream>
#include <utility>

namespace fs = std::filesystem;

namespace {

constexpr const char* kLogPrefix = "pellimor: best run: ";
constexpr const char* kNotKept = "; kept for this session only";
constexpr int kHeaderLines = 2;               // the replay's line numbers count from the line after them
constexpr std::size_t kMaxVersionDigits = 9;  // a longer "version" is not one, and is not echoed

std::string failAt(int line, const std::string& message) {
    return "line " + std::to_string(line) + ": " + message;
}

// Why `run`'s time cannot be true whatever the rules, or an empty text.
std::string timeFault(const BestRun& run) {
    if (run.runSteps == 0 || run.runSteps > Replay::kMaxSteps) {
        return std::to_string(run.runSteps) + " steps is not a run's time (1 to " + std::to_string(Replay::kMaxSteps) +
               ")";
    }
    // The attempt is only a part of its replay, which also holds the way there from start-up, so
    // 600 run steps in a replay of 500 cannot be true.
    if (run.runSteps > run.replay.stepCount) {
        return "a run of " + std::to_string(run.runSteps) + " steps in a replay of only " +
               std::to_string(run.replay.stepCount);
    }
    return "";
}

// Takes lower-case hexadecimal digits only, of any length but zero: "a0f3" passes, "A0F3" and
// "../x" do not.
bool isHash(const std::string& text) {
    return !text.empty() && text.find_first_not_of("0123456789abcdef") == std::string::npos;
}

// Why the file at `path` cannot be the best of the level `levelHash`, or an empty text, with the run it holds.
// `notAFile` is set when the reader refused what is there (a named pipe, a device, a folder, a file far too long):
// that is reported and left where it is, never read and never moved at this point.
std::string readStored(const std::string& path, const std::string& levelHash, const PersonalBests::Check& check,
                       std::optional<BestRun>& run, bool& notAFile) {
    notAFile = false;
    OutsideFile file;
    if (!file.read(path, Replay::kMaxFileBytes, OutsideFile::Links::Follow)) {
        notAFile = file.refusal() != OutsideFile::Refusal::Unreadable;
        return file.reason();
    }
    const bool endsWithNewline = !file.bytes().empty() && file.bytes().back() == '\n';
    std::istringstream in(file.takeBytes());
    std::string fault;
    run = PersonalBests::read(in, fault);
    if (!run) {
        return fault;
    }
    // The replay reader takes a last line without its end; the game always ends one, so the file was cut there.
    if (!endsWithNewline) {
        run.reset();
        return "the file is cut short: its last line has no end";
    }
    if (run->replay.levelHash != levelHash) {
        const std::string other = run->replay.levelHash;
        run.reset();
        return "the best run of another level (level hash " + other + ", this level's is " + levelHash + ")";
    }
    const std::string why = check ? check(*run) : std::string();
    if (!why.empty()) {
        run.reset();
        return "does not play back under this game's rules: " + why;
    }
    return "";
}

}  // namespace

std::string PersonalBests::folderFrom(const char* xdgDataHome, const char* home) {
    return XdgFolder::gameFolder(XdgFolder::kData, xdgDataHome, home);
}

std::string PersonalBests::defaultFolder() {
    return XdgFolder::gameFolder(XdgFolder::kData);
}

PersonalBests::PersonalBests(std::string folder, std::string levelHash)
    : folder(std::move(folder)), levelHash(std::move(levelHash)) {}

std::string PersonalBests::path() const {
    // Only the hash's own digits go into the name, so no hash can point outside the folder.
    if (folder.empty() || !isHash(levelHash)) {
        return "";
    }
    // For the hash "a0f3" the name is best-a0f3.run.
    return (fs::path(folder) / (kFilePrefix + levelHash + kFileSuffix)).string();
}

void PersonalBests::load(const Check& check, std::ostream& log) {
    bestRun.reset();
    isSaved = true;
    rejectedInPlace = false;
    const std::string file = path();
    std::error_code error;
    const fs::file_status status = fs::status(file, error);
    if (file.empty() || status.type() == fs::file_type::not_found || error == std::errc::not_a_directory) {
        return;  // the first attempt on this level: nothing to beat, nothing to say
    }
    std::optional<BestRun> run;
    bool notAFile = false;
    const std::string why = readStored(file, levelHash, check, run, notAFile);
    if (why.empty()) {
        bestRun = std::move(run);
        return;
    }
    if (notAFile) {
        // Not set aside now: what stands there is no file of ours to move. A new best sets it aside first.
        rejectedInPlace = true;
        log << kLogPrefix << TextReader::escaped(file) << ": " << why << "; playing without a best" << std::endl;
        return;
    }
    std::string asideError;
    const std::string aside = files().setAside(file, kAsideSuffix, asideError);
    log << kLogPrefix << TextReader::escaped(file) << ": " << why << "; ";
    if (aside.empty()) {
        rejectedInPlace = true;
        log << "cannot set it aside (" << asideError << ")";
    } else {
        log << "set aside as " << TextReader::escaped(aside);
    }
    log << "; playing without a best" << std::endl;
}

const std::optional<BestRun>& PersonalBests::best() const {
    return bestRun;
}

bool PersonalBests::offer(const BestRun& run, std::ostream& log) {
    // A run the next start would refuse is not kept even for this session: it could not be raced fairly.
    const std::string fault =
        run.replay.levelHash != levelHash ? "it was played on level " + run.replay.levelHash : timeFault(run);
    if (!fault.empty()) {
        log << kLogPrefix << "not kept: " << fault << std::endl;
        return false;
    }
    // An equal time does not replace the best: 5123 steps offered against 5123 keeps the older run
    // and returns false.
    const bool faster = !bestRun || run.runSteps < bestRun->runSteps;
    if (faster) {
        bestRun = run;
        isSaved = false;
    }
    // What gets written is `bestRun`, not `run`, so a slower offer can still bring an earlier best
    // to the disk after a failed save. The result tells only whether `run` became the best, not
    // whether it was written.
    if (!isSaved) {
        isSaved = save(log);
    }
    return faster;
}

void PersonalBests::setWriter(AtomicFile* writer) {
    this->writer = writer;
}

AtomicFile& PersonalBests::files() {
    // Chosen afresh on each call, so a writer set between two saves serves the second one.
    return writer != nullptr ? *writer : plainFiles;
}

bool PersonalBests::save(std::ostream& log) {
    const std::string file = path();
    if (file.empty()) {
        log << kLogPrefix
            << (folder.empty() ? "no folder for the best runs (neither XDG_DATA_HOME nor HOME is set)"
                               : "no level hash to name the best run's file by")
            << kNotKept << std::endl;
        return false;
    }
    std::error_code error;
    fs::create_directories(folder, error);
    if (error) {
        log << kLogPrefix << "cannot write to " << TextReader::escaped(folder) << ": " << error.message() << kNotKept
            << std::endl;
        return false;
    }
    std::string reason;
    // `symlink_status` looks at the name itself, so a link whose target is gone still counts as a
    // file in the way.
    if (rejectedInPlace && fs::symlink_status(file, error).type() == fs::file_type::not_found) {
        rejectedInPlace = false;  // the player moved it themselves
    }
    if (rejectedInPlace) {
        // Never written over: the player may want the rejected run back.
        const std::string aside = files().setAside(file, kAsideSuffix, reason);
        if (aside.empty()) {
            log << kLogPrefix << "cannot set the rejected " << TextReader::escaped(file) << " aside (" << reason << ")"
                << kNotKept << std::endl;
            return false;
        }
        // Cleared as soon as the move succeeds: if the write below fails, the next try finds the
        // name free and does not look for a rejected file again.
        rejectedInPlace = false;
    }
    // `bestRun` holds a value here, because `isSaved` turns false only where `offer` has just
    // stored a run.
    if (!files().write(file, text(*bestRun), reason)) {
        log << kLogPrefix << "cannot write " << TextReader::escaped(file) << ": " << reason << kNotKept << std::endl;
        return false;
    }
    return true;
}

std::string PersonalBests::text(const BestRun& run) {
    std::ostringstream out;
    // `read` compares the first line whole and wants exactly one space after the key on the
    // second, so a change here needs the same change there.
    out << kMagic << ' ' << kVersion << '\n' << kRunSteps << ' ' << run.runSteps << '\n';
    run.replay.write(out);
    return out.str();
}

std::optional<BestRun> PersonalBests::read(std::istream& in, std::string& error) {
    std::string line;
    if (!std::getline(in, line)) {
        error = failAt(1, "the file ends before the header");
        return std::nullopt;
    }
    const std::string header = std::string(kMagic) + ' ' + std::to_string(kVersion);
    if (line != header) {
        const std::string magic = std::string(kMagic) + ' ';
        // `rfind` from position 0 tests for a prefix. "pellimor-best 2" leaves "2" and is reported
        // as an unsupported version; ten digits after the name are too many, and the line is
        // called no best run at all.
        const std::string version = line.rfind(magic, 0) == 0 ? line.substr(magic.size()) : "";
        std::uint64_t number = 0;
        error = failAt(1, version.size() <= kMaxVersionDigits && TextReader::wholeNumber(version, number)
                              ? "best-run format version " + version + " is not supported (this game reads version " +
                                    std::to_string(kVersion) + ")"
                              : "not a Pellimor best run");
        return std::nullopt;
    }
    if (!std::getline(in, line)) {
        error = failAt(2, "the file ends before the run's step count");
        return std::nullopt;
    }
    BestRun run;
    const std::string key = std::string(kRunSteps) + ' ';
    // The key includes its space, so "run-steps 5123" leaves "5123" for the number and
    // "run-steps5123" is refused.
    if (line.rfind(key, 0) != 0 || !TextReader::wholeNumber(line.substr(key.size()), run.runSteps)) {
        error = failAt(2, std::string("expected \"") + kRunSteps + "\" and a whole number of steps");
        return std::nullopt;
    }
    Replay::ReadResult replay = Replay::read(in);
    if (!replay.replay) {
        // The replay counts its lines from its own header; the file's reader from the best-run header above it.
        error = failAt(replay.line + kHeaderLines, replay.reason);
        return std::nullopt;
    }
    run.replay = std::move(*replay.replay);
    const std::string fault = timeFault(run);
    if (!fault.empty()) {
        error = failAt(2, fault);
        return std::nullopt;
    }
    return run;
}
