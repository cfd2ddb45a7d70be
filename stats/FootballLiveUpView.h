#pragma once

#include "platform/ui/table/TableViewDataSource.h"
#include "platform/ui/table/TableViewDelegate.h"
#include "stats/MatchStatsPanel.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

class FootballItem;
class FootballLiveUpModule;
class QVCastViewController;
class QVTableView;

// The football line-ups of one match, the header of the match page's "首发" table. Each refresh
// finds the match id from the two team names (once), fetches the match info and the line-up
// file, and shows the line-up: on the pitch page when the file comes with a formation (for
// good, from the first such file on), otherwise as its own list of the two teams' players side
// by side, starters first.
class FootballLiveUpView : public MatchStatsPanel, public ui::TableViewDataSource, public ui::TableViewDelegate {
public:
    // (club name, player name) of a tapped player.
    using ClickedPlayer = std::function<void(const std::string& club, const std::string& player)>;

    static std::shared_ptr<FootballLiveUpView> create(const gfx::Rect& frame = {}) { return make<FootballLiveUpView>(frame); }
    std::string className() const override { return "FootballLiveUpView"; }

    // ---- What the page calls ----
    // An empty id counts as none: the id is then looked up in the day file.
    void setMatchId(const std::string& matchId);
    std::string matchId() const override { return matchId_.value_or(""); }
    void setLiveupState(StateBlock block) { stateBlock = std::move(block); }
    void setClickedPlayer(ClickedPlayer block) { clickedPlayer = std::move(block); }
    void setMatchBeginTime(std::optional<fnd::Date> begin) { matchBeginTime = begin; }
    // Keeps the two names, the match day, the page and its table, and fetches.
    void creatContentViewWithHostTeam(const std::string& host, const std::string& visit, const std::string& date,
                                      std::weak_ptr<ui::ViewController> owner, std::weak_ptr<ui::TableView> table);
    // One fetch of the line-up.
    void refreshLiveUpView();
    int refreshes() const { return refreshes_; }
    void cleanBifen() override;
    void rotateAction();
    void updateTableV();

    ClickedPlayer clickedPlayer;
    const std::shared_ptr<QVTableView>& tableV() const { return tableV_; }
    // The line-up shown in the list.
    std::shared_ptr<FootballLiveUpModule> showItem;
    // The pitch page, once a line-up with a formation came.
    std::shared_ptr<QVCastViewController> castVC;

    // ---- Its list ----
    long numberOfSectionsInTableView(ui::TableView&) override { return 2; }
    long tableViewNumberOfRowsInSection(ui::TableView&, long section) override;
    std::shared_ptr<ui::TableViewCell> tableViewCellForRowAtIndexPath(ui::TableView& table,
                                                                      const ui::IndexPath& indexPath) override;
    bool tableViewShouldHighlightRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override { return false; }

protected:
    friend class ui::View;
    FootballLiveUpView() = default;
    void initWithFrame(const gfx::Rect& frame) override;

private:
    void requestMatchInfo();
    void requestLineUp(const std::shared_ptr<FootballItem>& info);
    void lineUpArrived(const std::shared_ptr<FootballLiveUpModule>& lineUp, const std::string& matchCode);
    void showPitch();
    void showNoData();
    void report(bool loaded);
    std::size_t longerListSize() const;

    std::shared_ptr<QVTableView> tableV_;
    std::optional<std::string> matchId_;
    int refreshes_ = 0;
};
