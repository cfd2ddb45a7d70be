/*
 * Builds two comment menus on the one shared menu controller and carries out the action chosen
 * from them. A chosen item calls the host's performItem with its number; the page then goes
 * through chooseItem(), which sends the event and calls the handler kept from showing the menu.
 * That handler finds the comment and passes it to perform(), then clears the items. The page must
 * therefore keep the handler until an item is chosen. Host functions are tested before each call,
 * so a page may leave out those it has no use for.
 */
#include "comments/CommentActionMenus.h"

#include "comments/IFlyMSCManager.h"
#include "comments/NeiyeCommentObj.h"
#include "comments/QVCommentsTableViewCell.h"
#include "comments/QVCommentsView.h"
#include "comments/ReportViewController.h"
#include "core/AppConfig.h"
#include "core/ImageWatermarks.h"
#include "platform/graphics/DrawingContext.h"
#include "platform/kits/Analytics.h"
#include "platform/services/Pasteboard.h"
#include "platform/ui/alert/MenuController.h"
#include "platform/ui/controller/NavigationController.h"
#include "platform/ui/core/Layer.h"
#include "platform/ui/gesture/PanGestureRecognizer.h"
#include "platform/ui/table/TableView.h"
#include "web/QVUMengShareManager.h"

#include <vector>

namespace commentmenus {

namespace {

// The item copies only the host's performItem and its number, so it does not depend on the Host
// object living on.
ui::MenuItem item(const Host& host, const std::string& title, const std::string& action, int number) {
    return {title, action, [perform = host.performItem, number] {
                if (perform) perform(number);
            }};
}

// The list's order is the menu's order. The read-aloud title is fetched while the list is built,
// so it shows the reading state at the moment the menu opens.
std::vector<ui::MenuItem> rowItems(const Host& host) {
    return {item(host, "顶", "commentItemTop:", kUp),          item(host, "踩", "commentItemStamp:", kDown),
            item(host, "复制", "commentItemCopy:", kCopy),     item(host, "回复", "commentItemReply:", kReply),
            item(host, "分享", "commentItemShare:", kShare),   item(host, speechItemTitle(), host.speechAction, kSpeech),
            item(host, "举报", "commentItemReport:", kReport)};
}

std::vector<ui::MenuItem> quotedItems(const Host& host) {
    return {item(host, "复制", "commentItemCopy:", kCopy), item(host, "分享", "commentItemShare:", kShare),
            item(host, "回复", "commentItemReply:", kReply),
            item(host, speechItemTitle(), host.speechAction, kSpeech),
            item(host, "举报", "commentItemReport:", kReport)};
}

void clearItems() { ui::MenuController::sharedMenuController().setMenuItems({}); }

// The point is in the coordinates of `inView`, and the empty rectangle makes the menu point at
// that single spot. The items are replaced and updated before the menu is made visible, so items
// of an earlier menu do not show.
void showMenu(std::vector<ui::MenuItem> items, gfx::Point at, const std::shared_ptr<ui::View>& inView) {
    auto& menu = ui::MenuController::sharedMenuController();
    clearItems();
    menu.setMenuItems(std::move(items));
    menu.update();
    menu.setTargetRect({at.x, at.y, 0, 0}, inView);
    menu.setMenuVisible(true, true);
}

void sendEvent(const std::string& event) {
    if (!event.empty()) kit::Analytics::shared().event(event);
}

// The row drawn into an opaque picture with the item title on it, shared with the page's link.
void shareSnapshot(const Host& host, QVCommentsTableViewCell& cell) {
    const gfx::Rect bounds = cell.bounds();
    // Uses the row's own layer scale, so the picture has the same pixel density as the row.
    gfx::DrawingContext context(bounds.size, cell.layer()->contentsScale(), true);
    // The white ground goes in first, since the row may have transparent parts and the picture has
    // no transparency.
    context.setFillColor(gfx::Color::white());
    context.fillRect({0, 0, bounds.size.width, bounds.size.height});
    cell.layer()->renderInContext(context);
    const std::string title = host.shareTitle ? host.shareTitle() : std::string();
    const gfx::Image image = imageWithStringWaterMark(context.makeImage(), title, gfx::Point{0, 0}, gfx::Color::gray(),
                                                      AppConfig::sharedManager().fontBigSystem());
    QVUMengShareManager::shareInstance()->handleUMSocialShareWithImage(
        image, std::nullopt, title, host.shareAuthor ? host.shareAuthor() : std::string(),
        host.shareURL ? host.shareURL() : std::string());
}

// Does nothing if the page is gone or has no navigation stack. willPushReport is called only once
// the push is certain, and the comment is set before the report page appears.
void pushReport(const Host& host, const std::shared_ptr<NeiyeCommentObj>& comment) {
    const auto page = host.page.lock();
    const auto navigation = page ? page->navigationController() : nullptr;
    if (!navigation) return;
    auto report = ui::ViewController::create<ReportViewController>();
    report->setReportComment(comment);
    if (host.willPushReport) host.willPushReport();
    navigation->pushViewController(report, true);
}

}  // namespace

std::string speechItemTitle() {
    return IFlyMSCManager::sharedManager()->currentSpeedState() ? "停止播放" : "语音播放";
}

// The handler keeps its own copy of the host, in which the page is held weakly. It remembers the
// row's position and not its comment, so it acts on whatever comment that row shows when the item
// is chosen. If no cell with a comment is found there, only the items are cleared.
Handler showRowMenu(const Host& host, ui::TableView& table, const ui::IndexPath& indexPath) {
    const auto page = host.page.lock();
    const auto pageView = page ? page->view() : nullptr;
    showMenu(rowItems(host), table.panGestureRecognizer()->locationInView(pageView.get()), pageView);
    // The row's comment is looked up again when an item is chosen.
    return [host, table = table.sharedAs<ui::TableView>(), indexPath](int action) {
        const auto cell = std::dynamic_pointer_cast<QVCommentsTableViewCell>(table->cellForRowAtIndexPath(indexPath));
        if (cell && cell->commentObj()) perform(host, action, cell, cell->commentObj());
        clearItems();
    };
}

// Returns a null handler if the recogniser's view is not a QVCommentsView; chooseItem() accepts
// that. The handler keeps the tapped view but holds the row weakly: once the row is gone, sharing
// does nothing while copying and replying still work.
Handler showQuotedMenu(const Host& host, ui::GestureRecognizer& tap, const std::weak_ptr<QVCommentsTableViewCell>& cell) {
    const auto tapped = std::dynamic_pointer_cast<QVCommentsView>(tap.view());
    if (!tapped) return nullptr;
    showMenu(quotedItems(host), tap.locationInView(tapped.get()), tapped);
    return [host, tapped, cell](int action) {
        // The quoted menu has no votes.
        if (tapped->commentsObj && action < kUp) perform(host, action, cell.lock(), tapped->commentsObj);
        clearItems();
    };
}

// The event is sent even without a pending handler. For a reply the bar is shown first, because
// the handler goes on to replyTo, which works on that bar. A report has no event.
void chooseItem(const Host& host, int action, const Handler& pending) {
    switch (action) {
        case kCopy: sendEvent(host.copyEvent); break;
        case kShare: sendEvent(host.shareEvent); break;
        case kSpeech: sendEvent(host.speechEvent); break;
        case kUp: sendEvent(host.upEvent); break;
        case kDown: sendEvent(host.downEvent); break;
        case kReply:
            if (host.showInputBar) host.showInputBar();
            break;
        default: break;
    }
    if (pending) pending(action);
}

// The comment must not be null; both menu handlers check that first. The cell may be null, and
// then sharing and voting are skipped.
void perform(const Host& host, int action, const std::shared_ptr<QVCommentsTableViewCell>& cell,
             const std::shared_ptr<NeiyeCommentObj>& comment) {
    switch (action) {
        case kCopy:
            svc::Pasteboard::generalPasteboard().setString(comment->commentContent);
            if (host.toast) host.toast("复制成功");
            break;
        case kShare:
            if (cell) shareSnapshot(host, *cell);
            break;
        case kReply:
            if (host.replyTo) host.replyTo(comment);
            break;
        case kReport: pushReport(host, comment); break;
        // Setup runs before each start. The same two calls are made whichever title the item
        // shows.
        case kSpeech: {
            const auto speech = IFlyMSCManager::sharedManager();
            speech->setupSpeech();
            speech->onStartWithSpeedText(comment->commentContent);
            break;
        }
        // The vote gets the row's own button along with the comment, so it needs the cell.
        case kUp:
            if (cell && host.upVote) host.upVote(comment, cell->supportButton);
            break;
        case kDown:
            if (cell && host.downVote) host.downVote(comment, cell->treadButton);
            break;
        default: break;
    }
}

}  // namespace commentmenus
