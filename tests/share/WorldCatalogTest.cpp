/*
 * Runs the world catalog against a local web server that serves a temporary copy of the test site,
 * and checks what gets listed, fetched and installed. A test opens a catalog with a setup, then
 * calls update() in a timed loop until the stage it waits for is reached. Indexes that a test
 * alters are signed again before they are served, because the catalog refuses an unsigned one.
 * Failures are read back as messages, and the data folder shows whether anything was installed.
 */
#include "share/WorldCatalog.h"

#include "share/GetWorldsScreen.h"

#include "share/IndexSignature.h"
#include "share/TestWebServer.h"
#include "share/WorldArchive.h"
#include "support/TemporaryFolder.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <thread>

namespace fs = std::filesystem;
using testing_support::TemporaryFolder;
using testing_support::TestWebServer;

namespace {

// Tests only copy or read these files and write to the copy under the temporary folder, so a run
// leaves the source tree as it was.
const fs::path kSite = fs::path(PELLIMOR_SOURCE_DIR) / "tests/share/site";
// A stem, not a file: ".secret" is added for the signing half and ".pub" for the half the catalog
// checks with.
const fs::path kTestKey = fs::path(PELLIMOR_SOURCE_DIR) / "tests/share/tests-only-index-key";
constexpr const char* kWorldFile = "world-1.pellimor-world";
constexpr std::chrono::seconds kReadLimit{20};
constexpr std::chrono::seconds kInstallLimit{60};  // the six proofs are played in a second or two

// Binary, so that sizes, hashes and signatures are taken over the exact bytes. A file that cannot
// be opened gives an empty string.
std::string fileText(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Replaces the whole file. The unnamed stream closes at the end of the statement, so the bytes are
// on disk before a server is asked for them.
void writeText(const fs::path& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
}

class WorldCatalogTest : public testing::Test {
protected:
    void SetUp() override {
        fs::create_directories(site());
        fs::create_directories(data());
        // The copy is flat: copy_file throws on a folder, so kSite may hold plain files only.
        for (const fs::directory_entry& entry : fs::directory_iterator(kSite)) {
            fs::copy_file(entry.path(), site() / entry.path().filename());
        }
        server = std::make_unique<TestWebServer>(site(), temporary.path);
        // A fatal failure in SetUp keeps the test body from running, so tests use server and
        // shipped without checking them.
        ASSERT_TRUE(server->ok()) << server->error();
        std::string error;
        ASSERT_TRUE(WorldIndex::parse(fileText(kSite / WorldIndex::kFileName), shipped, error)) << error;
        // Tests change worlds[0] and get listing 0 directly, which needs exactly this one world.
        ASSERT_EQ(shipped.worlds.size(), 1u);
    }

    fs::path site() const { return temporary.path / "site"; }
    fs::path data() const { return temporary.path / "data"; }
    fs::path worlds() const { return data() / "worlds"; }

    // Publishes `index` as NAME on the site, signed with the tests' key (or `secret` when given).
    void publish(const std::string& name, const WorldIndex& index, const std::string& secret = "") {
        // The same string is signed and written, so the signature covers the very bytes that are
        // served.
        const std::string text = WorldIndex::text(index);
        std::string error;
        const std::string signature =
            IndexSignature::sign(text, secret.empty() ? fileText(kTestKey.string() + ".secret") : secret, error);
        // This returns from publish alone, before either file is written.
        ASSERT_FALSE(signature.empty()) << error;
        writeText(site() / name, text);
        writeText(site() / (name + WorldIndex::kSignatureSuffix), signature);
    }

    WorldCatalog::Setup setup(const std::string& url) const {
        WorldCatalog::Setup setup;
        setup.indexes = {url};
        // The tests' public key is the only one accepted, so an index signed with any other secret
        // is refused.
        setup.keys = {fileText(kTestKey.string() + ".pub")};
        setup.limits.connectSeconds = 3;
        setup.limits.totalSeconds = 20;
        setup.limits.lowSpeedBytes = 1024;
        // One second keeps the stalling case short; the Escape test raises it so that its fetch
        // cannot end this way.
        setup.limits.lowSpeedSeconds = 1;
        setup.limits.caFile = server->certificate();
        setup.dataFolder = data().string();
        return setup;
    }

    // Updates the catalog as the screen does each frame until `done`, for at most `limit`.
    static bool runUntil(WorldCatalog& catalog, const std::function<bool()>& done, std::chrono::seconds limit) {
        // The condition is tested before the first update, so one that already holds returns true
        // at once. Waiting for Listed therefore relies on open() or get() having left that stage
        // before the loop starts, unless the work is already over.
        const auto deadline = std::chrono::steady_clock::now() + limit;
        while (!done()) {
            if (std::chrono::steady_clock::now() > deadline) {
                return false;
            }
            catalog.update();
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        return true;
    }
    static bool readIndexes(WorldCatalog& catalog) {
        return runUntil(
            catalog, [&] { return catalog.stage() == WorldCatalog::Stage::Listed; }, kReadLimit);
    }
    // True means only that the catalog came back to Listed in time, which a failed fetch does too;
    // callers look at the messages or the folder for the outcome.
    static bool getWorld(WorldCatalog& catalog, std::size_t index) {
        catalog.get(index);
        return runUntil(
            catalog, [&] { return catalog.stage() == WorldCatalog::Stage::Listed; }, kInstallLimit);
    }

    // SetUp does not create the worlds folder, and is_empty throws on a path that does not exist,
    // so exists() has to come first. Even a half-written entry left inside counts as installed.
    bool nothingInstalled() const { return !fs::exists(worlds()) || fs::is_empty(worlds()); }

    // Declared before server and so destroyed after it: the server is gone before the folder it
    // serves from.
    TemporaryFolder temporary;
    std::unique_ptr<TestWebServer> server;
    WorldIndex shipped;  // the repository's test index of the shipped world
};

// The good path: the repository's signed index read, its world listed with its picture, fetched, checked,
// its proofs played and installed; then a newer version in an index is told.
TEST_F(WorldCatalogTest, ListsFetchesChecksAndInstallsTheShippedWorld) {
    WorldCatalog catalog;
    catalog.open(setup(server->url(WorldIndex::kFileName)));
    ASSERT_TRUE(readIndexes(catalog));
    ASSERT_EQ(catalog.listings().size(), 1u) << testing::PrintToString(catalog.messages());
    // The streamed text is evaluated only when the check fails, so front() is never called on an
    // empty list.
    EXPECT_TRUE(catalog.messages().empty()) << catalog.messages().front();
    // Pictures may arrive after the stage is Listed, so they have a wait of their own.
    ASSERT_TRUE(runUntil(
        catalog, [&] { return catalog.listings()[0].hasPicture; }, kReadLimit));
    EXPECT_EQ(catalog.listings()[0].picture.getSize().x, 256u);
    EXPECT_FALSE(catalog.listings()[0].installed());

    ASSERT_TRUE(getWorld(catalog, 0));
    EXPECT_TRUE(catalog.messages().empty()) << catalog.messages().front();
    EXPECT_NE(catalog.status().find("installed: 6 levels, 6 proven"), std::string::npos) << catalog.status();
    EXPECT_TRUE(fs::is_regular_file(worlds() / "world-1" / "world.pack"));
    EXPECT_EQ(catalog.listings()[0].installedVersion, "1");
    EXPECT_FALSE(catalog.listings()[0].newer());

    // Got again at the same version: nothing is fetched.
    catalog.get(0);
    // Checked with no update() in between, so a fetch started by get() would still show as another
    // stage.
    EXPECT_EQ(catalog.stage(), WorldCatalog::Stage::Listed);
    EXPECT_NE(catalog.status().find("installed already"), std::string::npos);

    // Only the version changes, from 1 to 1.1, so the entry still stands for the installed world
    // and newer() has nothing but the version to go by.
    WorldIndex later = shipped;
    later.worlds[0].version = "1.1";
    publish("later.txt", later);
    catalog.open(setup(server->url("later.txt")));
    ASSERT_TRUE(readIndexes(catalog));
    ASSERT_EQ(catalog.listings().size(), 1u);
    EXPECT_TRUE(catalog.listings()[0].newer());
}

// Each hostile index, file or host: one line, nothing installed, and the catalog goes on (listed again).
TEST_F(WorldCatalogTest, EachFailureIsOneLineAndInstallsNothing) {
    const std::uint64_t size = shipped.worlds[0].size;
    std::string changed = fileText(site() / kWorldFile);
    // Flips one bit of the middle byte. The length stays what the index says, so only the hash can
    // tell the file from the signed one.
    changed[changed.size() / 2] ^= 0x20;
    writeText(site() / "changed.pellimor-world", changed);
    writeText(site() / "garbage.pellimor-world", std::string(1000, 'x'));
    // A valid signature by a key that is not in the setup, so the refusal is about trust and not
    // about a malformed signature.
    const std::string otherKey = IndexSignature::generate().secretKey;

    struct Case {
        const char* what;
        std::function<void(WorldIndex::Entry&)> change;  // of the shipped index's world
        std::string secret;                              // signs the index; empty for the tests' key
        bool sign = true;
        bool fetchesWorld = true;  // whether the index is read and the world got
        const char* says = "";
    };
    const auto none = [](WorldIndex::Entry&) {};
    // The first folder in an entry's file, such as stall/ or cut/, picks how the server
    // misbehaves; the flat copy of the site has no such folders.
    const Case cases[] = {
        {"a wrong signature", none, otherKey, true, false, "not by a trusted key"},
        {"an unsigned index", none, "", false, false, "an unsigned index is never read"},
        {"a changed world file", [](WorldIndex::Entry& e) { e.file = "changed.pellimor-world"; }, "", true, true,
         "not the one its index was signed with"},
        {"a world file the reader refuses",
         [](WorldIndex::Entry& e) {
             e.file = "garbage.pellimor-world";
             // Size and hash are set to match the 1000 bytes served, so the file passes those
             // checks and it is the archive reader that refuses it.
             e.size = 1000;
             e.sha256 = WorldArchive::sha256(std::string(1000, 'x'));
         },
         "", true, true, "refused:"},
        {"a server that stalls", [](WorldIndex::Entry& e) { e.file = std::string("stall/") + kWorldFile; }, "", true,
         true, "stalled"},
        {"a server that cuts the connection", [](WorldIndex::Entry& e) { e.file = std::string("cut/") + kWorldFile; },
         "", true, true, "cut the connection"},
        {"a redirect elsewhere", [](WorldIndex::Entry& e) { e.file = std::string("elsewhere/") + kWorldFile; }, "",
         true, true, "redirects are never followed"},
        {"a file larger than the index says", [&](WorldIndex::Entry& e) { e.size = size - 100; }, "", true, true,
         "larger than"},
        {"a file larger, with no length announced",
         [&](WorldIndex::Entry& e) {
             // With no length announced, the excess can be noticed only by counting bytes as they
             // come in. The index promises 100 bytes fewer than the file has.
             e.file = std::string("unsized/") + kWorldFile;
             e.size = size - 100;
         },
         "", true, true, "larger than"},
    };
    int number = 0;
    for (const Case& each : cases) {
        SCOPED_TRACE(each.what);
        WorldIndex index = shipped;
        each.change(index.worlds[0]);
        const std::string name = "case" + std::to_string(++number) + ".txt";
        publish(name, index, each.secret);
        // publish() always signs, so the unsigned case takes the signature away afterwards and
        // leaves the index itself intact.
        if (!each.sign) {
            fs::remove(site() / (name + WorldIndex::kSignatureSuffix));
        }
        // A new catalog for each case, so the single message counted below is this case's own. The
        // data folder is shared, so anything installed by an earlier case would show as well.
        WorldCatalog catalog;
        catalog.open(setup(server->url(name)));
        ASSERT_TRUE(readIndexes(catalog));
        if (each.fetchesWorld) {
            ASSERT_EQ(catalog.listings().size(), 1u) << testing::PrintToString(catalog.messages());
            ASSERT_TRUE(getWorld(catalog, 0));
        } else {
            EXPECT_TRUE(catalog.listings().empty());
        }
        ASSERT_EQ(catalog.messages().size(), 1u) << testing::PrintToString(catalog.messages());
        const std::string& line = catalog.messages()[0];
        EXPECT_NE(line.find(each.says), std::string::npos) << line;
        EXPECT_EQ(line.find('\n'), std::string::npos) << line;
        EXPECT_EQ(catalog.stage(), WorldCatalog::Stage::Listed);
        EXPECT_TRUE(nothingInstalled());
    }
}

// A dead index among good ones: its one line, and the others' worlds listed all the same.
TEST_F(WorldCatalogTest, ADeadIndexLeavesTheOthersListed) {
    WorldCatalog::Setup both = setup(server->url(WorldIndex::kFileName));
    const std::string dead = "https://127.0.0.1:" + std::to_string(TestWebServer::deadPort()) + "/index.txt";
    // The dead address goes first, so the good index is listed only if the catalog carries on
    // after a failure.
    both.indexes.insert(both.indexes.begin(), dead);
    WorldCatalog catalog;
    catalog.open(both);
    ASSERT_TRUE(readIndexes(catalog));
    ASSERT_EQ(catalog.messages().size(), 1u);
    EXPECT_NE(catalog.messages()[0].find("nothing answers"), std::string::npos) << catalog.messages()[0];
    EXPECT_EQ(catalog.listings().size(), 1u);
    EXPECT_TRUE(nothingInstalled());
}

// On the screen, Escape first stops a fetch that waits on a stalled server, at once, and the list stays; a second
// Escape closes the screen.
TEST_F(WorldCatalogTest, EscapeStopsAFetchAndThenClosesTheScreen) {
    WorldIndex index = shipped;
    index.worlds[0].file = std::string("stall/") + kWorldFile;
    publish("stalls.txt", index);
    WorldCatalog::Setup stalls = setup(server->url("stalls.txt"));
    // Far beyond the two seconds allowed below, so only the Back command can end the fetch in
    // time.
    stalls.limits.lowSpeedSeconds = 60;
    sf::RenderWindow window(sf::VideoMode(1024, 768), "get worlds");
    GetWorldsScreen screen(&window, stalls, "settings.ini");
    // Like runUntil, but it drives the catalog through the screen's own update. The stage is
    // compared once more after the loop, which tells success from a passed deadline.
    const auto until = [&](WorldCatalog::Stage stage) {
        const auto deadline = std::chrono::steady_clock::now() + kReadLimit;
        while (screen.catalog().stage() != stage && std::chrono::steady_clock::now() < deadline) {
            screen.update(0.01f);
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        return screen.catalog().stage() == stage;
    };
    ASSERT_TRUE(until(WorldCatalog::Stage::Listed));
    screen.command(GetWorldsScreen::Command::Choose);
    // The fetch has to begin within the command itself, as no update has run since.
    ASSERT_EQ(screen.catalog().stage(), WorldCatalog::Stage::Downloading);
    // One frame is updated and drawn in the middle of the fetch, so the screen is exercised in
    // that state too.
    screen.update(0.01f);
    screen.render();
    const auto asked = std::chrono::steady_clock::now();
    screen.command(GetWorldsScreen::Command::Back);
    EXPECT_LT(std::chrono::steady_clock::now() - asked, std::chrono::seconds(2));
    EXPECT_EQ(screen.catalog().stage(), WorldCatalog::Stage::Listed);
    EXPECT_FALSE(screen.closed());
    EXPECT_EQ(screen.catalog().listings().size(), 1u);
    EXPECT_TRUE(nothingInstalled());
    screen.command(GetWorldsScreen::Command::Back);
    EXPECT_TRUE(screen.closed());
}

TEST(WorldCatalogSetup, NoAddressIsAStageOfItsOwn) {
    WorldCatalog catalog;
    // A default setup has no indexes. The update that follows must not move the stage on, to
    // Listed for example.
    catalog.open({});
    EXPECT_EQ(catalog.stage(), WorldCatalog::Stage::NoAddress);
    catalog.update();
    EXPECT_EQ(catalog.stage(), WorldCatalog::Stage::NoAddress);
    EXPECT_TRUE(catalog.listings().empty());
}

}  // namespace
