/*
 * Covers the parts of Common that work on addresses, paths, patterns and styled texts, together
 * with the user agent marker. Inputs and results are mostly plain texts in tables. The scheme and
 * user agent cases also go through shared state, the AppConfig manager and the standard defaults,
 * so their steps must set that state before they read a result.
 */
#include "core/AppConfig.h"
#include "core/Common.h"

#include "platform/foundation/files/UserDefaults.h"
#include "platform/graphics/Color.h"
#include "platform/graphics/Font.h"

#include <gtest/gtest.h>

namespace {

// A missing entry reads as an empty text, so the cases below cannot tell the two apart.
std::string userAgent() {
    return fnd::UserDefaults::standard().stringForKey("UserAgent").value_or("");
}

TEST(SchemeRewrite, OnlyHttpUrlsOfTheSiteDomainsFollowTheSetting) {
    const struct {
        std::string protocol;
        std::string url;
        std::string result;
    } cases[] = {
        {"https", "http://www.qv.quorvex.test/a.htm", "https://www.qv.quorvex.test/a.htm"},
        {"http", "https://www.qv.quorvex.test/a.htm", "http://www.qv.quorvex.test/a.htm"},
        {"https", "http://qv.quorvex.test", "https://qv.quorvex.test"},
        {"https", "HTTP://IMG.QVCDN.quorvex.test:8080/x.png", "https://IMG.QVCDN.quorvex.test:8080/x.png"},
        {"https", "http://user@bbs.qv.quorvex.test/x", "https://user@bbs.qv.quorvex.test/x"},
        {"https", "https://www.qv.quorvex.test/a", "https://www.qv.quorvex.test/a"},
        // Other hosts stay, whatever their text mentions.
        {"http", "https://other.test/?next=http://www.qv.quorvex.test/",
         "https://other.test/?next=http://www.qv.quorvex.test/"},
        {"https", "http://qv.quorvex.test.evil.test/x", "http://qv.quorvex.test.evil.test/x"},
        {"https", "http://notqv.quorvex.test/x", "http://notqv.quorvex.test/x"},
        // Only http and https are rewritten.
        {"http", "ftp://www.qv.quorvex.test/x", "ftp://www.qv.quorvex.test/x"},
        {"http", "qv.quorvex.test/x", "qv.quorvex.test/x"},
        {"http", "", ""},
    };
    for (const auto& c : cases) {
        // The rewrite reads the protocol from the shared manager at the call, so it is set anew
        // for each row. Only the scheme changes; user, port and the case of the host stay as
        // written.
        AppConfig::sharedManager().protocol = c.protocol;
        EXPECT_EQ(Common::replacingCharForDomainWithURL(c.url), c.result) << c.protocol << " " << c.url;
    }
}

TEST(UserAgentMarker, AddedOnceAndRemovedEverywhere) {
    const std::string marker = ";Quorvex-IosClient;1.0.0";
    Common::updateUserAgentWithIsShutDown(true);
    EXPECT_EQ(userAgent(), "");  // nothing to remove: nothing registered
    Common::updateUserAgentWithIsShutDown(false);
    const std::string marked = userAgent();
    ASSERT_TRUE(marked.ends_with(marker)) << marked;
    // A second call must find the marker already there, or the text would grow with each call.
    Common::updateUserAgentWithIsShutDown(false);
    EXPECT_EQ(userAgent(), marked);
    // One marker sits in the middle and one at the end, so removing only a trailing one would
    // leave the first behind.
    fnd::UserDefaults::standard().registerDefaults({{"UserAgent", "Base" + marker + " x" + marker}});
    Common::updateUserAgentWithIsShutDown(true);
    EXPECT_EQ(userAgent(), "Base x");
    // The registration lives in memory only.
    fnd::UserDefaults::standard().synchronize();
    fnd::UserDefaults::standard().resetForTesting();
    EXPECT_EQ(userAgent(), "");
}

// The file extension wins over a folder name: /hlv/a.mp4 is mp4. Without an extension the folder
// decides, so /flv/a is flv. A query after the extension does no harm, and an unknown kind gives
// an empty text.
TEST(PathKinds, VideoKindOfADownloadPath) {
    const struct {
        std::string path;
        std::string kind;
    } cases[] = {
        {"http://v.test/a.hlv?key=1", "hlv"}, {"http://v.test/hlv/a.mp4", "mp4"}, {"http://v.test/a.flv", "flv"},
        {"http://v.test/flv/a", "flv"},       {"http://v.test/hlv/a", "hlv"},      {"http://v.test/a.hlv", "hlv"},
        {"http://v.test/a.m3u8", ""},         {"", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(Common::getVideoTypeByDownPath(c.path), c.kind) << c.path;
}

// Below a known section such as /nba/ the next folder decides: a date gives 2, another folder
// gives 1, and a file directly in the section gives 3. An unknown section gives 3 even with a list
// or date folder.
TEST(PathKinds, InnerPageKind) {
    const struct {
        std::string path;
        long long kind;
    } cases[] = {
        {"/nba/2016-11-20/x.htm", 2}, {"/nba/list/x.htm", 1}, {"/zuqiu/list/x.htm", 1}, {"/tiyu/a/b", 1},
        {"/other/list/x.htm", 3},     {"/nba/x.htm", 3},      {"/quorvex/123.htm", 0},  {"", 3},
        {"/other/2016-11/x", 3},
    };
    for (const auto& c : cases) EXPECT_EQ(Common::getNeiyeFilenameType(c.path), c.kind) << c.path;
}

TEST(RegexHelpers, WholeMatchAndReplacement) {
    EXPECT_TRUE(Common::regexString("1", "\\d"));
    EXPECT_FALSE(Common::regexString("12", "\\d"));
    EXPECT_TRUE(Common::regexString("13800138000", "^1[3-9]\\d{9}$"));
    // A pattern that does not compile counts as no match instead of raising an error.
    EXPECT_FALSE(Common::regexString("abc", "("));
    std::string html = "<p>one</p><b>two</b>";
    // $1 inserts the captured tag name. Closing tags stay because \w+ cannot match their slash.
    // The text is edited in place and returned by reference, so no copy is made.
    std::string& same = Common::replaceRegexPatternStr("<(\\w+)>", html, "[$1]");
    EXPECT_EQ(&same, &html);
    EXPECT_EQ(html, "[p]one</p>[b]two</b>");
    std::string unchanged = "text";
    Common::replaceRegexPatternStr("(", unchanged, "x");
    EXPECT_EQ(unchanged, "text");
}

TEST(StyledTexts, TheDefaultWinsWhereRangesOverlap) {
    const auto red = gfx::Color::red();
    const auto blue = gfx::Color::blue();
    // Ranges are start and length, counted in characters and not in UTF-8 bytes: {0, 4} covers 0
    // to 3 and {3, 5} covers 3 to 7. Position 3 lies in both and takes the first colour.
    const auto styled = Common::getAttributedStringWithStr("湖人 vs 火箭", {0, 4}, red, {3, 5}, blue);
    EXPECT_EQ(styled.string(), "湖人 vs 火箭");
    EXPECT_EQ(styled.attributesAt(0).color, red);
    EXPECT_EQ(styled.attributesAt(3).color, red);
    EXPECT_EQ(styled.attributesAt(5).color, blue);
    const auto fonts = Common::getAttributedStringWithStr("ab", {0, 1}, gfx::Font::systemFont(12), {1, 1},
                                                          gfx::Font::boldSystemFont(14));
    EXPECT_EQ(fonts.attributesAt(0).font, gfx::Font::systemFont(12));
    EXPECT_EQ(fonts.attributesAt(1).font, gfx::Font::boldSystemFont(14));
}

// Failure is the word error and not an empty text, so a caller has to compare with it before using
// the result as an address.
TEST(DeviceAddress, NoWifiInterfaceGivesError) {
    // The test machine has no "en0" interface.
    EXPECT_EQ(Common::getIPAddress(), "error");
}

}  // namespace
