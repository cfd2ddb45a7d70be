#pragma once

#include "platform/ui/table/TableViewDataSource.h"
#include "platform/ui/table/TableViewDelegate.h"
#include "stats/MatchStatsPanel.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>

namespace fnd {
class Timer;
}  // namespace fnd

class FootballItem;
class FootballTimeLineModule;
class FootballTongjiModule;
class QVTableView;

// The football statistics of one match, the header of the match page's "数据" table: the event
// timeline ("时间轴", home events left, visiting events right, a start mark and, once the match
// has ended, an end mark) above the fifteen rows of team statistics ("比赛统计"). While the tab
// shows it polls the match info, the team statistics and the events in turn on a timer, and
// waits without fetching while the match has not begun.
class FootballTongjiView : public MatchStatsPanel, public ui::TableViewDataSource, public ui::TableViewDelegate {
public:
    static std::shared_ptr<FootballTongjiView> create(const gfx::Rect& frame = {}) { return make<FootballTongjiView>(frame); }
    ~FootballTongjiView() override;
    std::string className() const override { return "FootballTongjiView"; }

    // ---- What the page calls ----
    void setMatchId(const std::string& matchId) { keepMatchId(matchId); }
    void setTongjiState(StateBlock block) { stateBlock = std::move(block); }
    void setMatchBeginTime(std::optional<fnd::Date> begin) { matchBeginTime = begin; }
    // Keeps the match day, the page and its table (the names come from the match info) and
    // starts polling.
    void creatContentViewWithHostTeam(const std::string& host, const std::string& visit, const std::string& date,
                                      std::weak_ptr<ui::ViewController> owner, std::weak_ptr<ui::TableView> table);
    void timerUpdateBegin() override;
    void timerUpdateStop() override;
    bool isUpdating() const override;
    void cleanBifen() override;
    void rotateAction() { updateTableV(); }

    // ---- The poll ----
    void refreshViewData();
    void updateTableV();

    const std::shared_ptr<QVTableView>& tableV() const { return tableV_; }
    // The last records shown.
    std::shared_ptr<const FootballItem> showItemInfo;
    std::shared_ptr<const FootballTongjiModule> showItemTongji;
    std::shared_ptr<FootballTimeLineModule> showItemTimeLine;

    // ---- Its table ----
    long numberOfSectionsInTableView(ui::TableView&) override { return 2; }
    long tableViewNumberOfRowsInSection(ui::TableView&, long section) override;
    std::shared_ptr<ui::TableViewCell> tableViewCellForRowAtIndexPath(ui::TableView& table,
                                                                      const ui::IndexPath& indexPath) override;
    double tableViewHeightForRowAtIndexPath(ui::TableView&, const ui::IndexPath& indexPath) override;
    double tableViewHeightForHeaderInSection(ui::TableView&, long) override { return 30; }
    std::shared_ptr<ui::View> tableViewViewForHeaderInSection(ui::TableView& table, long section) override;

protected:
    friend class ui::View;
    FootballTongjiView() = default;
    void initWithFrame(const gfx::Rect& frame) override;

private:
    enum File { kInfo, kStatistics, kEvents };
    void requestMatchInfo();
    void requestStatistics();
    void requestEvents();
    void showEvents(std::shared_ptr<FootballTimeLineModule> events);
    // Numbers a request of `file`; a reply is taken only when no reply to a later request of
    // that file was taken before it (cycles overlap when replies are slow).
    std::int64_t numberRequest(File file) { return ++requestsSent_[file]; }
    bool takeReply(File file, std::int64_t number);
    void report(bool loaded);

    std::shared_ptr<QVTableView> tableV_;
    std::shared_ptr<fnd::Timer> timer_;
    bool bound_ = false;
    std::array<std::int64_t, 3> requestsSent_{};
    std::array<std::int64_t, 3> repliesTaken_{};
};
