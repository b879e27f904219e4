/*
 * Steps the fetching and installing of worlds through their stages, with update() as the one place
 * where finished fetches and proofs are picked up. open() starts the first index; its text, its
 * signature and then the next index follow through startIndex() until the list stands, after which
 * nextPicture() and pictureFetched() hand the turn to each other. get() takes over fetch_ for a
 * world file, which passes through worldFetched() and proofsPlayed() back to Listed. stage_
 * decides what may be asked for, while waiting_ says which handler the shared fetch_ belongs to.
 * Pictures use a second fetch beside all this.
 */
#include "share/WorldCatalog.h"

#include "core/TextReader.h"
#include "levelsource/LevelImageHeader.h"
#include "share/IndexSignature.h"
#include "share/WorldArchive.h"
#include "share/WorldInstall.h"
#include "world/World.h"

#include <SFML/Graphics/Image.hpp>

#include <algorithm>
#include <sstream>

// An installed version that acceptedVersion() turns down never counts as outdated: get() then sees
// a world that is installed and not newer, and leaves it alone.
bool WorldCatalog::Listing::newer() const {
    std::string reason;
    return installed() && World::acceptedVersion(installedVersion, reason) &&
           World::compareVersions(entry.version, installedVersion) > 0;
}

// Constructor and destructor are defined here because install_ is a unique_ptr to a type the
// header only declares; deleting it needs the full WorldInstall.
WorldCatalog::WorldCatalog() = default;

WorldCatalog::~WorldCatalog() {
    cancel();
}

void WorldCatalog::open(const Setup& setup) {
    // Has to come before the lists are emptied: a picture still under way would otherwise reach
    // pictureFetched() and index into listings_ after its entry is gone.
    cancel();
    setup_ = setup;
    listings_.clear();
    messages_.clear();
    indexAt_ = 0;
    pictureAt_ = 0;
    if (setup_.indexes.empty()) {
        stage_ = Stage::NoAddress;
        status_.clear();
        return;
    }
    stage_ = Stage::Reading;
    startIndex();
}

// messages_ keeps the line for good, while status_ holds it only until the next step writes its
// own.
void WorldCatalog::fail(const std::string& line) {
    messages_.push_back(line);
    status_ = line;
}

// Serves as both the first step and the loop's end: the handlers advance indexAt_ and call it
// again, and once indexAt_ passes the last index it closes the reading stage. With two indexes it
// is entered with 0, 1 and 2, and the third call settles the list.
void WorldCatalog::startIndex() {
    if (indexAt_ >= setup_.indexes.size()) {
        // The installed versions are filled in before the stage turns to Listed, since get()
        // relies on them to refuse what is there already.
        readInstalled();
        stage_ = Stage::Listed;
        waiting_ = Waiting::Nothing;
        if (listings_.empty() && messages_.empty()) {
            status_ = "The indexes list no worlds.";
        } else if (!listings_.empty()) {
            status_ = std::to_string(listings_.size()) + (listings_.size() == 1 ? " world" : " worlds") + " listed.";
        }
        // Pictures start only now, when listings_ no longer grows, so pictureAt_ and references
        // into the list stay valid while they are fetched.
        nextPicture();
        return;
    }
    status_ = "Reading " + TextReader::excerpt(setup_.indexes[indexAt_]) + "...";
    waiting_ = Waiting::Index;
    fetch_.start(setup_.indexes[indexAt_], WorldIndex::kMaxBytes, WorldFetch::Length::AtMost, setup_.limits);
}

void WorldCatalog::indexFetched() {
    if (fetch_.state() == WorldFetch::State::Failed) {
        fail(fetch_.error());
        // An index whose text failed is skipped whole, without asking for its signature; the next
        // one still gets its turn.
        ++indexAt_;
        startIndex();
        return;
    }
    // The text is moved out of fetch_ first, because the same fetch is started again for the
    // signature and clears its bytes.
    indexText_ = fetch_.takeBytes();
    waiting_ = Waiting::Signature;
    fetch_.start(setup_.indexes[indexAt_] + WorldIndex::kSignatureSuffix, IndexSignature::kMaxSignatureFileBytes,
                 WorldFetch::Length::AtMost, setup_.limits);
}

// The three checks run in a fixed order: signature present, signature valid over the exact bytes
// fetched, and only then parsing. Listings are added after all three pass, so a refused index adds
// a message and no worlds.
void WorldCatalog::signatureFetched() {
    const std::string& url = setup_.indexes[indexAt_];
    const std::string name = TextReader::excerpt(url);
    std::string error;
    WorldIndex index;
    if (fetch_.state() == WorldFetch::State::Failed) {
        fail(name + ": no signature beside it (" + fetch_.error() + "); an unsigned index is never read");
    } else if (!IndexSignature::verify(indexText_, fetch_.bytes(), setup_.keys, error)) {
        fail(name + ": " + error);
    } else if (!WorldIndex::parse(indexText_, index, error)) {
        fail(name + ": " + error);
    } else {
        for (const WorldIndex::Entry& entry : index.worlds) {
            Listing listing;
            listing.entry = entry;
            // Kept with the entry because the picture and file names are resolved against the
            // index they came from.
            listing.indexUrl = url;
            listings_.push_back(std::move(listing));
        }
    }
    indexText_.clear();
    ++indexAt_;
    startIndex();
}

// Rebuilds installedVersion for the whole list from the data folder, clearing it first so that a
// world no longer there stops counting as installed. It runs after the indexes are read and again
// after an install.
void WorldCatalog::readInstalled() {
    std::ostringstream ignored;  // a damaged installed pack is the level select's to report
    const std::vector<World> installed = World::installed(setup_.dataFolder, ignored);
    for (Listing& listing : listings_) {
        listing.installedVersion.clear();
        for (const World& world : installed) {
            if (world.id == listing.entry.id) {
                // An empty version would read as not installed, so a world without one is marked
                // with a question mark instead.
                listing.installedVersion = world.version.empty() ? "?" : world.version;
            }
        }
    }
}

// Skips the listings that name no picture and starts the next one that does; past the end it
// starts nothing, which ends the chain.
void WorldCatalog::nextPicture() {
    while (pictureAt_ < listings_.size() && listings_[pictureAt_].entry.picture.empty()) {
        ++pictureAt_;
    }
    if (pictureAt_ >= listings_.size()) {
        return;
    }
    const Listing& listing = listings_[pictureAt_];
    pictureUnderWay_ = true;
    picture_.start(WorldIndex::resolve(listing.indexUrl, listing.entry.picture), listing.entry.pictureSize,
                   WorldFetch::Length::Exactly, setup_.limits);
}

void WorldCatalog::pictureFetched() {
    Listing& listing = listings_[pictureAt_];
    const std::string& bytes = picture_.bytes();
    // Reads only the size stated in the PNG header. On a failed fetch the bytes are empty, and the
    // state test below comes first.
    const auto size = LevelImageHeader::pngSize(bytes);
    sf::Image image;
    if (picture_.state() == WorldFetch::State::Failed) {
        fail(picture_.error());
    } else if (WorldArchive::sha256(bytes) != listing.entry.pictureSha256) {
        // The hash is compared before any decoding, and the stated size before loadFromMemory(),
        // so a small file that claims enormous dimensions is turned down without unpacking its
        // pixels.
        fail(TextReader::quoted(listing.entry.name) + ": its picture is not the one its index was signed with");
    } else if (!size || size->x > WorldIndex::kMaxPictureSide || size->y > WorldIndex::kMaxPictureSide) {
        fail(TextReader::quoted(listing.entry.name) + ": its picture is not a PNG of at most " +
             std::to_string(WorldIndex::kMaxPictureSide) + " pixels a side");
    } else if (!image.loadFromMemory(bytes.data(), bytes.size()) || !listing.picture.loadFromImage(image)) {
        fail(TextReader::quoted(listing.entry.name) + ": its picture cannot be read");
    } else {
        listing.picture.setSmooth(true);
        listing.hasPicture = true;
    }
    // Advances on failure as on success, so one bad picture costs only itself and its listing
    // keeps hasPicture false.
    ++pictureAt_;
    nextPicture();
}

void WorldCatalog::get(std::size_t index) {
    // While a world is being downloaded or proved the stage is not Listed, so a second request is
    // ignored and current_ and fetch_ stay with the first.
    if (stage_ != Stage::Listed || index >= listings_.size()) {
        return;
    }
    const Listing& listing = listings_[index];
    if (listing.installed() && !listing.newer()) {
        status_ =
            TextReader::quoted(listing.entry.name) + " version " + listing.installedVersion + " is installed already.";
        return;
    }
    current_ = index;
    stage_ = Stage::Downloading;
    waiting_ = Waiting::World;
    status_ = "Fetching " + TextReader::quoted(listing.entry.name) + "...";
    // A large world on a slow line may take longer than the whole time an index is given; a stalled one is still
    // given up on by the speed's floor.
    WorldFetch::Limits limits = setup_.limits;
    // The total time grows with the file but never drops below the usual limit: 6,553,600 bytes at
    // 65,536 a second allow 100 seconds, so a limit of 60 becomes 100 and one of 300 stays.
    limits.totalSeconds = std::max(limits.totalSeconds, static_cast<long>(listing.entry.size / kSlowestWorldSpeed));
    fetch_.start(WorldIndex::resolve(listing.indexUrl, listing.entry.file), listing.entry.size,
                 WorldFetch::Length::Exactly, limits);
}

void WorldCatalog::worldFetched() {
    // Cleared at once so that update() does not handle the same finished fetch again on the next
    // frame.
    waiting_ = Waiting::Nothing;
    const Listing& listing = listings_[current_];
    const std::string name = TextReader::quoted(listing.entry.name);
    // Set back to Listed ahead of the checks, so every early return leaves the player free to
    // choose again; only the end of the method moves on to Proving.
    stage_ = Stage::Listed;
    if (fetch_.state() == WorldFetch::State::Failed) {
        fail(name + ": " + fetch_.error() + "; nothing installed");
        return;
    }
    const std::string bytes = fetch_.takeBytes();
    if (WorldArchive::sha256(bytes) != listing.entry.sha256) {
        fail(name + ": the file is not the one its index was signed with (SHA-256); refused, nothing installed");
        return;
    }
    // The installer is created once the hash matches, and dropped on each refusal, so install_
    // exists only while proofs are to be played.
    install_ = std::make_unique<WorldInstall>(setup_.dataFolder);
    if (!install_->openBytes(bytes)) {
        fail(name + ": refused: " + install_->refusal() + "; nothing installed");
        install_.reset();
        return;
    }
    if (install_->manifest().id != listing.entry.id) {
        fail(name + ": the file holds the world " + TextReader::quoted(install_->manifest().id) +
             ", not the one its index names; nothing installed");
        install_.reset();
        return;
    }
    stage_ = Stage::Proving;
    status_ = "Playing the proofs of " + name + "...";
    install_->startProving();
}

void WorldCatalog::proofsPlayed() {
    // Stays valid through readInstalled() below, which changes the listings in place and neither
    // adds nor removes one.
    const Listing& listing = listings_[current_];
    const std::string name = TextReader::quoted(listing.entry.name);
    std::string error;
    // Only a newer version is ever fetched over an installed one, so the player's asking is this choice itself.
    if (!install_->install(listing.installed(), error)) {
        fail(name + ": " + error + "; nothing installed");
    } else {
        std::size_t proven = 0;
        const std::vector<WorldInstall::Level> levels = install_->levels();
        for (const WorldInstall::Level& level : levels) {
            proven += level.proof == WorldInstall::Proof::Proven ? 1 : 0;
        }
        status_ = name + " version " + listing.entry.version + " installed: " + std::to_string(levels.size()) +
                  " levels, " + std::to_string(proven) + " proven.";
    }
    install_.reset();
    stage_ = Stage::Listed;
    // Reads the folder again after the install, so the listing shows the new version and get()
    // will not fetch it a second time.
    readInstalled();
}

void WorldCatalog::update() {
    if (pictureUnderWay_ && picture_.finished()) {
        // Cleared before the handler, which may start the next picture and set the flag again;
        // clearing it afterwards would leave that picture unnoticed.
        pictureUnderWay_ = false;
        pictureFetched();
    }
    if (stage_ == Stage::Proving) {
        if (!install_->proving()) {
            proofsPlayed();
        }
        // During proving fetch_ has nothing to deliver; the picture step above has already had its
        // turn for this frame.
        return;
    }
    if (waiting_ == Waiting::Nothing || !fetch_.finished()) {
        return;
    }
    switch (waiting_) {
    case Waiting::Index:
        indexFetched();
        break;
    case Waiting::Signature:
        signatureFetched();
        break;
    case Waiting::World:
        worldFetched();
        break;
    case Waiting::Nothing:
        break;
    }
}

// Download and proofs each fill their share of the bar: with a share of 0.5, half the bytes
// received gives 0.25 and half the proofs played gives 0.75. The test on maxBytes() avoids
// dividing by zero.
float WorldCatalog::progress() const {
    if (stage_ == Stage::Downloading && fetch_.maxBytes() > 0) {
        return kDownloadShare * static_cast<float>(fetch_.received()) / static_cast<float>(fetch_.maxBytes());
    }
    if (stage_ == Stage::Proving && install_) {
        return kDownloadShare + (1.f - kDownloadShare) * install_->progress();
    }
    return 0.f;
}

void WorldCatalog::cancel() {
    // Both calls join their threads, so no transfer is running when the flags below are reset.
    fetch_.cancel();
    picture_.cancel();
    pictureUnderWay_ = false;
    install_.reset();
    waiting_ = Waiting::Nothing;
    // NoAddress is left as it is, since there is no list to go back to.
    if (stage_ == Stage::Reading || stage_ == Stage::Downloading || stage_ == Stage::Proving) {
        stage_ = Stage::Listed;
    }
}
