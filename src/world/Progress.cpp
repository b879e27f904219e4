#include "world/Progress.h"

#include "core/OutsideFile.h"
#include "core/TextReader.h"

#include <cctype>
#include <filesystem>
#include <ostream>
#include <sstream>
#include <system_error>

namespace fs = std::filesystem;

namespace {

constexpr const char* kLogPrefix = "Progress: ";
constexpr std::size_t kHashDigits = 16;  // as Replay::hashFile writes a level's hash

bool isLevelHash(const std::string& text) {
    if (text.size() != kHashDigits) {
        return false;
    }
    for (const char c : text) {
        if (!std::isxdigit(static_cast<unsigned char>(c)) || std::isupper(static_cast<unsigned char>(c))) {
            return false;
        }
    }
    return true;
}

}  // namespace

Progress::Progress(std::string folder, Access access) : folder(std::move(folder)), access(access) {}

std::string Progress::path() const {
    return folder.empty() ? std::string() : (fs::path(folder) / kFileName).string();
}

std::string Progress::text(const std::set<std::string>& finished) {
    std::ostringstream out;
    out << kMagic << ' ' << kVersion << '\n';
    out << "# The levels finished, by the hash of the level's file.\n";
    for (const std::string& hash : finished) {
        out << kFinished << " = " << hash << '\n';
    }
    return out.str();
}

std::set<std::string> Progress::read(std::istream& in, std::string& error) {
    std::set<std::string> finished;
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
            headerSeen = true;
            if (trimmed != std::string(kMagic) + " " + std::to_string(kVersion)) {
                note(number, "not a progress file of version " + std::to_string(kVersion));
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
        } else {
            note(number, "cannot read " + TextReader::quoted(trimmed));
        }
    }
    if (!headerSeen) {
        note(1, "the file is empty");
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
    levels = read(in, error);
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

void Progress::markFinished(const std::string& levelHash, std::ostream& log) {
    if (!isLevelHash(levelHash)) {
        return;
    }
    const bool news = levels.insert(levelHash).second;
    if (news || !saved) {
        saved = save(log);
    }
}

bool Progress::save(std::ostream& log) {
    const std::string file = path();
    if (file.empty() || damagedInPlace || access == Access::ReadOnly) {
        return false;
    }
    std::error_code error;
    fs::create_directories(folder, error);
    std::string reason;
    if (!files().write(file, text(levels), reason)) {
        log << kLogPrefix << "cannot write " << TextReader::escaped(file) << " (" << reason
            << "); the progress is kept for this session" << std::endl;
        return false;
    }
    return true;
}

void Progress::setWriter(AtomicFile* replacement) {
    writer = replacement;
}

AtomicFile& Progress::files() {
    return writer != nullptr ? *writer : plainFiles;
}
