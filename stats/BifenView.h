#pragma once

#include "stats/GridTableV.h"
#include "stats/MatchStatsPanel.h"
#include "platform/foundation/JsonFwd.h"

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace fnd {
class Timer;
}  // namespace fnd

class BifenItem;
class BifenPlayerItem;
class BifenOnCourt;
class BIfenScoreRank;
class BIfenStateTeam;
class BifenScoreTeam;
class PlayerInfo;
class ScoreRankItem;
class StateTeamItem;

// The basketball statistics of one match, the header of the match page's "数据" table. While
// polling, every tick walks the six statistics kinds; for each it reads the kind's change code
// and fetches the kind's file only when the code moved. What arrives is drawn at once as a
// stack of grids: timeouts and fouls, score by period, both box scores, the category leaders
// and the team comparison.
class BifenView : public MatchStatsPanel, public GridTableVDelegate {
public:
    // (player name, team name)
    using PlayerTapped = std::function<void(const std::string& player, const std::string& team)>;

    static std::shared_ptr<BifenView> create(const gfx::Rect& frame = {}) { return make<BifenView>(frame); }
    ~BifenView() override;
    std::string className() const override { return "BifenView"; }

    // ---- What the page calls ----
    // Binds the match (both names and the day; the page and its table) and starts polling.
    void creatContentVWithHost(const std::string& host, const std::string& visit, const std::string& date,
                               std::weak_ptr<ui::ViewController> owner, std::weak_ptr<ui::TableView> table);
    void timerUpdateBegin() override;
    // Stops polling; a cycle under way runs on to its end.
    void timerUpdateStop() override;
    bool isUpdating() const override;
    void cleanBifen() override;
    void setMatchIDCurrent(const std::string& matchId) { matchIDCurrent = matchId; }
    std::string matchId() const override { return matchIDCurrent.value_or(""); }
    void setMatchBeginTimeDate(std::optional<fnd::Date> begin) { matchBeginTime = begin; }
    void setBifenState(StateBlock block) { stateBlock = std::move(block); }
    void setPlayerTapped(PlayerTapped block) { playerTapped = std::move(block); }
    void rotateEvent();

    const std::string& matchHost() const { return hostTeam; }
    const std::string& matchVisiter() const { return visitTeam; }
    // The match id on the match-data host: set by the page, else found in the day file.
    std::optional<std::string> matchIDCurrent;
    PlayerTapped playerTapped;

    // The newest record of each kind.
    std::shared_ptr<const BifenItem> itemBifen;
    std::shared_ptr<const BifenPlayerItem> itemPlayer;
    std::shared_ptr<const BifenOnCourt> itemOnCourt;
    std::shared_ptr<const BIfenScoreRank> itemScoreRank;
    std::shared_ptr<const BIfenStateTeam> itemStateTeam;
    std::shared_ptr<const BifenScoreTeam> itemScoreTeam;

    // ---- The cycle ----
    void pullRefreshDate();
    void getMatchDateWithType(std::int64_t type);
    void getTongjiDataWithStaticPage(std::int64_t type);
    void getTongjiMatchCodeWithType(std::int64_t type, const std::optional<std::string>& matchId);
    void getTongjiDataWithMatchID(const std::optional<std::string>& matchId, std::int64_t type);
    // `request`: the number of the data request answered (0: not counted). A reply is stored
    // only when no reply to a later request of its kind was stored before it.
    void dealBackData(const std::optional<fnd::Json>& reply, std::int64_t type, std::int64_t request = 0);
    void updateTableV();

    // ---- Drawing ----
    void createBifenData();
    void creatBifenView();
    void creatPlayerView();
    void creatPlayerViewIsHost(bool isHost);
    void creatScoreRankView();
    void creatStateTeamView();
    // The header's height becomes at least h; it never shrinks.
    void updateTableVHeadHeight(float h);
    bool isOnCourtPlayerHost(bool isHost, const PlayerInfo& player) const;
    // The first leader (team line) of the side whose label is `type`; none when there is none.
    const ScoreRankItem* getPlayInfoWithType(const std::string& type, bool isHost) const;
    const StateTeamItem* getTeamStateInfoWithType(const std::string& type, bool isHost) const;

    void gridContentTitleDidTappedAndTeam(const std::string& title, const std::string& team) override;

    static constexpr long kTimeoutsGridTag = 1000;
    static constexpr long kPeriodsGridTag = 1001;
    static constexpr long kHostBoxScoreTag = 1002;
    static constexpr long kGuestBoxScoreTag = 1003;
    static constexpr long kLeadersGridTag = 1004;
    static constexpr long kComparisonGridTag = 1005;

protected:
    friend class ui::View;
    BifenView() = default;

private:
    bool isBound() const { return bound_; }
    std::int64_t storedCode(std::int64_t type) const;
    bool storeRecord(const fnd::Json& reply, std::int64_t type);
    void drawKind(std::int64_t type);
    void clearTableBackground();
    void scheduleEmptyState();
    void reportLoaded();
    // A new grid for `tag`, placed where the old one was or under `predecessor`; the caller
    // fills it and hands it to installGrid.
    std::shared_ptr<GridTableV> placeGrid(long tag, long predecessor);
    void installGrid(const std::shared_ptr<GridTableV>& grid, double bottomMargin);

    bool bound_ = false;
    std::shared_ptr<fnd::Timer> timer_;
    // Per kind: the number of the last data request sent and of the last reply stored.
    std::array<std::int64_t, 6> dataRequestsSent_{};
    std::array<std::int64_t, 6> dataRequestStored_{};
    // The grid being replaced while its successor is filled.
    std::shared_ptr<GridTableV> replacedGrid_;
};
