/*
 * Feeds one table view with five different pages and handles what the user does on it, with the
 * integer currentShow choosing the page. Page 1 reads listNews, page 5 reads listOver, and the
 * remaining pages read the day list returned by currentShowDataWithShowType. The count, height,
 * cell and tap callbacks look the same index path up in the same list, so a change to how rows are
 * stored or hidden has to be made in them together. Match alarms are read from and written to
 * LocalNotificationsManager, and the entry's own fields are updated afterwards on the main run
 * loop. A drag's start point is kept in touchesBeginPoint until a banner tap uses it or a short
 * delay clears it.
 */
#include "schedule/RootViewController.h"

#include "app/KRTBannerContent.h"
#include "app/KRTBannerItem.h"
#include "app/QVBannerTableViewCell.h"
#include "app/QVPopBannerView.h"
#include "core/AppConfig.h"
#include "follow/KRTGather.h"
#include "follow/LocalNotificationsManager.h"
#include "match/QVDetailViewController.h"
#include "news/HeadLinesInfo.h"
#include "news/HotFocusElement.h"
#include "news/KRTSpecialViewController.h"
#include "news/QVInformationCommonTableViewCell.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/files/UserDefaults.h"
#include "platform/foundation/json/JsonReading.h"
#include "platform/kits/Analytics.h"
#include "platform/ui/controller/NavigationController.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/controls/Label.h"
#include "platform/ui/gesture/PanGestureRecognizer.h"
#include "platform/ui/table/TableView.h"
#include "platform/ui/table/TableViewHeaderFooterView.h"
#include "platform/ui/theme/ThemeColorTable.h"
#include "platform/ui/theme/ThemeManager.h"
#include "schedule/QVMatchOverOppositeTableViewCell.h"
#include "core/Common.h"
#include "schedule/HeadCell.h"
#include "schedule/HeadElement.h"
#include "schedule/KRTMatchViewCell.h"
#include "schedule/MatchLinkInfo.h"
#include "ui/QVLabel.h"
#include "ui/TableHeadV.h"
#include "web/Router.h"

#include <algorithm>
#include <cmath>

namespace {

// The same identifier is used to dequeue a cell and to create it; if the two differed, a dequeue
// would not find the cells made here and rows would be built anew.
constexpr const char* kHeadCellIdentifier = "cellHeadIdentify";
constexpr const char* kMatchCellIdentifier = "PXNMatchTableViewCell";
constexpr const char* kOverCellIdentifier = "QVMatchOverOppositeTableViewCell";

// Returns a pointer into the vector, valid only until the vector is changed. The negative test
// comes first because casting -1 to size_t gives a huge number. With three elements, index 2 gives
// the last one and index 3 gives null.
template <class T>
const T* homeElementAt(const std::vector<T>& list, long index) {
    if (index < 0 || static_cast<std::size_t>(index) >= list.size()) return nullptr;
    return &list[static_cast<std::size_t>(index)];
}

// An index out of range and an empty slot both come back as null, so callers need one test. The
// shared pointer is copied, which keeps the item alive even if the list is edited later.
template <class T>
std::shared_ptr<T> homeItemAt(const std::vector<std::shared_ptr<T>>& list, long index) {
    const auto* element = homeElementAt(list, index);
    return element ? *element : nullptr;
}

// Gives null when the section is out of range or when dayOfListElement finds no day in the
// element. Callers use that null to tell a day section from a head section.
std::shared_ptr<LiveAllObj> homeDayAt(const LiveDayList& days, long section) {
    const auto* element = homeElementAt(days, section);
    return element ? dayOfListElement(*element) : nullptr;
}

// Counterpart of homeDayAt for sections that hold a HeadElement. The table callbacks generally try
// this one first and go on to the day only when it returns null.
std::shared_ptr<HeadElement> homeHeadElementAt(const LiveDayList& days, long section) {
    const auto* element = homeElementAt(days, section);
    return element ? headElementOfListElement(*element) : nullptr;
}

// Counts the items that are present and flagged to show; null slots are skipped. Three items with
// one hidden give 2.
long shownHeadItems(const HeadElement& head) {
    return static_cast<long>(
        std::count_if(head.headList.begin(), head.headList.end(), [](const auto& item) { return item && item->infoIsShow; }));
}

// Picks the same two cases that bannerRowHeight sizes specially. Keep the two functions in step,
// or a banner gets a cell that does not fit its row.
bool isVideoOrBannerRow(const KRTBannerContent& banner) {
    return !banner.videoUrl.empty() || banner.isScreenWidthImage();
}

// Video is tested first, so a banner with both a video and a screen-wide image is 160 high. A
// plain banner takes the caller's smallHeight, which is 94 on page 1 and 55 on the others.
double bannerRowHeight(const KRTBannerContent& banner, const ui::TableView& table, double smallHeight) {
    if (!banner.videoUrl.empty()) return 160;
    if (banner.isScreenWidthImage()) return QVBannerTableViewCell::heightForBanner(banner, table);
    return smallHeight;
}

// A row that takes no room.
std::shared_ptr<ui::TableViewCell> emptyHomeCell() {
    // The cell does not collapse the row by itself; the zero height comes from
    // tableViewHeightForRowAtIndexPath.
    return ui::TableViewCell::create(ui::TableViewCellStyle::Default, "");
}

// The key is built from the title alone, so two news items with the same title share one read
// mark. The prefix keeps these marks apart from other settings in the same store.
std::string readMarkKey(const std::string& title) { return "read:" + title; }

}  // namespace

// ---- Read marks ----

bool RootViewController::newsItemIsRead(const std::string& title) {
    // An item counts as read if either the prefixed key or the bare title is set. The bare lookup
    // is skipped for an empty title, since an empty key names no item.
    auto& defaults = fnd::UserDefaults::standard();
    // Marks written before the prefix was used stay honoured.
    return defaults.boolForKey(readMarkKey(title)) || (!title.empty() && defaults.boolForKey(title));
}

// Writes only the prefixed key; newsItemIsRead still accepts the bare title as well, so older
// marks need no conversion.
void RootViewController::markNewsItemRead(const std::string& title) {
    auto& defaults = fnd::UserDefaults::standard();
    defaults.setObject(true, readMarkKey(title));
    defaults.synchronize();
}

// ---- Sections and rows ----

long RootViewController::numberOfSectionsInTableView(ui::TableView&) {
    // Page 1 is one flat list and has a single section even when listNews is empty. Elsewhere a
    // section is one day or one head element, and a page without a day list has no sections.
    if (currentShow == 1) return 1;
    if (currentShow == 5) return static_cast<long>(listOver.size());
    const auto* days = currentShowDataWithShowType(currentShow);
    return days ? static_cast<long>(days->size()) : 0;
}

long RootViewController::tableViewNumberOfRowsInSection(ui::TableView&, long section) {
    if (currentShow == 1) return static_cast<long>(listNews.size());
    // A missing day gives 0 rows rather than an error, because homeItemAt returns null for a bad
    // section.
    if (currentShow == 5) {
        const auto day = homeItemAt(listOver, section);
        return day ? static_cast<long>(day->list().size()) : 0;
    }
    const auto* days = currentShowDataWithShowType(currentShow);
    // The head test has to come before the day test, since an element that is a head yields its
    // rows from headList. Those rows are counted only on page 3 and only while headShow is set.
    if (const auto head = days ? homeHeadElementAt(*days, section) : nullptr) {
        return head->headShow && currentShow == 3 ? static_cast<long>(head->headList.size()) : 0;
    }
    const auto day = days ? homeDayAt(*days, section) : nullptr;
    if (!day) return 0;
    // The headline day stays empty until hotFocusElement exists and says it may be shown.
    // tableViewHeightForHeaderInSection repeats this condition so that the section loses its
    // header too.
    if (day->isHeadlineDay() && (!hotFocusElement || !hotFocusElement->hotIsShow)) return 0;
    // Counts hidden entries as well. They stay in the list as rows of height 0 with an empty cell,
    // so indexPath.row can be used directly as an index into liveALlList with no mapping.
    return static_cast<long>(day->liveALlList.size());
}

double RootViewController::tableViewHeightForHeaderInSection(ui::TableView&, long section) {
    // Counts the rows that will really be seen, not the rows in the section, so that a section
    // whose matches are all filtered out shows no stray date bar. Page 1 skips both branches and
    // ends with 0, meaning no header.
    long rows = 0;
    if (currentShow == 5) {
        if (const auto day = homeItemAt(listOver, section)) {
            for (const auto& element : day->list()) {
                const auto match = overMatchOfElement(element);
                // A banner always counts, a finished match only when its flag is set. A day with
                // one banner and four hidden matches gives rows = 1 and keeps its header.
                if (bannerOfOverElement(element) || (match && match->overMatchIsShow)) ++rows;
            }
        }
    } else if (currentShow >= 2 && currentShow <= 4) {
        const auto* days = currentShowDataWithShowType(currentShow);
        if (const auto head = days ? homeHeadElementAt(*days, section) : nullptr) {
            if (currentShow == 2) rows = static_cast<long>(head->headList.size());
            if (currentShow == 3 && head->headShow) rows = shownHeadItems(*head);
        }
        const auto day = days ? homeDayAt(*days, section) : nullptr;
        const bool hiddenHeadline = day && day->isHeadlineDay() && (!hotFocusElement || !hotFocusElement->hotIsShow);
        if (day && !hiddenHeadline) {
            for (const auto& element : day->liveALlList) {
                // Page 2 counts entries whatever their show flag, matching the row height and cell
                // code, which also ignore the flag there.
                if (currentShow == 2 || bannerOfElement(element)) {
                    ++rows;
                } else if (const auto match = matchOfElement(element)) {
                    // The flag is added as 0 or 1, so a hidden match leaves the count unchanged.
                    rows += match->infoIsShow;
                } else if (const auto item = headlineOfElement(element)) {
                    rows += item->infoIsShow();
                }
            }
        }
    }
    // Only zero or non-zero matters here: one visible row gives the same 25 as ten.
    return rows > 0 ? 25 : 0;
}

std::shared_ptr<ui::View> RootViewController::tableViewViewForHeaderInSection(ui::TableView& table, long section) {
    std::string text;
    if (currentShow == 5) {
        if (const auto day = homeItemAt(listOver, section)) text = day->date;
    } else if (const auto* days = currentShowDataWithShowType(currentShow)) {
        // The two lookups run one after the other, and a head title replaces the day text if there
        // is one. If neither is found the text stays blank.
        if (const auto day = homeDayAt(*days, section)) text = day->liveAllDateWeek;
        if (const auto head = homeHeadElementAt(*days, section)) text = head->headTitle;
    } else {
        // Without a day list there is nothing to name the section after, so no header view is
        // made.
        return nullptr;
    }
    auto header = table.dequeueReusableHeaderFooterViewWithIdentifier("MyHeader");
    if (!header) header = ui::TableViewHeaderFooterView::create<TableHeadV>("MyHeader");
    // Set on reused and new headers alike, because a recycled header still carries the text of its
    // former section. The leading blanks move the text in from the edge.
    header->textLabel()->setText("   " + text);
    return header;
}

void RootViewController::tableViewWillDisplayHeaderViewForSection(ui::TableView&, ui::View& view, long) {
    auto* header = dynamic_cast<ui::TableViewHeaderFooterView*>(&view);
    if (!header) return;
    // The colour is looked up each time a header is about to appear, so a header shown after a
    // theme change gets the new colour. If the table has no entry for the theme, the background is
    // left as it was.
    if (const auto colour = ui::ThemeColorTable::sharedTable().colorFor("SECTION_HEADER",
                                                                    ui::ThemeManager::sharedManager().currentTheme())) {
        view.setBackgroundColor(*colour);
    }
    const auto label = header->textLabel();
    label->setTextColor(gfx::Color::rgb255(66, 106, 165));
    label->setFont(gfx::Font::systemFont(13));
    // A clear label background lets the themed colour of the header show through behind the text.
    label->setBackgroundColor(gfx::Color::clear());
}

// Must agree with tableViewCellForRowAtIndexPath about which rows are hidden: a 0 here collapses
// the row whose cell is left empty there. A path that no longer fits the list also gives 0.
double RootViewController::tableViewHeightForRowAtIndexPath(ui::TableView& table, const ui::IndexPath& indexPath) {
    if (currentShow == 1) {
        const auto* element = homeElementAt(listNews, indexPath.row);
        if (!element) return 0;
        // The pointer inside the variant is checked as well as its type, so an empty banner slot
        // falls through to the ordinary news height of 94.
        if (const auto* banner = std::get_if<std::shared_ptr<KRTBannerContent>>(element); banner && *banner) {
            return bannerRowHeight(**banner, table, 94);
        }
        return 94;
    }
    if (currentShow == 5) {
        const auto day = homeItemAt(listOver, indexPath.section);
        const auto* element = day ? homeElementAt(day->list(), indexPath.row) : nullptr;
        if (!element) return 0;
        if (const auto banner = bannerOfOverElement(*element)) return bannerRowHeight(*banner, table, 55);
        const auto match = overMatchOfElement(*element);
        // The height is taken from the match object itself, and a finished match that is not to be
        // shown gives 0.
        return match && match->overMatchIsShow ? match->height : 0;
    }
    const auto* days = currentShowDataWithShowType(currentShow);
    if (const auto head = days ? homeHeadElementAt(*days, indexPath.section) : nullptr) {
        if (!homeItemAt(head->headList, indexPath.row)) return 0;
        return head->headShow || currentShow == 2 ? 55 : 0;
    }
    const auto day = days ? homeDayAt(*days, indexPath.section) : nullptr;
    const auto* element = day ? homeElementAt(day->liveALlList, indexPath.row) : nullptr;
    if (!element) return 0;
    // The flag is ignored on page 2, where an entry listed there is shown even if it is filtered
    // out of the other pages. The same exception applies to matches just below.
    if (const auto item = headlineOfElement(*element)) return item->infoIsShow() || currentShow == 2 ? 55 : 0;
    if (const auto banner = bannerOfElement(*element)) return bannerRowHeight(*banner, table, 55);
    if (const auto match = matchOfElement(*element)) {
        if (!match->infoIsShow && currentShow != 2) return 0;
        // 70 is the least height of a match row. A cellHeight of 48 gives 70, and one of 96 gives
        // 96.
        return std::max<double>(70, static_cast<double>(match->cellHeight()));
    }
    return 0;
}

// ---- Cells ----

std::shared_ptr<ui::TableViewCell> RootViewController::VideoBannerCellWithBannerItem(
    const std::shared_ptr<KRTBannerContent>& banner, ui::TableView& table, const ui::IndexPath& indexPath) {
    // A screen-wide image gets the cell with a close action; other banners, including a null one,
    // go to the common news cell, which takes the shared pointer as it is.
    if (banner && banner->isScreenWidthImage()) {
        auto cell = std::dynamic_pointer_cast<QVBannerTableViewCell>(
            table.dequeueReusableCellWithIdentifier(QVBannerTableViewCell::kReuseIdentifier));
        if (!cell) {
            cell = QVBannerTableViewCell::create<QVBannerTableViewCell>(ui::TableViewCellStyle::Default,
                                                                        QVBannerTableViewCell::kReuseIdentifier);
        }
        // Filled on each use, since a dequeued cell still holds the banner of the row it served
        // before.
        cell->setBannerItem(*banner);
        // The close block outlives neither the screen nor the table: both are held weakly.
        const std::weak_ptr<RootViewController> weakSelf = sharedAs<RootViewController>();
        const std::weak_ptr<ui::TableView> weakTable = table.sharedAs<ui::TableView>();
        // The index path is copied into the block, so it names the row as it was when the cell was
        // set up. Setting the block again on each reuse replaces the path of the former row.
        cell->setCloseCell([weakSelf, weakTable, indexPath] {
            const auto self = weakSelf.lock();
            if (!self) return;
            // The entry leaves the list before the table is told to drop the row, because the row
            // count is read from that list. In the other order the table would still be told of
            // the old number of rows.
            self->deleteBannerForCurrentAtIndexPath(indexPath);
            if (const auto tableNow = weakTable.lock()) {
                tableNow->deleteRowsAtIndexPaths({indexPath}, ui::TableViewRowAnimation::Automatic);
            }
        });
        return cell;
    }
    auto reused = table.dequeueReusableCellWithIdentifier(QVInformationCommonTableViewCell::kIdentifier);
    auto cell = std::dynamic_pointer_cast<QVInformationCommonTableViewCell>(reused);
    if (!cell) cell = QVInformationCommonTableViewCell::create();
    cell->setBannerItem(banner);
    return cell;
}

std::shared_ptr<ui::TableViewCell> RootViewController::tableViewCellForRowAtIndexPath(ui::TableView& table,
                                                                                      const ui::IndexPath& indexPath) {
    // Shared by the head, headline and small banner rows. setupView runs once, when a cell is
    // made; a reused cell skips it and has its old content replaced by the caller.
    auto headCell = [&table](bool forAd) {
        auto cell = std::dynamic_pointer_cast<HeadCell>(table.dequeueReusableCellWithIdentifier(kHeadCellIdentifier));
        if (!cell) {
            cell = HeadCell::create(kHeadCellIdentifier);
            cell->setupView();
            if (forAd) cell->cellTitle->setFont(AppConfig::sharedManager().fontNormalSystem());
        }
        return cell;
    };
    if (currentShow == 1) {
        const auto* element = homeElementAt(listNews, indexPath.row);
        if (!element) return emptyHomeCell();
        if (const auto* banner = std::get_if<std::shared_ptr<KRTBannerContent>>(element); banner && *banner) {
            return VideoBannerCellWithBannerItem(*banner, table, indexPath);
        }
        const auto gather = std::get<std::shared_ptr<KRTGather>>(*element);
        auto cell = std::dynamic_pointer_cast<QVInformationCommonTableViewCell>(
            table.dequeueReusableCellWithIdentifier(QVInformationCommonTableViewCell::kIdentifier));
        if (!cell) cell = QVInformationCommonTableViewCell::create();
        cell->setGather(gather);
        // The mark is read from the stored settings and not from the news object, so it survives a
        // reload of listNews.
        if (gather && newsItemIsRead(gather->title)) cell->isRead();
        return cell;
    }
    if (currentShow == 5) {
        const auto day = homeItemAt(listOver, indexPath.section);
        const auto* element = day ? homeElementAt(day->list(), indexPath.row) : nullptr;
        if (!element) return emptyHomeCell();
        if (const auto banner = bannerOfOverElement(*element)) {
            // A banner with neither video nor a screen-wide image is drawn as an ordinary 55-high
            // line in a HeadCell.
            if (isVideoOrBannerRow(*banner)) return VideoBannerCellWithBannerItem(banner, table, indexPath);
            auto cell = headCell(false);
            cell->setBannerItem(banner);
            return cell;
        }
        const auto match = overMatchOfElement(*element);
        if (!match || !match->overMatchIsShow) return emptyHomeCell();
        auto cell = std::dynamic_pointer_cast<QVMatchOverOppositeTableViewCell>(
            table.dequeueReusableCellWithIdentifier(kOverCellIdentifier));
        if (!cell) cell = QVMatchOverOppositeTableViewCell::create(kOverCellIdentifier);
        cell->setLiveOverMatchObj(match);
        return cell;
    }
    const auto* days = currentShowDataWithShowType(currentShow);
    if (const auto head = days ? homeHeadElementAt(*days, indexPath.section) : nullptr) {
        const auto item = homeItemAt(head->headList, indexPath.row);
        if (!item || !item->infoIsShow) return emptyHomeCell();
        auto cell = headCell(false);
        cell->setHeadLinesInfo(item);
        return cell;
    }
    const auto day = days ? homeDayAt(*days, indexPath.section) : nullptr;
    const auto* element = day ? homeElementAt(day->liveALlList, indexPath.row) : nullptr;
    if (!element) return emptyHomeCell();
    // Page 2 shows an entry regardless of its show flag, as the height method does.
    const bool followedPage = currentShow == 2;
    if (const auto item = headlineOfElement(*element)) {
        if (!item->infoIsShow() && !followedPage) return emptyHomeCell();
        auto cell = headCell(false);
        // Drops an advert left over from an earlier use of the cell.
        // tableViewWillDisplayCellForRowAtIndexPath calls didShow on whatever banner the cell
        // holds, so a leftover would be reported as displayed on a headline row.
        cell->setBannerItem(nullptr);
        cell->setHeadFocusInfo(item);
        return cell;
    }
    if (const auto banner = bannerOfElement(*element)) {
        if (isVideoOrBannerRow(*banner)) return VideoBannerCellWithBannerItem(banner, table, indexPath);
        auto cell = headCell(true);
        cell->setBannerItem(banner);
        return cell;
    }
    const auto entry = matchOfElement(*element);
    if (!entry || (!entry->infoIsShow && !followedPage)) return emptyHomeCell();
    auto cell = std::dynamic_pointer_cast<KRTMatchViewCell>(table.dequeueReusableCellWithIdentifier(kMatchCellIdentifier));
    if (!cell) cell = KRTMatchViewCell::create(kMatchCellIdentifier);
    cell->setMatch(entry);
    // The start time is made from the day's date and the entry's time, as toggleAlarmOfEntry does
    // it. Both have to compute the same id, or the button would not reflect the alarm it toggles.
    // If no date results, the id is 0.
    const auto start = LocalNotificationsManager::matchStartDate(day->liveAllDate, entry->infoTime);
    const std::int64_t activityId = start ? LocalNotificationsManager::matchIdentityTime(*start) : 0;
    // The button follows the stored notification, matched by id and title together, and not the
    // entry's infoMatchState. Two matches that start at the same time are told apart by title.
    cell->setActionButtonForState(
        LocalNotificationsManager::sharedManager().isExitLocalNotificationWithActivityId(activityId, entry->infoTitle));
    // The table's cells keep this callback, and the screen refers to the table, so a strong
    // reference to the screen could keep both alive. Holding day and entry weakly makes a press do
    // nothing once the data has been replaced and released.
    const std::weak_ptr<RootViewController> weakSelf = sharedAs<RootViewController>();
    const std::weak_ptr<LiveAllObj> weakDay = day;
    const std::weak_ptr<MatchLinkInfo> weakEntry = entry;
    cell->setActionButtonPressedCallbacks([weakSelf, weakDay, weakEntry](ui::Button&, bool showConfirmation) {
        const auto self = weakSelf.lock();
        const auto dayNow = weakDay.lock();
        const auto entryNow = weakEntry.lock();
        if (self && dayNow && entryNow) self->toggleAlarmOfEntry(entryNow, dayNow, showConfirmation);
    });
    return cell;
}

// ---- Alarms ----

void RootViewController::toggleAlarmOfEntry(const std::shared_ptr<MatchLinkInfo>& entry,
                                            const std::shared_ptr<LiveAllObj>& day, bool showConfirmation) {
    // An entry whose date and time give no start cannot have an alarm, so nothing changes and no
    // message is shown.
    const auto start = LocalNotificationsManager::matchStartDate(day->liveAllDate, entry->infoTime);
    if (!start) return;
    const std::int64_t activityId = LocalNotificationsManager::matchIdentityTime(*start);
    const fnd::Date shifted = Common::getChangeDateWith(*start);
    const std::string title = entry->infoTitle;
    auto& reminders = LocalNotificationsManager::sharedManager();
    const std::weak_ptr<RootViewController> weakSelf = sharedAs<RootViewController>();
    // The notification store decides the direction of the toggle: an alarm found there is removed,
    // otherwise one is added. The entry's own state is only a result of this step.
    if (reminders.isExitLocalNotificationWithActivityId(activityId, title)) {
        LocalNotificationsManager::removeLocalNotificationWithActivityId(activityId, title, entry->infoID);
        // The stored alarm is already gone here; only the message, the event and the entry's state
        // wait for the main run loop. If the screen has been released by then, all three are
        // skipped. The entry is held strongly so it lasts until the task runs.
        fnd::RunLoop::main().post([weakSelf, entry] {
            const auto self = weakSelf.lock();
            if (!self) return;
            self->showScreenToast("已取消闹铃", 2);
            kit::Analytics::shared().event("live_alert_remove");
            entry->infoMatchState = 0;
        });
        return;
    }
    // The alarm is set for the unshifted start, while the entry later records the shifted date in
    // infoTimeWithDate.
    LocalNotificationsManager::addLocalNotificationWithFireDate(*start, activityId, title, entry->infoURL, entry->infoID,
                                                               entry->infoMoreID);
    fnd::RunLoop::main().post([weakSelf, entry, showConfirmation, activityId, shifted] {
        const auto self = weakSelf.lock();
        if (!self) return;
        // Only the message depends on showConfirmation; the entry is updated and the event sent in
        // either case.
        if (showConfirmation) self->showScreenToast("已加入提醒", 2);
        entry->infoActivityId = activityId;
        entry->infoTimeWithDate = shifted;
        entry->infoMatchState = 1;
        kit::Analytics::shared().event("live_alert_add");
    });
}

std::shared_ptr<ui::View> RootViewController::superviewWithClass(const std::string& className,
                                                                 const std::shared_ptr<ui::View>& child) {
    // The search begins at the parent, so the child itself is not a match. Asking for
    // "UITableViewCell" accepts any class derived from the cell type, while other names must equal
    // className exactly.
    for (auto view = child ? child->superview() : nullptr; view; view = view->superview()) {
        if (view->className() == className || (className == "UITableViewCell" &&
                                               std::dynamic_pointer_cast<ui::TableViewCell>(view))) {
            return view;
        }
    }
    return nullptr;
}

void RootViewController::btnClicked(const std::shared_ptr<ui::Button>& button) {
    // Works back from the button to its data: first the enclosing cell, then the cell's index
    // path, then the entry in the current page's list. Any step that fails ends the call without
    // touching an alarm.
    const auto cell = std::dynamic_pointer_cast<ui::TableViewCell>(superviewWithClass("UITableViewCell", button));
    if (!cell || !pullTablev) return;
    const auto indexPath = pullTablev->indexPathForCell(*cell);
    if (!indexPath) return;
    // The row's position is looked up bounds-safe: a row that is not of the current page's list
    // gives no entry and no action.
    const auto* days = currentShowDataWithShowType(currentShow);
    // Only day sections are considered, so a button in a head section finds no entry here.
    const auto day = days ? homeDayAt(*days, indexPath->section) : nullptr;
    const auto* element = day ? homeElementAt(day->liveALlList, indexPath->row) : nullptr;
    const auto entry = element ? matchOfElement(*element) : nullptr;
    if (!entry) return;
    const auto start = LocalNotificationsManager::matchStartDate(day->liveAllDate, entry->infoTime);
    if (!start) return;
    const std::int64_t activityId = LocalNotificationsManager::matchIdentityTime(*start);
    const fnd::Date shifted = Common::getChangeDateWith(*start);
    const std::weak_ptr<RootViewController> weakSelf = sharedAs<RootViewController>();
    const std::weak_ptr<ui::Button> weakButton = button;
    // Same toggle as toggleAlarmOfEntry, but it also sets the button's selected state and shows
    // the message without asking.
    if (LocalNotificationsManager::sharedManager().isExitLocalNotificationWithActivityId(activityId, entry->infoTitle)) {
        LocalNotificationsManager::removeLocalNotificationWithActivityId(activityId, entry->infoTitle, entry->infoID);
        fnd::RunLoop::main().post([weakSelf, weakButton, entry] {
            const auto self = weakSelf.lock();
            if (!self) return;
            self->showScreenToast("已取消闹铃", 2);
            // The button may have been released before this task runs, so it is locked separately;
            // the entry's state is still updated without it.
            if (const auto b = weakButton.lock()) b->setSelected(false);
            kit::Analytics::shared().event("live_alert_remove");
            entry->infoMatchState = 0;
        });
        return;
    }
    LocalNotificationsManager::addLocalNotificationWithFireDate(*start, activityId, entry->infoTitle, entry->infoURL,
                                                               entry->infoID, entry->infoMoreID);
    fnd::RunLoop::main().post([weakSelf, weakButton, entry, activityId, shifted] {
        const auto self = weakSelf.lock();
        if (!self) return;
        self->showScreenToast("已加入提醒", 2);
        entry->infoActivityId = activityId;
        entry->infoTimeWithDate = shifted;
        if (const auto b = weakButton.lock()) b->setSelected(true);
        entry->infoMatchState = 1;
        kit::Analytics::shared().event("live_alert_add");
    });
}

// ---- Display ----

void RootViewController::tableViewWillDisplayCellForRowAtIndexPath(ui::TableView&, ui::TableViewCell& cell,
                                                                   const ui::IndexPath&) {
    // didShow is called when the row is about to appear, not when the cell is built, and only
    // while shouldShowAd is set. Scrolling the row away and back calls it again.
    if (auto* head = dynamic_cast<HeadCell*>(&cell); head && head->bannerItem() && shouldShowAd) {
        head->bannerItem()->didShow();
    }
    cell.setSeparatorInset(gfx::EdgeInsets{});
}

void RootViewController::tableViewDidEndDisplayingCellForRowAtIndexPath(ui::TableView&, ui::TableViewCell& cell,
                                                                        const ui::IndexPath& indexPath) {
    // Only this cell type is given playback to stop, so others leave at once.
    auto* information = dynamic_cast<QVInformationCommonTableViewCell*>(&cell);
    if (!information) return;
    std::shared_ptr<KRTBannerContent> banner;
    if (currentShow == 1) {
        if (const auto* element = homeElementAt(listNews, indexPath.row)) {
            if (const auto* ad = std::get_if<std::shared_ptr<KRTBannerContent>>(element)) banner = *ad;
        }
    } else if (currentShow == 5) {
        // The row is looked up again through the checked helpers, since it may have been deleted
        // or the list shortened by the time the cell leaves the screen.
        const auto day = homeItemAt(listOver, indexPath.section);
        if (const auto* element = day ? homeElementAt(day->list(), indexPath.row) : nullptr) banner = bannerOfOverElement(*element);
    } else if (const auto* days = currentShowDataWithShowType(currentShow)) {
        const auto day = homeDayAt(*days, indexPath.section);
        if (const auto* element = day ? homeElementAt(day->liveALlList, indexPath.row) : nullptr) banner = bannerOfElement(*element);
    }
    // Stops a video from playing on after its row has scrolled out of view. Rows without a video
    // are not touched.
    if (banner && !banner->videoUrl.empty()) information->pausePlay();
}

// Stores the point relative to the row under the finger, so it can be set beside the end point in
// clickBannerEventWithItem. A touch at y 500 in a row whose top is at 440 is kept as 60. Outside
// any row the table position is stored.
void RootViewController::tableViewWillBeginDragging(ui::TableView& table) {
    const auto location = table.panGestureRecognizer()->locationInView(&table);
    if (const auto indexPath = table.indexPathForRowAtPoint(location)) {
        const auto rowFrame = table.rectForRowAtIndexPath(*indexPath);
        touchesBeginPoint = {location.x - rowFrame.origin.x, location.y - rowFrame.origin.y};
    } else {
        touchesBeginPoint = location;
    }
}

void RootViewController::tableViewDidEndDragging(ui::TableView&, bool) {
    const std::weak_ptr<RootViewController> weakSelf = sharedAs<RootViewController>();
    // The wait of a quarter of a second leaves time for a tap handler to read the start point
    // before it is cleared. The screen is held weakly, so a pending task does not keep it alive.
    fnd::RunLoop::main().postAfter(
        0.25,
        [weakSelf] {
            if (const auto self = weakSelf.lock()) self->touchesBeginPoint = {};
        },
        this);
}

// ---- Ads ----

void RootViewController::deleteBannerForCurrentAtIndexPath(const ui::IndexPath& indexPath) {
    // Remembers the closed state per page, under the page number as text: closing a banner on page
    // 3 sets "3" and leaves the other pages as they are.
    dictBannerIsClosed[std::to_string(currentShow)] = true;
    auto& config = AppConfig::sharedManager();
    // Indexed directly by currentShow, so the order of entries must follow the page numbers. The
    // null at index 0 fills the unused place, and the range test below guards the access.
    const std::shared_ptr<KRTBannerItem> slots[] = {nullptr,           config.bannerHomePageNewsList,
                                                    config.bannerRootFocusHead, config.bannerRootImportantHead,
                                                    config.bannerALl,  config.bannerOver};
    if (currentShow >= 1 && currentShow <= 5 && slots[currentShow]) slots[currentShow]->content.clear();
    if (currentShow == 1) {
        // The path was saved when the cell was set up, so it is checked against the present size
        // before anything is erased.
        if (indexPath.row >= 0 && static_cast<std::size_t>(indexPath.row) < listNews.size()) {
            listNews.erase(listNews.begin() + indexPath.row);
        }
    } else if (currentShow == 5) {
        if (const auto day = homeItemAt(listOver, indexPath.section)) {
            // The elements are edited in a copy and handed back through replaceElements, so the
            // day is changed in one step.
            auto list = day->list();
            if (indexPath.row >= 0 && static_cast<std::size_t>(indexPath.row) < list.size()) {
                list.erase(list.begin() + indexPath.row);
                day->replaceElements(std::move(list));
            }
        }
    } else if (auto* days = const_cast<LiveDayList*>(currentShowDataWithShowType(currentShow))) {
        if (const auto day = homeDayAt(*days, indexPath.section)) {
            // The day is copied and the copy put into this page's list, so another holder of the
            // same day object still sees its rows unchanged. The slot is replaced only if the row
            // was valid.
            auto copy = day->copyDay();
            if (indexPath.row >= 0 && static_cast<std::size_t>(indexPath.row) < copy->liveALlList.size()) {
                copy->liveALlList.erase(copy->liveALlList.begin() + indexPath.row);
                (*days)[static_cast<std::size_t>(indexPath.section)] = copy;
            }
        }
    }
}

void RootViewController::clickBannerEventWithItem(const std::shared_ptr<KRTBannerContent>& banner, ui::TableView& table,
                                                  const ui::IndexPath& indexPath) {
    if (!banner) return;
    const auto location = table.panGestureRecognizer()->locationInView(&table);
    const auto rowFrame = table.rectForRowAtIndexPath(indexPath);
    // Both points are measured from the row's origin. They must be set before openBanner is
    // called, which receives the banner with them filled in.
    banner->endPoint = {location.x - rowFrame.origin.x, location.y - rowFrame.origin.y};
    // A point of exactly (0, 0) stands for no recorded drag. A plain tap therefore uses its end
    // point as the start too, giving two equal points.
    const bool noStart = touchesBeginPoint.x == 0 && touchesBeginPoint.y == 0;
    banner->startPoint = noStart ? banner->endPoint : touchesBeginPoint;
    openBanner(*banner);
    // Cleared after use, so that the next tap does not pick up the start of this drag.
    touchesBeginPoint = {};
}

// ---- Taps ----

void RootViewController::tableViewDidSelectRowAtIndexPath(ui::TableView& table, const ui::IndexPath& indexPath) {
    // Deselecting first means the highlight goes away on the early returns as well.
    table.deselectRowAtIndexPath(indexPath, true);
    const auto navigation = navigationController();
    // The bottom bar flag is set before the push, as it is read when the controller is pushed.
    // Without a navigation controller the call does nothing further.
    auto push = [&navigation](const std::shared_ptr<ui::ViewController>& controller) {
        controller->setHidesBottomBarWhenPushed(true);
        if (navigation) navigation->pushViewController(controller, true);
    };
    // Made once for the branches below that open a detail page; those that return without a push
    // simply let it go.
    auto detail = ui::ViewController::create<QVDetailViewController>();
    if (currentShow == 1) {
        const auto* element = homeElementAt(listNews, indexPath.row);
        if (!element) return;
        // Only the type is tested here; an empty banner pointer is caught by the null check in
        // clickBannerEventWithItem.
        if (const auto* banner = std::get_if<std::shared_ptr<KRTBannerContent>>(element)) {
            clickBannerEventWithItem(*banner, table, indexPath);
            return;
        }
        const auto gather = std::get<std::shared_ptr<KRTGather>>(*element);
        if (!gather) return;
        // The mark is stored before the page opens, whichever of the three routes follows. A later
        // reload of the row then shows it as read through newsItemIsRead.
        markNewsItemRead(gather->title);
        // The visible cell is updated directly, which avoids reloading the row. If the row is off
        // screen no such cell is returned, and the stored mark is enough.
        if (auto cell = std::dynamic_pointer_cast<QVInformationCommonTableViewCell>(table.cellForRowAtIndexPath(indexPath))) {
            cell->isRead();
        }
        if (gather->model == "web") {
            Router::displayWebViewOrNativeFromURLString(gather->url);
        } else if (gather->model == "topic") {
            auto topic = ui::ViewController::create<KRTSpecialViewController>();
            topic->setUrl(gather->url);
            topic->barExit = true;
            push(topic);
        } else {
            detail->setNeiyeLabels(gather->label);
            detail->setNeiyeLinkURL(gather->url, 2);
            push(detail);
        }
        return;
    }
    if (currentShow == 5) {
        const auto day = homeItemAt(listOver, indexPath.section);
        const auto* element = day ? homeElementAt(day->list(), indexPath.row) : nullptr;
        if (!element) return;
        if (const auto banner = bannerOfOverElement(*element)) {
            clickBannerEventWithItem(banner, table, indexPath);
            return;
        }
        const auto match = overMatchOfElement(*element);
        if (!match) return;
        // The message appears only when the id is 0 and urlIsM245 is set. With the flag off, a row
        // with id 0 still opens the detail page.
        if (match->saishi_id != 0 || !AppConfig::sharedManager().urlIsM245) {
            // The page opens from the row as the server sent it (its id, kind and link).
            detail->setNeiyeOverLinkObjInfo(fnd::modelToJson(*match));
            push(detail);
        } else {
            showScreenToast("暂无赛事集锦", 2);
        }
        return;
    }
    const auto* days = currentShowDataWithShowType(currentShow);
    if (const auto head = days ? homeHeadElementAt(*days, indexPath.section) : nullptr) {
        const auto item = homeItemAt(head->headList, indexPath.row);
        if (!item) return;
        kit::Analytics::shared().event("live_click_hot_imp");
        detail->setNeiyeLabels(item->infoType);
        // Gives 2 for "news", 1 for "video" and 0 for anything else. The headline branch further
        // down has no such third case: there whatever is not "video" becomes 2.
        const int kind = item->infoModel == "news" ? 2 : item->infoModel == "video" ? 1 : 0;
        detail->setNeiyeLinkURL(item->infoURL, kind);
        // The second address is set only when the item has a path for it; otherwise the bare
        // prefix would be passed on as if it were a full address.
        if (!item->infoLuxiang.empty()) {
            detail->setLuxiangNeiyeWithURL(AppConfig::sharedManager().urlDomain() + "/m/ios/json" + item->infoLuxiang);
        }
        push(detail);
        return;
    }
    const auto day = days ? homeDayAt(*days, indexPath.section) : nullptr;
    const auto* element = day ? homeElementAt(day->liveALlList, indexPath.row) : nullptr;
    if (!element) return;
    // Banners are handled before headlines and matches, so an advert tap goes through the start
    // and end point handling and not to a detail page.
    if (const auto banner = bannerOfElement(*element)) {
        clickBannerEventWithItem(banner, table, indexPath);
        return;
    }
    if (const auto item = headlineOfElement(*element)) {
        kit::Analytics::shared().event("live_click_hot_focus");
        detail->setNeiyeLabels(item->infoLabel);
        detail->setNeiyeLinkURL(item->infoURL, item->infoHotType == "video" ? 1 : 2);
        push(detail);
        return;
    }
    const auto entry = matchOfElement(*element);
    if (!entry) return;
    detail->setNeiyeLabels(entry->infoLabel);
    // A match without a link has nothing to open, so the user gets a message and the prepared page
    // is dropped unpushed.
    if (entry->infoURL.empty()) {
        showScreenToast("本场比赛暂无信号", 1);
        return;
    }
    detail->setIsImortantChannel(entry->infoIsImprotantMatch);
    detail->setNormalFilename(entry->infoPinglun);
    detail->setNeiyeLinkURL(entry->infoURL, 0);
    // Seconds are appended because infoTime is joined on without them: a time of "19:30" makes the
    // text end in " 19:30:00".
    detail->neiyeLivingDateFormate(entry->infoSdate + " " + entry->infoTime + ":00");
    detail->setMatchID(entry->infoID);
    push(detail);
}

void RootViewController::showPopBanner() {
    const auto& slot = AppConfig::sharedManager().bannerPopHomePage;
    if (!slot || slot->content.empty()) return;
    // The banner is copied out of the slot, so the tap callback still has its data if the slot's
    // content is cleared while the popup is open.
    const KRTBannerContent banner = slot->content.front();
    auto& defaults = fnd::UserDefaults::standard();
    // The count is kept per banner id, so a new banner starts from 0 whatever an earlier one has
    // used up.
    const std::string key = "popBannerShowTime" + banner.bid;
    const long long shown = defaults.integerForKey(key);
    // A limit that cannot be read as a number becomes 0, and the banner is then not shown at all.
    const long long allowed = fnd::jsonAsLongLong(fnd::Json(banner.showTimes)).value_or(0);
    // With a limit of 3 the stored counts 0, 1 and 2 pass, and the fourth call finds 3 and
    // returns.
    if (shown >= allowed) return;
    // The showing is counted before the popup opens, so it uses up one of the allowed times
    // whether or not the user taps it.
    defaults.setObject(shown + 1, key);
    defaults.synchronize();
    const std::weak_ptr<RootViewController> weakSelf = sharedAs<RootViewController>();
    QVPopBannerView::popWithBanner(banner, [weakSelf, banner] {
        if (const auto self = weakSelf.lock()) self->openBanner(banner);
    });
}
