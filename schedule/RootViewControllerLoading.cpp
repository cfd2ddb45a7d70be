/*
 * Loads the home screen's lists, merges the replies into them and reports failures. refreshAction
 * and loadMoreAction choose a request by currentShow and give it a ticket from sendLoad; news and
 * schedule replies are used only while their ticket belongs to the current round. Schedule replies
 * are built into new lists on mergeQueue_ and swapped in on the main loop, one at a time under
 * matchLock, while news replies go straight into listNews. isRefresh, isLoadMore and
 * isLoadingMoreOver hold off competing loads, so a flag left set blocks later ones.
 */
#include "schedule/RootViewController.h"
#include "app/SettingValues.h"

#include "app/KRTBannerItem.h"
#include "core/AppConfig.h"
#include "core/Common.h"
#include "core/KRTOnlyCara.h"
#include "follow/AttentionTeamManager.h"
#include "follow/KRTGather.h"
#include "follow/LocalNotificationsManager.h"
#include "net/RequsetManager.h"
#include "news/HotFocusElement.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/Semaphore.h"
#include "platform/foundation/WorkQueue.h"
#include "platform/foundation/date/Calendar.h"
#include "platform/foundation/net/UrlError.h"
#include "platform/foundation/text/StringFunctions.h"
#include "platform/ui/app/Device.h"
#include "schedule/KRTMatchViewCell.h"
#include "schedule/KRTScoreActivityHelper.h"
#include "schedule/MatchLinkInfo.h"
#include "ui/BaseScreenLinks.h"
#include "platform/ui/alert/AlertView.h"
#include "ui/SingleShowAlert.h"

namespace {

// The day text "yyyy-MM-dd" of a moment, in the device's zone.
std::string scheduleDayText(fnd::Date date) {
    // Only what precedes the first space is kept, so a text like "yyyy-MM-dd HH:mm" gives the day
    // alone. Without a space, find returns npos and substr keeps the whole text.
    const std::string text = Common::getDateStringFromDate(date);
    return text.substr(0, text.find(' '));
}

// Goes through calendar components instead of subtracting a fixed number of seconds, since days on
// which the clocks change are not 24 hours long. The first of a month gives the last day of the
// month before.
fnd::Date previousCalendarDay(fnd::Date date) {
    fnd::DateComponents back;
    back.day = -1;
    return fnd::addingComponents(date, back);
}

// Turns "yyyy-MM-dd" into "yyyy/MM/dd", so that year, month and day become separate path segments
// in the address requestNewsDay builds.
std::string newsDayText(fnd::Date day) { return fnd::replaceAll(scheduleDayText(day), "-", "/"); }

std::string finishedDayUrl(fnd::Date day) {
    return AppConfig::sharedManager().urlDomain() + "/json/record/" + scheduleDayText(day) + ".htm";
}

}  // namespace

// Only a refresh opens a new round; a load-more joins the current one. With the round at 4, a
// load-more carries 4. If a refresh follows, the round becomes 5, and the late answer marked 4 is
// turned away by isCurrentLoad while the refresh's own answer passes.
RootViewController::HomeLoadTicket RootViewController::sendLoad(HomeLoadPath path, bool isRefresh, fnd::Date day) {
    auto& book = loadBook(path);
    if (isRefresh) {
        ++book.round;
        // A load-more still on its way belongs to the older round: it no longer holds the page.
        if (book.loadMoreInFlight) {
            book.loadMoreInFlight = false;
            // The page flag has to be dropped here: the outdated answer will be refused by
            // takeAnswer and so never reaches the code that normally clears it. Without this,
            // later load-mores would keep returning early.
            if (path == HomeLoadPath::Finished) {
                isLoadingMoreOver = false;
            } else {
                isLoadMore = false;
            }
        }
    } else {
        book.loadMoreInFlight = true;
    }
    return HomeLoadTicket{path, isRefresh, day, book.round};
}

// Makes a ticket for a request sent outside refreshAction and loadMoreAction. It takes the kind of
// load from the isRefresh member and leaves the round as it is, so it does not invalidate other
// requests on the path, but a later refresh invalidates it.
RootViewController::HomeLoadTicket RootViewController::currentLoad(HomeLoadPath path, fnd::Date day) const {
    return HomeLoadTicket{path, isRefresh, day, loadBook(path).round};
}

bool RootViewController::isCurrentLoad(const HomeLoadTicket& ticket) const {
    return ticket.round == loadBook(ticket.path).round;
}

// A refresh has no in-flight mark in the book, so only a load-more has something to release.
void RootViewController::endLoad(const HomeLoadTicket& ticket) {
    if (!ticket.isRefresh) loadBook(ticket.path).loadMoreInFlight = false;
}

// Gate for the last reply of a load. An outdated ticket leaves the book untouched, because
// loadMoreInFlight may by then belong to a newer load-more of the same path.
bool RootViewController::takeAnswer(const HomeLoadTicket& ticket) {
    if (!isCurrentLoad(ticket)) return false;
    endLoad(ticket);
    return true;
}

void RootViewController::refreshAction() {
    // Set before a request goes out, so that loadMoreAction and the pull handler already see the
    // refresh as under way.
    isRefresh = true;
    requestBannerWithShowType(currentShow);
    if (currentShow == 5) {
        const auto today = fnd::Date::now();
        requestFinishedDays({finishedDayUrl(today)}, sendLoad(HomeLoadPath::Finished, true, today));
        return;
    }
    if (currentShow == 1) {
        // News paging restarts from today: loadMoreAction steps this date back one day at a time,
        // and the count of automatic loads starts afresh.
        date = fnd::Date::now();
        automaticNewsLoads = 0;
        requestNewsDay(newsDayText(date), sendLoad(HomeLoadPath::News, true, date));
        return;
    }
    // The schedule takes two requests in a row under one ticket: the hot focus first, then the
    // match list.
    requestFocusHeadLinesData(sendLoad(HomeLoadPath::Schedule, true));
}

void RootViewController::loadMoreAction() {
    // A load-more asked for while a refresh is under way would be merged into the refreshed
    // lists in the wrong order; the refresh's own reply decides what is shown.
    if (isRefresh) return;
    if (currentShow == 5) {
        if (isLoadingMoreOver) return;
        if (listOver.empty()) {
            refreshAction();
            return;
        }
        // The next finished day is counted from the oldest end of listOver, not from the date
        // member, which belongs to the news page. With an empty list or an unreadable date there
        // is nothing to count from, so a refresh is made instead, before isLoadingMoreOver has
        // been set.
        const auto lastDay = Common::getDateFromString(listOver.back()->date);
        if (!lastDay) {
            refreshAction();
            return;
        }
        isLoadingMoreOver = true;
        const auto day = previousCalendarDay(*lastDay);
        requestFinishedDays({finishedDayUrl(day)}, sendLoad(HomeLoadPath::Finished, false, day));
        return;
    }
    if (isLoadMore) return;
    // The news and schedule pages share this flag, so a load-more under way on one also holds off
    // the other. The finished page has its own.
    isLoadMore = true;
    if (currentShow == 1) {
        date = previousCalendarDay(date);
        requestNewsDay(newsDayText(date), sendLoad(HomeLoadPath::News, false, date));
        return;
    }
    const auto& config = AppConfig::sharedManager();
    // Unlike the other two addresses, this one names no day, so asking again would request the
    // same resource. mergeScheduleReply therefore turns canLoadMore off once a load-more reply is
    // merged.
    requestMatchALlWithURLStr(
        config.urlDomain() + "/json/quorvex/saishi2." + config.urlHtm + "?key=" + Common::getTimeIdentify(),
        sendLoad(HomeLoadPath::Schedule, false));
}

void RootViewController::pullTableViewDidTriggerRefresh(PullTableView& table) {
    shouldShowAd = true;
    // The finished page's load-more holds the page as the other pages' load-more does.
    const bool loadingMore = isLoadMore || (currentShow == 5 && isLoadingMoreOver);
    // A pull is ignored while the table, a load-more or a refresh is busy. When it is accepted,
    // the closed mark of the current page's banner is cleared before reloading; other pages keep
    // theirs.
    if (!table.pullTableIsRefreshing() && !loadingMore && !isRefresh) {
        dictBannerIsClosed[std::to_string(currentShow)] = false;
        refreshAction();
    }
    statisAdd();
}

void RootViewController::pullTableViewDidTriggerLoadMore(PullTableView&) { loadMoreAction(); }

void RootViewController::requestFocusHeadLinesData() { requestFocusHeadLinesData(currentLoad(HomeLoadPath::Schedule)); }

void RootViewController::requestFocusHeadLinesData(const HomeLoadTicket& ticket) {
    const auto& config = AppConfig::sharedManager();
    const std::weak_ptr<RootViewController> weakSelf = sharedAs<RootViewController>();
    RequsetManager::requestFeedBackBlock(
        [weakSelf, ticket](const RequestResultPtr& result) {
            const auto self = weakSelf.lock();
            // Checks the round without ending the load, because the same ticket goes on to the
            // match request, whose reply takes it through takeAnswer.
            if (!self || !self->isCurrentLoad(ticket)) return;
            // The hot focus is optional: without a JSON object the previous one is kept, and the
            // match list is requested all the same.
            if (result->data && result->data->is_object()) {
                self->hotFocusElement = BaseObject::create<HotFocusElement>(*result->data);
            }
            const auto& config = AppConfig::sharedManager();
            self->requestMatchALlWithURLStr(config.urlDomain() + "/json/quorvex/saishi." + config.urlHtm +
                                                "?key=" + Common::getTimeIdentify(),
                                            ticket);
        },
        config.urlDomain() + "/json/hot/24hours." + config.urlHtm);
}

void RootViewController::requestMatchALlWithURLStr(const std::string& url) {
    requestMatchALlWithURLStr(url, currentLoad(HomeLoadPath::Schedule));
}

void RootViewController::requestMatchALlWithURLStr(const std::string& url, const HomeLoadTicket& ticket) {
    const std::weak_ptr<RootViewController> weakSelf = sharedAs<RootViewController>();
    RequsetManager::requestFeedBackBlock(
        [weakSelf, ticket](const RequestResultPtr& result) {
            const auto self = weakSelf.lock();
            if (!self || !self->takeAnswer(ticket)) return;
            // An answer that is not an array counts as a failure, even when the request itself
            // brought no error. The ticket has already been taken by then, so the load is over
            // either way.
            if (!result->data || !result->data->is_array()) {
                self->requestFailWithError(result->error);
                return;
            }
            self->mergeScheduleReply(*result->data, ticket.isRefresh);
        },
        url);
}

// Gathers on the main loop what the merge needs, so that filterAllData, a pure function of its
// arguments as far as the screen goes, need not read the screen's members from the merge queue.
HomeListInputs RootViewController::currentListInputs() const {
    HomeListInputs inputs;
    auto& config = AppConfig::sharedManager();
    inputs.liveNavType = KRTOnlyCara::sharedInstance().currentLiveNavType;
    inputs.toplineCount = SettingValues::shared().topline;
    inputs.haveNewsTop = config.haveNewsTop;
    inputs.haveVideotop = config.haveVideotop;
    inputs.hotFocusElement = hotFocusElement;
    inputs.focusArr = focusArr;
    inputs.teamList = AttentionTeamManager::sharedManager().teamList;
    const std::pair<long long, std::shared_ptr<KRTBannerItem>> slots[] = {
        {1, config.bannerHomePageNewsList}, {2, config.bannerRootFocusHead}, {3, config.bannerRootImportantHead},
        {4, config.bannerALl},              {5, config.bannerOver},
    };
    // Slots that are unset or have no content are left out; the lookup in filterAllData then
    // yields an empty list for them.
    for (const auto& [kind, slot] : slots) {
        if (slot && !slot->content.empty()) inputs.bannerContents[kind] = slot->content;
    }
    inputs.shortSide = screenShortSide();
    inputs.longSide = screenLongSide();
    return inputs;
}

void RootViewController::mergeScheduleReply(fnd::Json reply, bool isRefreshReply) {
    const std::weak_ptr<RootViewController> weakSelf = sharedAs<RootViewController>();
    // The callbacks hold the lock itself and only a weak reference to the screen, so the lock can
    // still be signalled after the screen has gone.
    const auto lock = matchLock;
    // One merge at a time, in the order the replies came: the lock is taken on the main loop,
    // the lists are built aside on the merge queue and swapped in on the main loop, which
    // releases the lock.
    lock->whenAvailable([weakSelf, lock, reply = std::move(reply), isRefreshReply]() mutable {
        const auto self = weakSelf.lock();
        // Each way out after the lock is granted has to signal it, or the merges queued behind
        // would wait for good.
        if (!self) {
            lock->signal();
            return;
        }
        // The flags are cleared when the merge begins, not when it is applied. A new load may thus
        // be asked for while the lists are being built; its merge waits for the lock.
        if (isRefreshReply) {
            self->isRefresh = false;
            self->canLoadMore = true;
        } else {
            self->canLoadMore = false;
            self->isLoadMore = false;
        }
        // Copied only now that the lock is held, so a load-more queued behind a refresh extends
        // the refreshed lists. The merge works on these copies while the table goes on showing the
        // current ones. The followed list is copied even for a refresh, so that it is still there
        // if rebuildFocus does not rebuild it.
        HomeScheduleLists base;
        base.listFocus = copyLiveDays(self->listFocus);
        if (!isRefreshReply) {
            base.listALl = copyLiveDays(self->listALl);
            base.listImportance = copyLiveDays(self->listImportance);
        }
        auto inputs = self->currentListInputs();
        self->mergeQueue_->async([weakSelf, lock, reply = std::move(reply), base = std::move(base),
                                  inputs = std::move(inputs), isRefreshReply]() mutable {
            auto lists = filterAllData(reply, std::move(base), !isRefreshReply, inputs);
            // The filter the lists were marked with travels along, so that applyMergedLists can
            // tell whether the user has changed it meanwhile.
            fnd::RunLoop::main().post([weakSelf, lock, lists = std::move(lists), isRefreshReply,
                                       filterUsed = inputs.liveNavType]() mutable {
                const auto owner = weakSelf.lock();
                if (!owner) {
                    lock->signal();
                    return;
                }
                owner->applyMergedLists(std::move(lists), isRefreshReply, filterUsed);
            });
        });
    });
}

// Builds the new lists from a reply and the copied base. The order matters: new days are parsed
// and marked, then appended, and only then are the headline, the banners and the followed list
// worked out, because those steps look at the whole lists.
HomeScheduleLists RootViewController::filterAllData(const fnd::Json& reply, HomeScheduleLists base, bool append,
                                                    const HomeListInputs& inputs) {
    HomeScheduleLists lists = std::move(base);
    if (!append) {
        lists.listALl.clear();
        lists.listImportance.clear();
    }
    LiveDayList newDays;
    LiveDayList newImportantDays;
    if (reply.is_array()) {
        for (const auto& element : reply) {
            if (!element.is_object()) continue;
            auto day = BaseObject::create<LiveAllObj>(element);
            std::vector<ScheduleElement> important;
            for (const auto& item : day->liveALlList) {
                const auto entry = matchOfElement(item);
                if (!entry) continue;
                // Filled in before the heights are measured, so that the measurement sees the
                // entry with the title it will show.
                if (entry->infoTitle.empty()) entry->infoTitle = "暂无该比赛信息";
                // Heights for both orientations are worked out here on the merge queue. On a
                // screen of 375 by 812, the portrait height is measured at a width of 375 and the
                // landscape one at 812.
                if (inputs.measureRowHeights) {
                    entry->portraitHeight =
                        KRTMatchViewCell::configuretionGetHeightWithTableView(inputs.shortSide, *entry);
                    entry->landscapeHeight =
                        KRTMatchViewCell::configuretionGetHeightWithTableView(inputs.longSide, *entry);
                }
                if (entry->infoIsImprotantMatch) important.emplace_back(entry);
            }
            // An important day is added even if none of its matches is important, so both new
            // lists get one entry for each day object in the reply.
            newImportantDays.push_back(
                LiveAllObj::initContentWithDate(day->liveAllDate, day->liveAllDateWeek, std::move(important)));
            newDays.push_back(std::move(day));
        }
    }
    // Only the new days are marked: the days held before were marked with the same filter, and
    // their entries are the ones the table is showing.
    if (inputs.liveNavType != 0) {
        home_lists::markSportFilter(newDays, inputs.liveNavType);
        home_lists::markSportFilter(newImportantDays, inputs.liveNavType);
    }
    lists.listALl.insert(lists.listALl.end(), newDays.begin(), newDays.end());
    lists.listImportance.insert(lists.listImportance.end(), newImportantDays.begin(), newImportantDays.end());
    home_lists::insertImportantHeadline(lists.listImportance, inputs);
    // The numbers are the keys set in currentListInputs: 4 for all matches, 3 for the important
    // ones, 2 for the followed ones.
    auto contents = [&inputs](long long kind) {
        const auto it = inputs.bannerContents.find(kind);
        return it == inputs.bannerContents.end() ? std::vector<KRTBannerContent>() : it->second;
    };
    home_lists::placeAllBanners(lists.listALl, contents(4));
    home_lists::placePositionedBanners(lists.listImportance, contents(3));
    lists.focusRebuilt = home_lists::rebuildFocus(lists, inputs);
    if (lists.focusRebuilt) home_lists::placePositionedBanners(lists.listFocus, contents(2));
    return lists;
}

// Runs on the main loop with matchLock held by mergeScheduleReply, and has to release it.
void RootViewController::applyMergedLists(HomeScheduleLists lists, bool isRefreshReply, long long filterUsed) {
    listALl = std::move(lists.listALl);
    listImportance = std::move(lists.listImportance);
    listFocus = std::move(lists.listFocus);
    home_lists::markHeadlinesShown(listImportance);
    home_lists::markHeadlinesShown(listFocus);
    // The sport filter changed while the merge ran: mark the new lists for the filter in force.
    if (filterUsed != KRTOnlyCara::sharedInstance().currentLiveNavType) {
        filterNavcTypeInLivematchData();
        filterFocusDataFinishToUpdate(false);
    }
    if (isRefreshReply) LocalNotificationsManager::updateNotifationWithMatchArr(scheduleDaysOf(listALl));
    KRTScoreActivityHelper::sharedActivity().copyMatchListFromArray(listALl);
    if (!lists.focusRebuilt) updataTableView();
    // These are the pages a schedule reply feeds. If it arrives while the news or finished page is
    // showing, that page must not be stamped with a refresh time it did not earn.
    if (currentShow >= 2 && currentShow <= 4) {
        updateRefreshTime();
        updataTableView();
        // A merge that ends after the screen left must not set the poller going under another
        // screen: the screen starts it again when it shows.
        if (isRefreshReply && viewShow) KRTScoreActivityHelper::sharedActivity().start();
    }
    // Released last: the next merge copies its base as soon as it gets the lock, and must find
    // these lists in place.
    matchLock->signal();
}

void RootViewController::requestNewsFocusDailyDataWithNowDate(const std::string& day) {
    requestNewsDay(day, currentLoad(HomeLoadPath::News, date));
}

// Fetches one day of news. The ticket's day, not the date member, says which day the answer is
// for, since date can move while the request is under way.
void RootViewController::requestNewsDay(const std::string& dayText, const HomeLoadTicket& ticket) {
    const auto& config = AppConfig::sharedManager();
    const std::string url = config.urlIsM245 ? config.urlDomain() + "/json/news/gather/" + dayText + "_news.htm"
                                             : config.urlDomain() + "/json/news/gather/" + dayText + ".htm";
    const std::weak_ptr<RootViewController> weakSelf = sharedAs<RootViewController>();
    RequsetManager::requestFeedBackBlock(
        [weakSelf, ticket](const RequestResultPtr& result) {
            const auto self = weakSelf.lock();
            if (!self || !self->takeAnswer(ticket)) return;
            Common::hideWaitingOnViewControl(self->sharedAs<ui::ViewController>());
            if (result->flag == 2) {
                self->requestFailWithError(result->error);
                return;
            }
            if (result->flag != 1) return;
            const auto now = Common::getNowDate();
            if (self->switchBtn) self->pullDateDic[self->switchBtn->currentTitle()] = now;
            if (self->pullTablev) self->pullTablev->setPullLastRefreshDate(now);
            // The next earlier day is counted from the day this answer is for.
            self->date = ticket.day;
            self->takeNewsDay(result->data ? *result->data : fnd::Json(), ticket.isRefresh);
        },
        url);
}

// The second argument is ignored; whether the list is replaced depends on isRefresh at the time of
// the call.
void RootViewController::threadToDealFocusWithData(const fnd::Json& data, bool) { takeNewsDay(data, isRefresh); }

void RootViewController::takeNewsDay(const fnd::Json& data, bool replacesList) {
    if (replacesList) listNews.clear();
    if (data.is_array()) {
        for (const auto& element : data) {
            auto item = fnd::modelFromJson<KRTGather>(element);
            // Items are filtered as they arrive and rejected ones are not kept, so choosing
            // another label needs a new fetch, not just a redraw.
            if (item && isFocusNewsMeeageWithLabel(item->label, item->type)) {
                listNews.emplace_back(std::make_shared<KRTGather>(std::move(*item)));
            }
        }
    }
    // Both flags must be down before the automatic load below, because loadMoreAction returns at
    // once while either is set.
    isRefresh = false;
    isLoadMore = false;
    const std::int64_t rows = numberOfEachNewsData();
    const std::int64_t limit = ui::Device::currentDevice().userInterfaceIdiom() == ui::UserInterfaceIdiom::Pad ? 20 : 10;
    // Earlier days are fetched automatically only while the news page is the one showing.
    if (currentShow == 1 && rows < limit && automaticNewsLoads <= 6) {
        ++automaticNewsLoads;
        loadMoreAction();
        return;
    }
    insertBannerDataToDaily(listNews);
    updataTableView();
}

bool RootViewController::isFocusNewsMeeageWithLabel(const std::string& label, const std::string& type) const {
    const std::string chosen = labelNewsSelectedString();
    if (chosen.empty()) return false;
    // Commas are put round the whole text so that only complete labels match: "篮球,NBA" becomes
    // ",篮球,NBA,", where ",NBA," is found but ",NB," is not.
    const std::string labels = "," + label + ",";
    const bool labelPasses = chosen == "全部" || fnd::contains(labels, "," + chosen + ",");
    switch (KRTOnlyCara::sharedInstance().currentLiveNavType) {
    case 0: return labelPasses;
    case 1: return (fnd::contains(type, "nba") || fnd::contains(labels, ",篮球,")) && labelPasses;
    case 2: return (fnd::contains(type, "zuqiu") || fnd::contains(labels, ",足球,")) && labelPasses;
    case 3: return fnd::contains(labels, ",NBA,") && labelPasses;
    default: return false;
    }
}

void RootViewController::updateRefreshTime() {
    const std::string title = switchBtn ? switchBtn->currentTitle() : "";
    if (title == forumTitle()) return;
    const auto now = Common::getNowDate();
    if (title == "完赛" || title == "新闻") {
        pullDateDic[title] = now;
    } else {
        // The three schedule pages are filled by the same reply, so they share one refresh time.
        for (const char* page : {"关注", "重要", "全部"}) pullDateDic[page] = now;
    }
    if (pullTablev) pullTablev->setPullLastRefreshDate(now);
}

void RootViewController::showEmptyOverlay(const std::string& text, const std::string& subText, bool underBar) {
    if (!pullTablev) return;
    const std::weak_ptr<RootViewController> weakSelf = sharedAs<RootViewController>();
    // Holds the screen weakly, so an overlay left on the table does not keep it alive.
    auto retry = [weakSelf] {
        if (const auto self = weakSelf.lock()) self->refreshAction();
    };
    if (underBar) {
        const auto bounds = pullTablev->bounds();
        Common::showAlertTextOnViewFrame(pullTablev, 0, text, subText, retry, weak_from_this(),
                                         gfx::Rect{0, 40, bounds.size.width, bounds.size.height});
    } else {
        Common::showAlertTextOnViewFrame(pullTablev, 0, text, subText, retry, weak_from_this());
    }
}

// Ends a failed load. It does not know which kind failed, so it clears all the load flags and both
// table indicators. Rows already loaded stay on show: the overlays appear only when the current
// page has no data, while a timeout also raises an alert in either case.
void RootViewController::requestFailWithError(const std::optional<fnd::Error>& error) {
    Common::hideWaitingOnViewControl(sharedAs<ui::ViewController>());
    if (pullTablev) {
        pullTablev->setPullTableIsLoadingMore(false);
        pullTablev->setPullTableIsRefreshing(false);
    }
    isRefresh = false;
    isLoadMore = false;
    isLoadingMoreOver = false;
    if (error && fnd::isTimeOut(*error)) {
        if (const auto alert = SingleShowAlert::sharedWithTitle("您的网络不给力", "", {}, "确定", std::nullopt)) alert->show();
        if (currentShowDataIsEmpty()) {
            if (pullTablev) pullTablev->setSeparatorStyle(ui::TableViewCellSeparatorStyle::None);
            showEmptyOverlay("请求超时", "点我重新开始加载", false);
        }
        return;
    }
    if (!currentShowDataIsEmpty()) return;
    if (BaseScreenLinks::noNetwork()) {
        showEmptyOverlay("当前无网络连接", "点我刷新试试", true);
    } else {
        showEmptyOverlay("暂无数据", "点我刷新试试", false);
    }
}
