/*
 * Takes a world file from reading to an installed folder. open or openBytes fills `shown` with
 * waiting levels, startProving sets a second thread to unpack the archive into a temporary folder
 * and play the replays there, and install waits for that thread before it touches the worlds
 * folder. The threads share `shown`, guarded by `lock`, and a few atomics that progress and
 * proving read. A failed proof leaves its reason with the level and does not stop the
 * installation.
 */
#include "share/WorldInstall.h"

#include "core/Globals.h"
#include "core/TextReader.h"
#include "replay/Replay.h"
#include "replay/ReplayPlayer.h"
#include "session/Session.h"
#include "world/ProofMarks.h"

#include <cstdlib>
#include <exception>
#include <filesystem>
#include <sstream>

namespace fs = std::filesystem;

namespace {

// A folder of its own for the proofs' levels, in the system's temporary folder; empty when none can be made.
std::string makeStagingFolder() {
    std::error_code error;
    const fs::path base = fs::temp_directory_path(error);
    if (error) {
        return "";
    }
    // mkdtemp writes the folder's final name over the six X's, so it needs a writable text, which
    // then holds the path to return.
    std::string pattern = (base / "pellimor-proving-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) {
        return "";
    }
    return pattern;
}

// Plays `replay` on the level file in a quiet game on the calling thread, `stepsPlayed` counting its steps;
// empty when its hero reaches the pole, else why not in a few words.
std::string playProof(const std::string& levelFile, const Replay& replay, std::atomic<bool>& stop,
                      std::atomic<std::uint64_t>& stepsPlayed) {
    Session session(nullptr, levelFile);
    ReplayPlayer player(replay);
    bool reached = false;
    session.playBack(player, [&] {
        stepsPlayed.store(player.stepsDone());
        // Once true it stays true, so a hero who has touched the pole counts whatever a later step
        // does.
        reached = reached || Session::heroTouchedPole();
        return reached || stop.load();
    });
    // Tested before `stop`, so a stop that arrives just as the pole is reached does not undo the
    // proof.
    if (reached) {
        return "";
    }
    if (!session.levelRefusal().empty()) {
        return "its proof leaves the level";
    }
    return stop.load() ? "its proof was not played to its end" : "its proof misses the pole";
}

}  // namespace

WorldInstall::WorldInstall(std::string dataFolder) : dataFolder(std::move(dataFolder)) {}

// Destroying a std::thread that is still joinable ends the program, and the prover works on this
// object's fields, so it is joined before they go.
WorldInstall::~WorldInstall() {
    stopProving();
}

// `stop` is set before the join: proveAll reads it between levels and playProof in its callback,
// so the remaining proofs are not waited for. stagingFolder is the prover's to write, so it is
// read only after the join.
void WorldInstall::stopProving() {
    stop = true;
    if (prover.joinable()) {
        prover.join();
    }
    if (!stagingFolder.empty()) {
        std::error_code ignored;
        fs::remove_all(stagingFolder, ignored);
        stagingFolder.clear();
    }
}

bool WorldInstall::open(const std::string& worldFile, const WorldArchive::Limits& limits) {
    const bool read = archive_.read(worldFile, limits);
    refusal_ = read ? "" : archive_.refusal();
    if (read) {
        shown.clear();
        // Only the last part of the path is kept: "levels/a.txt" becomes "a.txt", the name by
        // which proveAll looks up the proof and the unpacked level.
        for (const World::Entry& entry : archive_.manifest().levels) {
            shown.push_back({fs::path(entry.file).filename().string(), entry.name, Proof::Waiting, ""});
        }
    }
    return read;
}

bool WorldInstall::openBytes(const std::string& bytes, const WorldArchive::Limits& limits) {
    const bool read = archive_.readBytes(bytes, limits);
    refusal_ = read ? "" : archive_.refusal();
    if (read) {
        shown.clear();
        for (const World::Entry& entry : archive_.manifest().levels) {
            shown.push_back({fs::path(entry.file).filename().string(), entry.name, Proof::Waiting, ""});
        }
    }
    return read;
}

// The id comes from the archive's manifest, so this has a meaning only after a successful read.
std::string WorldInstall::target() const {
    return (fs::path(dataFolder) / World::kWorldsFolder / archive_.manifest().id).string();
}

// What World::read writes to its stream is dropped; only the version is wanted.
std::string WorldInstall::existingVersion() const {
    std::ostringstream quiet;
    const World there = World::read(target(), quiet);
    return there.version;
}

WorldInstall::Existing WorldInstall::existing() const {
    std::error_code error;
    // symlink_status does not follow a link, so a link that points nowhere still counts as
    // something in the way.
    if (!fs::exists(fs::symlink_status(target(), error))) {
        return Existing::None;
    }
    const std::string there = existingVersion();
    std::string reason;
    if (there.empty() || !World::acceptedVersion(there, reason)) {
        return Existing::Unknown;
    }
    // With 1.2 installed and 1.3 in the file the order is negative: Older.
    const int order = World::compareVersions(there, archive_.manifest().version);
    return order < 0 ? Existing::Older : order == 0 ? Existing::Same : Existing::Newer;
}

void WorldInstall::startProving() {
    // Assigning to a joinable std::thread ends the program, hence the first test. provedAll
    // outlasts the join in waitForProofs, so finished proofs are not played again.
    if (prover.joinable() || shown.empty() || provedAll) {
        return;
    }
    stop = false;
    prover = std::thread([this] {
        // An exception leaving a thread's function would end the program. It becomes the reason of
        // the levels still waiting; those already judged keep their result.
        try {
            proveAll();
        } catch (const std::exception& failed) {
            std::lock_guard<std::mutex> guard(lock);
            for (Level& level : shown) {
                if (level.proof == Proof::Waiting) {
                    level.proof = Proof::NotProven;
                    level.why = std::string("the game could not play its proof: ") + failed.what();
                }
            }
        }
        // Set after a failure as well, so progress reports 1 and install does not start over.
        provedAll = true;
    });
}

void WorldInstall::proveAll() {
    // The levels are played as the archive holds them: its members unpacked into a folder of their own.
    stagingFolder = makeStagingFolder();
    std::string error;
    const std::string staged = (fs::path(stagingFolder) / "world").string();
    // Unpacking works on a copy, so archive_ stays unchanged while the caller may be reading the
    // manifest.
    WorldArchive copy = archive_;
    const bool unpacked = !stagingFolder.empty() && copy.unpackInto(staged, WorldArchive::Existing::Refuse, error);
    for (std::size_t i = 0; i < shown.size() && !stop; ++i) {
        std::string file;
        {
            std::lock_guard<std::mutex> guard(lock);
            file = shown[i].file;
        }
        // Cleared for each level, or progress would count the last proof's share towards this one.
        stepsPlayed = 0;
        stepsInProof = 0;
        std::string why;
        const WorldArchive::Member* proof = archive_.proofOf(file);
        const std::string levelPath = (fs::path(staged) / file).string();
        if (proof == nullptr) {
            why = "it has no proof";
        } else if (!unpacked) {
            why = "its level could not be put where the game plays it: " + error;
        } else {
            std::istringstream in(proof->bytes);
            Replay::ReadResult read = Replay::read(in);
            if (!read.replay) {
                // Bounds the time one proof can take, at 60 * 60 * 20 = 72,000 steps, before any
                // of it is played.
                why = "its proof cannot be read: " + read.error;
            } else if (read.replay->stepCount > kMaxProofSteps) {
                why = "its proof is longer than any level lasts";
            } else if (const std::string mismatch = read.replay->levelMismatch(levelPath); !mismatch.empty()) {
                why = "its proof is of another level";
            } else {
                stepsInProof = read.replay->stepCount;
                why = playProof(levelPath, *read.replay, stop, stepsPlayed);
            }
        }
        {
            // The lock is held only to store the result, not while playing, so levels() need not
            // wait for a whole proof.
            std::lock_guard<std::mutex> guard(lock);
            shown[i].proof = why.empty() ? Proof::Proven : Proof::NotProven;
            shown[i].why = why;
        }
        levelsPlayed = i + 1;
    }
    std::error_code ignored;
    if (!stagingFolder.empty()) {
        fs::remove_all(stagingFolder, ignored);
    }
}

void WorldInstall::waitForProofs() {
    if (prover.joinable()) {
        prover.join();
    }
    stagingFolder.clear();
}

bool WorldInstall::proving() const {
    return prover.joinable() && !provedAll;
}

// With 4 levels, 1 played and 300 of 600 steps done in the next, this gives (1 + 0.5) / 4 = 0.375.
// Between proofs the step count is 0, which is tested to avoid dividing by it.
float WorldInstall::progress() const {
    if (shown.empty() || provedAll) {
        return 1.f;
    }
    const std::uint64_t steps = stepsInProof.load();
    const float partOfOne = steps == 0 ? 0.f : static_cast<float>(stepsPlayed.load()) / static_cast<float>(steps);
    const float played = static_cast<float>(levelsPlayed.load()) + std::min(partOfOne, 1.f);
    return std::min(played / static_cast<float>(shown.size()), 1.f);
}

std::vector<WorldInstall::Level> WorldInstall::levels() const {
    std::lock_guard<std::mutex> guard(lock);
    return shown;
}

bool WorldInstall::install(bool replaceAsked, std::string& error) {
    if (archive_.members().empty()) {
        error = "no world file was read";
        return false;
    }
    // Blocks the caller until the proofs are over. A refusal for want of `replaceAsked` comes
    // after this, and the second call then finds provedAll set.
    if (!provedAll) {
        startProving();
        waitForProofs();
    }
    const Existing there = existing();
    if (there != Existing::None && there != Existing::Older && !replaceAsked) {
        error = "the world " + TextReader::quoted(archive_.manifest().id) + " is already installed" +
                (there == Existing::Unknown ? "" : " in version " + existingVersion());
        return false;
    }
    std::error_code made;
    // A folder already there is no error, so the error code is tested and not the returned value.
    fs::create_directories(fs::path(dataFolder) / World::kWorldsFolder, made);
    if (made) {
        error = "cannot make the worlds folder: " + made.message();
        return false;
    }
    // Replace is passed only when existing() found something; otherwise a folder that turns up in
    // the meantime meets Refuse.
    const WorldArchive::Existing existingRule =
        there == Existing::None ? WorldArchive::Existing::Refuse : WorldArchive::Existing::Replace;
    if (!archive_.unpackInto(target(), existingRule, error)) {
        return false;
    }
    // The marks go in once the world is: a world without its marks file would show no marks at all, so a failed
    // write is said, and its levels are then shown as any world's.
    ProofMarks marks;
    // levels() hands out a copy, so the files are hashed without holding the lock. The hash is
    // taken from the installed file, not the staged one.
    for (const Level& level : levels()) {
        if (level.proof == Proof::Proven) {
            marks.proven.insert(Replay::hashFile((fs::path(target()) / level.file).string()));
        }
    }
    marks.proven.erase("");
    std::string marksError;
    if (!marks.write(target(), marksError)) {
        error = "installed, but which levels are proven could not be written: " + marksError;
        // The world is in place by now, so installed() turns true although this call returns
        // false.
        done = true;
        return false;
    }
    done = true;
    return true;
}
