/*
 * Checks how comment records are built from the server's JSON. The first tests take
 * NeiyeCommentObj through tables of odd field values and ages, by way of commentFrom, which parses
 * text and creates the record. The depth tests feed it nested replies from replyChain and walk
 * down the resulting tree. The last test reads one JSON text into the two mapper models, QVComment
 * and KRTDiscuss, which treat the same keys differently. Ages depend on the fixed test clock, so
 * the expected texts hold only for that moment.
 */
#include "comments/KRTDiscuss.h"
#include "comments/NeiyeCommentObj.h"
#include "comments/QVComment.h"
#include "platform/foundation/json/JsonText.h"
#include "tests/support/TestEnvironment.h"

#include <gtest/gtest.h>

namespace {

// The parse result is used without a check, so a case must hold well-formed JSON. Odd values
// belong inside the fields, not in the syntax.
std::shared_ptr<NeiyeCommentObj> commentFrom(const std::string& json) {
    return BaseObject::create<NeiyeCommentObj>(*fnd::parseJson(json));
}

// The test clock stands at 2026-12-13 10:00:00 in Asia/Shanghai.
TEST(NeiyeCommentObjTest, ReadsTheCommentFieldsByTheRules) {
    // Each case carries its own check, as the fields of interest differ. Null content becomes an
    // empty string and a number becomes its digits. In the smiley case the address in front of the
    // file name is cut for both hosts, with or without the img tags around it. An ASSERT inside a
    // check leaves that check only.
    struct Case {
        const char* json;
        std::function<void(const NeiyeCommentObj&)> check;
    } cases[] = {
        {R"({"content":null})", [](const auto& c) { EXPECT_EQ(c.commentContent, ""); }},
        {R"({"content":1234})", [](const auto& c) { EXPECT_EQ(c.commentContent, "1234"); }},
        {R"({"content":"好球[img]http://cimg.qvcdn.quorvex.test/smilies/a.gif[/img] http://bbs.qv.quorvex.test/static/image/smiley/b.gif x http://cimg.qvcdn.quorvex.test/smilies/c.gif"})",
         [](const auto& c) { EXPECT_EQ(c.commentContent, "好球[img]a.gif[/img] b.gif x c.gif"); }},
        {R"({"username":"  球迷小王\n"})", [](const auto& c) { EXPECT_EQ(c.commentUsername, "球迷小王"); }},
        {R"({"room":null})", [](const auto& c) { EXPECT_EQ(c.room, 0); }},
        {R"({})", [](const auto& c) {
             // With no fields at all, the numbers are 0, while the id and the reply list stay
             // unset instead of empty. A missing time shows as just now.
             EXPECT_EQ(c.room, 0);
             EXPECT_EQ(c.order_id, 0);
             EXPECT_FALSE(c.commentID);
             EXPECT_FALSE(c.commentChildlist);
             EXPECT_EQ(c.commentShowTime, "刚刚");
         }},
        {R"({"room":"3","order_id":"17","id":88,"up":"5","down":0})", [](const auto& c) {
             // Types are converted both ways: the strings "3" and "17" are read as numbers, while
             // the numbers 88 and 0 are kept as text.
             EXPECT_EQ(c.room, 3);
             EXPECT_EQ(c.order_id, 17);
             EXPECT_EQ(c.commentID, "88");
             EXPECT_EQ(c.commentUp, "5");
             EXPECT_EQ(c.commentDown, "0");
         }},
        {R"({"order_id":"abc","userid":null})", [](const auto& c) {
             // Text that is no number gives 0, and a null user id counts as not given.
             EXPECT_EQ(c.order_id, 0);
             EXPECT_FALSE(c.commentUserid);
         }},
        {R"({"children":[]})", [](const auto& c) {
             // An empty array gives a list that is present but empty. A value that is no array, as
             // in the next case, gives no list at all.
             ASSERT_TRUE(c.commentChildlist);
             EXPECT_TRUE(c.commentChildlist->empty());
         }},
        {R"({"children":"none"})", [](const auto& c) { EXPECT_FALSE(c.commentChildlist); }},
        {R"({"children":[{"id":"2","children":[{"id":"3"}]}, 5]})", [](const auto& c) {
             ASSERT_TRUE(c.commentChildlist);
             // The size is asserted before front() is used, since front() on an empty list is
             // undefined.
             ASSERT_EQ(c.commentChildlist->size(), 1u);  // the number is no comment
             const auto& child = *c.commentChildlist->front();
             EXPECT_EQ(child.commentID, "2");
             ASSERT_TRUE(child.commentChildlist);
             EXPECT_EQ(child.commentChildlist->front()->commentID, "3");
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.json);
        c.check(*commentFrom(c.json));
    }
}

TEST(NeiyeCommentObjTest, ShowTimeByAge) {
    // Measured from 10:00:00, 3 seconds is just now and 30 seconds is within a minute. 900 seconds
    // make 15 minutes, and 5400 seconds are one and a half hours, cut down to 1. Two days back,
    // the server's own text is shown unchanged.
    struct Case {
        std::string createtime;
        std::string shown;
    } cases[] = {
        {"2026-12-13 09:59:57", "刚刚"},
        {"2026-12-13 09:59:30", "1分钟内"},
        {"2026-12-13 09:45:00", "15分钟前"},
        {"2026-12-13 08:30:00", "1小时前"},
        {"2026-12-11 10:00:00", "2026-12-11 10:00:00"},
        {"2026-12-13 11:00:00", "刚刚"},  // in the future
        {"昨天", "刚刚"},                  // unreadable
    };
    for (const auto& c : cases) {
        const auto comment = commentFrom(fnd::dumpJson(fnd::Json{{"createtime", c.createtime}}));
        EXPECT_EQ(comment->commentShowTime, c.shown) << c.createtime;
        // The raw time is kept as it came, even when it lies in the future or cannot be read.
        EXPECT_EQ(comment->commentCreatetime, c.createtime);
    }
}

// Builds a chain of `levels` comments, each the only reply of the one before.
fnd::Json replyChain(int levels) {
    // The chain is built from the inside out. For 3 levels it starts with id 3, wraps that as the
    // only reply of id 2, and then wraps id 2 in id 1. Each id is thus its level, and the
    // innermost comment has no children key.
    fnd::Json innermost = {{"id", std::to_string(levels)}};
    for (int level = levels - 1; level >= 1; --level) {
        innermost = fnd::Json{{"id", std::to_string(level)}, {"children", fnd::Json::array({innermost})}};
    }
    return innermost;
}

TEST(NeiyeCommentObjTest, DeepRepliesAreAttachedAtTheDeepestLevel) {
    const auto top = BaseObject::create<NeiyeCommentObj>(replyChain(40));
    const NeiyeCommentObj* record = top.get();
    int depth = 1;
    // The walk goes on only while there is exactly one reply, so it stops at the record where the
    // flattened replies are gathered.
    while (record->commentChildlist && record->commentChildlist->size() == 1) {
        record = record->commentChildlist->front().get();
        ++depth;
    }
    // Level 31 holds the replies of levels 32 to 40, in order, with no replies of their own.
    EXPECT_EQ(depth, NeiyeCommentObj::kMaxReplyDepth - 1);
    ASSERT_TRUE(record->commentChildlist);
    // Of the 40 levels, 31 keep their nesting, which leaves 40 - 31 = 9 replies side by side.
    ASSERT_EQ(record->commentChildlist->size(), 9u);
    for (std::size_t i = 0; i < 9; ++i) {
        // Index 0 is id 32 and index 8 is id 40, so the former nesting order becomes the list
        // order.
        EXPECT_EQ(record->commentChildlist->at(i)->commentID, std::to_string(32 + i));
        EXPECT_FALSE(record->commentChildlist->at(i)->commentChildlist);
    }
}

TEST(NeiyeCommentObjTest, ShallowRepliesKeepTheirNesting) {
    // A chain of exactly the greatest depth is the boundary case: its last level is a single
    // reply, so the tree looks the same as the input.
    const auto top = BaseObject::create<NeiyeCommentObj>(replyChain(NeiyeCommentObj::kMaxReplyDepth));
    const NeiyeCommentObj* record = top.get();
    int depth = 1;
    while (record->commentChildlist && !record->commentChildlist->empty()) {
        EXPECT_EQ(record->commentChildlist->size(), 1u);
        record = record->commentChildlist->front().get();
        ++depth;
    }
    EXPECT_EQ(depth, NeiyeCommentObj::kMaxReplyDepth);
}

TEST(NeiyeCommentObjTest, MapperRecords) {
    // The id and discussid differ on purpose, to show which key each model reads. The floor is a
    // string here and must still arrive as a number.
    const auto json = *fnd::parseJson(R"({"id":"7","discussid":"99","content":"  好 \n","floor":"12","order_id":3,
        "children":[{"id":"8","content":"回复","children":[{"id":"9"}]}],"username":"老王"})");
    const auto comment = fnd::modelFromJson<QVComment>(json);
    ASSERT_TRUE(comment);
    EXPECT_EQ(comment->commentId, "7");
    EXPECT_EQ(comment->discussid, "99");
    EXPECT_EQ(comment->floor, 12);
    EXPECT_EQ(comment->order_id, 3);
    ASSERT_EQ(comment->children.size(), 1u);
    // QVComment keeps its replies as plain JSON, so they are read by key and not as records.
    EXPECT_EQ(comment->children[0]["id"], "8");

    const auto discuss = fnd::modelFromJson<KRTDiscuss>(json);
    ASSERT_TRUE(discuss);
    // KRTDiscuss takes its discussid from the key id, hence 7 and not the 99 stored under
    // discussid.
    EXPECT_EQ(discuss->discussid, "7");
    EXPECT_EQ(discuss->content(), "好");
    EXPECT_EQ(discuss->username, "老王");
    ASSERT_EQ(discuss->children.size(), 1u);
    EXPECT_EQ(discuss->children[0].discussid, "8");
    ASSERT_EQ(discuss->children[0].children.size(), 1u);
    // Replies of KRTDiscuss are records of the same type and are mapped at each level, unlike the
    // plain JSON above.
    EXPECT_EQ(discuss->children[0].children[0].discussid, "9");
}

}  // namespace
