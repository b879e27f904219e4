#pragma once

#include "share/WorldArchive.h"
#include "world/World.h"

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

// Installs a world file into the data folder's worlds/ID/, proving each of its levels on the way: the world's card
// (WorldCard) and the "get worlds" screen both drive one.
//
//     WorldInstall install(dataFolder);
//     if (!install.open(path)) { show install.refusal(); }   // one line; nothing is installed
//     install.startProving();                                 // a thread of its own; progress() from 0 to 1
//     ... each frame: install.levels(), install.progress(), install.proving() ...
//     install.existing();                                     // None or Older: install at once; Same/Newer: ask
//     install.install(asked, error);                          // false with `error` in one line
//
// Every level's proof replay is played through the game's own rules in a quiet game of its own (no window, no
// sound), on a thread of its own so the caller's game is left as it was; a level is proven when the replay takes
// its hero to the pole. A level without a proof, or whose proof does not reach the pole, is installed all the same
// and marked "not proven" (ProofMarks, written into the installed folder): never hidden, never marked proven
// without being played. The files the proofs are played on are the archive's own members, unpacked into a
// temporary folder that is removed afterwards.
//
// An installed world of the same id is replaced by a newer version at once; an older or the same version, or a
// folder whose version cannot be read, is replaced only when the player was asked. The replacement is whole: the
// new folder is written beside the old and exchanged with it in one step (WorldArchive::unpackInto), the old
// removed only once the new one is in.
class WorldInstall {
public:
    // A proof replay is a level's run from the title to its pole: no level's clock lasts this long.
    static constexpr std::uint64_t kMaxProofSteps = 60ull * 60 * 20;

    enum class Proof {
        Waiting,    // not played yet
        Proven,     // its proof took the hero to the pole
        NotProven,  // no proof, or one that does not reach the pole: `why` says which
    };
    struct Level {
        std::string file;  // the level's member name
        std::string name;  // as the level select names it
        Proof proof = Proof::Waiting;
        std::string why;  // for NotProven, a few words
    };
    // The world of the same id already in the worlds folder, as against the file's version.
    enum class Existing { None, Older, Same, Newer, Unknown };

    // `dataFolder` is the game's data folder (PersonalBests::defaultFolder()): the world goes to its worlds/ID/.
    explicit WorldInstall(std::string dataFolder);
    // Stops a proving still under way and waits for its thread.
    ~WorldInstall();
    WorldInstall(const WorldInstall&) = delete;
    WorldInstall& operator=(const WorldInstall&) = delete;

    // Reads the world file (or the bytes of one already in hand); false with refusal() set in one line when it is
    // not a sound world file. Nothing is written anywhere by a read.
    bool open(const std::string& worldFile, const WorldArchive::Limits& limits = {});
    bool openBytes(const std::string& bytes, const WorldArchive::Limits& limits = {});
    const std::string& refusal() const { return refusal_; }

    const World& manifest() const { return archive_.manifest(); }
    const WorldArchive& archive() const { return archive_; }
    // Where the world goes: dataFolder/worlds/ID.
    std::string target() const;
    // What is at target() now, and its version when it has one.
    Existing existing() const;
    std::string existingVersion() const;

    // Plays every level's proof, one after the other, on a thread of its own. Only once after open().
    void startProving();
    // Waits until every proof has been played (each is bounded by kMaxProofSteps).
    void waitForProofs();
    bool proving() const;
    bool proved() const { return provedAll.load(); }
    // How far the proving has come, from 0 to 1: the levels played and the share of the one being played.
    float progress() const;
    // Every level of the world in the pack's order, as the proving has left them so far.
    std::vector<Level> levels() const;

    // Installs the world once its proofs have been played (waiting for them if they are still under way). A
    // world already there of the same or a newer version, or of a version that cannot be read, is replaced only
    // with `replaceAsked` (the player said so). False with `error` in one line; then the worlds folder is as it was.
    bool install(bool replaceAsked, std::string& error);
    bool installed() const { return done; }

private:
    void proveAll();
    void stopProving();

    std::string dataFolder;
    WorldArchive archive_;
    std::string refusal_;

    mutable std::mutex lock;  // guards `shown`
    std::vector<Level> shown;
    std::thread prover;
    std::atomic<bool> stop{false};
    std::atomic<bool> provedAll{false};
    std::atomic<std::size_t> levelsPlayed{0};
    std::atomic<std::uint64_t> stepsPlayed{0};  // of the level being played
    std::atomic<std::uint64_t> stepsInProof{0};
    std::string stagingFolder;  // where the proofs are played; removed when they are over
    bool done = false;
};
