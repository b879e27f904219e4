/*
 * Packs, reads, damages and installs world files, and checks that a sound one survives every step
 * and a bad one leaves nothing behind. Sound files come from the shipped world's folder or from
 * SmallWorld; bad ones are SmallWorlds altered before or after their manifest is made and turned
 * into tar bytes by forge. The fixture gives each test its own temporary folder with a worlds
 * folder inside, and installed() lists what an install left there. Refusals are compared by their
 * text, so rewording one in WorldArchive means changing it here too.
 */
#include "share/WorldArchive.h"

#include "support/FileText.h"
#include "support/TemporaryFolder.h"

#include <archive.h>
#include <archive_entry.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <random>
#include <sstream>

namespace fs = std::filesystem;
using testing_support::readFile;
using testing_support::TemporaryFolder;

namespace {

const fs::path kProject = PELLIMOR_SOURCE_DIR;
const fs::path kShipped = kProject / World::kShippedFolder;
// The replays that solve the shipped levels; shippedWithProofs copies them beside the levels.
const fs::path kProofs = kProject / "tests/playthrough/replays";
// What a hostile member holds, or a link points at: never to be seen in a refusal.
const std::string kSecret = "S3CRET-TOKEN";

// One entry of a tar made by hand, to make the files the game's own writer never would.
struct Forged {
    std::string name;
    std::string bytes;
    // A hard link keeps the plain-file type here, so `hardLink` is what tells the two apart, both
    // in forge and in SmallWorld::manifest.
    mode_t type = AE_IFREG;
    std::string link;  // a symbolic link's target, or a hard link's other member
    bool hardLink = false;
};

Forged plain(const std::string& name, const std::string& bytes) {
    return Forged{name, bytes, AE_IFREG, "", false};
}

// A member that is no plain file: a link (`link` its target), a folder, a pipe, a device.
Forged special(const std::string& name, mode_t type, const std::string& link = "") {
    return Forged{name, "", type, link, false};
}

Forged hardLink(const std::string& name, const std::string& other) {
    return Forged{name, "", AE_IFREG, other, true};
}

// The bytes of a tar of `entries`, gzip-compressed unless told not to.
std::string forge(const std::vector<Forged>& entries, bool gzip = true) {
    // Nothing is checked on the way: names, types and links go into the headers as given, which is
    // the point of forging. Entries keep their order, and the same name may come twice.
    std::string out;
    struct archive* archive = archive_write_new();
    if (gzip) {
        archive_write_add_filter_gzip(archive);
    }
    archive_write_set_format_pax_restricted(archive);
    // A last block of 1 byte means no padding, so the bytes end where the compressed stream ends
    // and a test that cuts or measures them works on real content.
    archive_write_set_bytes_in_last_block(archive, 1);
    // libarchive hands each finished block to this callback with `out` as the client pointer.
    // Returning the full length says that all of it was taken; anything less would count as a
    // short write.
    const auto append = [](struct archive*, void* client, const void* buffer, size_t length) -> la_ssize_t {
        static_cast<std::string*>(client)->append(static_cast<const char*>(buffer), length);
        return static_cast<la_ssize_t>(length);
    };
    archive_write_open2(archive, &out, nullptr, append, nullptr, nullptr);
    for (const Forged& forged : entries) {
        struct archive_entry* entry = archive_entry_new();
        archive_entry_set_pathname(entry, forged.name.c_str());
        archive_entry_set_filetype(entry, forged.type);
        archive_entry_set_perm(entry, 0644);
        if (forged.hardLink) {
            archive_entry_set_hardlink(entry, forged.link.c_str());
        } else if (forged.type == AE_IFLNK) {
            // Only a symbolic link stores its target here. Folders, pipes and devices carry no
            // link, and `special` gives them no bytes either.
            archive_entry_set_symlink(entry, forged.link.c_str());
        }
        if (forged.type == AE_IFCHR) {
            archive_entry_set_rdevmajor(entry, 1);
            archive_entry_set_rdevminor(entry, 5);
        }
        // A tar header comes before its data and states the length, so the size must be set before
        // the header is written. Links and folders have 0 bytes, and the data call after it then
        // adds nothing.
        archive_entry_set_size(entry, static_cast<la_int64_t>(forged.bytes.size()));
        archive_write_header(archive, entry);
        archive_write_data(archive, forged.bytes.data(), forged.bytes.size());
        archive_entry_free(entry);
    }
    // Closing writes the end of the tar and of the gzip stream into `out`, so it has to come
    // before the return.
    archive_write_close(archive);
    archive_write_free(archive);
    return out;
}

// `bytes` as one gzip stream, whatever they are.
std::string gzipped(const std::string& bytes) {
    // Needed where the tar itself is the broken part: forge can only compress a whole tar, while
    // this wraps any bytes in a sound gzip stream, so the reader gets past the compression and
    // meets the fault inside.
    std::string out;
    struct archive* archive = archive_write_new();
    archive_write_add_filter_gzip(archive);
    // The raw format adds no header or end mark of its own; what comes out after unpacking is
    // `bytes` and nothing else.
    archive_write_set_format_raw(archive);
    archive_write_set_bytes_in_last_block(archive, 1);
    const auto append = [](struct archive*, void* client, const void* buffer, size_t length) -> la_ssize_t {
        static_cast<std::string*>(client)->append(static_cast<const char*>(buffer), length);
        return static_cast<la_ssize_t>(length);
    };
    archive_write_open2(archive, &out, nullptr, append, nullptr, nullptr);
    struct archive_entry* entry = archive_entry_new();
    // The raw format takes exactly one entry, and that must be a regular file; it needs no name.
    archive_entry_set_filetype(entry, AE_IFREG);
    archive_write_header(archive, entry);
    archive_write_data(archive, bytes.data(), bytes.size());
    archive_entry_free(entry);
    archive_write_close(archive);
    archive_write_free(archive);
    return out;
}

// A small sound world: a manifest naming two levels, one with its proof; `extraLines` go into the manifest, and
// `change` may alter the members (after their hashes were taken) before the manifest is made.
struct SmallWorld {
    // The order is relied on: cases reach a.replay as members[1] and b.level as members[2].
    // a.level holds the secret, so every refusal made from this world also shows whether member
    // text leaks. b.level has no proof on purpose.
    std::vector<Forged> members = {
        plain("a.level", "size 10 10\n# " + kSecret + "\n"),
        plain("a.replay", "pellimor-replay 1\n"),
        plain("b.level", "size 12 10\n"),
    };
    // Cases edit this by position. "format = 1.0\n" is 13 characters with the number at 9 to 11,
    // so replace(9, 3, ...) changes the version and erase(0, 13) drops the line; "id = small\n" is
    // the 11 characters after it.
    std::string manifestHead =
        "format = 1.0\nid = small\nname = Small\nversion = 1.2\nlevel = a.level\nlevel = b.level\n";
    std::string extraLines;

    // Built anew at each call from the members as they are then, so a member altered before the
    // call still has a matching hash. To get a mismatch, a case must change the result of
    // entries() instead.
    std::string manifest() const {
        std::string text = manifestHead + extraLines;
        for (const Forged& member : members) {
            // Only plain files get a hash line. A link, folder, pipe or device stays unlisted, and
            // the table still expects it to be refused for its kind and not for being unlisted.
            if (member.type == AE_IFREG && !member.hardLink) {
                text += "sha256 = " + member.name + " " + WorldArchive::sha256(member.bytes) + "\n";
            }
        }
        return text;
    }
    std::vector<Forged> entries() const {
        // The manifest goes first, so members[i] is entry i + 1: b.level is members[2] and
        // entries()[3].
        std::vector<Forged> all{plain(World::kPackFile, manifest())};
        all.insert(all.end(), members.begin(), members.end());
        return all;
    }
    std::string bytes() const { return forge(entries()); }
};

class WorldArchiveTest : public testing::Test {
protected:
    std::string write(const std::string& name, const std::string& bytes) {
        const fs::path path = temp.path / name;
        // The stream is a temporary that closes at the end of this statement, so the file is
        // complete before its path is returned.
        std::ofstream(path, std::ios::binary) << bytes;
        return path.string();
    }
    // Every entry of the worlds folder, hidden ones too: what an install left.
    std::vector<std::string> installed() const {
        std::vector<std::string> names;
        // With an error code a worlds folder that does not exist gives an empty list instead of an
        // exception. That is the usual state after a refused install.
        std::error_code error;
        for (fs::directory_iterator it(worlds, error), end; !error && it != end; it.increment(error)) {
            names.push_back(it->path().filename().string());
        }
        return names;
    }
    // A copy of the shipped world with each level's proof beside it, as a maker's folder holds one.
    fs::path shippedWithProofs() {
        const fs::path folder = temp.path / "world-1";
        fs::create_directories(folder);
        for (const auto& entry : fs::directory_iterator(kShipped)) {
            fs::copy_file(entry.path(), folder / entry.path().filename());
        }
        // This proof is kept under another name than its level, so it is copied as 1-1.replay, the
        // name by which a proof is matched to 1-1.png.
        fs::copy_file(kProofs / "1-1-solved.replay", folder / "1-1.replay");
        for (const auto& entry : fs::directory_iterator(kProofs / "world")) {
            fs::copy_file(entry.path(), folder / entry.path().filename());
        }
        return folder;
    }

    // Must be declared before `worlds`, whose initialiser reads temp.path; members are initialised
    // in the order they are declared.
    TemporaryFolder temp{"pellimor-world-file"};
    // The fixture only names this folder and does not make it, so an install has to create the
    // folders above the world as well.
    fs::path worlds = temp.path / "data" / World::kWorldsFolder;
};

// The shipped world packed, written, read back and installed: every byte and every field as it was, and the
// installed folder a world the game plays.
TEST_F(WorldArchiveTest, TheShippedWorldGoesRoundTheWholeWay) {
    const fs::path folder = shippedWithProofs();
    WorldArchive packed;
    std::string error;
    // fromFolder fills `packed` from the maker's folder; from here on each step takes only what
    // the one before produced, so a loss anywhere shows up in the comparisons with `folder`.
    ASSERT_TRUE(WorldArchive::fromFolder(folder.string(), packed, error)) << error;
    EXPECT_TRUE(packed.unproven().empty());
    const std::string file = (temp.path / "world-1.pellimor-world").string();
    ASSERT_TRUE(packed.write(file, error)) << error;
    EXPECT_EQ(readFile(file), packed.bytes());
    EXPECT_EQ(packed.bytes(), packed.bytes()) << "the same world packs to the same bytes";

    WorldArchive read;
    ASSERT_TRUE(read.read(file)) << read.refusal();
    EXPECT_EQ(read.refusal(), "");
    const World& manifest = read.manifest();
    EXPECT_EQ(manifest.name, "World 1");
    EXPECT_EQ(manifest.id, "world-1");
    EXPECT_EQ(manifest.version, "1");
    EXPECT_EQ(manifest.licence, World::kDefaultLicence);
    EXPECT_EQ(manifest.formatMajor, World::kFormatMajor);
    ASSERT_EQ(manifest.levels.size(), 6u);
    // In an archive's manifest a level's file is the bare member name; after World::read below it
    // is a path that can be opened.
    EXPECT_EQ(manifest.levels[0].file, "1-1.png");
    EXPECT_EQ(manifest.levels[5].file, "1-6.level");
    // Thirteen is the manifest, six levels and six proofs. Each level is followed by its own
    // proof, as the next checks show for 1-1.
    ASSERT_EQ(read.members().size(), 13u);
    EXPECT_EQ(read.members()[0].name, World::kPackFile);
    EXPECT_EQ(read.members()[1].name, "1-1.png");
    EXPECT_EQ(read.members()[2].name, "1-1.replay");
    // Starts at 1 because the manifest is written by the packing, with a hash for each member, and
    // so is not compared with the folder's pack file.
    for (std::size_t i = 1; i < read.members().size(); ++i) {
        const WorldArchive::Member& member = read.members()[i];
        SCOPED_TRACE(member.name);
        EXPECT_EQ(member.bytes, readFile(folder / member.name));
        EXPECT_EQ(member.sha256, WorldArchive::sha256(readFile(folder / member.name)));
    }

    const fs::path target = worlds / manifest.id;
    ASSERT_TRUE(read.unpackInto(target.string(), WorldArchive::Existing::Refuse, error)) << error;
    // The one name also shows that no working folder was left beside the world.
    EXPECT_EQ(installed(), std::vector<std::string>{"world-1"});
    // World::read reports what it dislikes to this stream, so an empty text means the installed
    // manifest, hash lines included, is read without complaint.
    std::ostringstream warnings;
    const World world = World::read(target.string(), warnings);
    EXPECT_EQ(warnings.str(), "");
    EXPECT_EQ(world.name, "World 1");
    ASSERT_EQ(world.levels.size(), 6u);
    for (const World::Entry& level : world.levels) {
        SCOPED_TRACE(level.name);
        EXPECT_TRUE(level.playable()) << level.problem;
        EXPECT_EQ(readFile(level.file), readFile(folder / fs::path(level.file).filename()));
        EXPECT_TRUE(fs::is_regular_file(target / WorldArchive::proofName(level.file)));
    }
    // Installing also sets the folder in the archive's own manifest, as an absolute path without
    // dots, so the caller can find the world from there.
    EXPECT_EQ(read.manifest().folder, fs::absolute(target).lexically_normal().string());
}

// The SHA-256 is the standard one (libsodium's), not a look-alike.
TEST(WorldArchiveHash, IsTheStandardSha256) {
    EXPECT_EQ(WorldArchive::sha256(""), "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855");
    EXPECT_EQ(WorldArchive::sha256("abc"), "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
}

// A missing proof does not stop packing. unproven() lists such levels by their level file, in the
// order of the world, and proofOf answers null for them.
TEST_F(WorldArchiveTest, ALevelWithoutAProofIsNamedAndAProofCanBeAdded) {
    const fs::path folder = shippedWithProofs();
    fs::remove(folder / "1-3.replay");
    fs::remove(folder / "1-5.replay");
    WorldArchive packed;
    std::string error;
    ASSERT_TRUE(WorldArchive::fromFolder(folder.string(), packed, error)) << error;
    EXPECT_EQ(packed.unproven(), (std::vector<std::string>{"1-3.level", "1-5.level"}));
    EXPECT_EQ(packed.proofOf("1-3.level"), nullptr);

    ASSERT_TRUE(packed.setProof("1-3.level", "pellimor-replay 1\n", error)) << error;
    EXPECT_EQ(packed.unproven(), std::vector<std::string>{"1-5.level"});
    // A proof can only be set for a level the manifest names; the refusal leaves the archive as it
    // was, as the read further down confirms.
    EXPECT_FALSE(packed.setProof("9-9.level", "x", error));
    EXPECT_NE(error.find("not a level of the world"), std::string::npos) << error;
    // One byte over the bound is refused on adding, so an archive cannot be given a proof its own
    // reader would turn away. 1-5 therefore stays unproven below.
    EXPECT_FALSE(packed.setProof("1-5.level", std::string(WorldArchive::kMaxProofBytes + 1, 'x'), error));

    // What was added is in the file, in its place and under its hash; a level without one still installs.
    WorldArchive read;
    ASSERT_TRUE(read.readBytes(packed.bytes())) << read.refusal();
    ASSERT_NE(read.proofOf("1-3.level"), nullptr);
    EXPECT_EQ(read.proofOf("1-3.level")->bytes, "pellimor-replay 1\n");
    EXPECT_EQ(read.unproven(), std::vector<std::string>{"1-5.level"});
    // The lambda is called on the spot, so `names` can be const. It is taken from the archive read
    // back, which makes it the order in the file and not the order in which things were added.
    const auto names = [&] {
        std::vector<std::string> all;
        for (const WorldArchive::Member& member : read.members()) {
            all.push_back(member.name);
        }
        return all;
    }();
    const auto level = std::find(names.begin(), names.end(), "1-3.level");
    ASSERT_NE(level, names.end());
    // The proof was added last but has to stand directly behind its level, the same place it would
    // have had if packed from the folder.
    EXPECT_EQ(*(level + 1), "1-3.replay");
}

// What the pack leaves out, the world file's manifest fills in; what it says, it keeps.
TEST_F(WorldArchiveTest, PackingCompletesTheManifestAndKeepsWhatThePackSays) {
    const fs::path folder = temp.path / "maker";
    fs::create_directories(folder);
    // A real shipped level under a new name, so the folder holds a level that can be packed and
    // only the manifest is lacking.
    std::ofstream(folder / "a.level") << readFile(kShipped / "1-2.level");
    std::ofstream(folder / World::kPackFile) << "name = Sea Caves!\nlevel = a.level\n";
    WorldArchive packed;
    std::string error;
    ASSERT_TRUE(WorldArchive::fromFolder(folder.string(), packed, error)) << error;
    // The id is made from the name: "Sea Caves!" becomes lower case, the space a dash, and the
    // exclamation mark is dropped, which gives "sea-caves".
    EXPECT_EQ(packed.manifest().id, "sea-caves");
    EXPECT_EQ(packed.manifest().version, "1");
    EXPECT_EQ(packed.manifest().licence, "CC BY-SA 4.0");

    // Opening the stream again empties the file first, so nothing of the shorter pack remains.
    // `packed` is used again too, and fromFolder must replace all it held.
    std::ofstream(folder / World::kPackFile) << "id = caves.2\nname = Caves\nauthor = Ada\nversion = 2.1\n"
                                                "licence = CC0\ndescription = Dark and wet.\nlevel = a.level\n";
    ASSERT_TRUE(WorldArchive::fromFolder(folder.string(), packed, error)) << error;
    WorldArchive read;
    ASSERT_TRUE(read.readBytes(packed.bytes())) << read.refusal();
    EXPECT_EQ(read.manifest().id, "caves.2");
    EXPECT_EQ(read.manifest().author, "Ada");
    EXPECT_EQ(read.manifest().version, "2.1");
    EXPECT_EQ(read.manifest().licence, "CC0");
    EXPECT_EQ(read.manifest().description, "Dark and wet.");

    // A folder that cannot be packed says why in one line.
    fs::remove(folder / "a.level");
    EXPECT_FALSE(WorldArchive::fromFolder(folder.string(), packed, error));
    EXPECT_NE(error.find("no such file"), std::string::npos) << error;
    // The link leads to a sound level, so following it would have worked. It is refused for being
    // a link, which keeps files from outside the folder out of the pack.
    fs::create_symlink(kShipped / "1-2.level", folder / "a.level");
    EXPECT_FALSE(WorldArchive::fromFolder(folder.string(), packed, error));
    EXPECT_NE(error.find("symbolic link"), std::string::npos) << error;
    EXPECT_FALSE(WorldArchive::fromFolder((temp.path / "nowhere").string(), packed, error));
    EXPECT_NE(error.find("no world.pack"), std::string::npos) << error;
}

// The table of hostile files: each refused in one line that says why, shows nothing a member holds, and leaves the
// worlds folder as it was.
TEST_F(WorldArchiveTest, AHostileFileIsRefusedInOneLineAndInstallsNothing) {
    struct Case {
        std::string what;
        std::function<std::string()> bytes;
        std::string refusal;  // part of the one line
        // Left out of most rows, which then run under the usual limits; only the rows about bounds
        // lower one.
        WorldArchive::Limits limits = {};
    };
    // Returns a maker and not the bytes, so each case builds a fresh SmallWorld when its turn
    // comes. `change` is captured by copy because it must outlive this call. It runs before the
    // manifest is made, so the hashes agree and only the altered property is at fault.
    const auto with = [](const std::function<void(SmallWorld&)>& change) {
        return [change] {
            SmallWorld world;
            change(world);
            return world.bytes();
        };
    };
    // Starts from the usual limits and lowers one, so the other bounds cannot be what refuses the
    // file.
    const auto lowered = [](const std::function<void(WorldArchive::Limits&)>& lower) {
        WorldArchive::Limits limits;
        lower(limits);
        return limits;
    };
    // Each row has one fault and names the refusal that must win. The small world has 4 entries,
    // so a limit of 3 refuses it, and its manifest alone is 330 bytes, over a total of 100. The
    // a.replay of 3 MiB of zeros is within the 4 MB a proof may have, so only the rate at which it
    // unpacks can stop it. An odd name is quoted with its control character written out as \x1b.
    const std::vector<Case> cases = {
        {"a member changed after its hash was taken",
         [] {
             SmallWorld world;
             std::vector<Forged> entries = world.entries();
             // Entry 3 is b.level, and its "size 12 10" becomes "size 92 10". The length stays the
             // same and the line still looks like a level, so only the hash can tell.
             entries[3].bytes[5] = '9';
             return forge(entries);
         },
         "a member does not match its SHA-256 (damaged or changed): \"b.level\""},
        {"a member past its bound",
         with([](SmallWorld& w) { w.members[0].bytes += "# " + std::string(2000, '-') + "\n"; }),
         "longer than its kind can be (1000 bytes): \"a.level\"", lowered([](auto& l) { l.memberBytes = 1000; })},
        {"more members than allowed", [] { return SmallWorld().bytes(); }, "more than 3 members",
         lowered([](auto& l) { l.members = 3; })},
        {"more bytes than allowed", [] { return SmallWorld().bytes(); }, "longer than a world can be",
         lowered([](auto& l) { l.totalBytes = 100; })},
        {"a symbolic link",
         with([](SmallWorld& w) { w.members.push_back(special("c.level", AE_IFLNK, "/etc/passwd")); }),
         "a symbolic link, not a plain file: \"c.level\""},
        {"a hard link", with([](SmallWorld& w) { w.members.push_back(hardLink("c.level", "a.level")); }),
         "a hard link, not a plain file: \"c.level\""},
        {"a member above the world's folder",
         with([](SmallWorld& w) { w.members.push_back(plain("../x.level", "size 10 10\n")); }),
         "outside the world's own folder: \"../x.level\""},
        {"an absolute path", with([](SmallWorld& w) { w.members.push_back(plain("/tmp/abs.level", "size 10 10\n")); }),
         "outside the world's own folder: \"/tmp/abs.level\""},
        {"a folder", with([](SmallWorld& w) { w.members.push_back(special("levels", AE_IFDIR)); }),
         "a folder, not a plain file: \"levels/\""},
        {"a named pipe", with([](SmallWorld& w) { w.members.push_back(special("p.level", AE_IFIFO)); }),
         "a named pipe, not a plain file"},
        {"a device", with([](SmallWorld& w) { w.members.push_back(special("zero.png", AE_IFCHR)); }),
         "a device, not a plain file"},
        {"a hidden member", with([](SmallWorld& w) { w.members.push_back(plain(".a.level", "size 10 10\n")); }),
         "not a plain name: \".a.level\""},
        {"a name that would colour the terminal",
         with([](SmallWorld& w) { w.members.push_back(plain("a\x1b[31m.level", "size 10 10\n")); }),
         "not a plain name: \"a\\x1b[31m.level\""},
        {"a file cut short",
         [] {
             const std::string whole = SmallWorld().bytes();
             // Half of the compressed file: here the gzip stream itself breaks off, so no member
             // is promised in the message.
             return whole.substr(0, whole.size() / 2);
         },
         "damaged or cut short"},
        {"a tar cut short inside a member",
         [] {
             const std::string tar = forge(SmallWorld().entries(), false);
             // Keeps the tar up to "size", 4 of b.level's 11 bytes, and then compresses it
             // properly. The gzip layer is whole and the tar ends inside a member, so the refusal
             // can name it.
             return gzipped(tar.substr(0, tar.find("size 12 10") + 4));
         },
         "damaged or cut short in \"b.level\""},
        {"no manifest",
         [] {
             std::vector<Forged> entries = SmallWorld().entries();
             // Entry 0 is the manifest; the levels that remain are sound but nothing vouches for
             // them.
             entries.erase(entries.begin());
             return forge(entries);
         },
         "no manifest (world.pack)"},
        {"a manifest without hashes",
         [] {
             SmallWorld world;
             std::vector<Forged> entries = world.entries();
             // The head alone has no hash lines. a.level is named by a level line, which does not
             // count as listing it, and as the first member it is the one reported.
             entries[0].bytes = world.manifestHead;
             return forge(entries);
         },
         "a member not in the manifest: \"a.level\""},
        {"a member the manifest does not name",
         [] {
             SmallWorld world;
             std::vector<Forged> entries = world.entries();
             // Added after the manifest was made. By its name it would be a fitting proof for
             // b.level, so the missing hash line is the only thing against it.
             entries.push_back(plain("b.replay", "pellimor-replay 1\n"));
             return forge(entries);
         },
         "a member not in the manifest: \"b.replay\""},
        {"a hash without its member",
         [] {
             SmallWorld world;
             std::vector<Forged> entries = world.entries();
             // The manifest still has the hash line for the member taken out. A proof is optional,
             // but once listed it must be there.
             entries.erase(entries.begin() + 2);  // a.replay
             return forge(entries);
         },
         "the manifest names a member the file does not hold: \"a.replay\""},
        {"a level of the manifest missing", with([](SmallWorld& w) { w.manifestHead += "level = c.level\n"; }),
         "a level of the manifest is not in the file: \"c.level\""},
        {"a member that is no level and no proof",
         with([](SmallWorld& w) { w.members.push_back(plain("c.replay", "pellimor-replay 1\n")); }),
         "neither a level of the world nor a level's proof: \"c.replay\""},
        {"a member of another kind", with([](SmallWorld& w) { w.members.push_back(plain("notes.txt", kSecret)); }),
         "neither the pack, a level nor a proof: \"notes.txt\""},
        {"two members of one name", with([](SmallWorld& w) { w.members.push_back(w.members[2]); }),
         "two members have the same name: \"b.level\""},
        {"a newer major format", with([](SmallWorld& w) { w.manifestHead.replace(9, 3, "2.0"); }),
         "made by a newer game: world file format 2.0, this game reads 1.x"},
        {"no format", with([](SmallWorld& w) { w.manifestHead.erase(0, 13); }), "names no format"},
        {"no id", with([](SmallWorld& w) { w.manifestHead.replace(13, 11, ""); }), "the manifest names no id"},
        {"a bad line in the manifest", with([](SmallWorld& w) { w.extraLines = "id = ../../home\n"; }),
         "the manifest: line 7: an id is a-z"},
        {"a tar without gzip", [] { return forge(SmallWorld().entries(), false); }, "not gzip-compressed"},
        {"no archive at all", [] { return kSecret + std::string(600, 'x'); }, "not a world file"},
        {"an empty file", [] { return std::string(); }, "not a world file"},
        {"a file that unpacks a thousandfold",
         with([](SmallWorld& w) { w.members[1].bytes = std::string(3 * 1024 * 1024, '\0'); }), "unpacks to more than"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string path = write("hostile.pellimor-world", c.bytes());
        WorldArchive archive;
        // Stops at the first file wrongly accepted, since the checks below mean something only
        // after a refusal.
        ASSERT_FALSE(archive.read(path, c.limits));
        const std::string& said = archive.refusal();
        EXPECT_NE(said.find(c.refusal), std::string::npos) << said;
        EXPECT_EQ(said.find('\n'), std::string::npos) << said;
        // The escape character must not reach the terminal through a quoted name; its written
        // form, a backslash and x1b, is what the table expects.
        EXPECT_EQ(said.find('\x1b'), std::string::npos) << said;
        EXPECT_EQ(said.find(kSecret), std::string::npos) << said;
        // Nothing read before the fault may stay in the archive, or a caller who overlooks the
        // result could still use part of it.
        EXPECT_TRUE(archive.members().empty());
        std::string error;
        // Installing from a refused archive fails even with Replace, the more permissive choice,
        // and does not leave an empty folder behind. As every row shares one worlds folder, a
        // leftover would also show in the rows after it.
        EXPECT_FALSE(archive.unpackInto((worlds / "small").string(), WorldArchive::Existing::Replace, error));
        EXPECT_EQ(installed(), std::vector<std::string>{});
    }
}

// The same small world, sound, is read: the table's refusals are its faults and nothing else.
TEST_F(WorldArchiveTest, TheSmallWorldOfTheTableIsSound) {
    WorldArchive archive;
    ASSERT_TRUE(archive.readBytes(SmallWorld().bytes())) << archive.refusal();
    EXPECT_EQ(archive.manifest().id, "small");
    // a.level has its proof in a.replay; b.level was given none, which is allowed.
    EXPECT_EQ(archive.unproven(), std::vector<std::string>{"b.level"});
    // A newer minor's lines this game does not know are passed over.
    SmallWorld newer;
    // "1.0" becomes "1.7": the same major number, so the file is readable. The table's 2.0 shows
    // the other side of that rule.
    newer.manifestHead.replace(9, 3, "1.7");
    newer.extraLines = "banner = gold\nrating = 5\n";
    // The archive that held the first world is read into again, so a second read must replace the
    // first and not add to it: two levels, not four.
    ASSERT_TRUE(archive.readBytes(newer.bytes())) << archive.refusal();
    EXPECT_EQ(archive.manifest().formatMinor, 7);
    EXPECT_EQ(archive.manifest().levels.size(), 2u);
}

// The bounds are the last sizes allowed: a member of exactly its bound is read, one byte more is refused; the file
// itself likewise.
TEST_F(WorldArchiveTest, TheBoundsAreExactAndTheFileItselfIsBounded) {
    // The fixed seed gives the same bytes in every run, so the compressed size does not vary
    // between runs.
    std::mt19937 noise(7);
    std::string proof(WorldArchive::kMaxProofBytes, '\0');
    for (char& c : proof) {
        c = static_cast<char>(noise());  // packs to its own size: no ratio to trip over
    }
    for (const std::size_t size : {WorldArchive::kMaxProofBytes, WorldArchive::kMaxProofBytes + 1}) {
        SCOPED_TRACE(size);
        SmallWorld world;
        // The first pass adds nothing and the second a single 'x', so the two files differ by the
        // one byte that crosses the bound. The manifest is made afterwards, so the hash is right
        // in both.
        world.members[1].bytes = proof + std::string(size - proof.size(), 'x');
        WorldArchive archive;
        const bool read = archive.readBytes(world.bytes());
        EXPECT_EQ(read, size == WorldArchive::kMaxProofBytes) << archive.refusal();
        if (!read) {
            EXPECT_NE(archive.refusal().find("longer than its kind can be (4 MB): \"a.replay\""), std::string::npos)
                << archive.refusal();
        }
    }

    WorldArchive::Limits limits;
    limits.fileBytes = 4096;
    const std::string sound = SmallWorld().bytes();
    // Makes sure the sound file really lies under the lowered limit; otherwise the read below
    // would fail for its size and say nothing about the limit.
    ASSERT_LT(sound.size(), limits.fileBytes);
    WorldArchive archive;
    EXPECT_TRUE(archive.read(write("sound.pellimor-world", sound), limits)) << archive.refusal();
    const std::string big = write("big.pellimor-world", "");
    // Growing an empty file this way sets its length without writing data, so a file one byte over
    // 64 MB costs almost no disk. The expected refusal is about its size, although its content is
    // no world either.
    ASSERT_EQ(::truncate(big.c_str(), static_cast<off_t>(WorldArchive::kMaxFileBytes + 1)), 0);  // sparse
    EXPECT_FALSE(archive.read(big));
    EXPECT_EQ(archive.refusal(), "longer than a world file can be (64 MB)");

    // Never through a link, never a pipe (which would block an open the usual way), never a folder.
    const fs::path link = temp.path / "link.pellimor-world";
    // The link points to the file that was just read without trouble, so the link itself is the
    // only reason to refuse.
    fs::create_symlink(temp.path / "sound.pellimor-world", link);
    EXPECT_FALSE(archive.read(link.string()));
    EXPECT_NE(archive.refusal().find("symbolic link"), std::string::npos) << archive.refusal();
    const fs::path pipe = temp.path / "pipe.pellimor-world";
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    // Nobody opens the other end of this pipe, so an ordinary open for reading would wait for a
    // writer. The time limit shows that read turned it away promptly.
    const auto started = std::chrono::steady_clock::now();
    EXPECT_FALSE(archive.read(pipe.string()));
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(5));
    EXPECT_NE(archive.refusal().find("named pipe"), std::string::npos) << archive.refusal();
    EXPECT_FALSE(archive.read(temp.path.string()));
    EXPECT_FALSE(archive.read((temp.path / "none").string()));
    EXPECT_EQ(archive.refusal(), "no such file");
}

// An install is whole or nothing: a world already there is kept unless replacing was asked, replaced whole when
// it was, and a target that is no folder is left alone.
TEST_F(WorldArchiveTest, AnInstallReplacesAWorldWholeOrLeavesItAlone) {
    WorldArchive archive;
    ASSERT_TRUE(archive.readBytes(SmallWorld().bytes())) << archive.refusal();
    const fs::path target = worlds / "small";
    fs::create_directories(target);
    // A file the new world does not have. It must survive a refused install and be gone after a
    // replacing one, which tells replacing the folder from copying over it.
    std::ofstream(target / "old.level") << "an older version's level";
    std::string error;
    EXPECT_FALSE(archive.unpackInto(target.string(), WorldArchive::Existing::Refuse, error));
    EXPECT_NE(error.find("already there"), std::string::npos) << error;
    EXPECT_TRUE(fs::exists(target / "old.level"));
    EXPECT_EQ(installed(), std::vector<std::string>{"small"});

    ASSERT_TRUE(archive.unpackInto(target.string(), WorldArchive::Existing::Replace, error)) << error;
    EXPECT_EQ(installed(), std::vector<std::string>{"small"}) << "no temporary folder left beside it";
    std::vector<std::string> files;
    for (const auto& entry : fs::directory_iterator(target)) {
        files.push_back(entry.path().filename().string());
        EXPECT_TRUE(entry.is_regular_file());
        // Read and write for the owner and read for others, with no execute bit, whatever the
        // maker's own files had.
        EXPECT_EQ(entry.status().permissions() & fs::perms::all, static_cast<fs::perms>(0644));
    }
    // A directory is listed in no fixed order, so the names are sorted before they are compared.
    std::sort(files.begin(), files.end());
    // The three members and the manifest, without old.level: nothing of the earlier world is mixed
    // in.
    EXPECT_EQ(files, (std::vector<std::string>{"a.level", "a.replay", "b.level", "world.pack"}));
    EXPECT_EQ(readFile(target / "a.replay"), "pellimor-replay 1\n");

    // A link or a file where the world would go is never written through.
    const fs::path elsewhere = temp.path / "elsewhere";
    fs::create_directories(elsewhere);
    // The link leads to an empty folder that exists, so an install that followed it would succeed
    // and leave files there. Staying empty proves that it did not.
    fs::create_symlink(elsewhere, worlds / "linked");
    EXPECT_FALSE(archive.unpackInto((worlds / "linked").string(), WorldArchive::Existing::Replace, error));
    EXPECT_TRUE(fs::is_empty(elsewhere));
    std::ofstream(worlds / "plain") << "x";
    EXPECT_FALSE(archive.unpackInto((worlds / "plain").string(), WorldArchive::Existing::Replace, error));
    EXPECT_NE(error.find("is not a folder"), std::string::npos) << error;
    // small, linked and plain: the two refused installs added nothing of their own, not even a
    // working folder.
    EXPECT_EQ(installed().size(), 3u);

    // An archive that was never read has no world in it, so it is refused in the same way as a
    // failed one and no folder is made.
    WorldArchive empty;
    EXPECT_FALSE(empty.unpackInto((worlds / "none").string(), WorldArchive::Existing::Refuse, error));
    EXPECT_FALSE(fs::exists(worlds / "none"));
}

TEST(WorldArchiveNames, OnlyPlainNamesAreMembers) {
    std::string reason;
    for (const std::string& name :
         std::vector<std::string>{"world.pack", "1-1.png", "level-12.level", "My Level_2.replay"}) {
        // A space, an underscore, a dash or capitals inside a name are fine.
        EXPECT_TRUE(WorldArchive::acceptedName(name, reason)) << name << ": " << reason;
    }
    for (const std::string& name :
         std::vector<std::string>{"", ".", "..", "../a.level", "a/b.level", "/a.level", ".hidden.level", " lead.level",
                                  "a\\b.level", "caf\xc3\xa9.level", std::string(101, 'a')}) {
        // Covers names that would leave the folder, hidden names, a leading space, both kinds of
        // slash and bytes outside ASCII. The reason must stay on one line here as well.
        EXPECT_FALSE(WorldArchive::acceptedName(name, reason)) << name;
        EXPECT_EQ(reason.find('\n'), std::string::npos);
    }
    // A hundred characters is the last length allowed; the 101 in the list above is the first
    // refused.
    EXPECT_TRUE(WorldArchive::acceptedName(std::string(100, 'a'), reason));
    EXPECT_EQ(WorldArchive::proofName("1-2.level"), "1-2.replay");
    // The ending is replaced whatever it was, so a level drawn as a picture and one written as
    // text find their proofs by the same rule.
    EXPECT_EQ(WorldArchive::proofName("1-1.png"), "1-1.replay");
}

}  // namespace

namespace {

// An export names the world as its maker wants it known; what the pack could not read back is refused.
TEST(WorldArchiveCard, DescribeSetsTheManifestsFields) {
    WorldArchive archive;
    ASSERT_TRUE(archive.readBytes(SmallWorld().bytes())) << archive.refusal();
    // Only the descriptive fields are filled in and the level list stays empty; describe must
    // leave the archive's own levels alone, which the count of two further down confirms.
    World fields;
    fields.id = "ada.sea-caves";
    fields.name = "Sea Caves";
    fields.author = "Ada";
    fields.version = "3.1";
    fields.licence = "CC BY 4.0";
    fields.description = "Dark and wet.";
    std::string error;
    ASSERT_TRUE(archive.describe(fields, error)) << error;
    // Read back from bytes, so this checks the manifest that was written out and its hashes, not
    // just the values held in memory.
    WorldArchive read;
    ASSERT_TRUE(read.readBytes(archive.bytes())) << read.refusal();
    EXPECT_EQ(read.manifest().id, "ada.sea-caves");
    EXPECT_EQ(read.manifest().name, "Sea Caves");
    EXPECT_EQ(read.manifest().author, "Ada");
    EXPECT_EQ(read.manifest().version, "3.1");
    EXPECT_EQ(read.manifest().licence, "CC BY 4.0");
    EXPECT_EQ(read.manifest().description, "Dark and wet.");
    EXPECT_EQ(read.manifest().levels.size(), 2u);

    struct Case {
        std::function<void(World&)> change;
        std::string error;
    };
    // Each change spoils one field in a way the line-based manifest could not give back. A line
    // break in the description, for example, would start a new line there. 200 characters is the
    // most a field may have.
    const Case cases[] = {
        {[](World& w) { w.id = "Sea Caves"; }, "an id is a-z"},
        {[](World& w) { w.version = "new"; }, "a version is whole numbers"},
        {[](World& w) { w.name = "Sea # Caves"; }, "name cannot hold a '#'"},
        {[](World& w) { w.description = "two\nlines"; }, "description cannot hold"},
        {[](World& w) { w.author = std::string(World::kMaxFieldLength + 1, 'a'); }, "author is longer than 200"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.error);
        // A fresh copy for each case, so every refusal comes from one bad field among good ones.
        World wrong = fields;
        c.change(wrong);
        EXPECT_FALSE(read.describe(wrong, error));
        EXPECT_NE(error.find(c.error), std::string::npos) << error;
        // The fields are checked before any is taken over, as far as can be seen from outside:
        // after a refusal the name is still the one read.
        EXPECT_EQ(read.manifest().name, "Sea Caves") << "left as it was";
    }
}

}  // namespace
