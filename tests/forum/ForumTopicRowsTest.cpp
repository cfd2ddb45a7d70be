// The topic page's rows: reply cells, quoted posts and the topic head view.

#include "forum/ForumPictureCopies.h"
#include "forum/KRTBBSReplyChildView.h"
#include "forum/KRTBBSTopicPostDetailUITableViewCell.h"
#include "forum/KRTBBsTopicPostDetailHeadView.h"
#include "forum/KRTBBsTopicPostDetailViewController.h"
#include "platform/foundation/crypto/Digest.h"
#include "platform/foundation/files/AppFolders.h"
#include "platform/graphics/Color.h"
#include "platform/graphics/Font.h"
#include "platform/graphics/Image.h"
#include "platform/graphics/TextMeasurer.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/controls/ImageView.h"
#include "platform/ui/markup/MarkupLabel.h"
#include "tests/forum/ForumTestSupport.h"
#include "ui/QVLabel.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>

namespace {

using forum_pictures::copyPath;
using forumtest::replyPost;

// The three served pictures are the ones whose copies the tests wait for on disk. The other
// addresses in these tests are only compared as text, so they need no picture behind them.
class ForumTopicRowsTest : public forumtest::ForumTest {
protected:
    void SetUp() override {
        ForumTest::SetUp();
        for (const char* path : {"/forum/a.png", "/a/same.png", "/b/same.png"}) servePicture(path);
    }
};

// Runs each message through the reply and the quote extraction, which have to agree on every row.
// An address counts when it is absolute http or https, whether it stands in double quotes, single
// quotes or none. Relative and file addresses yield nothing, and neither does a tag cut off before
// its address.
TEST_F(ForumTopicRowsTest, PictureAddressesOfMessages) {
    struct Case {
        std::string message;
        std::vector<std::string> replyUrls;
        std::vector<std::string> quoteUrls;
    };
    const std::string a = "http://img.qvcdn.quorvex.test/forum/a.png";
    // A message naming `count` different pictures.
    const auto many = [](std::size_t count) {
        std::string message;
        std::vector<std::string> urls;
        for (std::size_t index = 0; index < count; ++index) {
            urls.push_back("http://img.qvcdn.quorvex.test/forum/n" + std::to_string(index) + ".png");
            message += "<img src=\"" + urls.back() + "\"> ";
        }
        // The message keeps all its tags while the expected list is cut to the limit, so
        // many(2000) expects just the first kMostPicturesPerMessage addresses, in message order.
        // At exactly the limit this changes nothing.
        urls.resize(std::min(count, forum_pictures::kMostPicturesPerMessage));
        return std::make_pair(message, urls);
    };
    const auto atLimit = many(forum_pictures::kMostPicturesPerMessage);
    const auto overLimit = many(2000);
    // The flood once its first pictures were replaced by their copies: shown again, it names no
    // further addresses.
    const auto copied = forum_pictures::rewriteToCopies(overLimit.first, overLimit.second);
    // The unquoted rows pin where an address stops: at the space before "/>" in one and directly
    // at ">" in the other.
    const Case cases[] = {
        {"看 <img src=\"" + a + "\" /> 好", {a}, {a}},
        {"<img src='" + a + "'>", {a}, {a}},  // the tag's end is not part of the address
        {"<img src=\"" + a + "\"/>", {a}, {a}},
        {"x <img src=" + a + " />", {a}, {a}},
        {"x <img src=" + a + ">", {a}, {a}},
        {"相对 <img src=\"/forum/a.png\" /> 与本地 <img src=\"file:///etc/passwd\" />", {}, {}},
        {"https <img src=\"https://img.qvcdn.quorvex.test/b.png\">", {"https://img.qvcdn.quorvex.test/b.png"},
         {"https://img.qvcdn.quorvex.test/b.png"}},
        {"末尾 <img", {}, {}},
        {"两张 <img src=\"" + a + "\"> <img src=\"" + a + "\">", {a}, {a}},  // each address once
        {atLimit.first, atLimit.second, atLimit.second},
        {overLimit.first, overLimit.second, overLimit.second},
        {copied, {}, {}},
    };
    for (const auto& item : cases) {
        EXPECT_EQ(forum_pictures::replyPictureUrls(item.message), item.replyUrls) << item.message.substr(0, 200);
        EXPECT_EQ(forum_pictures::quotePictureUrls(item.message), item.quoteUrls) << item.message.substr(0, 200);
    }
    // The copy's name is the MD5 of the full address, placed directly in the documents folder. The
    // same address therefore maps to the same file each time, with no stored table to look it up
    // in.
    EXPECT_EQ(copyPath(a), fnd::AppFolders::documents() / fnd::md5Hex(a));
}

// Building the cell rewrites the post's own message, so the post passed in is changed. That
// rewriting is also what prevents a second download: the message then holds a local path, and
// extraction finds no web address in it.
TEST_F(ForumTopicRowsTest, InlinePicturesAreCopiedOnceAndTheMessageNamesTheCopy) {
    const std::string a = "http://img.qvcdn.quorvex.test/forum/a.png";
    const auto post = replyPost("看 <img src=\"" + a + "\" /> 好");
    const auto cell = postCellFor(post);
    EXPECT_EQ(post->message, "看 <img src=\"" + copyPath(a).string() + "\" /> 好");
    ASSERT_TRUE(qvtest::runUntil([&] { return std::filesystem::exists(copyPath(a)); }));
    // Loads have to finish before the requests are counted below, or a late one from the first
    // cell would be blamed on the second.
    settleLoads();
    EXPECT_EQ(cell->contentLabel()->text(), post->message);
    // Taken as a baseline instead of expecting a fixed number, since the test is only about the
    // second showing adding none.
    const std::size_t asked = requestsFor("/forum/a.png");
    postCellFor(post);  // the same reply shown again
    settleLoads();
    EXPECT_EQ(requestsFor("/forum/a.png"), asked);
}

// Both addresses end in same.png, so a copy named by the last path component would let one picture
// overwrite the other. Hashing the whole address keeps /a/same.png and /b/same.png apart.
TEST_F(ForumTopicRowsTest, QuotedCopiesAreNamedByTheWholeAddress) {
    const std::string first = "http://img.qvcdn.quorvex.test/a/same.png";
    const std::string second = "http://img.qvcdn.quorvex.test/b/same.png";
    auto quoted = replyPost("<img src=\"" + first + "\" /> 和 <img src=\"" + second + "\" /> 还有 <img src=\"../../x.png\" />");
    const auto view = KRTBBSReplyChildView::create({8, 0, 343, 200}, quoted, false);
    EXPECT_NE(copyPath(first), copyPath(second));
    ASSERT_TRUE(qvtest::runUntil([&] { return std::filesystem::exists(copyPath(first)) && std::filesystem::exists(copyPath(second)); }));
    EXPECT_NE(quoted->message.find(copyPath(first).string()), std::string::npos);
    EXPECT_NE(quoted->message.find("../../x.png"), std::string::npos) << "a relative address is left alone";
    // This is a prefix check: the part after the prefix is taken from the label itself, so
    // whatever follows the author and the verb is accepted. A label shorter than the prefix would
    // make substr throw.
    EXPECT_EQ(view->nameLabel()->text(), "熊猫不哭发表于" + view->nameLabel()->text().substr(std::string("熊猫不哭发表于").size()));
}

// Row heights are computed without a view, so they have to match what the views lay out. Each is
// the text height plus picture rows plus a fixed allowance, 72 for a reply and 49 for a quote,
// rounded up to a whole point.
TEST_F(ForumTopicRowsTest, RowAndQuoteHeights) {
    const double width = 375;
    const auto plainReply = replyPost("一行字");
    const double text = KRTBBSTopicPostDetailUITableViewCell::heightContentWithModule(*plainReply, width);
    // The text is measured at the row width less 16, here 359, which is also the width given to
    // the quote below.
    auto measuring = ui::MarkupLabel::create({0, 0, width - 16, 500});
    measuring->setText("一行字");
    EXPECT_DOUBLE_EQ(text, measuring->optimumSize().height);
    EXPECT_EQ(KRTBBSTopicPostDetailUITableViewCell::heightRowWithModule(*plainReply, width), std::ceil(text + 72));

    // One picture row: three columns share the width less 32, and 8 is added per row. At 375 that
    // is 343 / 3 + 8, about 122.33.
    const double grid = (width - 32) / 3 + 8;
    // Four pictures do not fit one row of three, so two rows are expected. The sum is narrowed to
    // float before rounding up, because a tiny double remainder above a whole number would
    // otherwise add a point.
    const auto four = replyPost("一行字", 4);
    EXPECT_EQ(KRTBBSTopicPostDetailUITableViewCell::heightRowWithModule(*four, width),
              std::ceil(static_cast<float>(text + 2 * grid + 72)));

    const auto quote = replyPost("引用的话");
    const double quoteWidth = width - 16;
    const double quoteText = KRTBBSReplyChildView::heightContentWithModule(*quote, quoteWidth);
    EXPECT_EQ(KRTBBSReplyChildView::heightRowWithModule(*quote, quoteWidth), std::ceil(quoteText + 49));
    // Seven pictures need three rows. With a quote width of 359 a row is 327 / 3 + 8 = 117, so the
    // pictures add 351 to the text and the 49.
    const auto seven = replyPost("引用的话", 7);
    EXPECT_EQ(KRTBBSReplyChildView::heightRowWithModule(*seven, quoteWidth),
              std::ceil(static_cast<float>(quoteText + 3 * ((quoteWidth - 32) / 3 + 8) + 49)));
    const auto view = KRTBBSReplyChildView::create({8, 0, quoteWidth, 300}, seven, false);
    ASSERT_EQ(view->contentImageViews().size(), 7u);
    // Index 6 opens the third row, so it starts at the left inset of 8 and keeps the same size as
    // the first picture instead of stretching across the empty columns.
    EXPECT_EQ(view->contentImageViews()[6]->frame().origin.x, 8) << "the last row holds one picture";
    EXPECT_EQ(view->contentImageViews()[6]->frame().size, view->contentImageViews()[0]->frame().size);

    // Attaching the quote changes plainReply, so this comes after the checks of the reply alone.
    // The quote adds its own rounded row height and another 16.
    plainReply->upost = quote;
    EXPECT_EQ(KRTBBSTopicPostDetailUITableViewCell::heightRowWithModule(*plainReply, width),
              std::ceil(static_cast<float>(text + 72 + KRTBBSReplyChildView::heightRowWithModule(*quote, width - 16) + 16)));
}

TEST_F(ForumTopicRowsTest, AQuotedLinkIsRoutedWithoutItsQuotationMarks) {
    const auto quoted = replyPost("见 <a href=\"x\">这里</a>");
    const auto view = KRTBBSReplyChildView::create({8, 0, 343, 100}, quoted, false);
    // The delegate method is called directly with an address still wrapped in quotation marks; the
    // href in the message plays no part. Reaching topic 9 shows that the marks were removed before
    // routing.
    view->markupLabelDidSelectLinkWithURL(*view->contentLabel(), "\"http://bbs.qv.quorvex.test/topic.html?tid=9\"");
    settle();
    const auto topic = std::dynamic_pointer_cast<KRTBBsTopicPostDetailViewController>(top());
    ASSERT_TRUE(topic);
    EXPECT_EQ(topic->tid(), 9);
}

TEST_F(ForumTopicRowsTest, TheHeadViewShowsFavouriteOrderAndAPlainTitleHeight) {
    // Only a fav of 1 reads as a favourite; 2 gets the same title as 0. An empty order falls back
    // to the descending image.
    struct Case {
        long fav;
        std::string order;
        std::string favouriteTitle;
        std::string orderImage;
    };
    const Case cases[] = {{0, "asc", "收藏", "bbs_paixu_asc"},
                          {1, "desc", "已收藏", "bbs_paixu_desc"},
                          {2, "", "收藏", "bbs_paixu_desc"}};
    auto head = replyPost("");
    head->subject = "【赛后讨论】飞鹰加时险胜熊猫，张远航关键时刻太稳了，这一场值得反复回味";
    for (const auto& item : cases) {
        auto view = KRTBBsTopicPostDetailHeadView::create({0, 0, 375, 120});
        view->initHeadView(head, item.fav, item.order);
        view->layoutIfNeeded();
        EXPECT_EQ(view->collectionBtn()->currentTitle(), item.favouriteTitle);
        EXPECT_EQ(view->ascImageName(), item.orderImage);
        // The title's width is 375 - 53 - 16 = 306. Measuring with the same font and wrapping
        // gives the exact height the label must take, and the view then ends 8 below it.
        const double title = gfx::TextMeasurer::current()
                                 ->measure(head->subject, gfx::Font::systemFont(16), 375 - 53 - 16, gfx::LineBreakMode::WordWrap)
                                 .size.height;
        EXPECT_EQ(view->titleLabel()->frame().size.height, title);
        EXPECT_EQ(view->frame().size.height, view->titleLabel()->frame().maxY() + 8);
        // 16 * 1.2 is 19.2, about one line at this size. Without this check a title that fitted on
        // one line would pass without testing the wrapping.
        EXPECT_GT(title, 16 * 1.2) << "the long title wraps";
    }
    // With no subject the title takes no height, so the view is measured from the time label
    // instead and ends 16 below it.
    auto untitled = KRTBBsTopicPostDetailHeadView::create({0, 0, 375, 120});
    untitled->initHeadView(replyPost(""), 0, "");
    untitled->layoutIfNeeded();
    EXPECT_EQ(untitled->titleLabel()->frame().size.height, 0);
    EXPECT_EQ(untitled->frame().size.height, untitled->timeLabel()->frame().maxY() + 16);
}

}  // namespace
