/*
 * Keeps which levels are finished, and which of those only with an assist on, as two sets of
 * hashes backed by one small text file. load() fills the sets by parsing the file, markFinished()
 * changes them, and save() writes the whole text anew. Once load() finds a file it can neither
 * read nor set aside, damagedInPlace makes every later save() do nothing, while the sets go on
 * answering from memory. load() replaces the sets, so it belongs before the first markFinished().
 */
#include "world/Progress.h"

#include "core/OutsideFile.h"
#include "core/TextReader.h"

#include <cctype>
#include <filesystem>
#include <iterator>
#include <ostream>
#include <sstream>
#include <system_error>

namespace fs = std::filesystem;

namespace {

constexpr const char* kLogPrefix = "Progress: ";
constexpr std::size_t kHashDigits = 16;  // as Replay::hashFile writes a level's hash

// Upper case is refused because hashes are compared as plain text: "AB..." and "ab..." would count
// as two levels.
bool isLevelHash(const std::string& text) {
    if (text.size() != kHashDigits) {
        return false;
    }
    for (const char c : text) {
        // The cast matters: a negative char handed to std::isxdigit is undefined behaviour.
        if (!std::isxdigit(static_cast<unsigned char>(c)) || std::isupper(static_cast<unsigned char>(c))) {
            return false;
        }
    }
    return true;
}

}  // namespace

Progress::Progress(std::string folder, Access access) : folder(std::move(folder)), access(access) {}

// An empty folder gives an empty path, which load() and save() take as having nowhere to keep
// progress.
std::string Progress::path() const {
    return folder.empty() ? std::string() : (fs::path(folder) / kFileName).string();
}

// A mark is written only beside its finished level, and the sets are ordered, so equal progress
// gives equal text.
std::string Progress::text(const std::set<std::string>& finished, const std::set<std::string>& assisted) {
    std::ostringstream out;
    out << kMagic << ' ' << kVersion << '\n';
    out << "# The levels finished, by the hash of the level's file; \"assisted\": finished only with an assist on.\n";
    for (const std::string& hash : finished) {
        out << kFinished << " = " << hash << '\n';
        if (assisted.count(hash) != 0) {
            out << kAssisted << " = " << hash << '\n';
        }
    }
    return out.str();
}

std::set<std::string> Progress::read(std::istream& in, std::string& error) {
    std::set<std::string> assisted;
    return read(in, error, assisted);
}

// A bad line is noted and skipped while the rest is still taken; a bad header ends the reading
// with nothing finished. `error` must come in empty, since only the first mistake is stored and an
// older text would hide it.
std::set<std::string> Progress::read(std::istream& in, std::string& error, std::set<std::string>& assisted) {
    std::set<std::string> finished;
    assisted.clear();
    int version = 0;
    std::string line;
    int number = 0;
    bool headerSeen = false;
    auto note = [&error](int at, const std::string& what) {
        if (error.empty()) {
            error = "line " + std::to_string(at) + ": " + what;
        }
    };
    while (std::getline(in, line)) {
        ++number;
        const std::string trimmed = TextReader::trim(line);
        if (!headerSeen) {
            // The header has to be the very first line: even a blank line or a comment before it
            // fails the version check.
            headerSeen = true;
            for (const int known : {kVersionWithoutAssists, kVersion}) {
                if (trimmed == std::string(kMagic) + " " + std::to_string(known)) {
                    version = known;
                }
            }
            if (version == 0) {
                note(number, "not a progress file of version " + std::to_string(kVersionWithoutAssists) + " or " +
                                 std::to_string(kVersion));
                return finished;
            }
            continue;
        }
        std::string key;
        std::string value;
        const TextReader::LineKind kind = TextReader::keyValue(line, key, value);
        if (kind == TextReader::LineKind::Blank) {
            continue;
        }
        if (kind == TextReader::LineKind::Pair && key == kFinished && isLevelHash(value)) {
            finished.insert(value);
        } else if (kind == TextReader::LineKind::Pair && key == kAssisted && version >= kVersion &&
                   isLevelHash(value)) {
            // Under a header below kVersion the same line is noted as a mistake instead.
            assisted.insert(value);
        } else {
            note(number, "cannot read " + TextReader::quoted(trimmed));
        }
    }
    if (!headerSeen) {
        note(1, "the file is empty");
    }
    // A mark for a level the file does not count finished is kept only with its level.
    for (auto it = assisted.begin(); it != assisted.end();) {
        // Done after the last line, so a mark may stand before its level in the file.
        it = finished.count(*it) != 0 ? std::next(it) : assisted.erase(it);
    }
    return finished;
}

void Progress::load(std::ostream& log) {
    const std::string file = path();
    if (file.empty()) {
        return;
    }
    OutsideFile stored;
    if (!stored.read(file, kMaxFileBytes, OutsideFile::Links::Follow)) {
        if (stored.missing()) {
            return;  // no progress yet
        }
        // What stands there is no progress file (a named pipe, a device, a folder): said once, left where it is
        // and never written over, and the session plays without the progress.
        damagedInPlace = true;
        if (access != Access::ReadOnly) {
            log << kLogPrefix << TextReader::escaped(file) << ": " << stored.reason()
                << "; not read, and not written over: this session's progress is not kept" << std::endl;
        }
        return;
    }
    std::istringstream in(stored.takeBytes());
    std::string error;
    // Even with `error` set, the sets hold every line that could be read.
    levels = read(in, error, assistedLevels);
    if (error.empty() || access == Access::ReadOnly) {
        return;  // a damaged file is the player's game's to report and set aside
    }
    std::string asideError;
    const std::string aside = files().setAside(file, kAsideSuffix, asideError);
    if (aside.empty()) {
        damagedInPlace = true;
        log << kLogPrefix << TextReader::escaped(file) << " " << error << "; cannot set it aside (" << asideError
            << "), so it is not written over: this session's progress is not kept" << std::endl;
        return;
    }
    log << kLogPrefix << TextReader::escaped(file) << " " << error << "; set aside as " << TextReader::escaped(aside)
        << ", " << levels.size() << " finished level(s) kept" << std::endl;
    // What could be read goes back into a sound file at once, so the next start finds it even if no level is
    // finished in this session.
    saved = levels.empty() || save(log);
}

bool Progress::finished(const std::string& levelHash) const {
    return levels.count(levelHash) != 0;
}

bool Progress::finishedWithAssists(const std::string& levelHash) const {
    return assistedLevels.count(levelHash) != 0;
}

void Progress::markFinished(const std::string& levelHash, std::ostream& log, bool withAssists) {
    if (!isLevelHash(levelHash)) {
        return;
    }
    // News is whatever changes the file. A level finished with an assist and later without one is
    // no new insert, but erasing its mark is news; the other way round nothing changes, so a clean
    // finish is never downgraded.
    bool news = levels.insert(levelHash).second;
    if (news && withAssists) {
        assistedLevels.insert(levelHash);
    } else if (!withAssists) {
        news = assistedLevels.erase(levelHash) != 0 || news;
    }
    // After a failed write the next call tries again, even for a level already counted.
    if (news || !saved) {
        saved = save(log);
    }
}

// False means nothing was written, but only a failed write is logged.
bool Progress::save(std::ostream& log) {
    const std::string file = path();
    if (file.empty() || damagedInPlace || access == Access::ReadOnly) {
        return false;
    }
    std::error_code error;
    // A failure here is not checked, as the write below then fails and gives the reason.
    fs::create_directories(folder, error);
    std::string reason;
    if (!files().write(file, text(levels, assistedLevels), reason)) {
        log << kLogPrefix << "cannot write " << TextReader::escaped(file) << " (" << reason
            << "); the progress is kept for this session" << std::endl;
        return false;
    }
    return true;
}

// Only the pointer is kept, so the replacement must outlive its use here; null goes back to
// plainFiles.
void Progress::setWriter(AtomicFile* replacement) {
    writer = replacement;
}

AtomicFile& Progress::files() {
    return writer != nullptr ? *writer : plainFiles;
}
