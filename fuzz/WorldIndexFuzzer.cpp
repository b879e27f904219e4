// Feeds arbitrary bytes to the world index reader as a stranger's index, and to the signature check as its
// signature. Whatever the bytes, a refusal is one printable line; an index read holds no more worlds than the
// bound, each with the fields its format requires within their bounds; the text written of it reads back to the
// same text; and no signature of arbitrary bytes checks against a key that never signed them.

#include "share/IndexSignature.h"
#include "share/WorldIndex.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

namespace {

void require(bool condition) {
    if (!condition) {
        std::abort();
    }
}

bool printableLine(const std::string& text) {
    for (char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || byte >= 0x7f) {
            return false;
        }
    }
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    WorldIndex index;
    std::string error;
    if (!WorldIndex::parse(bytes, index, error)) {
        require(!error.empty() && printableLine(error));
    } else {
        require(index.format >= 1 && index.worlds.size() <= WorldIndex::kMaxWorlds);
        for (const WorldIndex::Entry& world : index.worlds) {
            require(!world.id.empty() && !world.name.empty() && !world.version.empty() && !world.file.empty());
            require(world.size >= 1 && world.size <= WorldIndex::kMaxWorldBytes && world.sha256.size() == 64);
            require(world.picture.empty() ||
                    (world.pictureSize >= 1 && world.pictureSize <= WorldIndex::kMaxPictureBytes));
            std::string reason;
            require(WorldIndex::acceptedAddress(world.file, reason));
        }
        const std::string text = WorldIndex::text(index);
        WorldIndex again;
        require(WorldIndex::parse(text, again, error) && WorldIndex::text(again) == text);
    }
    // The tail of the input as a signature: never one by this key of these bytes.
    static const IndexSignature::KeyPair pair = IndexSignature::generate();
    const std::string signature = bytes.substr(size / 2);
    require(!IndexSignature::verify(bytes.substr(0, size / 2), signature, {pair.publicKey}, error));
    require(printableLine(error));
    return 0;
}
