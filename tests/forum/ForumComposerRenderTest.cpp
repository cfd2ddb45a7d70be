// Pictures of the composer (a topic; a poll with three options and two pictures), of the reply
// bar with its picture area open, and of the user's forum messages.

#include "forum/KRTBBSInputTextView.h"
#include "forum/KRTBBSMyNoticeViewController.h"
#include "forum/KRTBBsSendTopicViewController.h"
#include "forum/QVVotePostTableViewCell.h"
#include "forum/QVVotePostView.h"
#include "platform/foundation/date/Date.h"
#include "platform/ui/controls/SegmentedControl.h"
#include "platform/ui/controls/TextField.h"
#include "platform/ui/controls/TextView.h"
#include "platform/ui/core/Window.h"
#include "tests/forum/ForumPictureSupport.h"
#include "tests/forum/ForumTestSupport.h"
#include "ui/BaseViewController.h"
#include "ui/QVTableView.h"

#include <gtest/gtest.h>

namespace {

using forumtest::Json;

// Each test builds a screen from fixed data and writes it to a picture under a name of its own.
// The few checks in between make sure that the data reached the screen before it is drawn.
class ForumComposerRenderTest : public forumtest::ForumTest {
protected:
    // Loads still running are allowed to finish before the base tears down.
    void TearDown() override {
        settleLoads();
        ForumTest::TearDown();
    }
    std::shared_ptr<KRTBBsSendTopicViewController> openComposer() {
        auto composer = ui::ViewController::create<KRTBBsSendTopicViewController>();
        composer->setFid(12);
        push(composer);
        return composer;
    }
};

TEST_F(ForumComposerRenderTest, ComposerInTopicAndPollMode) {
    const auto topic = openComposer();
    topic->titleTextField()->setText("周末一起看球");
    topic->contentInputBox()->setText("城东体育馆，周六下午三点，还差两个人。");
    // The change is reported by hand, in place of the user's typing, so that the composer takes in
    // the new text before it is drawn.
    topic->textViewDidChange(*topic->contentInputBox());
    settle();
    forumtest::renderPicture(shell->window, "forum-composer-topic.png");

    shell->rootNAVC->popViewControllerAnimated(false);
    settle();
    const auto poll = openComposer();
    poll->segmentController()->setSelectedSegmentIndex(1);
    // Choosing the segment and reporting the change are two steps here, as a tap would do both.
    poll->segmentChange();
    auto& editor = *poll->votePostView();
    // One option is added for three names, so the editor starts with two rows.
    editor.addOption();
    const std::vector<std::string> options = {"飞鹰", "熊猫", "蓝湾"};
    for (long row = 0; row < 3; ++row) {
        auto cell = std::dynamic_pointer_cast<QVVotePostTableViewCell>(
            editor.tableViewCellForRowAtIndexPath(*editor.tableView(), ui::IndexPath::forRow(row, 0)));
        cell->titleText()->setText(options[static_cast<std::size_t>(row)]);
        // Ending the edit hands the cell's text to the editor. The reload after the loop then
        // draws the rows from what the editor holds, and mArray is compared with the three names
        // below.
        cell->textFieldDidEndEditing(*cell->titleText());
    }
    editor.tableView()->reloadData();
    poll->contentInputBox()->setText("这赛季谁能拿冠军？");
    poll->textViewDidChange(*poll->contentInputBox());
    // One wide picture and one tall one, so the drawing shows how both shapes are fitted.
    poll->addPickedItems({{"", forumtest::plainPicture(300, 200, gfx::Color::rgb255(230, 120, 40))},
                          {"", forumtest::plainPicture(200, 300, gfx::Color::rgb255(40, 160, 90))}});
    settle();
    EXPECT_EQ(editor.mArray(), options);
    forumtest::renderPicture(shell->window, "forum-composer-poll.png");
}

TEST_F(ForumComposerRenderTest, ReplyBarWithItsPictureArea) {
    auto owner = ui::ViewController::create<BaseViewController>();
    push(owner);
    const auto size = owner->view()->bounds().size;
    // The bar is 44 points high and sits on the lower edge: in a view 600 high it starts at 556.
    auto bar = KRTBBSInputTextView::create({0, size.height - 44, size.width, 44});
    owner->view()->addSubview(bar);
    bar->setVc(owner);
    // A wide, a tall and a square picture, added before the picture area is opened by the button
    // click below.
    bar->addPictures({forumtest::plainPicture(300, 200, gfx::Color::rgb255(230, 120, 40)),
                      forumtest::plainPicture(200, 300, gfx::Color::rgb255(40, 160, 90)),
                      forumtest::plainPicture(200, 200, gfx::Color::rgb255(60, 90, 200))});
    bar->choiceButtonClick();
    bar->textView()->setText("说得对！");
    settle();
    forumtest::renderPicture(shell->window, "forum-reply-bar.png");
}

TEST_F(ForumComposerRenderTest, MyMessages) {
    Json list = Json::array();
    // Seconds from Date(0) to the present, as text. The messages share this time, so they look
    // recent whenever the test runs.
    const std::string now = std::to_string(static_cast<long>(fnd::Date::now().timeIntervalSince(fnd::Date(0))));
    // The system message carries no tid, position or board name, so the list is drawn with both
    // kinds of entry.
    list.push_back({{"id", 5120},
                    {"type", "system"},
                    {"author", "系统消息"},
                    {"note", "欢迎来到论坛，发帖前请先阅读版规。"},
                    {"dateline", now}});
    // Floors 2 to 4 give the ids 5118, 5117 and 5116, which keeps them apart from the system
    // message's 5120.
    for (long floor = 2; floor <= 4; ++floor)
        list.push_back({{"id", 5120 - floor},
                        {"type", "post"},
                        {"author", "球友" + std::to_string(20000 + floor)},
                        {"note", "在你的主题里回复了第" + std::to_string(floor) + "楼"},
                        {"tid", "5001"},
                        {"dateline", now},
                        {"position", std::to_string(floor)},
                        {"froum_name", "篮球讨论区"}});
    serveJson("/message/list", {{"status", 1}, {"data", {{"max_page", 1}, {"list", list}}}});
    auto notices = ui::ViewController::create<KRTBBSMyNoticeViewController>();
    push(notices);
    ASSERT_TRUE(waitForRequests("/message/list", 1));
    settleLoads();
    // The row puts "来自：" in front of the name sent as froum_name, so finding this text shows that
    // the field was read.
    EXPECT_TRUE(forumtest::showsText(*notices->tableView(), "来自：篮球讨论区"));
    forumtest::renderPicture(shell->window, "forum-my-messages.png");
}

}  // namespace
