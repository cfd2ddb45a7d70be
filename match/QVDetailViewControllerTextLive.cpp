// The inside page's text live over the socket, the news web view's height and its script
// bridge, and the page's ordered teardown.
#include "match/QVDetailViewController.h"

#include "PictureChannel/KRTPhotoBrowser.h"
#include "comments/CommentTool.h"
#include "comments/InputTextView.h"
#include "core/AppConfig.h"
#include "core/StripNulls.h"
#include "match/LiveTextElement.h"
#include "news/KRTNewsVoteView.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/text/StringFunctions.h"
#include "platform/ui/scroll/ScrollView.h"
#include "platform/ui/table/IndexPath.h"
#include "platform/ui/web/ScriptBridge.h"
#include "platform/ui/web/WebView.h"
#include "ui/TableViewAlert.h"

#include <cmath>
#include <cstdlib>

namespace {

// The page whose handlers the shared socket client holds now: only that page's teardown
// removes them, so a page that goes does not silence the page opened after it.
const QVDetailViewController* liveTextFeedOwner = nullptr;

}  // namespace

// Text live is always the first page. The result is null before pages exist, and also when that
// page is a blank placeholder, so callers check it.
std::shared_ptr<PullTableView> QVDetailViewController::liveTextTable() const {
    return scrollVArr.empty() ? nullptr : std::dynamic_pointer_cast<PullTableView>(scrollVArr.front());
}

// A title with "vs" gets the NBA view whatever the version, but only version 1 starts the socket
// feed.
void QVDetailViewController::liveTextFeedbackConfig() {
    if (!isNBALiveTextShow()) return;
    if (fnd::contains(stitle, "vs")) creatNBALiveTextView();
    if (AppConfig::sharedManager().textLiveVersion != 1) return;
    startLiveTextFeed();
}

// The stored pointer is only compared and never followed.
bool QVDetailViewController::ownsLiveTextFeed() const { return liveTextFeedOwner == this; }

// Does nothing on a second call, or once a later page has started its own feed, because the owner
// is then null or that other page.
void QVDetailViewController::releaseLiveTextFeed() {
    if (!ownsLiveTextFeed()) return;
    liveTextFeedOwner = nullptr;
    if (commentTool) commentTool->socketClean();
}

// Makes this page the owner, taking over from any earlier one. From then on the earlier page's
// releaseLiveTextFeed returns early and leaves the new handlers in place.
void QVDetailViewController::startLiveTextFeed() {
    if (!commentTool) return;
    // Both handlers reach the page weakly: the shared client outlives the page, and the page's
    // teardown removes them.
    const std::weak_ptr<QVDetailViewController> weakSelf = sharedAs<QVDetailViewController>();
    liveTextFeedOwner = this;
    commentTool->socketInitConnectToGetDataAndReciveDataWithMatchID(
        stripNullWithString(fnd::Json(matchID)),
        [weakSelf](const LiveTextElementList& entries, bool newer) {
            if (const auto self = weakSelf.lock()) self->liveTextSocketDidReceive(entries.size(), newer);
        },
        [weakSelf](std::int64_t state) {
            if (const auto self = weakSelf.lock()) self->liveTextSocketLinkState(state);
        },
        [](std::int64_t) {});
}

// Chooses how to refresh by comparing the batch with the whole list. A batch of 20 in a list of 20
// reloads the table; 3 newer ones in a list of 23 are inserted as rows; older ones reload it
// again.
void QVDetailViewController::liveTextSocketDidReceive(std::size_t delivered, bool newer) {
    const auto table = liveTextTable();
    if (!table || !commentTool) return;
    // While another segment is current, only the loading indicators are stopped. The list may grow
    // meanwhile without the table, and insertNewerLiveTextRows notices that by its row count.
    if (currentOpention != 4096) {
        table->setPullTableIsLoadingMore(false);
        table->setPullTableIsRefreshing(false);
        return;
    }
    table->setBackgroundView(nullptr);
    const auto& list = commentTool->commentLiveTextNBA;
    if (delivered == list.size()) {
        table->setPullTableIsLoadingMore(false);
        table->setPullTableIsRefreshing(false);
        table->reloadData();
    } else if (newer) {
        insertNewerLiveTextRows(*table, delivered, false);
    } else {
        table->setPullTableIsLoadingMore(false);
        table->reloadData();
    }
}

// Expects the batch to be at the front of the list already. With 20 rows shown, 3 delivered and 23
// in the list, 20 + 3 matches and rows 0 to 2 of section 1 are inserted; with 17 shown, 20 is not
// 23 and the table reloads. A table without section 1 counts as -1, which cannot match a list
// holding the batch.
void QVDetailViewController::insertNewerLiveTextRows(PullTableView& table, std::size_t delivered, bool fromTop) {
    if (delivered == 0 || !commentTool) return;
    // Rows are inserted only onto a table that shows the list as it was before the batch; a
    // table that went stale is reloaded instead.
    const long shown = table.numberOfSections() > 1 ? table.numberOfRowsInSection(1) : -1;
    if (shown + static_cast<long>(delivered) != static_cast<long>(commentTool->commentLiveTextNBA.size())) {
        table.reloadData();
        return;
    }
    std::vector<ui::IndexPath> rows;
    for (std::size_t row = 0; row < delivered; ++row) rows.push_back(ui::IndexPath::forRow(static_cast<long>(row), 1));
    table.insertRowsAtIndexPaths(rows, fromTop ? ui::TableViewRowAnimation::Top : ui::TableViewRowAnimation::None);
}

// Shows the connection state only while there are no entries: 0 to 3 give the loading text, 4 the
// no-data text, and other values leave the table as it is. As soon as the list has entries, the
// background is cleared.
void QVDetailViewController::liveTextSocketLinkState(std::int64_t state) {
    const auto table = liveTextTable();
    if (!table || !commentTool) return;
    if (state == 1 && table->pullTableIsRefreshing()) table->setPullTableIsRefreshing(false);
    if (!commentTool->commentLiveTextNBA.empty()) {
        table->setBackgroundView(nullptr);
        return;
    }
    if (state >= 0 && state <= 3) tableviewAlertWithText(*table, "载入中...", 1);
    else if (state == 4) tableviewAlertWithText(*table, "暂无数据", 1);
}

void QVDetailViewController::socketLiveTextSwitch(bool on) {
    // The client is shared: only the page whose handlers it holds connects or cuts it.
    if (!isNBALiveTextShow() || !commentTool) return;
    // A page that does not own the feed may still disable its text live, but its request to switch
    // on is ignored, so it cannot reconnect another page's feed.
    if (!ownsLiveTextFeed()) {
        if (!on) commentTool->liveTextDisable();
        return;
    }
    if (on) commentTool->socketConnect();
    else commentTool->socketCutOffConnect();
}

// Fits the news area to its content: web view, vote view 8 points below, then the table header
// around both. A web view at y 100 with 600 of content ends at 700; a vote view 120 high then runs
// from 708 to 828, and the header becomes 828 high.
void QVDetailViewController::observeValueForKeyPath() {
    if (!webViewNews) return;
    const double pageWidth = view()->bounds().size.width;
    // A news item has its body on page 0, other types on the 战报 page. Without that tab the table
    // is null, and only the web and vote views are resized.
    const auto newsTable = std::dynamic_pointer_cast<ui::TableView>(
        viewCtrlType == kNews ? viewInScrollVIndex(0)
                              : (switchBtn && switchBtn->titleIndexInBtnV("战报") >= 0
                                     ? viewInScrollVIndex(switchBtn->titleIndexInBtnV("战报"))
                                     : nullptr));
    const float height = static_cast<float>(webViewNews->scrollView()->contentSize().height);
    gfx::Rect frame = webViewNews->frame();
    // If the content height is not a number, the body's own height is asked for by script. An
    // answer that does not start with a number becomes 0.
    if (!std::isnan(height)) {
        webViewNews->setFrame({frame.origin.x, frame.origin.y, pageWidth, height});
    } else {
        const std::string answer = webViewNews->stringByEvaluatingJavaScriptFromString("document.body.offsetHeight;");
        webViewNews->setFrame({frame.origin.x, frame.origin.y, frame.size.width, std::strtod(answer.c_str(), nullptr)});
    }
    double bottom = webViewNews->frame().maxY();
    if (newsVoteView) {
        gfx::Rect voteFrame = newsVoteView->frame();
        voteFrame.origin.y = bottom + 8;
        newsVoteView->setFrame(voteFrame);
        bottom = voteFrame.maxY();
    }
    if (!newsTable) return;
    if (const auto header = newsTable->tableHeaderView()) {
        header->setFrame({0, 0, pageWidth, std::ceil(bottom)});
        // The header is assigned again after its resize because a table takes over a header's new
        // height only on assignment.
        newsTable->setTableHeaderView(header);
    }
}

// Needs webViewNews to exist, otherwise no handler is registered. The handlers are kept by the
// bridge, which the page owns, so they hold the page weakly.
void QVDetailViewController::addJavascriptBridge() {
    if (!webViewNews) return;
    ui::ScriptBridge::enableLogging(true);
    bridge = ui::ScriptBridge::bridgeForWebView(webViewNews, [](const fnd::Json& data) {
        fnd::log("ObjC received message from JS: " + data.dump());
    });
    const std::weak_ptr<QVDetailViewController> weakSelf = sharedAs<QVDetailViewController>();
    // Shrinking the view first lets its content report a height smaller than the frame it had, so
    // the body can become shorter as well as longer.
    const auto collapse = [weakSelf] {
        const auto self = weakSelf.lock();
        if (!self || !self->webViewNews) return;
        // The content-size observer gives it its full height again.
        self->webViewNews->setFrame({0, self->webViewNews->frame().origin.y, self->view()->bounds().size.width, 10});
    };
    bridge->registerHandler("imageClick", [collapse](const fnd::Json& data) {
        collapse();
        // A message without a string under "foo" opens no picture, though the collapse above has
        // already taken place.
        const fnd::Json foo = data.is_object() ? data.value("foo", fnd::Json()) : fnd::Json();
        // The address comes from the news body, outside content like the page that names it.
        if (foo.is_string())
            KRTPhotoBrowser::sharedInstance().showImageWithUrl(foo.get<std::string>(), KRTPhotoBrowser::Source::PageContent);
    });
    bridge->registerHandler("imageFinish", [collapse](const fnd::Json&) { collapse(); });
    webViewNews->addContentSizeObserver(weakSelf, [weakSelf](gfx::Size) {
        if (const auto self = weakSelf.lock()) self->observeValueForKeyPath();
    });
}

// Takes the scheme handler off the web view before the bridge goes. Called after deallocTeardown
// has dropped webViewNews, it would skip that first step.
void QVDetailViewController::removeJaveScriptBridge() {
    if (webViewNews) webViewNews->addBridgeScheme(ui::ScriptBridge::kScheme, nullptr);
    bridge.reset();
}

// The feed goes first, while the comment tool is still at hand. Tables are then detached, because
// one that outlives the page must not ask it for rows.
void QVDetailViewController::deallocTeardown() {
    // The socket's handlers and a reconnection still pending go with the page that installed them.
    releaseLiveTextFeed();
    for (const auto& page : scrollVArr) {
        if (const auto table = std::dynamic_pointer_cast<ui::TableView>(page)) {
            table->setDelegate({});
            table->setDataSource({});
        }
    }
    // With the web view gone, observeValueForKeyPath and the script handlers' collapse return at
    // once if they are still called.
    webViewNews.reset();
    scrollContentViews = nullptr;
    scrollFinish = nullptr;
    scrollEndDecelerating = nullptr;
    scrollEndAnimation = nullptr;
    if (inputBox) inputBox->removeNotifition();
    popView.reset();
    fnd::NotificationCenter::defaultCenter().removeObserver(this, "ShouldRefreshBanner");
}
