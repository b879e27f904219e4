// Feeds arbitrary bytes to the world file reader as the bytes of a world file. Whatever they are, the reader either
// refuses them in one short printable line, holding nothing, or gives a world whose every member is a plain name
// within its bound, under the hash the manifest gives it; and such a world installs as exactly its members, plain
// files in a folder of their own, with nothing left beside it.

#include "share/WorldArchive.h"

#include <sys/stat.h>
#include <unistd.h>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>

namespace fs = std::filesystem;

namespace {

// The longest refusal: a reason in words with one short excerpt of a name and a library's complaint.
constexpr std::size_t kMaxRefusalLength = 400;

void require(bool condition) {
    if (!condition) {
        std::abort();
    }
}

bool printable(const std::string& text) {
    for (const char c : text) {
        const unsigned char byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || byte >= 0x7f) {
            return false;
        }
    }
    return true;
}

struct WorldsFolder {
    WorldsFolder() {
        std::string pattern = (fs::temp_directory_path() / "pellimor-world-fuzz-XXXXXX").string();
        require(::mkdtemp(pattern.data()) != nullptr);
        root = pattern;
    }
    ~WorldsFolder() {
        std::error_code ignored;
        fs::remove_all(root, ignored);
    }
    fs::path root;
};

const WorldsFolder& worldsFolder() {
    static const WorldsFolder made;
    return made;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    WorldArchive archive;
    if (!archive.readBytes(bytes)) {
        const std::string& said = archive.refusal();
        require(!said.empty() && said.size() <= kMaxRefusalLength && printable(said));
        require(archive.members().empty());
        return 0;
    }
    require(archive.refusal().empty());
    const World& manifest = archive.manifest();
    std::string reason;
    require(World::acceptedId(manifest.id, reason) && World::acceptedVersion(manifest.version, reason));
    require(manifest.formatMajor == World::kFormatMajor);
    require(!archive.members().empty() && archive.members().front().name == World::kPackFile);
    require(archive.members().size() <= WorldArchive::kMaxMembers);
    std::set<std::string> names;
    std::size_t total = 0;
    for (const WorldArchive::Member& member : archive.members()) {
        require(WorldArchive::acceptedName(member.name, reason));
        require(names.insert(member.name).second);
        require(WorldArchive::sha256(member.bytes) == member.sha256);
        total += member.bytes.size();
        if (member.name == World::kPackFile) {
            continue;
        }
        bool named = false;
        for (const World::Checksum& checksum : manifest.checksums) {
            named = named || (checksum.file == member.name && checksum.sha256 == member.sha256);
        }
        require(named);
    }
    require(total <= WorldArchive::kMaxTotalBytes);
    require(manifest.checksums.size() + 1 == archive.members().size());

    // A sound world installs as its members and nothing else, and leaves nothing beside it.
    const fs::path target = worldsFolder().root / manifest.id;
    std::string error;
    require(archive.unpackInto(target.string(), WorldArchive::Existing::Replace, error));
    std::size_t files = 0;
    for (const auto& entry : fs::directory_iterator(target)) {
        struct stat status {};
        require(::lstat(entry.path().c_str(), &status) == 0 && S_ISREG(status.st_mode));
        require(names.count(entry.path().filename().string()) == 1);
        ++files;
    }
    require(files == names.size());
    std::size_t beside = 0;
    for (const auto& entry : fs::directory_iterator(worldsFolder().root)) {
        beside += entry.path() == target ? 0 : 1;
    }
    require(beside == 0);
    std::error_code ignored;
    fs::remove_all(target, ignored);
    return 0;
}
