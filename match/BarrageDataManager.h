#pragma once

#include "comments/NeiyeCommentObj.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

// The barrage strip's data source for one item: it polls the item's barrage files and hands new
// comments to its result block. So far it keeps its file name and whether it runs, and hands out
// nothing; the polling comes with the barrage itself.
class BarrageDataManager {
public:
    static std::shared_ptr<BarrageDataManager> initWithFilename(const std::string& filename);

    // Starts polling (nothing when it already polls).
    void start();
    void close();
    // Closes, forgets what it handed out and starts again from the newest page.
    void reset();

    bool isRunning() const { return running_; }
    int startCount() const { return startCount_; }
    int resetCount() const { return resetCount_; }

    std::string filename;
    std::function<void(const NeiyeCommentList&)> resultBlock;
    std::int64_t maxOrderId = 0;
    std::int64_t currentPageNumber = 0;
    // True while no count request is in flight.
    bool flag = true;

private:
    bool running_ = false;
    int startCount_ = 0;
    int resetCount_ = 0;
};
