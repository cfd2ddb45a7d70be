#pragma once

#include "comments/NeiyeCommentObj.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace fnd {
class Timer;
}  // namespace fnd

// The barrage strip's data source for one item: every `danmu_interval` seconds it asks the
// barrage host how many comments the item's barrage file holds, then fetches the page file with
// the comments not handed out yet and hands them, in order, to its result block. A first load
// reads back up to three pages behind the newest one until it has enough comments of the
// chosen room.
class BarrageDataManager : public std::enable_shared_from_this<BarrageDataManager> {
public:
    static std::shared_ptr<BarrageDataManager> initWithFilename(const std::string& filename);
    ~BarrageDataManager();

    // Starts polling, asking at once (nothing when it already polls).
    void start();
    void close();
    // Closes, forgets what it handed out and starts again from the newest page.
    void reset();

    void timerAction();
    // The count step and the page step.
    void fetchBarrageCountWithFilename(const std::string& name);
    void fetchBarrageWithFileName(const std::string& name, std::int64_t pageNum);
    // Whether `list` holds a comment with the order id of `comment`.
    static bool list(const NeiyeCommentList& list, const NeiyeCommentObj& comment);

    // The page to ask for after a count answer of `num` comments, `perPage` to a page file; none
    // when nothing new is there. `handedOut` tells whether `maxOrderId` is a comment handed out.
    static std::optional<std::int64_t> pageForCount(std::int64_t num, std::int64_t perPage, std::int64_t maxOrderId,
                                                    bool handedOut);
    // The count file's and the page file's names on the barrage host ("-" becomes "/", ".htm"
    // and for the count ".json" removed); none for a name a comment file may not have.
    static std::optional<std::string> countName(const std::string& filename);
    static std::optional<std::string> pageName(const std::string& filename);
    // The host name's first IPv4 address as dotted text; none when it does not resolve.
    static std::optional<std::string> getIPWithHostName(const std::string& hostName);

    bool isRunning() const { return timer != nullptr; }
    int resetCount() const { return resetCount_; }

    std::string filename;
    std::function<void(const NeiyeCommentList&)> resultBlock;
    std::shared_ptr<fnd::Timer> timer;
    // The highest order id handed out so far; meaningful once `handedOut` is set.
    std::int64_t maxOrderId = 0;
    bool handedOut = false;
    std::int64_t currentPageNumber = 0;
    // True while no count request is in flight.
    bool flag = true;
    // The barrage host's base address (the configured one unless set).
    std::string hostBase;

private:
    std::string host() const;
    void takeFollowUp(const NeiyeCommentList& comments);
    void collectFirstLoad(const NeiyeCommentList& comments, const std::string& name, std::int64_t pageNum);

    // The pages of a first load gathered so far; empty between first loads.
    NeiyeCommentList firstLoad_;
    int resetCount_ = 0;
};
