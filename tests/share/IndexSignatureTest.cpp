/*
 * Makes fresh key pairs, signs a short index text with one of them and checks what verify accepts
 * and refuses. A signature holds when one key of the caller's list made it, so the tests vary the
 * text, the signature and the list in turn. Each failure has to come back as false, or as an empty
 * signature from sign, with the reason in the error string passed along.
 */
#include "share/IndexSignature.h"

#include <gtest/gtest.h>

namespace {

const std::string kIndex = "format = 1\n\nworld = meadow\nname = Meadow\n";

TEST(IndexSignatureTest, ASignatureChecksAgainstItsKeyAmongOthers) {
    const IndexSignature::KeyPair mine = IndexSignature::generate();
    const IndexSignature::KeyPair other = IndexSignature::generate();
    EXPECT_TRUE(IndexSignature::isPublicKey(mine.publicKey));
    EXPECT_EQ(mine.publicKey.size(), IndexSignature::kPublicKeyTextLength);
    // The two texts of a pair must not be interchangeable: a secret key handed over as a public
    // one is refused.
    EXPECT_FALSE(IndexSignature::isPublicKey(mine.secretKey));

    std::string error;
    const std::string signature = IndexSignature::sign(kIndex, mine.secretKey, error);
    ASSERT_FALSE(signature.empty()) << error;
    EXPECT_TRUE(IndexSignature::verify(kIndex, signature, {other.publicKey, mine.publicKey}, error)) << error;
    // An entry that is no key at all is passed over, so one bad line in a list does not stop the
    // good key after it from counting.
    EXPECT_TRUE(IndexSignature::verify(kIndex, signature, {"not a key", mine.publicKey}, error)) << error;
}

// Every way an index and its signature may not agree is refused in one line.
TEST(IndexSignatureTest, RefusesWhatDoesNotCheck) {
    const IndexSignature::KeyPair mine = IndexSignature::generate();
    const IndexSignature::KeyPair other = IndexSignature::generate();
    std::string error;
    const std::string signature = IndexSignature::sign(kIndex, mine.secretKey, error);
    std::string flipped = signature;
    // Swaps one character for another letter, so the text keeps its length and its alphabet. That
    // is why the table expects "not by a trusted key" for it and not "not a signature".
    flipped[10] = flipped[10] == 'A' ? 'B' : 'A';
    struct Case {
        const char* what;
        std::string index;
        std::string signature;
        std::vector<std::string> keys;
        const char* says;
    };
    // The first refusals are of well-formed signatures that do not fit, the next of texts that are
    // no signature. The overlong one starts with the right signature, so reading only its
    // beginning would wrongly accept it. An empty key list is an error of its own and does not
    // mean that every key will do.
    const Case cases[] = {
        {"one byte of the index changed",
         "format = 1\n\nworld = meadow\nname = Meaddw\n",
         signature,
         {mine.publicKey},
         "not by a trusted key"},
        {"a line added to the index", kIndex + "world = more\n", signature, {mine.publicKey}, "not by a trusted key"},
        {"another key's signature", kIndex, signature, {other.publicKey}, "not by a trusted key"},
        {"a changed signature", kIndex, flipped, {mine.publicKey}, "not by a trusted key"},
        {"an empty signature file (an unsigned index)", kIndex, "", {mine.publicKey}, "not a signature"},
        {"a signature file of other text", kIndex, "<html>404</html>", {mine.publicKey}, "not a signature"},
        {"a signature file too long", kIndex, signature + std::string(300, ' '), {mine.publicKey}, "not a signature"},
        {"no key trusted", kIndex, signature, {}, "no index key is trusted"},
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(each.what);
        // Emptied so that a message left from the case before cannot satisfy the search below.
        error.clear();
        EXPECT_FALSE(IndexSignature::verify(each.index, each.signature, each.keys, error));
        EXPECT_NE(error.find(each.says), std::string::npos) << error;
        EXPECT_EQ(error.find('\n'), std::string::npos);
    }
}

TEST(IndexSignatureTest, ASecretKeyMustBeOne) {
    std::string error;
    EXPECT_TRUE(IndexSignature::sign(kIndex, "c2VjcmV0", error).empty());
    EXPECT_NE(error.find("not a secret key"), std::string::npos);
    const IndexSignature::KeyPair pair = IndexSignature::generate();
    // A real key of the wrong half is refused as well, not only text that is too short.
    EXPECT_TRUE(IndexSignature::sign(kIndex, pair.publicKey, error).empty());
}

}  // namespace
