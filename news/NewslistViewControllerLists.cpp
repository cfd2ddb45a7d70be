// The news tab's day files and its six lists: today's file first, then one day further back at
// a time; each day's items sorted into the lists and filtered by the sport's selected label.

#include "news/NewslistViewController.h"

#include "app/NetworkState.h"
#include "core/AppConfig.h"
#include "core/Common.h"
#include "follow/AttentionTeamManager.h"
#include "follow/KRTGather.h"
#include "net/RequsetManager.h"
#include "platform/ui/controls/SegmentedControl.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/date/Calendar.h"
#include "platform/foundation/date/DateFormat.h"
#include "platform/foundation/files/UserDefaults.h"
#include "platform/foundation/format/StringWithFormat.h"
#include "platform/foundation/json/ModelMap.h"
#include "platform/graphics/Color.h"
#include "platform/ui/alert/AlertView.h"
#include "platform/ui/app/Device.h"
#include "platform/ui/controls/Label.h"
#include "platform/ui/refresh/RefreshAutoFooter.h"
#include "platform/ui/refresh/ScrollViewRefresh.h"
#include "platform/ui/table/TableView.h"
#include "ui/AppRefreshControl.h"
#include "ui/KRTSelectionLabelBar.h"
#include "ui/SingleShowAlert.h"

#include <algorithm>

// Being static, the count is shared by all instances of the controller. It grows with each
// automatic step, and pullRefreshEvent sets it back to zero.
int NewslistViewController::autoLoadMoreCount = 0;

// One day-file request as it was sent: its day, whether its answer replaces the lists (a
// refresh, a change of the followed teams) or appends a day (load more), and the replacing
// request it was sent after. Answers are judged by this, never by the screen's state on arrival.
struct NewslistViewController::PendingDay {
    fnd::Date day;
    bool replacing = false;
    // Holds the value of generation_ at sending. A load more sent at 3 is dropped if a refresh has
    // raised the counter to 4 before its answer arrives.
    std::uint64_t generation = 0;
};

namespace {

std::string dayPath(fnd::Date day) { return fnd::formatDate(day, "yyyy/MM/dd"); }

// The order is part of the contract, since the bar's indexes point into this list: the labels
// under "show" come first, then those under "hide". With three shown and two hidden, index 3 is
// the first hidden one. A missing or wrongly typed level gives an empty list.
std::vector<std::string> labelsOfSport(const char* sport) {
    std::vector<std::string> labels;
    const auto& news = AppConfig::sharedManager().news;
    if (!news.is_object()) return labels;
    const auto sections = news.find("sections");
    if (sections == news.end() || !sections->is_object()) return labels;
    const auto section = sections->find(sport);
    if (section == sections->end() || !section->is_object()) return labels;
    for (const char* part : {"show", "hide"}) {
        const auto list = section->find(part);
        // One absent part does not discard the other, so a section with just "show" still yields
        // its labels.
        if (list == section->end() || !list->is_array()) continue;
        for (const auto& label : *list) {
            if (label.is_string()) labels.push_back(label.get<std::string>());
        }
    }
    return labels;
}

// A stored label counts only while the configuration still offers it. With labels A and B and a
// stored C, the answer falls back to A; nullopt means the sport has no labels at all.
std::optional<std::string> selectedLabel(const char* sport, const char* key) {
    const auto labels = labelsOfSport(sport);
    const auto stored = fnd::UserDefaults::standard().stringForKey(key);
    if (stored && !stored->empty() && std::find(labels.begin(), labels.end(), *stored) != labels.end()) return stored;
    if (labels.empty()) return std::nullopt;
    return labels.front();
}

// Without a label nothing passes, so a sport with no configured labels has an empty shown list
// even when its whole list has items.
bool passesLabel(const KRTGather& item, const std::optional<std::string>& label) {
    return label && item.isConformLabel(*label) && item.canShow();
}

void append(NewsList& list, const NewsList& batch) { list.insert(list.end(), batch.begin(), batch.end()); }

}  // namespace

// ---- Labels of a sport ----

std::vector<std::string> NewslistViewController::showNewsLabelsSelectionBar(const KRTSelectionLabelBar& bar) const {
    // Any bar other than the stored NBA one is taken for football, which is why a bar has to be in
    // its member before it asks.
    return labelsOfSport(&bar == nbaSelectionLabelBar_.get() ? "basketball" : "football");
}

std::optional<std::string> NewslistViewController::labeNBANewsSelected() const {
    return selectedLabel("basketball", kBasketballLabelKey);
}

std::optional<std::string> NewslistViewController::labelZuqiunewsSelected() const {
    return selectedLabel("football", kFootballLabelKey);
}

// Returns a pointer to the live list of the selected segment, not a copy, so its contents change
// with each answer. Without the control, or with another segment, it is null and callers must
// check.
NewsList* NewslistViewController::currentShowArr() {
    switch (segmentedControl ? segmentedControl->selectedSegmentIndex() : -1) {
    case 0: return &basketballAlreadNews;
    case 1: return &focusNews;
    case 2: return &footballAlreadNews;
    default: return nullptr;
    }
}

// Differs from currentShowArr in the two sport pages, where it gives the list before label
// filtering. An empty result here means there is no news, not merely none for the chosen label.
NewsList* NewslistViewController::currentAllArr() {
    switch (segmentedControl ? segmentedControl->selectedSegmentIndex() : -1) {
    case 0: return &basketballNews;
    case 1: return &focusNews;
    case 2: return &footballNews;
    default: return nullptr;
    }
}

// Whether focusArr is empty later decides between the hint to follow a team and the hint that
// followed teams have no news.
void NewslistViewController::changFocusArr() {
    focusArr = AttentionTeamManager::sharedManager().teamCustomItem;
}

// ---- Requests ----

void NewslistViewController::requestGatherNews() { requestGatherNewsForDay(date, true); }

// A replacing request opens a new generation and a load more joins the current one, so one counter
// can tell which answers still belong to the lists.
void NewslistViewController::requestGatherNewsForDay(fnd::Date day, bool replacing) {
    auto request = std::make_shared<PendingDay>();
    request->day = day;
    request->replacing = replacing;
    if (replacing) {
        // Load-more answers still on their way belong to the lists this request replaces.
        ++generation_;
        // An overtaken load more is dropped before it can clear this flag itself; left set, it
        // would block further refreshes and load mores.
        _loadMore = false;
        // Holds back pullLoadMoreEvent until this answer is in, so no older day is appended to
        // lists that are about to be cleared.
        replacingPending_ = true;
    } else {
        loadMoreGeneration_ = generation_;
    }
    // Read after the increment above, so a replacing request carries its own new generation and
    // passes the check on arrival.
    request->generation = generation_;
    // The footer title is made from the member date and not from the day passed in, so callers
    // move date before they send.
    showRequestDateOnTableViewFooter();
    const std::string url =
        fnd::stringWithFormat("%@/json/news/gather/%@_news_v2.htm", AppConfig::sharedManager().urlDomain(), dayPath(day));
    const std::weak_ptr<NewslistViewController> weak = sharedAs<NewslistViewController>();
    RequsetManager::requestFeedBackBlock(
        [weak, request](const RequestResultPtr& result) {
            const auto self = weak.lock();
            if (!self) return;
            // Anything but an array is handed on as null and takes the failure path, even when the
            // request itself reported no error.
            const bool isList = result->data && result->data->is_array();
            self->answerGatherNews(request, isList ? &*result->data : nullptr, result->error);
        },
        url);
}

// The generation check also drops a refresh overtaken by a newer refresh. In that case
// replacingPending_ stays set, rightly, because the newer one is still to be answered.
void NewslistViewController::answerGatherNews(const std::shared_ptr<PendingDay>& request, const fnd::Json* items,
                                              const std::optional<fnd::Error>& error) {
    if (request->generation != generation_) return;  // a load-more overtaken by a refresh
    if (request->replacing) {
        replacingPending_ = false;
        // The old lists are emptied only once new items are in hand, so a failed refresh leaves
        // the rows on the page.
        if (items) {
            for (auto* list : {&allNews, &focusNews, &basketballNews, &footballNews, &basketballAlreadNews,
                               &footballAlreadNews}) {
                list->clear();
            }
        }
    } else {
        // Cleared before the items are handled, because the automatic chain in there may start the
        // next load more, which this flag would otherwise refuse.
        _loadMore = false;
    }
    Common::hideWaitingOnViewControl(sharedAs<NewslistViewController>());
    if (items) {
        succeedWithData(*items);
    } else {
        failedWithError(error);
    }
}

void NewslistViewController::pullRefreshEvent() {
    if (_loadMore) return;
    // A refresh gives the automatic chain its full number of steps again.
    autoLoadMoreCount = 0;
    // Load more counts back from this date, so a refresh also restarts the walk through the days.
    date = fnd::Date::now();
    if (newsType == 0) requestTopNewwOfNBA();
    if (newsType == 2) requestTopNewsOfFootball();
    requestGatherNewsForDay(date, true);
    requestBannerWithType(newsType);
}

void NewslistViewController::pullLoadMoreEvent() {
    // One day at a time: a trigger while a day or a refresh is on its way waits for that answer.
    if (_loadMore || replacingPending_) return;
    _loadMore = true;
    fnd::DateComponents back;
    back.day = -1;
    // The date moves before the answer is known and stays moved whatever it is, so the next load
    // more asks for the day before this one.
    date = fnd::addingComponents(date, back);
    requestGatherNewsForDay(date, false);
}

// ---- Classification ----

void NewslistViewController::succeedWithData(const fnd::Json& items) {
    // Undoes what the empty states may have left on the table, such as the scrolling that
    // showFollowedPageState turns off.
    if (pullTableV) {
        pullTableV->setScrollEnabled(true);
        pullTableV->setSeparatorStyle(ui::TableViewCellSeparatorStyle::SingleLine);
        pullTableV->setSeparatorInset({});
    }
    // Both labels come from the configuration and the stored choice, so items can be filtered
    // before a label bar has been created.
    const auto basketballLabel = labeNBANewsSelected();
    const auto footballLabel = labelZuqiunewsSelected();
    // The day is sorted into lists of its own and then appended, so older days always follow newer
    // ones.
    NewsList all, followed, basketball, football, basketballShown, footballShown;
    for (const auto& element : items) {
        auto mapped = fnd::modelFromJson<KRTGather>(element);
        // An element that cannot be mapped is skipped, and the rest of the day is still used.
        if (!mapped) continue;
        const auto item = std::make_shared<KRTGather>(std::move(*mapped));
        all.emplace_back(item);
        if (item->isFocused()) followed.emplace_back(item);
        // The added commas make the search match whole labels: "女子篮球" becomes ",女子篮球," and does
        // not contain ",篮球,", while "篮球,中超" does match.
        const std::string commaText = item->label.empty() ? std::string() : "," + item->label + ",";
        if (item->type.find("nba") != std::string::npos || commaText.find(",篮球,") != std::string::npos) {
            basketball.emplace_back(item);
            if (passesLabel(*item, basketballLabel)) basketballShown.emplace_back(item);
        }
        // A separate test rather than an else, so an item carrying both labels appears in both
        // sports.
        if (item->type.find("zuqiu") != std::string::npos || commaText.find(",足球,") != std::string::npos) {
            football.emplace_back(item);
            if (passesLabel(*item, footballLabel)) footballShown.emplace_back(item);
        }
    }
    append(allNews, all);
    append(focusNews, followed);
    append(basketballNews, basketball);
    append(footballNews, football);
    append(basketballAlreadNews, basketballShown);
    append(footballAlreadNews, footballShown);

    // answerGatherNews has already cleared the flag, so finding it set after the chain means the
    // chain has just sent a request. The refresh then stays open and the page is settled by that
    // later answer.
    const bool loadingMore = _loadMore;
    autoLoadMoreChain(true);
    if (_loadMore && !loadingMore) return;  // a load-more step started: its answer goes on

    if (newsType == 1) showFollowedPageState();
    if (pullTableV) endRefreshing(*pullTableV);
    postPageSettle();
}

// ---- Automatic load more ----

bool NewslistViewController::numberOfEachNewsData(const NewsList& list) {
    // A list counts as short below 20 items on an iPad and below 10 elsewhere. Asking has a cost,
    // as each true answer uses up one step; with a maximum of 3, the counts 0, 1 and 2 pass and 3
    // refuses.
    const std::size_t limit = ui::Device::currentDevice().userInterfaceIdiom() == ui::UserInterfaceIdiom::Pad ? 20 : 10;
    if (list.size() >= limit || autoLoadMoreCount > kAutoLoadMoreSteps - 1) return false;
    ++autoLoadMoreCount;
    return true;
}

void NewslistViewController::autoLoadMoreChain(bool success) {
    // After a success with no team followed, older days could not fill this list, so it is passed
    // over in favour of the sports. The return keeps one call to one load at most.
    if (numberOfEachNewsData(focusNews) && (!success || !focusArr.empty())) {
        pullLoadMoreEvent();
        return;
    }
    // The basketball list is asked only when football needs nothing, so this line spends a single
    // step. One day file feeds both lists anyway.
    if (numberOfEachNewsData(footballAlreadNews) || numberOfEachNewsData(basketballAlreadNews)) pullLoadMoreEvent();
}

// ---- Presentation ----

void NewslistViewController::showEmptyOverlay(const std::shared_ptr<ui::TableView>& table, const std::string& text,
                                              const std::string& subText) {
    table->setSeparatorStyle(ui::TableViewCellSeparatorStyle::None);
    const std::weak_ptr<NewslistViewController> weak = sharedAs<NewslistViewController>();
    Common::showAlertTextOnViewFrame(
        table, 0, text, subText,
        [weak] {
            // A tap on the overlay starts a full refresh from today, not a repeat of the day that
            // failed.
            if (const auto self = weak.lock()) self->pullRefreshEvent();
        },
        weak);
}

void NewslistViewController::showFollowedPageState() {
    if (!pullTableV) return;
    auto& table = *pullTableV;
    // The earlier hint is removed first, so a page that now has enough items ends up with none.
    table.setBackgroundView(nullptr);
    Common::hideAlertTextOnView(pullTableV);
    const std::weak_ptr<NewslistViewController> weak = sharedAs<NewslistViewController>();
    const auto openChooser = [weak] {
        if (const auto self = weak.lock()) self->tapOpenFocusMenu();
    };
    if (focusArr.empty()) {
        table.setScrollEnabled(false);
        table.setSeparatorStyle(ui::TableViewCellSeparatorStyle::None);
        table.setBackgroundView(Common::showAlertTextUsingBackgroundOnViewFrame(
            pullTableV, 0, std::string("未关注球队"), std::string("点我去关注你喜欢的球队"), false, openChooser, weak));
        // This overlay has no text of its own; it carries the same tap action as the background
        // hint that shows the words.
        Common::showAlertTextOnViewFrame(pullTableV, 0, std::nullopt, std::nullopt, openChooser, weak);
    } else if (focusNews.empty()) {
        table.setSeparatorStyle(ui::TableViewCellSeparatorStyle::None);
        table.setBackgroundView(Common::showAlertTextUsingBackgroundOnViewFrame(
            pullTableV, 0, std::string("关注球队暂无数据"), std::string("上拉多加载几天试试"), true, nullptr, {}));
    } else if (focusNews.size() < 10) {
        // Reached with one to nine followed items; from ten on no hint is set.
        table.setBackgroundView(Common::showFootViewOnTableV(table, "上拉可加载更多", 20));
    }
}

void NewslistViewController::failedWithError(const std::optional<fnd::Error>& error) {
    if (pullTableV) {
        pullTableV->setBackgroundView(nullptr);
        Common::hideAlertTextOnView(pullTableV);
        pullTableV->setScrollEnabled(true);
        pullTableV->setSeparatorStyle(ui::TableViewCellSeparatorStyle::SingleLine);
    }
    // The chain goes on after a failure too, so a day without a file does not stop the lists from
    // filling. The step count bounds how many days are tried.
    autoLoadMoreChain(false);
    if (newsType == 1 && pullTableV) {
        const std::string description = error ? error->localizedDescription : std::string();
        const auto* whole = currentAllArr();
        // No list for the selected segment is treated like an empty one.
        const bool empty = !whole || whole->empty();
        // A timeout is recognised by its message, in English or Chinese, since nothing but the
        // description is examined here.
        if (description.find("The request timed out") != std::string::npos ||
            description.find("请求超时") != std::string::npos) {
            SingleShowAlert::sharedWithTitle("您的网络不给力", "", {}, std::string("确定"), std::nullopt)->show();
            // The alert appears even above existing rows, while the overlay is kept for a page
            // that has none.
            if (empty) showEmptyOverlay(pullTableV, "请求超时", "点我重新开始加载");
        } else if (empty) {
            showEmptyOverlay(pullTableV, networkLost() ? "当前无网络连接" : "暂无数据", "点我刷新试试");
        }
    }
    endRefreshingLater();
}

void NewslistViewController::endRefreshingLater() {
    if (!pullTableV) return;
    endRefreshing(*pullTableV);
    const std::weak_ptr<ui::TableView> table = pullTableV;
    // The reload is put off to a later turn of the main loop, and the weak pointer lets the table
    // go away in the meantime.
    fnd::RunLoop::main().post([table] {
        if (const auto current = table.lock()) current->reloadData();
    });
}

void NewslistViewController::showRequestDateOnTableViewFooter() {
    const std::string title = fnd::stringWithFormat("点击加载更多数据 %@", fnd::formatDate(date, "yyyy/MM/dd"));
    for (const auto& table : tables) {
        if (const auto footer = ui::refreshFooter(*table)) {
            footer->setTitle(title, ui::RefreshState::Idle);
            footer->setStateLabelColor(gfx::Color::lightGray());
        }
    }
}

void NewslistViewController::reloadTableVData() {
    if (!pullTableV) return;
    auto& table = *pullTableV;
    // Everything an earlier state may have set is reset first; the branches below then put back
    // only what the current state needs.
    table.setBackgroundView(nullptr);
    Common::hideAlertTextOnView(pullTableV);
    Common::hideWaitingOnViewControl(sharedAs<NewslistViewController>());
    table.setScrollEnabled(true);
    table.setSeparatorStyle(ui::TableViewCellSeparatorStyle::SingleLine);
    const auto footer = ui::refreshFooter(table);
    if (newsType == 0 || newsType == 2) {
        const auto* whole = currentAllArr();
        // The whole list is tested, not the filtered one. A label that matches nothing therefore
        // keeps the header, and with it the bar on which another label can be chosen.
        if (whole && !whole->empty()) {
            table.setTableHeaderView(newsType == 0 ? nbaHeaderView : zuqiuHeaderView);
        } else {
            showEmptyOverlay(pullTableV, networkLost() ? "当前无网络连接" : "暂无数据", "点我刷新试试");
            table.setTableHeaderView(nullptr);
        }
    } else if (newsType == 1) {
        // On the followed page a lost network comes before the other states, even when there are
        // items.
        if (networkLost()) {
            showEmptyOverlay(pullTableV, "当前无网络连接", "点我刷新试试");
        } else if (!focusArr.empty()) {
            if (footer) footer->setHidden(focusNews.empty());
            if (focusNews.empty()) {
                table.setSeparatorStyle(ui::TableViewCellSeparatorStyle::None);
                table.setBackgroundView(Common::showAlertTextUsingBackgroundOnViewFrame(
                    pullTableV, 0, std::string("关注球队暂无数据"), std::string("上拉多加载几天试试"), true, nullptr,
                    {}));
            }
        } else {
            if (footer) footer->setHidden(true);
            showFollowedPageState();
        }
    }
    // Reached by all branches, after header, footer and hints are set, so the posted reload finds
    // them in place.
    endRefreshingLater();
}
