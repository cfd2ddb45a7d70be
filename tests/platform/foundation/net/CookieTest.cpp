/*
 * Follows a cookie from a Set-Cookie header through parsing into the shared store, out again as a
 * request's Cookie header, and to the JSON file and back. Time comes from a manual clock, so
 * expiry and the delayed save happen only when a test calls advance(). A new launch is played by
 * resetForTesting(), after which the store holds just what the file gave back; a test that needs
 * its cookies to survive must first let the save run, by advance() or synchronize(). The tests of
 * the file's state prepare it on disk before they ask the store for cookies.
 */
#include "platform/foundation/Clock.h"
#include "platform/foundation/net/CookieJar.h"
#include "platform/foundation/net/CookieStore.h"
#include "tests/support/TestEnvironment.h"
#include "tests/support/net/LoadHelpers.h"
#include "tests/support/net/LoopbackServer.h"

#include <fstream>
#include <sstream>

using fnd::Cookie;
using fnd::CookieStore;
using fnd::Url;

namespace {

// The parse result is dereferenced unchecked, so the text must be a valid URL.
Url url(const char* text) { return *Url::parse(text); }

// Reads in binary so that the bytes can be compared as written. A file that cannot be opened gives
// an empty string.
std::string storedText(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

Cookie lastingCookie(const char* name, double expires) {
    Cookie cookie;
    cookie.name = name;
    cookie.value = "1";
    cookie.domain = "127.0.0.1";
    cookie.expiresDate = expires;
    return cookie;
}

}  // namespace

// The fixture supplies now() and advance(), which the tests use for every date.
class CookieTest : public ManualClockTest {};

TEST_F(CookieTest, ParsesAttributes) {
    const auto cookie = Cookie::parseSetCookie(
        "sid=abc; Domain=.Quorvex.test; Path=/bbs; Max-Age=60; Expires=Wed, 09 Jun 2021 10:18:14 GMT; Secure; "
        "HttpOnly; Version=1",
        url("https://www.quorvex.test/bbs/list"), now());
    ASSERT_TRUE(cookie);
    EXPECT_EQ(cookie->name, "sid");
    EXPECT_EQ(cookie->value, "abc");
    // The domain is lower-cased and keeps its leading dot, the mark of a cookie that is also sent
    // to subdomains.
    EXPECT_EQ(cookie->domain, ".quorvex.test");
    EXPECT_EQ(cookie->path, "/bbs");
    EXPECT_DOUBLE_EQ(*cookie->expiresDate, now() + 60);  // Max-Age wins over Expires
    EXPECT_TRUE(cookie->secure);
    EXPECT_TRUE(cookie->httpOnly);
    EXPECT_EQ(cookie->version, 1);
    EXPECT_FALSE(cookie->isSessionOnly());

    // Without attributes the cookie falls back on the URL: the host without its port, and the path
    // up to its last slash, so /x/y/z gives /x/y.
    const auto session = Cookie::parseSetCookie("a=1", url("http://127.0.0.1:8080/x/y/z"), now());
    ASSERT_TRUE(session);
    EXPECT_EQ(session->domain, "127.0.0.1");
    EXPECT_TRUE(session->isHostOnly());
    EXPECT_EQ(session->path, "/x/y");
    EXPECT_TRUE(session->isSessionOnly());

    const auto dated = Cookie::parseSetCookie("d=1; expires=Wed, 09 Jun 2027 10:18:14 GMT", url("http://h.quorvex.test/"), now());
    ASSERT_TRUE(dated);
    // The date in the header as seconds since 1970 in UTC; with no Max-Age beside it, Expires
    // decides.
    EXPECT_DOUBLE_EQ(*dated->expiresDate, 1812536294.0);
}

TEST_F(CookieTest, RefusesForeignDomainsAndNonsense) {
    const Url from = url("http://www.quorvex.test/");
    for (const char* header : {"x=1; Domain=other.test", "x=1; Domain=test", "x=1; Domain=ww.quorvex.test",
                               "novalue", "=1", ""}) {
        EXPECT_FALSE(Cookie::parseSetCookie(header, from, now())) << header;
    }
    EXPECT_FALSE(Cookie::parseSetCookie("x=1; Domain=0.0.1", url("http://127.0.0.1/"), now()));
}

TEST_F(CookieTest, StoreSendsMatchingCookiesInPathOrder) {
    auto& store = CookieStore::shared();
    const Url from = url("https://www.quorvex.test/bbs/x");
    fnd::HttpHeaders headers;
    headers.add("Set-Cookie", "a=1; Path=/");
    headers.add("Set-Cookie", "b=2; Path=/bbs; Domain=quorvex.test");
    headers.add("Set-Cookie", "c=3; Path=/; Secure");
    headers.add("Set-Cookie", "d=4; Path=/bbsother");
    store.setCookiesFromResponse(headers, from);
    // The longest path goes first, so b comes before a although it was stored later; a and c share
    // a path and keep their stored order. Path /bbsother does not cover /bbs/list, so d stays out.
    EXPECT_EQ(store.cookieHeaderForUrl(url("https://www.quorvex.test/bbs/list")), "b=2; a=1; c=3");
    // Plain http drops the Secure cookie c, and a path matches itself without a trailing slash.
    EXPECT_EQ(store.cookieHeaderForUrl(url("http://www.quorvex.test/bbs")), "b=2; a=1");
    // Only b named a Domain, so only b reaches another host under quorvex.test.
    EXPECT_EQ(store.cookieHeaderForUrl(url("http://m.quorvex.test/bbs/")), "b=2");
    // A path matches at a slash, so /bbs does not cover /bbsx. With nothing to send the result is
    // no header, not an empty one.
    EXPECT_EQ(store.cookieHeaderForUrl(url("http://m.quorvex.test/bbsx")), std::nullopt);
    EXPECT_EQ(store.cookieHeaderForUrl(url("http://other.test/")), std::nullopt);
}

TEST_F(CookieTest, ReplacesExpiresAndDeletes) {
    auto& store = CookieStore::shared();
    const Url from = url("http://www.quorvex.test/");
    fnd::HttpHeaders first;
    first.add("Set-Cookie", "Example_auth=1; Max-Age=100");
    first.add("Set-Cookie", "keep=1");
    store.setCookiesFromResponse(first, from);
    fnd::HttpHeaders second;
    second.add("Set-Cookie", "Example_auth=2; Max-Age=100");
    store.setCookiesFromResponse(second, from);
    ASSERT_EQ(store.cookies().size(), 2u);
    // The new value takes the old cookie's place at the front rather than being added after
    // "keep".
    EXPECT_EQ(store.cookies().front().value, "2");
    // One second past the Max-Age of 100. The cookie "keep" has no expiry and stays.
    advance(101);
    ASSERT_EQ(store.cookies().size(), 1u);
    EXPECT_EQ(store.cookies().front().name, "keep");
    store.deleteCookie(store.cookies().front());
    EXPECT_TRUE(store.cookies().empty());

    store.setCookiesFromResponse(first, from);
    fnd::HttpHeaders removal;
    // A server deletes a cookie by sending it again already expired: Max-Age=0 removes the stored
    // one, and "keep" is the one left.
    removal.add("Set-Cookie", "Example_auth=; Max-Age=0");
    store.setCookiesFromResponse(removal, from);
    ASSERT_EQ(store.cookies().size(), 1u);
    store.deleteAllCookies();
    EXPECT_TRUE(store.cookies().empty());
}

TEST_F(CookieTest, PersistsOnlyCookiesThatOutliveTheSession) {
    auto& store = CookieStore::shared();
    fnd::HttpHeaders headers;
    headers.add("Set-Cookie", "lasting=yes; Max-Age=3600; HttpOnly");
    headers.add("Set-Cookie", "session=yes");
    store.setCookiesFromResponse(headers, url("http://www.quorvex.test/"));
    // Taken before the clock moves, as the Max-Age was counted from the moment the cookie was
    // stored.
    const double expires = now() + 3600;
    EXPECT_EQ(CookieStore::storageFile(), qvtest::appHome() / "Library/Cookies/Cookies.json");
    // Written by the main loop a moment later, not by the thread that stored the cookie.
    EXPECT_FALSE(std::filesystem::exists(CookieStore::storageFile()));
    advance(CookieStore::kSaveDelaySeconds);
    EXPECT_TRUE(std::filesystem::exists(CookieStore::storageFile()));

    // Drops what is in memory, so the cookies below can only come from the file. The session
    // cookie was not written and is gone.
    store.resetForTesting();  // as a new launch
    const auto restored = store.cookies();
    ASSERT_EQ(restored.size(), 1u);
    EXPECT_EQ(restored[0].name, "lasting");
    EXPECT_TRUE(restored[0].httpOnly);
    EXPECT_DOUBLE_EQ(*restored[0].expiresDate, expires);
}

TEST_F(CookieTest, DamagedFileIsSetAsideNotLost) {
    const auto file = CookieStore::storageFile();
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file) << "{ not json";
    auto& store = CookieStore::shared();
    // Text that does not parse gives an empty store, and the read moves the file aside under a new
    // name with its bytes unchanged.
    EXPECT_TRUE(store.cookies().empty());
    EXPECT_EQ(storedText(file.parent_path() / "Cookies.json.unreadable"), "{ not json");
    // Valid JSON with one good entry and two bad ones: a name that is a number, and a path that
    // does not begin with a slash. Bad entries are skipped one by one and do not cost the good
    // one.
    std::ofstream(file) << R"({"cookies":[{"name":"ok","value":"1","domain":"h.quorvex.test","path":"/","expires":1900000000},
                              {"name":7,"domain":"x"},{"name":"bad","domain":"h","path":"nope","expires":1900000000}]})";
    store.resetForTesting();
    ASSERT_EQ(store.cookies().size(), 1u);
    EXPECT_EQ(store.cookies()[0].name, "ok");
}

TEST_F(CookieTest, RefusesWhatIsNotCookieText) {
    const Url from = url("http://www.quorvex.test/forum/list");
    // Refused are spaces, commas, backslashes and control characters, a name with a separator, an
    // unclosed quote, and any byte outside ASCII, even where the bytes form valid UTF-8. The same
    // goes for the Path attribute, where a bad byte refuses the whole cookie.
    for (const char* header : {"a b=1", "a\xff=1", "\xc3\xa9=1", "a(=1", "a=x y", "a=x,y", "a=x\\y", "a=\"x y\"", "a=\"x",
                               "a=\x01", "a=\x7f", "a=\xff\xfe", "a=\xe7\x90\x83", "a=1; Path=/\xff", "a=1; Path=/x\x01y"}) {
        EXPECT_FALSE(Cookie::parseSetCookie(header, from, now())) << header;
    }
    // An empty value, a quoted one and percent-encoded text all pass.
    for (const char* header : {"a=", "a=\"\"", "a=\"q\"", "bbs_username=%E7%8E%8B; Path=/", "x!#$%&'*+-.^_`|~=1",
                               "a=!#$%&'()*+-./:<=>?@[]^_`{|}~"}) {
        EXPECT_TRUE(Cookie::parseSetCookie(header, from, now())) << header;
    }
    // The quotes are part of the value, so they go back to the server as they came.
    EXPECT_EQ(Cookie::parseSetCookie("a=\"q\"", from, now())->value, "\"q\"");
}

TEST_F(CookieTest, RefusesACookieOverItsSizeAndIgnoresLongAttributes) {
    const Url from = url("http://www.quorvex.test/forum/list");
    // One byte of name and the rest of value reach the limit exactly; the equals sign is not
    // counted. One more byte refuses the cookie.
    const std::string fits = "n=" + std::string(Cookie::kMaxNameValueBytes - 1, 'v');
    EXPECT_TRUE(Cookie::parseSetCookie(fits, from, now()));
    EXPECT_FALSE(Cookie::parseSetCookie(fits + "v", from, now()));

    // The slash makes this one byte too long. Unlike an oversized cookie, only the attribute is
    // dropped, and the path falls back to /forum from the URL. Cut by one byte, it is kept.
    const std::string longPath = "/" + std::string(Cookie::kMaxAttributeValueBytes, 'p');
    const auto ignored = Cookie::parseSetCookie("a=1; Path=" + longPath, from, now());
    ASSERT_TRUE(ignored);
    EXPECT_EQ(ignored->path, "/forum");
    const auto kept = Cookie::parseSetCookie("a=1; Path=" + longPath.substr(0, Cookie::kMaxAttributeValueBytes), from, now());
    ASSERT_TRUE(kept);
    EXPECT_EQ(kept->path.size(), Cookie::kMaxAttributeValueBytes);
}

TEST_F(CookieTest, StoreKeepsFiftyCookiesADomain) {
    auto& store = CookieStore::shared();
    // Stores the cookies numbered from first up to, but not including, last, all from one answer
    // and so at one clock time.
    const auto setNumbered = [&](const char* from, int first, int last, const std::string& attributes = "") {
        fnd::HttpHeaders headers;
        for (int i = first; i < last; ++i) headers.add("Set-Cookie", "c" + std::to_string(i) + "=1" + attributes);
        store.setCookiesFromResponse(headers, url(from));
    };
    // The 51st of a domain puts out its oldest: older by creation date first, then by order.
    setNumbered("http://www.quorvex.test/", 0, 1);
    advance(1);
    // These 50 come a second after c0 and make 51, so c0 goes. They are given a lifetime so that
    // they can be written to the file later on.
    setNumbered("http://www.quorvex.test/", 1, 51, "; Max-Age=3600");
    auto stored = store.cookies();
    ASSERT_EQ(stored.size(), 50u);
    EXPECT_EQ(stored.front().name, "c1");
    EXPECT_EQ(stored.back().name, "c50");
    // A domain cookie counts with the host-only cookies of its domain.
    setNumbered("http://m.www.quorvex.test/", 100, 101, "; Domain=www.quorvex.test");
    // The domain cookie c100 is the 51st again. Among c1 to c50, which share a creation date, the
    // first stored goes: c1.
    stored = store.cookies();
    ASSERT_EQ(stored.size(), 50u);
    EXPECT_EQ(stored.front().name, "c2");
    EXPECT_EQ(stored.back().domain, ".www.quorvex.test");
    // What the file keeps is bounded alike.
    store.synchronize();
    store.resetForTesting();
    // Of the 50 in memory, c100 had no Max-Age and was not written, which leaves c2 to c50.
    EXPECT_EQ(store.cookies().size(), 49u);
}

TEST_F(CookieTest, AStoredValueThatIsNotUtf8IsWrittenWithReplacementCharacters) {
    auto& store = CookieStore::shared();
    Cookie cookie;
    cookie.name = "bbs_username";
    // Set directly, since parseSetCookie() refuses such bytes. JSON text has to be UTF-8, so each
    // of the two bad bytes comes back as U+FFFD, the three bytes ef bf bd.
    cookie.value = "\xff\xfe ok";
    cookie.domain = ".quorvex.test";
    cookie.expiresDate = now() + 3600;
    store.setCookie(cookie);
    store.synchronize();
    store.resetForTesting();  // as a new launch
    const auto restored = store.cookies();
    ASSERT_EQ(restored.size(), 1u);
    EXPECT_EQ(restored[0].value, "\xef\xbf\xbd\xef\xbf\xbd ok");
}

TEST_F(CookieTest, AFileThatCannotBeReadIsLeftAsItIsAndNotWrittenOver) {
    // A link whose file is gone: the file may be back at the next start.
    const auto file = CookieStore::storageFile();
    std::filesystem::create_directories(file.parent_path());
    // The link itself exists but its target does not, so opening the file fails although something
    // is there.
    std::filesystem::create_symlink(file.parent_path() / "elsewhere.json", file);
    auto& store = CookieStore::shared();
    store.setCookie(lastingCookie("lasting", now() + 3600));
    EXPECT_EQ(store.cookies().size(), 1u);  // the run goes on with the cookies in memory
    // Changes the store and lets the save delay pass, so a write would be due here if the store
    // still wrote to this file.
    store.deleteAllCookies();
    advance(CookieStore::kSaveDelaySeconds);
    // Leaving the file alone counts as success, not as a failed save.
    EXPECT_TRUE(store.synchronize());
    EXPECT_TRUE(std::filesystem::is_symlink(file));
    // A write through the link would have created its target; a write that replaced the file would
    // have removed the link.
    EXPECT_FALSE(std::filesystem::exists(file.parent_path() / "elsewhere.json"));
    EXPECT_FALSE(std::filesystem::exists(file.parent_path() / "Cookies.json.unreadable"));
}

// A folder in the file's place is set aside as it is: the sign-in of this run is kept.
TEST_F(CookieTest, AFolderInTheFilesPlaceIsSetAsideAndTheCookiesSaved) {
    const auto file = CookieStore::storageFile();
    std::filesystem::create_directories(file);
    // The file inside shows that the folder is moved with its contents, not emptied or deleted.
    std::ofstream(file / "inside") << "kept";
    auto& store = CookieStore::shared();
    store.setCookie(lastingCookie("lasting", now() + 3600));
    // With the folder out of the way the path is free, so the save succeeds in the same run.
    EXPECT_TRUE(store.synchronize());
    EXPECT_EQ(storedText(file.parent_path() / "Cookies.json.unreadable" / "inside"), "kept");
    store.resetForTesting();  // as a new launch
    ASSERT_EQ(store.cookies().size(), 1u);
    EXPECT_EQ(store.cookies()[0].name, "lasting");
}

// Many changes in a row make one write, off the store's lock; the last one is written when the
// application goes to the background or ends.
TEST_F(CookieTest, ChangesAreWrittenOnceASecondAtMost) {
    auto& store = CookieStore::shared();
    // All share one domain, so its limit of 50 leaves c50 to c99. The clock stands still
    // meanwhile, so no save comes due.
    for (int i = 0; i < 100; ++i) store.setCookie(lastingCookie(("c" + std::to_string(i)).c_str(), now() + 3600));
    EXPECT_FALSE(std::filesystem::exists(CookieStore::storageFile()));
    advance(CookieStore::kSaveDelaySeconds);
    // The quotes make the search match the whole name as JSON writes it.
    EXPECT_NE(storedText(CookieStore::storageFile()).find("\"c99\""), std::string::npos);
    store.setCookie(lastingCookie("last", now() + 3600));
    // Writes at once, without waiting for the delay.
    EXPECT_TRUE(store.synchronize());
    EXPECT_NE(storedText(CookieStore::storageFile()).find("\"last\""), std::string::npos);
    EXPECT_EQ(store.cookieNamed("last", "127.0.0.1")->name, "last");
    // The lookup takes the domain literally: with a leading dot it names a different cookie.
    EXPECT_FALSE(store.cookieNamed("last", ".127.0.0.1"));
    EXPECT_FALSE(store.cookieNamed("absent", "127.0.0.1"));
}

// A Domain that is a public suffix would send the cookie to every site under it.
TEST_F(CookieTest, ADomainThatIsAPublicSuffixIsRefused) {
    const double at = now();
    // Both co.uk and github.io are suffixes under which others register names, while shop.co.uk is
    // a single site's own domain.
    const struct {
        const char* header;
        const char* from;
        bool kept;
    } cases[] = {
        {"a=1; Domain=co.uk", "http://www.shop.co.uk/", false},
        {"a=1; Domain=github.io", "http://me.github.io/", false},
        {"a=1; Domain=shop.co.uk", "http://www.shop.co.uk/", true},
        {"a=1; Domain=quorvex.test", "http://www.quorvex.test/", true},
        {"a=1", "http://co.uk/", true},  // a host-only cookie of the host itself
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.header);
        EXPECT_EQ(Cookie::parseSetCookie(c.header, url(c.from), at).has_value(), c.kept);
    }
}

// Past the total, the family holding the most gives up its oldest: many hosts of one stranger
// cannot push out the site's sign-in.
TEST_F(CookieTest, PastTheTotalTheLargestFamilyGivesUpItsOldest) {
    // Fifty a domain and 100 in all, so that the total is reached with few cookies.
    fnd::CookieJar jar(fnd::CookieJar::Limits{50, 100});
    const double at = now();
    Cookie signIn = lastingCookie("Example_auth", at + 3600);
    signIn.domain = ".quorvex.test";
    jar.store(signIn, at);
    // Each stranger has a host of its own, so the limit per domain never applies. With the
    // sign-in, the oldest of all, they make exactly 100.
    for (int i = 0; i < 99; ++i) {
        Cookie stranger = lastingCookie("s", at + 3600);
        stranger.domain = "h" + std::to_string(i) + ".stranger.test";
        jar.store(stranger, at + 1 + i);
    }
    ASSERT_EQ(jar.size(), 100u);  // at the total: nothing goes
    Cookie more = lastingCookie("s", at + 3600);
    more.domain = "h99.stranger.test";
    // The 101st cookie. The hosts under stranger.test hold 100 and quorvex.test one, so h0, the
    // oldest of the larger family, goes. By age alone it would have been the sign-in.
    jar.store(more, at + 200);
    EXPECT_EQ(jar.size(), 100u);
    EXPECT_TRUE(jar.find("Example_auth", ".quorvex.test", at));
    EXPECT_FALSE(jar.find("s", "h0.stranger.test", at));
    EXPECT_TRUE(jar.find("s", "h1.stranger.test", at));
    EXPECT_TRUE(jar.find("s", "h99.stranger.test", at));
}

TEST_F(CookieTest, AnAnswerWithCookiesThatAreNotCookieTextLeavesTheStoreAsItWas) {
    qvtest::LoopbackServer server;
    server.route("GET", "/page", [](const qvtest::ReceivedRequest&) {
        qvtest::Reply reply = qvtest::Reply::text("page");
        // Each has a Max-Age, so it would belong in the file if it were accepted.
        for (const char* cookie : {"a\xff=1; Max-Age=60", "b=\xff\xfe; Max-Age=60", "c=1; Path=/\xff; Max-Age=60",
                                   "d=\xe7\x90\x83; Max-Age=60", "e=x\x01y; Max-Age=60", "f=x y; Max-Age=60"})
            reply.headers.emplace_back("Set-Cookie", cookie);
        return reply;
    });
    auto& store = CookieStore::shared();
    store.setCookie(lastingCookie("kept", now() + 3600));
    // Puts the kept cookie on disk now, so that there is a file to compare with after the load.
    store.synchronize();
    const auto before = storedText(CookieStore::storageFile());
    ASSERT_FALSE(before.empty());

    // The refused cookies do not fail the load: the page still arrives whole and without an error.
    const auto result = qvtest::load(server.url("/page"));
    ASSERT_TRUE(result.finished);
    EXPECT_FALSE(result.error);
    EXPECT_EQ(result.data, "page");
    EXPECT_EQ(storedText(CookieStore::storageFile()), before);
    const auto stored = store.cookies();
    ASSERT_EQ(stored.size(), 1u);
    EXPECT_EQ(stored[0].name, "kept");
}
