// The store's bounds: at most 50 cookies a domain and 3,000 in all, the oldest put out first.
#include "platform/foundation/net/CookieJar.h"

#include <gtest/gtest.h>

using fnd::Cookie;
using fnd::CookieJar;

namespace {

// With no expiresDate set, this is a session cookie: removeExpired() leaves it in the jar whatever
// the time.
Cookie jarCookie(const std::string& name, const std::string& domain, const std::string& value = "1") {
    Cookie cookie;
    cookie.name = name;
    cookie.value = value;
    cookie.domain = domain;
    return cookie;
}

std::vector<std::string> namesIn(const std::vector<Cookie>& cookies) {
    std::vector<std::string> names;
    for (const auto& cookie : cookies) names.push_back(cookie.name + "@" + cookie.domain);
    return names;
}

}  // namespace

TEST(CookieJarTest, KeepsThreeThousandCookiesInAllPuttingOutTheOldest) {
    CookieJar jar;
    // 60 hosts with 50 cookies each make 3,000, so both bounds are reached exactly and nothing is
    // put out yet. The creation time grows with the host, which makes c0 of h0 the oldest.
    for (int host = 0; host < 60; ++host)
        for (int i = 0; i < 50; ++i)
            jar.store(jarCookie("c" + std::to_string(i), "h" + std::to_string(host) + ".quorvex.test"), 1000 + host);
    ASSERT_EQ(jar.size(), 3000u);
    // The 3,001st cookie is stored and c0 of h0 goes, so the jar's order now starts with c1 of h0.
    EXPECT_TRUE(jar.store(jarCookie("new", "last.quorvex.test"), 2000));
    const auto all = jar.all();
    ASSERT_EQ(all.size(), 3000u);
    EXPECT_EQ(namesIn({all.front(), all.back()}),
              (std::vector<std::string>{"c1@h0.quorvex.test", "new@last.quorvex.test"}));
    // Only h0 lost a cookie; h1 still has its 50.
    EXPECT_EQ(jar.matching(*fnd::Url::parse("http://h0.quorvex.test/"), 2000).size(), 49u);
    EXPECT_EQ(jar.matching(*fnd::Url::parse("http://h1.quorvex.test/"), 2000).size(), 50u);
}

TEST(CookieJarTest, TheOldestIsTheFirstCreatedEvenWhenReplacedSince) {
    // Two cookies a domain, ten in all.
    CookieJar jar(CookieJar::Limits{2, 10});
    jar.store(jarCookie("a", "quorvex.test"), 100);
    jar.store(jarCookie("b", "quorvex.test"), 200);
    // If the replacement counted as new, b (200) would be the oldest when c arrives, and b would
    // go instead of a.
    jar.store(jarCookie("a", "quorvex.test", "2"), 300);  // keeps its place and creation date
    jar.store(jarCookie("c", "quorvex.test"), 400);
    EXPECT_EQ(namesIn(jar.all()), (std::vector<std::string>{"b@quorvex.test", "c@quorvex.test"}));
    // Other domains are not counted with it.
    jar.store(jarCookie("d", "other.test"), 500);
    EXPECT_EQ(jar.size(), 3u);
}

TEST(CookieJarTest, FindsTheCookiesOfTheHostAndTheDomainsAboveIt) {
    CookieJar jar;
    for (const char* domain : {"www.quorvex.test", ".quorvex.test", "quorvex.test", "ww.quorvex.test", ".www.quorvex.test",
                               "other.test", ".test", "m.www.quorvex.test"})
        jar.store(jarCookie("c", domain), 100);
    EXPECT_EQ(namesIn(jar.matching(*fnd::Url::parse("http://WWW.quorvex.test/"), 100)),
              (std::vector<std::string>{"c@www.quorvex.test", "c@.quorvex.test", "c@.www.quorvex.test", "c@.test"}));
    auto expiring = jarCookie("c", "www.quorvex.test");
    expiring.expiresDate = 150;
    jar.store(expiring, 100);
    // A cookie is expired at the very second of its date: at 150 one of the four matches is gone.
    EXPECT_EQ(jar.matching(*fnd::Url::parse("http://www.quorvex.test/"), 150).size(), 3u);
    jar.removeExpired(150);
    EXPECT_EQ(jar.size(), 7u);
    // The domain is compared without regard to case, so the second removal finds nothing left: 8
    // stored, less 1 expired, less 1 removed, is 6.
    EXPECT_TRUE(jar.remove(jarCookie("c", ".QUORVEX.test")));
    EXPECT_FALSE(jar.remove(jarCookie("c", ".quorvex.test")));
    EXPECT_EQ(jar.size(), 6u);
}
