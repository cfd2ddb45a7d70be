#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace fnd {
class Timer;
}
class MatchLinkInfo;

// Receiver of a match-page score poller's results, on the main thread. Both are optional.
class PXNMatchScoreHelperDelegate {
public:
    enum class Op { ScoreDidFinishedWithMatches, ScoreDidFinishedWithMatchEntity };
    virtual ~PXNMatchScoreHelperDelegate() = default;
    virtual bool responds(Op) const { return false; }
    // List mode: every entry of a new live list, in file order.
    virtual void scoreDidFinishedWithMatches(const std::vector<std::shared_ptr<MatchLinkInfo>>&) {}
    // Match mode: the match's new entry.
    virtual void scoreDidFinishedWithMatchEntity(const std::shared_ptr<MatchLinkInfo>&) {}
};

// Keeps one match's score current while its page shows: reads the match's change code every
// `bifen_interval` seconds and fetches the match file when the code moved. Made without a match
// id it polls the whole live list instead. Main thread.
class PXNMatchScoreHelper : public std::enable_shared_from_this<PXNMatchScoreHelper> {
public:
    // List mode.
    static std::shared_ptr<PXNMatchScoreHelper> create();
    static std::shared_ptr<PXNMatchScoreHelper> initForMatchId(std::int64_t matchId, std::string date);
    ~PXNMatchScoreHelper();

    void setDelegate(std::weak_ptr<PXNMatchScoreHelperDelegate> delegate) { delegate_ = std::move(delegate); }
    std::shared_ptr<PXNMatchScoreHelperDelegate> delegate() const { return delegate_.lock(); }

    void connection();
    void destructive();
    void addNotification();
    void removeNotification();
    void resume();
    void pause();
    void applicationWillEnterForeground();
    void applicationDidEnterBackground();

    // One poll step: list mode for id 0 (or the largest id), else match mode.
    void actionConnectionTimer();
    void fetchLiveMatchCodeWithMatchId(std::int64_t matchId, const std::string& date);
    void fetchLiveMatchWithMatchIdCode(std::int64_t matchId, const std::string& date, std::int64_t code);
    void fetchLiveMatchWithMatchId(std::int64_t matchId, const std::string& date);
    void fetchLiveMatchesCode();
    void fetchLiveMatches();

    std::int64_t code() const { return code_; }
    const std::string& date() const { return date_; }
    std::int64_t matchId() const { return matchId_; }
    bool hasTimer() const { return connectionTimer_ != nullptr; }

    // "http://" and the fixed score host; tests point it at a loopback server.
    std::string scoreHostBase;

private:
    PXNMatchScoreHelper(std::int64_t matchId, std::string date);
    void deliverEntity(const std::shared_ptr<MatchLinkInfo>& entry);
    void deliverMatches(std::vector<std::shared_ptr<MatchLinkInfo>> entries);
    // The poller itself while it is alive and no `destructive` came after `round` was read: the
    // answers of requests sent before the page left change nothing.
    static std::shared_ptr<PXNMatchScoreHelper> sameRound(const std::weak_ptr<PXNMatchScoreHelper>& weakSelf,
                                                          std::uint64_t round);

    std::weak_ptr<PXNMatchScoreHelperDelegate> delegate_;
    std::shared_ptr<fnd::Timer> connectionTimer_;
    std::int64_t code_ = 0;
    std::string date_;
    std::int64_t matchId_ = 0;
    // Counts the stops by `destructive`.
    std::uint64_t round_ = 0;
};
