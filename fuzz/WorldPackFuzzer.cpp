// Feeds arbitrary bytes to the world pack reader as the text of a pack, in a folder that holds what a hostile pack
// names: a plain image and source, a folder, a named pipe, a link to a secret file and a link to a device. Whatever
// the bytes, the reader must give at most its limit of levels, each either playable (a plain file in the pack's own
// folder, named as a pack may name one) or with a reason; every word it says is printable and one line each; and
// nothing of the secret file ever appears unless the pack's own text holds it.

#include "world/World.h"

#include <sys/stat.h>
#include <unistd.h>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace fs = std::filesystem;

namespace {

const std::string kSecret = "S3CRET-TOKEN";

void require(bool condition) {
    if (!condition) {
        std::abort();
    }
}

bool printable(const std::string& text, bool linesAllowed) {
    for (const char c : text) {
        const unsigned char byte = static_cast<unsigned char>(c);
        if ((byte < 0x20 || byte >= 0x7f) && !(linesAllowed && c == '\n')) {
            return false;
        }
    }
    return true;
}

struct PackFolder {
    PackFolder() {
        std::string pattern = (fs::temp_directory_path() / "pellimor-pack-fuzz-XXXXXX").string();
        require(::mkdtemp(pattern.data()) != nullptr);
        root = pattern;
        folder = (root / "pack").string();
        fs::create_directories(folder);
        std::ofstream(root / "secret", std::ios::binary) << "password " << kSecret << "\n";
        std::ofstream(fs::path(folder) / "a.png", std::ios::binary) << "\x89PNG\r\n\x1a\n";
        std::ofstream(fs::path(folder) / "b.level", std::ios::binary) << "size 10 10\n";
        fs::create_directories(fs::path(folder) / "sub.level");
        require(::mkfifo((fs::path(folder) / "pipe.level").c_str(), 0600) == 0);
        fs::create_symlink(root / "secret", fs::path(folder) / "link.level");
        fs::create_symlink("/dev/zero", fs::path(folder) / "zero.png");
    }
    ~PackFolder() {
        std::error_code ignored;
        fs::remove_all(root, ignored);
    }
    fs::path root;
    std::string folder;
};

const PackFolder& packFolder() {
    static const PackFolder made;
    return made;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const PackFolder& pack = packFolder();
    const std::string text(reinterpret_cast<const char*>(data), size);
    std::ostringstream warnings;
    const World world = World::parse(pack.folder, text, warnings);
    const std::string said = warnings.str();

    require(world.levels.size() <= World::kMaxLevels);
    require(world.problem.empty() == !world.levels.empty());
    require(printable(world.problem, false));
    require(printable(said, true));
    std::size_t lines = 0;
    for (const char c : said) {
        lines += c == '\n' ? 1 : 0;
    }
    // One line at most for each line of the pack (a level, or a field that cannot be used), and one for the whole.
    std::size_t textLines = 0;
    for (const char c : text) {
        textLines += c == '\n' ? 1 : 0;
    }
    require(lines <= textLines + 2);
    require(said.empty() || said.back() == '\n');
    if (text.find(kSecret) == std::string::npos) {
        require(said.find(kSecret) == std::string::npos);
    }
    for (const World::Entry& entry : world.levels) {
        require(entry.playable() == entry.problem.empty());
        require(printable(entry.problem, false));
        if (text.find(kSecret) == std::string::npos) {
            require(entry.problem.find(kSecret) == std::string::npos);
            require(entry.name.find(kSecret) == std::string::npos);
        }
        if (!entry.playable()) {
            continue;
        }
        // A playable level is a plain file, not a link, right in the pack's folder, and named as a pack may.
        const fs::path file(entry.file);
        require(file.parent_path() == fs::path(pack.folder));
        std::string reason;
        require(World::acceptedFileName(file.filename().string(), reason));
        struct stat status {};
        require(::lstat(entry.file.c_str(), &status) == 0 && S_ISREG(status.st_mode));
    }
    return 0;
}
