// The inside page's banner rows, pull to refresh and load more.
#include "match/QVDetailViewController.h"

void QVDetailViewController::requestBannerWithUrl(const std::string& /*url*/) {
    // The page's banner slot; built with the banner rows.
}

void QVDetailViewController::pullTableViewDidTriggerRefresh(PullTableView& table) {
    if (textLivePulled(table, true)) return;
    // Other pages refresh by their option; built with pull to refresh.
    table.setPullTableIsRefreshing(false);
}

void QVDetailViewController::pullTableViewDidTriggerLoadMore(PullTableView& table) {
    if (textLivePulled(table, false)) return;
    // Other pages load more by their option; built with pull to refresh.
    table.setPullTableIsLoadingMore(false);
}
