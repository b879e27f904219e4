/*
 * Runs the keygen and index commands through WorldTool::run in this process and checks the exit
 * status, the printed text and the files left on disk. The cases that run a command work in a
 * temporary folder, and those that sign put a private copy of the test secret key there with
 * ownSecretKey. What was written is read back with IndexSignature, WorldIndex and WorldArchive
 * instead of being compared with stored text. The last case runs no command: it checks the
 * committed index with the public half of the same key.
 */
#include "IndexTool.h"

#include "ToolExit.h"
#include "WorldTool.h"
#include "settings/Settings.h"
#include "share/IndexSignature.h"
#include "share/WorldArchive.h"
#include "share/WorldIndex.h"
#include "support/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace fs = std::filesystem;
using testing_support::TemporaryFolder;

namespace {

const fs::path kSite = fs::path(PELLIMOR_SOURCE_DIR) / "tests/share/site";
// A stem, not a file: the tests append .secret or .pub to it, the two endings keygen gives the
// name it is handed.
const fs::path kTestKey = fs::path(PELLIMOR_SOURCE_DIR) / "tests/share/tests-only-index-key";

// Binary mode keeps every byte as stored, which matters because sizes, SHA-256 sums and signatures
// are taken over the result. A file that cannot be opened gives an empty string and no error, so
// it shows up in a later check.
std::string fileText(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Both strings are replaced, not appended to, so one pair can serve several runs and holds the
// text of the latest.
int run(const WorldTool::Arguments& arguments, std::string& out, std::string& err) {
    std::ostringstream outStream;
    std::ostringstream errStream;
    const int status = WorldTool::run(arguments, outStream, errStream);
    out = outStream.str();
    err = errStream.str();
    return status;
}

// The tests' secret key, copied where only its owner reads it (git keeps no modes but the executable bit).
fs::path ownSecretKey(const fs::path& folder) {
    // copy_file throws when its target exists, so this can be called once per folder.
    const fs::path key = folder / "key.secret";
    fs::copy_file(kTestKey.string() + ".secret", key);
    // Replaces the whole mode, so the copy ends as 0600 whatever the checkout had; with group or
    // other read bits left on, the index command would refuse the key.
    fs::permissions(key, fs::perms::owner_read | fs::perms::owner_write);
    return key;
}

TEST(IndexToolTest, KeygenWritesAKeyPairAndNeverShowsTheSecret) {
    TemporaryFolder temporary;
    const std::string name = (temporary.path / "mine").string();
    std::string out;
    std::string err;
    ASSERT_EQ(run({"keygen", name}, out, err), ToolExit::kOk) << err;
    const std::string secret = fileText(name + ".secret");
    const std::string publicKey = fileText(name + ".pub");
    EXPECT_TRUE(IndexSignature::isPublicKey(publicKey));
    struct stat status {};
    ASSERT_EQ(stat((name + ".secret").c_str(), &status), 0);
    // The mask drops the file type bits and leaves the permissions: 0600 is read and write for the
    // owner and nothing for the rest.
    EXPECT_EQ(status.st_mode & 0777, 0600u);
    // Looking for the first 20 characters is enough to catch the whole secret being printed. An
    // empty secret file fails here too, as an empty string is found at position 0.
    EXPECT_EQ(out.find(secret.substr(0, 20)), std::string::npos) << out;
    EXPECT_NE(out.find(publicKey.substr(0, 44)), std::string::npos) << out;

    // A second keygen never writes over a key pair.
    EXPECT_EQ(run({"keygen", name}, out, err), ToolExit::kFileFault);
    EXPECT_NE(err.find("never overwritten"), std::string::npos) << err;
    EXPECT_EQ(fileText(name + ".secret"), secret);
}

// The index of a folder, read back and checked as the game checks it: signed by the key, listing the world file with
// its exact size and SHA-256 and its picture.
TEST(IndexToolTest, IndexesAndSignsTheWorldsOfAFolder) {
    TemporaryFolder temporary;
    // The worlds get a subfolder of their own, so the secret key copied into the temporary folder
    // is not among the indexed files.
    const fs::path folder = temporary.path / "worlds";
    fs::create_directories(folder);
    fs::copy_file(kSite / "world-1.pellimor-world", folder / "world-1.pellimor-world");
    fs::copy_file(kSite / "world-1.png", folder / "world-1.png");
    // The stream is a temporary, closed at the end of this statement, so the text is on disk
    // before the tool looks.
    std::ofstream(folder / "broken.pellimor-world") << "not a world";
    std::string out;
    std::string err;
    // One bad world file does not stop the run: the status is kContentFault, yet the index is
    // still written and signed for the good one.
    const int status =
        run({"index", folder.string(), "--key", ownSecretKey(temporary.path).string(), "--title", "Mine"}, out, err);
    EXPECT_EQ(status, ToolExit::kContentFault) << "a world file left out is reported";
    EXPECT_NE(err.find("broken.pellimor-world"), std::string::npos) << err;

    // Read once, so the bytes whose signature is verified are the same ones parsed below.
    const std::string text = fileText(folder / WorldIndex::kFileName);
    std::string error;
    EXPECT_TRUE(
        IndexSignature::verify(text, fileText(folder / "index.txt.sig"), {fileText(kTestKey.string() + ".pub")}, error))
        << error;
    WorldIndex index;
    ASSERT_TRUE(WorldIndex::parse(text, index, error)) << error;
    EXPECT_EQ(index.title, "Mine");
    // Two world files went in and one entry comes out, so the broken one is not listed. It must be
    // an ASSERT, since worlds[0] is read next.
    ASSERT_EQ(index.worlds.size(), 1u);
    const std::string world = fileText(folder / "world-1.pellimor-world");
    EXPECT_EQ(index.worlds[0].id, "world-1");
    EXPECT_EQ(index.worlds[0].size, world.size());
    EXPECT_EQ(index.worlds[0].sha256, WorldArchive::sha256(world));
    EXPECT_EQ(index.worlds[0].picture, "world-1.png");
    EXPECT_EQ(index.worlds[0].pictureSha256, WorldArchive::sha256(fileText(folder / "world-1.png")));
}

// A secret key others may read, one reached through a link, or a wrong command line: nothing is written.
TEST(IndexToolTest, RefusesASecretKeyOthersMayRead) {
    TemporaryFolder temporary;
    const fs::path folder = temporary.path / "worlds";
    fs::create_directories(folder);
    const fs::path key = ownSecretKey(temporary.path);
    const fs::path shared = temporary.path / "shared.secret";
    fs::copy_file(key, shared);
    // The add option keeps the owner's bits. Replacing the mode would leave the owner no read bit,
    // and the key could then fail for another reason than the one tested.
    fs::permissions(shared, fs::perms::group_read | fs::perms::others_read, fs::perm_options::add);
    const fs::path link = temporary.path / "link.secret";
    // The link leads to the key with the right mode, so the link itself is the only thing to
    // refuse.
    fs::create_symlink(key, link);
    // One refused command line: the status it must give and a piece of the error text that tells
    // this refusal from the others.
    struct Case {
        const char* what;
        WorldTool::Arguments arguments;
        int status;
        const char* says;
    };
    const Case cases[] = {
        {"a key others may read",
         {"index", folder.string(), "--key", shared.string()},
         ToolExit::kFileFault,
         "others may read it"},
        {"a key through a link",
         {"index", folder.string(), "--key", link.string()},
         ToolExit::kFileFault,
         "symbolic link"},
        {"a missing key",
         {"index", folder.string(), "--key", (temporary.path / "none").string()},
         ToolExit::kFileFault,
         "No such file"},
        {"no key", {"index", folder.string()}, ToolExit::kUsage, "usage"},
        {"no folder", {"index", "--key", key.string()}, ToolExit::kUsage, "usage"},
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(each.what);
        std::string out;
        std::string err;
        EXPECT_EQ(run(each.arguments, out, err), each.status);
        EXPECT_NE(err.find(each.says), std::string::npos) << err;
        // Checked after each case, so the cases can share one folder and a written index is blamed
        // on the command that wrote it.
        EXPECT_FALSE(fs::exists(folder / WorldIndex::kFileName));
    }
}

// The repository's test index is the tool's, of the committed world file and picture, and its key is trusted by
// no game that did not say so.
TEST(IndexToolTest, TheRepositorysTestIndexIsSignedAndNotTrustedByDefault) {
    const std::string text = fileText(kSite / WorldIndex::kFileName);
    const std::string publicKey = fileText(kTestKey.string() + ".pub");
    std::string error;
    EXPECT_TRUE(IndexSignature::verify(text, fileText(kSite / "index.txt.sig"), {publicKey}, error)) << error;
    WorldIndex index;
    ASSERT_TRUE(WorldIndex::parse(text, index, error)) << error;
    ASSERT_EQ(index.worlds.size(), 1u);
    // The file name comes from the index itself, so an entry naming a file that is not there fails
    // the size check below.
    const std::string world = fileText(kSite / index.worlds[0].file);
    EXPECT_EQ(index.worlds[0].size, world.size());
    EXPECT_EQ(index.worlds[0].sha256, WorldArchive::sha256(world));
    EXPECT_TRUE(Settings().worldIndexKeys.empty());
    EXPECT_TRUE(Settings().worldIndexes.empty());
}

}  // namespace
