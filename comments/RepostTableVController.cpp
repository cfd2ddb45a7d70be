/*
 * Shows the reported text and a reason field in a two-section table, then sends the report by one
 * of two routes. viewDidLoad fixes the text in reportContent_, which gives the first row both its
 * height and its content. sendReportEvent checks the reason, puts up a waiting overlay and chooses
 * the comment route or the forum route, the comment winning if both targets are set. Either reply
 * takes the overlay down and ends in finishWithToast. The callbacks hold the form weakly, so a
 * reply that outlives it is dropped.
 */
#include "comments/RepostTableVController.h"

#include "comments/CommentHttpHalper.h"
#include "comments/NeiyeCommentObj.h"
#include "core/AppConfig.h"
#include "core/Common.h"
#include "core/DateFormatter.h"
#include "forum/HttpClientBBS.h"
#include "forum/KRTBBSPostModel.h"
#include "net/RequestResultObj.h"
#include "net/RequsetManager.h"
#include "platform/foundation/format/StringWithFormat.h"
#include "platform/graphics/TextMeasurer.h"
#include "platform/ui/app/Application.h"
#include "platform/ui/controller/NavigationController.h"
#include "platform/ui/controls/Label.h"
#include "platform/ui/controls/TextView.h"
#include "platform/ui/core/Window.h"
#include "platform/ui/gesture/TapGestureRecognizer.h"
#include "platform/ui/hud/Toast.h"
#include "platform/ui/table/TableView.h"
#include "platform/ui/theme/ThemeBindings.h"
#include "ui/QVTableViewCell.h"

#include <algorithm>
#include <cstdlib>

namespace {

constexpr const char* kContentCell = "cellIdentify1";
constexpr const char* kReasonCell = "cellIdentifyContent";
constexpr double kContentFontSize = 16;
// Limits the measured text, before padding, so one very long comment cannot push the reason field
// endlessly far down.
constexpr double kMaxContentHeight = 2000;
constexpr double kHeaderTabHeight = 25;
constexpr double kHeaderFontSize = 15;

void reportToast(const std::string& text) {
    // The toast sits on the window rather than on the form, so it can stay visible while a success
    // pops the page. Without a key window the message is dropped.
    if (const auto window = ui::Application::sharedApplication().keyWindow())
        ui::Toast::show(window, text, RepostTableVController::kToastSeconds);
}

// A forum post's time: its seconds as "yyyy-MM-dd HH:mm", then the forum's relative form.
std::string postTime(const KRTBBSPostModel& post) {
    const DateFormatter format{"yyyy-MM-dd HH:mm"};
    // strtod gives 0 when the text does not start with a number, so an odd dateline still yields a
    // time instead of an error.
    const double seconds = std::strtod(post.dateline.c_str(), nullptr);
    return Common::currentBbsDateDifferWithDatestr(format.stringFromDate(fnd::Date(seconds)));
}

std::shared_ptr<QVTableViewCell> clearCell(ui::TableView& table, const char* identifier) {
    auto cell = std::dynamic_pointer_cast<QVTableViewCell>(table.dequeueReusableCellWithIdentifier(identifier));
    // The identifier given here is what lets the table hand the same cell back on a later dequeue.
    if (!cell) cell = QVTableViewCell::create(ui::TableViewCellStyle::Default, identifier);
    // Applied to new and reused cells alike; with these layers clear, the table's themed
    // background shows through.
    cell->setBackgroundColor(gfx::Color::clear());
    cell->contentView()->setBackgroundColor(gfx::Color::clear());
    cell->textLabel()->setBackgroundColor(gfx::Color::clear());
    cell->setSelectionStyle(ui::TableViewCellSelectionStyle::None);
    return cell;
}

}  // namespace

void RepostTableVController::viewDidLoad() {
    ui::TableViewController::viewDidLoad();
    auto table = tableView();
    ui::bindBackgroundColor(table, "REPORT_TABLEBG");
    table->setSeparatorStyle(ui::TableViewCellSeparatorStyle::None);
    // Built once: a target assigned after this would be sent by sendReportEvent but not shown in
    // the table.
    buildReportContent();
    const std::weak_ptr<RepostTableVController> weak = sharedAs<RepostTableVController>();
    auto tap = ui::TapGestureRecognizer::create(weak, [weak](ui::GestureRecognizer&) {
        if (const auto self = weak.lock()) self->endEdit();
    });
    // The tap is only there to close the keyboard; touches must still reach the rows and the text
    // field.
    tap->setCancelsTouchesInView(false);
    table->addGestureRecognizer(tap);
}

void RepostTableVController::viewWillDisappear(bool animated) {
    ui::TableViewController::viewWillDisappear(animated);
    // The page can be left while a request is running, and its reply may then find no form to
    // remove the overlay, so it is removed here.
    Common::hideWaitingOnViewControl(sharedAs<ui::ViewController>());
}

void RepostTableVController::buildReportContent() {
    // Same order as in sendReportEvent, so the text shown belongs to the target that is sent. With
    // neither target the text stays empty.
    if (reportComment) {
        reportContent_ = fnd::stringWithFormat("%@\n%@\n%@\n\n\n", reportComment->commentUsername.value_or(""),
                                               reportComment->commentUpdatetime.value_or(""),
                                               reportComment->commentContent);
    } else if (bbsPostModel) {
        reportContent_ = fnd::stringWithFormat("%@\n%@\n%@\n\n\n", bbsPostModel->author, postTime(*bbsPostModel),
                                               bbsPostModel->message);
    }
}

void RepostTableVController::endEdit() {
    // The field does not exist until the reason row has been built, and a tap can come earlier.
    if (reasonTextView_) reasonTextView_->resignFirstResponder();
}

// ---- Table ----

std::optional<std::string> RepostTableVController::tableViewTitleForHeaderInSection(ui::TableView&, long section) {
    return section == 0 ? "您要举报评论的信息" : "填写举报的理由";
}

// A tab at the left of a clear strip: the section's title on the bar colour.
std::shared_ptr<ui::View> RepostTableVController::tableViewViewForHeaderInSection(ui::TableView& table, long section) {
    const std::string title = section == 0 ? "您要举报的信息" : "填写举报的理由";
    auto strip = ui::View::create({0, 0, table.bounds().width(), kHeaderTabHeight});
    strip->setBackgroundColor(gfx::Color::clear());
    const gfx::Font font = gfx::Font::systemFont(kHeaderFontSize);
    // The label fills the tab and is centred, so the extra 20 leaves 10 on each side: a title
    // measuring 105 gives a tab of 125.
    const double width = gfx::TextMeasurer::current()->measure(title, font, gfx::TextMeasurer::kUnlimited).size.width + 20;
    auto tab = ui::View::create({0, 0, width, kHeaderTabHeight});
    tab->setAutoresizingMask(ui::Autoresizing::FlexibleRightMargin);
    ui::bindBackgroundColor(tab, "BAR");
    auto label = ui::Label::create(tab->bounds());
    label->setText(title);
    label->setFont(font);
    label->setTextAlignment(gfx::TextAlignment::Center);
    label->setBackgroundColor(gfx::Color::clear());
    ui::bindTextColor(label, "WHITE_TEXT");
    tab->addSubview(label);
    strip->addSubview(tab);
    return strip;
}

double RepostTableVController::tableViewHeightForRowAtIndexPath(ui::TableView& table, const ui::IndexPath& indexPath) {
    if (indexPath.section != 0) return kReasonRowHeight;
    const double width = table.bounds().width();
    const gfx::Size size =
        gfx::TextMeasurer::current()->measure(reportContent_, gfx::Font::systemFont(kContentFontSize), width).size;
    // Text measuring 300 high gives a row of 310; text measuring 5000 is cut to 2000 and gives
    // 2010. The font size must stay the same as in the cell, or the row no longer fits its text.
    return std::min(size.height, kMaxContentHeight) + 10;
}

std::shared_ptr<ui::TableViewCell> RepostTableVController::tableViewCellForRowAtIndexPath(
    ui::TableView& table, const ui::IndexPath& indexPath) {
    if (indexPath.section == 0) {
        auto cell = clearCell(table, kContentCell);
        const auto label = cell->textLabel();
        label->setText(reportContent_);
        label->setFont(gfx::Font::systemFont(kContentFontSize));
        // Zero means no line limit; the author, time and text stand on separate lines and long
        // text wraps.
        label->setNumberOfLines(0);
        label->setLineBreakMode(gfx::LineBreakMode::WordWrap);
        return cell;
    }
    auto cell = clearCell(table, kReasonCell);
    // Owned by the form rather than by a cell, because sendReportEvent reads the reason from it.
    // It keeps 10 free on each side: a table 375 wide gives a field of 355.
    if (!reasonTextView_) {
        reasonTextView_ = ui::TextView::create({10, 0, table.bounds().width() - 20, kReasonRowHeight});
        ui::bindBackgroundColor(reasonTextView_, "BG");
        ui::bindTextColor(reasonTextView_, "TEXT");
        reasonTextView_->setFont(gfx::Font::systemFont(kContentFontSize));
        reasonTextView_->setAutoresizingMask(ui::Autoresizing::FlexibleWidth | ui::Autoresizing::FlexibleBottomMargin);
    }
    // The one reason field moves to whichever cell shows it, so the typed reason stays.
    reasonTextView_->removeFromSuperview();
    cell->contentView()->addSubview(reasonTextView_);
    return cell;
}

// ---- Sending ----

void RepostTableVController::sendReportEvent() {
    endEdit();
    // If the reason row was never built there is no field, which counts as an empty reason.
    const std::string reason = reasonTextView_ ? reasonTextView_->text() : std::string();
    // Only text of length zero is refused; spaces alone count as a reason.
    if (reason.empty()) {
        reportToast("举报的原因不能为空");
        return;
    }
    // Nothing to report: no overlay, nothing sent.
    if (!reportComment && !bbsPostModel) return;
    // Shown only after both early returns, so neither can leave it on screen; from here the reply
    // handlers are responsible for removing it.
    Common::showWaitingOnViewControl(sharedAs<ui::ViewController>());
    if (reportComment)
        sendCommentReport(reason);
    else
        sendPostReport(reason);
}

// The form layer encodes every field, so the reason goes as typed.
void RepostTableVController::sendCommentReport(const std::string& reason) {
    // With the default urlPhp of "php" the path is "/code/report_new.php".
    const std::string url =
        CommentHttpHalper::commentHost() + fnd::stringWithFormat("/code/report_new.%@", AppConfig::sharedManager().urlPhp);
    // A missing id or user name is sent as an empty string, so the set of fields is the same for
    // each report.
    const fnd::Json fields{{"cid", reportComment->commentID.value_or("")},
                           {"username", reportComment->commentUsername.value_or("")},
                           {"content", reason},
                           {"appname", "quorvex"},
                           {"_platform", "ios"}};
    const std::weak_ptr<RepostTableVController> weak = sharedAs<RepostTableVController>();
    RequsetManager::requestPostFeedBackBlock(
        [weak](const RequestResultPtr& result) {
            if (const auto self = weak.lock()) self->handleCommentReply(result);
        },
        url, fields);
}

void RepostTableVController::handleCommentReply(const std::shared_ptr<RequestResultObj>& result) {
    Common::hideWaitingOnViewControl(sharedAs<ui::ViewController>());
    std::string info;
    // The reply may carry no data, or something other than an object; info then stays empty and
    // flag still decides the outcome.
    if (result->data && result->data->is_object()) {
        const auto found = result->data->find("info");
        if (found != result->data->end() && found->is_string()) info = found->get<std::string>();
    }
    if (result->flag == 1) {
        finishWithToast(info, true);
    } else {
        // Only a failure has a fallback text; a success passes info on even when it is empty.
        finishWithToast(info.empty() ? "举报失败" : info, false);
    }
}

void RepostTableVController::sendPostReport(const std::string& reason) {
    const std::weak_ptr<RepostTableVController> weak = sharedAs<RepostTableVController>();
    HttpClientBBS::requestBBSUserReportByPid(bbsPostModel->pid, bbsPostModel->posttableid, reason,
                                                [weak](int state, HttpClient& client) {
                                                    if (const auto self = weak.lock()) self->handlePostReply(state, client);
                                                });
}

void RepostTableVController::handlePostReply(int state, HttpClient& client) {
    // The callback also runs when the request starts; leaving here keeps the overlay up until
    // there is an outcome.
    if (state == HttpClient::kStateStart) return;
    Common::hideWaitingOnViewControl(sharedAs<ui::ViewController>());
    const fnd::Json& reply = client.response.response;
    // A success state with a reply that is not an object counts as a failure, so the page stays
    // open. A missing "mesg" does not: it only leaves the toast text empty.
    if (state == HttpClient::kStateSuccess && reply.is_object()) {
        const auto mesg = reply.find("mesg");
        finishWithToast(mesg != reply.end() && mesg->is_string() ? mesg->get<std::string>() : std::string(), true);
        return;
    }
    finishWithToast("举报失败", false);
}

void RepostTableVController::finishWithToast(const std::string& text, bool pop) {
    reportToast(text);
    if (!pop) return;
    // The form is the child of the pushed page; that page goes.
    const auto page = parentViewController();
    // Without a parent the form asks for its own navigation controller, so popping also works when
    // the form itself was pushed.
    const auto navigation = page ? page->navigationController() : navigationController();
    if (navigation) navigation->popViewControllerAnimated(true);
}
