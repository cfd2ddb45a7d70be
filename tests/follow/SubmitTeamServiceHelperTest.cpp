/*
 * Checks the upload of followed teams: the signed form that is posted, which answers count as
 * accepted, and when the first-time upload is sent, held or skipped. An accepted answer stores a
 * flag in the user defaults, and that flag stops later first-time uploads. A first-time upload
 * asked for before the followed list is known is held by the team store and goes out once the
 * store has loaded. The fixture answers the catalogue and hot-label requests as well, so that such
 * a load can finish.
 */
#include "core/DeviceTypeManager.h"
#include "core/YHKeychain.h"
#include "follow/AttentionTeamManager.h"
#include "follow/SubmitTeamServiceHelper.h"
#include "follow/TeamItem.h"
#include "platform/foundation/files/AppFolders.h"
#include "platform/foundation/files/UserDefaults.h"
#include "platform/foundation/json/JsonText.h"
#include "tests/follow/FollowTestSupport.h"

#include <gtest/gtest.h>

#include <fstream>

using followtest::store;

namespace {

using qvtest::Reply;


class TeamsUpload : public FollowServerTest {
protected:
    void SetUp() override {
        FollowServerTest::SetUp();
        // The handler reads the reply member on each request, so a test can change the answer
        // without setting the route again.
        server.route("POST", "/teams/put", [this](const auto&) { return reply; });
        server.route("GET", "/json/label/attention.htm",
                     [](const auto&) { return Reply::json(followtest::smallCatalogue().dump()); });
        server.route("GET", "/json/label/hot.php", [](const auto&) { return Reply::json("[]"); });
    }

    std::size_t uploads() const {
        std::size_t count = 0;
        for (const auto& request : server.requests()) count += request.path == "/teams/put";
        return count;
    }
    // Waits until every upload sent has had its answer (a wrongly sent one included).
    void settle() { EXPECT_TRUE(qvtest::waitForLoadsToEnd()); }
    static std::optional<std::string> uploadFlag() {
        // An empty optional means that no flag is stored; the tests wait for it to be filled as
        // the sign of an accepted upload.
        return fnd::UserDefaults::standard().stringForKey(SubmitTeamServiceHelper::kUploadFlagKey);
    }
    void loadStore() {
        bool loaded = false;
        store().setGetCustomFinishBlcok([&] { loaded = true; });
        store().teamPushLabelUpdate();
        ASSERT_TRUE(qvtest::runUntil([&] { return loaded; }));
        // The callback refers to the local variable loaded, so it has to be removed before this
        // function returns; a later load would otherwise write to a dead variable.
        store().setGetCustomFinishBlcok(nullptr);
    }

    Reply reply = Reply::json(R"({"status":"success"})");
};

TEST_F(TeamsUpload, SignedFormOfTheFollowedGroupsAndTeams) {
    // Opening an output stream does not create missing folders. The stream on the next line is a
    // temporary, closed at the end of its statement, so the key file is complete before the upload
    // reads it.
    std::filesystem::create_directories(fnd::AppFolders::library());
    std::ofstream(fnd::AppFolders::library() / "service-keys.json") << R"({"followTeamsSignKey": "a0b1c2d3e4f5a6b7"})";
    YHKeychain::keyChainSave("com.quorvex.client.udid", "UDID-0001");
    followtest::loadCatalogue(followtest::smallCatalogue());
    store().setFocusElememtStateWithTeamInfo(followtest::child(0, 0));  // 篮球 全部: 海城飞鲨, 云岭雪豹
    // A whole-group item with a league uploads the league; the one without uploads its sport text.
    store().setFocusElememtStateWithTeamInfo(followtest::child(1, 0));

    SubmitTeamServiceHelper::submitTeamsToService();
    ASSERT_TRUE(qvtest::runUntil([&] { return uploadFlag().has_value(); }));
    const auto request = server.lastRequest("/teams/put");
    ASSERT_TRUE(request);
    EXPECT_EQ(request->header("Host"), "attention.qv.quorvex.test");
    EXPECT_EQ(request->param("udid"), "UDID-0001");
    EXPECT_EQ(request->param("time"), "1797156000");
    // The signature can be compared with a constant because key, udid and time are all fixed in
    // this test.
    EXPECT_EQ(request->param("sign"), "d550980a750f3dfcf93d4772171f250f");
    EXPECT_EQ(request->param("device"), "ios-" + DeviceTypeManager::getDevicePlatform());

    const auto data = fnd::parseJson(request->param("data"));
    ASSERT_TRUE(data);
    // Parsing and dumping must give back the same text, which any extra whitespace would break.
    EXPECT_EQ(request->param("data"), fnd::dumpJson(*data)) << "compact JSON";
    EXPECT_EQ((*data)["checkedGroups"], fnd::Json::array({"篮球", "银河超级联赛"}));
    const auto teams = (*data)["chekedTeams"];
    // Following a 全部 item uploads the teams of its group: two from the first group and one from
    // the second.
    ASSERT_EQ(teams.size(), 3u) << "海城飞鲨 is listed twice in the catalogue, uploaded once";
    EXPECT_EQ(teams[0], (fnd::Json{{"alias", "飞鲨"}, {"key", "t1"}, {"league", "星河联赛"}, {"name", "海城飞鲨"},
                                   {"type", "篮球"}}));
    EXPECT_EQ(teams[1]["name"], "云岭雪豹");
    EXPECT_EQ(teams[1]["alias"], "");
    EXPECT_EQ(teams[2]["name"], "江东流星");
    EXPECT_EQ(uploadFlag(), "YES");
}

TEST_F(TeamsUpload, OnlyASuccessStatusSetsTheFlag) {
    followtest::loadCatalogue(followtest::smallCatalogue());
    // The last two answers are valid JSON delivered normally, but one has a number as status and
    // the other has no status at all.
    const std::vector<std::pair<const char*, Reply>> answers{
        {"server error", Reply::text("", 500)},
        {"failed", Reply::json(R"({"status":"fail"})")},
        {"status not text", Reply::json(R"({"status":1})")},
        {"a list", Reply::json(R"(["success"])")},
    };
    for (const auto& [what, answer] : answers) {
        reply = answer;
        // The server's request list grows over the rounds, so each round compares with its own
        // starting count.
        const auto before = uploads();
        SubmitTeamServiceHelper::submitTeamsToService();
        ASSERT_TRUE(qvtest::runUntil([&] { return uploads() > before; })) << what;
        // The upload is counted when it reaches the server, before the answer is handled. Reading
        // the flag without this wait could miss one set wrongly.
        settle();
        EXPECT_FALSE(uploadFlag()) << what;
    }
}

TEST_F(TeamsUpload, AnyStoredFlagStopsTheFirstTimeUpload) {
    followtest::loadCatalogue(followtest::smallCatalogue());
    // The value is 0 on purpose: the presence of the key decides, not what it holds.
    fnd::UserDefaults::standard().setInteger(0, SubmitTeamServiceHelper::kUploadFlagKey);
    SubmitTeamServiceHelper::firstTimeSubmitTeamsToService();
    settle();
    EXPECT_EQ(uploads(), 0u);
}

TEST_F(TeamsUpload, AFirstTimeUploadWaitsForTheFollowedList) {
    followtest::writeStoredFile(fnd::Json::array({{{"teamname", "江东流星"}, {"teamtypename", "1"}, {"teamkey", "t3"}}}));
    SubmitTeamServiceHelper::firstTimeSubmitTeamsToService();
    // Asking twice while held must still end in a single upload, which is checked after the load.
    SubmitTeamServiceHelper::firstTimeSubmitTeamsToService();
    settle();
    EXPECT_EQ(uploads(), 0u) << "held until the followed list is known";
    EXPECT_TRUE(store().isFirstTimeUploadHeld());

    // Loading the store is what releases the held upload; no further submit call is made before it
    // arrives.
    loadStore();
    ASSERT_TRUE(qvtest::runUntil([&] { return uploadFlag().has_value(); }));
    EXPECT_EQ(uploads(), 1u);
    const auto data = fnd::parseJson(server.lastRequest("/teams/put")->param("data"));
    ASSERT_TRUE(data);
    EXPECT_EQ((*data)["chekedTeams"][0]["name"], "江东流星");

    // Accepted once: later loads send nothing.
    SubmitTeamServiceHelper::firstTimeSubmitTeamsToService();
    settle();
    EXPECT_EQ(uploads(), 1u);
}

TEST_F(TeamsUpload, AUserWhoFollowsNothingIsUploadedOnceTheListIsKnown) {
    // Here the list is known before the upload is asked for, so an empty list means that nothing
    // is followed, and it is sent.
    loadStore();
    SubmitTeamServiceHelper::firstTimeSubmitTeamsToService();
    ASSERT_TRUE(qvtest::runUntil([&] { return uploadFlag().has_value(); }));
    const auto data = fnd::parseJson(server.lastRequest("/teams/put")->param("data"));
    ASSERT_TRUE(data);
    // Both entries are present as empty arrays rather than left out.
    EXPECT_EQ(*data, (fnd::Json{{"checkedGroups", fnd::Json::array()}, {"chekedTeams", fnd::Json::array()}}));
}

}  // namespace
