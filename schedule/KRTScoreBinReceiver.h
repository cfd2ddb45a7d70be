#pragma once

#include "platform/foundation/date/Date.h"

#include <cstdint>
#include <memory>
#include <string>

namespace fnd {
class Timer;
}
class MatchLinkInfo;

// A poller for one match: reads the match's change code every `bifen_interval` seconds and
// fetches the match file when it moved; the entry is posted with
// "kKRTScoreActivityOfMatchNotification".
class KRTScoreBinReceiver : public std::enable_shared_from_this<KRTScoreBinReceiver> {
public:
    static std::shared_ptr<KRTScoreBinReceiver> create(std::string scoreHostBase);
    ~KRTScoreBinReceiver();

    void start();
    void stop();
    void pause();
    void resume();
    bool isRunning() const;

    std::shared_ptr<MatchLinkInfo> score;
    std::uint64_t match_id = 0;
    fnd::Date date;
    std::uint64_t code = 0;

    static constexpr const char* kScoreActivityOfMatchNotification = "kKRTScoreActivityOfMatchNotification";

private:
    explicit KRTScoreBinReceiver(std::string scoreHostBase) : scoreHostBase_(std::move(scoreHostBase)) {}
    void tick();
    void fetchMatch();

    std::string scoreHostBase_;
    std::shared_ptr<fnd::Timer> connectionTimer_;
};
