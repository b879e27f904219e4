#pragma once

#include "share/WorldFetch.h"
#include "share/WorldIndex.h"

#include <SFML/Graphics/Texture.hpp>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class WorldInstall;

// What the "get worlds" screen shows and does, apart from drawing it: reads the player's indexes one after the
// other (each index's text and its signature fetched, the signature checked against the trusted keys, only then
// the text read), lists their worlds beside the versions installed, fetches their pictures, and fetches, checks and
// installs the world the player picks: its size (the fetch's cap), its SHA-256 against the signed index, then the
// world file's own reader and the proofs played on arrival (WorldInstall). Every failure is one line in
// messages() and the catalog goes on with the rest; nothing is installed from a file that failed a check. Driven
// by update() once a frame: the network's waits are on the fetches' threads.
class WorldCatalog {
public:
    struct Setup {
        std::vector<std::string> indexes;  // the indexes' addresses, from the settings
        std::vector<std::string> keys;     // the public keys trusted to sign them
        WorldFetch::Limits limits;
        std::string dataFolder;  // the worlds go to its worlds/ID/
    };
    enum class Stage {
        NoAddress,    // the settings name no index: the screen says how to add one
        Reading,      // the indexes are being fetched and checked
        Listed,       // the worlds are listed; the player may pick one
        Downloading,  // the picked world's file is being fetched
        Proving,      // its levels' proofs are being played
    };
    struct Listing {
        WorldIndex::Entry entry;
        std::string indexUrl;          // the index that lists it
        std::string installedVersion;  // the version in the worlds folder; empty when it is not installed
        sf::Texture picture;           // its picture once fetched and checked
        bool hasPicture = false;
        bool installed() const { return !installedVersion.empty(); }
        // Whether the index offers a newer version than the one installed.
        bool newer() const;
    };

    WorldCatalog();
    // Cancels what is still being fetched or proved.
    ~WorldCatalog();
    WorldCatalog(const WorldCatalog&) = delete;
    WorldCatalog& operator=(const WorldCatalog&) = delete;

    // Starts reading the indexes of `setup` (or goes to NoAddress when it names none).
    void open(const Setup& setup);
    // Advances what is under way; returns at once.
    void update();
    // Fetches, checks and installs the listed world `index`; only while Listed. A world installed at the same or a
    // newer version is not fetched again.
    void get(std::size_t index);
    // Stops every fetch and proving at once (the screen closes); the catalog is left Listed.
    void cancel();

    Stage stage() const { return stage_; }
    const std::vector<Listing>& listings() const { return listings_; }
    // One line for each thing that failed, oldest first.
    const std::vector<std::string>& messages() const { return messages_; }
    // What happened last: a world installed, a failure, the index being read; for the status line.
    const std::string& status() const { return status_; }
    // How far the world being got has come, from 0 to 1 (its download, then its proofs).
    float progress() const;
    // The listing being got, while Downloading or Proving.
    std::size_t current() const { return current_; }

    static constexpr float kDownloadShare = 0.5f;  // of the progress bar; the proofs take the rest
    // Bytes a second a world file is given time for, beyond the fetch's whole time: 64 MB in about 17 minutes.
    static constexpr std::uint64_t kSlowestWorldSpeed = 64 * 1024;

private:
    void fail(const std::string& line);
    void startIndex();
    void indexFetched();
    void signatureFetched();
    void nextPicture();
    void pictureFetched();
    void worldFetched();
    void proofsPlayed();
    void readInstalled();

    Setup setup_;
    Stage stage_ = Stage::NoAddress;
    std::vector<Listing> listings_;
    std::vector<std::string> messages_;
    std::string status_;
    std::size_t indexAt_ = 0;    // the index being read
    std::string indexText_;      // its text, until its signature is checked
    std::size_t pictureAt_ = 0;  // the next listing whose picture is fetched
    std::size_t current_ = 0;
    WorldFetch fetch_;    // an index, its signature, or the world being got
    WorldFetch picture_;  // the pictures, one at a time beside the rest
    bool pictureUnderWay_ = false;
    enum class Waiting { Nothing, Index, Signature, World } waiting_ = Waiting::Nothing;
    std::unique_ptr<WorldInstall> install_;
};
