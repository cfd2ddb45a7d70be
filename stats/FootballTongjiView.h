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

// The football statistics of one match.
// (Until the statistics screens are built: an empty view that keeps what the match page gives it.)
class FootballTongjiView : public ui::View {
public:
    // (data loaded, the table that shows it)
    using StateBlock = std::function<void(bool loaded, const std::shared_ptr<ui::TableView>& table)>;
    static std::shared_ptr<FootballTongjiView> create(const gfx::Rect& frame = {}) { return make<FootballTongjiView>(frame); }
    std::string className() const override { return "FootballTongjiView"; }

    void setMatchId(const std::string& matchId) { matchId_ = matchId; }
    const std::string& matchId() const { return matchId_; }
    void rotateAction() { ++rotations_; }
    int rotations() const { return rotations_; }
    void setTongjiState(StateBlock block) { stateBlock = std::move(block); }
    StateBlock stateBlock;
    void setMatchBeginTime(std::optional<fnd::Date> begin) { matchBeginTime = begin; }
    std::optional<fnd::Date> matchBeginTime;
    // Starts and stops the periodic refresh.
    void timerUpdateBegin() { updating_ = true; ++starts_; }
    void timerUpdateStop() { updating_ = false; }
    bool isUpdating() const { return updating_; }
    int starts() const { return starts_; }
    // Drops the data shown.
    void cleanBifen() { ++cleans_; }
    int cleans() const { return cleans_; }
    // Builds the content for the two sides and the match day inside `table` of `owner`.
    void creatContentViewWithHostTeam(const std::string& host, const std::string& visit, const std::string& date,
            std::weak_ptr<ui::ViewController> owner, std::weak_ptr<ui::TableView> table) {
        hostTeam = host;
        visitTeam = visit;
        matchDate = date;
        owner_ = std::move(owner);
        table_ = std::move(table);
    }
    std::string hostTeam;
    std::string visitTeam;
    std::string matchDate;

protected:
    friend class ui::View;
    FootballTongjiView() = default;

private:
    std::string matchId_;
    int rotations_ = 0;
    bool updating_ = false;
    int starts_ = 0;
    int cleans_ = 0;
    std::weak_ptr<ui::ViewController> owner_;
    std::weak_ptr<ui::TableView> table_;
};
