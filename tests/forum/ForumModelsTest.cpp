/*
 * Checks how a forum answer becomes a KRTBBSModel: which keys fill which fields, and what an
 * incomplete or misshapen answer gives. Each test parses with fnd::modelFromJson, and `model`
 * wraps a payload in a successful envelope so that a case can write just the `data` part. The
 * shape of `list` decides where it goes: an array fills the typed lists, an object the single
 * post.
 */
#include "forum/KRTBBSModel.h"
#include "platform/foundation/Json.h"

#include <gtest/gtest.h>

namespace {

using fnd::Json;

std::optional<KRTBBSModel> model(const Json& data) {
    return fnd::modelFromJson<KRTBBSModel>(Json{{"status", 1}, {"mesg", "ok"}, {"data", data}});
}

TEST(ForumModelsTest, AnArrayListFillsEveryListAndAnObjectOnlyTheOnePost) {
    // The rows do not say what they are, so each typed list reads the same array with its own
    // keys. The "id" of "31" becomes the text tid of a favourite and the number nid of a message,
    // and the text tid "8" becomes the number 8.
    const auto rows = model({{"list", Json::array({{{"tid", 7}, {"id", "31"}, {"pid", 9}, {"subject", "甲"}},
                                                   {{"tid", "8"}, {"subject", "乙"}}})}});
    ASSERT_TRUE(rows && rows->data);
    const auto& data = *rows->data;
    ASSERT_TRUE(data.topiclist && data.postlist && data.favlist && data.noticelist && data.replylist);
    EXPECT_EQ(data.topiclist->size(), 2u);
    EXPECT_EQ(data.topiclist->at(1).tid, 8);
    EXPECT_EQ(data.postlist->at(0).pid, 9);
    EXPECT_EQ(data.favlist->at(0).tid, "31");  // a favourite's "id"
    EXPECT_EQ(data.noticelist->at(0).nid, 31);  // a message's "id"
    EXPECT_EQ(data.replylist->at(0).subject, "甲");
    EXPECT_FALSE(data.list);

    const auto one = model({{"list", {{"pid", 44}, {"message", "<p>好</p>"}, {"upost", {{"pid", 40}, {"author", "甲"}}}}}});
    ASSERT_TRUE(one && one->data);
    ASSERT_TRUE(one->data->list);
    EXPECT_EQ(one->data->list->pid, 44);
    ASSERT_TRUE(one->data->list->upost);
    EXPECT_EQ(one->data->list->upost->author, "甲");
    EXPECT_FALSE(one->data->topiclist);
    EXPECT_FALSE(one->data->postlist);
}

TEST(ForumModelsTest, KeysAndConversionsFollowTheTables) {
    struct Case {
        const char* name;
        Json data;
        std::function<void(const KRTBBSDataModel&)> check;
    };
    const std::vector<Case> cases = {
        {"forum_name without name", {{"forum_name", "篮球讨论区"}}, [](const auto& d) { EXPECT_EQ(d.name, "篮球讨论区"); }},
        {"name wins", {{"name", "甲"}, {"forum_name", "乙"}}, [](const auto& d) { EXPECT_EQ(d.name, "甲"); }},
        {"numbers and numeric texts", {{"max_page", "3"}, {"cur_page", 1}, {"list", Json::array({{{"replies", 12}}})}},
         [](const auto& d) {
             // Conversion goes both ways: the text "3" is read into a number, and the number 12
             // below into a text.
             EXPECT_EQ(d.max_page, 3);
             EXPECT_EQ(d.cur_page, 1);
             EXPECT_EQ(d.topiclist->at(0).replies, "12");
         }},
        {"favourite description", {{"list", Json::array({{{"id", "5001"}, {"description", "收藏"}}})}},
         [](const auto& d) {
             EXPECT_EQ(d.favlist->at(0).tid, "5001");
             EXPECT_EQ(d.favlist->at(0).descript, "收藏");
         }},
        {"sun_list, not son",
         {{"forumlist", Json::array({{{"fid", 1}, {"name", "篮球"}, {"son", Json::array({{{"fid", 99}}})},
                                      {"sun_list", Json::array({{{"fid", "12"}, {"name", "篮球讨论区"}, {"threads", "25"}}})}}})},
          {"favList", Json::array({{{"fid", 21}}})}},
         [](const auto& d) {
             // The children come from "sun_list": the one found has fid 12, and the 99 under "son"
             // is ignored.
             ASSERT_EQ(d.forumlist.size(), 1u);
             ASSERT_EQ(d.forumlist[0].son.size(), 1u);
             EXPECT_EQ(d.forumlist[0].son[0].fid, 12);
             EXPECT_EQ(d.forumlist[0].son[0].threads, 25);
             EXPECT_FALSE(d.forumlist[0].close_son);
             ASSERT_EQ(d.myfavList.size(), 1u);
             EXPECT_EQ(d.myfavList[0].fid, 21);
         }},
        {"a poll", {{"special", 1}, {"poll_data", {{"title", "谁能夺冠"}, {"maxchoices", 2}}}},
         [](const auto& d) {
             EXPECT_EQ(d.special, 1);
             ASSERT_TRUE(d.poll_data);
             EXPECT_EQ(d.poll_data->title, "谁能夺冠");
         }},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(each.name);
        const auto read = model(each.data);
        ASSERT_TRUE(read && read->data);
        // An ASSERT that fails inside a check returns from that lambda alone, so the later cases
        // still run; the one above ends the whole test.
        each.check(*read->data);
    }
}

TEST(ForumModelsTest, AMissingDataOrANonObjectAnswerGivesNoPayloadOrNoModel) {
    // Without `data` the model still carries status and mesg, so the reason for a refusal is not
    // lost; the text "-1" becomes a number. An array at the top gives no model at all.
    const auto bare = fnd::modelFromJson<KRTBBSModel>(Json{{"status", "-1"}, {"mesg", "请先登录"}});
    ASSERT_TRUE(bare);
    EXPECT_EQ(bare->status, -1);
    EXPECT_EQ(bare->mesg, "请先登录");
    EXPECT_FALSE(bare->data);
    EXPECT_FALSE(fnd::modelFromJson<KRTBBSModel>(Json::array({1, 2})));
}

}  // namespace
