/*
 * Checks Base64 encoding and the three ways of decoding, from strict to lenient. Strict decoding
 * is the default and accepts only canonical text; ignoreWhitespace skips blanks and line breaks
 * but still wants correct padding; ignoreUnknown skips whatever is not in the alphabet and does
 * without padding. Decoding returns an optional, so refused text stays distinct from text that
 * decodes to nothing.
 */
#include "platform/foundation/crypto/Base64.h"
#include "tests/support/TestEnvironment.h"

using fnd::Base64Decoding;
using fnd::base64Decode;
using fnd::base64Encode;

namespace {

std::string allByteValues() {
    std::string bytes;
    // The counter is an int because a signed char could not reach 255 and the loop would not end.
    for (int i = 0; i < 256; ++i) bytes.push_back(static_cast<char>(i));
    return bytes;
}

}  // namespace

TEST(Base64Test, EncodesTheRfc4648Vectors) {
    const std::pair<const char*, const char*> cases[] = {
        {"", ""},           {"f", "Zg=="},         {"fo", "Zm8="},         {"foo", "Zm9v"},
        {"foob", "Zm9vYg=="}, {"fooba", "Zm9vYmE="}, {"foobar", "Zm9vYmFy"},
    };
    for (const auto& [plain, encoded] : cases) {
        EXPECT_EQ(base64Encode(plain), encoded);
        EXPECT_EQ(base64Decode(encoded), plain);
    }
    // The bits 11111011 11111111 split into 62, 63 and 60, so this covers the last two letters of
    // the alphabet, "+" and "/".
    EXPECT_EQ(base64Encode("\xfb\xff"), "+/8=");
}

TEST(Base64Test, EncodesWithoutPaddingOrWithLineBreaks) {
    EXPECT_EQ(base64Encode("abcd", {.padding = false}), "YWJjZA");
    EXPECT_EQ(base64Encode("abcd"), "YWJjZA==");

    const std::string bytes(100, 'x');  // 136 characters
    const std::string oneLine = base64Encode(bytes);
    ASSERT_EQ(oneLine.size(), 136u);
    // 136 characters split into 64, 64 and 8. The break is "\r\n" unless another is given, and
    // none follows the last line.
    EXPECT_EQ(base64Encode(bytes, {.lineLength = 64}), oneLine.substr(0, 64) + "\r\n" + oneLine.substr(64, 64) +
                                                              "\r\n" + oneLine.substr(128));
    EXPECT_EQ(base64Encode(bytes, {.lineLength = 76, .lineBreak = "\n"}),
              oneLine.substr(0, 76) + "\n" + oneLine.substr(76));
    // 48 bytes give exactly 64 characters, one full line, which must not be followed by a break.
    EXPECT_EQ(base64Encode(std::string(48, 'x'), {.lineLength = 64}).find('\n'), std::string::npos);
}

TEST(Base64Test, RoundTripsEveryByteValueAndLength) {
    const std::string bytes = allByteValues();
    for (std::size_t length = 0; length <= 7; ++length) {
        // Each slice ends at byte 249, so the data is above 0x7f and would show sign errors.
        // Lengths 0 to 7 cover each remainder modulo 3, and with it each amount of padding.
        EXPECT_EQ(base64Decode(base64Encode(bytes.substr(250 - length, length))), bytes.substr(250 - length, length));
    }
    EXPECT_EQ(base64Decode(base64Encode(bytes)), bytes);
    // The wrapped text contains line breaks, which strict decoding refuses.
    EXPECT_EQ(base64Decode(base64Encode(bytes, {.lineLength = 76}), Base64Decoding::ignoreWhitespace), bytes);
}

TEST(Base64Test, StrictDecodingRefusesAnythingButCanonicalText) {
    const char* bad[] = {
        "Zg=",           // not a multiple of 4
        "Zm9vY",         // not a multiple of 4
        "Zg===",         // too much padding
        "Z===",          // padding where no byte can end
        "====",          // padding only
        "Zm=v",          // padding inside a group
        "Zg==Zg==",      // padding before the end
        "Zm9v\nYmFy",    // a line break
        " Zm9v",         // a blank
        "Zm9v!!!!",      // outside the alphabet
        "Zm9-",          // the URL-safe alphabet is not this one
        "Zm9v\xc3\xa9=", // non-ASCII
    };
    for (const char* text : bad) EXPECT_FALSE(base64Decode(text)) << text;
    // Empty text is valid and gives an empty string, not a refusal.
    EXPECT_EQ(base64Decode(""), "");
}

TEST(Base64Test, WhitespaceDecodingSkipsOnlyWhitespace) {
    EXPECT_EQ(base64Decode(" Zm9v\r\n\tYmFy\f ", Base64Decoding::ignoreWhitespace), "foobar");
    EXPECT_EQ(base64Decode("Zm9v\nYg==\n", Base64Decoding::ignoreWhitespace), "foob");
    EXPECT_FALSE(base64Decode("Zm9v*YmFy", Base64Decoding::ignoreWhitespace));
    // Without the break six characters remain, and the missing "==" is still an error in this
    // mode.
    EXPECT_FALSE(base64Decode("Zm9v\nYg", Base64Decoding::ignoreWhitespace));
}

TEST(Base64Test, LenientDecodingSkipsNoise) {
    const std::pair<const char*, const char*> cases[] = {
        {"Zm9v*Ym\nFy", "foobar"},
        {"  Zm9v\r\nYmFy\r\n", "foobar"},
        {"Zm9vYg", "foob"},       // missing padding
        {"Zm9vYg==", "foob"},
        {"Zm9vY", "foo"},         // a last lone character holds no whole byte
        {"Zm9v\xc3\xa9YmFy", "foobar"},
        {"===", ""},
        {"", ""},
    };
    for (const auto& [text, plain] : cases) {
        const auto decoded = base64Decode(text, Base64Decoding::ignoreUnknown);
        // Even "===" must give a value, an empty one; the assertion also guards the dereference
        // below.
        ASSERT_TRUE(decoded) << text;
        EXPECT_EQ(*decoded, plain) << text;
    }
}
