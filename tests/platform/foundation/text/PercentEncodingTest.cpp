/*
 * Checks percent encoding with a caller's character set and with the ready-made ones, escaping of
 * a whole URL, and decoding. Encoding goes byte by byte over the UTF-8 text and writes upper-case
 * hex digits. Decoding takes hex digits of either case and gives no value, rather than part of the
 * text, when an escape or the UTF-8 it yields is malformed.
 */
#include "platform/foundation/text/PercentEncoding.h"
#include "tests/support/TestEnvironment.h"

using fnd::CharacterSet;

TEST(PercentEncodingTest, EncodesWithACallerSet) {
    const CharacterSet content = CharacterSet::asciiAlphanumerics().adding("-._~/?");
    EXPECT_EQ(fnd::percentEncode("a b/c?d=中~", content), "a%20b/c?d%3D%E4%B8%AD~");
    EXPECT_EQ(fnd::percentEncode("", content), "");
    // Non-ASCII characters are always escaped, even when the set holds them.
    EXPECT_EQ(fnd::percentEncode("中", CharacterSet::characters("中")), "%E4%B8%AD");
    // Ill-formed bytes are escaped like any other.
    EXPECT_EQ(fnd::percentEncode("\xff", content), "%FF");
}

TEST(PercentEncodingTest, CommonSets) {
    EXPECT_EQ(fnd::percentEncode("a b&c=d/?#[]@!", CharacterSet::urlQueryAllowed()), "a%20b&c=d/?%23%5B%5D@!");
    // A query value has its '&', '=' and '#' escaped so that it cannot end early, but keeps '/'
    // and '?'.
    EXPECT_EQ(fnd::percentEscapeQueryValue("http://x.test/a?b=c&d=e f#g"),
              "http%3A//x.test/a?b%3Dc%26d%3De%20f%23g");
    EXPECT_EQ(fnd::percentEscapeQueryValue("a-._~/?中"), "a-._~/?%E4%B8%AD");
    // An argument that is itself a URL needs the stricter form, which escapes '/' and '?' too.
    EXPECT_EQ(fnd::percentEscapeUrlArgument("!*'();:@&=+$,/?%#[] a-_.~"),
              "%21%2A%27%28%29%3B%3A%40%26%3D%2B%24%2C%2F%3F%25%23%5B%5D%20a-_.~");
}

TEST(PercentEncodingTest, WholeUrlEscapingKeepsReservedCharactersAndValidEscapes) {
    // A '%' before two hex digits is taken as an escape and kept, and any other becomes %25, so
    // "%zz%4" gives "%25zz%254". This is what makes a second pass change nothing.
    const std::pair<const char*, const char*> cases[] = {
        {"http://h.test/路径?q=a b&x=%E4%B8%AD#frag", "http://h.test/%E8%B7%AF%E5%BE%84?q=a%20b&x=%E4%B8%AD#frag"},
        {"http://h.test/a;b,c$d+e!f*g'h(i)~j@k", "http://h.test/a;b,c$d+e!f*g'h(i)~j@k"},
        {"100%", "100%25"},
        {"%zz%4", "%25zz%254"},
        {"a[b]{c}|\"<>^`\\", "a%5Bb%5D%7Bc%7D%7C%22%3C%3E%5E%60%5C"},
        {"", ""},
    };
    for (const auto& [url, escaped] : cases) {
        EXPECT_EQ(fnd::percentEscapeUrl(url), escaped) << url;
        // Escaping twice changes nothing more.
        EXPECT_EQ(fnd::percentEscapeUrl(escaped), escaped) << url;
    }
}

TEST(PercentEncodingTest, Decoding) {
    // A '+' stays a plus, not a space, and one call undoes one level: "%2520" gives "%20".
    const std::pair<const char*, const char*> good[] = {
        {"a%20b%E4%B8%AD", "a b中"}, {"%e4%b8%ad", "中"}, {"a+b", "a+b"}, {"", ""}, {"%2520", "%20"},
    };
    for (const auto& [text, plain] : good) EXPECT_EQ(fnd::percentDecode(text), plain) << text;
    // A doubly encoded value comes out by decoding twice.
    EXPECT_EQ(fnd::percentDecode(fnd::percentDecode("%25E5%25BC%25A0").value()), "张");

    // "%C0%AF" has valid escapes but yields an overlong UTF-8 form, and "%%41" fails because its
    // first '%' is followed by "%4".
    for (const char* bad : {"%", "%2", "a%zz", "%E4%B8", "%FF", "%C0%AF", "%%41"}) {
        EXPECT_FALSE(fnd::percentDecode(bad)) << bad;
    }
}
