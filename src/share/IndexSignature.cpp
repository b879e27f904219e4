/*
 * Makes Ed25519 key pairs, signs a message with a secret key and checks a detached signature
 * against a list of public keys. Keys and signatures come in and go out as base64 text: fromBase64
 * turns them into buffers of a fixed size before libsodium sees them, and toBase64 turns results
 * back. Nothing is kept between calls but the flag that runs libsodium's setup once in a process.
 */
#include "share/IndexSignature.h"

#include "core/TextReader.h"

#include <sodium.h>

#include <cstdlib>
#include <mutex>

namespace {

constexpr int kVariant = sodium_base64_VARIANT_ORIGINAL;

// libsodium picks its fastest code once; sodium_init is safe to call again but costs a check.
void initOnce() {
    static std::once_flag once;
    std::call_once(once, [] {
        if (sodium_init() < 0) {
            std::abort();  // no working random source: no key can be made and nothing checked
        }
    });
}

std::string toBase64(const unsigned char* bytes, std::size_t length) {
    // The length macro counts the terminating zero that sodium_bin2base64 writes: 64 bytes need 88
    // characters and so a size of 89, which is cut back to 88 below.
    std::string text(sodium_base64_ENCODED_LEN(length, kVariant), '\0');
    sodium_bin2base64(text.data(), text.size(), bytes, length, kVariant);
    text.resize(text.size() - 1);  // the terminating zero
    return text;
}

// The bytes of a base64 line (blanks and a line break at its ends passed over) that must decode to exactly `length`
// bytes.
bool fromBase64(const std::string& line, unsigned char* bytes, std::size_t length) {
    // Line breaks go first, so that blanks in front of them stand at the end when trim runs. For
    // an empty text find_last_not_of gives npos, and npos + 1 wraps to 0, which leaves an empty
    // string.
    const std::string text = TextReader::trim(line.substr(0, line.find_last_not_of('\n') + 1));
    std::size_t decoded = 0;
    const char* end = nullptr;
    if (sodium_base642bin(bytes, length, text.data(), text.size(), nullptr, &decoded, &end, kVariant) != 0) {
        return false;
    }
    // As an end pointer is passed, libsodium stops at the first foreign character without failing,
    // so text left over is caught here, and so is a value that is too short.
    return decoded == length && end == text.data() + text.size();
}

}  // namespace

IndexSignature::KeyPair IndexSignature::generate() {
    initOnce();
    unsigned char publicKey[crypto_sign_PUBLICKEYBYTES];
    unsigned char secretKey[crypto_sign_SECRETKEYBYTES];
    crypto_sign_keypair(publicKey, secretKey);
    KeyPair pair{toBase64(publicKey, sizeof publicKey), toBase64(secretKey, sizeof secretKey)};
    // Unlike a memset on a buffer about to go out of use, this wipe is not dropped by the
    // optimiser.
    sodium_memzero(secretKey, sizeof secretKey);
    return pair;
}

bool IndexSignature::isPublicKey(const std::string& text) {
    unsigned char publicKey[crypto_sign_PUBLICKEYBYTES];
    return fromBase64(text, publicKey, sizeof publicKey);
}

std::string IndexSignature::sign(const std::string& message, const std::string& secretKey, std::string& error) {
    initOnce();
    unsigned char key[crypto_sign_SECRETKEYBYTES];
    if (!fromBase64(secretKey, key, sizeof key)) {
        error = "not a secret key (one line of base64 of 64 bytes)";
        return "";
    }
    unsigned char signature[crypto_sign_BYTES];
    crypto_sign_detached(signature, nullptr, reinterpret_cast<const unsigned char*>(message.data()), message.size(),
                         key);
    sodium_memzero(key, sizeof key);
    return toBase64(signature, sizeof signature) + "\n";
}

bool IndexSignature::verify(const std::string& message, const std::string& signatureText,
                            const std::vector<std::string>& trustedKeys, std::string& error) {
    initOnce();
    if (trustedKeys.empty()) {
        error = "no index key is trusted (settings: world_index_keys)";
        return false;
    }
    unsigned char signature[crypto_sign_BYTES];
    if (signatureText.size() > kMaxSignatureFileBytes || !fromBase64(signatureText, signature, sizeof signature)) {
        error = "the signature file is not a signature (one line of base64 of 64 bytes)";
        return false;
    }
    for (const std::string& trusted : trustedKeys) {
        unsigned char key[crypto_sign_PUBLICKEYBYTES];
        // An entry that is not a key is passed over, so one mistyped setting does not keep the
        // others from being tried.
        if (!fromBase64(trusted, key, sizeof key)) {
            continue;
        }
        if (crypto_sign_verify_detached(signature, reinterpret_cast<const unsigned char*>(message.data()),
                                        message.size(), key) == 0) {
            return true;
        }
    }
    error = "the index's signature is not by a trusted key: the index or its signature was changed";
    return false;
}
