#pragma once

#include "platform/foundation/date/Date.h"
#include "schedule/LiveAllObj.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace fnd {
class Timer;
}
class MatchLinkInfo;
class KRTScoreActivityDump;
class KRTScoreBinReceiver;

// The process-wide live-score poller of the home schedule. Every `bifen_interval` seconds it
// reads the score host's change code and fetches the live list only when the code moved; live
// entries are merged by match id and the home list is told to redraw. Begun matches that the
// live list lacks are fetched one by one until each has once succeeded or been given up. It
// also keeps the score lists of finished days. Main thread, except the gap check.
class KRTScoreActivityHelper : public std::enable_shared_from_this<KRTScoreActivityHelper> {
public:
    using EntryList = std::vector<std::shared_ptr<MatchLinkInfo>>;
    using ScoreListHandler = std::function<void(const EntryList&)>;

    static KRTScoreActivityHelper& sharedActivity();
    static void resetForTesting();
    ~KRTScoreActivityHelper();

    void start();
    void stop();
    bool isRunning() const;
    // Keeps an immutable snapshot of the home list's days for the gap check.
    void copyMatchListFromArray(const LiveDayList& days);
    std::shared_ptr<const LiveDayList> copyMatchList() const { return copyMatchList_; }
    // The live entry of the match, or none.
    std::shared_ptr<MatchLinkInfo> checkoutMatchFromId(std::int64_t matchId) const;
    // Fetches a finished day's score list; the kept record is replaced only by a good reply.
    void requestMatchSocreListWithDate(const std::string& day, ScoreListHandler handler);
    std::shared_ptr<MatchLinkInfo> socreOfMatchRecordByDate(const std::string& day, std::int64_t matchId) const;

    // ---- Steps of the poll (public for the program's own tools and tests) ----
    void fetchMatchScoreListCode();
    void fetchMatchScoreList(std::int64_t newCode);
    void checkUpdateFromArray(const EntryList& liveList);
    void toCaulkWithMatch_id(std::int64_t matchId, fnd::Date date);
    bool containsObject(const MatchLinkInfo& entry) const;
    void pause();
    void resume();
    void receiveMatchWithId(std::uint64_t matchId, fnd::Date date);
    void removeReceiveMatch();
    void removeNotifications();

    const EntryList& bundler() const { return bundler_; }
    std::int64_t code() const { return code_; }
    const KRTScoreActivityDump& scoreActivityDump() const { return *scoreActivityDump_; }
    const std::shared_ptr<KRTScoreBinReceiver>& binReceiver() const { return binReceiver_; }
    const std::map<std::string, std::int64_t>& requestTimes() const { return requestTimes_; }

    // "http://" and the fixed score host; tests point it at a loopback server.
    std::string scoreHostBase;

    static constexpr const char* kScoreActivityOfMatchFromArrayNotification =
        "kKRTScoreActivityOfMatchFromArrayNotification";

private:
    KRTScoreActivityHelper();
    void addNotifications();
    void enabledAction();
    void disabledAction();
    void mergeLiveList(const EntryList& entries);
    void postScoreNotification() const;
    void recordSingleMatchFailure(std::int64_t matchId, int httpStatus);

    std::shared_ptr<const LiveDayList> copyMatchList_;
    std::vector<std::pair<std::string, EntryList>> matchRecordList_;
    std::map<std::string, std::int64_t> requestTimes_;
    std::shared_ptr<KRTScoreBinReceiver> binReceiver_;
    std::shared_ptr<fnd::Timer> connectionTimer_;
    EntryList bundler_;
    std::int64_t code_ = 0;
    std::shared_ptr<KRTScoreActivityDump> scoreActivityDump_;
    // Matches whose single-match request is under way; a later gap check does not queue them.
    std::set<std::int64_t> singleMatchesInFlight_;
    // A live-list request is under way for this code.
    bool listFetchInFlight_ = false;
};
