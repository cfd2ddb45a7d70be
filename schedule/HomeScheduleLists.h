#pragma once

#include "app/KRTBannerContent.h"
#include "schedule/LiveAllObj.h"
#include "schedule/LiveOverObj.h"

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

class HotFocusElement;
class TeamItem;
class KRTGather;

// A news item or an ad entry of the news page.
using NewsElement = std::variant<std::shared_ptr<KRTGather>, std::shared_ptr<KRTBannerContent>>;

// The three match lists one schedule load builds.
struct HomeScheduleLists {
    LiveDayList listALl;
    LiveDayList listImportance;
    LiveDayList listFocus;
    // False when the followed list was left as it was (no catalogue of teams yet).
    bool focusRebuilt = false;
};

// What the list builders read, taken on the main thread before a merge (or a rebuild) so the
// merge queue never reads the screen's or the configuration's live state.
struct HomeListInputs {
    long long liveNavType = 0;
    long long toplineCount = 2;
    bool haveNewsTop = true;
    bool haveVideotop = true;
    std::shared_ptr<const HotFocusElement> hotFocusElement;
    std::vector<std::shared_ptr<TeamItem>> focusArr;
    std::optional<std::vector<std::shared_ptr<TeamItem>>> teamList;
    // Banner slot contents by page kind (1 news ... 5 finished); a missing kind has none.
    std::map<long long, std::vector<KRTBannerContent>> bannerContents;
    double shortSide = 320;
    double longSide = 568;
    // Off only where the row heights are measured apart (the schedule benchmark).
    bool measureRowHeights = true;
};

// The list rules of the home schedule, on lists handed in: usable on the merge queue (on lists
// built aside) and on the main thread (on the screen's lists).
namespace home_lists {

// Marks every entry of the all and important lists shown or hidden for the sport filter.
void markSportFilter(LiveDayList& days, long long filter);
// Puts the headline day at the head of the important list.
void insertImportantHeadline(LiveDayList& importance, const HomeListInputs& inputs);
// Puts the headline day of the followed teams at the head of the followed list.
void insertFocusHeadline(LiveDayList& focus, const HomeListInputs& inputs);
// Marks the items of the headline day at the head of a list shown. Main thread only: the items
// are shared with the screen's headline block, so the merge queue leaves them alone.
void markHeadlinesShown(const LiveDayList& days);
// Rebuilds the followed list from the all list; false (nothing changed) without a catalogue.
bool rebuildFocus(HomeScheduleLists& lists, const HomeListInputs& inputs);
bool labelMatchesTeam(const std::string& label, long long matchType, const TeamItem& team);

// Banner placement per list kind.
void placeAllBanners(LiveDayList& days, const std::vector<KRTBannerContent>& banners);
void placePositionedBanners(LiveDayList& days, const std::vector<KRTBannerContent>& banners);
void placeOverBanners(std::vector<std::shared_ptr<LiveOverObj>>& days, const std::vector<KRTBannerContent>& banners);
void placeNewsBanners(std::vector<NewsElement>& news, const std::vector<KRTBannerContent>& banners);

// The headline quotas (news, video) for a headline count.
std::pair<long long, long long> headlineQuotas(const HomeListInputs& inputs);

}  // namespace home_lists
