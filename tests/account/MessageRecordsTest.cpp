/*
 * Checks that both message classes, and a notice with its nested comment, map from JSON to objects
 * as expected, that messages compare by id, and that an archived list keeps its fields. A table
 * row is then filled from such a record, and its label texts, colours and height are compared with
 * exact values. Several tests share one JSON record and change just the field they examine. The
 * row tests run with a fixed text measurer installed, because the expected heights follow from
 * exact text widths.
 */
#include "account/KRTNotice.h"
#include "account/KRTNoticeMessage.h"
#include "account/QVUserMessage.h"
#include "account/QVUserMessageViewCell.h"
#include "platform/foundation/files/KeyedArchive.h"
#include "platform/graphics/FixedTextMeasurer.h"
#include "platform/ui/controls/Label.h"
#include "platform/ui/table/TableView.h"

#include <gtest/gtest.h>

namespace {

// The empty readtime makes this an unread message and messageType 0 gives it the private label.
// RowShowsReadStateAndKind overrides both on its own copy.
const fnd::Json kPrivateMessage = {{"id", 5},          {"type", "message"},  {"messageType", 0},
                                   {"title", "欢迎"},  {"content", "<p>x</p>"}, {"createtime", "2026-12-01 10:00"},
                                   {"readtime", ""},   {"message_id", 5},     {"usercode", 42},
                                   {"username", "球迷小王"}};

TEST(MessageRecordsTest, MappingKeepsTheIdUnderIdBothWays) {
    const auto record = fnd::modelFromJson<QVUserMessage>(kPrivateMessage);
    ASSERT_TRUE(record);
    EXPECT_EQ(record->noticeMessageID, 5);
    EXPECT_EQ(record->usercode, 42);
    EXPECT_EQ(record->title, "欢迎");
    const auto back = record->toJson();
    EXPECT_EQ(back["id"], 5);
    EXPECT_FALSE(back.contains("noticeMessageID"));
    // Passing one class's output through the other must give identical JSON, so a key that only
    // QVUserMessage writes would fail here.
    EXPECT_EQ(fnd::modelFromJson<KRTNoticeMessage>(back)->toJson(), back);
}

TEST(MessageRecordsTest, RecordsOfBothClassesAreEqualByIdWhateverElseTheyHold) {
    const auto list = *fnd::modelFromJson<QVUserMessage>(kPrivateMessage);
    const auto centre = *fnd::modelFromJson<KRTNoticeMessage>(fnd::Json{{"id", 5}, {"title", "另一个标题"}});
    // The second record has another title and no other fields, so only the shared id can make the
    // two equal. Both directions are checked because each class has its own isEqual to call.
    EXPECT_TRUE(centre.isEqual(list));
    EXPECT_TRUE(list.isEqual(centre));
    auto other = list;
    other.noticeMessageID = 6;
    EXPECT_FALSE(other.isEqual(centre));
    auto twin = other;
    EXPECT_TRUE(other.isEqual(twin)) << "different ids, all fields equal";
    EXPECT_EQ(other.hash(), twin.hash());
}

TEST(MessageRecordsTest, ArchivedListComesBackWithEveryField) {
    auto record = std::make_shared<KRTNoticeMessage>(*fnd::modelFromJson<KRTNoticeMessage>(kPrivateMessage));
    const auto data = fnd::KeyedArchive::archiveList(std::vector{record}, "root");
    ASSERT_TRUE(data);
    const auto back = fnd::KeyedArchive::unarchiveList<KRTNoticeMessage>(*data, "root");
    ASSERT_TRUE(back && back->size() == 1);
    // Compared as JSON because isEqual would already be satisfied by a matching id and would miss
    // a field lost in the archive.
    EXPECT_EQ((*back)[0]->toJson(), record->toJson());
}

TEST(MessageRecordsTest, ReplyNoticeMapsItsNestedComment) {
    const auto notice = fnd::modelFromJson<KRTNotice>(
        fnd::Json{{"id", 9}, {"level", 2}, {"content", {{"c_id", "77"}, {"p_content", "好球"}, {"floor", 3}}}});
    ASSERT_TRUE(notice);
    EXPECT_EQ(notice->talkId, 9);
    EXPECT_EQ(notice->content.c_id, "77");
    EXPECT_EQ(notice->content.p_content, "好球");
    EXPECT_EQ(notice->content.floor, 3);
}

class MessageCellTest : public ::testing::Test {
protected:
    void SetUp() override { gfx::TextMeasurer::install(std::make_shared<gfx::FixedTextMeasurer>()); }
    // The measurer is installed globally, so it is taken out again to keep it from reaching tests
    // that run later in the same process.
    void TearDown() override { gfx::TextMeasurer::install(nullptr); }
};

TEST_F(MessageCellTest, RowShowsReadStateAndKind) {
    // Any non-empty readtime counts as read, even "x", which is no date. Type 1 is the only one
    // here labelled as a notice; type 2 falls back to the private label just as 0 does.
    const struct {
        const char* readtime;
        int messageType;
        const char* status;
        const char* kind;
        bool grey;
    } cases[] = {
        {"", 0, "[未读]", "[私人]", false},
        {"2026-12-02", 0, "[已读]", "[私人]", true},
        {"", 1, "[未读]", "[通告]", false},
        {"x", 2, "[已读]", "[私人]", true},
    };
    const auto grey = gfx::Color::fromHex(0x959595);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.status + std::string(c.kind) + std::to_string(c.messageType));
        auto message = *fnd::modelFromJson<QVUserMessage>(kPrivateMessage);
        message.readtime = c.readtime;
        message.messageType = c.messageType;
        auto cell = QVUserMessageViewCell::create<QVUserMessageViewCell>(ui::TableViewCellStyle::Default,
                                                                         QVUserMessageViewCell::kReuseIdentifier);
        cell->setUserMessage(message);
        EXPECT_EQ(cell->statusLabel()->text(), c.status);
        EXPECT_EQ(cell->typeLabel()->text(), c.kind);
        EXPECT_EQ(cell->contentLabel()->text(), "欢迎");
        EXPECT_EQ(cell->dateLabel()->text(), "2026-12-01 10:00");
        EXPECT_EQ(cell->statusLabel()->textColor(), c.grey ? grey : gfx::Color::red());
        for (const auto& label : {cell->contentLabel(), cell->typeLabel(), cell->dateLabel()})
            EXPECT_EQ(label->textColor(), c.grey ? grey : gfx::Color::black());
    }
}

TEST_F(MessageCellTest, RowHeightWrapsTheTitleAndKeepsAMinimum) {
    const auto table = ui::TableView::create({0, 0, 390, 600});
    // No createtime is set at first: one title line plus a date line would come to 18 + 14.4 + 48
    // = 80.4, already past the minimum of 80 that is being tested.
    QVUserMessage message;
    message.title = "短标题";
    EXPECT_DOUBLE_EQ(QVUserMessageViewCell::heightWithTableView(*table, message), 80);
    message.title.clear();
    for (int i = 0; i < 25; ++i) message.title += "测";  // 375 points in 300: two lines of 18
    message.createtime = "2026-12-01";
    // At 15 points a character, 20 fit in 300 points and the other 5 wrap. Two title lines, the
    // date line and 48 points of spacing make 98.4, above the minimum.
    EXPECT_NEAR(QVUserMessageViewCell::heightWithTableView(*table, message), 2 * 18 + 14.4 + 48, 1e-9);
}

}  // namespace
