/*
 * Gives the forum's screens their shared table set-up, footer state, navigation and failure
 * handling as free functions, with no state kept between calls. The three functions that open a
 * page work alike: they take the screen's navigation controller, configure a new page and push it.
 * Work that finishes later holds the table weakly or is tied to an owner, so a closed screen is
 * not kept alive by it.
 */
#include "forum/BBSListSupport.h"

#include "account/QVUserViewController.h"
#include "account/UserLoginViewController.h"
#include "core/Common.h"
#include "forum/KRTBBsTopicPostDetailViewController.h"
#include "platform/foundation/Error.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/net/UrlError.h"
#include "platform/ui/alert/AlertView.h"
#include "platform/ui/controller/NavigationController.h"
#include "platform/ui/refresh/RefreshAutoFooter.h"
#include "platform/ui/refresh/ScrollViewRefresh.h"
#include "platform/ui/theme/ThemeBindings.h"
#include "ui/AppRefreshControl.h"
#include "ui/QVTableView.h"
#include "ui/SingleShowAlert.h"

std::shared_ptr<QVTableView> bbsListTable(ui::ViewController& screen, std::function<void()> refresh,
                                          std::function<void()> loadMore) {
    auto table = QVTableView::create(screen.view()->bounds(), ui::TableViewStyle::Plain);
    table->setAutoresizingMask(ui::Autoresizing::FlexibleWidth | ui::Autoresizing::FlexibleHeight);
    ui::bindBackgroundColor(table, "REPORT_TABLEBG");
    table->setSeparatorStyle(ui::TableViewCellSeparatorStyle::None);
    screen.view()->addSubview(table);
    headerRefreshingWithBlock(*table, std::move(refresh));
    footerRefreshingWithBlock(*table, std::move(loadMore));
    return table;
}

// Calls on a table without a footer are ignored, so a caller may report the end state at any time.
void bbsFooterNoMoreData(ui::TableView& table, bool noMore) {
    const auto footer = ui::refreshFooter(table);
    if (!footer) return;
    if (noMore) {
        footer->endRefreshingWithNoMoreData();
    } else {
        footer->resetNoMoreData();
    }
}

void bbsDeselectSoon(ui::TableView& table, const ui::IndexPath& indexPath, const void* owner) {
    // The pending task holds the table weakly and the index path by copy: if the table is gone
    // after 0.1 s nothing happens, and the caller's index path need not outlive the call.
    const std::weak_ptr<ui::TableView> weakTable = table.sharedAs<ui::TableView>();
    fnd::RunLoop::main().postAfter(
        0.1, [weakTable, indexPath] { if (const auto list = weakTable.lock()) list->deselectRowAtIndexPath(indexPath, true); },
        owner);
}

void bbsOpenTopic(ui::ViewController& screen, std::int64_t tid, std::optional<long> floor) {
    const auto navigation = screen.navigationController();
    // A screen outside a navigation stack has nowhere to push to, so the call ends before a page
    // is built.
    if (!navigation) return;
    auto page = ui::ViewController::create<KRTBBsTopicPostDetailViewController>();
    page->setTid(static_cast<long>(tid));
    // The optional separates "no floor given" from floor 0: 0 is still passed on, while an absent
    // floor leaves the page's own starting position.
    if (floor) page->setJumpToPosition(*floor);
    navigation->pushViewController(page, true);
}

void bbsOpenAuthor(ui::ViewController& screen, const std::string& authorid) {
    const auto navigation = screen.navigationController();
    if (!navigation) return;
    auto user = QVUserViewController::initWithUserId(authorid, std::string("bbs"), false);
    // Called before the push, so the choice of tab is already made when the page comes on screen.
    user->forumPriorityDisplay();
    navigation->pushViewController(user, true);
}

void bbsPushLogin(ui::ViewController& screen) {
    const auto navigation = screen.navigationController();
    if (!navigation) return;
    auto login = ui::ViewController::create<UserLoginViewController>();
    login->setBarExit(true);
    navigation->pushViewController(login, true);
}

void bbsShowRetryOverlay(const std::shared_ptr<ui::View>& view, const std::string& text, const std::string& subText,
                         std::function<void()> retry, std::weak_ptr<const void> owner) {
    Common::showAlertTextOnViewFrame(view, 0, text, subText, std::move(retry), std::move(owner));
}

// False means there was no error or one of another kind, and the caller still has to deal with it.
// The block is called without a test, so it must not be empty when listEmpty is true.
bool bbsAnswerTimeOut(const std::optional<fnd::Error>& error, bool listEmpty,
                      const std::function<void(const std::string& text, const std::string& subText)>& showRetry) {
    if (!error) return false;
    if (!fnd::isTimeOut(*error)) return false;
    SingleShowAlert::sharedWithTitle("您的网络不给力", "", {}, std::string("确定"), std::nullopt)->show();
    // With rows on screen the alert is enough; the overlay is for an empty list, where nothing
    // else offers a reload.
    if (listEmpty) showRetry("请求超时", "点我重新开始加载");
    return true;
}
