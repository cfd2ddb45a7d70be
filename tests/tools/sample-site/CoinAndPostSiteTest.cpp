// The sample site's comment posting (fields and signature checked, accepted posts kept), the
// guess list and bets, the guess home with its boards and the user's bets, and tipping with coins.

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
#include <map>
#include <set>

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

// A tipping request as the client signs it (key "abcdefgh01234567").
ordered_json signedPost(const std::string& url, fnd::Json form, const std::string& user = "", bool wrongKey = false) {
    std::ifstream file(QV_RESOURCES_DIR "/service-keys.json");
    const std::string key = ordered_json::parse(file)["rewardSigningKey"].get<std::string>();
    std::map<std::string, std::string> pairs{{"priKey", wrongKey ? "0000" : key}};
    for (const auto& [name, value] : form.items()) pairs[name] = value.get<std::string>();
    std::string text = "abcdefgh01234567";
    for (const auto& [name, value] : pairs) text += name + "=" + value;
    form["signature"] = fnd::md5Hex(text);
    auto request = qvtest::requestFor(url);
    request.method = "POST";
    request.body = fnd::formEncode(form);
    request.setValue("application/x-www-form-urlencoded", "Content-Type");
    request.setValue("abcdefgh01234567", "pubkey");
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
    } cases[] = {{"50", "球迷小王", "投注成功"},
                 {"5", "球迷小王", "投注金币不符合要求"},
                 {"99999999999999999999", "球迷小王", "投注金币不符合要求"},
                 {"50", "", "请先登录"}};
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
    const auto signedOut = signedPost(base + "/api/user/rewardlist", {{"match_id", "2080206"}, {"type", "2"}});
    EXPECT_EQ(signedOut["status"], false);
    EXPECT_EQ(signedOut["code"], 10000);
    for (const bool wrongKey : {true, false}) {
        const auto unsigned_ = wrongKey ? signedPost(base + "/api/user/rewardlist", {{"match_id", "2080206"}, {"type", "2"}},
                                                    "看台老张", true)
                                        : post(base + "/api/user/rewardlist", {{"match_id", "2080206"}, {"type", "2"}}, "看台老张");
        EXPECT_EQ(unsigned_["status"], false);
        EXPECT_EQ(unsigned_["msg"], "签名错误");
    }
    const auto list = signedPost(base + "/api/user/rewardlist", {{"match_id", "2080206"}, {"type", "2"}}, "看台老张");
    ASSERT_EQ(list["status"], true);
    EXPECT_EQ(list["data"]["remain_sum"], "1000");
    const auto& amount = list["data"]["reward_list"][1];
    const auto tip = signedPost(base + "/api/user/reward",
                          {{"match_id", "2080206"}, {"reward_sum", amount["sum"]}, {"product_id", amount["product_id"]},
                           {"type", "2"}},
                          "看台老张");
    EXPECT_EQ(tip["status"], true);
    EXPECT_EQ(tip["data"]["remain_sum"], "950");
    for (const char* sum : {"7", "99999999999999999999"}) {
        const auto wrong = signedPost(base + "/api/user/reward",
                                      {{"match_id", "2080206"}, {"reward_sum", sum}, {"product_id", "x"}, {"type", "2"}},
                                      "看台老张");
        EXPECT_EQ(wrong["status"], false) << sum;
        EXPECT_FALSE(wrong.value("msg", "").empty()) << sum;
    }
}

// The tip history: this run's tips first, then the seven every user has, in pages of 5 by the
// last record's id; the detail of a record with its captions.
TEST_F(CoinAndPostSiteTest, TheTipHistoryPagesAndDetails) {
    const std::string base = "http://coin.qv.quorvex.test";
    const std::string user = "江东球迷";
    EXPECT_EQ(signedPost(base + "/api/reward/list", {{"type", "2"}})["code"], 10000);
    EXPECT_EQ(post(base + "/api/reward/list", {{"type", "2"}}, user)["msg"], "签名错误");
    const auto before = signedPost(base + "/api/reward/list", {{"type", "2"}}, user);
    ASSERT_EQ(before["status"], true);
    ASSERT_EQ(before["data"]["list"].size(), 5u);
    EXPECT_EQ(before["data"]["list"][0]["anchor_name"], "解说阿杰");
    EXPECT_EQ(before["data"]["list"][0]["sum"], "50");
    ASSERT_EQ(signedPost(base + "/api/user/reward",
                         {{"match_id", "2080206"}, {"reward_sum", "100"}, {"product_id", "qv.reward.100"}, {"type", "2"}},
                         user)["status"],
              true);
    const auto first = signedPost(base + "/api/reward/list", {{"type", "2"}}, user);
    const auto& newest = first["data"]["list"][0];
    EXPECT_EQ(newest["sum"], "100");
    EXPECT_EQ(newest["anchor_name"], "解说阿杰");
    const std::string lastId = first["data"]["last_id"];
    EXPECT_EQ(lastId, "30004");
    const auto more = signedPost(base + "/api/reward/downmore", {{"last_id", lastId}, {"type", "2"}}, user);
    ASSERT_EQ(more["data"]["list"].size(), 3u) << "eight tips in all";
    EXPECT_EQ(more["data"]["list"][0]["record_id"], "30003");
    const std::string recordId = newest["record_id"];
    const auto detail = signedPost(base + "/api/reward/detail", {{"record_id", recordId}, {"type", "2"}}, user);
    ASSERT_EQ(detail["status"], true);
    EXPECT_EQ(detail["data"]["sum"], "100");
    EXPECT_EQ(detail["data"]["anchor_name_word"], "打赏主播：");
    EXPECT_EQ(detail["data"]["match_info_word"], "比赛：");
    EXPECT_EQ(detail["data"]["add_time_word"], "打赏时间：");
    EXPECT_EQ(signedPost(base + "/api/reward/detail", {{"record_id", "1"}, {"type", "2"}}, user)["status"], false);
}

// The coin tasks: signing in daily can be claimed once (10 coins), a bet in the run makes the
// guess task claimable, sharing is claimed already.
TEST_F(CoinAndPostSiteTest, CoinTasksAreClaimedOnce) {
    const std::string base = "http://guess.qv.quorvex.test/guess/ajax/";
    const std::string user = "北岸老炮";
    const auto info = get(base + "encourageInfo.php", user);
    EXPECT_EQ(info["userinfo"]["username"], user);
    ASSERT_EQ(info["tasks"].size(), 3u);
    EXPECT_EQ(info["tasks"][0]["status"], "未领");
    EXPECT_EQ(info["tasks"][0]["enable"], "enable");
    EXPECT_EQ(info["tasks"][1]["enable"], "disable");
    EXPECT_EQ(info["tasks"][1]["completed"], "0");
    EXPECT_EQ(info["tasks"][2]["status"], "已领");
    const auto claimed = post(base + "doEncourage.php", {{"name", "daily_sign"}}, user);
    EXPECT_EQ(claimed["status"], "success");
    EXPECT_EQ(claimed["info"], "领取成功");
    EXPECT_EQ(claimed["usergold"], "1010");
    EXPECT_NE(post(base + "doEncourage.php", {{"name", "daily_sign"}}, user)["status"], "success");
    EXPECT_EQ(post(base + "doEncourage.php", {{"name", "bet_once"}}, user)["info"], "任务未完成");
    EXPECT_EQ(post(base + "doEncourage.php", {{"name", "share_match"}}, user)["info"], "奖励已领取");
    EXPECT_EQ(post(base + "doEncourage.php", {{"name", "daily_sign"}})["info"], "请先登录");
    EXPECT_EQ(get(base + "encourageInfo.php", user)["tasks"][0]["status"], "已领");
    const auto mall = qvtest::load(qvtest::requestFor("http://guess.qv.quorvex.test/guess/mall/"));
    EXPECT_NE(mall.data.find("积分商城"), std::string::npos);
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

// Page numbers past any list, up to what no whole number holds, list nothing; a page past the
// last one does not wrap around to an earlier one.
TEST_F(CoinAndPostSiteTest, HugePageNumbersListNothing) {
    for (const char* past : {"4", "9223372036854775807", "99999999999999999999"}) {
        const std::string page(past);
        EXPECT_TRUE(get("http://comment.qv.quorvex.test/json_cache.php?file=news-2026-12-14-2080201&pageno=" + page +
                        "&key=1")["list"]
                        .empty())
            << past;
        EXPECT_TRUE(get("http://comment.qvcdn.quorvex.test/json/news/2026/12/14/2080201_" + page + ".htm?key=1").empty())
            << past;
        EXPECT_TRUE(get("http://mall.qv.quorvex.test/api/search/list?keyword=&page_no=" + page)["data"]["list"].empty())
            << past;
    }
}

constexpr const char* kGuess = "http://guess.qv.quorvex.test";

ordered_json loadGuess(const std::string& path, const std::string& user = "", const fnd::Json* form = nullptr) {
    auto request = qvtest::requestFor(std::string(kGuess) + path);
    if (form) {
        request.method = "POST";
        request.body = fnd::formEncode(*form);
        request.setValue("application/x-www-form-urlencoded", "Content-Type");
    }
    if (!user.empty()) request.setValue(signInCookie(user), "Cookie");
    const auto result = qvtest::load(request);
    EXPECT_FALSE(result.error) << path;
    return ordered_json::parse(result.data, nullptr, false);
}

class GuessSiteTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(site.ready()) << site.errors();
        for (const auto& [name, value] : site.environment()) setenv(name.c_str(), value.c_str(), 1);
    }
    ordered_json bet(const std::string& answerId, const std::string& credit, const std::string& user = "球迷小王") {
        const fnd::Json form = {{"act", "add"}, {"answer_id", answerId}, {"guess_id", answerId.substr(0, 4)}, {"credit", credit}};
        return loadGuess("/guess/ajax/guessOrderSave.php", user, &form);
    }
    qvtest::SampleSiteProcess site{QV_SAMPLE_SITE_PATH};
};

TEST_F(GuessSiteTest, TheHomeTopicsTakeBetsWithinTheirLimitsAndTheBalance) {
    const auto home = loadGuess("/guess/?format=json", "球迷小王");
    EXPECT_EQ(home["userinfo"]["username"], "球迷小王");
    EXPECT_EQ(home["userinfo"]["gold"], "1000");
    ASSERT_EQ(home["guess"].size(), 4u);
    std::vector<std::string> states;
    for (const auto& topic : home["guess"]) states.push_back(topic["status"]);
    EXPECT_EQ(states, (std::vector<std::string>{"normal", "opened", "drop", "stop"}));
    const auto& open = home["guess"][0];
    EXPECT_EQ(open["title"], "今晚焦点战谁能取胜？");
    EXPECT_EQ(open["mingold"], "10");
    EXPECT_EQ(open["maxgold"], "1000");
    EXPECT_EQ(open["items"][0]["optName"], "主队胜");
    EXPECT_EQ(open["items"][0]["odds"], "1.85");
    EXPECT_FALSE(home["guess"][1]["answer_id"].get<std::string>().empty());
    EXPECT_EQ(loadGuess("/guess/?format=json")["userinfo"]["username"], "");

    const struct Case {
        const char* answer;
        const char* credit;
        const char* info;
    } cases[] = {
        {"90011", "100", "投注成功"},   {"90011", "5", "投注金币不符合要求"}, {"90011", "1001", "投注金币不符合要求"},
        {"90021", "100", "竞猜已停止投注"}, {"90012", "1000", "您的金币不足"},   {"90013", "900", "投注成功"},
    };
    for (const auto& c : cases) {
        const auto answer = bet(c.answer, c.credit);
        EXPECT_EQ(answer.value("info", ""), c.info) << c.answer << " " << c.credit;
        EXPECT_EQ(answer.contains("data"), std::string(c.info) == "投注成功") << c.answer << " " << c.credit;
    }
    EXPECT_EQ(loadGuess("/guess/?format=json", "球迷小王")["userinfo"]["gold"], "0");
    EXPECT_EQ(loadGuess("/guess/ajax/userMoney.php", "球迷小王")["gold"], "0");
}

TEST_F(GuessSiteTest, TheBoardsDifferByRangeAndCountTheUsersBets) {
    std::set<std::string> firsts;
    for (const char* range : {"day", "week", "month", ""}) {
        for (const char* type : {"num", "gold"}) {
            const auto rows = loadGuess(std::string("/guess/rank.php?format=json&type=") + type + "&range=" + range);
            ASSERT_EQ(rows.size(), 20u) << range << type;
            EXPECT_EQ(rows[0]["sum_gold"].get<std::string>().empty(), std::string(type) == "num");
            if (std::string(type) == "num") firsts.insert(rows[0]["username"].get<std::string>() + rows[0]["sum"].get<std::string>());
        }
    }
    EXPECT_EQ(firsts.size(), 4u);
    ASSERT_EQ(bet("90011", "1000").value("info", ""), "投注成功");
    const auto gold = loadGuess("/guess/rank.php?format=json&type=gold&range=day", "球迷小王");
    bool listed = false;
    for (const auto& row : gold) listed = listed || (row["username"] == "球迷小王" && row["sum_gold"] == "1000.5");
    EXPECT_TRUE(listed);
}

TEST_F(GuessSiteTest, TheUsersBetsComeNewestFirstInPagesOfTen) {
    for (int i = 0; i < 8; ++i) ASSERT_EQ(bet("90011", std::to_string(10 + i)).value("info", ""), "投注成功");
    const auto first = loadGuess("/guess/guessOrder.php?format=json", "球迷小王");
    EXPECT_EQ(first["userinfo"]["gold"], std::to_string(1000 - (10 + 17) * 4));
    ASSERT_EQ(first["order_list"].size(), 10u);
    EXPECT_EQ(first["order_list"][0]["bet_credit"], "17");
    EXPECT_EQ(first["order_list"][0]["option_title"], "主队胜");
    EXPECT_EQ(first["order_list"][0]["status"], "paid");
    EXPECT_EQ(first["order_list"][8]["status"], "paid");
    EXPECT_EQ(first["order_list"][9]["status"], "checkout");
    const auto second = loadGuess("/guess/guessOrder.php?format=json&page_no=1", "球迷小王");
    ASSERT_EQ(second["order_list"].size(), 2u);
    EXPECT_EQ(second["order_list"][0]["status"], "drop");
    EXPECT_EQ(second["order_list"][1]["status"], "lose");
    for (const char* past : {"2", "9223372036854775807", "99999999999999999999"})
        EXPECT_TRUE(loadGuess(std::string("/guess/guessOrder.php?format=json&page_no=") + past, "球迷小王")["order_list"].empty())
            << past;
    EXPECT_TRUE(loadGuess("/guess/guessOrder.php?format=json")["order_list"].empty());
}

}  // namespace
