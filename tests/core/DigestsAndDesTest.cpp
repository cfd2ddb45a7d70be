/*
 * Checks digests, hex and Base64 conversion and DES encryption against short literal vectors and
 * against fixture pairs, where one file holds the input and its neighbour the expected output. The
 * fixture reader returns a string that may hold binary data, and a small converter turns it into
 * the byte type the encoders take. Base64 has two decoders under test with different failure
 * rules: the lenient free function answers bad text with empty bytes, the strict DESManager one
 * with no value. The DES cases run both ways over the same plain and cipher files, so encryption
 * and decryption are held to one reference.
 */
#include "core/DESManager.h"
#include "core/DataEncoding.h"
#include "core/TextDigests.h"
#include "tests/support/TestEnvironment.h"

#include "platform/foundation/files/FileSystem.h"

#include <gtest/gtest.h>

namespace {

// A missing file records a failure but does not stop the test; the empty string returned then lets
// the caller's comparison run on, and the message names the fixture.
std::string fixture(const std::string& name) {
    const auto bytes = fnd::FileSystem::readFile(qvtest::fixturePath("core/" + name));
    EXPECT_TRUE(bytes.has_value()) << name;
    return bytes ? std::string(bytes->begin(), bytes->end()) : "";
}

fnd::Bytes bytesOf(std::string_view text) { return {text.begin(), text.end()}; }

TEST(TextDigests, PublishedVectorsAndOpensslFixtures) {
    EXPECT_EQ(md5("abc"), "900150983cd24fb0d6963f7d28e17f72");
    EXPECT_EQ(sha1("abc"), "a9993e364706816aba3e25717850c26c9cd0d89d");
    EXPECT_EQ(md5(fixture("digest-input.txt")), fixture("digest-input.md5"));
    EXPECT_EQ(sha1(fixture("digest-input.txt")), fixture("digest-input.sha1"));
}

TEST(TextDigests, Md5StopsAtTheFirstZeroByteButSha1DoesNot) {
    // The explicit length 7 is needed: built from the literal alone, the string would end at the
    // zero byte and both lines would compare plain "abc".
    EXPECT_EQ(md5(std::string("abc\0def", 7)), md5("abc"));
    EXPECT_NE(sha1(std::string("abc\0def", 7)), sha1("abc"));
}

TEST(DataEncoding, HexAndBase64Renderings) {
    EXPECT_EQ(hexString({0x00, 0xff}), "00ff");
    EXPECT_EQ(hexString({}), "");
    const struct {
        std::string bytes;
        std::string base64;
    } cases[] = {{"", ""}, {"a", "YQ=="}, {"ab", "YWI="}, {"abc", "YWJj"}};
    // The four rows cover the padding cases: no input, then one, two and three bytes, which end in
    // two, one and no "=" signs.
    for (const auto& c : cases) EXPECT_EQ(base64String(bytesOf(c.bytes)), c.base64) << c.bytes;
    EXPECT_EQ(base64String(bytesOf(fixture("base64-bytes.bin"))), fixture("base64-bytes.b64"));
}

TEST(DataEncoding, LenientBase64Decoder) {
    const struct {
        std::string text;
        std::string bytes;
    } cases[] = {
        {"YWJj", "abc"},
        {"YWI=", "ab"},
        {"YQ==", "a"},
        {"YWJjZA==", "abcd"},
        {"YWJjZ", ""},           // length not a multiple of 4
        {"", ""},
        {"YW{j", ""},            // "{" lies above "z"
        {"YW\xc3\xa9", ""},      // non-ASCII
        {"Y***", std::string("\x60\x00\x00", 3)},  // outside the alphabet counts as "A"
        {"Y===", ""},            // a group of one character
    };
    // Failure and empty input look alike here, since both give empty bytes. In "Y***" the Y stands
    // for 24 and each "*" counts as 0, so the first byte is 24 shifted left by 2, which is 0x60,
    // followed by two zero bytes.
    for (const auto& c : cases) EXPECT_EQ(dataWithBase64String(c.text), bytesOf(c.bytes)) << c.text;
    EXPECT_EQ(dataWithBase64String(fixture("base64-bytes.b64")), bytesOf(fixture("base64-bytes.bin")));
}

TEST(DESManager, EncryptsLikeTheOpensslCommandLine) {
    const std::string plain = fixture("des-plain.txt");
    const auto cipher = DESManager::encrytGetResultDataWithStr(plain, "secretk1");
    // Fatal on purpose, because the next line dereferences the optional.
    ASSERT_TRUE(cipher.has_value());
    EXPECT_EQ(*cipher, bytesOf(fixture("des-cipher.bin")));
    EXPECT_EQ(DESManager::encryptHexStr(plain, "secretk1"), fixture("des-cipher.hex"));
    EXPECT_EQ(DESManager::encryptBase64Str(plain, "secretk1"), fixture("des-cipher.b64"));
    // Only the first 8 key bytes count; a short key is filled with zero bytes.
    EXPECT_EQ(DESManager::encryptHexStr(plain, "secretk1XY"), fixture("des-cipher.hex"));
    EXPECT_EQ(DESManager::encryptHexStr(plain, "ab"), fixture("des-cipher-shortkey.hex"));
}

TEST(DESManager, DecryptsTheBytesOfItsArgument) {
    const std::string cipher = fixture("des-cipher.bin");
    EXPECT_EQ(DESManager::decryptStr(cipher, "secretk1"), fixture("des-plain.txt"));
    EXPECT_EQ(DESManager::decryptGetResultDataWithStr(cipher, "secretk1"), bytesOf(fixture("des-plain.txt")));
    // The Base64 text itself is not ciphertext: nothing comes back.
    EXPECT_FALSE(DESManager::decryptStr(fixture("des-cipher.b64"), "secretk1").has_value());
    // Seven bytes are less than one 8-byte DES block, so there is nothing that could be decrypted.
    EXPECT_FALSE(DESManager::decryptStr(cipher.substr(0, 7), "secretk1").has_value());
}

TEST(DESManager, TextEncodings) {
    // Uppercase digits, unlike the free md5 function, which gives the same digest in lowercase.
    EXPECT_EQ(DESManager::md5("abc"), "900150983CD24FB0D6963F7D28E17F72");
    EXPECT_EQ(DESManager::hexStringFromString("A\n"), "410a");
    EXPECT_EQ(DESManager::hexStringFromString(""), "");
    EXPECT_FALSE(DESManager::encodeBase64WithData({}).has_value());
    EXPECT_EQ(DESManager::encodeBase64WithString("abc"), "YWJj");
    const struct {
        std::string hex;
        std::string text;
    } cases[] = {{"414243", "ABC"}, {"41004243", "A"}, {"4142434", "ABC"}, {"4", ""}, {"", ""}, {"e4bda0", "你"}};
    // Decoding goes pair by pair. "41004243" ends at its 00 byte and leaves "A", "4142434" drops
    // the unpaired last digit and leaves "ABC", and a lone "4" gives an empty text.
    for (const auto& c : cases) EXPECT_EQ(DESManager::stringFromHexString(c.hex), c.text) << c.hex;
}

// Spaces and line breaks are skipped and missing padding is accepted, so "YQ" still gives "a".
// Padding in front, data after padding, a group with one character and foreign characters give no
// value, while empty text is a success with no bytes.
TEST(DESManager, StrictBase64Decoder) {
    const struct {
        std::string text;
        std::optional<std::string> bytes;
    } cases[] = {
        {"YWJj", "abc"},     {"YW Jj\n", "abc"}, {"YWI=", "ab"},         {"YQ==", "a"},
        {"YQ", "a"},         {"Y===", std::nullopt}, {"=YWJ", std::nullopt}, {"YW*j", std::nullopt},
        {"YWJj\xc3\xa9", std::nullopt}, {"YQ==YQ", std::nullopt}, {"", ""},
    };
    for (const auto& c : cases) {
        const auto decoded = DESManager::decodeBase64WithString(c.text);
        if (!c.bytes) {
            EXPECT_FALSE(decoded.has_value()) << c.text;
        } else {
            EXPECT_EQ(decoded, bytesOf(*c.bytes)) << c.text;
        }
    }
}

}  // namespace
