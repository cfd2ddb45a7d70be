// The headline records: hot blocks and their items, headline rows and match items, read from
// their JSON dictionaries.

#include "news/HeadLinesInfo.h"
#include "news/HotFocusElement.h"
#include "news/MatchInfo.h"
#include "platform/foundation/Json.h"

#include <gtest/gtest.h>

namespace {

using fnd::Json;

// A hot block splits its items into a news and a video list and marks each with a kind.
TEST(HeadlineRecordsTest, HotBlockSortsItsItemsByKindAndReadsItsFlags) {
    // For one block: whether it is shown, how many news items it keeps and the kinds of its video
    // items in order.
    struct Case {
        const char* name;
        Json block;
        bool shown;
        std::size_t news;
        std::vector<std::string> videoTypes;
    };
    // Within the video list the address decides the kind: /video/a.htm gives "video", while
    // /quorvex/1-luxiang.htm gives "over". The show flag may be the number 1 or the text "YES",
    // and a missing flag means hidden. The text element in the news list is skipped, so that block
    // counts one item.
    const std::vector<Case> cases = {
        {"replay in the video list",
         {{"is_show", 1},
          {"video", Json::array({{{"url", "/video/a.htm"}}, {{"url", "/quorvex/1-luxiang.htm"}}})}},
         true,
         0,
         {"video", "over"}},
        {"no is_show, no news", {{"title", "热点"}}, false, 0, {}},
        {"news list", {{"is_show", "YES"}, {"news", Json::array({{{"url", "/n/1.htm"}}, "not an item"})}}, true, 1, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto block = BaseObject::create<HotFocusElement>(c.block);
        EXPECT_EQ(block->hotIsShow, c.shown);
        EXPECT_EQ(block->hotNews.size(), c.news);
        std::vector<std::string> types;
        for (const auto& item : block->hotVideo) types.push_back(item->infoHotType);
        EXPECT_EQ(types, c.videoTypes);
        for (const auto& item : block->hotNews) EXPECT_EQ(item->infoHotType, "news");
    }
}

TEST(HeadlineRecordsTest, HotItemReadsEveryFieldNullSafely) {
    // The keys are spelled as the data has them, "lable" and "pinglun" included; a corrected
    // spelling would not be found.
    const auto item = BaseObject::create<HotFocusInfo>(Json{
        {"color", "#ff0000"}, {"count", 12}, {"createtime", "2026-12-13 08:00:00"}, {"filename", "/n/1.htm"},
        {"lable", "篮球"}, {"pinglun", "news-1"}, {"porder", "2"}, {"position", "1"}, {"shortTitle", "短"},
        {"title", "标题"}, {"type", "nba"}, {"updatetime", "2026-12-13 09:00:00"}, {"url", "/n/1.htm"},
        {"thumbnail", nullptr}});
    EXPECT_EQ(item->infoCount, "12") << "a number keeps its decimal text";
    EXPECT_EQ(item->infoLabel, "篮球");
    EXPECT_EQ(item->infoShortTitle, "短");
    EXPECT_EQ(item->infoUpdateTime, "2026-12-13 09:00:00");
    // A JSON null reads as an empty string, the same as having no thumbnail.
    EXPECT_EQ(item->thumbnail, "");
    // An item without a show flag counts as shown, whereas a block without one is hidden.
    EXPECT_TRUE(item->infoIsShow());
}

TEST(HeadlineRecordsTest, HeadlineRowReadsOrderAndReplayPath) {
    struct Case {
        Json order;
        std::int64_t expected;
    };
    // The order may come as text or as a number: "7" gives 7 and 3 gives 3. The null stands for a
    // row without the key.
    for (const auto& c : std::vector<Case>{{"7", 7}, {3, 3}, {nullptr, 0}}) {
        Json row = {{"model", "news"}, {"title", "头条"}, {"luxiang_url", "/quorvex/1-luxiang.htm"}, {"id", 9},
                    {"thumbnail", nullptr}};
        // For the null case the key is left out altogether, and the order then reads as 0.
        if (!c.order.is_null()) row["order"] = c.order;
        const auto info = BaseObject::create<HeadLinesInfo>(row);
        EXPECT_EQ(info->infoOrder, c.expected) << row.dump();
        EXPECT_EQ(info->infoLuxiang, "/quorvex/1-luxiang.htm");
        // An id sent as the number 9 is held as text.
        EXPECT_EQ(info->infoID, "9");
        EXPECT_EQ(info->thumbnail, "");
        // The row carries no show flag, so this is the default.
        EXPECT_TRUE(info->infoIsShow);
    }
}

TEST(HeadlineRecordsTest, MatchItemReadsItsKeys) {
    // Here too the label is read from "lable", and the position given as the number 4 is kept as
    // the text "4".
    const auto info = BaseObject::create<MatchInfo>(
        Json{{"createtime", "2026-12-13"}, {"position", 4}, {"lable", "足球"}, {"title", "比赛"}, {"url", "/m.htm"}});
    EXPECT_EQ(info->infoCreatTime, "2026-12-13");
    EXPECT_EQ(info->infoPostion, "4");
    EXPECT_EQ(info->infoLabel, "足球");
    EXPECT_EQ(info->infoTitle, "比赛");
    EXPECT_EQ(info->infoURL, "/m.htm");
}

}  // namespace
