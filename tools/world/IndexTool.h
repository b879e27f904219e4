#pragma once

#include <iosfwd>
#include <string>
#include <vector>

// pellimor-world's commands for publishing worlds (docs/world-index.md): a key pair to sign with, and the signed
// index of the world files in a folder, which any static web host can then serve as it is.
//
//   pellimor-world keygen NAME          writes NAME.pub (the public key, for players' settings) and NAME.secret
//                                       (mode 0600, never printed; an existing one is never overwritten)
//   pellimor-world index DIR --key FILE [--title TEXT]
//                                       reads every *.pellimor-world in DIR as the game would, and writes
//                                       DIR/index.txt listing them (with ID.png beside each as its picture) and
//                                       DIR/index.txt.sig, signed with the secret key in FILE
class IndexTool {
public:
    static constexpr const char* kPublicSuffix = ".pub";
    static constexpr const char* kSecretSuffix = ".secret";
    static constexpr const char* kPictureExtension = ".png";

    using Arguments = std::vector<std::string>;
    static int keygen(const Arguments& arguments, std::ostream& out, std::ostream& err);
    static int index(const Arguments& arguments, std::ostream& out, std::ostream& err);

    // Reads a secret key file: a plain file (never through a link) that only its owner may read or write (mode
    // 0600 or stricter), no longer than IndexSignature::kMaxSecretFileBytes. False with `error` set when not.
    static bool readSecretKey(const std::string& path, std::string& key, std::string& error);
};
