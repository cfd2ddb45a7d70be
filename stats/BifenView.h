#pragma once

#include "stats/MatchStatsPanel.h"

// The basketball statistics of one match.
// (Until the statistics screens are built: an empty view that keeps what the match page gives it.)
class BifenView : public MatchStatsPanel {
public:
    static std::shared_ptr<BifenView> create(const gfx::Rect& frame = {}) { return make<BifenView>(frame); }
    std::string className() const override { return "BifenView"; }

    void setMatchIDCurrent(const std::string& matchId) { keepMatchId(matchId); }
    void rotateEvent() { countRotation(); }
    void setBifenState(StateBlock block) { stateBlock = std::move(block); }
    void setMatchBeginTimeDate(std::optional<fnd::Date> begin) { matchBeginTime = begin; }
    void creatContentVWithHost(const std::string& host, const std::string& visit, const std::string& date,
            std::weak_ptr<ui::ViewController> owner, std::weak_ptr<ui::TableView> table) {
        keepContent(host, visit, date, std::move(owner), std::move(table));
    }

protected:
    friend class ui::View;
    BifenView() = default;
};
