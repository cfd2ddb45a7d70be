/*
 * Checks conversion between UTF-8 and an encoding given by name, and the length of a text in
 * GB18030 bytes. A conversion gives no value for bad input or an unknown name, whereas the length
 * is a number even for ill-formed text.
 */
#include "platform/foundation/text/TextEncoding.h"
#include "tests/support/TestEnvironment.h"

using namespace std::string_literals;

TEST(TextEncodingTest, Gb18030Length) {
    // ASCII takes one byte, these Chinese characters two and the emoji four, so "用户名 a" is 3 × 2 +
    // 1 + 1 = 8.
    const std::pair<const char*, std::size_t> cases[] = {
        {"", 0}, {"abc", 3}, {"中文", 4}, {"用户名 a", 8}, {"😀", 4}, {"€", 2}, {"\xff", 4},
    };
    for (const auto& [text, length] : cases) EXPECT_EQ(fnd::gb18030Length(text), length) << text;
    // Twelve Chinese characters make 24 bytes.
    std::string twelve;
    for (int i = 0; i < 12; ++i) twelve += "汉";
    EXPECT_EQ(fnd::gb18030Length(twelve), 24u);
}

TEST(TextEncodingTest, ConvertsBothWays) {
    // The literal is split because a hex escape takes in every hex digit after it, and "a" is one.
    EXPECT_EQ(fnd::encodeText("中文a", fnd::kGb18030), "\xd6\xd0\xce\xc4" "a"s);
    EXPECT_EQ(fnd::decodeText("\xd6\xd0\xce\xc4" "a"s, fnd::kGb18030), "中文a");
    for (const char* text : {"", "北京 Beijing", "😀€"}) {
        const auto bytes = fnd::encodeText(text, fnd::kGb18030);
        ASSERT_TRUE(bytes) << text;
        EXPECT_EQ(fnd::decodeText(*bytes, fnd::kGb18030), text);
    }
    EXPECT_EQ(fnd::decodeText("\xd6\xd0", "GBK"), "中");
    EXPECT_EQ(fnd::decodeText("caf\xe9", "ISO-8859-1"), "café");
}

TEST(TextEncodingTest, BadInputGivesNone) {
    EXPECT_FALSE(fnd::decodeText("\xd6", fnd::kGb18030));        // cut off
    EXPECT_FALSE(fnd::decodeText("\x81\x20", fnd::kGb18030));    // illegal trail byte
    EXPECT_FALSE(fnd::encodeText("a\xff", fnd::kGb18030));       // ill-formed UTF-8
    EXPECT_FALSE(fnd::encodeText("中", "ISO-8859-1"));            // not representable
    EXPECT_FALSE(fnd::encodeText("a", "no-such-encoding"));
    EXPECT_FALSE(fnd::decodeText("a", "no-such-encoding"));
}
