#pragma once

#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <vector>

class MatchLinkInfo;

// Matches the live-score poller no longer fetches one by one: fetched once or given up.
// Additions come on the main thread while the background gap check reads it, so it is locked.
class KRTScoreActivityDump {
public:
    void add(const std::shared_ptr<MatchLinkInfo>& entry);
    // True when an element's id text equals the entry's id text.
    bool containsToMatch(const MatchLinkInfo& entry) const;
    std::size_t count() const;

private:
    mutable std::mutex mutex_;
    std::vector<std::shared_ptr<MatchLinkInfo>> dump_;
    std::set<std::string> ids_;
};
