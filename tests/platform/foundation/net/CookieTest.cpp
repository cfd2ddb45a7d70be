#include "platform/foundation/Clock.h"
#include "platform/foundation/net/CookieStore.h"
#include "tests/support/TestEnvironment.h"

#include <fstream>

using fnd::Cookie;
using fnd::CookieStore;
using fnd::Url;

namespace {

Url url(const char* text) { return *Url::parse(text); }

}  // namespace

class CookieTest : public ManualClockTest {};

TEST_F(CookieTest, ParsesAttributes) {
    const auto cookie = Cookie::parseSetCookie(
        "sid=abc; Domain=.Quorvex.test; Path=/bbs; Max-Age=60; Expires=Wed, 09 Jun 2021 10:18:14 GMT; Secure; "
        "HttpOnly; Version=1",
        url("https://www.quorvex.test/bbs/list"), now());
    ASSERT_TRUE(cookie);
    EXPECT_EQ(cookie->name, "sid");
    EXPECT_EQ(cookie->value, "abc");
    EXPECT_EQ(cookie->domain, ".quorvex.test");
    EXPECT_EQ(cookie->path, "/bbs");
    EXPECT_DOUBLE_EQ(*cookie->expiresDate, now() + 60);  // Max-Age wins over Expires
    EXPECT_TRUE(cookie->secure);
    EXPECT_TRUE(cookie->httpOnly);
    EXPECT_EQ(cookie->version, 1);
    EXPECT_FALSE(cookie->isSessionOnly());

    const auto session = Cookie::parseSetCookie("a=1", url("http://127.0.0.1:8080/x/y/z"), now());
    ASSERT_TRUE(session);
    EXPECT_EQ(session->domain, "127.0.0.1");
    EXPECT_TRUE(session->isHostOnly());
    EXPECT_EQ(session->path, "/x/y");
    EXPECT_TRUE(session->isSessionOnly());

    const auto dated = Cookie::parseSetCookie("d=1; expires=Wed, 09 Jun 2027 10:18:14 GMT", url("http://h.quorvex.test/"), now());
    ASSERT_TRUE(dated);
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
    EXPECT_EQ(store.cookieHeaderForUrl(url("https://www.quorvex.test/bbs/list")), "b=2; a=1; c=3");
    EXPECT_EQ(store.cookieHeaderForUrl(url("http://www.quorvex.test/bbs")), "b=2; a=1");
    EXPECT_EQ(store.cookieHeaderForUrl(url("http://m.quorvex.test/bbs/")), "b=2");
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
    EXPECT_EQ(store.cookies().front().value, "2");
    advance(101);
    ASSERT_EQ(store.cookies().size(), 1u);
    EXPECT_EQ(store.cookies().front().name, "keep");
    store.deleteCookie(store.cookies().front());
    EXPECT_TRUE(store.cookies().empty());

    store.setCookiesFromResponse(first, from);
    fnd::HttpHeaders removal;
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
    EXPECT_TRUE(std::filesystem::exists(CookieStore::storageFile()));
    EXPECT_EQ(CookieStore::storageFile(), qvtest::appHome() / "Library/Cookies/Cookies.json");

    store.resetForTesting();  // as a new launch
    const auto restored = store.cookies();
    ASSERT_EQ(restored.size(), 1u);
    EXPECT_EQ(restored[0].name, "lasting");
    EXPECT_TRUE(restored[0].httpOnly);
    EXPECT_DOUBLE_EQ(*restored[0].expiresDate, now() + 3600);
}

TEST_F(CookieTest, DamagedFileIsSetAsideNotLost) {
    const auto file = CookieStore::storageFile();
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file) << "{ not json";
    auto& store = CookieStore::shared();
    EXPECT_TRUE(store.cookies().empty());
    EXPECT_TRUE(std::filesystem::exists(file.parent_path() / "Cookies.damaged.json"));
    std::filesystem::remove(file.parent_path() / "Cookies.damaged.json");
    std::ofstream(file) << R"({"cookies":[{"name":"ok","value":"1","domain":"h.quorvex.test","path":"/","expires":1900000000},
                              {"name":7,"domain":"x"},{"name":"bad","domain":"h","path":"nope","expires":1900000000}]})";
    store.resetForTesting();
    ASSERT_EQ(store.cookies().size(), 1u);
    EXPECT_EQ(store.cookies()[0].name, "ok");
}
