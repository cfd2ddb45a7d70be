// Banners between the video rows: each list has its slot in the ad configuration; the slot's
// entries are fetched from its address and placed at the row positions they name, counted
// across the list's days. A closed banner keeps its list free of banners until the next pull.

#include "video/VideolistViewController.h"

#include "app/KRTBannerContent.h"
#include "app/KRTBannerItem.h"
#include "app/QVBannerTableViewCell.h"
#include "app/RequsetManagerBanner.h"
#include "core/AppConfig.h"
#include "net/RequestResultObj.h"
#include "news/QVInformationCommonTableViewCell.h"
#include "platform/foundation/json/ModelMap.h"
#include "platform/ui/gesture/PanGestureRecognizer.h"
#include "platform/ui/table/TableView.h"

#include <algorithm>

namespace {

// Text that doesn't start with a number gives 0, so such a banner goes to the very first row. A
// negative position matches no row, and insertBanerList leaves that banner out.
long positionOf(const KRTBannerContent& banner) { return std::atol(banner.position.c_str()); }

}  // namespace

// The numbers are the same ones that type holds and listOfType takes. The result points to the
// configuration's own slot, so content stored or cleared through it is seen by everyone who reads
// that slot.
std::shared_ptr<KRTBannerItem> VideolistViewController::bannerSlotOfList(int list) {
    auto& config = AppConfig::sharedManager();
    switch (list) {
    case 0: return config.bannerVideoNBARecommend;
    case 1: return config.bannerVideoZuqiuRecommend;
    case 2: return config.bannerVideoNBANewest;
    case 3: return config.bannerVideoFocus;
    case 4: return config.bannerVideoZuqiuNewest;
    case 5: return config.bannerVideoNBAReplay;
    case 6: return config.bannerVideoZuqiuReplay;
    default: return nullptr;
    }
}

// The closed flag is kept per list number, so closing a banner in list 2 still lets list 3 fetch
// its own. None means there is nothing to fetch, and requestBannerWithUrl then sends no request.
std::optional<std::string> VideolistViewController::bannerUrl() const {
    const auto closed = dictBannerIsClosed.find(std::to_string(type));
    if (closed != dictBannerIsClosed.end() && closed->second) return std::nullopt;
    const auto slot = bannerSlotOfList(type);
    if (!slot || !slot->enable) return std::nullopt;
    return slot->url;
}

void VideolistViewController::requestBannerWithUrl(const std::optional<std::string>& url) {
    if (!url || url->empty()) return;
    // The answer belongs to the list that asked, whichever list shows when it arrives.
    const int list = type;
    // A weak reference keeps a pending request from holding the screen alive; an answer that comes
    // after the screen is gone is dropped.
    const std::weak_ptr<VideolistViewController> weak = sharedAs<VideolistViewController>();
    RequsetManagerBanner::requestBannerWithUrl(*url, [weak, list](const RequestResultPtr& result) {
        const auto self = weak.lock();
        if (!self || result->flag != 1 || !result->data || !result->data->is_array()) return;
        self->didGetBanner(*result->data, list);
    });
}

void VideolistViewController::didGetBanner(const fnd::Json& banners, int list) {
    std::vector<KRTBannerContent> kept;
    for (auto& banner : fnd::modelsFromJson<KRTBannerContent>(banners)) {
        if (!banner.url.empty()) kept.push_back(std::move(banner));
    }
    // An answer without a single usable entry leaves the slot's earlier content in place rather
    // than emptying it.
    if (kept.empty()) return;
    if (const auto slot = bannerSlotOfList(list)) slot->content = std::move(kept);
    scrollEndUpdateTable();
}

// The list is recognised by its address, not its contents, so the caller must pass the member that
// listOfType returns; a copy would match no number and get no banners. The table is reloaded even
// when nothing was inserted.
void VideolistViewController::insertBannerDataToDaily(VideoList& list) {
    for (int number = 0; number < kPageCount; ++number) {
        if (listOfType(number) != &list) continue;
        const auto slot = bannerSlotOfList(number);
        if (slot && !slot->content.empty()) insertBanerList(slot->content, list);
        break;
    }
    reloadTableVData();
}

// Positions start at 0 and run on through the days. With days of 3 and 4 rows, position 5 passes
// the first day (offset 3) and lands at index 2 of the second. Position 7 equals the total, fits
// no day and is dropped, not appended.
void VideolistViewController::insertBanerList(const std::vector<KRTBannerContent>& banners, VideoList& list) {
    auto sorted = banners;
    // Ascending order makes each position count the banners already placed before it. For
    // positions 1 and 4, inserting 4 first would let the later insert at 1 push it to row 5.
    std::stable_sort(sorted.begin(), sorted.end(),
                     [](const KRTBannerContent& a, const KRTBannerContent& b) { return positionOf(a) < positionOf(b); });
    for (const auto& banner : sorted) {
        long offset = 0;
        for (auto& day : list) {
            const long count = static_cast<long>(day.rows.size());
            if (count == 0) continue;
            const long index = positionOf(banner) - offset;
            if (index < 0 || index >= count) {
                offset += count;
                continue;
            }
            const auto at = day.rows.begin() + index;
            // Replacing a banner that already stands here lets the same list be processed again
            // without piling up banners. Of two entries with the same position, the later one
            // wins.
            if (bannerOfRow(*at)) {
                *at = std::make_shared<KRTBannerContent>(banner);
            } else {
                day.rows.insert(at, std::make_shared<KRTBannerContent>(banner));
            }
            break;
        }
    }
}

// The caller must pass the path of a banner row in the current list, since whatever row stands
// there is erased. The flag stops bannerUrl from asking again and the emptied slot stops a later
// insertion; both happen even if the path is out of range.
void VideolistViewController::deleteBannerForCurrentAtIndexPath(const ui::IndexPath& indexPath) {
    dictBannerIsClosed[std::to_string(type)] = true;
    if (auto* list = currentShowDataArr();
        list && indexPath.section >= 0 && static_cast<std::size_t>(indexPath.section) < list->size()) {
        auto& rows = (*list)[static_cast<std::size_t>(indexPath.section)].rows;
        if (indexPath.row >= 0 && static_cast<std::size_t>(indexPath.row) < rows.size()) {
            rows.erase(rows.begin() + indexPath.row);
        }
    }
    if (const auto slot = bannerSlotOfList(type)) slot->content.clear();
}

// All slots are emptied, but only the current list's banners are requested here. Rows already
// placed in the lists stay.
void VideolistViewController::shouldRefreshBannerAction() {
    for (int number = 0; number < kPageCount; ++number) {
        if (const auto slot = bannerSlotOfList(number)) slot->content.clear();
    }
    requestBannerWithUrl(bannerUrl());
}

// ---- Banner rows ----

std::shared_ptr<ui::TableViewCell> VideolistViewController::VideoBannerCellWithBannerItem(
    const std::shared_ptr<KRTBannerContent>& banner, ui::TableView& table, const ui::IndexPath&) {
    if (!banner->isScreenWidthImage()) {
        auto cell = std::dynamic_pointer_cast<QVInformationCommonTableViewCell>(
            table.dequeueReusableCellWithIdentifier(QVInformationCommonTableViewCell::kIdentifier));
        if (!cell) cell = QVInformationCommonTableViewCell::create();
        cell->setBannerItem(banner);
        return cell;
    }
    auto cell = std::dynamic_pointer_cast<QVBannerTableViewCell>(
        table.dequeueReusableCellWithIdentifier(QVBannerTableViewCell::kReuseIdentifier));
    if (!cell) cell = QVTableViewCell::create<QVBannerTableViewCell>(ui::TableViewCellStyle::Default,
                                                                      QVBannerTableViewCell::kReuseIdentifier);
    cell->setBannerItem(*banner);
    cell->bannerItem = banner;
    const std::weak_ptr<VideolistViewController> weak = sharedAs<VideolistViewController>();
    const std::weak_ptr<KRTBannerContent> weakBanner = banner;
    const std::weak_ptr<ui::TableView> weakTable = table.sharedAs<ui::TableView>();
    // The handler is set for reused cells too, so that it closes the banner shown now and not the
    // cell's previous one. Its references are weak because the cell stores it, and strong ones
    // could form a cycle.
    cell->setCloseCell([weak, weakBanner, weakTable] {
        const auto self = weak.lock();
        const auto closed = weakBanner.lock();
        const auto* list = self ? self->currentShowDataArr() : nullptr;
        if (!closed || !list) return;
        // The row the banner stands at now: the list may have changed since the cell was made.
        for (std::size_t section = 0; section < list->size(); ++section) {
            const auto& rows = (*list)[section].rows;
            // The same object is looked for, not equal content: insertBanerList makes a new object
            // for each placement, so two identical banners stay distinct.
            const auto found = std::find_if(rows.begin(), rows.end(),
                                            [&](const VideoRow& row) { return bannerOfRow(row) == closed; });
            if (found == rows.end()) continue;
            const ui::IndexPath indexPath{static_cast<long>(section), static_cast<long>(found - rows.begin())};
            self->deleteBannerForCurrentAtIndexPath(indexPath);
            // The row has already left the list here, so the data is one row shorter before the
            // table animates the removal.
            if (const auto shownIn = weakTable.lock()) {
                shownIn->deleteRowsAtIndexPaths({indexPath}, ui::TableViewRowAnimation::Automatic);
            }
            // The erase has invalidated the iterator found, and a banner object stands in one row,
            // so the search ends.
            return;
        }
    });
    return cell;
}

void VideolistViewController::clickBannerEventWithItem(const std::shared_ptr<KRTBannerContent>& banner,
                                                       ui::TableView& table, const ui::IndexPath& indexPath) {
    const auto location = table.panGestureRecognizer()->locationInView(&table);
    const auto rowFrame = table.rectForRowAtIndexPath(indexPath);
    // The touch is converted from table to row coordinates: a touch at y 530 in a row starting at
    // y 470 gives 60.
    banner->endPoint = {location.x - rowFrame.origin.x, location.y - rowFrame.origin.y};
    const bool noStart = touchesBeginPoint.x == 0 && touchesBeginPoint.y == 0;
    // A start point of (0, 0) counts as not recorded; the end point then serves for both, like a
    // tap without movement.
    banner->startPoint = noStart ? banner->endPoint : touchesBeginPoint;
    openBanner(*banner);
    // Clearing the start point after opening keeps the next click from reusing it.
    touchesBeginPoint = {};
}
