// The sample site's member records: the signed-in user's own values, the fictional member,
// profile updates kept for the run, follows that move both counts, and the verification page.

#include "tests/support/SampleSite.h"
#include "tests/support/TestEnvironment.h"
#include "tests/support/net/LoadHelpers.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cstdlib>
#include <string>

namespace {

using nlohmann::ordered_json;

// Runs the sample site as a child process and checks how its member records answer and change. The
// fixture starts a new process for each test and points URL loading at it through environment
// variables. The helpers build a request, add the sign-in cookie if wanted and hand back the
// parsed JSON. Updates and follows change what later requests see, so the order of requests within
// a test matters.
constexpr const char* kProfileUserCentre = "http://u.qv.quorvex.test";
// The token of "球迷小王" by the site's rule.
constexpr const char* kSignedIn = "Example_auth=qvauth-e79083e8bfb7e5b08fe78e8b";

// The request is taken by value, so adding the cookie leaves the caller's copy alone. An answer
// that is not JSON becomes a discarded value, not a parse exception.
ordered_json load(fnd::UrlRequest request, bool signedIn) {
    if (signedIn) request.setValue(kSignedIn, "Cookie");
    const auto result = qvtest::load(request);
    EXPECT_FALSE(result.error);
    return ordered_json::parse(result.data, nullptr, false);
}

ordered_json getProfile(const std::string& url, bool signedIn = true) { return load(qvtest::requestFor(url), signedIn); }

// The body goes out as given, so callers must percent-encode it themselves.
ordered_json postProfile(const std::string& path, const std::string& body) {
    auto request = qvtest::requestFor(kProfileUserCentre + path);
    request.method = "POST";
    request.body = body;
    request.setValue("application/x-www-form-urlencoded", "Content-Type");
    return load(request, true);
}

class ProfileSiteTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(site.ready()) << site.errors();
        // The last argument overwrites what an earlier test's site left in the environment.
        for (const auto& [name, value] : site.environment()) setenv(name.c_str(), value.c_str(), 1);
    }
    qvtest::SampleSiteProcess site{QV_SAMPLE_SITE_PATH};
};

TEST_F(ProfileSiteTest, MembersAndCoins) {
    const auto own = getProfile(std::string(kProfileUserCentre) + "/usercenter/member_info.php");
    EXPECT_EQ(own["username"], "球迷小王");
    EXPECT_EQ(own["city"], "北京");
    EXPECT_EQ(own["isauth"], "0");
    EXPECT_EQ(own["phone"], "");
    EXPECT_EQ(own["change"], true);
    const auto other = getProfile(std::string(kProfileUserCentre) + "/usercenter/member_info.php?usercode=20231&platform=mobile");
    EXPECT_EQ(other["username"], "球友阿杰");
    EXPECT_EQ(getProfile("http://guess.qv.quorvex.test/guess/ajax/userMoney.php")["gold"], "1000");
    EXPECT_EQ(getProfile("http://guess.qv.quorvex.test/guess/ajax/userMoney.php?usercode=20231&platform=mobile")["gold"],
              "560");
    EXPECT_EQ(getProfile(std::string(kProfileUserCentre) + "/usercenter/member_info.php", false)["status"], "error");
}

TEST_F(ProfileSiteTest, UpdatesAreKeptAndANicknameChangesOnce) {
    // The escapes are the UTF-8 bytes of "杭州", read back decoded below. This update comes before
    // the rename and does not use up the one nickname change.
    EXPECT_EQ(postProfile("/usercenter/update_member.php", "city=%E6%9D%AD%E5%B7%9E")["status"], "success");
    EXPECT_EQ(postProfile("/usercenter/update_member.php", "name=abcd")["info"], "昵称修改成功");
    const auto own = getProfile(std::string(kProfileUserCentre) + "/usercenter/member_info.php");
    EXPECT_EQ(own["city"], "杭州");
    EXPECT_EQ(own["username"], "abcd");
    EXPECT_EQ(own["change"], false);
    EXPECT_EQ(postProfile("/usercenter/update_member.php", "name=efgh")["status"], "error");
}

TEST_F(ProfileSiteTest, FollowsMoveBothCounts) {
    const std::string follow = std::string(kProfileUserCentre) + "/usercenter/follow.php?usercode=20231&platform=mobile&type=";
    EXPECT_EQ(getProfile(follow + "follow")["status"], "success");
    EXPECT_EQ(getProfile(follow + "follow")["status"], "error");
    // The refused second follow must not count again: fans stand at 22 after both requests, and
    // one unfollow brings them to 21. The JSON types matter too, as fansnum is a string while
    // follownum and isfollow are numbers.
    auto other = getProfile(std::string(kProfileUserCentre) + "/usercenter/member_info.php?usercode=20231&platform=mobile");
    EXPECT_EQ(other["isfollow"], 1);
    EXPECT_EQ(other["fansnum"], "22");
    EXPECT_EQ(getProfile(std::string(kProfileUserCentre) + "/usercenter/member_info.php")["follownum"], 13);
    EXPECT_EQ(getProfile(follow + "unfollow")["status"], "success");
    other = getProfile(std::string(kProfileUserCentre) + "/usercenter/member_info.php?usercode=20231&platform=mobile");
    EXPECT_EQ(other["fansnum"], "21");
}

TEST_F(ProfileSiteTest, VerificationPageOverHttps) {
    // The answer is a web page, so it bypasses the JSON helpers and is searched as text; no cookie
    // is set.
    const auto result = qvtest::load(qvtest::requestFor("https://u.qv.quorvex.test/usercenter/auth.php"));
    EXPECT_FALSE(result.error);
    EXPECT_NE(result.data.find("实名认证"), std::string::npos);
}

}  // namespace
