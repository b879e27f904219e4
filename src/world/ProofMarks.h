#pragma once

#include <cstddef>
#include <set>
#include <string>

// Which levels of an installed world the game proved finishable as it installed it: it played each level's proof
// replay through the game's rules, in a game of its own, and every one that reached the pole is listed here by its
// file's hash (Replay::hashFile). A level is known by its bytes, so a level file changed after the install is not
// proven any more; a level not listed, a world whose file is missing or cannot be read, is "not proven". Nothing
// here ever makes a level proven that the install did not play to its pole. The file, in the world's folder:
//
//     pellimor-proofs 1
//     proven = 0123456789abcdef    one line per level whose proof reached the pole
//
// The install writes it through AtomicFile once the world's folder is in place; it is a file a stranger's world
// folder may also hold, so it is read as any outside file is (a plain file, never through a link, bounded).
class ProofMarks {
public:
    static constexpr int kVersion = 1;
    static constexpr const char* kMagic = "pellimor-proofs";
    static constexpr const char* kFileName = "proofs.marks";
    static constexpr const char* kProven = "proven";
    // One short line per level of at most 99: anything longer is not a marks file.
    static constexpr std::size_t kMaxFileBytes = 16 * 1024;
    static constexpr std::size_t kMaxMarks = 99;

    std::set<std::string> proven;  // the hashes of the levels proven
    bool found = false;            // a marks file was there (read, or refused): the world was installed from a file
    // Why the file could not be used, in a few words; empty when it was read (or there is none: nothing proven).
    std::string problem;

    bool isProven(const std::string& levelHash) const { return !levelHash.empty() && proven.count(levelHash) > 0; }

    // The marks of the world in `folder`. A missing file is no mark at all; a damaged one counts as none, and says
    // why in `problem`.
    static ProofMarks read(const std::string& folder);
    // The marks from the file's text; every line must be used, else none is (a damaged file proves nothing).
    static ProofMarks parse(const std::string& text);
    std::string text() const;
    // Writes the marks into `folder` through AtomicFile; false, with `error` set, when it cannot.
    bool write(const std::string& folder, std::string& error) const;
};
