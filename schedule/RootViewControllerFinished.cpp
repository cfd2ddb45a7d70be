/*
 * Loads finished matches, one URL per day, and merges them into listOver with the newest day first
 * and the latest match first within a day. Each good reply passes through takeFinishedDay, and the
 * last one also places the banners and redraws the table. The ticket ties replies to their round
 * of refreshes, so replies of an older round are dropped before they touch any state.
 */
#include "schedule/RootViewController.h"

#include "app/KRTBannerContent.h"
#include "core/Common.h"
#include "core/KRTOnlyCara.h"
#include "net/RequsetManager.h"
#include "platform/foundation/json/JsonReading.h"
#include "platform/foundation/text/StringFunctions.h"
#include "schedule/KRTScoreActivityHelper.h"

#include <algorithm>
#include <utility>

namespace {

// Digits of a time or date text read as one number, for ordering ("2016-12-25" -> 20161225).
std::int64_t finishedOrderValue(const std::string& text) {
    // Text that gives no number counts as 0 and therefore sorts last in the descending orders
    // below.
    return fnd::jsonAsLongLong(fnd::Json(Common::getTimeCombainWithoutDate(fnd::Json(text)))).value_or(0);
}

// The day text of a finished-day URL: the first 10 characters of its last path part.
std::string dayOfFinishedUrl(const std::string& url) {
    // The query is cut off first, so "days/2016-12-25.json?v=1" gives "2016-12-25". A last part
    // shorter than 10 characters is returned whole.
    const auto parts = fnd::split(url.substr(0, url.find('?')), "/");
    return parts.empty() ? std::string() : parts.back().substr(0, 10);
}

// Labels are searched for the text, so one naming both "篮球" and "NBA" passes filters 1 and 3.
// Filter 0 and unknown values let every match through.
bool overLabelHas(const std::string& label, long long filter) {
    switch (filter) {
    case 1: return fnd::contains(label, "篮球");
    case 2: return fnd::contains(label, "足球");
    case 3: return fnd::contains(label, "NBA");
    default: return true;
    }
}

}  // namespace

void RootViewController::requestMatchOverWithURLArr(const std::vector<std::string>& urls) {
    requestFinishedDays(urls, currentLoad(HomeLoadPath::Finished));
}

void RootViewController::requestFinishedDays(const std::vector<std::string>& urls, const HomeLoadTicket& ticket) {
    const std::weak_ptr<RootViewController> weakSelf = sharedAs<RootViewController>();
    // A refresh empties the list with its first answer only.
    const auto replacesList = std::make_shared<bool>(ticket.isRefresh);
    // Which URL a reply answers: the replies come in order, one per URL that succeeded.
    RequsetManager::requestFeedBackBlock(
        [weakSelf, ticket, replacesList](const RequestResultPtr& result) {
            const auto self = weakSelf.lock();
            if (!self || !self->isCurrentLoad(ticket)) return;
            // The load ends with the answer for its last day or with its failure.
            if (result->allURLFinish || result->flag == 2) self->endLoad(ticket);
            Common::hideWaitingOnViewControl(self->sharedAs<ui::ViewController>());
            // Days merged from earlier replies stay in the list when a later URL fails.
            if (result->flag == 2) {
                self->requestFailWithError(result->error);
                return;
            }
            if (result->flag != 1) return;
            self->updateRefreshTime();
            // A reply that gives no day becomes an empty one, dated from its URL, because
            // takeFinishedDay reads the day without a null check.
            auto day = LiveOverObj::fromJson(result->data ? *result->data : fnd::Json(), self->screenShortSide());
            if (!day) day = std::make_shared<LiveOverObj>();
            if (day->date.empty()) day->date = dayOfFinishedUrl(result->url);
            // Only a good reply uses up the flag, so a refresh that fails at once leaves the old
            // days in place. In a refresh of three days the first call passes true, the other two
            // false.
            self->takeFinishedDay(day, std::exchange(*replacesList, false));
            if (result->allURLFinish) {
                self->isLoadingMoreOver = false;
                self->insertBannerDataToDaily(self->listOver);
                self->updataTableView();
            }
        },
        urls);
}

// The day is returned shared, so setting its list changes the entry in listOver. Dates must be
// equal as text.
std::shared_ptr<LiveOverObj> RootViewController::theDataInOverMatchWithDate(const std::string& dayText) const {
    const auto found = std::find_if(listOver.begin(), listOver.end(),
                                    [&dayText](const auto& day) { return day->date == dayText; });
    return found == listOver.end() ? nullptr : *found;
}

bool RootViewController::listOverContainsObject(const std::vector<OverElement>& matches,
                                                const LiveOverMatchObj& match) {
    return std::any_of(matches.begin(), matches.end(), [&match](const OverElement& element) {
        const auto held = overMatchOfElement(element);
        return held && held->isSameMatch(match);
    });
}

// Decides by the screen's isRefresh flag at the time of the call, not by a ticket.
void RootViewController::filterOvermatchData(const std::shared_ptr<LiveOverObj>& day) { takeFinishedDay(day, isRefresh); }

void RootViewController::takeFinishedDay(const std::shared_ptr<LiveOverObj>& day, bool replacesList) {
    if (replacesList) {
        // Cleared with the list, so a later call to filterOvermatchData adds to the list instead
        // of emptying it again.
        isRefresh = false;
        listOver.clear();
    }
    if (const auto held = theDataInOverMatchWithDate(day->date)) {
        auto matches = held->list();
        // A banner at the end is taken off before merging, because it has no start time and would
        // be sorted among the matches as 0. With 18:00 and 15:00 held, a reply of 15:00 (the same
        // match) and 20:00 gives 20:00, 18:00, 15:00.
        if (!matches.empty() && bannerOfOverElement(matches.back())) matches.pop_back();
        // Only matches not yet listed are added, so a day loaded twice holds each match once.
        for (const auto& element : day->list()) {
            const auto match = overMatchOfElement(element);
            if (match && !listOverContainsObject(matches, *match)) matches.push_back(element);
        }
        std::stable_sort(matches.begin(), matches.end(), [](const OverElement& a, const OverElement& b) {
            const auto first = overMatchOfElement(a);
            const auto second = overMatchOfElement(b);
            return finishedOrderValue(first ? first->stime : "") > finishedOrderValue(second ? second->stime : "");
        });
        held->setList(std::move(matches), screenShortSide());
    } else {
        // Scores are requested only when a date is new to the list. Their arrival just reloads the
        // table, and the weak pointer lets the screen go away meanwhile.
        const std::weak_ptr<RootViewController> weakSelf = sharedAs<RootViewController>();
        KRTScoreActivityHelper::sharedActivity().requestMatchSocreListWithDate(
            day->date, [weakSelf](const KRTScoreActivityHelper::EntryList&) {
                const auto self = weakSelf.lock();
                if (self && self->pullTablev) self->pullTablev->reloadData();
            });
        listOver.push_back(day);
    }
    // Sorting after each merge makes the day order independent of the order in which days are
    // loaded.
    std::stable_sort(listOver.begin(), listOver.end(), [](const auto& a, const auto& b) {
        return finishedOrderValue(a->date) > finishedOrderValue(b->date);
    });
    // Newly added matches need the current filter's mark too; filter 0 would hide nothing, so the
    // pass is skipped.
    if (KRTOnlyCara::sharedInstance().currentLiveNavType != 0) filterNavcTypeInOvermatchData();
}

// Matches are marked, not removed, so another filter can be applied without loading again. Within
// a day the walk stops at the first element that is not a match.
void RootViewController::filterNavcTypeInOvermatchData() {
    const long long filter = KRTOnlyCara::sharedInstance().currentLiveNavType;
    for (const auto& day : listOver) {
        for (const auto& element : day->list()) {
            const auto match = overMatchOfElement(element);
            if (!match) break;
            match->overMatchIsShow = overLabelHas(match->label, filter);
        }
    }
}
