// The followed-team list: no day files of its own. Its requests fetch the newest day files of
// the sports the followed teams play, and the list is rebuilt from the newest lists by matching
// each video's label against the followed teams.

#include "video/VideolistViewController.h"

#include "core/Common.h"
#include "follow/AttentionTeamManager.h"
#include "follow/TeamItem.h"
#include "net/RequestResultObj.h"
#include "net/RequsetManager.h"
#include "platform/foundation/RunLoop.h"
#include "platform/ui/app/Device.h"
#include "platform/ui/controls/SegmentedControl.h"

#include <algorithm>

namespace {

std::int64_t createTimeOf(const VideoRow& row) {
    // Gives the sort key for focusFilter. Rows without a video item, and times that don't start
    // with a number, give 0 and therefore end up last in the newest-first order.
    const auto* item = videoItemOf(row);
    if (!item) return 0;
    const auto digits = Common::getTimeCombainWithoutDate(item->is_object() && item->contains("createtime")
                                                              ? (*item)["createtime"]
                                                              : fnd::Json());
    return std::atoll(digits.c_str());
}

}  // namespace

void VideolistViewController::changFocusArr() {
    // Takes a copy, so teams added or removed in the manager count here only after the next call.
    _focusArr = AttentionTeamManager::sharedManager().teamCustomLabels;
}

std::vector<std::string> VideolistViewController::getFocusURLsArrWithDataStr(const std::string& day) const {
    // Maps focusType to the sports to fetch: 2 both, 1 football, 0 basketball. Other values give
    // no address, and requestFocusDailyDataWithURL then sends nothing.
    switch (focusType) {
    case 2: return {newestDayAddress(day, true), newestDayAddress(day, false)};
    case 1: return {newestDayAddress(day, false)};
    case 0: return {newestDayAddress(day, true)};
    default: return {};
    }
}

void VideolistViewController::requestFocusDailyDataWithURL(const std::string& day, bool refresh) {
    const auto urls = getFocusURLsArrWithDataStr(day);
    if (!_focusArr.empty() && !urls.empty()) {
        // One key covers the addresses of both sports. The prefix keeps it apart from the "nba/"
        // and "zuqiu/" keys of the other lists.
        const std::string key = "focus/" + day;
        if (!beginLoadMore(key, refresh)) return;
        const std::weak_ptr<VideolistViewController> weak = sharedAs<VideolistViewController>();
        RequsetManager::requestFeedBackBlock(
            [weak, refresh, key](const RequestResultPtr& result) {
                const auto self = weak.lock();
                if (!self) return;
                // With two addresses the block can run once for each. The key is held until the
                // last answer or a failure, since freeing it at the first answer would let the
                // same day be requested again while its other half is under way.
                if (!refresh && (result->allURLFinish || result->flag == 2)) self->endLoadMore(key);
                self->answerFocusRequest(refresh, *result);
            },
            urls);
        return;
    }
    // There is no sport to fetch here, so the table is redrawn directly, without the automatic
    // load more that updateTableView adds.
    if (focusType == 3) {
        Common::hideWaitingOnViewControl(sharedAs<VideolistViewController>());
        reloadTableVData();
        return;
    }
    // Reached mainly when no team is followed. The redraw comes 0.3 seconds later, takes away the
    // waiting view and shows the matching message.
    const std::weak_ptr<VideolistViewController> weak = sharedAs<VideolistViewController>();
    fnd::RunLoop::main().postAfter(
        0.3,
        [weak] {
            if (const auto self = weak.lock()) self->updateTableView();
        },
        this);
}

void VideolistViewController::answerFocusRequest(bool refresh, const RequestResultObj& result) {
    // Flag 2 is handled as a failure and flag 1 as an answer with data; other flags change
    // nothing.
    const auto day = dealRequestData(result.data, result.url);
    if (result.flag == 2) {
        requestFailWithError(result.error);
        return;
    }
    if (result.flag != 1) return;
    // The sport is read from the address that was answered, because one request may cover both
    // sports and the block is not told which one came back.
    const bool basketball = result.url.find("/nba/") != std::string::npos;
    // The answer refreshes the followed list (3) and also the newest and recommended lists of its
    // sport, since it is merged into those first.
    setRefreshTime(3);
    setRefreshTimesOfSport(basketball);
    showLastRefreshDate();
    // Passing allURLFinish puts off the rebuild of the followed list until the last address has
    // answered; earlier answers are just merged into their sport's lists.
    threadToDealNewestWithData(day, basketball, result.allURLFinish, refresh);
}

// ---- Rebuilding ----

void VideolistViewController::filterFocusDataByFocusType() {
    // Works on a copy of the newest lists. focusFilter adds to whatever focusList holds, so the
    // caller empties it first; without that, matching videos would appear twice.
    VideoList source;
    switch (focusType) {
    case 2:
        source = arrNewsNBA;
        // Both sports usually hold the same dates. They are simply joined here, and focusFilter
        // folds equal dates into one section.
        source.insert(source.end(), arrNewZuQiu.begin(), arrNewZuQiu.end());
        break;
    case 1:
    case 0: {
        const auto& sport = focusType == 0 ? arrNewsNBA : arrNewZuQiu;
        if (sport.empty()) {
            setShowDataDefault();
            return;
        }
        source = sport;
        break;
    }
    default: updateTableView(); return;
    }
    focusFilter(source);
}

void VideolistViewController::focusFilter(const VideoList& source) {
    // A day without a matching video is kept as an empty section, so that the last day of the list
    // still moves back and load more can go on from it.
    for (const auto& day : source) {
        std::vector<VideoRow> rows;
        std::optional<std::size_t> index;
        const auto same = std::find_if(focusList.begin(), focusList.end(),
                                       [&](const VideoDay& held) { return held.date == day.date; });
        std::string dateStr = day.dateStr;
        if (same != focusList.end()) {
            // Rows, title and position are taken out before the erase, which makes the iterator
            // invalid. If basketball gave 3 matches for a date and football gives 2, the date ends
            // up as one section with 5 rows.
            rows = same->rows;
            if (dateStr.empty()) dateStr = same->dateStr;
            index = static_cast<std::size_t>(same - focusList.begin());
            focusList.erase(same);
        }
        // The section title comes from this day, else from the held day, else from the plain date.
        if (dateStr.empty()) dateStr = day.date;
        for (const auto& row : day.rows) {
            const auto* item = videoItemOf(row);
            if (!item || !item->is_object()) continue;
            const auto label = videoItemFocusLabel(*item);
            if (label && isFocusNewsMeeage(*label, videoItemText(*item, "type"))) rows.push_back(row);
        }
        // Newest first. The sort is stable, so videos with equal times stay in the order in which
        // they were added.
        std::stable_sort(rows.begin(), rows.end(),
                         [](const VideoRow& a, const VideoRow& b) { return createTimeOf(a) > createTimeOf(b); });
        VideoDay rebuilt{day.date, dateStr, std::move(rows)};
        if (index) {
            // Goes back to its old position, so merging the second sport does not reorder the
            // days; dates not yet held go to the end.
            focusList.insert(focusList.begin() + static_cast<std::ptrdiff_t>(*index), std::move(rebuilt));
        } else {
            focusList.push_back(std::move(rebuilt));
        }
    }
}

// ---- Matching ----

bool VideolistViewController::isFocusNewsMeeage(const std::string& label, const std::string& type) const {
    // "nba" is tested first, so a type text that contains both words counts as basketball.
    const int sport = type.find("nba") != std::string::npos     ? 0
                      : type.find("zuqiu") != std::string::npos ? 1
                                                                : 2;
    return std::any_of(_focusArr.begin(), _focusArr.end(), [&](const std::shared_ptr<TeamItem>& team) {
        return team && matchLabelContainInUserAttentionTeamLabels(label, sport, *team);
    });
}

bool VideolistViewController::matchLabelContainInUserAttentionTeamLabels(const std::string& label, int,
                                                                          const TeamItem& team) {
    // An empty name or alias is contained in no label.
    const auto contains = [&](const std::string& part) { return !part.empty() && label.find(part) != std::string::npos; };
    // A plain substring test: a team named "湖人" matches the label "勇士,湖人".
    if (contains(team.infoName)) return true;
    // An entry with the whole-group name stands for a league rather than one team, so its league
    // name is looked for in the label.
    if (team.infoName == AttentionTeamManager::kWholeGroupName && contains(team.infoLeague)) return true;
    return std::any_of(team.infoAlias.begin(), team.infoAlias.end(), contains);
}

// ---- Load more and continuation ----

std::optional<std::string> VideolistViewController::focusLoadMoreDay() const {
    const VideoList* from = &focusList;
    if (focusType == 2) {
        const auto daysOf = [](const VideoList& list) { return std::max<std::size_t>(list.size(), 1); };
        // With both sports the shorter list decides, so that the one lagging behind catches up:
        // with 2 football and 4 basketball days, loading goes on from the last football day. An
        // empty list counts as one day, and a tie goes to basketball. Dates that the longer list
        // already holds are skipped by mergeDay.
        from = daysOf(arrNewZuQiu) < daysOf(arrNewsNBA) ? &arrNewZuQiu : &arrNewsNBA;
    }
    if (from->empty()) return std::nullopt;
    return dayBefore(from->back().date);
}

void VideolistViewController::focusAutoLoadMore() {
    const bool followedPage = segmentedControl && segmentedControl->selectedSegmentIndex() == 1;
    const bool pad = ui::Device::currentDevice().userInterfaceIdiom() == ui::UserInterfaceIdiom::Pad;
    // With six days held and too few rows a seventh is still fetched; with seven it stops. This
    // limit keeps teams that seldom appear from pulling in day after day.
    if (followedPage && !_focusArr.empty() && type == 3 && numberOfShowArr(focusList) < (pad ? 20 : 10) &&
        focusList.size() <= 6) {
        pullLoadMoreEvent();
    }
}

void VideolistViewController::focusChange() {
    // The teams are read before the redraw, because reloadTableVData picks its message by them.
    // The old matches are dropped, as they belong to the former choice.
    changFocusArr();
    focusList.clear();
    updateTableView();
    if (segmentedControl) segmentedControl->setSelectedSegmentIndex(1);
    // "3" is the key that setRefreshTime writes for the followed list, so the list counts as not
    // yet refreshed.
    pullDateDic.erase("3");
}
