/*
 * Checks which tags and alias reach the push service. Hot labels arrive as a tree, are flattened
 * into teamALlHotLabel and compared with the followed teams; the matches go to teamHotLabels and,
 * joined with sport, version and mall tags, to the service. Most of the tests fill teamALlHotLabel
 * by hand and trigger the update directly, while HotLabelFetch goes through the server. The push
 * service records its calls, and the tests read that record.
 */
#include "core/BundleInfo.h"
#include "core/KRTOnlyCara.h"
#include "follow/AttentionTeamManager.h"
#include "follow/TeamItem.h"
#include "platform/foundation/files/UserDefaults.h"
#include "platform/kits/PushService.h"
#include "tests/follow/FollowTestSupport.h"

#include <gtest/gtest.h>

using followtest::store;

namespace {

using followtest::child;
using qvtest::Reply;
using Strings = std::vector<std::string>;
using TagSet = std::set<std::string>;

std::string versionTag() { return "iOS" + appShortVersion(); }

fnd::Json label(const std::string& name, std::vector<fnd::Json> children = {}) {
    return {{"name", name}, {"children", fnd::Json(std::move(children))}};
}

TEST(HotLabels, FlattenedNodeBeforeChildren) {
    // The walk is depth first, with a parent ahead of its children. An element with an empty or
    // absent name adds nothing itself, yet its children are still visited, which is how C gets
    // into the fourth result. A top level that is not an array gives an empty list. Commas and the
    // word "children" inside a name do not split it.
    const std::vector<std::pair<fnd::Json, Strings>> cases{
        {fnd::Json::array({label("A", {label("B")})}), {"A", "B"}},
        {fnd::Json::array({label("篮球", {label("星河联赛", {label("海城飞鲨"), label("云岭雪豹")})}), label("足球")}),
         {"篮球", "星河联赛", "海城飞鲨", "云岭雪豹", "足球"}},
        {fnd::Json::array({label("New York名人堂"), label("甲,乙"), label("children name")}),
         {"New York名人堂", "甲,乙", "children name"}},
        {fnd::Json::array({label(""), "junk", {{"children", fnd::Json::array({label("C")})}}, label("D")}), {"C", "D"}},
        {fnd::Json::object({{"name", "A"}}), {}},
    };
    for (const auto& [answer, labels] : cases) {
        EXPECT_EQ(AttentionTeamManager::flattenHotLabels(answer), labels) << answer.dump();
    }
}

class PushTags : public ::testing::Test {
protected:
    // The catalogue must be loaded first, since the tests follow teams picked from it.
    void SetUp() override { followtest::loadCatalogue(followtest::smallCatalogue()); }
    static TagSet lastTags() {
        const auto calls = kit::PushService::shared().tagsCalls();
        // With no call recorded, an empty set makes the comparison fail normally; back() on an
        // empty vector would be undefined.
        return calls.empty() ? TagSet{} : calls.back().tags;
    }
};

TEST_F(PushTags, HotFollowedTeamsAddNameLeagueAndSport) {
    store().setFocusElememtStateWithTeamInfo(child(0, 1));  // 海城飞鲨, 星河联赛
    store().setFocusElememtStateWithTeamInfo(child(1, 1));  // 江东流星
    store().teamALlHotLabel = {"篮球", "海城飞鲨队"};
    store().updateUserHotPushState();
    // 海城飞鲨 counts as hot although the label reads 海城飞鲨队. 江东流星 matches neither label, so its name
    // and 足球 stay out.
    EXPECT_EQ(store().teamHotLabels, (TagSet{"海城飞鲨", "星河联赛", "篮球"}));
    // 篮球 and NBA would be sent without a hot team too, because no sport choice is stored here.
    EXPECT_EQ(lastTags(), (TagSet{"篮球", "NBA", "海城飞鲨", "星河联赛", versionTag()}));
}

TEST_F(PushTags, AnEmptyLeagueStaysOutOfTheTagSet) {
    auto catalogue = followtest::smallCatalogue();
    // Index 2 is the same team that child(0, 2) follows below. The changed catalogue has to be
    // loaded again, as SetUp has already loaded the unchanged one.
    catalogue[0]["list"][2]["league"] = "";
    followtest::loadCatalogue(catalogue);
    store().setFocusElememtStateWithTeamInfo(child(0, 2));  // 云岭雪豹 without league
    store().teamALlHotLabel = {"云岭雪豹"};
    store().updateUserHotPushState();
    // The empty league does enter teamHotLabels and is left out only when the tag set is built.
    EXPECT_TRUE(store().teamHotLabels.contains(""));
    EXPECT_EQ(lastTags(), (TagSet{"篮球", "NBA", "云岭雪豹", versionTag()}));
}

TEST_F(PushTags, SportVersionAndMallTagsWithoutHotTeams) {
    struct Case {
        std::optional<std::string> sport;
        bool visit;
        bool buy;
        TagSet tags;
    };
    // A missing sport choice gives the same sport tags as "0"; "1" gives 足球 alone and "2" gives
    // both sports.
    const std::vector<Case> cases{
        {std::nullopt, false, false, {"篮球", "NBA", versionTag()}},
        {"0", true, false, {"篮球", "NBA", versionTag(), "商城访问"}},
        {"1", true, true, {"足球", versionTag(), "商城访问", "商城购买"}},
        {"2", false, true, {"篮球", "NBA", "足球", versionTag(), "商城购买"}},
    };
    auto& defaults = fnd::UserDefaults::standard();
    for (const auto& item : cases) {
        if (item.sport) {
            defaults.setString(*item.sport, KRTOnlyCara::kSelectedKey);
        } else {
            // No choice means an absent key, not an empty text.
            defaults.removeObjectForKey(KRTOnlyCara::kSelectedKey);
        }
        // Both flags are written in every round because the defaults keep their values from the
        // round before.
        defaults.setBool(item.visit, "com.quorvex.mall.isVisit");
        defaults.setBool(item.buy, "com.quorvex.mall.isBuy");
        store().updateUserHotPushState();
        EXPECT_EQ(lastTags(), item.tags) << item.sport.value_or("none");
    }
}

TEST_F(PushTags, TheAliasIsTheRegistrationId) {
    store().pushAPServiceUpdate();
    kit::PushService::shared().setRegistrationIDForTesting("191e35f7e07e2d1a");
    store().pushAPServiceUpdate();
    const auto calls = kit::PushService::shared().tagsCalls();
    ASSERT_EQ(calls.size(), 2u);
    // Before a registration id exists, the tags are still sent, just without an alias.
    EXPECT_FALSE(calls[0].alias);
    EXPECT_EQ(calls[1].alias, "191e35f7e07e2d1a");
}

TEST_F(PushTags, ACommitClearsTheLabelChoiceAndSetsTheSameTagsTwice) {
    store().saveUserCustomFocusTeamWithArr({"海城飞鲨", "星河联赛"});
    EXPECT_EQ(store().getUserCustomFouceTeam(), (Strings{"海城飞鲨", "星河联赛"}));
    // Counted after the save, so a call made by saving the choice would not disturb the difference
    // of two checked below.
    const auto before = kit::PushService::shared().tagsCalls().size();
    store().setFocusElememtStateWithTeamInfo(child(0, 1));
    store().teamALlHotLabel = {"海城飞鲨"};
    store().attentionTeamChangeEvent();
    const auto calls = kit::PushService::shared().tagsCalls();
    ASSERT_EQ(calls.size(), before + 2);
    EXPECT_EQ(calls[before].tags, calls[before + 1].tags);
    EXPECT_TRUE(calls.back().tags.contains("海城飞鲨"));
    EXPECT_TRUE(store().getUserCustomFouceTeam().empty());
    // The stored flag is removed from the defaults, not merely reset to false.
    EXPECT_TRUE(fnd::UserDefaults::standard().objectForKey("userCustomHotFlag").is_null());
}

class HotLabelFetch : public FollowServerTest {};

TEST_F(HotLabelFetch, AskedAgainOnlyUntilAUsableAnswerCame) {
    const auto answerWith = [&](const fnd::Json& answer) {
        // The handler owns a copy of the text because it runs after answerWith has returned.
        server.route("GET", "/json/label/hot.php", [text = answer.dump()](const auto&) { return Reply::json(text); });
    };
    answerWith(fnd::Json::object({{"name", "A"}}));
    const auto hotRequests = [&] {
        std::size_t count = 0;
        for (const auto& request : server.requests()) count += request.path == "/json/label/hot.php";
        return count;
    };
    const auto tagCalls = [] { return kit::PushService::shared().tagsCalls().size(); };

    store().setUserPushLabels();
    ASSERT_TRUE(qvtest::runUntil([&] { return hotRequests() == 1; }));
    // The request being seen does not mean its answer was processed; the checks below need the
    // load to have ended.
    ASSERT_TRUE(qvtest::waitForLoadsToEnd()) << "the answer came";
    EXPECT_TRUE(store().hotString().empty()) << "an object is no usable answer";
    EXPECT_EQ(tagCalls(), 0u);

    answerWith(fnd::Json::array({label("篮球", {label("海城飞鲨")})}));
    store().setUserPushLabels();
    ASSERT_TRUE(qvtest::runUntil([&] { return tagCalls() == 1; }));
    EXPECT_EQ(hotRequests(), 2u);
    EXPECT_EQ(store().teamALlHotLabel, (Strings{"篮球", "海城飞鲨"}));
    EXPECT_FALSE(store().hotString().empty());
    EXPECT_EQ(server.lastRequest("/json/label/hot.php")->header("Host"), "www.qv.quorvex.test");

    store().setUserPushLabels();
    // Checked without waiting, so the labels already held must be used synchronously.
    EXPECT_EQ(tagCalls(), 2u) << "the tags are recomputed at once";
    // A wrongly sent request needs time to arrive, otherwise the unchanged count would prove
    // nothing.
    ASSERT_TRUE(qvtest::waitForLoadsToEnd());
    EXPECT_EQ(hotRequests(), 2u) << "not asked again";
}

}  // namespace
