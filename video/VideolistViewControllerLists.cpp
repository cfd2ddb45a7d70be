// The video tab's day files and its seven lists: a refresh fetches today's file of the list on
// show, load more the day before its oldest day; newest answers feed the newest, recommended and
// followed lists, replay answers the replay lists. While a list is thin the next day follows.

#include "video/VideolistViewController.h"

#include "app/KRTBannerContent.h"
#include "core/AppConfig.h"
#include "core/Common.h"
#include "core/StripNulls.h"
#include "net/RequestResultObj.h"
#include "net/RequsetManager.h"
#include "platform/foundation/format/StringWithFormat.h"
#include "platform/ui/app/Device.h"

#include <algorithm>

namespace {

constexpr double kDaySeconds = 86400;

bool isRecommendedPosition(const fnd::Json& item, const char* position) {
    return videoItemText(item, "position") == position;
}

// Text that doesn't start with a number gives 0, which sorts ahead of positive orders.
long porderOf(const fnd::Json& item) { return std::atol(videoItemText(item, "porder").c_str()); }

// Replaces the list by the day (refresh) or adds the day unless its date is already held.
void mergeDay(VideoList& list, const VideoDay& day, bool refresh) {
    // After a refresh the list holds exactly one day, and load more adds older days at the end.
    // pullLoadMoreEvent relies on this order when it takes the last day as the oldest. For a
    // repeated date the day already held stays.
    if (refresh) {
        list.clear();
        list.push_back(day);
    } else if (!listContainsDate(list, day.date)) {
        list.push_back(day);
    }
}

}  // namespace

VideoList* VideolistViewController::listOfType(int list) {
    // These numbers also pick the requests in pullRefreshEvent and pullLoadMoreEvent and, as text,
    // serve as keys for refresh times and closed banners, so a change here has to be made in all
    // those places. Numbers outside 0 to 6 give null, which callers have to check.
    switch (list) {
    case 0: return &arrTuiJianNBA;
    case 1: return &arrTuiJianZuQiu;
    case 2: return &arrNewsNBA;
    case 3: return &focusList;
    case 4: return &arrNewZuQiu;
    case 5: return &arrLuXiangNBA;
    case 6: return &arrLuXiangZuQiu;
    default: return nullptr;
    }
}

VideoList* VideolistViewController::currentShowDataArr() { return listOfType(type); }

std::string VideolistViewController::today() {
    const auto now = Common::getDateStringFromDate(fnd::Date::now());
    // Keeps the part before the first space, which drops the time; text without a space is kept
    // whole.
    return now.substr(0, now.find(' '));
}

std::string VideolistViewController::newestDayAddress(const std::string& day, bool basketball) {
    const auto& config = AppConfig::sharedManager();
    // Two readers depend on this layout: answerFocusRequest finds the sport by the "/nba/" folder,
    // and dealRequestData takes the day from the start of the file name.
    const auto base = fnd::stringWithFormat(basketball ? "%@/json/video/nba/" : "%@/json/video/zuqiu/", config.urlDomain());
    return fnd::stringWithFormat("%@%@.%@?key=%@", base, day, config.urlHtm, Common::getTimeIdentify());
}

std::string VideolistViewController::replayDayAddress(const std::string& day, bool basketball) {
    const auto& config = AppConfig::sharedManager();
    // Replays lie one folder deeper, under "luxiang", but the file name again begins with the day,
    // so dealRequestData can date them in the same way.
    const auto base = fnd::stringWithFormat(basketball ? "%@/json/video/luxiang/nba/" : "%@/json/video/luxiang/zuqiu/",
                                            config.urlDomain());
    return fnd::stringWithFormat("%@%@.%@?key=%@", base, day, config.urlHtm, Common::getTimeTamp());
}

std::optional<std::string> VideolistViewController::dayBefore(const std::string& day) {
    // Text that is no date gives no day, and load more then sends nothing. Otherwise the shift is
    // 43200 - 86400 = -43200 seconds, from midnight to noon of the day before, and a clock change
    // of an hour either way still lands within that day.
    const auto date = Common::getDateFromString(day);
    if (!date) return std::nullopt;
    // One calendar day back, stepping from the day's noon so that no zone's day length skips a day.
    const auto earlier = Common::getDateStringFromDate(date->adding(kDaySeconds / 2 - kDaySeconds));
    return earlier.substr(0, earlier.find(' '));
}

// ---- Refresh and load more ----

void VideolistViewController::pullRefreshEvent() {
    const std::string day = today();
    // Records the list on show at this moment, because the user may switch to another one before
    // the answer arrives.
    const DayRequest request{type, true};
    switch (type) {
    // The recommended lists have no files of their own: they are picked out of the newest files,
    // so types 0 and 2 ask for the same basketball file, as 1 and 4 do for football.
    case 0:
    case 2: requestNewestOrTuijianDailyDataWithURL(day, true, request); break;
    case 1:
    case 4: requestNewestOrTuijianDailyDataWithURL(day, false, request); break;
    case 3: requestFocusDailyDataWithURL(day, true); break;
    case 5: requestLuxiangDailyDataWithURL(day, true, request); break;
    case 6: requestLuxiangDailyDataWithURL(day, false, request); break;
    default: break;
    }
    // Banners are asked for with each refresh but not with load more.
    requestBannerWithUrl(bannerUrl());
}

void VideolistViewController::pullLoadMoreEvent() {
    std::optional<std::string> day;
    if (type == 3) {
        // The followed list may have to go on from one of the newest lists instead of its own last
        // day, so it works out the day separately.
        day = focusLoadMoreDay();
    } else if (const auto* list = currentShowDataArr(); list && !list->empty()) {
        day = dayBefore(list->back().date);
    }
    // An empty list has no oldest day to step back from; the first day has to come from a refresh.
    if (!day) return;
    const DayRequest request{type, false};
    switch (type) {
    case 0:
    case 2: requestNewestOrTuijianDailyDataWithURL(*day, true, request); break;
    case 1:
    case 4: requestNewestOrTuijianDailyDataWithURL(*day, false, request); break;
    case 3: requestFocusDailyDataWithURL(*day, false); break;
    case 5: requestLuxiangDailyDataWithURL(*day, true, request); break;
    case 6: requestLuxiangDailyDataWithURL(*day, false, request); break;
    default: break;
    }
}

// ---- Requests ----

bool VideolistViewController::beginLoadMore(const std::string& key, bool refresh) {
    // Refreshes are not held back and leave no key. A load more goes ahead only if its key was not
    // yet in the set. This matters because one newest answer runs two thin checks, for the
    // recommended and the newest list, and both may ask for the same older day.
    if (refresh) return true;
    return loadMoresInFlight_.insert(key).second;
}

// Has to be called with the key that beginLoadMore took, or that day could not be loaded again
// while the screen lives.
void VideolistViewController::endLoadMore(const std::string& key) { loadMoresInFlight_.erase(key); }

void VideolistViewController::requestNewestOrTuijianDailyDataWithURL(const std::string& day, bool basketball,
                                                                    DayRequest request) {
    // The key names sport and day but not the list, so the recommended and newest lists share one
    // request for the file they share.
    requestDayFile(newestDayAddress(day, basketball), std::string(basketball ? "nba/" : "zuqiu/") + day, basketball,
                   false, request);
}

void VideolistViewController::requestLuxiangDailyDataWithURL(const std::string& day, bool basketball,
                                                             DayRequest request) {
    // The "luxiang/" prefix lets the replay file and the newest file of one day load at the same
    // time.
    requestDayFile(replayDayAddress(day, basketball),
                   std::string(basketball ? "luxiang/nba/" : "luxiang/zuqiu/") + day, basketball, true, request);
}

void VideolistViewController::requestDayFile(const std::string& address, const std::string& key, bool basketball,
                                             bool replay, DayRequest request) {
    if (!beginLoadMore(key, request.refresh)) return;
    const std::weak_ptr<VideolistViewController> weak = sharedAs<VideolistViewController>();
    RequsetManager::requestFeedBackBlock(
        [weak, request, basketball, replay, key](const RequestResultPtr& result) {
            const auto self = weak.lock();
            // If the screen is gone there is no key to give back, since the set went with it.
            if (!self) return;
            // Freed before the answer is looked at, on success and failure alike, so that a day
            // that failed can be asked for again.
            if (!request.refresh) self->endLoadMore(key);
            self->answerDayRequest(request, basketball, replay, *result);
        },
        address);
}

VideoDay VideolistViewController::dealRequestData(const std::optional<fnd::Json>& data, const std::string& url) {
    // A day file that is missing, not JSON or not an object is an empty day dated from its
    // address, so that the list's oldest day still moves back.
    // A day without a date of its own (an error object) is dated from its address too: a day
    // that no date names would stop the list from growing.
    VideoDay day = data && data->is_object() ? VideoDay::fromJson(*data) : VideoDay{};
    if (!day.date.empty()) return day;
    // The query is cut off first, as a slash in it would mislead the search for the file name. The
    // first ten characters of that name are the day, which leaves out the dot and the ending; a
    // shorter name is taken whole.
    const auto path = url.substr(0, url.find('?'));
    const auto name = path.substr(path.rfind('/') + 1);
    day.date = stripNullWithString(fnd::Json(name.substr(0, 10)));
    return day;
}

void VideolistViewController::answerDayRequest(DayRequest request, bool basketball, bool replay,
                                               const RequestResultObj& result) {
    const auto day = dealRequestData(result.data, result.url);
    // A failure leaves the lists and refresh times untouched. Flags other than 1 and 2 end the
    // method without effect.
    if (result.flag == 2) {
        requestFailWithError(result.error);
        return;
    }
    if (result.flag != 1) return;
    if (replay) {
        // A replay answer stamps the list that asked for it, while a newest answer feeds two lists
        // and stamps both.
        setRefreshTime(request.list);
    } else {
        setRefreshTimesOfSport(basketball);
    }
    showLastRefreshDate();
    if (replay) {
        threadToDealLuxiangWithData(day, basketball, request.refresh);
    } else {
        // One address was requested, so this answer is also the last one, hence true.
        threadToDealNewestWithData(day, basketball, true, request.refresh);
    }
}

void VideolistViewController::setRefreshTime(int list) { pullDateDic[std::to_string(list)] = Common::getNowDate(); }

void VideolistViewController::setRefreshTimesOfSport(bool basketball) {
    // Recommended and newest list of a sport are filled from the same file: 0 and 2 for
    // basketball, 1 and 4 for football.
    setRefreshTime(basketball ? 0 : 1);
    setRefreshTime(basketball ? 2 : 4);
}

// ---- Merging ----

void VideolistViewController::threadToDealNewestWithData(const VideoDay& day, bool basketball, bool requestFinish,
                                                         bool refresh) {
    // The recommended list is brought up to date before the check on the newest list, because that
    // check may redraw the table while the recommended list is on show.
    auto& newest = basketball ? arrNewsNBA : arrNewZuQiu;
    auto& recommended = basketball ? arrTuiJianNBA : arrTuiJianZuQiu;
    mergeDay(newest, day, refresh);
    // getRecommendShowDateFiteFormDic just adds days, so on a refresh the old ones have to go
    // first.
    if (refresh) recommended.clear();
    getRecommendShowDateFiteFormDic(day, basketball);
    // Skipped while another address of the same followed request is still to answer.
    if (requestFinish) isEnoughZuiXingNumCurrentArr(newest);
}

void VideolistViewController::getRecommendShowDateFiteFormDic(const VideoDay& day, bool basketball) {
    std::vector<VideoRow> shown;
    std::vector<VideoRow> withdrawn;
    for (const auto& row : day.rows) {
        const auto* item = videoItemOf(row);
        // Keeping rows without an item out of both groups is also what allows byPorder to
        // dereference the item without a check.
        if (!item) continue;
        if (isRecommendedPosition(*item, "首页推荐")) shown.push_back(row);
        if (isRecommendedPosition(*item, "推荐暂时下架")) withdrawn.push_back(row);
    }
    const auto byPorder = [](const VideoRow& a, const VideoRow& b) {
        return porderOf(*videoItemOf(a)) < porderOf(*videoItemOf(b));
    };
    // Each group is sorted by itself and the withdrawn one is put behind: shown videos with orders
    // 3 and 1 and a withdrawn one with order 2 come out as 1, 3, 2.
    std::stable_sort(shown.begin(), shown.end(), byPorder);
    std::stable_sort(withdrawn.begin(), withdrawn.end(), byPorder);
    VideoDay recommendedDay{day.date, day.dateStr, std::move(shown)};
    recommendedDay.rows.insert(recommendedDay.rows.end(), withdrawn.begin(), withdrawn.end());
    auto& recommended = basketball ? arrTuiJianNBA : arrTuiJianZuQiu;
    // The day is added even if nothing in it is recommended, so that load more can step back past
    // it.
    if (!listContainsDate(recommended, recommendedDay.date)) recommended.push_back(std::move(recommendedDay));
    isEnoughTuijianNumCurrentArr(recommended);
}

void VideolistViewController::threadToDealLuxiangWithData(const VideoDay& day, bool basketball, bool refresh) {
    auto& replays = basketball ? arrLuXiangNBA : arrLuXiangZuQiu;
    mergeDay(replays, day, refresh);
    isEnoughLuXiangNumCurrentArr(replays);
}

// ---- Automatic continuation ----

bool VideolistViewController::isThin(const VideoList& list, bool pad) {
    // Both limits must be undercut: on a phone 3 days with 8 counted rows are thin, while 7 days
    // with 2 rows are not. The day limit ends the automatic loading in quiet periods.
    return list.size() < 7 && numberOfShowArr(list) < (pad ? 20 : 10);
}

namespace {
bool onPad() { return ui::Device::currentDevice().userInterfaceIdiom() == ui::UserInterfaceIdiom::Pad; }
}  // namespace

void VideolistViewController::isEnoughTuijianNumCurrentArr(VideoList& list) {
    // The load goes by the list on show, not by the list passed in. There is no redraw here; that
    // is left to the check on the newest list, which follows in threadToDealNewestWithData.
    if (isThin(list, onPad())) {
        pullLoadMoreEvent();
    } else {
        insertBannerDataToDaily(list);
    }
}

void VideolistViewController::isEnoughZuiXingNumCurrentArr(VideoList& list) {
    // Rebuilt from scratch, since filtering adds to what is there. Banners go in after the filter,
    // which takes over video rows alone.
    focusList.clear();
    filterFocusDataByFocusType();
    insertBannerDataToDaily(focusList);
    insertBannerDataToDaily(list);
    // While the list is thin the next day is requested instead of redrawing here, and its answer
    // comes back to this check until the list is long enough.
    if (isThin(list, onPad())) {
        pullLoadMoreEvent();
    } else {
        updateTableView();
    }
}

void VideolistViewController::isEnoughLuXiangNumCurrentArr(VideoList& list) {
    // Replays don't feed the followed list, so it is not rebuilt here and just has its banners put
    // in.
    insertBannerDataToDaily(focusList);
    insertBannerDataToDaily(list);
    if (isThin(list, onPad())) {
        pullLoadMoreEvent();
    } else {
        updateTableView();
    }
}
