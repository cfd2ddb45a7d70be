// The comment row and its nested reply boxes, laid out with the fixed text measurer: the height
// rule, the vote buttons, the boxes' colours and widths, taps deep inside, the plain text, reuse,
// and which links and pictures of a comment are followed.

#include "app/AppDelegate.h"
#include "app/RootNAViewController.h"
#include "comments/CommentMarkup.h"
#include "comments/NeiyeCommentObj.h"
#include "comments/QVCommentsTableViewCell.h"
#include "comments/QVCommentsView.h"
#include "core/BaseObject.h"
#include "core/HostTable.h"
#include "platform/foundation/Json.h"
#include "platform/graphics/FixedTextMeasurer.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/app/Application.h"
#include "platform/ui/controls/ImageView.h"
#include "platform/ui/core/Window.h"
#include "platform/ui/gesture/GestureRecognizer.h"
#include "platform/ui/imageloader/ImageDownloader.h"
#include "platform/ui/imageloader/WebImage.h"
#include "platform/ui/markup/MarkupLabel.h"
#include "platform/ui/theme/ThemeManager.h"
#include "platform/ui/theme/ThemePicker.h"
#include "tests/support/TestEnvironment.h"
#include "ui/QVLabel.h"
#include "web/WebViewController.h"

#include <gtest/gtest.h>

namespace {

using Json = fnd::Json;

// The "children" key is written only when there are replies, so a leaf record has no such key at
// all, rather than an empty array.
Json reply(const std::string& id, const std::string& text, Json children = Json::array()) {
    Json dic = {{"id", id}, {"username", "老李说球"}, {"content", text}};
    if (!children.empty()) dic["children"] = std::move(children);
    return dic;
}

// A comment whose replies nest `depth` levels, one box inside the other.
Json nestedComment(int depth) {
    // Built from the inside out, since each reply has to hold its finished child. For a depth of 3
    // the start is d3, the loop wraps it in d2 and then in d1, and the top comment holds d1: three
    // boxes. A depth of 1 skips the loop.
    Json inner = reply("d" + std::to_string(depth), "最里面");
    for (int level = depth - 1; level >= 1; --level) inner = reply("d" + std::to_string(level), "第几层", Json::array({inner}));
    Json top = {{"id", "1"}, {"username", "江边看球"}, {"content", "好球"}};
    top["children"] = Json::array({inner});
    return top;
}

std::shared_ptr<NeiyeCommentObj> record(const Json& dic) { return BaseObject::create<NeiyeCommentObj>(dic); }

class CommentRowsTest : public ::testing::Test {
protected:
    // The installed measurer is shared by the whole process, so TearDown takes it out again;
    // otherwise the tests of other fixtures would measure their text with it too.
    void SetUp() override { gfx::TextMeasurer::install(std::make_shared<gfx::FixedTextMeasurer>()); }
    void TearDown() override { gfx::TextMeasurer::install(nullptr); }

    // A row of the comment laid out at the width of a phone.
    std::shared_ptr<QVCommentsTableViewCell> laidOutRow(const std::shared_ptr<NeiyeCommentObj>& comment, bool hideReply = false,
                                                        double width = kWidth) {
        // The frame's height comes from the static height rule before any content is laid out,
        // while the boxes are placed by the layout itself. That is why a test can compare the end
        // of the last box with the row's frame and so check the two calculations against each
        // other. The comment and the reply flag have to be set before layoutIfNeeded, which lays
        // the row out with them.
        auto cell = QVCommentsTableViewCell::create();
        cell->setFrame({0, 0, width, QVCommentsTableViewCell::tableViewCellHeightWithCommentObj(*comment, width)});
        cell->setCommentObj(comment);
        cell->setIsHiddenReply(hideReply);
        cell->layoutIfNeeded();
        return cell;
    }
    static gfx::Color colorOfKey(const std::string& key) {
        // The picker is a function of the theme, so the colour is looked up in the current one. A
        // key without a colour gives clear instead of failing here.
        return ui::colorPickerWithKey(key)(ui::ThemeManager::sharedManager().currentTheme()).value_or(gfx::Color::clear());
    }

    static constexpr double kWidth = 375;
};

TEST_F(CommentRowsTest, TheRowHeightIsTheUntrimmedTextPlusTheNestedBoxes) {
    const auto plain = record({{"id", "1"}, {"content", "好球"}});
    // The text is measured at 365 points, the row's 375 less five on either side, which is also
    // the width the reply boxes get below. Measured at another width the text could wrap
    // differently, and the sums would no longer agree.
    const double text = comment_markup::textHeight("好球", kWidth - 10);
    EXPECT_DOUBLE_EQ(QVCommentsTableViewCell::tableViewCellHeightWithCommentObj(*plain, kWidth), text + 65);

    const auto blankLines = record({{"id", "2"}, {"content", "\n\n好球\n\n"}});
    EXPECT_GT(QVCommentsTableViewCell::tableViewCellHeightWithCommentObj(*blankLines, kWidth),
              QVCommentsTableViewCell::tableViewCellHeightWithCommentObj(*plain, kWidth))
        << "measured on the text as stored";

    Json withReplies = {{"id", "3"}, {"content", "好球"}};
    withReplies["children"] = Json::array({reply("4", "一"), reply("5", "二"), reply("6", "三")});
    const auto replied = record(withReplies);
    // Each box is created with a height of 0 and works out its own, so the sum is independent of
    // the row's height rule. The extra 15 in the expectation is added once for the whole group of
    // three replies, not once for each.
    double boxes = 0;
    for (const auto& child : *replied->commentChildlist) {
        boxes += QVCommentsView::create({5, 5, kWidth - 10, 0}, child, false)->frame().size.height;
    }
    EXPECT_DOUBLE_EQ(QVCommentsTableViewCell::tableViewCellHeightWithCommentObj(*replied, kWidth), text + 65 + 15 + boxes);
    // What the row lays out ends where the height rule says.
    const auto row = laidOutRow(replied);
    EXPECT_DOUBLE_EQ(row->subContentViews.back()->frame().maxY() + 10, row->frame().size.height);
}

TEST_F(CommentRowsTest, AReplyBoxIsItsNameAndTextPlusFifteen) {
    const auto box = QVCommentsView::create({5, 5, 300, 0}, record(reply("7", "说得对")), false);
    EXPECT_DOUBLE_EQ(box->frame().size.height,
                     box->userNameLabel->frame().size.height + box->contentTextView->frame().size.height + 15);
}

TEST_F(CommentRowsTest, HotRowsSpaceTheVotesTenPointsNewestRowsFive) {
    const auto comment = record({{"id", "1"}, {"content", "好球"}, {"up", "12"}, {"down", "3"}});
    // The hot flag goes in as hideReply. With the reply button hidden, the tread button takes over
    // the right edge at 370; otherwise the reply button ends there and the tread button stands
    // further left.
    for (const bool hot : {true, false}) {
        const auto row = laidOutRow(comment, hot);
        EXPECT_DOUBLE_EQ(row->treadButton->frame().minX() - row->supportButton->frame().maxX(), hot ? 10 : 5);
        EXPECT_DOUBLE_EQ(hot ? row->treadButton->frame().maxX() : row->replyButton->frame().maxX(), kWidth - 5);
        EXPECT_EQ(row->replyButton->isHidden(), hot);
    }
}

TEST_F(CommentRowsTest, NestedBoxesAlternateTheirColoursAndNeverGetNarrowerThanSixty) {
    // A narrow row, so that the boxes reach the narrowest width within the depth kept.
    const auto row = laidOutRow(record(nestedComment(40)), false, 200);
    std::vector<std::shared_ptr<QVCommentsView>> levels;
    // Following only the first box of each level is enough, because nestedComment gives every
    // reply at most one child. The walk ends at the box without any.
    for (auto box = row->subContentViews.front(); box; box = box->subContentViews.empty() ? nullptr : box->subContentViews.front())
        levels.push_back(box);
    ASSERT_GT(levels.size(), 20u);
    EXPECT_LE(levels.size(), static_cast<std::size_t>(NeiyeCommentObj::kMaxReplyDepth)) << "deeper replies are flattened";
    EXPECT_EQ(levels[0]->backgroundColor(), colorOfKey("NEIYE_SUB_CELL"));
    EXPECT_EQ(levels[1]->backgroundColor(), colorOfKey("NEIYE_CELL"));
    EXPECT_EQ(levels[2]->backgroundColor(), colorOfKey("NEIYE_SUB_CELL"));
    for (const auto& box : levels) EXPECT_GE(box->frame().size.width, QVCommentsView::kNarrowestBox);
    EXPECT_DOUBLE_EQ(row->subContentViews.back()->frame().maxY() + 10, row->frame().size.height)
        << "the height rule measures the same widths";
    EXPECT_DOUBLE_EQ(levels.back()->frame().size.width, QVCommentsView::kNarrowestBox);
    struct Case {
        double parent, width;
    } cases[] = {{375, 365}, {70, 60}, {65, 60}, {60, 60}, {40, 40}};
    for (const auto& c : cases) EXPECT_DOUBLE_EQ(QVCommentsView::nestedWidth(c.parent), c.width) << c.parent;
}

TEST_F(CommentRowsTest, ATapThreeLevelsDeepReachesTheRowWithThatBox) {
    auto window = ui::Window::create({0, 0, kWidth, 667});
    window->makeKeyAndVisible();
    const auto row = laidOutRow(record(nestedComment(3)));
    window->addSubview(row);
    std::shared_ptr<ui::View> tapped;
    // The handler is set after the layout has built the boxes, so it has to reach boxes that exist
    // already, down to the third level. The view it reports must be the box that was tapped, not
    // the row or a box around it.
    row->setQvNewsTapViews([&](ui::GestureRecognizer& tap) { tapped = tap.view(); });
    const auto innermost = row->subContentViews[0]->subContentViews[0]->subContentViews[0];
    window->tap(innermost);
    qvtest::advance(1);
    EXPECT_EQ(tapped, innermost);
}

TEST_F(CommentRowsTest, ABoxWithoutHandlerIgnoresTaps) {
    auto window = ui::Window::create({0, 0, kWidth, 667});
    window->makeKeyAndVisible();
    const auto box = QVCommentsView::create({5, 5, 300, 0}, record(nestedComment(2)), false);
    window->addSubview(box);
    const auto innermost = box->subContentViews.front()->subContentViews.front();
    window->tap(innermost);
    qvtest::advance(1);
    std::vector<std::shared_ptr<ui::View>> recorded;
    // The list is checked straight after the handler is set, before the next tap, so a tap kept
    // back from earlier would show up here. The later comparison with a list of one also shows
    // that the boxes around the innermost do not report the same tap again.
    box->setViewsTapBlock([&](ui::GestureRecognizer& tap) { recorded.push_back(tap.view()); });
    EXPECT_TRUE(recorded.empty()) << "the tap without a handler is not kept for a later one";
    window->tap(innermost);
    qvtest::advance(1);
    EXPECT_EQ(recorded, std::vector<std::shared_ptr<ui::View>>{innermost}) << "the same tap reaches a handler once set";
}

TEST_F(CommentRowsTest, TheAvatarComesFromTheUserCentreOrTheAppsOwnPicture) {
    ui::resetWebImageForTesting();
    // Written on the web: the user centre's picture of the (encoded) user id.
    const auto web = laidOutRow(record({{"id", "1"}, {"content", "好球"}, {"userid", "12 34&5"}}));
    // The id holds a space and an ampersand, which become %20 and %26. Unencoded, the ampersand
    // would end the uid parameter after "12 34" and ask for another user's picture.
    EXPECT_EQ(ui::imageUrlOf(*web->iconImageView),
              HostTable::shared().host("userCenter") + "/avatar.php?size=small&uid=12%2034%265");
    // Written in the app: its own picture, or none with the placeholder.
    const auto app = laidOutRow(record({{"id", "2"}, {"content", "好球"}, {"userid", "1234"}, {"device", "iPhone"},
                                        {"figureurl", "http://img.qvcdn.quorvex.test/face/1234.png"}}));
    EXPECT_EQ(ui::imageUrlOf(*app->iconImageView), "http://img.qvcdn.quorvex.test/face/1234.png");
    // The user id alone does not lead to the user centre once "device" says the comment was
    // written in the app. Without a "figureurl" no address is loaded, yet the view still has an
    // image, the placeholder.
    const auto bare = laidOutRow(record({{"id", "3"}, {"content", "好球"}, {"userid", "1234"}, {"device", "iPhone"}}));
    EXPECT_EQ(ui::imageUrlOf(*bare->iconImageView), "");
    EXPECT_TRUE(bare->iconImageView->image());
    // The rows above started picture loads. Waiting for them keeps them from running on into a
    // later test, such as the one that expects no load to be running or queued.
    ASSERT_TRUE(qvtest::waitForLoadsToEnd());
}

TEST_F(CommentRowsTest, ALinkInARowOrANestedBoxOpensOnlyWebPages) {
    auto window = ui::Window::create({0, 0, kWidth, 667});
    auto app = AppDelegate::create();
    ui::Application::sharedApplication().setDelegate(app);
    // An opened page is counted on this navigation controller, which starts with its root only. A
    // count of 1 therefore means that nothing was opened, and 2 that one page was pushed.
    app->rootNAVC = RootNAViewController::create(ui::ViewController::create<ui::ViewController>());
    window->setRootViewController(app->rootNAVC);
    window->makeKeyAndVisible();
    const auto row = laidOutRow(record(nestedComment(1)));
    const auto box = row->subContentViews.front();
    // Row and box each answer links by their own method, so both are called directly with the same
    // addresses. No tap is needed, and the comment's text need not hold a link.
    const std::vector<std::function<void(const std::string&)>> followers = {
        [&](const std::string& url) { row->markupLabelDidSelectLinkWithURL(*row->contentTextView, url); },
        [&](const std::string& url) { box->markupLabelDidSelectLinkWithURL(*box->contentTextView, url); },
    };
    for (const auto& follow : followers) {
        for (const char* url : {"javascript:alert(1)", "file:///etc/passwd", "quorvex://pay?amount=100"}) {
            follow(url);
            qvtest::advance(1);
            EXPECT_EQ(app->rootNAVC->viewControllers().size(), 1u) << url;
        }
        follow("http://www.qv.quorvex.test/a.htm");
        qvtest::advance(1);
        ASSERT_EQ(app->rootNAVC->viewControllers().size(), 2u);
        EXPECT_TRUE(std::dynamic_pointer_cast<WebViewController>(app->rootNAVC->topViewController()));
        // Going back without animation restores the count of 1 at once, which the box's turn of
        // the loop relies on.
        app->rootNAVC->popToRootViewControllerAnimated(false);
    }
    ASSERT_TRUE(qvtest::waitForLoadsToEnd());
    // The window goes before the delegate is cleared, and the delegate has to be cleared because
    // the application object is shared with the tests that follow.
    window.reset();
    ui::Application::sharedApplication().setDelegate({});
}

TEST_F(CommentRowsTest, ThePlainTextDropsStrongSpanAndWideCharactersAndTrims) {
    // An opening span is dropped in the form with a style, while the one with only a class stays
    // in the text; its closing tag goes all the same, which leaves "a<span class=x>bc". The last
    // case loses the marks at both ends and keeps what stands between them.
    struct Case {
        const char* content;
        const char* plain;
    } cases[] = {
        {"<strong>好</strong>球", "好球"},
        {"a<span style=\"color:#f00;\">b</span>c", "abc"},
        {"a<span class=x>b</span>c", "a<span class=x>bc"},
        {"好球👍👍", "好球"},
        {"@#（好球）~", "好球"},
    };
    for (const auto& c : cases) EXPECT_EQ(comment_markup::cellPlainText(c.content), c.plain) << c.content;
}

TEST_F(CommentRowsTest, AReusedRowShowsNoVoteOfTheCommentBefore) {
    auto voted = record({{"id", "1"}, {"content", "好球"}, {"up", "5"}});
    voted->commentDingState = true;
    const auto row = laidOutRow(voted);
    // Holding on to the old button keeps it alive, so the new one cannot be given the same address
    // and the comparison below is meaningful. The vote button is replaced by a new object, not
    // just deselected.
    const auto votedButton = row->supportButton;
    EXPECT_TRUE(votedButton->isSelected());
    row->prepareForReuse();
    row->setCommentObj(record({{"id", "2"}, {"content", "一般"}, {"up", "1"}}));
    EXPECT_NE(row->supportButton, votedButton);
    EXPECT_FALSE(row->supportButton->isSelected());
    EXPECT_TRUE(row->subContentViews.empty());
}

TEST_F(CommentRowsTest, OnlyWebLinksAndWebOrBundledPicturesAreFollowed) {
    for (const char* link : {"http://www.qv.quorvex.test/a.htm", "https://web.qv.quorvex.test/b"})
        EXPECT_TRUE(comment_markup::isWebLink(link)) << link;
    // An address needs its http or https scheme to count: a bare host name is refused just like an
    // empty string or another scheme.
    for (const char* link : {"javascript:alert(1)", "file:///etc/passwd", "quorvex://pay", "", "www.qv.quorvex.test"})
        EXPECT_FALSE(comment_markup::isWebLink(link)) << link;
    struct Case {
        const char* source;
        const char* kept;
    } cases[] = {
        {"a<img src=\"smile/haha.png\">b", "a<img src=\"smile/haha.png\">b"},
        {"a<IMG SRC='https://cimg.qvcdn.quorvex.test/x.png'>b", "a<IMG SRC='https://cimg.qvcdn.quorvex.test/x.png'>b"},
        {"a<img src=\"file:///etc/passwd\">b", "ab"},
        {"a<img src=/etc/hosts>b", "ab"},
        {"a<img src=\"data:image/png;base64,AAAA\">b", "ab"},
        {"a<img src=\"../../secret.png\">b", "ab"},
        {"a<img src=\"http://127.0.0.1:12345/x.png\">b", "ab"},
        {"a<img src=\"http://%31%32%37.0.0.1/x.png\">b", "ab"},
        {"a<img src='http://192.168.1.1/x.png'>b", "ab"},
        {"a<img src=http://[::1]/x.png>b", "ab"},
        // The tag's own src, never another attribute's text that holds one.
        {"a<img alt=\"src=smile/a.png\" src=\"http://127.0.0.1/x.png\">b", "ab"},
        {"a<img title='x src=smile/a.png' src=http://10.0.0.1/x.png>b", "ab"},
    };
    for (const auto& c : cases) EXPECT_EQ(comment_markup::safeSource(c.source), c.kept) << c.source;
}

TEST_F(CommentRowsTest, ACommentShowsAtMostTwentyPicturesAndMeasuringLoadsNone) {
    const auto pictures = [](int count) {
        std::string text;
        for (int i = 0; i < count; ++i) text += "<img src=\"https://cimg.qvcdn.quorvex.test/" + std::to_string(i) + ".png\">";
        return text;
    };
    EXPECT_EQ(comment_markup::safeSource(pictures(20)), pictures(20));
    // Of pictures 0 to 20, the last is cut out and the first twenty stay unchanged, so the limit
    // counts from the start of the text.
    EXPECT_EQ(comment_markup::safeSource(pictures(21)), pictures(20));
    comment_markup::textHeight(pictures(3), 300);
    // Running and queued loads are added up, so a load still waiting for its turn would be noticed
    // as well. The counts belong to the shared downloader, hence they also rely on earlier tests
    // having waited for their loads.
    EXPECT_EQ(ui::ImageDownloader::shared().runningCount() + ui::ImageDownloader::shared().queuedCount(), 0u);
}

TEST_F(CommentRowsTest, ALinkNeedsAnAnchorInTheTextForTheRowToAnswerIt) {
    auto row = QVCommentsTableViewCell::create();
    row->setCommentObj(record({{"id", "1"}, {"content", "没有链接"}}));
    EXPECT_FALSE(row->contentTextView->delegate());
    // The anchor tag alone decides whether the row becomes the label's delegate; its address is
    // not judged at this point, so even a script link sets it. The address is judged later, when
    // the link is followed.
    row->setCommentObj(record({{"id", "2"}, {"content", "看<a href=\"javascript:alert(1)\">这里</a>"}}));
    EXPECT_TRUE(row->contentTextView->delegate());
    row->markupLabelDidSelectLinkWithURL(*row->contentTextView, "javascript:alert(1)");
    row->setCommentObj(record({{"id", "3"}, {"content", "又没有链接"}}));
    EXPECT_TRUE(row->contentTextView->delegate()) << "a reused row keeps its delegate";
}

}  // namespace
