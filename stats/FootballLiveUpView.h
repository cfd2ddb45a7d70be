#pragma once

#include "stats/MatchStatsPanel.h"

// The football line-ups of one match.
// (Until the statistics screens are built: an empty view that keeps what the match page gives it.)
class FootballLiveUpView : public MatchStatsPanel {
public:
    // (club name, player name) of a tapped player.
    using ClickedPlayer = std::function<void(const std::string& club, const std::string& player)>;

    static std::shared_ptr<FootballLiveUpView> create(const gfx::Rect& frame = {}) { return make<FootballLiveUpView>(frame); }
    std::string className() const override { return "FootballLiveUpView"; }

    void setMatchId(const std::string& matchId) { keepMatchId(matchId); }
    void rotateAction() { countRotation(); }
    void setLiveupState(StateBlock block) { stateBlock = std::move(block); }
    void setMatchBeginTime(std::optional<fnd::Date> begin) { matchBeginTime = begin; }
    void creatContentViewWithHostTeam(const std::string& host, const std::string& visit, const std::string& date,
            std::weak_ptr<ui::ViewController> owner, std::weak_ptr<ui::TableView> table) {
        keepContent(host, visit, date, std::move(owner), std::move(table));
    }
    // Loads the line-up again.
    void refreshLiveUpView() { ++refreshes_; }
    int refreshes() const { return refreshes_; }
    void setClickedPlayer(ClickedPlayer block) { clickedPlayer = std::move(block); }
    ClickedPlayer clickedPlayer;

protected:
    friend class ui::View;
    FootballLiveUpView() = default;

private:
    int refreshes_ = 0;
};
