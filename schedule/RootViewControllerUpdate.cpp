/*
 * Counts the visible rows of a page, redraws the table and decides what an empty page says.
 * updataTableView is the common end of a load: it reloads the table, asks for older data while a
 * page is too short, and otherwise settles the indicators and calls showAlertTextView. That method
 * tells a page without data from one whose rows are all filtered out, and can move the user from
 * the followed page to the important one.
 */
#include "schedule/RootViewController.h"

#include "core/Common.h"
#include "news/HeadLinesInfo.h"
#include "news/HotFocusElement.h"
#include "platform/foundation/RunLoop.h"
#include "platform/ui/app/Device.h"
#include "platform/ui/controller/ControllerRegistry.h"
#include "platform/ui/controller/NavigationController.h"
#include "schedule/HeadElement.h"
#include "schedule/MatchLinkInfo.h"
#include "ui/Tosat.h"

namespace {

// Pages shorter than this load older data by themselves.
std::int64_t shortPageLimit() {
    return ui::Device::currentDevice().userInterfaceIdiom() == ui::UserInterfaceIdiom::Pad ? 20 : 10;
}

}  // namespace

// Counts rows that will be seen, not entries held. A finished day with one banner and three
// matches, two of them marked as shown, counts as 3.
std::int64_t RootViewController::numberOfEachNewsDataWithShowType(std::int64_t showType) {
    if (showType == 1) return static_cast<std::int64_t>(listNews.size());
    std::int64_t rows = 0;
    if (showType == 5) {
        for (const auto& day : listOver) {
            for (const auto& element : day->list()) {
                const auto match = overMatchOfElement(element);
                if (bannerOfOverElement(element) || (match && match->overMatchIsShow)) ++rows;
            }
        }
        return rows;
    }
    const auto* days = currentShowDataWithShowType(showType);
    if (!days) return 0;
    for (const auto& listElement : *days) {
        // An element is either a block of headlines or a day; the block is counted here and the
        // day below.
        if (const auto head = headElementOfListElement(listElement)) {
            for (const auto& item : head->headList) {
                if (showType == 2 || (item && item->infoIsShow)) ++rows;
            }
            continue;
        }
        const auto day = dayOfListElement(listElement);
        if (!day) continue;
        for (const auto& element : day->liveALlList) {
            // On page 2 each entry counts, whatever its show mark; on the other pages banners
            // always count, and matches and headlines only when marked.
            if (showType == 2 || bannerOfElement(element)) {
                ++rows;
            } else if (const auto match = matchOfElement(element)) {
                rows += match->infoIsShow;
            } else if (const auto item = headlineOfElement(element)) {
                rows += item->infoIsShow();
            }
        }
    }
    return rows;
}

std::int64_t RootViewController::numberOfEachNewsData() { return numberOfEachNewsDataWithShowType(currentShow); }

void RootViewController::updataTableView() {
    const std::weak_ptr<RootViewController> weakSelf = sharedAs<RootViewController>();
    // The work is posted, so it runs after the caller has finished; applyMergedLists, for one, has
    // swapped its lists and released its lock by then. The title is read inside for the same
    // reason, since the page may have changed in between.
    fnd::RunLoop::main().post([weakSelf] {
        const auto self = weakSelf.lock();
        if (!self) return;
        ++self->tableUpdateCount;
        tableUpdateHasRun() = true;
        const std::string title = self->switchBtn ? self->switchBtn->currentTitle() : "";
        if (self->pullTablev) {
            self->pullTablev->setSeparatorInset(gfx::EdgeInsets{});
            self->pullTablev->reloadData();
        }
        const std::int64_t limit = shortPageLimit();
        if (title == "完赛") {
            // Older days are fetched until there are enough rows or listOver holds 7 entries.
            // Returning here leaves the waiting view and the pull indicators as they are until the
            // page is settled.
            if (self->numberOfEachNewsData() < limit && self->listOver.size() <= 6) {
                self->loadMoreAction();
                return;
            }
        } else {
            if (title == "关注" || title == "重要" || title == "全部") {
                // All three schedule lists are checked, whichever is showing, as one reply feeds
                // them all. The followed list counts only if some team is followed; otherwise it
                // would look short without cause.
                const bool shortPage =
                    (self->numberOfEachNewsDataWithShowType(2) < limit && !self->focusArr.empty()) ||
                    self->numberOfEachNewsDataWithShowType(3) < limit || self->numberOfEachNewsDataWithShowType(4) < limit;
                // canLoadMore goes off once a load-more has been merged, so a schedule that stays
                // short does not keep asking.
                if (shortPage && self->canLoadMore && !self->isLoadMore) {
                    self->loadMoreAction();
                    return;
                }
            }
            for (const char* page : {"关注", "重要", "全部"}) {
                const long index = self->indexForBtnTitle(page);
                if (index == 0) continue;
                if (auto table = std::dynamic_pointer_cast<PullTableView>(self->viewInScrollVIndex(index - 1))) {
                    table->addLoadMoreViewAndAutoLoadMore(false, self->canLoadMore);
                    // Turned off for the three schedule tables first and on for the showing one
                    // afterwards. pullTablev may be one of the three, so the opposite order would
                    // switch it off again.
                    table->setScrollsToTop(false);
                }
            }
            if (self->pullTablev) self->pullTablev->setScrollsToTop(true);
        }
        Common::hideWaitingOnViewControl(self->sharedAs<ui::ViewController>());
        // While a refresh is under way the list is about to be replaced, so no verdict on an empty
        // page is given yet.
        if (title != self->forumTitle() && !self->isRefresh) self->showAlertTextView();
        if (self->pullTablev) {
            self->pullTablev->setPullTableIsRefreshing(false);
            self->pullTablev->setPullTableIsLoadingMore(false);
        }
    });
}

void RootViewController::showAlertTextView() {
    // Held locally because pullTablev may be switched to another table further down, while the
    // last line must still act on the table this call began with.
    const auto table = pullTablev;
    if (!table || !switchBtn) return;
    const std::string title = switchBtn->currentTitle();
    // Undoes what an earlier call may have left behind: scrolling turned off, or an overlay on the
    // table.
    table->setScrollEnabled(true);
    table->setBackgroundView(nullptr);
    Common::hideAlertTextOnView(table);
    const std::weak_ptr<RootViewController> weakSelf = sharedAs<RootViewController>();
    auto toFocus = [weakSelf] {
        if (const auto self = weakSelf.lock()) self->tapToFocusEvent();
    };
    auto retry = [weakSelf] {
        if (const auto self = weakSelf.lock()) self->refreshAction();
    };
    if (!currentShowDataIsEmpty()) {
        table->setSeparatorStyle(ui::TableViewCellSeparatorStyle::SingleLine);
        // From here on the page holds data but none of it is visible, usually because of the sport
        // filter.
        if (numberOfEachNewsData() > 0) return;
        if (title == "关注") {
            table->setScrollEnabled(false);
            if (focusArr.empty()) {
                Common::showAlertTextOnViewFrame(table, 0, std::string("您没有关注球队"),
                                                 std::string("点我开始去关注您喜欢的球队"), toFocus, weak_from_this());
            } else {
                Common::showAlertTextOnViewFrame(table, 0, std::string("关注的球队暂无数据"), std::nullopt, nullptr,
                                                 {});
                // The button, the scroll position and pullTablev are moved together so that they
                // keep pointing at the same page.
                if (isCanSwitchNoneFocus) {
                    const long important = indexForBtnTitle("重要");
                    if (important > 0) {
                        switchBtn->btnSelectOrigionAtIndex(important);
                        setScrollViewContetnOffsetNoAnimationIndex(important - 1);
                        if (auto next = std::dynamic_pointer_cast<PullTableView>(viewInScrollVIndex(important - 1))) {
                            pullTablev = next;
                        }
                        pullDateDic["重要"] = Common::getNowDate();
                        showScreenToast("关注的比赛无直播数据\n自动为您切换到重要直播数据", 3);
                    }
                }
            }
        } else {
            Common::showAlertTextOnViewFrame(table, 0, std::string("暂无数据"), std::nullopt, nullptr, {});
        }
    } else {
        table->setScrollEnabled(false);
        if (title == "关注") {
            // With no matches at all the schedule itself is missing, so a reload is offered;
            // choosing teams is suggested only when there are matches but no team is followed.
            if (listALl.empty()) {
                Common::showAlertTextOnViewFrame(table, 0, std::string("没有数据"), std::string("点我重新开始加载"),
                                                 retry, weak_from_this());
            } else if (focusArr.empty()) {
                Common::showAlertTextOnViewFrame(table, 0, std::string("您没有关注球队"),
                                                 std::string("点我开始去关注您喜欢的球队"), toFocus, weak_from_this());
            }
        } else {
            const auto bounds = table->bounds();
            Common::showAlertTextOnViewFrame(table, 0, std::string("没有数据"), std::string("点我重新开始加载"), retry,
                                             weak_from_this(), gfx::Rect{0, 40, bounds.size.width, bounds.size.height});
        }
    }
    // Reached only when the page shows no rows, so the automatic switch is available at most until
    // the first such page.
    isCanSwitchNoneFocus = false;
    table->setSeparatorStyle(ui::TableViewCellSeparatorStyle::None);
}

void RootViewController::tapToFocusEvent() {
    auto chooser = ui::ControllerRegistry::shared().create("FocusViewController");
    if (!chooser) return;
    // Set before the push, so the chooser is already marked when the navigation controller takes
    // it.
    chooser->setHidesBottomBarWhenPushed(true);
    if (const auto navigation = navigationController()) navigation->pushViewController(chooser, true);
}
