/*
 * Runs the whole catalogue load against a loopback server, with a choice already stored.
 * teamPushLabelUpdate() fetches the catalogue and the hot labels, and the push tags come last, so
 * the test waits for them before checking anything.
 */
#include "follow/AttentionTeamManager.h"
#include "follow/TeamItem.h"
#include "platform/kits/PushService.h"
#include "tests/follow/FollowTestSupport.h"

#include <gtest/gtest.h>

namespace {

using qvtest::Reply;

fnd::Json node(const std::string& name, std::vector<fnd::Json> children = {}) {
    return {{"name", name}, {"children", fnd::Json(std::move(children))}};
}

class CatalogueLoad : public FollowServerTest {};

TEST_F(CatalogueLoad, AppliesTheStoredChoiceCallsTheFinishBlockAndSetsTheTags) {
    server.route("GET", "/json/label/attention.htm",
                 [](const auto&) { return Reply::json(followtest::smallCatalogue().dump()); });
    server.route("GET", "/json/label/hot.php", [](const auto&) {
        return Reply::json(fnd::Json::array({node("篮球", {node("海城飞鲨"), node("金港火凤")})}).dump());
    });
    followtest::writeStoredFile(fnd::Json::array({{{"teamname", "海城飞鲨"}, {"teamtypename", "0"}, {"teamkey", "t1"}}}));
    auto& store = AttentionTeamManager::sharedManager();
    int finished = 0;
    std::size_t followedWhenFinished = 0;
    store.setGetCustomFinishBlcok([&] {
        ++finished;
        // The count is taken inside the block to prove the order: the stored team is already
        // applied when the block runs.
        followedWhenFinished = store.teamCustomItem.size();
    });
    EXPECT_FALSE(store.isCatalogueLoaded());

    store.teamPushLabelUpdate();
    ASSERT_TRUE(qvtest::runUntil([] { return !kit::PushService::shared().tagsCalls().empty(); }));
    EXPECT_EQ(finished, 1);
    EXPECT_EQ(followedWhenFinished, 1u);
    EXPECT_TRUE(store.isCatalogueLoaded());
    EXPECT_TRUE(followtest::child(0, 1)->infoSelectState);
    EXPECT_TRUE(followtest::child(2, 1)->infoSelectState);
    EXPECT_EQ(focusType, 0);
    // 金港火凤 is in the hot answer but not followed, so it is left out. 星河联赛 is not in that answer
    // and comes from the followed team.
    EXPECT_EQ(store.teamHotLabels, (std::set<std::string>{"海城飞鲨", "星河联赛", "篮球"}));
    EXPECT_TRUE(kit::PushService::shared().tagsCalls().back().tags.contains("星河联赛"));
}

}  // namespace
