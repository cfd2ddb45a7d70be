#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace ui {
class ViewController;
struct IndexPath;
}  // namespace ui
class RankDataClass;
class ZDataRankModule;

// Holds the ranking menu of the data tab and loads the rankings it lists.
class ZRankingTool : public std::enable_shared_from_this<ZRankingTool> {
public:
    using SuccessBlock = std::function<void(bool)>;

    // Fetches the menu ("%@/json/paihang/" on the main content domain). An object reply replaces
    // rankingData and answers YES; anything else keeps it and answers NO. Every request keeps
    // its own completion, so overlapping requests are all answered.
    void requstInitOverAllRankingWithFeedBackBlock(SuccessBlock block);
    // Loads ranking `row` of league `section` under the controller's loading overlay.
    void requestEachElementContentIndex(const ui::IndexPath& indexPath,
                                        const std::shared_ptr<ui::ViewController>& controller, SuccessBlock block);
    // Rows of the loaded ranking (0 when not loaded or out of range); `section` is unused.
    std::int64_t tableviewNumOfRowsInLevel1Num(std::int64_t league, std::int64_t ranking, std::int64_t section) const;
    // Row `row` of ranking `section` of the league, none when not loaded or out of range.
    std::shared_ptr<RankDataClass> tableviewCurrentShowAtIndexPath(const ui::IndexPath& indexPath,
                                                                   std::int64_t league) const;

    static std::string menuURL();

    std::shared_ptr<ZDataRankModule> rankingData;
};
