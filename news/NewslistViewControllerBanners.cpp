// Ads between the rows of the news pages: each page's slot of the ad configuration names the
// banners and the row each one takes. A page's banner stays closed after the user closes it,
// until the next pull-to-refresh or label tap on that page.

#include "news/NewslistViewController.h"

#include "app/KRTBannerContent.h"
#include "app/KRTBannerItem.h"
#include "app/QVBannerTableViewCell.h"
#include "app/RequsetManagerBanner.h"
#include "core/AppConfig.h"
#include "news/QVInformationCommonTableViewCell.h"
#include "platform/ui/controls/SegmentedControl.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/json/ModelMap.h"
#include "platform/ui/gesture/PanGestureRecognizer.h"
#include "platform/ui/table/TableView.h"
#include "platform/ui/table/TableViewCell.h"

#include <algorithm>

// Returns the slot object held by the shared configuration, not a copy, so banners stored in its
// content outlive the screen and are seen by every later lookup. A kind outside 0 to 2 gives null,
// which callers must check.
std::shared_ptr<KRTBannerItem> NewslistViewController::listBannerSlot(int newsKind) {
    auto& config = AppConfig::sharedManager();
    switch (newsKind) {
    case 0: return config.bannerNbaNewsList;
    case 1: return config.bannerFocusNewsList;
    case 2: return config.bannerZuqiuNewsList;
    default: return nullptr;
    }
}

std::optional<std::string> NewslistViewController::bannerUrlWith(int newsKind) const {
    const auto closed = dictBannerIsClosed.find(std::to_string(newsKind));
    // A page with no entry in the map counts as not closed; the entry appears on the first close
    // or pull-to-refresh.
    if (closed != dictBannerIsClosed.end() && closed->second) return std::nullopt;
    const auto slot = listBannerSlot(newsKind);
    if (!slot || !slot->enable) return std::nullopt;
    // The address may be empty and still counts as a value: scrollEndUpdateTable only asks whether
    // there is one and can insert banners already held, while requestBannerWithType refuses to
    // send an empty address.
    return slot->url;
}

void NewslistViewController::requestBannerWithType(int newsKind) {
    const auto url = bannerUrlWith(newsKind);
    if (!url || url->empty()) return;
    const std::weak_ptr<NewslistViewController> weak = sharedAs<NewslistViewController>();
    // The page kind travels with the request, since the user may have moved to another page before
    // the answer arrives. An answer with another flag, or whose data is not an array, leaves the
    // slot as it was.
    RequsetManagerBanner::requestBannerWithUrl(*url, [weak, newsKind](const RequestResultPtr& result) {
        const auto self = weak.lock();
        if (!self || result->flag != 1 || !result->data || !result->data->is_array()) return;
        self->didGetBanner(*result->data, newsKind);
    });
}

void NewslistViewController::didGetBanner(const fnd::Json& banners, int newsKind) {
    std::vector<KRTBannerContent> kept;
    for (auto& banner : fnd::modelsFromJson<KRTBannerContent>(banners)) {
        if (!banner.url.empty()) kept.push_back(std::move(banner));
    }
    // Banners without an address are dropped, and if none is left the function must stop here.
    // Going on with an empty slot would make scrollEndUpdateTable request again, and the same
    // answer would repeat the round without end.
    if (kept.empty()) return;
    if (const auto slot = listBannerSlot(newsKind)) slot->content = std::move(kept);
    // This settles the page in view, which need not be the one the banners are for; theirs are
    // then inserted when that page next becomes current.
    scrollEndUpdateTable();
}

void NewslistViewController::insertBannerDataToDaily(NewsList& list) {
    const auto contentOf = [](int kind) {
        const auto slot = listBannerSlot(kind);
        return slot ? slot->content : std::vector<KRTBannerContent>{};
    };
    // The list is recognised by its address, so the caller must pass the member itself; a copy
    // would match nothing. Lists other than these three take no banners.
    if (&list == &focusNews && !contentOf(1).empty()) {
        insertBanerList(contentOf(1), focusNews);
    } else if (&list == &footballAlreadNews && !contentOf(2).empty()) {
        insertBanerList(contentOf(2), footballAlreadNews);
    } else if (&list == &basketballAlreadNews && !contentOf(0).empty()) {
        insertBanerList(contentOf(0), basketballAlreadNews);
    }
}

void NewslistViewController::insertBanerList(const std::vector<KRTBannerContent>& banners, NewsList& list) {
    for (const auto& banner : banners) {
        // Text that does not begin with a number yields 0, which puts the banner in the first row.
        const long position = std::atol(banner.position.c_str());
        // A position must name an existing row. In a list of three rows, 2 is accepted and 3 is
        // skipped, so a banner never becomes the last row by appending, and an empty list takes
        // none.
        if (position < 0 || position >= static_cast<long>(list.size())) continue;
        const auto at = list.begin() + position;
        // Replacing keeps repeated calls from piling up. With rows A B C and one banner at
        // position 1, the first call gives A, banner, B, C; the next finds the banner in row 1 and
        // swaps it for a new object. The length stays 4.
        if (bannerOfEntry(*at)) {
            *at = std::make_shared<KRTBannerContent>(banner);
        } else {
            list.insert(at, std::make_shared<KRTBannerContent>(banner));
        }
    }
}

void NewslistViewController::deleteBannerForCurrentAtIndexPath(const std::shared_ptr<KRTBannerContent>& banner) {
    // The mark makes bannerUrlWith return nothing, so the next settling of this page does not
    // bring the banner back.
    dictBannerIsClosed[std::to_string(newsType)] = true;
    if (auto* list = currentShowArr()) {
        // The banner itself leaves the list, wherever it is now: a row index could name a news
        // item once the list has changed under the cell.
        const auto found = std::find_if(list->begin(), list->end(),
                                        [&](const NewsListEntry& entry) { return bannerOfEntry(entry) == banner; });
        if (found != list->end()) list->erase(found);
    }
    // All of the page's held banners go, not just the closed one. Once the mark is lifted, the
    // empty slot makes the page fetch new ones.
    if (const auto slot = listBannerSlot(newsType)) slot->content.clear();
}

std::shared_ptr<ui::TableViewCell> NewslistViewController::VideoBannerCellWithBannerItem(
    const std::shared_ptr<KRTBannerContent>& banner, ui::TableView& table, const ui::IndexPath&) {
    if (banner->isScreenWidthImage()) {
        auto cell = std::dynamic_pointer_cast<QVBannerTableViewCell>(
            table.dequeueReusableCellWithIdentifier(QVBannerTableViewCell::kReuseIdentifier));
        if (!cell) cell = QVTableViewCell::create<QVBannerTableViewCell>(ui::TableViewCellStyle::Default,
                                                                          QVBannerTableViewCell::kReuseIdentifier);
        cell->setBannerItem(*banner);
        // setBannerItem above is given the value; this hands over the pointer too, so the cell and
        // the list refer to the same object.
        cell->bannerItem = banner;
        const std::weak_ptr<NewslistViewController> weak = sharedAs<NewslistViewController>();
        const std::weak_ptr<KRTBannerContent> weakBanner = banner;
        const std::weak_ptr<ui::TableView> weakTable = table.sharedAs<ui::TableView>();
        // The table can reach this handler through its cell, so screen, banner and table are held
        // weakly and each is checked again when the user closes the banner.
        cell->setCloseCell([weak, weakBanner, weakTable] {
            const auto self = weak.lock();
            const auto closed = weakBanner.lock();
            const auto shownIn = weakTable.lock();
            if (!self || !closed) return;
            auto* list = self->currentShowArr();
            // The row has to be looked up before the deletion below, after which the banner is no
            // longer in the list. It stays empty if a later insertion has already swapped the
            // banner for a new object.
            std::optional<long> row;
            if (list) {
                const auto found = std::find_if(list->begin(), list->end(),
                                                [&](const NewsListEntry& entry) { return bannerOfEntry(entry) == closed; });
                if (found != list->end()) row = static_cast<long>(found - list->begin());
            }
            self->deleteBannerForCurrentAtIndexPath(closed);
            if (!shownIn) return;
            // A single row may be removed only if the table still shows the list as it was before
            // the erase: 12 rows in the table against 11 entries now. With any other difference
            // the counts would not add up, so the table reloads in full.
            if (row && shownIn->numberOfRowsInSection(0) == static_cast<long>(list->size()) + 1) {
                shownIn->deleteRowsAtIndexPaths({ui::IndexPath{0, *row}}, ui::TableViewRowAnimation::Automatic);
            } else {
                shownIn->reloadData();
            }
        });
        return cell;
    }
    auto cell = std::dynamic_pointer_cast<QVInformationCommonTableViewCell>(
        table.dequeueReusableCellWithIdentifier(QVInformationCommonTableViewCell::kIdentifier));
    if (!cell) cell = QVInformationCommonTableViewCell::create();
    cell->setBannerItem(banner);
    return cell;
}

void NewslistViewController::clickBannerEventWithItem(const std::shared_ptr<KRTBannerContent>& banner,
                                                      ui::TableView* table,
                                                      const std::optional<ui::IndexPath>& indexPath) {
    if (!banner) return;
    gfx::Point end;
    if (table && indexPath) {
        // The tap position is read from the table's pan recognizer and turned into a point within
        // the row: a touch at (120, 530) on a row starting at (0, 500) becomes (120, 30). Without
        // a table or row it stays at zero.
        const auto location = table->panGestureRecognizer()->locationInView(table);
        const auto rowFrame = table->rectForRowAtIndexPath(*indexPath);
        end = {location.x - rowFrame.origin.x, location.y - rowFrame.origin.y};
    }
    banner->endPoint = end;
    // Zero in both coordinates stands for no recorded start, as after a tap without a drag; the
    // start is then set equal to the end.
    const bool noStart = touchesBeginPoint.x == 0 && touchesBeginPoint.y == 0;
    banner->startPoint = noStart ? banner->endPoint : touchesBeginPoint;
    openBanner(*banner);
    // Cleared after use so that the next tap does not inherit this start point.
    touchesBeginPoint = {};
}

void NewslistViewController::tableViewDidRefreshAction() {
    // The mark is lifted before the refresh, so banner requests that follow it are let through.
    // Only the current page is reopened; a banner closed on another page stays closed.
    dictBannerIsClosed[std::to_string(newsType)] = false;
    pullRefreshEvent();
    statisAdd();
}

// ---- Display of rows ----

void NewslistViewController::tableViewWillDisplayCellForRowAtIndexPath(ui::TableView&, ui::TableViewCell& cell,
                                                                       const ui::IndexPath& indexPath) {
    const long segment = segmentedControl ? segmentedControl->selectedSegmentIndex() : -1;
    // The slider's ads are tied to the first row being on display; the followed page is left out,
    // as it has no slider.
    if (indexPath.section == 0 && indexPath.row == 0 && segment != 1) canShowTopScrollAd = true;
    cell.setSeparatorInset({});
}

void NewslistViewController::tableViewDidEndDisplayingCellForRowAtIndexPath(ui::TableView&, ui::TableViewCell& cell,
                                                                            const ui::IndexPath& indexPath) {
    auto* row = dynamic_cast<QVInformationCommonTableViewCell*>(&cell);
    if (!row) return;
    const long segment = segmentedControl ? segmentedControl->selectedSegmentIndex() : -1;
    if (indexPath.section == 0 && indexPath.row == 0 && segment != 1) canShowTopScrollAd = false;
    const auto* list = currentShowArr();
    // The list may have become shorter or been replaced since the cell was shown, so the row is
    // checked again before it is used.
    if (!list || indexPath.row < 0 || static_cast<std::size_t>(indexPath.row) >= list->size()) return;
    const auto banner = bannerOfEntry((*list)[static_cast<std::size_t>(indexPath.row)]);
    // Stops a video that has scrolled out of view.
    if (banner && !banner->videoUrl.empty()) row->pausePlay();
}

void NewslistViewController::scrollViewWillBeginDragging(ui::ScrollView& scrollView) {
    BaeScrollViewController::scrollViewWillBeginDragging(scrollView);
    auto* table = dynamic_cast<ui::TableView*>(&scrollView);
    // The paging view reports its drags here as well, and those have no row to measure from.
    if (!table) return;
    const auto location = table->panGestureRecognizer()->locationInView(table);
    if (const auto indexPath = table->indexPathForRowAtPoint(location)) {
        const auto rowFrame = table->rectForRowAtIndexPath(*indexPath);
        // Stored relative to the row, like the end point in clickBannerEventWithItem, so that the
        // two can be compared. Over a header or below the last row there is no row, and the
        // position in the table is kept as it is.
        touchesBeginPoint = {location.x - rowFrame.origin.x, location.y - rowFrame.origin.y};
    } else {
        touchesBeginPoint = location;
    }
}

void NewslistViewController::scrollViewDidEndDraggingWillDecelerate(ui::ScrollView& scrollView, bool decelerate) {
    BaeScrollViewController::scrollViewDidEndDraggingWillDecelerate(scrollView, decelerate);
    if (!dynamic_cast<ui::TableView*>(&scrollView)) return;
    const std::weak_ptr<NewslistViewController> weak = sharedAs<NewslistViewController>();
    // The start point is kept for a quarter of a second after the finger lifts, so a row selection
    // that arrives just after the drag can still use it.
    fnd::RunLoop::main().postAfter(
        0.25,
        [weak] {
            if (const auto self = weak.lock()) self->touchesBeginPoint = {};
        },
        this);
}
