/*
 * Turns the set of proven level hashes into a small text file and back. Reading is all or nothing:
 * read() fetches the bytes under a size limit, parse() checks the header and then each line, and
 * the first bad line discards all marks gathered so far. A missing file and a damaged one both
 * leave nothing proven, but only the damaged one sets found and problem.
 */
#include "world/ProofMarks.h"

#include "core/AtomicFile.h"
#include "core/OutsideFile.h"
#include "core/TextReader.h"

#include <cctype>
#include <filesystem>
#include <sstream>

namespace {

constexpr std::size_t kHashLength = 16;  // Replay::hashFile's hex digits

bool isHash(const std::string& text) {
    if (text.size() != kHashLength) {
        return false;
    }
    for (char c : text) {
        // isxdigit also accepts capitals, so they are refused separately: isProven() compares
        // plain strings. The casts matter because a negative char is undefined behaviour for both
        // calls.
        if (!std::isxdigit(static_cast<unsigned char>(c)) || std::isupper(static_cast<unsigned char>(c))) {
            return false;
        }
    }
    return true;
}

ProofMarks damaged(const std::string& why) {
    ProofMarks marks;
    marks.found = true;
    marks.problem = why;
    return marks;
}

}  // namespace

ProofMarks ProofMarks::parse(const std::string& text) {
    std::istringstream in(text);
    std::string line;
    const std::string header = std::string(kMagic) + " " + std::to_string(kVersion);
    if (!std::getline(in, line) || TextReader::trim(line) != header) {
        return damaged("its first line is not " + TextReader::quoted(header));
    }
    ProofMarks marks;
    marks.found = true;
    int number = 1;
    while (std::getline(in, line)) {
        ++number;
        std::string key;
        std::string value;
        const TextReader::LineKind kind = TextReader::keyValue(line, key, value);
        if (kind == TextReader::LineKind::Blank) {
            continue;
        }
        if (kind != TextReader::LineKind::Pair || key != kProven || !isHash(value)) {
            return damaged("line " + std::to_string(number) + " is not a mark: " + TextReader::excerpt(line));
        }
        marks.proven.insert(value);
        // Checked after the insert into a set, so a repeated hash does not count towards the
        // limit.
        if (marks.proven.size() > kMaxMarks) {
            return damaged("more than " + std::to_string(kMaxMarks) + " marks");
        }
    }
    return marks;
}

ProofMarks ProofMarks::read(const std::string& folder) {
    OutsideFile file;
    if (!file.read((std::filesystem::path(folder) / kFileName).string(), kMaxFileBytes)) {
        // The default object has found false and no problem, which tells "no file" from "refused".
        return file.missing() ? ProofMarks() : damaged(std::string(kFileName) + ": " + file.reason());
    }
    ProofMarks marks = parse(file.bytes());
    if (!marks.problem.empty()) {
        marks.problem = std::string(kFileName) + ": " + marks.problem;
    }
    return marks;
}

std::string ProofMarks::text() const {
    std::string out = std::string(kMagic) + " " + std::to_string(kVersion) + "\n";
    for (const std::string& hash : proven) {
        out += std::string(kProven) + " = " + hash + "\n";
    }
    return out;
}

bool ProofMarks::write(const std::string& folder, std::string& error) const {
    AtomicFile file;
    return file.write((std::filesystem::path(folder) / kFileName).string(), text(), error);
}
