/*
 * Pins what the forum client puts on the wire and what it reports back. The main test runs a table
 * of calls against the loopback server and compares the method, path, host and decoded fields of
 * each request with its row. A second test covers the label list that the board request builds
 * from settings and followed teams, and a third the order of states the result block sees on
 * success and on failure. The server needs its routes before a call is made, and results arrive
 * only while the tests wait for them.
 */
#include "core/KRTOnlyCara.h"
#include "follow/AttentionTeamManager.h"
#include "forum/HttpClientBBS.h"
#include "platform/foundation/files/UserDefaults.h"
#include "tests/forum/ForumTestSupport.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace {

using forumtest::Json;
using Fields = std::multimap<std::string, std::string>;
using Call = std::function<std::uint64_t(HttpClientBBS::Block)>;

// A parameter object with one picture part.
class OnePicture : public HttpClientParam {
public:
    // Declares the parameters valid, so that the upload goes ahead.
    bool paramLegal() const override { return true; }
    std::vector<HttpClientUploadParam> uploadArray() const override {
        HttpClientUploadParam part;
        // Three bytes are enough, since the tests look at the names of the part and not at its
        // content.
        part.file = fnd::Bytes{'j', 'p', 'g'};
        part.name = "post_pic[]";
        part.fileName = "imgS0.jpg";
        part.mimeType = "image/jpg,image/gif,image/png,image/jpeg";
        return {part};
    }
    // Tells the client that the upload list is the only optional operation this object offers.
    bool responds(Op op) const override { return op == Op::UploadArray; }
};

// One call and the request it must produce. Rows leave multipart out unless the call uploads
// pictures.
struct Row {
    const char* name;
    Call call;
    const char* method;
    const char* path;
    // Equal keys are kept side by side, so a field sent twice would show as a difference instead
    // of vanishing.
    Fields fields;  // what the server decodes, beside the client's common fields
    bool multipart = false;
};

// Left out of the comparison with a row and checked separately, because they come with every
// request or, like udid, depend on its kind.
const std::set<std::string> kCommon = {"appname", "_platform", "version_code", "udid"};

class ForumRequestsTest : public forumtest::ForumTest {
protected:
    // Runs the call; answers the fields the server decoded and whether state 0 came inside it.
    std::optional<qvtest::ReceivedRequest> send(const Row& row, bool& startedInside) {
        // Several rows share a path, so the requests already seen there are counted first. Waiting
        // for one more makes the last request on that path the one from this call.
        const std::size_t before = requestsFor(row.path);
        bool started = false;
        row.call([&started](int state, HttpClient&) {
            if (state == HttpClient::kStateStart) started = true;
        });
        // Read before anything waits, so it is true only if the start state was reported during
        // the call itself.
        startedInside = started;
        if (!waitForRequests(row.path, before + 1)) return std::nullopt;
        // Lets the answer be delivered while the block's reference to the local flag is still
        // valid.
        qvtest::waitForLoadsToEnd();
        return plain.lastRequest(row.path);
    }
};

TEST_F(ForumRequestsTest, EachCallSendsItsRowOnTheForumHost) {
    // Shared by the rows that upload: the topic, the poll and the reply.
    auto picture = std::make_shared<OnePicture>();
    // Negative ids are sent as empty fields, not left out. Zero depends on the call: it stays "0"
    // for the uid of topic lists or the tid of a vote up, but becomes empty for the pid of a
    // report, the tid of a poll vote and last_tid of a board list. With floor 0 the post list
    // drops both post_position and last_pid, even though 88 is passed; with floor 3 both are sent,
    // and last_pid 0 becomes empty.
    const std::vector<Row> rows = {
        {"board list", [](auto b) { return HttpClientBBS::requestBBSColumnDataWithHttpResultBlock(b); }, "POST",
         "/forum/forum", {{"device", "ios"}, {"fav_list", ""}}},
        {"member info", [](auto b) { return HttpClientBBS::requestBBSMyInfoDataWithHttpResultBlock(b); }, "GET",
         "/user/userinfo", {}},
        {"my topics without platform",
         [](auto b) { return HttpClientBBS::requestBBSMyTopicDataByFid(-1, 1, 10, 0, std::nullopt, b); }, "GET",
         "/forum/thread_list", {{"fid", ""}, {"page", "1"}, {"per_page_num", "10"}, {"uid", "0"}, {"device", "ios"}}},
        {"member topics",
         [](auto b) { return HttpClientBBS::requestBBSMyTopicDataByFid(0, 2, 10, 77, std::string("bbs"), b); }, "GET",
         "/forum/thread_list",
         {{"fid", "0"}, {"page", "2"}, {"per_page_num", "10"}, {"uid", "77"}, {"device", "ios"}, {"platform", "bbs"}}},
        {"favourites", [](auto b) { return HttpClientBBS::requestBBSMyFavoriteDataByIdType("tid", 1, 10, b); }, "GET",
         "/favorite/list", {{"idtype", "tid"}, {"page", "1"}, {"per_page_num", "10"}, {"device", "ios"}}},
        {"replies", [](auto b) { return HttpClientBBS::requestBBSMyReplyByPage(3, 10, b); }, "GET", "/user/user_post",
         {{"page", "3"}, {"per_page_num", "10"}, {"device", "ios"}}},
        {"messages", [](auto b) { return HttpClientBBS::requestBBSMyNoticeDataByPage(0, 10, 0, b); }, "GET",
         "/message/list", {{"page", "0"}, {"per_page_num", "10"}, {"last_id", "0"}, {"device", "ios"}}},
        {"follow", [](auto b) { return HttpClientBBS::addfavoriteById(12, "fid", "篮球讨论区", "", b); }, "GET",
         "/favorite/add", {{"id", "12"}, {"idtype", "fid"}, {"title", "篮球讨论区"}, {"description", ""}, {"device", "ios"}}},
        {"unfollow", [](auto b) { return HttpClientBBS::cancleFavoriteById(12, "fid", b); }, "GET", "/favorite/del",
         {{"id", "12"}, {"idtype", "fid"}, {"device", "ios"}}},
        {"up vote", [](auto b) { return HttpClientBBS::postUpAndDownByTid(0, -1, "support", b); }, "GET",
         "/forum/post_up_down", {{"tid", "0"}, {"pid", ""}, {"do", "support"}, {"device", "ios"}}},
        {"topic", [picture](auto b) {
             // With special 0 the poll arguments are given but must not reach the server.
             return HttpClientBBS::sendTopicByFid(12, "标题", "内容", 0, 1, 2, "7", {"甲", "乙"}, picture, b);
         }, "POST", "/forum/post",
         {{"fid", "12"}, {"title", "标题"}, {"content", "内容"}, {"device", "ios"}, {"special", "0"}}, true},
        {"poll with equal options", [picture](auto b) {
             // With special 1 the poll fields appear. The two equal options survive because each
             // has its own index in its key.
             return HttpClientBBS::sendTopicByFid(12, "投票", "选一个", 1, 1, 2, "7", {"同", "同"}, picture, b);
         }, "POST", "/forum/post",
         {{"fid", "12"}, {"title", "投票"}, {"content", "选一个"}, {"device", "ios"}, {"special", "1"}, {"overt", "1"},
          {"maxchoice", "2"}, {"expiration", "7"}, {"polloption[0]", "同"}, {"polloption[1]", "同"}}, true},
        {"posts without floor",
         [](auto b) { return HttpClientBBS::requestBBSTopicDataByTid(5001, 1, 10, -1, "", 0, 88, b); }, "GET",
         "/forum/post_list",
         {{"tid", "5001"}, {"page", "1"}, {"per_page_num", "10"}, {"uid", ""}, {"order_type", ""}, {"device", "ios"}}},
        {"posts at floor 3",
         [](auto b) { return HttpClientBBS::requestBBSTopicDataByTid(5001, 1, 10, -1, "desc", 3, 0, b); }, "GET",
         "/forum/post_list",
         {{"tid", "5001"}, {"page", "1"}, {"per_page_num", "10"}, {"uid", ""}, {"order_type", "desc"}, {"device", "ios"},
          {"post_position", "3"}, {"last_pid", ""}}},
        {"reply", [picture](auto b) { return HttpClientBBS::sendReplyByTid(5001, -1, "好球", picture, b); }, "POST",
         "/forum/comment", {{"tid", "5001"}, {"replay_id", ""}, {"content", "好球"}, {"device", "ios"}}, true},
        {"sticky topics", [](auto b) { return HttpClientBBS::requestBBSTOPTopicDataByFid(-3, b); }, "GET",
         "/forum/top_thread", {{"fid", ""}, {"device", "ios"}}},
        {"hot replies", [](auto b) { return HttpClientBBS::requestBBSHotReplyPostDataByTid(0, b); }, "GET",
         "/forum/hot_post", {{"tid", "0"}, {"device", "ios"}}},
        {"board topics, first page",
         [](auto b) { return HttpClientBBS::requestBBSTopicDataByFid(12, 1, 10, -1, 0, "", b); }, "GET",
         "/forum/forum_thread_list",
         {{"fid", "12"}, {"page", "1"}, {"per_page_num", "10"}, {"uid", ""}, {"last_tid", ""}, {"last_post_time", ""},
          {"device", "ios"}}},
        {"report", [](auto b) { return HttpClientBBS::requestBBSUserReportByPid(0, 0, "广告", b); }, "POST",
         "/user/report", {{"pid", ""}, {"posttableid", "0"}, {"reason", "广告"}}},
        {"vote", [](auto b) { return HttpClientBBS::requestBBSVoteWithTid(0, {"2", "5"}, b); }, "POST", "/forum/poll",
         {{"tid", ""}, {"options[0]", "2"}, {"options[1]", "5"}}},
    };
    // All methods are accepted here, so a call that used the wrong one is still answered and fails
    // at the method check instead of running into the wait.
    for (const auto& row : rows)
        plain.route("*", row.path, [](const auto&) { return qvtest::Reply::json(R"({"status":1,"mesg":"ok"})"); });
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        bool startedInside = false;
        const auto request = send(row, startedInside);
        ASSERT_TRUE(request);
        EXPECT_TRUE(startedInside);
        EXPECT_EQ(request->method, row.method);
        EXPECT_EQ(request->path, row.path);
        // The connection goes to the loopback server, yet the request must still name the forum
        // host.
        EXPECT_EQ(request->header("Host"), "bbs.qv.quorvex.test");
        Fields own;
        for (const auto& [key, value] : request->params)
            if (!kCommon.count(key)) own.emplace(key, value);
        // An exact comparison: a missing field fails, and so does an extra one.
        EXPECT_EQ(own, row.fields);
        EXPECT_EQ(request->param("appname"), "quorvex");
        EXPECT_EQ(request->param("_platform"), "ios");
        EXPECT_FALSE(request->param("version_code").empty());
        // Uploads carry no udid field, while the other requests carry it exactly once.
        EXPECT_EQ(request->params.count("udid"), row.multipart ? 0u : 1u);
        if (row.multipart) {
            ASSERT_EQ(request->files.size(), 1u);
            EXPECT_EQ(request->files[0].name, "post_pic[]");
            EXPECT_EQ(request->files[0].fileName, "imgS0.jpg");
        }
    }
}

TEST_F(ForumRequestsTest, BoardsAskForTheChosenSportsLabelsAndTheFollowedHotLabelsOnceSorted) {
    plain.route("*", "/forum/forum", [](const auto&) { return qvtest::Reply::json("{}"); });
    // The stored choice supplies the basketball label, which the followed labels below do not
    // contain. In the table test nothing is stored, and there fav_list is empty and _only_care is
    // not sent.
    fnd::UserDefaults::standard().setString("2", KRTOnlyCara::kSelectedKey);
    AttentionTeamManager::sharedManager().teamHotLabels = {"NBA", "飞鹰", "足球"};
    HttpClientBBS::requestBBSColumnDataWithHttpResultBlock([](int, HttpClient&) {});
    ASSERT_TRUE(waitForRequests("/forum/forum", 1));
    // Labels found more than once are listed once. The order is that of the characters' codes, so
    // the Latin name comes before the Chinese ones.
    EXPECT_EQ(plain.lastRequest("/forum/forum")->param("fav_list"), "NBA,篮球,足球,飞鹰");
    EXPECT_EQ(plain.lastRequest("/forum/forum")->param("_only_care"), "3");
}

TEST_F(ForumRequestsTest, TheAnswerAndTheFailureReachTheBlockWithTheirStates) {
    plain.route("GET", "/forum/hot_post", [](const auto&) { return qvtest::Reply::json(R"({"status":1,"data":{"list":[]}})"); });
    // Status 500 has to end in the failure state, whatever the body says.
    plain.route("GET", "/forum/top_thread", [](const auto&) { return qvtest::Reply::text("gone", 500); });
    std::vector<int> states;
    fnd::Json answer;
    HttpClientBBS::requestBBSHotReplyPostDataByTid(1, [&](int state, HttpClient& client) {
        states.push_back(state);
        // The client is only lent to the block as a reference, so the answer is copied out for the
        // checks below.
        if (state == HttpClient::kStateSuccess) answer = client.response.response;
    });
    std::vector<int> failed;
    HttpClientBBS::requestBBSTOPTopicDataByFid(12, [&](int state, HttpClient& client) {
        failed.push_back(state);
        if (state == HttpClient::kStateFailure) EXPECT_TRUE(client.requestHTTPError);
    });
    // Both requests run at the same time; each is finished after two reports, the start and the
    // outcome.
    ASSERT_TRUE(qvtest::runUntil([&] { return states.size() == 2 && failed.size() == 2; }));
    EXPECT_EQ(states, (std::vector<int>{0, 1}));
    EXPECT_EQ(answer["status"], 1);
    // A failed request reports 2 in place of 1 and never passes through success.
    EXPECT_EQ(failed, (std::vector<int>{0, 2}));
}

}  // namespace
