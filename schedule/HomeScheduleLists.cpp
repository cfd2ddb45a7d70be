/*
 * Builds and adjusts the home schedule's lists: it filters matches by sport, derives the followed
 * list from the all list, puts a headline day in front and sets ads between the rows. The
 * functions keep no state between calls except a random generator per thread; they change the
 * lists passed in and read choices from HomeListInputs. Headline days and banners are replaced
 * when a function runs again on the same list, not piled up. Days and rows can be of several
 * kinds, so helpers such as dayOfListElement and matchOfElement pick out the wanted kind, and null
 * means another kind.
 */
#include "schedule/HomeScheduleLists.h"

#include "app/KRTBannerContent.h"
#include "follow/TeamItem.h"
#include "news/HotFocusElement.h"
#include "platform/foundation/json/JsonReading.h"
#include "platform/foundation/text/StringFunctions.h"
#include "schedule/MatchLinkInfo.h"

#include <algorithm>
#include <random>

namespace home_lists {

namespace {

// Compares whole labels: "篮球,NBA" has the word "NBA", but "WNBA" does not.
bool labelsHaveWord(const std::string& labels, const std::string& word) {
    const auto parts = fnd::split(labels, ",");
    return std::find(parts.begin(), parts.end(), word) != parts.end();
}

// The added commas let the first and last label match like those in the middle: ",篮球,NBA," holds
// ",NBA,". Callers must rule out an empty word first, since empty labels would then match it.
bool commaLabelsContain(const std::string& labels, const std::string& word) {
    return fnd::contains("," + labels + ",", "," + word + ",");
}

// The word an item's labels must hold under a sport filter; empty for "all".
std::string sportWordOfFilter(long long filter) {
    switch (filter) {
    case 1: return "篮球";
    case 2: return "足球";
    case 3: return "NBA";
    default: return "";
    }
}

// Takes the items that pass, up to the quota. The items belong to the headline block the screen
// shows and this also runs on the merge queue: they are marked shown on the main thread, when
// the list holding them is put in place (markHeadlinesShown).
template <class Passes>
void takeHeadlineItems(const std::vector<std::shared_ptr<HotFocusInfo>>& items, long long quota, Passes passes,
                       std::vector<ScheduleElement>& taken) {
    long long count = 0;
    for (const auto& item : items) {
        // The quota counts items taken, not items looked at, so items that fail the test use up
        // none of it. A quota of 0 takes nothing.
        if (count >= quota) break;
        if (!passes(*item)) continue;
        taken.emplace_back(item);
        ++count;
    }
}

// Replaces a headline day at the head of the list by a new one with the given items; a banner
// that ended the old day ends the new one.
void putHeadlineDay(LiveDayList& days, const std::string& title, std::vector<ScheduleElement> items) {
    const auto first = days.empty() ? nullptr : dayOfListElement(days.front());
    if (first && first->isHeadlineDay()) {
        const auto old = first;
        days.erase(days.begin());
        // Only a banner in the last row is carried over. The rest of the old day is dropped in
        // favour of the new items.
        if (!old->liveALlList.empty() && bannerOfElement(old->liveALlList.back())) {
            items.push_back(old->liveALlList.back());
        }
    }
    // The day is inserted even when no item passed, so the list can start with an empty headline
    // day.
    days.insert(days.begin(), LiveAllObj::initContentWithDate(title, title, std::move(items)));
}

template <class Element, class IsBanner>
void dropBannersAtEnds(std::vector<Element>& list, IsBanner isBanner) {
    // Takes at most one banner from each end. The back goes first, and the second check for an
    // empty list covers a list whose only row was a banner.
    if (!list.empty() && isBanner(list.back())) list.pop_back();
    if (!list.empty() && isBanner(list.front())) list.erase(list.begin());
}

bool elementIsBanner(const ScheduleElement& element) { return bannerOfElement(element) != nullptr; }

long long bannerPosition(const KRTBannerContent& banner) {
    // A position that cannot be read as a number counts as 0, the first row.
    return fnd::jsonAsLongLong(fnd::Json(banner.position)).value_or(0);
}

std::uint32_t randomBannerNumber() {
    // One generator per thread, so the merge queue and the main thread can both draw numbers
    // without a lock.
    thread_local std::mt19937 generator{std::random_device{}()};
    return static_cast<std::uint32_t>(generator());
}

}  // namespace

// When only one kind of headline is present it gets the other's share too. With a count of 2 the
// quotas are {2, 2} for both kinds, {4, 0} for news alone and {0, 4} for video alone.
std::pair<long long, long long> headlineQuotas(const HomeListInputs& inputs) {
    const long long n = inputs.toplineCount;
    if (inputs.haveNewsTop && inputs.haveVideotop) return {n, n};
    if (inputs.haveNewsTop) return {2 * n, 0};
    if (inputs.haveVideotop) return {0, 2 * n};
    return {0, 0};
}

void markSportFilter(LiveDayList& days, long long filter) {
    const std::string word = sportWordOfFilter(filter);
    for (const auto& listElement : days) {
        const auto day = dayOfListElement(listElement);
        if (!day) continue;
        for (const auto& element : day->liveALlList) {
            const auto entry = matchOfElement(element);
            if (!entry) continue;
            // Filter 0 shows every match and filter 3 only those labelled "NBA". A filter without
            // a word, such as 4, hides them all. Rows are only marked, never removed, so another
            // filter can bring them back.
            entry->infoIsShow = filter == 0 || (!word.empty() && labelsHaveWord(entry->infoLabel, word));
        }
    }
}

void insertImportantHeadline(LiveDayList& importance, const HomeListInputs& inputs) {
    const auto& hot = inputs.hotFocusElement;
    // Without a headline block the list is left untouched, including a headline day it may already
    // have.
    if (!hot) return;
    const auto [newsQuota, videoQuota] = headlineQuotas(inputs);
    const std::string word = sportWordOfFilter(inputs.liveNavType);
    auto passes = [&](const HotFocusInfo& item) {
        // The empty word is ruled out here, so an unknown filter lets no headline through.
        return inputs.liveNavType == 0 || (!word.empty() && commaLabelsContain(item.infoLabel, word));
    };
    std::vector<ScheduleElement> items;
    takeHeadlineItems(hot->hotNews, newsQuota, passes, items);
    // Both calls append to the same vector, which puts the news items ahead of the videos.
    takeHeadlineItems(hot->hotVideo, videoQuota, passes, items);
    putHeadlineDay(importance, hot->hotImportantTitle, std::move(items));
}

void markHeadlinesShown(const LiveDayList& days) {
    const auto first = days.empty() ? nullptr : dayOfListElement(days.front());
    if (!first || !first->isHeadlineDay()) return;
    for (const auto& element : first->liveALlList) {
        // A banner ending the headline day is no headline item and is passed over.
        if (const auto item = headlineOfElement(element)) item->setInfoIsShow(true);
    }
}

void insertFocusHeadline(LiveDayList& focus, const HomeListInputs& inputs) {
    const auto& hot = inputs.hotFocusElement;
    if (!hot) return;
    const auto [newsQuota, videoQuota] = headlineQuotas(inputs);
    // One followed team that fits both the kind and a label is enough.
    auto followed = [&inputs](const std::string& label, long long kind) {
        return std::any_of(inputs.focusArr.begin(), inputs.focusArr.end(),
                           [&](const auto& team) { return labelMatchesTeam(label, kind, *team); });
    };
    std::vector<ScheduleElement> items;
    takeHeadlineItems(
        hot->hotNews, newsQuota,
        [&](const HotFocusInfo& item) {
            // The kinds are the numbers that labelMatchesTeam compares with a team's infoBallType:
            // 0 for "nba", 1 for "zuqiu", 2 for the rest. News types must equal these words
            // exactly.
            const long long kind = item.infoType == "nba" ? 0 : item.infoType == "zuqiu" ? 1 : 2;
            return followed(item.infoLabel, kind);
        },
        items);
    takeHeadlineItems(
        hot->hotVideo, videoQuota,
        [&](const HotFocusInfo& item) {
            // Video types need only contain the word, and "nba" is tested first, so it wins if
            // both occur.
            const long long kind = fnd::contains(item.infoType, "nba")     ? 0
                                   : fnd::contains(item.infoType, "zuqiu") ? 1
                                                                           : 2;
            return followed(item.infoLabel, kind);
        },
        items);
    putHeadlineDay(focus, hot->hotTitle, std::move(items));
}

bool labelMatchesTeam(const std::string& label, long long matchType, const TeamItem& team) {
    // The kind is checked before any label, so a team of kind 0 never matches an entry of kind 1,
    // even under the same name.
    if (label.empty() || team.infoBallType != matchType) return false;
    for (const auto& part : fnd::split(label, ",")) {
        // An empty part, as in "a,,b", is skipped so that it cannot equal an empty name or alias.
        if (part.empty()) continue;
        if (part == team.infoName) return true;
        // A team entry named "全部" stands for its whole league: with the league "英超" it matches the
        // labels "足球,英超".
        if (team.infoName == "全部" && part == team.infoLeague) return true;
        if (std::find(team.infoAlias.begin(), team.infoAlias.end(), part) != team.infoAlias.end()) return true;
    }
    return false;
}

bool rebuildFocus(HomeScheduleLists& lists, const HomeListInputs& inputs) {
    if (!inputs.teamList) return false;
    bool basketballFollowed = false;
    bool footballFollowed = false;
    bool basketballFound = false;
    bool footballFound = false;
    for (const auto& team : *inputs.teamList) {
        // The catalogue entries "篮球" and "足球" act as switches for a whole sport. The first entry
        // of each name decides; later ones with the same name are ignored.
        if (team->infoName == "篮球" && !basketballFound) {
            basketballFound = true;
            basketballFollowed = team->infoSelectState;
        } else if (team->infoName == "足球" && !footballFound) {
            footballFound = true;
            footballFollowed = team->infoSelectState;
        }
        if (basketballFound && footballFound) break;
    }
    auto followedByTeam = [&inputs](const MatchLinkInfo& entry, long long kind) {
        return std::any_of(inputs.focusArr.begin(), inputs.focusArr.end(),
                           [&](const auto& team) { return labelMatchesTeam(entry.infoLabel, kind, *team); });
    };
    LiveDayList focus;
    for (const auto& listElement : lists.listALl) {
        const auto day = dayOfListElement(listElement);
        if (!day) continue;
        std::vector<ScheduleElement> entries;
        for (const auto& element : day->liveALlList) {
            const auto entry = matchOfElement(element);
            if (!entry) continue;
            bool passes = false;
            if (entry->infoType == "basketball") {
                // Following the sport as a whole lets every match of it in. Otherwise a followed
                // team has to match, with kind 0 here and 1 for football.
                passes = basketballFollowed || followedByTeam(*entry, 0);
            } else if (entry->infoType == "football") {
                passes = footballFollowed || followedByTeam(*entry, 1);
            } else {
                // Other match types have no switch for the whole sport and pass only through a
                // followed team of kind 2.
                passes = followedByTeam(*entry, 2);
            }
            if (passes) entries.emplace_back(entry);
        }
        // A day is added even when none of its matches passed, so the followed list has the same
        // days as the all list. Banner rows are not carried over.
        focus.push_back(LiveAllObj::initContentWithDate(day->liveAllDate, day->liveAllDateWeek, std::move(entries)));
    }
    insertFocusHeadline(focus, inputs);
    // The new list replaces the old one only once it is complete, headline day included.
    lists.listFocus = std::move(focus);
    return true;
}

void placeAllBanners(LiveDayList& days, const std::vector<KRTBannerContent>& banners) {
    if (banners.empty()) return;
    for (const auto& listElement : days) {
        const auto day = dayOfListElement(listElement);
        if (!day) continue;
        // Removing old banners first keeps repeated runs from stacking ads. It can also empty a
        // day that held nothing else, and the search then moves on to the next day.
        dropBannersAtEnds(day->liveALlList, elementIsBanner);
        if (day->liveALlList.empty()) continue;
        const auto& chosen = banners[randomBannerNumber() % banners.size()];
        // The row gets its own copy of the banner. Only the first day with rows left receives one,
        // and later days are not touched.
        day->liveALlList.emplace_back(std::make_shared<KRTBannerContent>(chosen));
        return;
    }
}

void placePositionedBanners(LiveDayList& days, const std::vector<KRTBannerContent>& banners) {
    if (banners.empty()) return;
    for (const auto& listElement : days) {
        const auto day = dayOfListElement(listElement);
        if (!day) continue;
        auto& list = day->liveALlList;
        dropBannersAtEnds(list, elementIsBanner);
        if (list.empty()) continue;
        for (const auto& banner : banners) {
            const long long position = bannerPosition(banner);
            auto entry = std::make_shared<KRTBannerContent>(banner);
            if (position < 0) continue;  // a position before the first row places nothing
            // Positions count rows in the list as it stands, including banners just placed. With
            // rows A, B, C and banners at 1 and 9, the first gives A, ad, B, C, and the second,
            // being past the 4 rows, goes to the end.
            if (position >= static_cast<long long>(list.size())) {
                list.emplace_back(std::move(entry));
                continue;
            }
            // A banner already at the position is replaced, not pushed down, so of two banners
            // with the same position inside the list the later one stays.
            if (elementIsBanner(list[static_cast<std::size_t>(position)])) list.erase(list.begin() + position);
            list.insert(list.begin() + position, ScheduleElement(std::move(entry)));
        }
        return;
    }
}

void placeOverBanners(std::vector<std::shared_ptr<LiveOverObj>>& days, const std::vector<KRTBannerContent>& banners) {
    if (banners.empty()) return;
    for (const auto& day : days) {
        // The rows are edited in a local list and handed back through replaceElements. This also
        // happens when the list ends up empty, or the day would keep its old banner.
        auto list = day->list();
        dropBannersAtEnds(list, [](const OverElement& element) { return bannerOfOverElement(element) != nullptr; });
        if (list.empty()) {
            day->replaceElements(std::move(list));
            continue;
        }
        // Uses the first banner each time, where the all list draws one at random.
        list.emplace_back(std::make_shared<KRTBannerContent>(banners.front()));
        day->replaceElements(std::move(list));
        return;
    }
}

void placeNewsBanners(std::vector<NewsElement>& news, const std::vector<KRTBannerContent>& banners) {
    for (const auto& banner : banners) {
        const long long position = bannerPosition(banner);
        // Unlike the positioned match banners, a position at or past the end places nothing here:
        // with 5 items only 0 to 4 count.
        if (position < 0 || position >= static_cast<long long>(news.size())) continue;
        const auto at = news.begin() + position;
        if (std::holds_alternative<std::shared_ptr<KRTBannerContent>>(*at)) news.erase(at);
        // The place is worked out again from begin() because erasing invalidates the earlier
        // iterator. If the last item was erased, this inserts at the end.
        news.insert(news.begin() + position, NewsElement(std::make_shared<KRTBannerContent>(banner)));
    }
}

}  // namespace home_lists
