#pragma once

#include "platform/foundation/date/Date.h"
#include "platform/ui/core/View.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace ui {
class TableView;
class ViewController;
}  // namespace ui

// What the match page's statistics and line-up panels share: the match they show, its start,
// the periodic refresh, the state callback and the content the page asks them to build.
// (Until the statistics screens are built: the panels keep what the page gives them.)
class MatchStatsPanel : public ui::View {
public:
    // (data loaded, the table that shows it)
    using StateBlock = std::function<void(bool loaded, const std::shared_ptr<ui::TableView>& table)>;

    const std::string& matchId() const { return matchId_; }
    int rotations() const { return rotations_; }
    StateBlock stateBlock;
    std::optional<fnd::Date> matchBeginTime;
    // Starts and stops the periodic refresh.
    void timerUpdateBegin() { updating_ = true; ++starts_; }
    void timerUpdateStop() { updating_ = false; }
    bool isUpdating() const { return updating_; }
    int starts() const { return starts_; }
    // Drops the data shown.
    void cleanBifen() { ++cleans_; }
    int cleans() const { return cleans_; }
    std::string hostTeam;
    std::string visitTeam;
    std::string matchDate;

protected:
    MatchStatsPanel() = default;
    void keepMatchId(const std::string& matchId) { matchId_ = matchId; }
    void countRotation() { ++rotations_; }
    // Keeps the two sides and the match day to build inside `table` of `owner`. With no figures
    // of its own to load yet, the panel then reports on the next turn of the main loop that
    // nothing was loaded, so that the page takes its loading overlay away.
    void keepContent(const std::string& host, const std::string& visit, const std::string& date,
                     std::weak_ptr<ui::ViewController> owner, std::weak_ptr<ui::TableView> table);

private:
    std::string matchId_;
    int rotations_ = 0;
    bool updating_ = false;
    int starts_ = 0;
    int cleans_ = 0;
    std::weak_ptr<ui::ViewController> owner_;
    std::weak_ptr<ui::TableView> table_;
};
