/*
 * Compares the MD5, SHA-1 and HMAC-SHA-256 helpers with known answers, then pins down the
 * hexadecimal helpers that turn raw digests into text. The raw and hex forms are tied together
 * through hexString, so a slip in one shows up as a mismatch. Inputs with zero bytes and
 * characters just outside the digit ranges cover the edges.
 */
#include "platform/foundation/crypto/Digest.h"
#include "platform/foundation/crypto/Hex.h"
#include "tests/support/TestEnvironment.h"

#include <utility>
#include <vector>

using namespace std::string_literals;

TEST(DigestTest, PublishedMd5AndSha1Vectors) {
    struct Case {
        std::string input;
        const char* md5;
        const char* sha1;
    };
    const Case cases[] = {
        {"", "d41d8cd98f00b204e9800998ecf8427e", "da39a3ee5e6b4b0d3255bfef95601890afd80709"},
        {"abc", "900150983cd24fb0d6963f7d28e17f72", "a9993e364706816aba3e25717850c26c9cd0d89d"},
        {"The quick brown fox jumps over the lazy dog", "9e107d9d372bb6826bd81d3542a419d6",
         "2fd4e1c67a2d28fced849ee1bb76e7391b93eb12"},
        // Every UTF-8 byte of Chinese text counts.
        {"中文", "a7bac2239fcdcb3a067903d8077c4a07", "7be2d2d20c106eee0836c9bc2b939890a78e8fb3"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(fnd::md5Hex(c.input), c.md5) << c.input;
        EXPECT_EQ(fnd::sha1Hex(c.input), c.sha1) << c.input;
    }
}

TEST(DigestTest, DigestsCoverBytesPastAZero) {
    // The s suffix keeps all three bytes; a plain literal turned into a string would stop at the
    // zero, and both sides would then hash just "a".
    EXPECT_NE(fnd::md5Hex("a\0b"s), fnd::md5Hex("a"));
    EXPECT_EQ(fnd::md5("abc").size(), 16u);
    EXPECT_EQ(fnd::sha1("abc").size(), 20u);
    EXPECT_EQ(fnd::hexString(fnd::md5("abc")), fnd::md5Hex("abc"));
}

TEST(DigestTest, PublishedHmacSha256Vectors) {
    // RFC 4231, cases 1 and 2.
    EXPECT_EQ(fnd::hmacSha256Hex(std::string(20, '\x0b'), "Hi There"),
              "b0344c61d8db38535ca8afceaf0bf12b881dc200c9833da726e9376c2e32cff7");
    EXPECT_EQ(fnd::hmacSha256Hex("Jefe", "what do ya want for nothing?"),
              "5bdcc146bf60754e6a042426089575c75a003f089d2739839dec58b964ec3843");
}

TEST(DigestTest, HexDigitValueReadsEitherCaseAndRefusesTheRest) {
    // Most refused characters are neighbours of the digit ranges: '/' and ':' around 0-9, '@' and
    // 'G' around A-F, '`' and 'g' around a-f. '\xff' is negative where char is signed.
    const std::vector<std::pair<char, int>> cases = {{'0', 0},  {'9', 9},  {'a', 10}, {'f', 15},  {'A', 10},
                                                     {'F', 15}, {'/', -1}, {':', -1}, {'`', -1},  {'g', -1},
                                                     {'@', -1}, {'G', -1}, {' ', -1}, {'\0', -1}, {'\xff', -1}};
    for (const auto& [digit, value] : cases) EXPECT_EQ(fnd::hexDigitValue(digit), value) << int(digit);
}

TEST(DigestTest, HexStringIsLowerCaseTwoDigitsPerByte) {
    EXPECT_EQ(fnd::hexString(""), "");
    EXPECT_EQ(fnd::hexString("\x00\xff"s), "00ff");
    EXPECT_EQ(fnd::hexString("A\n"), "410a");
    EXPECT_EQ(fnd::hexString("\x00\xab"s, fnd::HexCase::Upper), "00AB");
    // Starting from "%" shows that the digits are added behind what is already there; 0x0f must
    // keep its leading zero.
    std::string appended = "%";
    fnd::appendHexByte(appended, 0x0f, fnd::HexCase::Upper);
    EXPECT_EQ(appended, "%0F");
    EXPECT_EQ(fnd::hexDigit(10), 'a');
    EXPECT_EQ(fnd::hexDigit(0x1b, fnd::HexCase::Upper), 'B');  // only the low four bits count
}
