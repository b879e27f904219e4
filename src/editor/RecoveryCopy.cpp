#include "editor/RecoveryCopy.h"

#include "core/AtomicFile.h"
#include "core/OutsideFile.h"
#include "core/TextReader.h"
#include "core/XdgFolder.h"
#include "editor/EditorFile.h"
#include "editor/LevelDocument.h"

#include <cstdint>
#include <filesystem>
#include <iomanip>
#include <sstream>

namespace fs = std::filesystem;

namespace {

// FNV-1a: short, and the same in every build and on every run, unlike std::hash.
constexpr std::uint64_t kHashStart = 14695981039346656037ull;
constexpr std::uint64_t kHashPrime = 1099511628211ull;
constexpr int kHashDigits = 16;

std::string pathHash(const std::string& text) {
    std::uint64_t hash = kHashStart;
    for (const unsigned char byte : text) {
        // The byte is unsigned, so values above 127 do not sign-extend into the upper bits; the
        // product wraps modulo 2^64, as unsigned arithmetic defines.
        hash = (hash ^ byte) * kHashPrime;
    }
    std::ostringstream out;
    // Padding keeps every name the same length: a hash of 0xab ends in fourteen zeros and "ab".
    out << std::hex << std::setw(kHashDigits) << std::setfill('0') << hash;
    return out.str();
}

std::string absolute(const std::string& path) {
    std::error_code error;
    const fs::path full = fs::absolute(path, error);
    // Normalised as text only, so "a/./b" and "a/b" share one copy, while a symbolic link gets its
    // own.
    return error ? path : full.lexically_normal().string();
}

std::chrono::system_clock::time_point toSystemTime(fs::file_time_type time) {
    // The file clock has no conversion in C++17; both clocks are read at once and the difference carried over.
    return std::chrono::system_clock::now() +
           std::chrono::duration_cast<std::chrono::system_clock::duration>(time - fs::file_time_type::clock::now());
}

}  // namespace

RecoveryCopy::RecoveryCopy(const std::string& levelPath, const std::string& folder, std::ostream& log)
    : levelPath_(levelPath), folder_(folder), log_(log) {
    if (!folder_.empty()) {
        const std::string full = absolute(levelPath);
        path_ = (fs::path(folder_) / (fs::path(full).filename().string() + "-" + pathHash(full))).string();
    }
}

std::string RecoveryCopy::defaultFolder() {
    const std::string game = XdgFolder::gameFolder(XdgFolder::kState);
    return game.empty() ? std::string() : (fs::path(game) / kFolder).string();
}

void RecoveryCopy::changed(double now) {
    // Later changes do not push the write back: with changes at 10 s and 35 s, the copy is due at
    // 40 s.
    if (!pendingSince_) {
        pendingSince_ = now;
    }
}

bool RecoveryCopy::update(double now, const LevelDocument& document) {
    if (!pendingSince_ || now - *pendingSince_ < kIntervalSeconds) {
        return false;
    }
    // Whatever happens, the next try waits for the next change, so a failing disk is not asked every frame.
    pendingSince_.reset();
    if (path_.empty()) {
        report("no recovery copy of " + TextReader::quoted(levelPath_) + ": neither " + XdgFolder::kState.variable +
               " nor HOME names a folder");
        return false;
    }
    std::error_code made;
    fs::create_directories(folder_, made);
    std::string error;
    AtomicFile file;
    // When the folder could not be made, the write is skipped and `error` stays empty, so the
    // message comes from `made`.
    if (made || !file.write(path_, document.text(), error)) {
        report("recovery copy " + TextReader::quoted(path_) + " not written: " + (made ? made.message() : error));
        return false;
    }
    // After a success the same failure counts as new and is reported again.
    lastReport_.clear();
    return true;
}

void RecoveryCopy::saved() {
    pendingSince_.reset();
    if (path_.empty()) {
        return;
    }
    std::error_code error;
    // Removing a file that does not exist sets no error, so a save before the first copy stays
    // silent.
    fs::remove(path_, error);
    if (error) {
        report("recovery copy " + TextReader::quoted(path_) + " not removed: " + error.message());
    }
}

std::optional<RecoveryCopy::Offer> RecoveryCopy::newerThanLevel() const {
    std::error_code error;
    if (path_.empty() || !fs::is_regular_file(path_, error)) {
        return std::nullopt;
    }
    const fs::file_time_type copyTime = fs::last_write_time(path_, error);
    if (error) {
        return std::nullopt;
    }
    std::error_code levelError;
    const fs::file_time_type levelTime = fs::last_write_time(levelPath_, levelError);
    if (!levelError && copyTime <= levelTime) {
        return std::nullopt;
    }
    // The copy is the editor's own, but its folder is the player's: only a plain file of a level's length is read.
    OutsideFile copy;
    if (!copy.read(path_, EditorFile::kMaxOpenBytes)) {
        return std::nullopt;
    }
    return Offer{copy.takeBytes(), toSystemTime(copyTime)};
}

void RecoveryCopy::report(const std::string& line) {
    if (line != lastReport_) {
        log_ << line << '\n';
        lastReport_ = line;
    }
}
