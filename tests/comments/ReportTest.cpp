/*
 * Drives the report page from the filled form to the server's answer, for comments and for forum
 * posts. openReport puts the page on the stack, send types a reason and presses the bar button,
 * and waitForAnswer runs until a toast shows and the waiting overlay is gone. The tests then
 * compare the toast, the depth of the stack and the parameters the loopback server received. A
 * report that succeeds closes the page; one that fails leaves it open.
 */
#include "comments/NeiyeCommentObj.h"
#include "comments/ReportViewController.h"
#include "comments/RepostTableVController.h"
#include "core/Common.h"
#include "forum/KRTBBSPostModel.h"
#include "platform/graphics/FixedTextMeasurer.h"
#include "platform/ui/controller/BarButtonItem.h"
#include "platform/ui/controller/NavigationItem.h"
#include "platform/ui/controls/TextView.h"
#include "platform/ui/render/Render.h"
#include "platform/ui/table/TableView.h"
#include "tests/account/AccountTestSupport.h"

#include <gtest/gtest.h>

#include <atomic>

namespace {

using fnd::Json;
using qvtest::Reply;

constexpr const char* kCommentReport = "/code/report_new.php";
constexpr const char* kPostReport = "/user/report";

std::shared_ptr<NeiyeCommentObj> reportedComment(const std::string& username = "江边看球") {
    // The comment carries updatetime, and this is the time that the form's text shows on its
    // second line.
    return BaseObject::create<NeiyeCommentObj>(Json{{"id", "88001"}, {"content", "这球踢得漂亮"}, {"username", username},
                                                    {"updatetime", "2026-12-14 10:30"}});
}

class ReportTest : public accounttest::ShellTest {
protected:
    void SetUp() override {
        ShellTest::SetUp();
        plain.route("POST", kCommentReport, [](const qvtest::ReceivedRequest&) {
            return Reply::json(R"({"status":"success","info":"举报成功，我们会尽快处理"})");
        });
        // The handler captures the fixture and reads postReply at each request, so a test can
        // change the answer after SetUp.
        plain.route("POST", kPostReport, [this](const qvtest::ReceivedRequest&) { return Reply::json(postReply); });
    }
    // The report page on the stack over a list, with its form loaded.
    std::shared_ptr<ReportViewController> openReport(std::shared_ptr<NeiyeCommentObj> comment,
                                                     std::shared_ptr<KRTBBSPostModel> post = nullptr) {
        // The plain screen below gives the report page something to return to when it pops itself.
        // One call therefore adds two screens to the stack.
        push(ui::ViewController::create<ui::ViewController>());
        auto page = ui::ViewController::create<ReportViewController>();
        // What is reported is handed over before the push, so the form has it when the page comes
        // up. A test passes a comment, a post, or neither.
        page->setReportComment(std::move(comment));
        page->setBbsPostModel(std::move(post));
        push(page);
        // The reason field comes with its row.
        page->form()->tableViewCellForRowAtIndexPath(*page->form()->tableView(), ui::IndexPath::forRow(0, 1));
        return page;
    }
    void send(ReportViewController& page, const std::string& reason) {
        page.form()->reasonTextView()->setText(reason);
        page.navigationItem().rightBarButtonItem()->sendAction();
    }
    // The answer ends in a toast; the overlay has faded out a moment later.
    bool waitForAnswer(const std::shared_ptr<ReportViewController>& page) {
        // The wait ends at the first toast that is not empty, so an old toast must be cleared
        // before sending, or it would be taken for the answer. The result is false if no toast
        // came or the overlay is still there.
        const bool ended = qvtest::runUntil([&] { return !toast().empty(); });
        qvtest::waitForLoadsToEnd();
        settle();
        return ended && !Common::isWaitingAnimating(page->form());
    }

    std::string postReply = R"({"mesg":"举报成功，感谢您的反馈"})";
};

TEST_F(ReportTest, TheFormShowsWhatIsReportedAndSizesItsRows) {
    gfx::TextMeasurer::install(std::make_shared<gfx::FixedTextMeasurer>());
    const auto page = openReport(reportedComment());
    auto& form = *page->form();
    EXPECT_EQ(page->title(), "举报");
    // The text ends in three line breaks. After the three filled lines these make three empty
    // ones, which is the six lines counted in the row height below: 6 * 19.2 + 10 = 125.2.
    EXPECT_EQ(form.reportContent(), "江边看球\n2026-12-14 10:30\n这球踢得漂亮\n\n\n");
    auto& table = *form.tableView();
    // Six lines of the 16-point font, each 19.2 high, plus 10.
    EXPECT_DOUBLE_EQ(page->form()->tableViewHeightForRowAtIndexPath(table, ui::IndexPath::forRow(0, 0)), 6 * 19.2 + 10);
    EXPECT_EQ(page->form()->tableViewHeightForRowAtIndexPath(table, ui::IndexPath::forRow(0, 1)), 100);
    EXPECT_EQ(page->form()->tableViewTitleForHeaderInSection(table, 0), "您要举报评论的信息");
    EXPECT_EQ(page->form()->tableViewTitleForHeaderInSection(table, 1), "填写举报的理由");
    EXPECT_EQ(page->navigationItem().rightBarButtonItem()->title(), "发送");

    // The typed reason moves with its row when the row is made again.
    page->form()->reasonTextView()->setText("广告");
    const auto again = page->form()->tableViewCellForRowAtIndexPath(table, ui::IndexPath::forRow(0, 1));
    // The same text view is moved into the new cell and not made again, which is why the typed
    // text survives.
    EXPECT_EQ(page->form()->reasonTextView()->superview(), again->contentView());
    EXPECT_EQ(page->form()->reasonTextView()->text(), "广告");
    // The fixed measurer is taken out before the page is drawn to the picture.
    gfx::TextMeasurer::resetForTesting();
    EXPECT_TRUE(ui::renderToPNG(shell->window, qvtest::appHome() / "report-page.png"));
}

TEST_F(ReportTest, AForumPostShowsItsAuthorRelativeTimeAndMessage) {
    auto post = std::make_shared<KRTBBSPostModel>();
    post->author = "老李说球";
    post->dateline = "1400000000";
    post->message = "楼主说得对";
    const auto page = openReport(nullptr, post);
    const std::string content = page->form()->reportContent();
    // rfind with start 0 can match only at the beginning, so this tests a prefix. The time in
    // between is relative and is left unchecked; only the author before it and the message after
    // it are pinned.
    EXPECT_EQ(content.rfind("老李说球\n", 0), 0u) << content;
    EXPECT_NE(content.find("\n楼主说得对\n\n\n"), std::string::npos) << content;
}

TEST_F(ReportTest, AnEmptyReasonIsRefusedAndASpaceIsSent) {
    const auto page = openReport(reportedComment());
    send(*page, "");
    EXPECT_EQ(toast(), "举报的原因不能为空");
    EXPECT_FALSE(Common::isWaitingAnimating(page->form()));
    // Settling first gives a request sent by mistake the time to reach the server before its
    // absence is checked.
    settle();
    EXPECT_EQ(plain.lastRequest(kCommentReport), std::nullopt);
    // The refusal's toast would otherwise end waitForAnswer at once, before the real answer has
    // come.
    ui::Toast::resetForTesting();
    send(*page, " ");
    ASSERT_TRUE(waitForAnswer(page));
    // Only a truly empty reason is refused; the text is not trimmed, so a single space arrives as
    // typed.
    EXPECT_EQ(plain.lastRequest(kCommentReport)->param("content"), " ");
}

TEST_F(ReportTest, TheServerReadsTheReasonAndNameAsTyped) {
    // These values hold the characters that have a meaning in a form body. Unescaped, "a&cid=1&b"
    // would cut the reason to "a" and add a second cid, and in "x=y+z?%20" the plus and the %20
    // would both arrive as spaces.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"有 空格 的理由", "江边看球"}, {"a&cid=1&b", "老李&说=球"}, {"x=y+z?%20", "A B"}};
    for (const auto& [reason, name] : cases) {
        SCOPED_TRACE(reason);
        const auto before = depth();
        const auto page = openReport(reportedComment(name));
        send(*page, reason);
        ASSERT_TRUE(waitForAnswer(page));
        const auto request = plain.lastRequest(kCommentReport);
        ASSERT_TRUE(request);
        EXPECT_EQ(request->param("content"), reason);
        EXPECT_EQ(request->param("username"), name);
        EXPECT_EQ(request->param("cid"), "88001");
        EXPECT_EQ(request->param("appname"), "quorvex");
        EXPECT_EQ(request->param("_platform"), "ios");
        EXPECT_EQ(request->params.count("cid"), 1u);
        EXPECT_EQ(toast(), "举报成功，我们会尽快处理");
        // The depth was taken before openReport pushed its two screens, so one more than before
        // means that the report page has closed and the plain one remains.
        EXPECT_EQ(depth(), before + 1) << "the report page went";
        ui::Toast::resetForTesting();
    }
}

TEST_F(ReportTest, AFailedReportSaysSoAndStays) {
    const auto page = openReport(reportedComment());
    // The server stops only after the page is open, so the report itself is the request that
    // fails.
    plain.stop();
    // Counted with the report page already on the stack, so an equal depth afterwards means that
    // it stayed.
    const auto before = depth();
    send(*page, "广告");
    ASSERT_TRUE(waitForAnswer(page));
    EXPECT_EQ(toast(), "举报失败");
    EXPECT_EQ(depth(), before);
    EXPECT_EQ(top(), page);
}

TEST_F(ReportTest, WithNothingToReportNothingIsSentAndNoOverlayStays) {
    const auto page = openReport(nullptr);
    send(*page, "广告");
    // The overlay is checked right after the button, without a wait: with neither a comment nor a
    // post there is no request whose end could take it away.
    EXPECT_FALSE(Common::isWaitingAnimating(page->form()));
    settle();
    EXPECT_EQ(plain.lastRequest(kCommentReport), std::nullopt);
    EXPECT_EQ(plain.lastRequest(kPostReport), std::nullopt);
    EXPECT_EQ(top(), page);
}

TEST_F(ReportTest, AForumPostReportGoesToTheForumAndShowsItsMessage) {
    // A dictionary with a mesg is a success, and its text is shown as it is. "[1]" is valid JSON
    // but no dictionary, so it counts as a failure, just like no connection.
    struct Case {
        std::string reply;  // "" = the forum cannot be reached
        std::string toast;
        bool pops;
    };
    const std::vector<Case> cases = {
        {R"({"mesg":"举报成功，感谢您的反馈"})", "举报成功，感谢您的反馈", true},
        {"[1]", "举报失败", false},
        {"", "举报失败", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.reply);
        postReply = c.reply;
        auto post = std::make_shared<KRTBBSPostModel>();
        post->pid = 77;
        post->posttableid = 0;
        post->author = "老李说球";
        const auto page = openReport(nullptr, post);
        // Nothing starts the server again, so the unreachable case has to stay the last in the
        // table.
        if (c.reply.empty()) plain.stop();
        const auto before = depth();
        send(*page, "灌水 & 广告");
        ASSERT_TRUE(waitForAnswer(page));
        EXPECT_EQ(toast(), c.toast);
        // Here the depth is taken after the page has opened, so a closed page means one less.
        EXPECT_EQ(depth(), c.pops ? before - 1 : before);
        // In the unreachable case no request arrives, and lastRequest would have nothing of this
        // turn to show.
        if (!c.reply.empty()) {
            const auto request = plain.lastRequest(kPostReport);
            ASSERT_TRUE(request);
            EXPECT_EQ(request->param("pid"), "77");
            // A table id of 0 is a real value and must be sent as "0", not left out.
            EXPECT_EQ(request->param("posttableid"), "0");
            EXPECT_EQ(request->param("reason"), "灌水 & 广告");
        }
        ui::Toast::resetForTesting();
    }
}

}  // namespace
