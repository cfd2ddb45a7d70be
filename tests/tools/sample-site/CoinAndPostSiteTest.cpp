// The sample site's comment posting (fields and signature checked, accepted posts kept), the
// guess list and bets, and tipping with coins.

#include "platform/foundation/Json.h"
#include "platform/foundation/crypto/Digest.h"
#include "platform/foundation/net/FormEncoding.h"
#include "tests/support/SampleSite.h"
#include "tests/support/TestEnvironment.h"
#include "tests/support/net/LoadHelpers.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cstdlib>
#include <fstream>

namespace {

using nlohmann::ordered_json;

std::string signInCookie(const std::string& name) {
    static const char digits[] = "0123456789abcdef";
    std::string token = "Example_auth=qvauth-";
    for (const unsigned char c : name) {
        token += digits[c >> 4];
        token += digits[c & 15];
    }
    return token;
}

ordered_json post(const std::string& url, const fnd::Json& form, const std::string& user = "") {
    auto request = qvtest::requestFor(url);
    request.method = "POST";
    request.body = fnd::formEncode(form);
    request.setValue("application/x-www-form-urlencoded", "Content-Type");
    if (!user.empty()) request.setValue(signInCookie(user), "Cookie");
    const auto result = qvtest::load(request);
    EXPECT_FALSE(result.error);
    return ordered_json::parse(result.data, nullptr, false);
}

ordered_json get(const std::string& url, const std::string& user = "") {
    auto request = qvtest::requestFor(url);
    if (!user.empty()) request.setValue(signInCookie(user), "Cookie");
    const auto result = qvtest::load(request);
    EXPECT_FALSE(result.error);
    return ordered_json::parse(result.data, nullptr, false);
}

std::string commentSalt() {
    std::ifstream file(QV_RESOURCES_DIR "/service-keys.json");
    return ordered_json::parse(file)["commentPostSalt"].get<std::string>();
}

class CoinAndPostSiteTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(site.ready()) << site.errors();
        for (const auto& [name, value] : site.environment()) setenv(name.c_str(), value.c_str(), 1);
    }
    qvtest::SampleSiteProcess site{QV_SAMPLE_SITE_PATH};
};

TEST_F(CoinAndPostSiteTest, APostNeedsItsFieldsAndASignatureWithoutAnOpenId) {
    const fnd::Json fields = {{"content", "好球 100%&a=b"}, {"file", "quorvex-20261214-1"}, {"udid", "u1"},
                              {"username", "球迷小王"}, {"device", "ios-iPhone"}, {"userinfo", "来自IOS苹果客户端"},
                              {"sysver", "7.0"}, {"appver", "7.0"}, {"openid", ""}, {"parentid", ""},
                              {"key", fnd::md5Hex("1797127200" + commentSalt())}, {"t", 1797127200}, {"room_id", ""}};
    struct Case {
        const char* name;
        fnd::Json change;  // fields replaced; a null value drops the field
        const char* status;
    } cases[] = {
        {"signed", fnd::Json::object(), "success"},
        {"bad key", {{"key", "0123"}}, "error"},
        {"open id, no key", {{"openid", "9F3B"}, {"key", ""}}, "success"},
        {"missing field", {{"room_id", nullptr}}, "error"},
        {"empty content", {{"content", ""}}, "error"},
    };
    for (const auto& c : cases) {
        fnd::Json form = fields;
        for (const auto& [key, value] : c.change.items()) {
            if (value.is_null()) form.erase(key);
            else form[key] = value;
        }
        const auto answer = post("http://comment.qv.quorvex.test/mobile/post.php", form);
        EXPECT_EQ(answer.value("status", ""), c.status) << c.name;
        if (std::string(c.status) == "error") EXPECT_FALSE(answer.value("info", "").empty()) << c.name;
        else EXPECT_FALSE(answer.value("id", "").empty()) << c.name;
    }
}

TEST_F(CoinAndPostSiteTest, BetsSpendTheUsersCoins) {
    const auto signedOut = get("http://guess.qv.quorvex.test/guess/?match_id=2080206&format=json&key=1");
    EXPECT_EQ(signedOut["userinfo"]["username"], "");
    ASSERT_EQ(signedOut["guess"].size(), 2u);
    const auto list = get("http://guess.qv.quorvex.test/guess/?match_id=2080206&format=json&key=1", "球迷小王");
    EXPECT_EQ(list["userinfo"]["gold"], "1000");
    const auto& topic = list["guess"][0];
    const std::string guessId = topic["id"];
    const std::string answerId = topic["items"][1]["id"];
    EXPECT_EQ(topic["items"][1]["guess_id"], guessId);
    const std::string url = "http://guess.qv.quorvex.test/guess/ajax/guessOrderSave.php";
    struct Case {
        const char* credit;
        const char* user;
        const char* info;
    } cases[] = {{"50", "球迷小王", "投注成功"}, {"5", "球迷小王", "投注金币不符合要求"}, {"50", "", "请先登录"}};
    for (const auto& c : cases) {
        const auto answer = post(url, {{"act", "add"}, {"answer_id", answerId}, {"guess_id", guessId}, {"credit", c.credit}}, c.user);
        EXPECT_EQ(answer.value("info", ""), c.info) << c.credit << c.user;
    }
    const auto after = get("http://guess.qv.quorvex.test/guess/?match_id=2080206", "球迷小王");
    EXPECT_EQ(after["userinfo"]["gold"], "950");
    EXPECT_EQ(after["guess"][0]["items"][1]["gold"], "50");
    EXPECT_EQ(after["guess"][0]["num"], "1");
}

TEST_F(CoinAndPostSiteTest, TippingNeedsASignInAndSpendsCoins) {
    const std::string base = "http://coin.qv.quorvex.test";
    const auto signedOut = post(base + "/api/user/rewardlist", {{"match_id", "2080206"}, {"type", "2"}});
    EXPECT_EQ(signedOut["status"], false);
    EXPECT_EQ(signedOut["code"], 10000);
    const auto list = post(base + "/api/user/rewardlist", {{"match_id", "2080206"}, {"type", "2"}}, "看台老张");
    ASSERT_EQ(list["status"], true);
    EXPECT_EQ(list["data"]["remain_sum"], "1000");
    const auto& amount = list["data"]["reward_list"][1];
    const auto tip = post(base + "/api/user/reward",
                          {{"match_id", "2080206"}, {"reward_sum", amount["sum"]}, {"product_id", amount["product_id"]},
                           {"type", "2"}},
                          "看台老张");
    EXPECT_EQ(tip["status"], true);
    EXPECT_EQ(tip["data"]["remain_sum"], "950");
    const auto wrong = post(base + "/api/user/reward",
                            {{"match_id", "2080206"}, {"reward_sum", "7"}, {"product_id", "x"}, {"type", "2"}}, "看台老张");
    EXPECT_EQ(wrong["status"], false);
    EXPECT_FALSE(wrong.value("msg", "").empty());
}

}  // namespace

namespace {

// A news item's comments on both families: fifty written ones with three nested replies; an
// accepted comment comes first on the newest page and is counted, a reply lands in its parent.
TEST_F(CoinAndPostSiteTest, NewsCommentsListWhatThePostsAdd) {
    const std::string file = "news-2026-12-14-2080201";
    const auto counts = get("http://comment.qv.quorvex.test/json_cache.php?file=" + file + "&count_only=YES");
    EXPECT_EQ(counts.value("all_num", ""), "53");
    EXPECT_EQ(counts.value("root_num", ""), "50");
    const auto cacheCounts = get("http://comment.qvcdn.quorvex.test/json/news/2026/12/14/2080201_count.htm?key=1");
    EXPECT_EQ(cacheCounts, counts);
    const auto cachePage = get("http://comment.qvcdn.quorvex.test/json/news/2026/12/14/2080201_2.htm?key=1");
    ASSERT_TRUE(cachePage.is_array());
    EXPECT_EQ(cachePage.size(), 10u) << "the newest of three pages of twenty";

    fnd::Json form = {{"content", "好 球 a&b=c+d%"}, {"file", file}, {"udid", "u1"}, {"username", "球迷小王"},
                      {"device", "ios-iPhone 6"}, {"userinfo", "来自IOS苹果客户端"}, {"sysver", "7.0"}, {"appver", "7.0"},
                      {"openid", "9F3B"}, {"parentid", ""}, {"key", ""}, {"t", 1797127200}, {"room_id", ""}};
    const auto accepted = post("http://comment.qv.quorvex.test/mobile/post.php", form);
    ASSERT_EQ(accepted.value("status", ""), "success");
    form["content"] = "说得对";
    form["parentid"] = accepted.value("id", "");
    ASSERT_EQ(post("http://comment.qv.quorvex.test/mobile/post.php", form).value("status", ""), "success");

    const auto newest = get("http://comment.qv.quorvex.test/json_cache.php?file=" + file + "&pageno=-1&key=1");
    ASSERT_TRUE(newest["list"].is_array());
    const auto& first = newest["list"][0];
    EXPECT_EQ(first.value("content", ""), "好 球 a&b=c+d%");
    EXPECT_EQ(first["children"][0].value("content", ""), "说得对");
    EXPECT_EQ(newest["info"].value("all_num", ""), "55");
    EXPECT_EQ(newest["info"].value("pageno", -1), 2);
}

}  // namespace
