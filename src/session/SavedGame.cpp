/*
 * Turns a saved game into text and back, and guards the way in from disk. Writing puts four header
 * lines (version, rules, assists, hero position) before the recording's own text; reading takes
 * the same lines in the same order and hands the rest to the replay reader. Loading reads the file
 * within a size limit, parses it, then asks the caller whether the recording's levels are known. A
 * file that fails on the way is renamed beside itself and logged, while a missing one is passed
 * over quietly.
 */
#include "session/SavedGame.h"

#include "core/OutsideFile.h"
#include "core/TextReader.h"
#include "core/XdgFolder.h"

#include <sys/stat.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <ostream>
#include <sstream>
#include <vector>

namespace {

constexpr const char* kLogPrefix = "Saved game: ";
constexpr int kMostAsideNames = 1000;  // past this many set-aside files beside it, the folder is someone's trouble

std::vector<std::string> words(const std::string& line) {
    std::vector<std::string> out;
    std::istringstream in(line);
    std::string word;
    while (in >> word) {
        out.push_back(word);
    }
    return out;
}

// Without a precision, `to_chars` writes the shortest text that reads back as exactly the same
// float. `Session::catchUp` compares the hero's position with `!=`, so rounding here would make a
// good save fail. The longest such text fits well within 32 characters.
std::string floatText(float value) {
    char buffer[32];
    const std::to_chars_result written = std::to_chars(buffer, buffer + sizeof(buffer), value);
    return std::string(buffer, written.ptr);
}

bool readFloat(const std::string& text, float& out) {
    float value = 0.f;
    // `from_chars` stops at the first character it cannot use and also accepts "inf" and "nan". So
    // the end pointer must reach the end of the text ("12x" fails) and the value must be finite.
    // `out` changes only on success.
    const std::from_chars_result read = std::from_chars(text.data(), text.data() + text.size(), value);
    if (read.ec != std::errc() || read.ptr != text.data() + text.size() || !std::isfinite(value) ||
        std::abs(value) > SavedGame::kMaxPosition) {
        return false;
    }
    out = value;
    return true;
}

// `key=N` with N from 0 to `most`.
bool readSetting(const std::string& word, const char* key, int most, int& out) {
    // For key "ledge" the prefix is "ledge=", so "ledge=3" leaves "3" to be read as the number.
    const std::string prefix = std::string(key) + "=";
    if (word.compare(0, prefix.size(), prefix) != 0) {
        return false;
    }
    int value = 0;
    if (!TextReader::wholeNumber(word.substr(prefix.size()), value) || value > most) {
        return false;
    }
    out = value;
    return true;
}

std::string assistsLine(const Assists& assists) {
    return "assists invincible=" + std::to_string(assists.invincible ? 1 : 0) +
           " endless=" + std::to_string(assists.endlessLives ? 1 : 0) +
           " ledge=" + std::to_string(assists.ledgeGraceSteps) +
           " landing=" + std::to_string(assists.landingGraceSteps);
}

// Takes the five words in the order `assistsLine` writes them; a change to one needs the same
// change in the other. The grace steps go straight into `assists`, so after a failure it may be
// half filled and must be dropped, as `parse` does.
bool readAssists(const std::vector<std::string>& w, Assists& assists) {
    int invincible = 0;
    int endless = 0;
    if (w.size() != 5 || w[0] != "assists" || !readSetting(w[1], "invincible", 1, invincible) ||
        !readSetting(w[2], "endless", 1, endless) ||
        !readSetting(w[3], "ledge", Assists::kMaxGraceSteps, assists.ledgeGraceSteps) ||
        !readSetting(w[4], "landing", Assists::kMaxGraceSteps, assists.landingGraceSteps)) {
        return false;
    }
    assists.invincible = invincible == 1;
    assists.endlessLives = endless == 1;
    return true;
}

}  // namespace

std::string SavedGame::defaultPath() {
    const std::string folder = XdgFolder::gameFolder(XdgFolder::kState);
    return folder.empty() ? std::string() : (std::filesystem::path(folder) / kFileName).string();
}

std::string SavedGame::text() const {
    std::ostringstream out;
    out << kMagic << ' ' << kVersion << '\n';
    out << "rules " << kRulesVersion << '\n';
    out << assistsLine(assists) << '\n';
    out << "hero " << floatText(heroX) << ' ' << floatText(heroY) << '\n';
    recording.write(out);
    return out.str();
}

SavedGame::ReadResult SavedGame::parse(const std::string& bytes) {
    ReadResult result;
    SavedGame game;
    std::size_t at = 0;
    // Returns a copy of `result` with `game` still unset, which is how callers tell a failure from
    // a read.
    const auto fail = [&result](int line, const std::string& why) {
        result.error = "line " + std::to_string(line) + ": " + why;
        return result;
    };
    for (int line = 1; line <= kHeaderLines; ++line) {
        const std::size_t end = bytes.find('\n', at);
        if (end == std::string::npos) {
            return fail(line, "the file is cut short");
        }
        const std::string text = bytes.substr(at, end - at);
        at = end + 1;
        if (text.size() > Replay::kMaxLineLength) {
            return fail(line, "a line longer than " + std::to_string(Replay::kMaxLineLength) + " bytes");
        }
        const std::vector<std::string> w = words(text);
        bool read = false;
        switch (line) {
        case 1:
            // Compared as a whole line, not word by word, so even an extra space is refused.
            read = text == std::string(kMagic) + " " + std::to_string(kVersion);
            if (!read) {
                return fail(
                    line, "not a saved game of version " + std::to_string(kVersion) + ": " + TextReader::excerpt(text));
            }
            break;
        case 2:
            read = text == "rules " + std::to_string(kRulesVersion);
            if (!read) {
                return fail(line, "saved under other rules than this game's (" + std::to_string(kRulesVersion) +
                                      "): " + TextReader::excerpt(text));
            }
            break;
        case 3:
            read = readAssists(w, game.assists);
            break;
        default:
            read = w.size() == 3 && w[0] == "hero" && readFloat(w[1], game.heroX) && readFloat(w[2], game.heroY);
            break;
        }
        // Only the assists and hero lines get here unread; the first two return messages of their
        // own.
        if (!read) {
            return fail(line, "cannot read " + TextReader::excerpt(text));
        }
    }
    // Every line the game writes ends: a file cut short in its last number would otherwise read as another game.
    if (bytes.back() != '\n') {
        return fail(static_cast<int>(std::count(bytes.begin(), bytes.end(), '\n')) + 1, "the file is cut short");
    }
    std::istringstream rest(bytes.substr(at));
    Replay::ReadResult replay = Replay::read(rest);
    if (!replay.replay) {
        return fail(replay.line + kHeaderLines, replay.reason.empty() ? replay.error : replay.reason);
    }
    game.recording = std::move(*replay.replay);
    result.game = std::move(game);
    return result;
}

std::optional<SavedGame> SavedGame::load(const std::string& path,
                                         const std::function<bool(const std::string& levelHash)>& knownLevel,
                                         std::ostream& log) {
    if (path.empty()) {
        return std::nullopt;
    }
    OutsideFile file;
    if (!file.read(path, kMaxFileBytes)) {
        if (!file.missing()) {
            setAside(path, file.reason(), log);
        }
        return std::nullopt;
    }
    ReadResult read = parse(file.bytes());
    if (!read.game) {
        setAside(path, read.error, log);
        return std::nullopt;
    }
    const Replay& recording = read.game->recording;
    if (!knownLevel(recording.levelHash)) {
        setAside(path, "saved on a level that has changed since", log);
        return std::nullopt;
    }
    for (const std::string& later : recording.laterLevels) {
        if (!knownLevel(later)) {
            setAside(path, "saved in a world whose levels have changed since", log);
            return std::nullopt;
        }
    }
    // `game` is a member of a local, so without the move the whole recording would be copied.
    return std::move(read.game);
}

bool SavedGame::setAside(const std::string& path, const std::string& why, std::ostream& log) {
    // Renamed, never followed: a link is set aside as the link it is, and what it names stays as it was.
    for (int number = 1; number <= kMostAsideNames; ++number) {
        // For a path ending in "saved-game" the names tried are "saved-game.damaged", then
        // "saved-game.damaged-2" and so on.
        const std::string aside = path + kAsideSuffix + (number == 1 ? "" : "-" + std::to_string(number));
        struct stat taken {};
        // `lstat` sees a link itself, so a dangling link counts as a taken name. The check matters
        // because `rename` would silently replace an earlier set-aside file.
        if (::lstat(aside.c_str(), &taken) == 0) {
            continue;
        }
        // A failed rename ends the search and leads to the message below, as does running out of
        // names.
        if (std::rename(path.c_str(), aside.c_str()) != 0) {
            break;
        }
        log << kLogPrefix << TextReader::escaped(path) << ": " << why << "; set aside as " << TextReader::escaped(aside)
            << std::endl;
        return true;
    }
    log << kLogPrefix << TextReader::escaped(path) << ": " << why << "; cannot set it aside, and it is not played"
        << std::endl;
    return false;
}
