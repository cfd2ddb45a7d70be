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
// the periodic refresh, the state callback and the page table they are the header of.
class MatchStatsPanel : public ui::View {
public:
    // (data loaded, the table that shows it)
    using StateBlock = std::function<void(bool loaded, const std::shared_ptr<ui::TableView>& table)>;

    virtual std::string matchId() const { return matchId_; }
    int rotations() const { return rotations_; }
    StateBlock stateBlock;
    std::optional<fnd::Date> matchBeginTime;
    // Starts and stops the periodic refresh.
    virtual void timerUpdateBegin() { updating_ = true; ++starts_; }
    virtual void timerUpdateStop() { updating_ = false; }
    virtual bool isUpdating() const { return updating_; }
    int starts() const { return starts_; }
    // Lets go of the page and its table (the page is left for good).
    virtual void cleanBifen() { ++cleans_; }
    int cleans() const { return cleans_; }
    std::string hostTeam;
    std::string visitTeam;
    std::string matchDate;

protected:
    MatchStatsPanel() = default;
    void keepMatchId(const std::string& matchId) { matchId_ = matchId; }
    void countRotation() { ++rotations_; }
    // Keeps the two sides, the match day, the page and its table.
    void bind(const std::string& host, const std::string& visit, const std::string& date,
              std::weak_ptr<ui::ViewController> owner, std::weak_ptr<ui::TableView> table);
    std::shared_ptr<ui::TableView> table() const { return table_.lock(); }
    std::shared_ptr<ui::ViewController> owner() const { return owner_.lock(); }
    void dropPageAndTable();

private:
    std::string matchId_;
    int rotations_ = 0;
    bool updating_ = false;
    int starts_ = 0;
    int cleans_ = 0;
    std::weak_ptr<ui::ViewController> owner_;
    std::weak_ptr<ui::TableView> table_;
};
