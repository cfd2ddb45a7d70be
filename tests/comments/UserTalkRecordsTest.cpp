/*
 * Checks how server records become the row models that the user centre shows. JSON is first read
 * into a record, a comment, a notice or a friend entry, and a static method of the row model then
 * turns that record into texts, votes and a target to open. Numbers may arrive as text and the
 * other way round, and nested parts may be missing or of the wrong type, so many cases look at
 * what is left in the row then.
 */
#include "comments/QVComment.h"
#include "comments/QVTalk.h"
#include "comments/QVUserFriend.h"
#include "comments/QVUserListModel.h"
#include "comments/QVUserTalkModel.h"
#include "platform/foundation/Json.h"
#include "tests/support/TestEnvironment.h"

#include <gtest/gtest.h>

namespace {

using fnd::Json;

// The record is dereferenced without a check, so these two helpers are for JSON that does give a
// record; even an empty object does.
QVUserTalkModel commentRow(const Json& dic) { return QVUserTalkModel::modelWithComment(*fnd::modelFromJson<QVComment>(dic)); }
QVUserTalkModel noticeRow(const Json& dic) { return QVUserTalkModel::modelWithTalk(*fnd::modelFromJson<QVTalk>(dic)); }

class UserTalkRecordsTest : public ManualClockTest {};

TEST_F(UserTalkRecordsTest, TheClientLineOfACommentFollowsItsDeviceThenItsPlatform) {
    struct Case {
        Json dic;
        std::optional<std::string> source;
    };
    // A device name wins over the platform, and an empty one counts as missing, so "pc" decides in
    // the second case. The platform is searched for a part, as "web-ios" shows, and case matters:
    // "IOS" gives no line at all.
    const std::vector<Case> cases = {
        {{{"device", "iPhone 6"}, {"platform", "android"}}, "来自iPhone 6"},
        {{{"device", ""}, {"platform", "pc"}}, "来自Quorvex"},
        {{{"platform", "web-ios"}}, "来自iOS客户端"},
        {{{"platform", "android"}}, "来自Android客户端"},
        {{{"platform", "IOS"}}, std::nullopt},
        {{{"platform", "wap"}}, std::nullopt},
        {Json::object(), std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(commentRow(c.dic).source, c.source) << c.dic.dump();
}

TEST_F(UserTalkRecordsTest, ACommentRowCarriesItsTextsVotesAndTarget) {
    const auto row = commentRow({{"id", "123ab"}, {"content", "好球"}, {"username", "江边看球"}, {"createtime", "昨天 20:00"},
                                 {"up", "7"}, {"down", 2}, {"filename", "a-b-c"}, {"floor", "12"}});
    EXPECT_EQ(row.userName, "江边看球");
    EXPECT_EQ(row.date, "昨天 20:00");
    EXPECT_EQ(row.content.string(), "好球");
    // One run with default attributes means that the text is neither struck nor coloured, unlike a
    // locked notice.
    EXPECT_EQ(row.content.runs().size(), 1u);
    EXPECT_EQ(row.content.runs()[0].attributes, gfx::TextAttributes{});
    EXPECT_EQ(row.praiseNum, "7");
    EXPECT_EQ(row.disgustNum, "2");
    EXPECT_EQ(row.fileName, "a-b-c");
    EXPECT_EQ(row.floor, 12);
    // The id is read as a leading whole number, so "123ab" gives 123. The "-5" case below shows
    // that blanks and a sign in front are accepted as well.
    EXPECT_EQ(row.showId, 123);
    EXPECT_FALSE(row.reply);
    EXPECT_FALSE(row.info);
    // No id at all: the row scrolls to nothing.
    EXPECT_EQ(commentRow(Json::object()).showId, 0);
    EXPECT_EQ(commentRow({{"id", "  -5x"}}).showId, -5);
}

TEST_F(UserTalkRecordsTest, ANoticeRowQuotesTheAnsweredCommentAndStrikesALockedReply) {
    const Json notice{{"id", 9},
                      {"createtime", "12-14 10:30"},
                      {"platform", "iphone-mobile-app"},
                      {"content",
                       {{"c_username", "老李说球"}, {"c_content", "说得对"}, {"p_content", "今天打得好"},
                        {"c_filename", "x-y"}, {"floor", 3}, {"p_id", "88001"}, {"status", "locked"}, {"info", "已屏蔽"}}}};
    // The row shows the reply, from the members starting with c_, and quotes the answered comment,
    // from those starting with p_. Its target is p_id, so showId is 88001 and not the notice's own
    // id 9. The platform matches by the "mobile" within it.
    const auto row = noticeRow(notice);
    EXPECT_EQ(row.userName, "老李说球");
    EXPECT_EQ(row.reply, "对\"今天打得好\"的回复");
    EXPECT_EQ(row.date, "12-14 10:30");
    EXPECT_EQ(row.info, "已屏蔽");
    EXPECT_EQ(row.source, "来自手机客户端");
    EXPECT_EQ(row.fileName, "x-y");
    EXPECT_EQ(row.floor, 3);
    EXPECT_EQ(row.showId, 88001);
    // A notice has no votes, so they stay unset instead of becoming "0", and a row can tell the
    // two apart.
    EXPECT_FALSE(row.praiseNum);
    EXPECT_FALSE(row.disgustNum);
    const auto struck = row.content.attributesAt(0);
    EXPECT_TRUE(struck.strikethrough);
    EXPECT_EQ(struck.color, gfx::Color::lightGray());
    EXPECT_EQ(struck.strikethroughColor, gfx::Color::lightGray());

    // Only the exact "locked" strikes; a notice without a platform comes from the web.
    Json other = notice;
    // The status belongs to the nested content but the platform to the notice itself, so the two
    // changes are made at different levels.
    other["content"]["status"] = "Locked";
    other.erase("platform");
    const auto plain = noticeRow(other);
    EXPECT_FALSE(plain.content.attributesAt(0).strikethrough);
    EXPECT_EQ(plain.source, "来自网页");
}

TEST_F(UserTalkRecordsTest, MissingNestedMembersLeaveEmptyTexts) {
    // A null, a text and an array in place of the content object are all read as no content. The
    // quote keeps its frame around an empty text, the note stays unset, and showId is 0 because
    // the notice's own id never takes the place of p_id.
    for (const Json& content : {Json(nullptr), Json("text"), Json::array()}) {
        const auto row = noticeRow({{"id", 1}, {"content", content}, {"platform", "web"}});
        EXPECT_EQ(row.userName, "") << content.dump();
        EXPECT_TRUE(row.content.empty());
        EXPECT_EQ(row.reply, "对\"\"的回复");
        EXPECT_FALSE(row.info);
        EXPECT_EQ(row.showId, 0);
    }
    // The member is a text here instead of an object, so the name and avatar are empty while the
    // entry's own id and platform survive.
    const auto friendOnly = fnd::modelFromJson<QVUserFriend>(Json{{"userid", "20001"}, {"platform", "mobile"}, {"user", "x"}});
    ASSERT_TRUE(friendOnly);
    const auto listed = QVUserListModel::modelWithUserFriend(*friendOnly);
    EXPECT_EQ(listed.userId, "20001");
    EXPECT_EQ(listed.platform, "mobile");
    EXPECT_EQ(listed.userName, "");
    EXPECT_EQ(listed.iconURL, "");
}

TEST_F(UserTalkRecordsTest, AFanRowTakesTheNameAndAvatarOfItsMember) {
    const auto entry = fnd::modelFromJson<QVUserFriend>(
        Json{{"userid", 20002}, {"platform", "bbs"}, {"updatetime", "t"},
             {"user", {{"username", "老李说球"}, {"logo", "http://img/a.png"}, {"fansnum", 3}}}});
    ASSERT_TRUE(entry);
    const auto row = QVUserListModel::modelWithUserFriend(*entry);
    // The id came as a number and is kept as text, the form in which the pages pass user ids on.
    EXPECT_EQ(row.userId, "20002");
    EXPECT_EQ(row.platform, "bbs");
    EXPECT_EQ(row.userName, "老李说球");
    EXPECT_EQ(row.iconURL, "http://img/a.png");
}

}  // namespace
