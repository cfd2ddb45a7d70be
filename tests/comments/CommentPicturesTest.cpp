// Pictures of the comment page: by day and by night with hot and newest comments and nested
// replies, without comments, with the bar grown to its tallest and with the top menu open.

#include "tests/comments/CommentPageFixture.h"

#include "platform/ui/controls/TextView.h"
#include "platform/ui/render/Render.h"
#include "platform/ui/theme/ThemeManager.h"
#include "ui/PopupMenuView.h"

#include <filesystem>

namespace {

using qvtest::Reply;

// Writes PNG files to the test's home directory and checks that they were produced; no picture is
// compared with a stored one, so a changed look doesn't fail a test.
class CommentPicturesTest : public commentpage::CommentPageTest {
protected:
    void SetUp() override {
        CommentPageTest::SetUp();
        commentpage::signIn();
        server.route("GET", "/boot.php", [](const auto&) { return Reply::json(R"({"info":"","data":{}})"); });
    }
    void TearDown() override {
        // The theme manager is shared by the process, so a night picture, even one whose test
        // stopped early, must not leave its theme to later tests.
        ui::ThemeManager::sharedManager().setCurrentTheme("NORMAL");
        CommentPageTest::TearDown();
    }
    // The hot comment carries bold and coloured markup, the newest ones a link and a chain of
    // replies three levels deep, so one picture covers both rich text and nesting.
    void serveComments() {
        server.route("GET", "/mobile/hot.php", [](const auto&) {
            return Reply::json(R"([{"id":"1","username":"江边看球","content":"<b>这球</b>传得<font color=\"#d03030\">太漂亮了</font>","up":"88","down":"2","createtime":"2026-12-14 19:00:00"}])");
        });
        server.route("GET", "/json_cache.php", [](const auto&) {
            return Reply::json(R"({"list":[
                {"id":"3","username":"老李说球","content":"三层回复一起来","up":"5","down":"0",
                 "children":[{"id":"4","username":"小马过河","content":"第一层：说得对",
                   "children":[{"id":"5","username":"江边看球","content":"第二层：<b>不一定</b>",
                     "children":[{"id":"6","username":"老李说球","content":"第三层：同意楼上"}]}]}]},
                {"id":"2","username":"小马过河","content":"赛后采访看这里：<a href=\"http://www.qv.quorvex.test/a.htm\">发布会</a>","up":"3","down":"1"}],
                "info":{"all_num":"6","pageno":0}})");
        });
    }
    // Lays the page out first so that the picture shows current frames. The size is read only
    // after a successful render, and a file of 1000 bytes or less counts as a failure.
    bool render(const std::shared_ptr<KRTCommentViewController>& page, const std::string& name) {
        page->view()->layoutIfNeeded();
        const auto path = qvtest::appHome() / (name + ".png");
        return ui::renderToPNG(window, path, 1) && std::filesystem::file_size(path) > 1000;
    }
};

TEST_F(CommentPicturesTest, TheCommentPageByDayAndByNight) {
    serveComments();
    for (const bool night : {false, true}) {
        // Set before the page is created, so the page is built in the theme it is drawn in.
        ui::ThemeManager::sharedManager().setCurrentTheme(night ? "NIGHT" : "NORMAL");
        auto page = openPage(CommentTool::kOptionReport);
        ASSERT_TRUE(qvtest::waitForLoadsToEnd());
        qvtest::advance(0.5);
        EXPECT_TRUE(render(page, night ? "comment-page-night" : "comment-page-day"));
        // Each round starts from the root page, so the night page isn't stacked on the day page.
        nav->popToRootViewControllerAnimated(false);
    }
}

TEST_F(CommentPicturesTest, AnEmptyPageTheTallestBarAndTheTopMenu) {
    serveNewestPages(0, 0);
    auto page = openPage(CommentTool::kOptionReport);
    ASSERT_TRUE(qvtest::waitForLoadsToEnd());
    qvtest::advance(0.5);
    EXPECT_TRUE(render(page, "comment-page-empty"));

    page->inputBox->textView->becomeFirstResponder();
    ASSERT_TRUE(qvtest::waitForLoadsToEnd());
    std::string text;
    // Eight numbered lines, each ending in a line break, are enough text to push the bar to its
    // limit.
    for (int line = 0; line < 8; ++line) text += "第" + std::to_string(line + 1) + "行\n";
    page->inputBox->textView->setText(text);
    // The delegate call is made by hand after setText so that the bar measures the new text; the
    // height must then stop at kTallestBar.
    page->inputBox->textViewDidChange(*page->inputBox->textView);
    qvtest::advance(0.5);
    EXPECT_DOUBLE_EQ(page->inputBox->frame().size.height, InputTextView::kTallestBar);
    EXPECT_TRUE(render(page, "comment-bar-tallest"));
    // Ends the edit before the menu opens, so the last picture shows the menu without the text
    // view being edited.
    page->inputBox->textView->resignFirstResponder();
    qvtest::advance(0.5);

    page->moreAction();
    qvtest::advance(0.5);
    // The pointer is tested first because the menu view may not exist; a failure stops the test
    // before a picture of a closed menu is taken.
    ASSERT_TRUE(page->popView && page->popView->isOpen());
    EXPECT_TRUE(render(page, "comment-top-menu"));
}

}  // namespace
