#pragma once

#include "stats/MatchStatsPanel.h"

// The football statistics of one match.
// (Until the statistics screens are built: an empty view that keeps what the match page gives it.)
class FootballTongjiView : public MatchStatsPanel {
public:
    static std::shared_ptr<FootballTongjiView> create(const gfx::Rect& frame = {}) { return make<FootballTongjiView>(frame); }
    std::string className() const override { return "FootballTongjiView"; }

    void setMatchId(const std::string& matchId) { keepMatchId(matchId); }
    void rotateAction() { countRotation(); }
    void setTongjiState(StateBlock block) { stateBlock = std::move(block); }
    void setMatchBeginTime(std::optional<fnd::Date> begin) { matchBeginTime = begin; }
    void creatContentViewWithHostTeam(const std::string& host, const std::string& visit, const std::string& date,
            std::weak_ptr<ui::ViewController> owner, std::weak_ptr<ui::TableView> table) {
        keepContent(host, visit, date, std::move(owner), std::move(table));
    }

protected:
    friend class ui::View;
    FootballTongjiView() = default;
};
