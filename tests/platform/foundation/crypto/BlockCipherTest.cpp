/*
 * Checks encryptBlocks and decryptBlocks for AES-128 and DES in ECB mode against files made by
 * openssl, then by round trips and damaged input. Most tests run over one table of ciphers, so a
 * new row there is covered by them too. Both functions return an optional that is empty on
 * failure.
 */
#include "platform/foundation/crypto/Base64.h"
#include "platform/foundation/crypto/BlockCipher.h"
#include "tests/support/TestEnvironment.h"

#include <fstream>
#include <sstream>

using fnd::BlockCipher;
using fnd::decryptBlocks;
using fnd::encryptBlocks;

namespace {

// The fixtures were made with the openssl command line (tests/fixtures/crypto/README.md).
constexpr const char* kAesKey = "qv-test-key-0001";
constexpr const char* kDesKey = "qvdeskey";

// Binary mode keeps the bytes unaltered. A file that cannot be opened gives an empty string, not
// an error, which is why the first test asserts on sizes before comparing.
std::string fixture(const char* name) {
    std::ifstream file(qvtest::fixturePath(std::string("crypto/") + name), std::ios::binary);
    std::ostringstream bytes;
    bytes << file.rdbuf();
    return bytes.str();
}

// The block size is kept here because the padding lengths and the cuts in the damage test are
// computed from it.
struct Payload {
    BlockCipher cipher;
    const char* key;
    const char* file;
    std::size_t block;
};

const Payload kPayloads[] = {
    {BlockCipher::aes128Ecb, kAesKey, "aes128ecb.bin", 16},
    {BlockCipher::desEcb, kDesKey, "desecb.bin", 8},
};

}  // namespace

TEST(BlockCipherTest, DecryptsAndReproducesTheCommandLinePayloads) {
    const std::string plain = fixture("plain.json");
    ASSERT_EQ(plain.size(), 118u);
    for (const auto& p : kPayloads) {
        const std::string cipherText = fixture(p.file);
        ASSERT_FALSE(cipherText.empty()) << p.file;
        EXPECT_EQ(decryptBlocks(p.cipher, p.key, cipherText), plain) << p.file;
        // Comparing ciphertext works because ECB has no initialization vector: equal key and
        // plaintext give equal bytes.
        EXPECT_EQ(encryptBlocks(p.cipher, p.key, plain), cipherText) << p.file;
    }
}

TEST(BlockCipherTest, DecryptsABase64BodyWithLineBreaks) {
    const auto bytes = fnd::base64Decode(fixture("aes128ecb.b64"), fnd::Base64Decoding::ignoreUnknown);
    ASSERT_TRUE(bytes);
    EXPECT_EQ(decryptBlocks(BlockCipher::aes128Ecb, kAesKey, *bytes), fixture("plain.json"));
}

TEST(BlockCipherTest, RoundTripsEveryLengthAroundTheBlockSize) {
    for (const auto& p : kPayloads) {
        const std::size_t lengths[] = {0, 1, p.block - 1, p.block, p.block + 1, 100};
        for (const std::size_t length : lengths) {
            const std::string plain(length, '\xa5');
            const auto sealed = encryptBlocks(p.cipher, p.key, plain);
            // With 16-byte blocks, 15 bytes seal to 16, but 16 bytes seal to 32, since a full
            // block gains a whole block of padding.
            ASSERT_TRUE(sealed);
            // PKCS#7 always adds 1..block bytes.
            EXPECT_EQ(sealed->size(), (length / p.block + 1) * p.block) << length;
            EXPECT_EQ(decryptBlocks(p.cipher, p.key, *sealed), plain) << length;
        }
    }
}

TEST(BlockCipherTest, BadKeysAndDamagedCiphertextGiveNone) {
    for (const auto& p : kPayloads) {
        const std::string cipherText = fixture(p.file);
        const std::string key = p.key;
        std::string wrongKey = key;
        // DES ignores the lowest bit of each key byte, so the replacement must differ in a higher
        // bit, as "y" and "2" do. A wrong key is noticed only through bad padding, which random
        // bytes can satisfy by chance, so a changed key or fixture may need another wrong key.
        wrongKey.back() = '2';
        EXPECT_FALSE(decryptBlocks(p.cipher, wrongKey, cipherText)) << p.file;
        // Keys that are empty, one byte short or one byte long must be refused, not padded or cut.
        for (const std::string& badLength : {std::string(), key.substr(1), key + "x"}) {
            EXPECT_FALSE(encryptBlocks(p.cipher, badLength, "data")) << badLength;
            EXPECT_FALSE(decryptBlocks(p.cipher, badLength, cipherText)) << badLength;
        }
        EXPECT_FALSE(decryptBlocks(p.cipher, key, cipherText.substr(0, cipherText.size() - 1))) << "truncated";
        // What remains is whole blocks, but the padding went with the last one.
        EXPECT_FALSE(decryptBlocks(p.cipher, key, cipherText.substr(0, cipherText.size() - p.block))) << "last block";
        EXPECT_FALSE(decryptBlocks(p.cipher, key, "")) << "empty";
        EXPECT_FALSE(decryptBlocks(p.cipher, key, fixture("plain.json").substr(0, 2 * p.block))) << "not ciphertext";
    }
}
