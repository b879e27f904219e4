#pragma once

#include <cstddef>
#include <string>
#include <vector>

// The Ed25519 signature that vouches for a world index (libsodium): whoever publishes an index signs its exact bytes
// with a secret key, and the game reads the index only when the detached signature beside it checks against one of
// the public keys the player trusts. Keys and signatures are written as one line of base64.
class IndexSignature {
public:
    static constexpr std::size_t kMaxSignatureFileBytes = 200;  // one line of 88 characters, with room for blanks
    static constexpr std::size_t kMaxSecretFileBytes = 200;
    static constexpr std::size_t kPublicKeyTextLength = 44;  // base64 of 32 bytes

    struct KeyPair {
        std::string publicKey;  // base64, what players put in their settings
        std::string secretKey;  // base64 of the 64-byte secret key; kept in a file only its owner reads
    };

    // A new key pair.
    static KeyPair generate();
    // The signature of `message` by `secretKey` (base64, as KeyPair writes it), as the line a signature file holds;
    // empty with `error` set when the key is not one.
    static std::string sign(const std::string& message, const std::string& secretKey, std::string& error);
    // Whether `signatureText` (a signature file's text: one base64 line) is a signature of `message` by one of
    // `trustedKeys`. False with `error` set to one line: no key trusted, not a signature, or signed by none of them.
    static bool verify(const std::string& message, const std::string& signatureText,
                       const std::vector<std::string>& trustedKeys, std::string& error);
    // Whether `text` is a public key as KeyPair writes it.
    static bool isPublicKey(const std::string& text);
};
