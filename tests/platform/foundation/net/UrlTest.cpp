/*
 * Checks how fnd::Url splits text into parts, refuses malformed text and resolves references
 * against a base, and how fnd::UrlResponse derives type, charset and length from headers.
 * Url::parse and Url::resolve give a result that tests false on failure, so a test asserts it
 * before reading parts. The parts keep the escapes of the source text, and resolution starts from
 * a base that has been parsed already.
 */
#include "platform/foundation/net/Url.h"
#include "platform/foundation/net/UrlResponse.h"
#include "tests/support/TestEnvironment.h"

using fnd::Url;

TEST(UrlTest, ParsesComponents) {
    // Only the scheme is lowercased; the host keeps its capitals and %20 stays encoded.
    // absoluteString() returns the text exactly as given, and requestTarget() is path plus query,
    // without the fragment.
    const auto url = Url::parse("HTTPS://user:pw@Www.Quorvex.test:8443/a/b%20c?x=1&y=2#top");
    ASSERT_TRUE(url);
    EXPECT_EQ(url->scheme(), "https");
    EXPECT_EQ(url->user(), "user");
    EXPECT_EQ(url->password(), "pw");
    EXPECT_EQ(url->host(), "Www.Quorvex.test");
    EXPECT_EQ(url->port(), 8443);
    EXPECT_EQ(url->path(), "/a/b%20c");
    EXPECT_EQ(url->query(), "x=1&y=2");
    EXPECT_EQ(url->fragment(), "top");
    EXPECT_EQ(url->absoluteString(), "HTTPS://user:pw@Www.Quorvex.test:8443/a/b%20c?x=1&y=2#top");
    EXPECT_EQ(url->requestTarget(), "/a/b%20c?x=1&y=2");
    EXPECT_TRUE(url->isSecure());
}

TEST(UrlTest, DefaultsAndOpaqueUrls) {
    const auto plain = Url::parse("http://127.0.0.1");
    ASSERT_TRUE(plain);
    // With no port in the text the scheme decides, 80 for http, and an empty path becomes "/" in
    // the request target.
    EXPECT_EQ(plain->effectivePort(), 80);
    EXPECT_EQ(plain->requestTarget(), "/");
    EXPECT_FALSE(plain->query());
    // The brackets keep the colons of the address apart from the port separator, and host() drops
    // them.
    const auto ipv6 = Url::parse("http://[::1]:9/x");
    ASSERT_TRUE(ipv6);
    EXPECT_EQ(ipv6->host(), "::1");
    EXPECT_EQ(ipv6->port(), 9);
    // No "//" follows the scheme, so there is no authority and everything up to the "?" is the
    // path.
    const auto bridge = Url::parse("quorvex-bridge:imageClick?foo=1");
    ASSERT_TRUE(bridge);
    EXPECT_EQ(bridge->scheme(), "quorvex-bridge");
    EXPECT_FALSE(bridge->hasAuthority());
    EXPECT_EQ(bridge->path(), "imageClick");
    EXPECT_EQ(bridge->query(), "foo=1");
}

TEST(UrlTest, RejectsTextThatIsNoUrl) {
    // Among the cases: %zz is not hexadecimal, %4 is cut short, 99999 exceeds the largest port
    // 65535, a scheme starts with a digit, a second "#" appears, and a bracket is never closed.
    for (const char* text : {"", "no scheme/here", "http://host/a b", "http://host/%zz", "http://host/%4",
                             "http://host/\xE4\xB8\xAD", "http://host/a|b", "http://host/a\"b", "http://",
                             "http://host:99999/", "http://host:12a/", "1http://host/", "http://h/a#b#c",
                             "http://[::1/x"}) {
        EXPECT_FALSE(Url::parse(text)) << text;
        EXPECT_FALSE(Url::isValidText(text)) << text;
    }
}

TEST(UrlTest, ResolvesReferencesAgainstABase) {
    const auto base = Url::parse("http://a.quorvex.test/b/c/d;p?q");
    ASSERT_TRUE(base);
    // A relative path replaces what follows the last slash of /b/c/d;p, so "g" gives /b/c/g.
    // "../../../g" climbs past the root and stops there, giving /g. "?y" keeps the path, and "#s"
    // keeps path and query.
    const std::pair<const char*, const char*> cases[] = {
        {"g", "http://a.quorvex.test/b/c/g"},         {"./g", "http://a.quorvex.test/b/c/g"},
        {"g/", "http://a.quorvex.test/b/c/g/"},       {"/g", "http://a.quorvex.test/g"},
        {"//g.quorvex.test/x", "http://g.quorvex.test/x"}, {"?y", "http://a.quorvex.test/b/c/d;p?y"},
        {"#s", "http://a.quorvex.test/b/c/d;p?q#s"}, {"", "http://a.quorvex.test/b/c/d;p?q"},
        {"..", "http://a.quorvex.test/b/"},           {"../g", "http://a.quorvex.test/b/g"},
        {"../../../g", "http://a.quorvex.test/g"},    {"g?y#s", "http://a.quorvex.test/b/c/g?y#s"},
        {"https://other.quorvex.test/z", "https://other.quorvex.test/z"}};
    for (const auto& [reference, expected] : cases) {
        const auto resolved = Url::resolve(reference, *base);
        ASSERT_TRUE(resolved) << reference;
        EXPECT_EQ(resolved->absoluteString(), expected) << reference;
    }
    const auto forum = Url::parse("http://bbs.quorvex.test/bbs/");
    EXPECT_EQ(Url::resolve("forum/list?fid=3", *forum)->absoluteString(), "http://bbs.quorvex.test/bbs/forum/list?fid=3");
    EXPECT_FALSE(Url::resolve("a b", *forum));
    // A mailto URL has no hierarchy for a relative reference to start from.
    EXPECT_FALSE(Url::resolve("x", *Url::parse("mailto:someone")));
}

TEST(UrlTest, ResponseReadsTypeEncodingAndLength) {
    fnd::HttpHeaders headers;
    // The type is cut at the first semicolon and lowercased; the charset is found in spite of its
    // capital, unquoted and lowercased.
    headers.add("content-type", "Text/HTML; Charset=\"GBK\"; q=1");
    headers.add("Content-Length", "42");
    headers.add("Set-Cookie", "a=1");
    headers.add("set-cookie", "b=2");
    const fnd::UrlResponse response(*Url::parse("http://h.quorvex.test/"), 200, headers);
    EXPECT_EQ(response.mimeType, "text/html");
    EXPECT_EQ(response.textEncodingName, "gbk");
    EXPECT_EQ(response.expectedContentLength, 42);
    EXPECT_EQ(response.valueForHeader("CONTENT-TYPE"), "Text/HTML; Charset=\"GBK\"; q=1");
    // Header names compare without case, so both cookies belong to one field and are joined in the
    // order added.
    EXPECT_EQ(response.valueForHeader("Set-Cookie"), "a=1, b=2");
    EXPECT_EQ(response.allHeaderFields()["Set-Cookie"], "a=1, b=2");
    const fnd::UrlResponse bare(*Url::parse("http://h.quorvex.test/"), 204, {});
    EXPECT_EQ(bare.mimeType, "");
    // -1 stands for a length the headers do not give, so it can't be confused with an empty body.
    EXPECT_EQ(bare.expectedContentLength, -1);
    EXPECT_EQ(fnd::UrlResponse::localizedStringForStatusCode(404), "not found");
    EXPECT_EQ(fnd::UrlResponse::localizedStringForStatusCode(599), "server error");
}
