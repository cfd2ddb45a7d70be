/*
 * Attaches a refresh header and a load-more footer to a scroll view and keeps their work apart.
 * Each one's handler looks up the other at the moment it fires and either gives way through
 * endLater or runs the caller's block. The remaining functions act on whichever of the two is
 * attached and do nothing without it. After a block has run, the caller has to end the refresh, or
 * the other side keeps giving way.
 */
#include "ui/AppRefreshControl.h"

#include "platform/foundation/RunLoop.h"
#include "platform/ui/refresh/RefreshAutoFooter.h"
#include "platform/ui/refresh/RefreshHeader.h"
#include "platform/ui/refresh/ScrollViewRefresh.h"
#include "platform/ui/scroll/ScrollView.h"

namespace {

// Holds the component weakly, so one that is gone before the delay has passed is simply skipped.
void endLater(std::weak_ptr<ui::RefreshComponent> weak) {
    fnd::RunLoop::main().postAfter(kRefreshCollisionDelay, [weak] {
        if (const auto component = weak.lock()) component->endRefreshing();
    });
}

}  // namespace

void headerRefreshingWithBlock(ui::ScrollView& scrollView, std::function<void()> block) {
    // Weak, because the block is kept by the scroll view's own header and a strong pointer would
    // keep the scroll view alive through itself.
    const std::weak_ptr<ui::ScrollView> weakScroll = scrollView.sharedAs<ui::ScrollView>();
    auto header = ui::RefreshHeader::headerWithRefreshingBlock([weakScroll, block = std::move(block)] {
        const auto scroll = weakScroll.lock();
        if (!scroll) return;
        const auto footer = ui::refreshFooter(*scroll);
        if (footer && footer->isRefreshing()) {
            endLater(ui::refreshHeader(*scroll));
            return;
        }
        // Reset before the block runs, so that a block which finds no further data can set the
        // state again. A refresh that gave way above leaves the state alone.
        if (footer && footer->state() == ui::RefreshState::NoMoreData) footer->resetNoMoreData();
        if (block) block();
    });
    header->setBackgroundColor(gfx::Color::clear());
    ui::setRefreshHeader(scrollView, header);
}

void footerRefreshingWithBlock(ui::ScrollView& scrollView, std::function<void()> block) {
    const std::weak_ptr<ui::ScrollView> weakScroll = scrollView.sharedAs<ui::ScrollView>();
    auto footer = ui::RefreshAutoFooter::footerWithRefreshingBlock([weakScroll, block = std::move(block)] {
        const auto scroll = weakScroll.lock();
        if (!scroll) return;
        const auto header = ui::refreshHeader(*scroll);
        // The mirror of the header's check: here the footer gives way to a running header.
        if (header && header->isRefreshing()) {
            endLater(ui::refreshFooter(*scroll));
            return;
        }
        if (block) block();
    });
    footer->setBackgroundColor(gfx::Color::clear());
    ui::setRefreshFooter(scrollView, footer);
}

void setTitle(ui::ScrollView& scrollView, const std::string& title, ui::RefreshState state) {
    if (const auto footer = ui::refreshFooter(scrollView)) footer->setTitle(title, state);
}

void endRefreshing(ui::ScrollView& scrollView) {
    // Ends just the parts that are running, so callers need not know which one started the load.
    if (const auto header = ui::refreshHeader(scrollView); header && header->isRefreshing()) header->endRefreshing();
    if (const auto footer = ui::refreshFooter(scrollView); footer && footer->isRefreshing()) footer->endRefreshing();
}

void endRefreshingWithNoMoreData(ui::ScrollView& scrollView) {
    if (const auto footer = ui::refreshFooter(scrollView)) footer->endRefreshingWithNoMoreData();
}

void setHeaderRefreshHidden(ui::ScrollView& scrollView, bool hidden) {
    if (const auto header = ui::refreshHeader(scrollView)) header->setHidden(hidden);
}

void setFooterRefreshHidden(ui::ScrollView& scrollView, bool hidden) {
    if (const auto footer = ui::refreshFooter(scrollView)) footer->setHidden(hidden);
}
